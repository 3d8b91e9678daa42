// The report writers: the text file's exact bytes (UTF-8, CR LF after every
// line), its temporary file and rename (a failed save at any step keeps the
// earlier file and leaves no temporary file), and the PDF file read back
// with pdftotext (title, Polish letters, columns, page total), including a
// PDF save that fails for want of its font and keeps the earlier file.
#include "reportfiles.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <string>

using testsupport::TempDir;

namespace {

wxArrayString Lines(std::initializer_list<const char*> utf8) {
  wxArrayString lines;
  for (const char* s : utf8) lines.Add(wxString::FromUTF8(s));
  return lines;
}

std::string ReadBytes(const std::string& path) {
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The names in `dir`, sorted, joined by blanks.
std::string Listing(const TempDir& dir) {
  wxArrayString names;
  wxDir::GetAllFiles(wxString::FromUTF8(dir.path()), &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
  names.Sort();
  std::string all;
  for (const wxString& n : names) all += (all.empty() ? "" : " ") + wxFileName(n).GetFullName().ToStdString();
  return all;
}

std::string ShellOutput(const std::string& command) {
  std::string out;
  EXPECT_EQ(testsupport::RunCommand(command, &out), 0) << command;
  return out;
}

// Removes the fault hook at the end of a test.
struct FaultGuard {
  ~FaultGuard() { SetReplaceFileFault(nullptr); }
};

TEST(ReportText, BytesAreUtf8WithCrLfAfterEveryLine) {
  TempDir dir;
  const std::string path = dir / "raport.txt";
  // An earlier, longer file is replaced as a whole.
  testsupport::WriteFileText(path, std::string(500, 'x'));
  const ReportFileResult result =
      WriteReportText(Lines({"RAPORT OKRESOWY", u8"Zażółć gęślą jaźń ŻÓŁĆ", "", u8"  SPRZEDAŻ 23%  "}),
                      wxString::FromUTF8(path));
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(ReportFileMessage(result).empty());
  EXPECT_EQ(ReadBytes(path), u8"RAPORT OKRESOWY\r\nZażółć gęślą jaźń ŻÓŁĆ\r\n\r\n  SPRZEDAŻ 23%  \r\n");
  // "Ż" as UTF-8 (C5 BB), not as a one-byte code page (Windows-1250 AF).
  const std::vector<uint8_t> utf8Z = testsupport::Hex("c5 bb");
  EXPECT_NE(ReadBytes(path).find(std::string(utf8Z.begin(), utf8Z.end())), std::string::npos);
  EXPECT_EQ(Listing(dir), "raport.txt");  // no temporary file left

  // No lines: an empty file.
  ASSERT_TRUE(WriteReportText(wxArrayString(), wxString::FromUTF8(path)).ok());
  EXPECT_EQ(ReadBytes(path), "");
}

// A failure at each step of the save: the earlier file keeps its bytes, no
// temporary file stays behind, and the message says what failed.
TEST(ReportText, FailedSaveKeepsTheEarlierFile) {
  const struct {
    const char* story;
    ReplaceFileStep step;
    ReplaceFileStatus status;
    const char* message;
  } cases[] = {
      {"temporary file cannot be made", ReplaceFileStep::kCreate, ReplaceFileStatus::kCannotCreate,
       u8"Nie można zapisać pliku - nie można utworzyć pliku"},
      {"writing fails (disk full)", ReplaceFileStep::kWrite, ReplaceFileStatus::kWriteFailed,
       u8"Nie można zapisać pliku - błąd zapisu"},
      {"rename over the target fails", ReplaceFileStep::kRename, ReplaceFileStatus::kCannotReplace,
       u8"Nie można zapisać pliku - brak dostępu"},
  };
  const FaultGuard guard;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    const std::string path = dir / "raport.txt";
    testsupport::WriteFileText(path, "earlier report\r\n");
    SetReplaceFileFault([&c](ReplaceFileStep step) { return step == c.step; });
    const ReportFileResult result = WriteReportText(Lines({"NEW"}), wxString::FromUTF8(path));
    SetReplaceFileFault(nullptr);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.file, c.status);
    EXPECT_EQ(ReportFileMessage(result), wxString::FromUTF8(c.message));
    EXPECT_EQ(ReadBytes(path), "earlier report\r\n");
    EXPECT_EQ(Listing(dir), "raport.txt");
  }
}

// Failures the file system itself gives, without the seam.
TEST(ReportText, TargetThatCannotBeWritten) {
  TempDir dir;
  // A directory in the way is not replaced.
  ASSERT_TRUE(wxMkdir(wxString::FromUTF8(dir / "raport.txt")));
  EXPECT_EQ(WriteReportText(Lines({"A"}), wxString::FromUTF8(dir / "raport.txt")).file,
            ReplaceFileStatus::kCannotReplace);
  EXPECT_TRUE(wxDirExists(wxString::FromUTF8(dir / "raport.txt")));
  // A directory that does not exist.
  EXPECT_EQ(WriteReportText(Lines({"A"}), wxString::FromUTF8(dir / "missing/raport.txt")).file,
            ReplaceFileStatus::kCannotCreate);
}

// Numbered lines of `width` characters with Polish letters.
wxArrayString NumberedLines(int count, int width) {
  wxArrayString lines;
  for (int i = 1; i <= count; ++i) {
    wxString s = wxString::Format("L%04d ", i) + wxString::FromUTF8("Zażółć gęślą jaźń ŁÓDŹ");
    while (static_cast<int>(s.length()) < width) s += '.';
    lines.Add(s.Left(width));
  }
  return lines;
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// 200 lines: one page of three 94-line columns (narrow), two pages of two
// columns (wide); the title on every page, every line in the text layer.
TEST(ReportPdf, LinesTitleAndPagesThroughPdftotext) {
  const struct {
    const char* story;
    bool wide;
    int width;
    int pages;
  } cases[] = {{"narrow", false, 40, 1}, {"wide", true, 56, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    const std::string path = dir / "raport.pdf";
    const wxString title = wxString::FromUTF8("FISKALNY RAPORT OKRESOWY / ŻÓŁW123");
    const ReportFileResult result =
        WriteReportPdf(NumberedLines(200, c.width), wxString::FromUTF8(path), title, c.wide);
    ASSERT_TRUE(result.ok()) << ReportFileMessage(result);
    EXPECT_EQ(Listing(dir), "raport.pdf");
    const std::string info = ShellOutput("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages)), std::string::npos) << info;
    const std::string text = ShellOutput("pdftotext -layout -enc UTF-8 '" + path + "' -");
    EXPECT_EQ(Occurrences(text, u8"Zażółć gęślą jaźń ŁÓDŹ"), 200);
    EXPECT_EQ(Occurrences(text, title.utf8_str().data()), c.pages);
    for (int p = 1; p <= c.pages; ++p)
      EXPECT_EQ(Occurrences(text, "Strona " + std::to_string(p) + " z " + std::to_string(c.pages)), 1);
    // The first row holds the first line of every column of page 1.
    const size_t row = text.find("L0001");
    ASSERT_NE(row, std::string::npos);
    const std::string first = text.substr(row, text.find('\n', row) - row);
    EXPECT_NE(first.find("L0095"), std::string::npos) << first;
    EXPECT_EQ(first.find("L0189") != std::string::npos, !c.wide) << first;
  }
}

// Without its font the PDF save fails with the writer's text and writes
// nothing: the earlier file stays.
TEST(ReportPdf, MissingFontFailsAndKeepsTheEarlierFile) {
  TempDir dir, fonts, work;
  const std::string path = dir / "raport.pdf";
  testsupport::WriteFileText(path, "earlier");
  wxString oldEnv;
  const bool hadEnv = wxGetEnv("WXPDF_FONTPATH", &oldEnv);
  const wxString oldCwd = wxGetCwd();
  wxSetEnv("WXPDF_FONTPATH", wxString::FromUTF8(fonts.path()));         // no description there
  ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(work.path())));  // and no ./fonts

  const ReportFileResult result = WriteReportPdf(Lines({"A"}), wxString::FromUTF8(path), "T", false);

  ASSERT_TRUE(wxSetWorkingDirectory(oldCwd));
  if (hadEnv)
    wxSetEnv("WXPDF_FONTPATH", oldEnv);
  else
    wxUnsetEnv("WXPDF_FONTPATH");
  EXPECT_EQ(result.pdf, PdfStatus::kFontDescriptionMissing);
  EXPECT_TRUE(ReportFileMessage(result).StartsWith(wxString::FromUTF8("Nie można zapisać pliku PDF")))
      << ReportFileMessage(result);
  EXPECT_EQ(ReadBytes(path), "earlier");
  EXPECT_EQ(Listing(dir), "raport.pdf");
}

// Text and PDF reports saved for another account are readable by it: a new
// file gets the mode the umask gives any new file (under umasks where a
// fixed mode would show), a replaced one keeps its own.
TEST(ReportFiles, ModeOfTheSavedFile) {
  const struct {
    const char* story;
    int umask;
    int existing;  // -1: no file there before
    int expected;
  } cases[] = {{"new file under umask 002", 002, -1, 0664},
               {"new file under umask 077", 077, -1, 0600},
               {"replaced file keeps 0640", 022, 0640, 0640},
               {"replaced file keeps 0604 under umask 077", 077, 0604, 0604}};
  for (const auto& c : cases) {
    for (const char* name : {"raport.txt", "raport.pdf"}) {
      SCOPED_TRACE(std::string(c.story) + ", " + name);
      TempDir dir;
      const std::string path = dir / name;
      if (c.existing >= 0) {
        testsupport::WriteFileText(path, "earlier");
        testsupport::SetFileMode(path, c.existing);
      }
      testsupport::UmaskScope mask(c.umask);
      const wxString target = wxString::FromUTF8(path);
      const ReportFileResult result = wxString(name).EndsWith(".pdf")
                                          ? WriteReportPdf(Lines({"RAPORT"}), target, "T", false)
                                          : WriteReportText(Lines({"RAPORT"}), target);
      ASSERT_TRUE(result.ok()) << ReportFileMessage(result);
      EXPECT_NE(ReadBytes(path), "earlier");
      EXPECT_EQ(testsupport::FileMode(path), c.expected);
      EXPECT_EQ(Listing(dir), name);
    }
  }
}

}  // namespace
