// The report program's printout and print preview, and the main dialog's
// print and save buttons. The printout's layout runs on a memory device
// context set up as the print preview sets up its printout (96 ppi, page
// size in pixels and millimetres, 15 mm margins) and is checked through its
// record of what it drew; the preview opens from the main dialog, is paged
// through and keeps drawing the report it was opened with while the dialog
// changes or goes; the save writes the file the recording prompt names and
// shows a failure as "Błąd", keeping the earlier file. A screenshot of the
// preview is left in screenshots/ for review.
#include "dunmarromaindialog.h"
#include "gui_support.h"
#include "printout_pages.h"
#include "printpage.h"
#include "recording_prompt.h"
#include "replacefile.h"
#include "report_fixture.h"
#include "reportprintout.h"
#include "reportpreview.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/weakref.h>

#include <map>
#include <memory>

namespace {

using dunmarro::ROPrintout;
using Op = ROPrintout::DrawnOp;
using Kind = ROPrintout::DrawnOp::Kind;
using testsupport::TempDir;
using uwtreport::NumberedLines;
using uwtreport::ReadBytes;

const char kHeader[] = "FISKALNY RAPORT OKRESOWY / ZLK 00012345";
// The layout's small spacings are pixels of a 96-ppi screen, in twips.
constexpr int kPixel = printpage::kTwipsPerPixel;

// A printout on a page of wMM x hMM at 96 ppi with 15 mm margins.
class Sheet {
 public:
  Sheet(const wxArrayString& lines, const wxString& header = kHeader, int wMM = 210, int hMM = 297)
      : bitmap_(Px(wMM), Px(hMM)) {
    setup_.SetMarginTopLeft(wxPoint(15, 15));
    setup_.SetMarginBottomRight(wxPoint(15, 15));
    dc_.SelectObject(bitmap_);
    printout_ = std::make_unique<ROPrintout>(header, lines, setup_);
    printout_->SetPPIScreen(96, 96);
    printout_->SetPPIPrinter(96, 96);
    printout_->SetPageSizePixels(Px(wMM), Px(hMM));
    printout_->SetPageSizeMM(wMM, hMM);
    printout_->SetPaperRectPixels(wxRect(0, 0, Px(wMM), Px(hMM)));
    printout_->SetDC(&dc_);
    int minPage, maxPage, from, to;
    printout_->GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, printout_->GetPageCount());
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 1);
  }
  ~Sheet() { dc_.SelectObject(wxNullBitmap); }

  ROPrintout& po() { return *printout_; }
  int Pages() const { return printout_->GetPageCount(); }
  int PerColumn() const { return printout_->GetLinesPerColumn(); }
  std::vector<Op> Draw(int page) {
    EXPECT_TRUE(printout_->OnPrintPage(page));
    return printout_->Drawn();
  }

 private:
  static int Px(int mm) { return mm * 96 * 10 / 254; }
  wxPageSetupDialogData setup_;
  wxBitmap bitmap_;
  wxMemoryDC dc_;
  std::unique_ptr<ROPrintout> printout_;
};

std::vector<Op> OfKind(const std::vector<Op>& ops, Kind kind) {
  std::vector<Op> out;
  for (const Op& op : ops)
    if (op.kind == kind) out.push_back(op);
  return out;
}

// Lines per column x, in column order.
std::map<int, int> LinesPerX(const std::vector<Op>& ops) {
  std::map<int, int> m;
  for (const Op& op : OfKind(ops, Kind::kText)) m[op.x]++;
  return m;
}

int PerColumnOnA4() {
  Sheet sheet(NumberedLines(1));
  return sheet.PerColumn();
}

// The page count and the column geometry, in twips of the page: L lines
// per column from the page height ((H - 8 pixels) / h, H being the
// footer's y less 2 pixels), three columns
// a third of the width apart, rows h apart, rules just left of columns 1
// and 2 over the whole height, footer and header.
TEST(ReportPrintout, PagesColumnsRulesFooterAndHeader) {
  const int L = PerColumnOnA4();
  ASSERT_GT(L, 50);
  Sheet sheet(NumberedLines(3 * L + 1));
  EXPECT_EQ(sheet.Pages(), 2);
  const std::vector<Op> ops = sheet.Draw(1);
  const std::vector<Op> text = OfKind(ops, Kind::kText);
  ASSERT_EQ(text.size(), static_cast<size_t>(3 * L));
  const int h = text[1].y - text[0].y;
  ASSERT_GT(h, 0);
  const std::vector<Op> footer = OfKind(ops, Kind::kFooter);
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_EQ(footer[0].text, "Strona 1 z 2");
  const int H = footer[0].y - 2 * kPixel;
  EXPECT_EQ(L, (H - 8 * kPixel) / h);
  const int W = (footer[0].x * 5 + 4) / 4;  // x = (4 W) / 5
  std::vector<int> xs;
  for (const auto& [x, n] : LinesPerX(ops)) {
    EXPECT_EQ(n, L);
    xs.push_back(x);
  }
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_EQ(xs[0], 0);
  EXPECT_NEAR(xs[1], W / 3, 1);
  EXPECT_NEAR(xs[2], 2 * W / 3, 1);
  EXPECT_EQ(text[0].text, NumberedLines(1)[0]);
  EXPECT_EQ(text[L].y, 0);  // column 1 starts at the top again
  const std::vector<Op> rules = OfKind(ops, Kind::kRule);
  ASSERT_EQ(rules.size(), 2u);
  for (size_t r = 0; r < 2; ++r) {
    EXPECT_NEAR(rules[r].x, xs[r + 1] - ((W / 3) * 2) / 100, 1);
    EXPECT_LT(rules[r].x, xs[r + 1]);
    EXPECT_EQ(rules[r].y, 0);
    EXPECT_EQ(rules[r].h, H);
  }
  const std::vector<Op> header = OfKind(ops, Kind::kHeader);
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0].text, kHeader);
  EXPECT_EQ(header[0].y, -2 * h);
  EXPECT_GT(header[0].x, W / 2);  // right-aligned

  // Page 2: the one line left, at the top of column 0, no rule.
  const std::vector<Op> page2 = sheet.Draw(2);
  ASSERT_EQ(OfKind(page2, Kind::kText).size(), 1u);
  EXPECT_EQ(OfKind(page2, Kind::kText)[0].text, NumberedLines(3 * L + 1)[3 * L]);
  EXPECT_TRUE(OfKind(page2, Kind::kRule).empty());
  EXPECT_EQ(OfKind(page2, Kind::kFooter)[0].text, "Strona 2 z 2");
  EXPECT_TRUE(sheet.po().HasPage(2));
  EXPECT_FALSE(sheet.po().HasPage(3));
  EXPECT_FALSE(sheet.po().HasPage(0));
}

// The last page's columns: which rules a partial page gets, and pages for
// lines that fill them exactly.
TEST(ReportPrintout, RulesAndPagesAtTheEdges) {
  const int L = PerColumnOnA4();
  const struct {
    const char* story;
    int lines;
    int pages;
    std::vector<int> columns;  // lines per column on the last page
    size_t rules;
  } cases[] = {
      {"no lines: one page with footer and header only", 0, 1, {}, 0},
      {"one column and a half: a rule before column 1 only", L + L / 2, 1, {L, L / 2}, 1},
      {"two and a half columns: no rule after the partial third", 2 * L + L / 2, 1, {L, L, L / 2}, 2},
      {"column 0 filled exactly by the last lines still gets its rule", L, 1, {L}, 1},
      {"column 1 filled exactly by the last lines still gets its rule", 2 * L, 1, {L, L}, 2},
      {"two full pages: no empty third page", 6 * L, 2, {L, L, L}, 2},
      {"one line more: a third page", 6 * L + 1, 3, {1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    Sheet sheet(NumberedLines(c.lines));
    ASSERT_EQ(sheet.Pages(), c.pages);
    const std::vector<Op> ops = sheet.Draw(c.pages);
    std::vector<int> columns;
    for (const auto& [x, n] : LinesPerX(ops)) columns.push_back(n);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(OfKind(ops, Kind::kRule).size(), c.rules);
    ASSERT_EQ(OfKind(ops, Kind::kFooter).size(), 1u);
    EXPECT_EQ(OfKind(ops, Kind::kFooter)[0].text, wxString::Format("Strona %d z %d", c.pages, c.pages));
    EXPECT_EQ(OfKind(ops, Kind::kHeader).size(), 1u);
  }
}

// Marker lines and printer codes go to the device as they are; an empty
// header draws nothing above the lines, which still start at the top.
TEST(ReportPrintout, PlainLinesAndNoHeader) {
  wxArrayString lines;
  lines.Add(wxString(wxUniChar(0x1B)) + "!SUMA");
  lines.Add("PTU A");
  Sheet sheet(lines, "");
  const std::vector<Op> ops = sheet.Draw(1);
  EXPECT_TRUE(OfKind(ops, Kind::kHeader).empty());
  const std::vector<Op> text = OfKind(ops, Kind::kText);
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0].text, lines[0]);
  EXPECT_EQ(text[0].y, 0);
}

// A page too short for one whole line still counts and draws one line per
// column instead of dividing by zero.
TEST(ReportPrintout, PageTooShortForALine) {
  Sheet sheet(NumberedLines(7), kHeader, 100, 32);  // 2 mm between the margins
  EXPECT_EQ(sheet.PerColumn(), 1);
  EXPECT_EQ(sheet.Pages(), 3);
  EXPECT_EQ(OfKind(sheet.Draw(3), Kind::kText).size(), 1u);
}

// The printout keeps its own lines, header and page set-up: what its
// creator changes afterwards does not reach it.
TEST(ReportPrintout, KeepsCopiesOfWhatItPrints) {
  wxArrayString lines = NumberedLines(3);
  wxString header = "NAGLOWEK";
  wxPageSetupDialogData setup;
  setup.SetMarginTopLeft(wxPoint(15, 15));
  setup.SetMarginBottomRight(wxPoint(15, 15));
  ROPrintout printout(header, lines, setup);
  lines.Clear();
  header = "INNY";
  setup.SetMarginTopLeft(wxPoint(80, 80));
  wxBitmap bitmap(793, 1122);
  wxMemoryDC dc(bitmap);
  printout.SetPPIScreen(96, 96);
  printout.SetPPIPrinter(96, 96);
  printout.SetPageSizePixels(793, 1122);
  printout.SetPageSizeMM(210, 297);
  printout.SetPaperRectPixels(wxRect(0, 0, 793, 1122));
  printout.SetDC(&dc);
  int a, b, c, d;
  printout.GetPageInfo(&a, &b, &c, &d);
  ASSERT_TRUE(printout.OnPrintPage(1));
  const std::vector<Op> text = OfKind(printout.Drawn(), Kind::kText);
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[2].text, NumberedLines(3)[2]);
  EXPECT_EQ(OfKind(printout.Drawn(), Kind::kHeader)[0].text, "NAGLOWEK");
  // 15 mm margins: the footer's x is 4/5 of 180 mm, not of 50 mm.
  EXPECT_NEAR(OfKind(printout.Drawn(), Kind::kFooter)[0].x, printpage::TwipsOfMM(180) * 4 / 5, 3);
  printout.SetDC(nullptr);
  EXPECT_FALSE(printout.OnPrintPage(1));  // no device context: nothing drawn
}

// Full 40-character lines, Polish letters and wide letters included, with
// nothing blank at their ends.
wxArrayString FullLines(int count) {
  wxArrayString lines;
  for (int i = 1; i <= count; ++i) {
    wxString line = wxString::Format("L%04d ", i) + wxString::FromUTF8("ŻÓŁĆ gęślą jaźń ");
    while (line.length() < 40) line += 'W';
    lines.Add(line);
  }
  return lines;
}

// Printed, the page is the printer's, at its resolution, and the toolkit
// sizes fonts by the screen's. On every pair of the usual resolutions, on
// an A4 page with the dialog's 15 mm margins as the print framework sets it
// up (the device context is the whole page in the printer's pixels), every
// line of a full page stays left of the rule before the next column (the
// last column within the margins), measured on the printout's own device
// context with the font it drew with; the laid-out font is at most 7 points
// and no smaller than it must be.
TEST(ReportPrintout, FullLinesStayInTheirColumnsAtAnyResolution) {
  const int kResolutions[] = {72, 96, 100, 300, 600};
  const wxArrayString lines = FullLines(2500);
  wxPageSetupDialogData setup;
  setup.SetMarginTopLeft(wxPoint(15, 15));
  setup.SetMarginBottomRight(wxPoint(15, 15));
  for (const int printer : kResolutions) {
    const wxSize page(210 * printer * 10 / 254, 297 * printer * 10 / 254);
    wxBitmap bitmap(page);
    wxMemoryDC dc(bitmap);
    for (const int screen : kResolutions) {
      SCOPED_TRACE(wxString::Format("printer %d ppi, screen %d ppi", printer, screen).ToStdString());
      ROPrintout printout(kHeader, lines, setup);
      printout.SetPPIScreen(screen, screen);
      printout.SetPPIPrinter(printer, printer);
      printout.SetPageSizePixels(page.x, page.y);
      printout.SetPageSizeMM(210, 297);
      printout.SetPaperRectPixels(wxRect(wxPoint(0, 0), page));
      printout.SetDC(&dc);
      int minPage, maxPage, from, to;
      printout.GetPageInfo(&minPage, &maxPage, &from, &to);
      ASSERT_GE(maxPage, 1);
      ASSERT_TRUE(printout.OnPrintPage(1));
      const std::vector<Op> rules = OfKind(printout.Drawn(), Kind::kRule);
      const std::vector<Op> text = OfKind(printout.Drawn(), Kind::kText);
      ASSERT_EQ(rules.size(), 2u) << "a full first page";
      ASSERT_EQ(LinesPerX(printout.Drawn()).size(), 3u);

      const wxFont font = printout.GetBodyFont();
      ASSERT_TRUE(font.IsOk());
      EXPECT_LE(printout.GetBodyPoints(), 7.0);
      dc.SetFont(font);  // the device context keeps the printout's mapping
      const int W = printout.GetLogicalPageMarginsRect(setup).width;
      int widest = 0;
      size_t over = 0;
      for (const Op& line : text) {
        const int column = line.x < rules[0].x ? 0 : line.x < rules[1].x ? 1 : 2;
        const int limit = column < 2 ? rules[column].x : W;
        const int width = dc.GetTextExtent(line.text).x;
        widest = std::max(widest, width);
        if (line.x + width > limit) {
          if (over++ == 0)
            ADD_FAILURE() << "\"" << line.text << "\" ends at " << line.x + width << ", past " << limit;
        }
      }
      EXPECT_EQ(over, 0u) << "lines past their column";
      // No smaller than it must be: at 7 points, or filling most of the
      // room left of the rule (hinted widths grow by whole device pixels a
      // character, so the largest font that fits may leave some room).
      if (printout.GetBodyPoints() < 7.0) {
        EXPECT_GE(widest, rules[0].x * 8 / 10);
      }
    }
  }
}

// The main dialog with its report members in reach.
class ReportDialog : public DunmarROMainDialog {
 public:
  explicit ReportDialog(Prompt& prompt) : DunmarROMainDialog(nullptr, prompt, 0x00010000, 0x00010832) {
    m_state = 2;
    UpdateControls();
  }
  using DunmarROMainDialog::m_pageSetupData;
  using DunmarROMainDialog::m_printButton;
  using DunmarROMainDialog::m_reportHeader;
  using DunmarROMainDialog::m_reportLines;
  using DunmarROMainDialog::m_saveButton;

 protected:
  // No start checks: the report's outputs need none of the installation.
  void OnInitDialog(wxInitDialogEvent&) override {}
  void EndProgram(int) override {}
};

dunmarro::myPreviewFrame* OpenPreviewFrame() {
  for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node;
       node = node->GetNext()) {
    auto* frame = dynamic_cast<dunmarro::myPreviewFrame*>(node->GetData());
    if (frame != nullptr && !wxPendingDelete.Member(frame)) return frame;
  }
  return nullptr;
}

// "Wydruk raportu" of `dialog` holding `lines` under kHeader, shown: the
// preview it opened (null when none).
dunmarro::myPreviewFrame* PrintFromDialog(ReportDialog* dialog, const wxArrayString& lines) {
  dialog->m_reportLines = lines;
  dialog->m_reportHeader = kHeader;
  dialog->Show();
  guitest::Click(dialog->m_printButton);
  guitest::Flush();
  return OpenPreviewFrame();
}

// The footer and first line the preview's printout drew last.
std::pair<wxString, wxString> LastDrawn(wxPrintPreviewBase* preview) {
  auto* printout = dynamic_cast<ROPrintout*>(preview->GetPrintout());
  if (printout == nullptr) return {};
  const std::vector<Op> footer = OfKind(printout->Drawn(), Kind::kFooter);
  const std::vector<Op> text = OfKind(printout->Drawn(), Kind::kText);
  return {footer.empty() ? wxString() : footer[0].text, text.empty() ? wxString() : text[0].text};
}

// "Wydruk raportu": the frame, a child of the main dialog, with a control
// bar without zoom choice, at 200 %, maximised; paged through; still
// drawing the report it was opened with after the dialog's report, header
// and page set-up changed; gone with the main dialog.
TEST(ReportPreviewFromMainDialog, OpensPagesAndOutlivesTheDialogsReport) {
  RecordingPrompt prompt;
  ReportDialog* dialog = new ReportDialog(prompt);
  // Some three pages: the preview's device context decides the font, and
  // so the lines a page takes.
  const int lines = 6 * PerColumnOnA4() + 1;
  dunmarro::myPreviewFrame* frame = PrintFromDialog(dialog, NumberedLines(lines));
  ASSERT_NE(frame, nullptr);
  wxWeakRef<wxWindow> frameRef(frame);
  EXPECT_EQ(frame->GetParent(), dialog);
  EXPECT_EQ(frame->GetOwner(), dialog);
  EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("Podgląd wydruku"));
  EXPECT_EQ(frame->GetName(), "frame");
  ASSERT_NE(frame->GetControlBar(), nullptr);
  EXPECT_EQ(frame->GetControlBar()->GetName(), "panel");
  EXPECT_EQ(frame->GetControlBar()->GetZoomControl(), 0);  // no zoom choice
  wxPrintPreviewBase* preview = frame->GetPreview();
  EXPECT_EQ(preview->GetZoom(), 200);
  auto* printout = dynamic_cast<ROPrintout*>(preview->GetPrintout());
  ASSERT_NE(printout, nullptr);
  const int perPage = 3 * printout->GetLinesPerColumn();
  const int pages = (lines + perPage - 1) / perPage;
  ASSERT_GE(pages, 3);
  EXPECT_EQ(preview->GetMaxPage(), pages);
  EXPECT_NE(preview->GetPrintout(), preview->GetPrintoutForPrinting());
  ASSERT_NE(preview->GetPrintoutForPrinting(), nullptr);
  for (int page : {2, pages, 1}) {
    ASSERT_TRUE(preview->SetCurrentPage(page));
    guitest::Flush();
    EXPECT_EQ(LastDrawn(preview).first, wxString::Format("Strona %d z %d", page, pages));
  }

  EXPECT_TRUE(guitest::SaveScreenshot(frame, guitest::ScreenshotDir() + "/uwt_print_preview.png"));

  // A new report, another header and no page set-up in the dialog.
  dialog->m_reportLines = NumberedLines(1);
  dialog->m_reportLines[0] = "NOWY RAPORT";
  dialog->m_reportHeader = "INNY";
  dialog->m_pageSetupData.reset();
  ASSERT_TRUE(preview->SetCurrentPage(2));
  guitest::Flush();
  EXPECT_EQ(LastDrawn(preview),
            std::make_pair(wxString::Format("Strona 2 z %d", pages), NumberedLines(perPage + 1)[perPage]));

  // The frame goes with the main dialog.
  dialog->Destroy();
  EXPECT_TRUE(guitest::WaitFor([&] { return !frameRef; }));
  EXPECT_EQ(prompt.Asked().size(), 0u);
}

// The wheel over the page: with Ctrl it zooms out step by step and back to
// 200 % (the bar has no zoom choice to follow); sideways with Ctrl, or
// without Ctrl, it leaves the zoom alone.
TEST(ReportPreviewFromMainDialog, CtrlWheelZoomsOutAndBack) {
  RecordingPrompt prompt;
  ReportDialog* dialog = new ReportDialog(prompt);
  dunmarro::myPreviewFrame* frame = PrintFromDialog(dialog, NumberedLines(6 * PerColumnOnA4() + 1));
  ASSERT_NE(frame, nullptr);
  wxPrintPreviewBase* preview = frame->GetPreview();
  printouttest::ExpectCtrlWheelZoomsOutAndBack(preview);

  const struct {
    const char* story;
    int rotation;
    int modifiers;
    wxMouseWheelAxis axis;
  } others[] = {
      {"towards the user without Ctrl", -120, wxMOD_NONE, wxMOUSE_WHEEL_VERTICAL},
      {"sideways with Ctrl, left", -120, wxMOD_CONTROL, wxMOUSE_WHEEL_HORIZONTAL},
      {"sideways with Ctrl, right", 120, wxMOD_CONTROL, wxMOUSE_WHEEL_HORIZONTAL},
  };
  for (const auto& other : others) {
    SCOPED_TRACE(other.story);
    EXPECT_EQ(printouttest::WheelNotch(preview, other.rotation, other.modifiers, other.axis), 200);
  }
  dialog->Destroy();
  guitest::Flush();
}

// Lines of the page the printout drew last that reach the rule after their
// column ("" when none), and the dark pixels in the strips before the rules
// that the lines leave blank (from the rule's gap left of it to a pen's
// width from it; `dc` and `pixels` on paper).
std::string LineReachingTheRule(const std::vector<Op>& ops) {
  const std::vector<Op> rules = OfKind(ops, Kind::kRule);
  for (const Op& line : OfKind(ops, Kind::kText)) {
    for (const Op& rule : rules) {
      if (rule.x <= line.x) continue;
      if (line.x + line.w > rule.x - kPixel / 2)
        return "\"" + line.text.utf8_string() + "\" ends at " + std::to_string(line.x + line.w) + ", past " +
               std::to_string(rule.x - kPixel / 2);
      break;
    }
  }
  return "";
}
int InkBeforeTheRules(const std::vector<Op>& ops, const wxDC& dc, const wxImage& pixels) {
  std::vector<int> columns;
  for (const auto& [x, n] : LinesPerX(ops)) columns.push_back(x);
  int dark = 0;
  const std::vector<Op> rules = OfKind(ops, Kind::kRule);
  for (size_t r = 0; r < rules.size() && r + 1 < columns.size(); ++r) {
    const int gap = columns[r + 1] - rules[r].x;
    dark += printouttest::DarkPixels(
        pixels, printouttest::DeviceStrip(dc, rules[r].x - gap, rules[r].x - kPixel, 0, rules[r].h));
  }
  return dark;
}

// The preview's pages are the printed pages: "Wydruk raportu" over a report
// of full lines filling some three pages; the preview, at the zoom it opens
// at and at the other usual ones, and its printout for printing printed on
// paper at 300 dpi (the preview's page is the printer's at 1200 dpi) put
// the same lines in the same columns and places of the same pages, and no
// line reaches the rule after its column.
TEST(ReportPreviewFromMainDialog, SameLinesOnTheSamePagesAtEveryZoomAndOnPaper) {
  RecordingPrompt prompt;
  ReportDialog* dialog = new ReportDialog(prompt);
  dunmarro::myPreviewFrame* frame = PrintFromDialog(dialog, FullLines(6 * PerColumnOnA4() + 17));
  ASSERT_NE(frame, nullptr);
  wxPrintPreviewBase* preview = frame->GetPreview();
  auto* printout = dynamic_cast<ROPrintout*>(preview->GetPrintout());
  auto* forPrinting = dynamic_cast<ROPrintout*>(preview->GetPrintoutForPrinting());
  ASSERT_NE(printout, nullptr);
  ASSERT_NE(forPrinting, nullptr);
  const int pages = preview->GetMaxPage();
  EXPECT_EQ(pages, 3);

  std::vector<int> zooms = {preview->GetZoom()};
  zooms.insert(zooms.end(), printouttest::PreviewZooms().begin(), printouttest::PreviewZooms().end());
  std::vector<printouttest::PlacedLine> first;
  for (const int zoom : zooms) {
    SCOPED_TRACE("zoom " + std::to_string(zoom) + " %");
    std::vector<printouttest::PlacedLine> lines;
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      ASSERT_TRUE(printouttest::ShowPreviewPage(preview, zoom, page));
      ASSERT_EQ(LastDrawn(preview).first, wxString::Format("Strona %d z %d", page, pages));
      EXPECT_EQ(LineReachingTheRule(printout->Drawn()), "");
      const auto drawn = printouttest::PlacedLines(page, printout->Drawn(), Kind::kText);
      lines.insert(lines.end(), drawn.begin(), drawn.end());
    }
    if (first.empty()) {
      first = lines;
    } else {
      EXPECT_EQ(printouttest::FirstDifference(first, lines), "");
    }
  }
  ASSERT_EQ(first.size(), dialog->m_reportLines.size());
  EXPECT_EQ(first.back().page, 3);

  SCOPED_TRACE("on paper at 300 dpi");
  std::vector<printouttest::PlacedLine> paper;
  const int printed =
      printouttest::PrintOnPaper(*forPrinting, 300, [&](int page, wxDC& dc, const wxImage& pixels) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(LineReachingTheRule(forPrinting->Drawn()), "");
        EXPECT_EQ(InkBeforeTheRules(forPrinting->Drawn(), dc, pixels), 0);
        const auto drawn = printouttest::PlacedLines(page, forPrinting->Drawn(), Kind::kText);
        paper.insert(paper.end(), drawn.begin(), drawn.end());
      });
  EXPECT_EQ(printed, pages);
  EXPECT_EQ(printouttest::FirstDifference(first, paper), "");
  dialog->Destroy();
  guitest::Flush();
}

// A preview that cannot be made: the notice "Podgląd" without a parent, no
// window, the preview and its printouts deleted.
TEST(ReportPreview, UnusablePreviewShowsTheNoticeAndOpensNothing) {
  RecordingPrompt prompt;
  wxPrintData printData;
  printData.SetPaperId(wxPAPER_A4);
  wxPageSetupDialogData setup(printData);
  wxPrintPreview* preview = dunmarro::MakePrintPreview(NumberedLines(5), kHeader, printData, setup);
  preview->SetOk(false);
  prompt.ExpectNotice(u8"Problem z utworzeniem podglądu.\nProszę sprawdzić ustawienia drukarki?");
  EXPECT_EQ(dunmarro::ShowPrintPreview(nullptr, prompt, preview), nullptr);
  prompt.ExpectAllAsked();
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].parent, nullptr);
  EXPECT_EQ(prompt.Asked()[0].caption, wxString::FromUTF8("Podgląd"));
  EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::kPlain);
  guitest::Flush();
  EXPECT_EQ(OpenPreviewFrame(), nullptr);
}

// Removes the fault hook and restores the font path at the end of a test.
struct SaveGuard {
  SaveGuard() { hadFontPath = wxGetEnv("WXPDF_FONTPATH", &fontPath); }
  ~SaveGuard() {
    SetReplaceFileFault(nullptr);
    if (hadFontPath)
      wxSetEnv("WXPDF_FONTPATH", fontPath);
    else
      wxUnsetEnv("WXPDF_FONTPATH");
  }
  bool hadFontPath;
  wxString fontPath;
};

// "Zapis raportu": the selector's texts; cancelled, nothing happens; a text
// name gives the golden report's text with CR LF, a PDF name (in any case)
// a PDF with the header; success shows nothing.
TEST(ReportSaveFromMainDialog, SelectorThenTextOrPdf) {
  SaveGuard guard;
  TempDir dir;
  RecordingPrompt prompt;
  ReportDialog* dialog = new ReportDialog(prompt);
  dialog->m_reportLines = uwtreport::GoldenLines("one_section_summary");
  dialog->m_reportHeader = kHeader;
  dialog->Show();

  prompt.ExpectFileToSave("");
  guitest::Click(dialog->m_saveButton);
  prompt.ExpectAllAsked();
  ASSERT_EQ(prompt.Asked().size(), 1u);
  const PromptRecord& selector = prompt.Asked()[0];
  EXPECT_EQ(selector.parent, dialog);
  EXPECT_EQ(selector.message, wxString::FromUTF8("Podaj nazwę pliku do zapisania"));
  EXPECT_EQ(selector.wildcard, "Pliki tekstowe (*.txt)|*.txt|Pliki PDF (*.pdf)|*.pdf");
  EXPECT_EQ(selector.defaultDir, "");
  EXPECT_EQ(selector.defaultFile, "");
  EXPECT_EQ(selector.defaultExt, "");

  std::string expected;
  for (const char ch : uwtreport::GoldenText("one_section_summary")) {
    if (ch == '\n') expected += '\r';
    expected += ch;
  }
  const std::string text = dir / "raport.txt";
  testsupport::WriteFileText(text, "earlier, longer content of the file");
  prompt.ExpectFileToSave(wxString::FromUTF8(text));
  guitest::Click(dialog->m_saveButton);
  EXPECT_EQ(ReadBytes(text), expected);

  const std::string pdf = dir / "raport.Pdf";
  prompt.ExpectFileToSave(wxString::FromUTF8(pdf));
  guitest::Click(dialog->m_saveButton);
  EXPECT_NE(uwtreport::Shell("pdfinfo '" + pdf + "'").find("Pages:           1"), std::string::npos);
  EXPECT_EQ(uwtreport::CountOf(uwtreport::Shell("pdftotext '" + pdf + "' -"), kHeader), 1);
  prompt.ExpectAllAsked();
  EXPECT_EQ(prompt.Asked().size(), 3u);  // the three selectors, no box
  dialog->Destroy();
  guitest::Flush();
}

// A save that fails: "Błąd" with the error icon over the dialog, and the
// earlier file as it was.
TEST(ReportSaveFromMainDialog, FailureIsShownAndTheEarlierFileKept) {
  SaveGuard guard;
  TempDir dir, noFonts, work;
  RecordingPrompt prompt;
  ReportDialog* dialog = new ReportDialog(prompt);
  dialog->m_reportLines = NumberedLines(10);
  dialog->Show();
  const struct {
    const char* story;
    const char* name;
    ReplaceFileStep failingStep;  // text files
    bool noFont;                  // PDF files
    const char* message;          // "" for the PDF writer's own text
  } cases[] = {
      {"no temporary file", "a.txt", ReplaceFileStep::kCreate, false,
       u8"Nie można zapisać pliku - nie można utworzyć pliku"},
      {"write fails", "a.txt", ReplaceFileStep::kWrite, false, u8"Nie można zapisać pliku - błąd zapisu"},
      {"rename over the old file fails", "a.txt", ReplaceFileStep::kRename, false,
       u8"Nie można zapisać pliku - brak dostępu"},
      {"PDF without its font", "a.pdf", ReplaceFileStep::kCreate, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const std::string path = dir / c.name;
    testsupport::WriteFileText(path, "earlier");
    if (c.noFont) {
      wxSetEnv("WXPDF_FONTPATH", wxString::FromUTF8(noFonts.path()));
      SetReplaceFileFault(nullptr);
    } else {
      const ReplaceFileStep failing = c.failingStep;
      SetReplaceFileFault([failing](ReplaceFileStep step) { return step == failing; });
    }
    const wxString cwd = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(work.path())));  // no ./fonts either
    const size_t before = prompt.Asked().size();
    prompt.ExpectFileToSave(wxString::FromUTF8(path));
    prompt.ExpectNotice(c.message);
    guitest::Click(dialog->m_saveButton);
    ASSERT_TRUE(wxSetWorkingDirectory(cwd));
    prompt.ExpectAllAsked();
    ASSERT_EQ(prompt.Asked().size(), before + 2);
    const PromptRecord& box = prompt.Asked()[before + 1];
    EXPECT_EQ(box.parent, dialog);
    EXPECT_EQ(box.caption, wxString::FromUTF8("Błąd"));
    EXPECT_EQ(box.icon, PromptIcon::kError);
    if (c.noFont) {
      EXPECT_TRUE(box.message.StartsWith(wxString::FromUTF8("Nie można zapisać pliku PDF"))) << box.message;
    }
    EXPECT_EQ(ReadBytes(path), "earlier");
  }
  dialog->Destroy();
  guitest::Flush();
}

}  // namespace
