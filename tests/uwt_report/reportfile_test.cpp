// The report program's report files without a window: the kind chosen by
// the name's extension, the text file's exact bytes against a golden
// report, and the PDF layout checked on the writer's page record (columns
// of 63 mm, 94 or 97 lines a column, rules, top margin, pages) and read back
// with pdfinfo and pdftotext.
#include "report_fixture.h"
#include "reportfile.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using testsupport::TempDir;
using uwtreport::CountOf;
using uwtreport::ReadBytes;
using uwtreport::Shell;

namespace {

TEST(ReportFileKind, ExtensionOfTheNameDecides) {
  const struct {
    const char* path;
    dunmarro::ReportFileKind kind;
  } cases[] = {
      {"/tmp/raport.pdf", dunmarro::ReportFileKind::kPdf},
      {"/tmp/raport.Pdf", dunmarro::ReportFileKind::kPdf},
      {"/tmp/RAPORT.PDF", dunmarro::ReportFileKind::kPdf},
      {"/tmp/raport.txt", dunmarro::ReportFileKind::kText},
      {"/tmp/raport.pdf.txt", dunmarro::ReportFileKind::kText},      // only the last extension counts
      {"/tmp/raport", dunmarro::ReportFileKind::kText},              // no extension
      {"/tmp/wydruki.pdf/raport", dunmarro::ReportFileKind::kText},  // a directory's dot is no extension
      {"/tmp/raport.pdfx", dunmarro::ReportFileKind::kText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dunmarro::ReportFileKindFor(c.path), c.kind);
  }
}

// The text file of a golden report is its expected text with CR LF after
// every line, in UTF-8; a PDF name gives a PDF and no text.
TEST(ReportFileSave, TextMatchesTheGoldenReportWithCrLf) {
  TempDir dir;
  const wxArrayString lines = uwtreport::GoldenLines("one_section_detailed");
  std::string expected;
  for (const char ch : uwtreport::GoldenText("one_section_detailed")) {
    if (ch == '\n') expected += '\r';
    expected += ch;
  }
  for (const char* name : {"raport.txt", "raport"}) {
    SCOPED_TRACE(name);
    const ReportFileResult result = dunmarro::SaveReportFile(lines, "FISKALNY RAPORT OKRESOWY / ZLK 00012345",
                                                             wxString::FromUTF8(dir / name));
    ASSERT_TRUE(result.ok()) << ReportFileMessage(result);
    EXPECT_EQ(ReadBytes(dir / name), expected);
  }
  ASSERT_TRUE(dunmarro::SaveReportFile(lines, "", wxString::FromUTF8(dir / "raport.PDF")).ok());
  EXPECT_EQ(ReadBytes(dir / "raport.PDF").substr(0, 5), "%PDF-");
}

// A marker line is written as it stands, printer code and all.
TEST(ReportFileSave, MarkerLinesArePlainText) {
  TempDir dir;
  wxArrayString lines;
  lines.Add(wxString(wxUniChar(0x1B)) + "!SUMA");
  lines.Add("");
  ASSERT_TRUE(dunmarro::SaveReportFile(lines, "", wxString::FromUTF8(dir / "m.txt")).ok());
  EXPECT_EQ(ReadBytes(dir / "m.txt"), "\x1b!SUMA\r\n\r\n");
}

using Op = PdfDrawOp;

// The report lines ("L0001 ...") drawn on a page, by number.
std::map<int, Op> LineOps(const PdfPageRecord& page) {
  std::map<int, Op> ops;
  for (const Op& op : page.ops) {
    if (op.kind == Op::Kind::kText && op.text.StartsWith("L") && op.text.length() == 40)
      ops[std::stoi(op.text.Mid(1, 4).ToStdString())] = op;
  }
  return ops;
}

std::vector<Op> Rules(const PdfPageRecord& page) {
  std::vector<Op> rules;
  for (const Op& op : page.ops)
    if (op.kind == Op::Kind::kLine) rules.push_back(op);
  return rules;
}

// Three columns of 63 mm on every page, 94 lines a column under a header
// and 97 without one (2.8 mm apart from the top margin, ending by 284 mm),
// rules 1 mm before columns 1 and 2 from the top margin down to 284 mm, none
// before column 0, and the header and footer on every page.
TEST(ReportPdfLayout, ColumnsRulesAndPagesOnThePageRecord) {
  const struct {
    const char* story;
    const char* header;
    double top;
    int perColumn;
  } cases[] = {{"with a header", "FISKALNY RAPORT OKRESOWY / ZLK 00012345", 20, 94},
               {"without a header", "", 10, 97}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const int perPage = 3 * c.perColumn;
    const int count = 2 * perPage + 5;  // two full pages and five lines
    MyPdfDocument pdf;
    ASSERT_EQ(dunmarro::LayOutReportPdf(pdf, uwtreport::NumberedLines(count), wxString::FromUTF8(c.header)),
              PdfStatus::kOk);
    ASSERT_EQ(pdf.Pages().size(), 3u);
    for (size_t p = 0; p < 3; ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      const PdfPageRecord& page = pdf.Pages()[p];
      const std::map<int, Op> lines = LineOps(page);
      const int first = static_cast<int>(p) * perPage + 1;
      ASSERT_EQ(lines.size(), static_cast<size_t>(p < 2 ? perPage : 5));
      ASSERT_EQ(lines.begin()->first, first);
      for (const auto& [number, op] : lines) {
        const int index = number - first;
        const int column = index / c.perColumn;
        const int row = index % c.perColumn;
        // The text starts 1 mm (the writer's cell margin) right of the column.
        EXPECT_NEAR(op.x, 11 + 63 * column, 1e-6) << number;
        EXPECT_NEAR(op.y, c.top + 2.8 * row, 1e-6) << number;
        EXPECT_LE(op.y + 2.8, 284 + 1e-6) << number;
      }
      const std::vector<Op> rules = Rules(page);
      ASSERT_EQ(rules.size(), p < 2 ? 2u : 0u);  // the last page never left column 0
      for (size_t r = 0; r < rules.size(); ++r) {
        EXPECT_NEAR(rules[r].x, 9 + 63 * (r + 1), 1e-6);
        EXPECT_NEAR(rules[r].x2, rules[r].x, 1e-6);
        EXPECT_NEAR(rules[r].y, c.top, 1e-6);
        EXPECT_NEAR(rules[r].y2, 284, 1e-6);
      }
      int headers = 0;
      for (const Op& op : page.ops)
        if (op.kind == Op::Kind::kText && !wxString(c.header).empty() && op.text == c.header) ++headers;
      EXPECT_EQ(headers, wxString(c.header).empty() ? 0 : 1);
    }
  }
}

// Saved and read back: the page count, every line's text with its Polish
// letters, the header and "Strona n z N" on every page.
TEST(ReportPdfLayout, SavedFileThroughPdfinfoAndPdftotext) {
  TempDir dir;
  const std::string path = dir / "raport.pdf";
  const wxString header = wxString::FromUTF8("FISKALNY RAPORT OKRESOWY / ZLK 00012345");
  const ReportFileResult result =
      dunmarro::SaveReportFile(uwtreport::NumberedLines(600), header, wxString::FromUTF8(path));
  ASSERT_TRUE(result.ok()) << ReportFileMessage(result);
  const std::string info = Shell("pdfinfo '" + path + "'");
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("A4"), std::string::npos) << info;
  const std::string text = Shell("pdftotext -layout -enc UTF-8 '" + path + "' -");
  EXPECT_EQ(CountOf(text, u8"Zażółć gęślą jaźń ŁÓDŹ"), 600);
  EXPECT_EQ(CountOf(text, "FISKALNY RAPORT OKRESOWY / ZLK 00012345"), 3);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(CountOf(text, "Strona " + std::to_string(p) + " z 3"), 1);
  // The first row of page 1 holds the first line of each column.
  const size_t row = text.find("L0001");
  ASSERT_NE(row, std::string::npos);
  const std::string first = text.substr(row, text.find('\n', row) - row);
  EXPECT_NE(first.find("L0095"), std::string::npos) << first;
  EXPECT_NE(first.find("L0189"), std::string::npos) << first;

  // A golden report: its Polish lines come back from the text layer.
  const std::string golden = dir / "golden.pdf";
  ASSERT_TRUE(dunmarro::SaveReportFile(uwtreport::GoldenLines("one_section_detailed"), header,
                                       wxString::FromUTF8(golden))
                  .ok());
  const std::string goldenText = Shell("pdftotext -enc UTF-8 '" + golden + "' -");
  EXPECT_NE(goldenText.find(u8"Sklep Spożywczy Lipa s.c."), std::string::npos) << goldenText;
  EXPECT_NE(goldenText.find(u8"ŁĄCZNA KWOTA PTU"), std::string::npos);
}

}  // namespace
