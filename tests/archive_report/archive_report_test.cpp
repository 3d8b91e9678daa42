// The report runner (merak_archive_report) run as a program, over archives
// that the import driver filled from generated media:
//   - its periodic report equals, line for line and message for message,
//     what the engine half of the window's command builds (the reports
//     query with the page's filters, then the report command) for the same
//     register and range, also where no report is built (window_path_test
//     compares it with the window itself);
//   - every golden copy report (tests/golden/copy) comes out of it as
//     expected;
//   - each error gives its message and exit code;
//   - --out writes the same lines as a text file (CR LF) or a PDF file;
//   - the documents report is the engine's text form of the chosen rows;
//   - no command writes into the archive, whole or with a file lost.
#include "archive_report_fixture.h"
#include "archivereport.h"
#include "database_pages.h"
#include "golden_support.h"
#include "medium_fixture.h"

#include "clock.h"
#include "documentsreport.h"
#include "storeddocument.h"
#include "nkestorage.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"
#include "periodiccopy.h"
#include "reportblocks.h"
#include "test_support.h"

#include <rapidjson/document.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using goldentest::IntMember;
using goldentest::Member;
using goldentest::ReadText;
using goldentest::SplitLines;

using archivereporttest::Day;
using archivereporttest::GoldenDir;
using archivereporttest::Installation;
using archivereporttest::PeriodicCase;
using archivereporttest::PeriodicCases;
using archivereporttest::Quote;
using archivereporttest::Request;
using archivereporttest::RunTool;
using archivereporttest::ToolRun;

namespace {

// What the window's path gives: the report lines (none when no report was
// built) and every box as "<caption>: <text>".
struct Built {
  std::vector<std::string> lines;
  std::vector<std::string> messages;
};

Built WindowPath(const Installation& install, const wxString& uniqnum, const Request& request) {
  Built built;
  NKEStorage::SetCacheDir(wxString::FromUTF8(install.Dir() + "/cache"));
  std::vector<NKEStorageDocDesc> rows;
  int count = 0;
  EXPECT_EQ(NKEStorage::GetDocumentReportsList(
                uniqnum, Day(request.dateFrom), Day(request.dateTo), request.useDates, request.numberFrom,
                request.numberTo, request.useNumbers, request.subtype, request.volume, false, &rows, &count),
            NKE_OK);
  wxDateTime now;
  wxString::const_iterator end;
  EXPECT_TRUE(now.ParseFormat(wxString::FromUTF8(request.now), "%Y-%m-%d %H:%M:%S", &end));
  ClockSetFixed(now);
  const CopyReportQuestion yes = [&built](const wxString& caption, const wxString& text) {
    built.messages.push_back(caption.utf8_string() + ": " + text.utf8_string());
    return true;
  };
  const CopyReportVolumeSource volumes = StorageVolumeSource();
  const PeriodicCopyResult result = BuildPeriodicCopyReport(
      rows, request.selected, uniqnum, RegisterDeviceCode(uniqnum, volumes), yes, volumes);
  ClockReset();
  for (const CopyReportMessage& m : result.messages)
    built.messages.push_back(m.caption.utf8_string() + ": " + m.text.utf8_string());
  if (result.built) built.lines = goldentest::Utf8Lines(result.lines);
  return built;
}

bool SkipWithoutTestKeys() { return !MERAK_MEDIUM_TEST_KEYS; }

}  // namespace

// --- The runner against the window's path ---------------------------------------

// Both layouts, two media, every way of choosing the list and its rows.
TEST(ArchiveReport, PeriodicReportEqualsTheWindowPath) {
  if (SkipWithoutTestKeys()) GTEST_SKIP() << "the built-in medium keys are not the test keys";

  std::string loaded;
  std::unique_ptr<Installation> install;
  for (const PeriodicCase& c : PeriodicCases()) {
    SCOPED_TRACE(std::string(c.folder) + " " + testing::PrintToString(c.request.ToolArgs("", "")));
    if (loaded != c.folder) {
      install = std::make_unique<Installation>(GoldenDir() + "/" + c.folder);
      ASSERT_EQ(install->Error(), "");
      loaded = c.folder;
    }
    const wxString uniqnum = install->Register();
    ASSERT_FALSE(uniqnum.empty());
    const Built window = WindowPath(*install, uniqnum, c.request);
    const ToolRun tool = RunTool(c.request.ToolArgs(install->Dir(), uniqnum));
    EXPECT_EQ(tool.exitCode, window.lines.empty() ? 1 : 0) << tool.err;
    EXPECT_EQ(SplitLines(tool.err), window.messages);
    EXPECT_EQ(SplitLines(tool.out).size(), window.lines.size());
    goldentest::ExpectSameLines(window.lines, SplitLines(tool.out));
  }
}

// --- Golden copy reports through the runner --------------------------------------

class GoldenThroughRunner : public testing::TestWithParam<std::string> {};

TEST_P(GoldenThroughRunner, MatchesExpectedReport) {
  if (SkipWithoutTestKeys()) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  const std::string folder = GoldenDir() + "/" + GetParam();
  rapidjson::Document request;
  request.Parse(ReadText(folder + "/request.json").c_str());
  ASSERT_TRUE(request.IsObject() && request.HasMember("list") && request["list"].IsObject());
  rapidjson::Document expected;
  expected.Parse(ReadText(folder + "/expected.json").c_str());
  ASSERT_TRUE(expected.IsObject());

  Installation install(folder);
  ASSERT_EQ(install.Error(), "");
  const wxString uniqnum = install.Register();
  ASSERT_FALSE(uniqnum.empty());

  Request r;
  const rapidjson::Value& list = request["list"];
  r.subtype = IntMember(list, "subtype", -1);
  r.volume = IntMember(list, "volume", -1);
  if (list.HasMember("numbers") && list["numbers"].IsArray()) {
    r.useNumbers = true;
    r.numberFrom = list["numbers"][0].GetInt();
    r.numberTo = list["numbers"][1].GetInt();
  }
  if (list.HasMember("dates") && list["dates"].IsArray()) {
    r.useDates = true;
    r.dateFrom = list["dates"][0].GetString();
    r.dateTo = list["dates"][1].GetString();
  }
  if (request["select"].IsArray())
    for (const auto& row : request["select"].GetArray()) r.selected.push_back(row.GetInt());
  r.now = Member(request, "now");

  const ToolRun tool = RunTool(r.ToolArgs(install.Dir(), uniqnum));
  std::vector<std::string> messages;
  for (const auto& m : expected["messages"].GetArray())
    messages.push_back(Member(m, "caption") + ": " + Member(m, "text"));
  EXPECT_EQ(SplitLines(tool.err), messages);
  const int lineCount = IntMember(expected, "lineCount", -1);
  EXPECT_EQ(tool.exitCode, lineCount > 0 ? 0 : 1) << tool.err;
  EXPECT_EQ(static_cast<int>(SplitLines(tool.out).size()), lineCount);
  goldentest::ExpectSameLines(SplitLines(ReadText(folder + "/expected.txt")), SplitLines(tool.out));
}

INSTANTIATE_TEST_SUITE_P(Copy, GoldenThroughRunner,
                         testing::ValuesIn(goldentest::ScenarioNames(GoldenDir(), "request.json")),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// --- Errors ------------------------------------------------------------------------

// One archive (the media of first_tickets_dates) shared by the tests of
// the tool's errors, files and documents report; the error table adds an
// installation without an archive and one whose registry is not a
// database.
class ArchiveReportTool : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (SkipWithoutTestKeys()) return;
    install_ = new Installation(GoldenDir() + "/first_tickets_dates");
    uniqnum_ = install_->Register().utf8_string();
  }
  static void TearDownTestSuite() {
    delete install_;
    install_ = nullptr;
  }
  void SetUp() override {
    if (SkipWithoutTestKeys()) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(install_->Error(), "");
  }
  static Installation* install_;
  static std::string uniqnum_;
};
Installation* ArchiveReportTool::install_ = nullptr;
std::string ArchiveReportTool::uniqnum_;

TEST_F(ArchiveReportTool, EachErrorHasItsMessageAndExitCode) {
  testsupport::TempDir other;
  const std::string noArchive = other / "empty";
  std::filesystem::create_directories(noArchive);
  const std::string noRegistry = other / "noregistry";
  std::filesystem::create_directories(noRegistry + "/cache");
  const std::string broken = other / "broken";
  std::filesystem::create_directories(broken + "/cache");
  testsupport::WriteFileText(broken + "/cache/registry.sq3",
                             "this is not a database, it only has the name\n");
  const std::string install = install_->Dir();
  const std::string u = uniqnum_;

  struct Case {
    const char* story;
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // a line of standard error: the first, or the last after the report's messages
  };
  const std::string tool = "merak_archive_report: ";
  const std::vector<Case> cases = {
      {"no command", {"--install", install}, 2, tool + "no command"},
      {"an unknown command", {"--install", install, "weekly", u}, 2, tool + "unknown command 'weekly'"},
      {"an unknown option",
       {"--install", install, "periodic", u, "--from", "1"},
       2,
       tool + "unknown option --from"},
      {"an option without its value",
       {"--install", install, "periodic", u, "--dates"},
       2,
       tool + "option --dates needs a value"},
      {"an option of another command",
       {"--install", install, "periodic", u, "--type", "1"},
       2,
       tool + "--type is not an option of periodic"},
      {"no register", {"--install", install, "periodic"}, 2, tool + "periodic needs a REGISTER"},
      {"one argument too many",
       {"--install", install, "periodic", u, "extra"},
       2,
       tool + "unexpected argument 'extra'"},
      {"a month 13",
       {"--install", install, "periodic", u, "--dates", "2024-13-01:2024-12-31"},
       2,
       tool + "--dates: '2024-13-01:2024-12-31' is not FROM:TO of two dates YYYY-MM-DD, FROM not after TO"},
      {"February 30",
       {"--install", install, "periodic", u, "--dates", "2024-02-30:2024-03-01"},
       2,
       tool + "--dates: '2024-02-30:2024-03-01' is not FROM:TO of two dates YYYY-MM-DD, FROM not after TO"},
      {"one date, no range",
       {"--install", install, "periodic", u, "--dates", "2024-05-07"},
       2,
       tool + "--dates: '2024-05-07' is not FROM:TO of two dates YYYY-MM-DD, FROM not after TO"},
      {"dates the wrong way round",
       {"--install", install, "periodic", u, "--dates", "2024-05-09:2024-05-07"},
       2,
       tool + "--dates: '2024-05-09:2024-05-07' is not FROM:TO of two dates YYYY-MM-DD, FROM not after TO"},
      {"a number that is not one",
       {"--install", install, "periodic", u, "--numbers", "32:3x"},
       2,
       tool + "--numbers: '32:3x' is not FROM:TO of two report numbers, FROM not above TO"},
      {"numbers the wrong way round",
       {"--install", install, "periodic", u, "--numbers", "34:32"},
       2,
       tool + "--numbers: '34:32' is not FROM:TO of two report numbers, FROM not above TO"},
      {"a malformed now",
       {"--install", install, "--now", "2024-10-01 25:00", "periodic", u},
       2,
       tool + "--now: '2024-10-01 25:00' is not \"YYYY-MM-DD HH:MM[:SS]\""},
      {"a malformed selection",
       {"--install", install, "periodic", u, "--select", "1,,2"},
       2,
       tool + "--select: '1,,2' is not \"all\" or list rows from 0, separated by commas"},
      {"a row past the list",
       {"--install", install, "periodic", u, "--select", "0,99"},
       2,
       tool + "--select: row 99 is not in the list (6 rows, from 0)"},
      {"a register not in the archive",
       {"--install", install, "periodic", "XYZ0000001"},
       3,
       tool + "the cash register 'XYZ0000001' is not in the archive (try: registers)"},
      {"a path as the register",
       {"--install", install, "periodic", "../" + u},
       3,
       tool + "the cash register '../" + u + "' is not in the archive (try: registers)"},
      {"no archive directory",
       {"--install", noArchive, "periodic", u},
       4,
       tool + "no archive: " + noArchive + "/cache is not a directory"},
      {"no registry",
       {"--install", noRegistry, "registers"},
       4,
       tool + "no archive: " + noRegistry + "/cache/registry.sq3 does not exist"},
      {"a registry that is not a database",
       {"--install", broken, "periodic", u},
       4,
       tool + "the archive's registry " + broken + "/cache/registry.sq3 is damaged (code 1017)"},
      {"an output file that cannot be made",
       {"--install", install, "--out", other / "no/dir/r.txt", "periodic", u},
       5,
       tool + other / "no/dir/r.txt" + ": " + u8"Nie można zapisać pliku - nie można utworzyć pliku"},
      {"no daily report in the range",
       {"--install", install, "periodic", u, "--numbers", "40:50"},
       1,
       u8"Informacja: We wskazanym zestawie danych brak raportów dobowych."},
      {"a sales search without rate or name",
       {"--install", install, "goods", u},
       2,
       tool + "the sales search needs --rate LETTER or --name PATTERN"},
      {"a rate letter past G",
       {"--install", install, "goods", u, "--rate", "H"},
       2,
       tool + "--rate: 'H' is not a VAT rate letter A to G"},
      {"a name filter of wildcards only",
       {"--install", install, "goods", u, "--name", " %_ "},
       2,
       tool + u8"--name: Musisz podać filtr nazwy towaru!"},
      {"a goods row past the summary",
       {"--install", install, "sales", u, "--rate", "A", "--goods", "3"},
       2,
       tool + "--goods: row 3 is not in the goods summary (0 rows, from 0)"},
      {"no goods found",
       {"--install", install, "goods", u, "--rate", "A"},
       1,
       "Informacja: Brak pozycji do wydrukowania"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::vector<std::string> err = SplitLines(run.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(c.exitCode == 2 ? err[0] : err.back(), c.message);
    if (c.exitCode == 2) {
      EXPECT_EQ(err.back(), "(see merak_archive_report --help)");
    }
    if (c.exitCode != 0 && c.exitCode != 5) {
      EXPECT_EQ(run.out, "");
    }
  }
  // The registry of a broken archive is left as it was.
  EXPECT_EQ(ReadText(broken + "/cache/registry.sq3"), "this is not a database, it only has the name\n");
  EXPECT_FALSE(std::filesystem::exists(noRegistry + "/cache/registry.sq3"));
}

TEST_F(ArchiveReportTool, HelpRegistersAndRows) {
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("usage: merak_archive_report", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const ToolRun registers = RunTool({"--install", install_->Dir(), "registers"});
  EXPECT_EQ(registers.exitCode, 0);
  EXPECT_EQ(registers.out, uniqnum_ + "\n");

  // The reports list's rows as the storage lists them, numbered from 0,
  // each with its kind's name: what --select counts.
  NKEStorage::SetCacheDir(wxString::FromUTF8(install_->Dir() + "/cache"));
  std::vector<NKEStorageDocDesc> listed;
  int count = 0;
  ASSERT_EQ(NKEStorage::GetDocumentReportsList(wxString::FromUTF8(uniqnum_), wxDateTime(), wxDateTime(),
                                               false, 0, 0, false, -1, -1, false, &listed, &count),
            NKE_OK);
  const ToolRun rows = RunTool({"--install", install_->Dir(), "rows", uniqnum_, "--list", "reports"});
  EXPECT_EQ(rows.exitCode, 0) << rows.err;
  const std::vector<std::string> lines = SplitLines(rows.out);
  ASSERT_EQ(lines.size(), listed.size());
  const NKEDocTypes kinds;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string expected =
        std::to_string(i) + "\t" + listed[i].data.Format("%Y-%m-%d %H:%M:%S").utf8_string() + "\t" +
        kinds.GetSubtypeName(listed[i].subdoctype).utf8_string() + "\t" +
        std::to_string(listed[i].docnumber) + "\t" + std::to_string(listed[i].volumeid);
    EXPECT_EQ(lines[i], expected);
  }
  EXPECT_NE(rows.out.find(u8"\tZmiana stawek\t"), std::string::npos);
}

// --out: a text file holds the same lines with CR LF, a PDF file the title
// and the lines; an earlier file of the name is replaced.
TEST_F(ArchiveReportTool, ReportFiles) {
  testsupport::TempDir out;
  const std::vector<std::string> report = {"--install", install_->Dir(), "--now",   "2024-10-01 09:15:30",
                                           "periodic",  uniqnum_,        "--dates", "2024-05-07:2024-05-09"};
  const ToolRun shown = RunTool(report);
  ASSERT_EQ(shown.exitCode, 0) << shown.err;

  testsupport::WriteFileText(out / "r.txt", "an earlier file\n");
  std::vector<std::string> toText = report;
  toText.insert(toText.begin(), {"--out", out / "r.txt"});
  const ToolRun text = RunTool(toText);
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_EQ(text.out, "");
  std::string crlf;
  for (const std::string& line : SplitLines(shown.out)) crlf += line + "\r\n";
  EXPECT_EQ(ReadText(out / "r.txt"), crlf);

  std::vector<std::string> toPdf = report;
  toPdf.insert(toPdf.begin(), {"--out", out / "r.PDF"});
  const ToolRun pdf = RunTool(toPdf);
  EXPECT_EQ(pdf.exitCode, 0) << pdf.err;
  std::string pdfText;
  ASSERT_EQ(testsupport::RunCommand("pdftotext -layout " + Quote(out / "r.PDF") + " -", &pdfText), 0);
  EXPECT_NE(pdfText.find("RAPORT OKRESOWY Z KOPII ELEKTR. / "), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("RAPORT OKRESOWY PODSUMOWANIE"), std::string::npos);
}

// The documents report: the text form of the engine's report over the same
// rows, headed by the register's media block, read back from the media where the archive saw them; a medium
// that is no longer there ends the run without a report.
TEST_F(ArchiveReportTool, DocumentsReportText) {
  const wxString uniqnum = wxString::FromUTF8(uniqnum_);
  NKEStorage::SetCacheDir(wxString::FromUTF8(install_->Dir() + "/cache"));
  DocumentsReportRequest request;
  request.uniqnum = uniqnum;
  int count = 0;
  ASSERT_EQ(NKEStorage::GetDocumentReportsList(uniqnum, wxDateTime(), wxDateTime(), false, 0, 0, false, -1,
                                               -1, false, &request.rows, &count),
            NKE_OK);
  ASSERT_GE(request.rows.size(), 3u);
  request.selected = {0, 2};
  // The head as the window makes it: the register's media block.
  ASSERT_EQ(AddMediaBlock(uniqnum, request.headerLines, ArchiveVolumeSource()), 0);
  ASSERT_FALSE(request.headerLines.empty());
  wxString mediumPath;
  const DocumentsReportResult engine =
      BuildDocumentsReport(request, [&](const wxString& u, int volumeid, wxString& path) {
        path = NKEStorage::GetVolumePath(u, volumeid);
        mediumPath = path;
        return true;
      });
  ASSERT_EQ(engine.outcome, DocumentsReportResult::kBuilt);
  const std::vector<std::string> expected = goldentest::Utf8Lines(ReportDocumentTextLines(engine.report));
  ASSERT_FALSE(expected.empty());

  const std::vector<std::string> args = {"--install", install_->Dir(), "documents", uniqnum_,
                                         "--list",    "reports",       "--select",  "0,2"};
  const ToolRun run = RunTool(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  goldentest::ExpectSameLines(expected, SplitLines(run.out));

  std::vector<std::string> toPdf = args;
  toPdf.insert(toPdf.begin(), {"--out", "r.pdf"});
  const ToolRun pdf = RunTool(toPdf);
  EXPECT_EQ(pdf.exitCode, 2);
  EXPECT_EQ(SplitLines(pdf.err)[0], "merak_archive_report: this report is written as text only: r.pdf");

  const std::string path = mediumPath.utf8_string();
  std::filesystem::rename(path, path + ".moved");
  const ToolRun moved = RunTool(args);
  std::filesystem::rename(path + ".moved", path);
  EXPECT_EQ(moved.exitCode, 1);
  EXPECT_EQ(moved.out, "");
  EXPECT_EQ(moved.err, "merak_archive_report: the medium of volume 1 is not at '" + path + "'\n");
}

// A day file edited after the import (a digit of a document), deleted, or
// replaced by a FIFO or a link to /dev/zero: the tool refuses the documents
// report with the message box's text, which names the file (exit code 1,
// nothing on standard output), as the window does, without blocking on the
// FIFO or reading the device; the file as it was gives the report again.
TEST_F(ArchiveReportTool, DocumentsReportRefusesADayFileChangedAfterTheImport) {
  namespace fs = std::filesystem;
  const wxString uniqnum = wxString::FromUTF8(uniqnum_);
  NKEStorage::SetCacheDir(wxString::FromUTF8(install_->Dir() + "/cache"));
  std::vector<NKEStorageDocDesc> rows;
  int count = 0;
  ASSERT_EQ(NKEStorage::GetDocumentReportsList(uniqnum, wxDateTime(), wxDateTime(), false, 0, 0, false, -1,
                                               -1, false, &rows, &count),
            NKE_OK);
  ASSERT_FALSE(rows.empty());
  const wxString file =
      NKEStorage::DocumentFilePath(NKEStorage::GetVolumePath(uniqnum, rows[0].volumeid), rows[0].filename);
  const std::string path = file.utf8_string();
  const std::vector<uint8_t> original = testsupport::ReadFileBytes(path);
  std::vector<uint8_t> edited = original;
  const auto digit =
      std::find_if(edited.begin() + rows[0].offset, edited.begin() + rows[0].offset + rows[0].length,
                   [](uint8_t b) { return b >= '1' && b <= '8'; });
  ASSERT_NE(digit, edited.begin() + rows[0].offset + rows[0].length);
  *digit = '9';
  const std::string unreadable = DayFileUnreadableText(file, true).utf8_string();
  const struct {
    const char* story;
    std::function<void()> change;
    std::string message;
  } cases[] = {
      {"a digit edited", [&] { testsupport::WriteFileBytes(path, edited); },
       DayFileRefusalText(file, 1012, false).utf8_string()},
      {"deleted", [&] { fs::remove(path); }, unreadable},
      {"a FIFO in its place",
       [&] {
         fs::remove(path);
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
       },
       unreadable},
      {"a link to /dev/zero in its place",
       [&] {
         fs::remove(path);
         fs::create_symlink("/dev/zero", path);
       },
       unreadable},
  };
  const std::vector<std::string> args = {"--install", install_->Dir(), "documents", uniqnum_,
                                         "--list",    "reports",       "--select",  "0"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    c.change();
    const ToolRun refused = RunTool(args);
    fs::remove(path);
    testsupport::WriteFileBytes(path, original);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, u8"Błąd: " + c.message + "\n");
    EXPECT_NE(refused.err.find(path), std::string::npos);
    const ToolRun again = RunTool(args);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out, "");
  }
}

// A volume partly added from a copy whose day file is damaged (a wrong
// signature, a record stream cut short, an unknown record), then completed
// from a whole copy elsewhere: its documents are read from the whole copy,
// so the documents report of every document is the one of an archive that
// the whole copy alone filled.
TEST_F(ArchiveReportTool, DocumentsOfAVolumeCompletedFromAWholeCopy) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  const std::string whole = dir / "whole";
  std::vector<mediumtest::Job> jobs = {{whole, "basic.json", {}}};
  const std::vector<std::string> damages = {"flip-byte:day:42", "cut-stream:42", "unknown-record:42"};
  for (size_t i = 0; i < damages.size(); ++i)
    jobs.push_back({dir / ("damaged" + std::to_string(i)), "basic.json", {damages[i]}});
  ASSERT_EQ(mediumtest::GenerateAll(jobs), "");
  const auto add = [&](const std::string& install, const std::string& medium) {
    std::string out;
    const int status = testsupport::RunCommand(
        Quote(MERAK_IMPORT_DRIVER) + " " + Quote(install) + " " + Quote(medium), &out);
    return std::to_string(status) + " " + out.substr(0, out.find('\n'));
  };
  const auto documents = [](const std::string& install) {
    return RunTool({"--install", install, "documents", "ABC1234567"});
  };
  const std::string alone = dir / "alone";
  fs::create_directories(alone + "/cache");
  ASSERT_EQ(add(alone, whole), "0 result 0");
  const ToolRun expected = documents(alone);
  ASSERT_EQ(expected.exitCode, 0) << expected.err;
  for (size_t i = 0; i < damages.size(); ++i) {
    SCOPED_TRACE(damages[i]);
    const std::string install = dir / ("install" + std::to_string(i));
    fs::create_directories(install + "/cache");
    ASSERT_EQ(add(install, jobs[i + 1].out), "3 result 0");
    ASSERT_EQ(add(install, whole), "0 result 0");
    const ToolRun report = documents(install);
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.out, expected.out);
    EXPECT_EQ(report.err, expected.err);
  }
}

// --- The archive is only read ---------------------------------------------------

namespace {

// Every file of a directory, by name, with its bytes.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] = ReadText(entry.path().string());
  return files;
}

}  // namespace

// Whatever it is asked, over a whole archive or one whose register database
// or registry was lost, the tool leaves every file of the archive as it
// was: it makes no table, no empty database, no journal. A lost file is
// reported as damage with its code.
TEST_F(ArchiveReportTool, EveryCommandLeavesTheArchiveAsItWas) {
  namespace fs = std::filesystem;
  testsupport::TempDir other;
  const std::string install = other / "install";
  const std::string cache = install + "/cache";
  const std::string u = uniqnum_;
  const std::string out = other / "r.txt";
  const std::vector<std::vector<std::string>> commands = {
      {"registers"},
      {"rows", u},
      {"rows", u, "--list", "reports"},
      {"--now", "2024-10-01 09:15:30", "periodic", u},
      {"--out", out, "periodic", u},
      {"documents", u, "--list", "reports", "--select", "0"},
      {"goods", u, "--name", "%"},
      {"sales", u, "--name", "%"},
  };
  const std::string tool = "merak_archive_report: ";
  // A lost database of the register, named.
  const auto lost = [&](const char* extension) {
    return ": the register's database " + cache + "/" + u + extension +
           " is missing or empty while the archive holds its data (code 1017)";
  };
  const struct {
    const char* story;
    std::function<void()> damage;
    // One command's outcome in this state: its exit code and last line of
    // standard error (empty: none).
    std::vector<std::string> command;
    int exitCode;
    std::string message;
  } states[] = {
      {"a whole archive", [] {}, {"rows", u}, 0, ""},
      {"the documents database deleted",
       [&] { fs::remove(cache + "/" + u + ".sq1"); },
       {"rows", u},
       4,
       tool + "the register's list cannot be read" + lost(".sq1")},
      {"the reports database emptied",
       [&] { testsupport::WriteFileText(cache + "/" + u + ".sq3", ""); },
       {"periodic", u},
       4,
       tool + "the register's reports cannot be read" + lost(".sq3")},
      {"the registry emptied",
       [&] { testsupport::WriteFileText(cache + "/registry.sq3", ""); },
       {"registers"},
       4,
       tool + "the archive's registry " + cache +
           "/registry.sq3 is empty while registers' databases hold data (code 1017)"},
      {"an empty registry and no register",
       [&] {
         for (const char* ext : {".sq1", ".sq2", ".sq3"}) fs::remove(cache + "/" + u + ext);
         testsupport::WriteFileText(cache + "/registry.sq3", "");
       },
       {"registers"},
       0,
       ""},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.story);
    fs::remove_all(install);
    fs::create_directories(install);
    fs::copy(install_->Dir() + "/cache", cache, fs::copy_options::recursive);
    s.damage();
    const std::map<std::string, std::string> before = Files(cache);
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(command[0] + " " + command.back());
      std::vector<std::string> args = {"--install", install};
      args.insert(args.end(), command.begin(), command.end());
      const ToolRun run = RunTool(args);
      EXPECT_LE(run.exitCode, 5) << run.err;
      if (command == s.command) {
        EXPECT_EQ(run.exitCode, s.exitCode) << run.err;
        const std::vector<std::string> err = SplitLines(run.err);
        EXPECT_EQ(err.empty() ? "" : err.back(), s.message);
      }
      EXPECT_EQ(Files(cache), before);
    }
  }
}

namespace {

// Writes `count` bytes of `byte` at `offset` of the file `path`.
void Overwrite(const std::string& path, size_t offset, size_t count, uint8_t byte) {
  std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  ASSERT_LE(offset + count, bytes.size()) << path;
  std::fill(bytes.begin() + offset, bytes.begin() + offset + count, byte);
  testsupport::WriteFileBytes(path, bytes);
}

// The offset of the first `text` in the file `path`.
size_t Find(const std::string& path, const std::string& text) {
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  EXPECT_NE(at, bytes.end()) << text << " in " << path;
  return static_cast<size_t>(at - bytes.begin());
}

}  // namespace

// Damage inside a database that SQLite's reads may not notice: a page of
// the registry zeroed (its rows come back empty), a page of the reports
// database that a list reaches partway zeroed, a daily report's record
// header emptied (SQLite reads the row as one of NULLs, which a list of
// daily reports passes over), 16 bytes of 0xFF over a volume's medium path,
// a document's date, a daily report's printed text or its stored summary
// (the storage's own tests damage each column). Each read command over the
// damaged database is refused as damage (code 1017) naming the file, never
// printed with the damaged row left out, garbled or empty; the commands
// that do not read it are not disturbed.
TEST_F(ArchiveReportTool, DamagedDatabasesAreRefusedAsDamage) {
  namespace fs = std::filesystem;
  testsupport::TempDir other;
  const std::string install = other / "install";
  const std::string cache = install + "/cache";
  const std::string u = uniqnum_;
  const std::string tool = "merak_archive_report: ";
  const std::string registry =
      tool + "the archive's registry " + cache + "/registry.sq3 is damaged (code 1017)";
  const std::string sq1 = cache + "/" + u + ".sq1", sq3 = cache + "/" + u + ".sq3";
  const auto list = [&](const std::string& file) {
    return tool + "the register's list cannot be read: the register's database " + file +
           " is damaged (code 1017)";
  };
  const std::string reports = tool + "the register's reports cannot be read: the register's database " + sq3 +
                              " is damaged (code 1017)";
  const std::vector<std::string> documentsList = {"rows", u};
  const std::vector<std::string> reportsList = {"rows", u, "--list", "reports"};
  const std::vector<std::string> periodic = {"--now", "2024-10-01 09:15:30", "periodic", u};
  const std::vector<std::string> documentsReport = {"documents", u};
  const std::vector<std::string> reportsReport = {"documents", u, "--list", "reports"};
  const std::vector<std::string> dailyList = {"rows", u, "--list", "reports", "--type", "0"};
  const std::vector<std::string> dailyPeriodic = {"--now", "2024-10-01 09:15:30", "periodic",
                                                  u,       "--subtype",           "0"};
  struct Outcome {
    std::vector<std::string> command;
    std::string message;  // the last line of standard error; empty: the command is not disturbed
  };
  const struct {
    const char* story;
    std::function<void()> damage;
    std::vector<Outcome> outcomes;
  } cases[] = {
      {"4 KiB of zeros at offset 6144 of the registry",
       [&] { Overwrite(cache + "/registry.sq3", 6144, 4096, 0); },
       {{{"registers"}, registry},
        {documentsList, registry},
        {reportsList, registry},
        {periodic, registry},
        {documentsReport, registry}}},
      {"0xFF over a volume's medium path in the registry",
       [&] { Overwrite(cache + "/registry.sq3", Find(cache + "/registry.sq3", "/medium"), 16, 0xFF); },
       {{documentsList, registry}, {periodic, registry}, {reportsReport, registry}}},
      {"the fourth of the reports database's six leaf pages zeroed",
       [&] { Overwrite(sq3, 5 * 4096, 4096, 0); },
       {{reportsList, list(sq3)}, {periodic, reports}, {reportsReport, list(sq3)}, {documentsList, ""}}},
      {"a daily report's record header emptied",
       [&] {
         const size_t at = Find(sq3, "JSON45");
         const dbpages::PageLayout page =
             dbpages::Layout(testsupport::ReadFileBytes(sq3), 4096, at / 4096 + 1);
         ASSERT_EQ(page.recordHeaders.size(), 1u);
         Overwrite(sq3, page.recordHeaders[0], 16, 0);
       },
       {{dailyList, list(sq3)}, {dailyPeriodic, reports}, {documentsList, ""}}},
      {"0xFF over a document's date and time",
       [&] { Overwrite(sq1, Find(sq1, "2024-05-"), 16, 0xFF); },
       {{documentsList, list(sq1)}, {documentsReport, list(sq1)}, {reportsList, ""}, {periodic, ""}}},
      {"0xFF over a daily report's printed text",
       [&] { Overwrite(sq3, Find(sq3, "RAPORT DOBOWY"), 16, 0xFF); },
       {{reportsList, list(sq3)}, {periodic, reports}, {reportsReport, list(sq3)}, {documentsList, ""}}},
      {"0xFF over a daily report's summary",
       [&] { Overwrite(sq3, Find(sq3, "JSON45") + 6, 16, 0xFF); },
       {{reportsList, list(sq3)}, {periodic, reports}, {reportsReport, list(sq3)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    fs::remove_all(install);
    fs::create_directories(install);
    fs::copy(install_->Dir() + "/cache", cache, fs::copy_options::recursive);
    c.damage();
    for (const Outcome& o : c.outcomes) {
      SCOPED_TRACE(o.command[0] + " " + o.command.back());
      std::vector<std::string> args = {"--install", install};
      args.insert(args.end(), o.command.begin(), o.command.end());
      const ToolRun run = RunTool(args);
      if (o.message.empty()) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        continue;
      }
      EXPECT_EQ(run.exitCode, 4);
      EXPECT_EQ(run.out, "");
      const std::vector<std::string> err = SplitLines(run.err);
      EXPECT_EQ(err.empty() ? "" : err.back(), o.message);
    }
  }
}

// A page that reads damaged after its database was checked (a disk that
// starts to fail while the program runs; the check of each database is
// made once per process): the reading command that meets it, run in this
// process after one that read the archive whole, is refused as damage
// naming the file, never taken for the end of the rows. The registry's
// volumes are read first by every command; the reports list reaches the
// zeroed page halfway through its scan.
TEST_F(ArchiveReportTool, DamageMetAfterTheCheckIsRefused) {
  namespace fs = std::filesystem;
  testsupport::TempDir other;
  const std::string install = other / "install";
  const std::string cache = install + "/cache";
  const std::string registry = cache + "/registry.sq3", sq3 = cache + "/" + uniqnum_ + ".sq3";
  const std::string now = "2024-10-01 09:15:30";
  fs::create_directories(install);
  fs::copy(install_->Dir() + "/cache", cache, fs::copy_options::recursive);
  const std::vector<std::string> registers = {"--install", install, "registers"};
  const std::vector<std::string> periodic = {"--install", install, "--now", now, "periodic", uniqnum_};
  const struct {
    const char* story;
    std::string file;
    size_t page;
    std::vector<std::string> command;
    std::string message;
  } cases[] = {
      {"the registry's volumes", registry, Find(registry, uniqnum_) / 4096 + 1, registers,
       "merak_archive_report: the archive's registry " + registry + " is damaged (code 1017)"},
      {"the fourth of the reports database's six leaf pages", sq3, 6, periodic,
       "merak_archive_report: the register's reports cannot be read: the register's database " + sq3 +
           " is damaged (code 1017)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const ArchiveReportRun whole = RunArchiveReport(c.command);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_NE(whole.out, "");
    nkefault::ZeroPageReads("/" + fs::path(c.file).filename().string(), static_cast<int>(c.page), 4096);
    const ArchiveReportRun damaged = RunArchiveReport(c.command);
    nkefault::ZeroPageReads("", 0, 0);
    EXPECT_EQ(damaged.exitCode, kArchiveUnreadable);
    EXPECT_EQ(damaged.out, "");
    const std::vector<std::string> err = SplitLines(damaged.err);
    EXPECT_EQ(err.empty() ? "" : err.back(), c.message);
    // The file itself is whole: read again, it gives all its rows.
    EXPECT_EQ(RunArchiveReport(c.command).out, whole.out);
  }
}

// Bytes of a sale line changed where SQLite's own checks see nothing (the
// file keeps its size, its pages and every record's length), as random
// writes of 16 bytes over a .sq2 changed them: each gives a value no add
// writes, which the goods summary and the sale lines would have read as
// fewer or other rows with exit 0 (a name no longer LIKE its pattern, a
// phantom "BATON CZEKOLADOW", a VAT index of -101 out of every rate, a
// date out of every range). Every command over the file is refused as
// damage naming it. The import driver left the file's state kept as
// checked; the change, made in place by another program with the file's
// time of modification set back, is seen all the same.
TEST(ArchiveReportStoredRows, ImpossibleValuesInSaleLinesAreDamage) {
  namespace fs = std::filesystem;
  if (SkipWithoutTestKeys()) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  std::string days;
  for (int day = 0; day < 3; ++day) {
    days += std::string(day ? "," : "") + R"({"number": )" + std::to_string(day + 1) + R"(, "documents": [
      {"kind": "receipt", "items": [{"name": "Sok pomara\u0144czowy", "vat": "A", "price": "5.99"},
                                    {"name": "Baton czekoladowy", "vat": "A", "price": "2.30"}]},
      {"kind": "receipt", "items": [{"name": "Us\u0142uga ksero", "vat": "E", "qty": "4", "price": "0.50"},
                                    {"name": "Jab\u0142ka luz", "vat": "C", "price": "3.29"}]},
      {"kind": "daily_report"}]})";
  }
  const std::string description = R"({"unique_number": "SOK0000001", "device_code": 0,
 "start_date": "2024-03-01", "current_volume": {"number": 1, "state": 0}, "days": [)" +
                                  days + "]}";
  const std::vector<std::vector<std::string>> commands = {
      {"goods", "SOK0000001", "--name", u8"%POMARAŃCZOWY%"},
      {"goods", "SOK0000001", "--rate", "A"},
      {"goods", "SOK0000001", "--rate", "E"},
      {"sales", "SOK0000001", "--rate", "C", "--dates", "2024-03-01:2024-03-03"},
  };
  // Each edit: the text it lies after in the file, its offset from the
  // text's end (0: the byte after it), the byte it writes, what it makes.
  const struct {
    const char* story;
    std::string after;
    int offset;
    uint8_t byte;
  } cases[] = {
      {"a goods name that is not UTF-8 (its Ń's second byte changed)", u8"SOK POMARAŃ", -1, 0x41},
      {"a goods name cut by a NUL byte", "BATON CZEKOLADOWY", -1, 0x00},
      {"a VAT index of -101 (the byte after the name)", u8"USŁUGA KSERO", 0, 0x9B},
      {"a date that is no date (its month 0x)", u8"JABŁKA LUZ", 1 + 6, 'x'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    testsupport::TempDir folder;
    testsupport::WriteFileText(folder / "medium.json", description);
    const Installation install(folder.path());
    ASSERT_EQ(install.Error(), "");
    const std::string sq2 = install.Dir() + "/cache/SOK0000001.sq2";
    std::vector<ToolRun> undamaged;
    for (const std::vector<std::string>& command : commands) {
      std::vector<std::string> args = {"--install", install.Dir()};
      args.insert(args.end(), command.begin(), command.end());
      undamaged.push_back(RunTool(args));
      ASSERT_EQ(undamaged.back().exitCode, 0) << undamaged.back().err;
    }
    // The import driver left the file as checked.
    ASSERT_NE(ReadText(install.Dir() + "/cache/" + nkedb::kCheckedFileName).find("SOK0000001.sq2\t"),
              std::string::npos);

    struct stat before {};
    ASSERT_EQ(::stat(sq2.c_str(), &before), 0);
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes(sq2);
    const std::vector<uint8_t> after(c.after.begin(), c.after.end());
    const auto at = std::search(bytes.begin(), bytes.end(), after.begin(), after.end());
    ASSERT_NE(at, bytes.end());
    const size_t offset = static_cast<size_t>(at - bytes.begin()) + c.after.size() + c.offset;
    bytes[offset] = c.byte;
    {
      std::fstream out(sq2, std::ios::in | std::ios::out | std::ios::binary);
      out.seekp(static_cast<std::streamoff>(offset));
      out.put(static_cast<char>(c.byte));
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, sq2.c_str(), times, 0), 0);
    ASSERT_EQ(testsupport::ReadFileBytes(sq2), bytes);

    for (size_t i = 0; i < commands.size(); ++i) {
      SCOPED_TRACE(commands[i][1] + " " + commands[i][2] + " " + commands[i][3]);
      std::vector<std::string> args = {"--install", install.Dir()};
      args.insert(args.end(), commands[i].begin(), commands[i].end());
      const ToolRun run = RunTool(args);
      EXPECT_EQ(run.exitCode, kArchiveUnreadable) << run.out << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find("code 1017"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(sq2), std::string::npos) << run.err;
    }
  }
}

// An output file inside the archive's directory is refused before anything
// is read or written, however the path names it.
TEST_F(ArchiveReportTool, OutputInsideTheArchiveIsRefused) {
  namespace fs = std::filesystem;
  testsupport::TempDir other;
  const std::string install = other / "install";
  const std::string cache = install + "/cache";
  fs::create_directories(install);
  fs::copy(install_->Dir() + "/cache", cache, fs::copy_options::recursive);
  fs::create_directory_symlink(cache, other / "link");
  const std::map<std::string, std::string> before = Files(cache);
  for (const std::string& target :
       {cache + "/registry.sq3", cache + "/" + uniqnum_ + ".sq1", cache + "/new.txt",
        install + "/x/../cache/r.pdf", other / "link/r.txt", cache}) {
    SCOPED_TRACE(target);
    const ToolRun run = RunTool({"--install", install, "--out", target, "periodic", uniqnum_});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(SplitLines(run.err)[0], "merak_archive_report: --out: " + target +
                                          " lies inside the archive's directory " + cache +
                                          ", which is only read");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Files(cache), before);
  }
  // Beside the archive is where a report goes.
  const ToolRun beside = RunTool({"--install", install, "--out", install + "/r.txt", "periodic", uniqnum_});
  EXPECT_EQ(beside.exitCode, 0) << beside.err;
  EXPECT_TRUE(fs::exists(install + "/r.txt"));
  EXPECT_EQ(Files(cache), before);
}
