// ROPrintout: the column layout pass of the report printout.
//
// Layout state while walking the items: column k (0 .. c-1), y within the
// column (0 .. H), page p from 1, all in twips. A column is full when y
// passes H less 10 pixels after a line, or when an image would pass H less
// 8 pixels. A full last column ends the page only when another item
// follows, so a document that exactly fills its last column gets no page
// holding nothing but the footer.
#include "roprintout.h"

#include "printpage.h"
#include "reportutils.h"

#include <wx/dc.h>
#include <wx/font.h>

namespace {

const wxString kSample40 = "AyWzAyWzAyAyWzAyWzAyAyWzAyWzAyAyWzAyWzAy";
const wxString kSample56 = "AyWzAyWzAyAyWzAyWzAyAyWzAyWzAyAyWzAyWzAyWAyWAyWAyWAyWAyW";

constexpr int kPixel = printpage::kTwipsPerPixel;

// Whether a text item holding the pair ESC "!" (the line read in pairs from
// its start, as the document reads it) stands in the run of items around the
// image at `index`: backwards to the first item, forwards to the last, each
// direction ending at a break item.
bool RunIsWide(const std::vector<ReportItem>& items, size_t index) {
  for (size_t i = index; i-- > 0;) {
    if (items[i].kind == ReportItem::kBreak) break;
    if (FindControlPair(items[i].text, '!') != wxString::npos) return true;
  }
  for (size_t i = index + 1; i < items.size(); ++i) {
    if (items[i].kind == ReportItem::kBreak) break;
    if (FindControlPair(items[i].text, '!') != wxString::npos) return true;
  }
  return false;
}

// The largest body font size, from 7 down to 3 points, in which `sample`
// fits `width`; 2 when even 3 does not fit.
int FittingFontSize(printpage::Measure& measure, const wxString& sample, int width) {
  for (int s = 7; s >= 3; --s) {
    if (measure.Extent(printpage::FixedFont(s), sample).x <= width) return s;
  }
  return 2;
}

// The drawn size of an image at the text width `t` of its run: scaled to
// the image's share of 640 pixels of that width (never wider than it), or
// at its natural size (a pixel of a 96-ppi screen per pixel) shrunk to that
// width.
void ImageSizeAtWidth(const wxImage& image, bool naturalSize, double t, double& dw, double& dh) {
  const double iw = image.GetWidth();
  const double ih = image.GetHeight();
  if (!naturalSize) {
    dw = iw / 640.0 * t;
    if (dw > t) dw = t;
    dh = ih * dw / iw;
    return;
  }
  dw = iw * kPixel;
  dh = ih * kPixel;
  if (dw > t) {
    dw = t;
    dh = ih * t / iw;
  }
}

// One pass over the items (see the file comment): counts the pages, and
// draws page `page` on `dc`, mapped to twips, when it is not 0.
class ColumnLayout {
 public:
  ColumnLayout(wxDC& dc, const ROPrintout::Metrics& m, const wxFont& body, const wxString& headerText,
               int page, int pageCount, std::vector<ROPrintout::DrawnOp>& drawn)
      : dc_(dc),
        m_(m),
        body_(body),
        headerText_(headerText),
        page_(page),
        pageCount_(pageCount),
        drawn_(drawn) {}

  // The pages the items fill (when drawing: up to the drawn page).
  int Run(const ReportDocument& document);

 private:
  bool OnPage() const { return page_ != 0 && p_ == page_; }
  // The page p ends: its footer and header when it is the one drawn.
  void EndPage();
  // The column is full: the next one, with its rule; after the last one the
  // page is full and ends before the next item.
  void EndColumn();
  // A text line or a break item (which takes one empty line).
  void PlaceLine(const ReportItem& item);
  // The image at `index`; the index of the next item to place (the same
  // one when the image moves to the next column).
  size_t PlaceImage(const ReportDocument& document, size_t index);
  // Moves to `newY` in the column, ending the column when it passes H less
  // 10 pixels.
  void MoveDown(int newY);

  wxDC& dc_;
  const ROPrintout::Metrics& m_;
  const wxFont& body_;
  const wxString& headerText_;
  const int page_;  // 0: counting only
  const int pageCount_;
  std::vector<ROPrintout::DrawnOp>& drawn_;
  int k_ = 0;  // column
  int y_ = 0;  // within the column
  int p_ = 1;  // page
  bool pageFull_ = false;
};

int ColumnLayout::Run(const ReportDocument& document) {
  const std::vector<ReportItem>& items = document.GetItems();
  size_t i = 0;
  while (i < items.size()) {
    if (pageFull_) {
      pageFull_ = false;
      EndPage();
      if (page_ != 0 && p_ > page_) return p_;
    }
    if (OnPage()) dc_.SetFont(body_);
    if (items[i].IsImage()) {
      i = PlaceImage(document, i);
    } else {
      PlaceLine(items[i]);
      ++i;
    }
  }
  // Items used up: the page in progress is the last one.
  if (OnPage()) EndPage();
  return p_;
}

void ColumnLayout::EndPage() {
  if (OnPage()) {
    dc_.SetFont(printpage::FixedFont(9));
    const wxString footer = wxString::Format("Strona %d z %d", page_, pageCount_);
    dc_.DrawText(footer, (4 * m_.W) / 5, m_.H + 2 * kPixel);
    drawn_.push_back({ROPrintout::DrawnOp::Kind::kFooter, (4 * m_.W) / 5, m_.H + 2 * kPixel, 0, 0, footer});
    if (!headerText_.empty()) {
      const int x = m_.W - dc_.GetTextExtent(headerText_).x;
      dc_.DrawText(headerText_, x, -2 * m_.lineHeight);
      drawn_.push_back({ROPrintout::DrawnOp::Kind::kHeader, x, -2 * m_.lineHeight, 0, 0, headerText_});
    }
  }
  ++p_;
}

void ColumnLayout::EndColumn() {
  ++k_;
  y_ = 0;
  if (k_ < m_.columns && OnPage()) {
    const int x = (k_ * m_.W) / m_.columns - m_.ruleOffset;
    dc_.DrawLine(x, 0, x, m_.H);
    drawn_.push_back({ROPrintout::DrawnOp::Kind::kRule, x, 0, 0, m_.H, wxString()});
  }
  if (k_ > m_.columns - 1) {
    k_ = 0;
    pageFull_ = true;
  }
}

void ColumnLayout::MoveDown(int newY) {
  y_ = newY;
  if (y_ > m_.H - 10 * kPixel) EndColumn();
}

void ColumnLayout::PlaceLine(const ReportItem& item) {
  if (item.kind == ReportItem::kLineOrImage && OnPage()) {
    const int x = (k_ * m_.W) / m_.columns;
    dc_.DrawText(item.displayText, x, y_);
    const wxSize extent = dc_.GetTextExtent(item.displayText);
    drawn_.push_back({ROPrintout::DrawnOp::Kind::kText, x, y_, extent.x, extent.y, item.displayText});
  }
  MoveDown(y_ + m_.lineHeight);
}

size_t ColumnLayout::PlaceImage(const ReportDocument& document, size_t index) {
  const ReportItem& item = document.GetItems()[index];
  // An image that is not stored, or has no pixels, is skipped.
  const wxImage image = document.GetImage(item.image);
  if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return index + 1;

  const double t = RunIsWide(document.GetItems(), index) ? m_.w56 : m_.w40;
  double dw;
  double dh;
  ImageSizeAtWidth(image, item.naturalSize, t, dw, dh);
  const int h = m_.lineHeight;
  // An image taller than a whole column is shrunk to the column height, so
  // it cannot be tried for ever.
  const int bottom = m_.H - 8 * kPixel;
  if (y_ + dh + h > bottom) {
    if (y_ != 0) {
      EndColumn();
      return index;  // the same image, at the top of the next column
    }
    const double fit = bottom - h;
    dw = fit > 0 ? dw * fit / dh : 0;
    dh = fit > 0 ? fit : 0;
  }
  const int sw = static_cast<int>(dw);
  const int sh = static_cast<int>(dh);
  if (sw < kPixel || sh < kPixel) return index + 1;  // scaled below a pixel: skipped
  if (OnPage()) {
    const int x = static_cast<int>((k_ * m_.W) / m_.columns + (t - dw) / 2);
    printpage::DrawImage(dc_, image, wxRect(x, y_ + h / 2, sw, sh));
    drawn_.push_back({ROPrintout::DrawnOp::Kind::kImage, x, y_ + h / 2, sw, sh, item.displayText});
  }
  MoveDown(static_cast<int>(y_ + dh + h));
  return index + 1;
}

}  // namespace

ROPrintout::ROPrintout(const wxString& headerText, const wxPageSetupDialogData& pageSetup,
                       const ReportDocument& document, int flags)
    : wxPrintout(wxString::FromUTF8("Podgląd wydruku")),
      document(document),
      pageSetup(pageSetup),
      headerText(headerText),
      flags(flags) {}

ROPrintout::~ROPrintout() = default;

bool ROPrintout::OnBeginDocument(int startPage, int endPage) {
  return wxPrintout::OnBeginDocument(startPage, endPage);
}

void ROPrintout::OnPreparePrinting() {
  if (document.IsWide()) flags |= 1;
  LayoutPages(0, false);
}

bool ROPrintout::HasPage(int page) { return page >= 1 && page <= pageCount; }

bool ROPrintout::OnPrintPage(int page) {
  if (!GetDC()) return false;
  LayoutPages(page, true);
  return true;
}

void ROPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
  *minPage = 1;
  *maxPage = pageCount;
  *selPageFrom = 1;
  *selPageTo = 1;
}

ROPrintout::Metrics ROPrintout::MeasureLayout() {
  // Area and columns.
  const wxSize area = printpage::MarginsSize(*this, pageSetup);
  Metrics m;
  m.W = area.x;
  m.H = area.y - 8 * kPixel;
  const bool wide = (flags & 1) != 0;
  m.columns = wide ? 2 : 3;
  m.columnWidth = m.W / m.columns;
  m.ruleOffset = (2 * m.columnWidth) / 100;
  m.ruleWidth = kPixel;

  // The body font and the measures at it. A full line ends the rule's
  // offset before the rule, as the next column starts that far after it.
  printpage::Measure measure;
  fontSize = FittingFontSize(measure, wide ? kSample56 : kSample40, m.columnWidth - 2 * m.ruleOffset);
  const wxFont body = printpage::FixedFont(fontSize);
  m.w40 = measure.Extent(body, kSample40).x;
  m.w56 = measure.Extent(body, kSample56).x;
  m.lineHeight = measure.Extent(body, "AyWz").y;
  return m;
}

void ROPrintout::LayoutPages(int page, bool draw) {
  wxDC* dc = GetDC();
  if (draw) drawn.clear();
  if (!dc) return;
  metrics = MeasureLayout();
  if (document.GetItems().empty()) {
    if (!draw) pageCount = 1;
    return;
  }
  drawingFont = printpage::FixedFont(fontSize);
  if (draw) {
    if (!printpage::MapToMargins(*this, pageSetup)) return;
    const bool wide = (flags & 1) != 0;
    drawingFont = printpage::FitOnDevice(*dc, drawingFont, wide ? kSample56 : kSample40,
                                         metrics.columnWidth - 2 * metrics.ruleOffset);
    wxPen pen = dc->GetPen().IsOk() ? dc->GetPen() : *wxBLACK_PEN;
    pen.SetWidth(metrics.ruleWidth);
    dc->SetPen(pen);
  }
  ColumnLayout layout(*dc, metrics, drawingFont, headerText, draw ? page : 0, pageCount, drawn);
  const int pages = layout.Run(document);
  if (!draw) pageCount = pages;
}
