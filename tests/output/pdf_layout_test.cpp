// The report PDF layout (MyPdfDocument over PdfWriter), driven the way the
// main window's report writers drive it: A4 in millimetres, 7-point
// LuxiMono, 2.8 mm lines written as flowing text, 13 mm bottom break margin,
// top margin 20 mm with a header text, else 10 mm. The page record gives the
// positions (rules are invisible to pdftotext); pdfinfo and pdftotext check
// the file itself.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <unistd.h>

#include "mypdfdocument.h"
#include "reportfiles.h"
#include "test_support.h"

using testsupport::RunCommand;
using testsupport::TempDir;

namespace {

wxString StageFonts() { return wxString::FromUTF8(testsupport::StageDir() + "/fonts"); }

// The writers' set-up (see the file comment); returns the first failure.
PdfStatus SetUpReport(MyPdfDocument& pdf, const wxString& title, bool wide) {
  return SetUpReportPdf(pdf, title, wide);
}

// Numbered lines of exactly `width` characters with Polish letters.
std::vector<wxString> ReportLines(int count, int width) {
  std::vector<wxString> lines;
  for (int i = 1; i <= count; ++i) {
    wxString s = wxString::Format("L%04d ", i) + wxString::FromUTF8("Zażółć gęślą jaźń ŁÓDŹ");
    while (static_cast<int>(s.length()) < width) s += '.';
    lines.push_back(s.Left(width));
  }
  return lines;
}

wxString Joined(const std::vector<wxString>& lines) {
  wxString text;
  for (const wxString& l : lines) text += l + "\n";
  return text;
}

struct PageSummary {
  std::map<long, int> linesPerColumnX;  // text x (0.1 mm) of body lines -> count
  std::vector<double> ruleXs;
  std::vector<wxString> otherTexts;  // header and footer
  double firstBodyY = -1;
};

PageSummary Summarise(const PdfPageRecord& page) {
  PageSummary s;
  for (const PdfDrawOp& op : page.ops) {
    if (op.kind == PdfDrawOp::Kind::kLine) {
      EXPECT_DOUBLE_EQ(op.x, op.x2);  // rules are vertical
      s.ruleXs.push_back(op.x);
    } else if (op.kind == PdfDrawOp::Kind::kText) {
      if (op.text.StartsWith("L")) {
        s.linesPerColumnX[std::lround(op.x * 10)]++;
        if (s.firstBodyY < 0) s.firstBodyY = op.y;
      } else {
        s.otherTexts.push_back(op.text);
      }
    }
  }
  return s;
}

std::string Shell(const std::string& cmd) {
  std::string out;
  EXPECT_EQ(RunCommand(cmd, &out), 0) << cmd;
  return out;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

struct LayoutCase {
  const char* name;
  bool wide;
  bool header;
  int perColumn;               // lines that fit one column
  std::vector<double> ruleXs;  // rules on a full page, mm from the left edge
};

class PdfLongReport : public ::testing::TestWithParam<LayoutCase> {};

// Two full pages and a few lines on a third: column capacity, column
// positions, rules, header and footer on every page, the page total in the
// file, and Polish letters in the text layer.
TEST_P(PdfLongReport, ColumnsPagesFooterAndText) {
  const LayoutCase& c = GetParam();
  const int columns = c.wide ? 2 : 3;
  const int width = c.wide ? 56 : 40;
  const int total = 2 * columns * c.perColumn + 5;
  const wxString title = c.header ? wxString::FromUTF8("Raport okresowy / ŻÓŁW123") : wxString();

  MyPdfDocument pdf;
  pdf.SetFontDirectories({StageFonts()});
  ASSERT_EQ(SetUpReport(pdf, title, c.wide), PdfStatus::kOk) << pdf.ErrorDetail().utf8_str().data();
  pdf.Write(2.8, Joined(ReportLines(total, width)));
  TempDir dir;
  const std::string path = dir / "report.pdf";
  ASSERT_EQ(pdf.SaveAsFile(wxString::FromUTF8(path)), PdfStatus::kOk);

  ASSERT_EQ(pdf.PageNo(), 3);
  const double colW = 189 / columns;
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p + 1);
    const PageSummary s = Summarise(pdf.Pages()[p]);
    EXPECT_NEAR(s.firstBodyY, c.header ? 20 : 10, 1e-9);
    std::vector<wxString> expectedOther;
    if (c.header) expectedOther.push_back(title);
    expectedOther.push_back(wxString::Format("Strona %d z {nb}", p + 1));
    EXPECT_EQ(s.otherTexts, expectedOther);
    if (p < 2) {
      ASSERT_EQ(s.linesPerColumnX.size(), static_cast<size_t>(columns));
      int k = 0;
      for (const auto& kv : s.linesPerColumnX) {
        // Text starts 1 mm (the cell margin) right of the column start.
        EXPECT_EQ(kv.first, std::lround((10 + k * colW + 1) * 10));
        EXPECT_EQ(kv.second, c.perColumn);
        ++k;
      }
      ASSERT_EQ(s.ruleXs.size(), c.ruleXs.size());
      for (size_t i = 0; i < c.ruleXs.size(); ++i) EXPECT_NEAR(s.ruleXs[i], c.ruleXs[i], 1e-9);
    } else {
      // The last page starts again in column 0 at x = 10 mm, without rules.
      ASSERT_EQ(s.linesPerColumnX.size(), 1u);
      EXPECT_EQ(s.linesPerColumnX.begin()->first, 110);
      EXPECT_EQ(s.linesPerColumnX.begin()->second, 5);
      EXPECT_TRUE(s.ruleXs.empty());
    }
  }
  for (const PdfDrawOp& op : pdf.Pages()[0].ops) {
    if (op.kind == PdfDrawOp::Kind::kLine) {
      EXPECT_NEAR(op.y, c.header ? 20 : 10, 1e-9);
      EXPECT_NEAR(op.y2, 284, 1e-9);
    }
  }

  const std::string info = Shell("pdfinfo " + Quoted(path));
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;

  const std::string all = Shell("pdftotext -layout -enc UTF-8 " + Quoted(path) + " -");
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(CountOf(all, "Strona " + std::to_string(p) + " z 3"), 1) << all;
  }
  EXPECT_EQ(CountOf(all, "{nb}"), 0);
  EXPECT_EQ(CountOf(all, u8"Zażółć gęślą jaźń ŁÓDŹ"), total);
  if (c.header) {
    EXPECT_EQ(CountOf(all, title.utf8_str().data()), 3);
  }

  // On page 1 the first line of every column stands on the same text row:
  // column k begins with line k * perColumn + 1.
  const std::string page1 = Shell("pdftotext -f 1 -l 1 -layout -enc UTF-8 " + Quoted(path) + " -");
  const size_t rowStart = page1.find("L0001");
  ASSERT_NE(rowStart, std::string::npos);
  const std::string row = page1.substr(rowStart, page1.find('\n', rowStart) - rowStart);
  for (int k = 1; k < columns; ++k) {
    EXPECT_NE(row.find(wxString::Format("L%04d", k * c.perColumn + 1).ToStdString()), std::string::npos)
        << row;
  }
  EXPECT_EQ(row.find(wxString::Format("L%04d", columns * c.perColumn + 1).ToStdString()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PdfLongReport,
                         ::testing::Values(LayoutCase{"ThreeColumnsHeader", false, true, 94, {72, 135}},
                                           LayoutCase{"ThreeColumnsNoHeader", false, false, 97, {72, 135}},
                                           LayoutCase{"WideHeader", true, true, 94, {103}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& i) { return i.param.name; });

// A report that fits one column: one page, footer "Strona 1 z 1", no rule,
// no header cell, text from 10 mm below the top edge.
TEST(PdfLayout, ShortReportIsOnePageWithoutRule) {
  MyPdfDocument pdf;
  pdf.SetFontDirectories({StageFonts()});
  ASSERT_EQ(SetUpReport(pdf, "", false), PdfStatus::kOk);
  pdf.Write(2.8, Joined(ReportLines(12, 40)));
  TempDir dir;
  ASSERT_EQ(pdf.SaveAsFile(wxString::FromUTF8(dir / "short.pdf")), PdfStatus::kOk);
  ASSERT_EQ(pdf.PageNo(), 1);
  const PageSummary s = Summarise(pdf.Pages()[0]);
  EXPECT_TRUE(s.ruleXs.empty());
  EXPECT_EQ(s.otherTexts, std::vector<wxString>{"Strona 1 z {nb}"});
  EXPECT_NEAR(s.firstBodyY, 10, 1e-9);
  const std::string text = Shell("pdftotext -layout " + Quoted(dir / "short.pdf") + " -");
  EXPECT_NE(text.find("Strona 1 z 1"), std::string::npos);
}

// An empty report still gives one page with its header and footer; the
// footer sits below the break line (285 mm) and must not start a page.
TEST(PdfLayout, EmptyReportHasOnlyHeaderAndFooter) {
  MyPdfDocument pdf;
  pdf.SetFontDirectories({StageFonts()});
  ASSERT_EQ(SetUpReport(pdf, "Tytul", false), PdfStatus::kOk);
  pdf.Write(2.8, "");
  TempDir dir;
  ASSERT_EQ(pdf.SaveAsFile(wxString::FromUTF8(dir / "empty.pdf")), PdfStatus::kOk);
  ASSERT_EQ(pdf.PageNo(), 1);
  const auto& ops = pdf.Pages()[0].ops;
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].text, "Tytul");
  EXPECT_NEAR(ops[0].y, 10, 1e-9);  // 10 mm above the 20 mm top margin
  // Right-aligned in the 180 mm cell at x = 10 mm, 1 mm inside its right edge.
  EXPECT_NEAR(ops[0].x + pdf.GetStringWidth("Tytul"), 189, 1e-6);
  EXPECT_EQ(ops[1].text, "Strona 1 z {nb}");
  EXPECT_NEAR(ops[1].x, 161, 1e-9);
  EXPECT_NEAR(ops[1].y, 285, 1e-9);
}

// Cells placed one by one (the document writer's way) break into columns
// just like flowing text, and the column index wraps to 0 on a new page.
TEST(PdfLayout, CellsFollowColumnsAndWrapToNewPage) {
  MyPdfDocument pdf;
  pdf.SetFontDirectories({StageFonts()});
  ASSERT_EQ(SetUpReport(pdf, "", true), PdfStatus::kOk);
  std::vector<double> xs;
  for (int i = 0; i < 2 * 97 + 1; ++i) {
    pdf.SetX(10 + pdf.column * pdf.columnWidth);
    pdf.Cell(0, 2.8, wxString::Format("L%d", i), 2);
  }
  EXPECT_EQ(pdf.PageNo(), 2);
  EXPECT_EQ(pdf.column, 0);
  const PageSummary p2 = Summarise(pdf.Pages()[1]);
  ASSERT_EQ(p2.linesPerColumnX.size(), 1u);
  EXPECT_EQ(p2.linesPerColumnX.begin()->first, 110);
  const PageSummary p1 = Summarise(pdf.Pages()[0]);
  ASSERT_EQ(p1.linesPerColumnX.size(), 2u);
  EXPECT_EQ(p1.linesPerColumnX.rbegin()->first, 1050);  // the second column at 104 mm, text 1 mm in
}

// A missing or unreadable font is a clear failure, kept until the save,
// which then writes nothing: never a PDF without its text reported as saved.
TEST(PdfFont, MissingOrBadFontFailsTheSave) {
  struct Case {
    const char* story;
    const char* description;  // content of luximr.xml; null: no description file
    const char* fontFile;     // written beside it under this name; null: none
    const char* fontBytes;
    PdfStatus expected;
  };
  const Case cases[] = {
      {"no description in any font directory", nullptr, nullptr, nullptr, PdfStatus::kFontDescriptionMissing},
      {"description that is not XML", "LuxiMono DejaVuSansMono.ttf", nullptr, nullptr,
       PdfStatus::kFontDescriptionInvalid},
      {"description of another format", "<fontdef><file>a.ttf</file></fontdef>", nullptr, nullptr,
       PdfStatus::kFontDescriptionInvalid},
      {"font file named by a path", "<font><file>../DejaVuSansMono.ttf</file></font>", nullptr, nullptr,
       PdfStatus::kFontDescriptionInvalid},
      {"named font file is missing", "<font><file>gone.ttf</file></font>", nullptr, nullptr,
       PdfStatus::kFontFileMissing},
      {"named file is no TrueType font", "<font><file>bad.ttf</file></font>", "bad.ttf", "not a font at all",
       PdfStatus::kFontFileInvalid},
      {"truncated TrueType header", "<font><file>cut.ttf</file></font>", "cut.ttf",
       "\x00\x01\x00\x00\x00\x0c", PdfStatus::kFontFileInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir fonts;
    if (c.description) testsupport::WriteFileText(fonts / "luximr.xml", c.description);
    if (c.fontFile) testsupport::WriteFileText(fonts / c.fontFile, c.fontBytes);
    MyPdfDocument pdf;
    pdf.SetFontDirectories({wxString::FromUTF8(fonts.path())});
    EXPECT_EQ(SetUpReport(pdf, "T", false), c.expected);
    // A writer that goes on regardless still gets the failure from the save.
    pdf.AddPage();
    pdf.Write(2.8, "tekst\n");
    TempDir out;
    EXPECT_EQ(pdf.SaveAsFile(wxString::FromUTF8(out / "r.pdf")), c.expected);
    EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(out / "r.pdf")));
    EXPECT_FALSE(PdfStatusMessage(c.expected, pdf.ErrorDetail()).empty());
  }
}

// Text drawn without any font selected is a failure too.
TEST(PdfFont, TextWithoutFontFailsTheSave) {
  PdfWriter pdf;
  pdf.AddPage();
  pdf.Cell(0, 3, "x");
  TempDir out;
  EXPECT_EQ(pdf.SaveAsFile(wxString::FromUTF8(out / "r.pdf")), PdfStatus::kNoFont);
  EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(out / "r.pdf")));
}

// The description is looked up in $WXPDF_FONTPATH first, then in ./fonts.
TEST(PdfFont, LookupOrderEnvThenWorkingDirectory) {
  TempDir work;
  const wxString oldCwd = wxGetCwd();
  wxString oldEnv;
  const bool hadEnv = wxGetEnv("WXPDF_FONTPATH", &oldEnv);
  ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(work.path())));

  // ./fonts holds a description whose font is missing; the env directory a good one.
  wxMkdir("fonts");
  testsupport::WriteFileText(work / "fonts/luximr.xml", "<font><file>gone.ttf</file></font>");
  wxSetEnv("WXPDF_FONTPATH", StageFonts());
  {
    MyPdfDocument pdf;
    EXPECT_EQ(pdf.AddFont("LuxiMono", "", "luximr.xml"), PdfStatus::kOk);
  }
  wxUnsetEnv("WXPDF_FONTPATH");
  {
    MyPdfDocument pdf;
    EXPECT_EQ(pdf.AddFont("LuxiMono", "", "luximr.xml"), PdfStatus::kFontFileMissing);
  }
  wxSetEnv("WXPDF_FONTPATH", "");
  {
    MyPdfDocument pdf;
    EXPECT_EQ(pdf.AddFont("LuxiMono", "", "luximr.xml"), PdfStatus::kFontFileMissing);
  }

  ASSERT_TRUE(wxSetWorkingDirectory(oldCwd));
  if (hadEnv) {
    wxSetEnv("WXPDF_FONTPATH", oldEnv);
  } else {
    wxUnsetEnv("WXPDF_FONTPATH");
  }
}

PdfRgbImage Checker(int w, int h) {
  PdfRgbImage img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < w * h; ++i) {
    const uint8_t v = ((i % w) / 4 + (i / w) / 4) % 2 ? 0 : 255;
    img.rgb.insert(img.rgb.end(), {v, v, v});
  }
  return img;
}

// An image is stored once under its name and reused by later placements.
TEST(PdfImage, ReusedByName) {
  MyPdfDocument pdf;
  pdf.SetFontDirectories({StageFonts()});
  ASSERT_EQ(SetUpReport(pdf, "", false), PdfStatus::kOk);
  const PdfRgbImage logo = Checker(16, 8);
  EXPECT_FALSE(pdf.HasImage("logo@0x00000001"));
  ASSERT_EQ(pdf.Image("logo@0x00000001", &logo, 10, 10, 40, 20), PdfStatus::kOk);
  EXPECT_TRUE(pdf.HasImage("logo@0x00000001"));
  ASSERT_EQ(pdf.Image("logo@0x00000001", nullptr, 10, 40, 20, 10), PdfStatus::kOk);
  pdf.AddPage();
  ASSERT_EQ(pdf.Image("logo@0x00000001", nullptr, 10, 10, 20, 10), PdfStatus::kOk);
  TempDir dir;
  const std::string path = dir / "img.pdf";
  ASSERT_EQ(pdf.SaveAsFile(wxString::FromUTF8(path)), PdfStatus::kOk);
  // pdfimages lists every placement with the object it draws: one object.
  const std::string list = Shell("pdfimages -list " + Quoted(path));
  std::set<std::string> objects;
  int placements = 0;
  std::istringstream rows(list);
  std::string line;
  while (std::getline(rows, line)) {
    std::istringstream f(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, id;
    f >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object >> id;
    if (type != "image") continue;
    EXPECT_EQ(width, "16");
    EXPECT_EQ(height, "8");
    objects.insert(object);
    ++placements;
  }
  EXPECT_EQ(placements, 3) << list;
  EXPECT_EQ(objects.size(), 1u) << list;
}

TEST(PdfImage, InvalidPixelsFailTheSave) {
  struct Case {
    const char* story;
    int w, h;
    size_t bytes;
  };
  const Case cases[] = {
      {"first placement without pixels", -1, -1, 0},
      {"zero width", 0, 5, 0},
      {"fewer bytes than the size says", 4, 4, 47},
      {"more bytes than the size says", 4, 4, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    MyPdfDocument pdf;
    pdf.SetFontDirectories({StageFonts()});
    ASSERT_EQ(SetUpReport(pdf, "", false), PdfStatus::kOk);
    PdfRgbImage img;
    img.width = c.w;
    img.height = c.h;
    img.rgb.resize(c.bytes);
    EXPECT_EQ(pdf.Image("x", c.w < 0 ? nullptr : &img, 10, 10, 5, 5), PdfStatus::kImageInvalid);
    TempDir dir;
    EXPECT_EQ(pdf.SaveAsFile(wxString::FromUTF8(dir / "x.pdf")), PdfStatus::kImageInvalid);
  }
}

// A save that cannot write leaves an existing file untouched.
TEST(PdfSave, UnwritableTargetKeepsOldFile) {
  TempDir dir;
  MyPdfDocument pdf;
  pdf.SetFontDirectories({StageFonts()});
  ASSERT_EQ(SetUpReport(pdf, "", false), PdfStatus::kOk);
  pdf.Write(2.8, "abc\n");
  EXPECT_EQ(pdf.SaveAsFile(wxString::FromUTF8(dir / "no-such-dir/r.pdf")), PdfStatus::kWriteFailed);

  testsupport::WriteFileText(dir / "old.pdf", "old");
  ASSERT_EQ(RunCommand("chmod 555 " + Quoted(dir.path())), 0);
  MyPdfDocument second;
  second.SetFontDirectories({StageFonts()});
  ASSERT_EQ(SetUpReport(second, "", false), PdfStatus::kOk);
  const PdfStatus st = second.SaveAsFile(wxString::FromUTF8(dir / "old.pdf"));
  ASSERT_EQ(RunCommand("chmod 755 " + Quoted(dir.path())), 0);
  if (geteuid() != 0) {  // root writes anyway
    EXPECT_EQ(st, PdfStatus::kWriteFailed);
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "old.pdf").size(), 3u);
  }
}

}  // namespace
