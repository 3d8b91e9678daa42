// printouttest: the preview's pages at a zoom, printing on a bitmap, pixels.
#include "printout_pages.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

namespace printouttest {

// A4 paper with 15 mm margins on all four sides; the page setup dialog data keeps its margins in
// millimetres.
wxPageSetupDialogData A4WithMargins() {
  wxPrintData printData;
  printData.SetPaperId(wxPAPER_A4);
  wxPageSetupDialogData setup(printData);
  setup.SetMarginTopLeft(wxPoint(15, 15));
  setup.SetMarginBottomRight(wxPoint(15, 15));
  return setup;
}

// Two placed lines are equal only when page, column, both coordinates and the text all match;
// FirstDifference relies on this.
bool operator==(const PlacedLine& a, const PlacedLine& b) {
  return a.page == b.page && a.column == b.column && a.x == b.x && a.y == b.y && a.text == b.text;
}

namespace {

std::string Describe(const PlacedLine& line) {
  std::ostringstream out;
  out << "page " << line.page << ", column " << line.column << " (x " << line.x << ", y " << line.y << "): \""
      << line.text.utf8_string() << "\"";
  return out.str();
}

}  // namespace

std::string FirstDifference(const std::vector<PlacedLine>& expected, const std::vector<PlacedLine>& actual) {
  const size_t common = std::min(expected.size(), actual.size());
  for (size_t i = 0; i < common; ++i) {
    if (!(expected[i] == actual[i]))
      return "line " + std::to_string(i) + ": expected " + Describe(expected[i]) + ", got " +
             Describe(actual[i]);
  }
  if (expected.size() > common)
    return "missing from line " + std::to_string(common) + ": " + Describe(expected[common]);
  if (actual.size() > common)
    return "more from line " + std::to_string(common) + ": " + Describe(actual[common]);
  return "";
}

// The zoom is set before the page so that the page is rendered at the requested zoom. Returns
// false when the page cannot be selected or when the preview did not keep the page and zoom.
bool ShowPreviewPage(wxPrintPreviewBase* preview, int zoom, int page) {
  preview->SetZoom(zoom);
  if (!preview->SetCurrentPage(page)) return false;
  // What the preview's canvas does when idle: renders the current page at
  // the current zoom when it is not rendered yet.
  preview->UpdatePageRendering();
  // Lets the events queued by the rendering run before the page's drawing is inspected.
  wxYield();
  return preview->GetCurrentPage() == page && preview->GetZoom() == zoom;
}

// Sends one synthetic wheel notch to the centre of the preview canvas, with the given modifier
// keys, and returns the zoom once the events have been handled.
int WheelNotch(wxPrintPreviewBase* preview, int rotation, int modifiers, wxMouseWheelAxis axis) {
  wxWindow* canvas = preview->GetCanvas();
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.SetEventObject(canvas);
  wheel.SetId(canvas->GetId());
  wheel.SetPosition(wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
  wheel.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
  wheel.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
  wheel.SetAltDown((modifiers & wxMOD_ALT) != 0);
  wheel.m_wheelAxis = axis;
  wheel.m_wheelRotation = rotation;
  // A delta of 120 per action, so a rotation of plus or minus 120 counts as exactly one notch.
  wheel.m_wheelDelta = 120;
  wheel.m_linesPerAction = 3;
  canvas->HandleWindowEvent(wheel);
  wxYield();
  // Idle handling runs until nothing asks for more idle time, capped at 20 rounds so that a
  // handler that keeps asking cannot hang the test.
  for (int i = 0; i < 20 && wxTheApp->ProcessIdle(); ++i) {
  }
  return preview->GetZoom();
}

// Expects the preview to open at 200 %. It turns the wheel towards the user until the zoom reaches
// 10, then away until it is back at the opening zoom. Each notch must change the zoom strictly in
// its direction.
void ExpectCtrlWheelZoomsOutAndBack(wxPrintPreviewBase* preview) {
  const int opened = preview->GetZoom();
  ASSERT_EQ(opened, 200);
  std::vector<int> out;
  // The 40-notch cap ends the loop even if the zoom stops changing above 10.
  for (int notch = 0; notch < 40 && (out.empty() || out.back() > 10); ++notch)
    out.push_back(WheelNotch(preview, -120, wxMOD_CONTROL));
  std::vector<int> back;
  for (int notch = 0; notch < 40 && (back.empty() || back.back() < opened); ++notch)
    back.push_back(WheelNotch(preview, 120, wxMOD_CONTROL));
  const auto list = [](const std::vector<int>& zooms) {
    std::string text;
    for (int zoom : zooms) text += " " + std::to_string(zoom);
    return text;
  };
  SCOPED_TRACE("opened at " + std::to_string(opened) + ", towards the user:" + list(out) +
               ", away:" + list(back));
  ASSERT_FALSE(out.empty());
  EXPECT_LT(out.front(), opened) << "the first notch did not shrink the page";
  EXPECT_GT(out.size(), 3u) << "the page shrank to the smallest zoom in a few notches";
  // The search finds the first pair in which the later zoom is not smaller than the earlier;
  // finding none means that every notch shrank the page.
  EXPECT_EQ(std::adjacent_find(out.begin(), out.end(), std::less_equal<int>()), out.end())
      << "a notch that did not shrink the page";
  EXPECT_EQ(out.back(), 10);
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(std::adjacent_find(back.begin(), back.end(), std::greater_equal<int>()), back.end())
      << "a notch that did not enlarge the page";
  EXPECT_EQ(back.back(), opened) << "the page did not come back to the zoom it opened at";
  // One more notch at the opening zoom must leave it unchanged, so 200 % is expected to be the
  // largest zoom.
  EXPECT_EQ(WheelNotch(preview, 120, wxMOD_CONTROL), opened) << "a notch past the largest zoom";
}

// Prints onto a 24-bit A4 bitmap at the given dpi, making the printout calls in the order a print
// run makes them. At 300 dpi the page is lround(210 / 25.4 * 300) = 2480 by lround(297 / 25.4 *
// 300) = 3508 pixels. Returns maxPage, or 0 when there are no pages or the document refused to
// begin.
int PrintOnPaper(wxPrintout& printout, int dpi,
                 const std::function<void(int page, wxDC& dc, const wxImage& pixels)>& onPage) {
  const wxSize page(static_cast<int>(std::lround(210 / 25.4 * dpi)),
                    static_cast<int>(std::lround(297 / 25.4 * dpi)));
  wxBitmap bitmap(page, 24);
  wxMemoryDC dc(bitmap);
  printout.SetPPIScreen(wxGetDisplayPPI());
  printout.SetPPIPrinter(dpi, dpi);
  printout.SetDC(&dc);
  printout.SetPageSizePixels(page.x, page.y);
  printout.SetPaperRectPixels(wxRect(wxPoint(0, 0), page));
  printout.SetPageSizeMM(210, 297);
  printout.OnPreparePrinting();
  int minPage = 0;
  int maxPage = 0;
  int from = 0;
  int to = 0;
  printout.GetPageInfo(&minPage, &maxPage, &from, &to);
  printout.OnBeginPrinting();
  if (maxPage < 1 || !printout.OnBeginDocument(minPage, maxPage)) {
    printout.OnEndPrinting();
    // The context is detached so that the printout keeps no pointer to the local dc after return.
    printout.SetDC(nullptr);
    return 0;
  }
  for (int n = minPage; n <= maxPage; ++n) {
    // The mapping is reset and the page cleared to white before every page, because drawing a page
    // may have changed the scale and origins.
    dc.SetUserScale(1, 1);
    dc.SetDeviceOrigin(0, 0);
    dc.SetLogicalOrigin(0, 0);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (!printout.HasPage(n)) continue;
    printout.OnPrintPage(n);
    // The pixels as the page stands; the context keeps its mapping.
    dc.SelectObject(wxNullBitmap);
    const wxImage pixels = bitmap.ConvertToImage();
    // The bitmap is selected again before the callback, so onPage can map logical coordinates
    // through dc as the page left it.
    dc.SelectObject(bitmap);
    onPage(n, dc, pixels);
  }
  printout.OnEndDocument();
  printout.OnEndPrinting();
  printout.SetDC(nullptr);
  return maxPage;
}

// Counts the pixels with any channel below 192 inside rect, clipped to the image. GetRight and
// GetBottom are inclusive, hence the <= bounds; an empty intersection runs no iteration.
int DarkPixels(const wxImage& image, const wxRect& rect) {
  const wxRect area = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
  int dark = 0;
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
      if (image.GetRed(x, y) < 192 || image.GetGreen(x, y) < 192 || image.GetBlue(x, y) < 192) ++dark;
  return dark;
}

// Maps a logical strip to device pixels and narrows it by one pixel on each side horizontally.
// Returns an empty rectangle when the mapped bounds are reversed.
wxRect DeviceStrip(const wxDC& dc, int left, int right, int top, int bottom) {
  const int x0 = dc.LogicalToDeviceX(left) + 1;
  const int x1 = dc.LogicalToDeviceX(right) - 1;
  const int y0 = dc.LogicalToDeviceY(top);
  const int y1 = dc.LogicalToDeviceY(bottom);
  if (x1 < x0 || y1 < y0) return wxRect();
  return wxRect(wxPoint(x0, y0), wxPoint(x1, y1));
}

namespace {

using Kind = ROPrintout::DrawnOp::Kind;

// Where the room of column k of the archiver's printout ends: the rule
// before column k + 1, or the right margin after the last one.
int RuleAfter(const ROPrintout::Metrics& m, int k) {
  // Integer division places the boundaries. With W 900 and 3 columns, column 0 ends at 300 -
  // ruleOffset, column 1 at 600 - ruleOffset, and column 2 at 900.
  return k + 1 < m.columns ? ((k + 1) * m.W) / m.columns - m.ruleOffset : m.W;
}

// The column a line drawn at `x` stands in.
int ColumnAt(const ROPrintout::Metrics& m, int x) {
  // Scans from the last column down and returns the highest k whose start k * W / columns is at or
  // left of x; anything left of column 1's start, negative x included, is column 0.
  for (int k = m.columns - 1; k > 0; --k)
    if (x >= (k * m.W) / m.columns) return k;
  return 0;
}

}  // namespace

// Returns a description of the first text op whose right end passes its limit, or an empty string.
// For an inner column the limit is the rule position minus half the rule width; for the last
// column it is W.
std::string LineReachingTheRule(const ROPrintout& printout) {
  const ROPrintout::Metrics& m = printout.LastMetrics();
  for (const ROPrintout::DrawnOp& op : printout.Drawn()) {
    if (op.kind != Kind::kText) continue;
    const int k = ColumnAt(m, op.x);
    const int limit = RuleAfter(m, k) - (k + 1 < m.columns ? m.ruleWidth / 2 : 0);
    if (op.x + op.w > limit) {
      std::ostringstream out;
      out << "\"" << op.text.utf8_string() << "\" (column " << k << ", y " << op.y << ") ends at "
          << op.x + op.w << ", past " << limit;
      return out.str();
    }
  }
  return "";
}

// Sums the dark pixels in a full-height strip left of each inner rule, running from rule -
// ruleOffset to rule - ruleWidth. The last column has no rule after it and is not checked.
int InkBeforeTheRules(const ROPrintout& printout, const wxDC& dc, const wxImage& pixels) {
  const ROPrintout::Metrics& m = printout.LastMetrics();
  int dark = 0;
  for (int k = 0; k + 1 < m.columns; ++k) {
    const int rule = RuleAfter(m, k);
    // The pen's edge, smoothed over a pixel, stays out of the strip.
    dark += DarkPixels(pixels, DeviceStrip(dc, rule - m.ruleOffset, rule - m.ruleWidth, 0, m.H));
  }
  return dark;
}

const std::vector<int>& PreviewZooms() {
  // Built once on first call and shared by every caller.
  static const std::vector<int> zooms = {50, 90, 100, 200};
  return zooms;
}

// Shows every page at the opening zoom first, then at each listed zoom, checking one footer per
// page and that no line reaches a rule. The lines from every zoom must match the first pass. It
// then prints the printing printout at 300 dpi and compares the result with the preview. Returns
// the first pass's lines, which are empty or partial after an early failure.
std::vector<PlacedLine> ExpectSameLayoutAtEveryZoomAndOnPaper(wxPrintPreviewBase* preview) {
  auto* printout = dynamic_cast<ROPrintout*>(preview->GetPrintout());
  auto* forPrinting = dynamic_cast<ROPrintout*>(preview->GetPrintoutForPrinting());
  if (printout == nullptr || forPrinting == nullptr) {
    ADD_FAILURE() << "the preview's printouts are not the report printout";
    return {};
  }
  const int pages = preview->GetMaxPage();
  const int opened = preview->GetZoom();
  std::vector<PlacedLine> first;
  std::vector<int> zooms = {opened};
  // The opening zoom comes first, so the layout the preview opened with is the baseline that all
  // other zooms are compared against.
  zooms.insert(zooms.end(), PreviewZooms().begin(), PreviewZooms().end());
  for (const int zoom : zooms) {
    SCOPED_TRACE("zoom " + std::to_string(zoom) + " %");
    std::vector<PlacedLine> lines;
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      if (!ShowPreviewPage(preview, zoom, page)) {
        ADD_FAILURE() << "the preview does not show the page";
        return first;
      }
      std::vector<std::string> footers;
      for (const ROPrintout::DrawnOp& op : printout->Drawn())
        if (op.kind == Kind::kFooter) footers.push_back(op.text.utf8_string());
      EXPECT_EQ(footers,
                std::vector<std::string>{"Strona " + std::to_string(page) + " z " + std::to_string(pages)});
      EXPECT_EQ(LineReachingTheRule(*printout), "");
      const std::vector<PlacedLine> drawn = PlacedLines(page, printout->Drawn(), Kind::kText);
      lines.insert(lines.end(), drawn.begin(), drawn.end());
    }
    if (first.empty()) {
      first = lines;
    } else {
      EXPECT_EQ(FirstDifference(first, lines), "")
          << "the pages at " << zoom << " % against " << opened << " %";
    }
  }
  // The preview's zoom is restored before printing, so the preview is left as it was opened.
  preview->SetZoom(opened);

  SCOPED_TRACE("on paper at 300 dpi");
  std::vector<PlacedLine> paper;
  const int printed = PrintOnPaper(*forPrinting, 300, [&](int page, wxDC& dc, const wxImage& pixels) {
    SCOPED_TRACE("page " + std::to_string(page));
    EXPECT_EQ(LineReachingTheRule(*forPrinting), "");
    EXPECT_EQ(InkBeforeTheRules(*forPrinting, dc, pixels), 0);
    const std::vector<PlacedLine> drawn = PlacedLines(page, forPrinting->Drawn(), Kind::kText);
    paper.insert(paper.end(), drawn.begin(), drawn.end());
  });
  EXPECT_EQ(printed, pages);
  EXPECT_EQ(FirstDifference(first, paper), "") << "the printed pages against the preview's";
  return first;
}

}  // namespace printouttest
