// ROPrintout: the column layout pass of the report printout.
//
// Layout state while walking the items: column k (0 .. c-1), y within the
// column (0 .. H), page p from 1. A column is full when y passes H - 10
// after a line, or when an image would pass H - 8. A full last column ends
// the page only when another item follows, so a document that exactly fills
// its last column gets no page holding nothing but the footer.
#include "roprintout.h"

#include "reportutils.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>

namespace {

const wxString kSample40 = "AyWzAyWzAyAyWzAyWzAyAyWzAyWzAyAyWzAyWzAy";
const wxString kSample56 = "AyWzAyWzAyAyWzAyWzAyAyWzAyWzAyAyWzAyWzAyWAyWAyWAyWAyWAyW";

wxFont* BodyFont(int size) {
  return wxTheFontList->FindOrCreateFont(size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                         false, wxEmptyString, wxFONTENCODING_DEFAULT);
}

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

}  // namespace

ROPrintout::ROPrintout(const wxString& headerText, wxPageSetupDialogData* pageSetup,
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

void ROPrintout::LayoutPages(int page, bool draw) {
  wxDC* dc = GetDC();
  if (draw) drawn.clear();
  if (!dc || !pageSetup) return;

  // 1. Area and columns.
  MapScreenSizeToPageMargins(*pageSetup);
  const wxRect area = GetLogicalPageMarginsRect(*pageSetup);
  const int W = area.width;
  const int H = area.height - 8;
  const bool wide = (flags & 1) != 0;
  const int c = wide ? 2 : 3;
  const int cw = W / c;

  // 2. The largest size, from 7 down to 3, in which the sample fits cw - 3;
  // 2 when even 3 does not fit.
  const wxString& sample = wide ? kSample56 : kSample40;
  int s = 7;
  for (;;) {
    dc->SetFont(*BodyFont(s));
    if (dc->GetTextExtent(sample).x <= cw - 3) break;
    if (--s < 3) {
      s = 2;
      break;
    }
  }
  fontSize = s;
  wxFont* body = BodyFont(s);
  dc->SetFont(*body);

  // 3. Measures at the chosen font, the pen for the rules.
  const int w40 = dc->GetTextExtent(kSample40).x;
  const int w56 = dc->GetTextExtent(kSample56).x;
  const int h = dc->GetTextExtent("AyWz").y;
  wxPen pen = dc->GetPen().IsOk() ? dc->GetPen() : *wxBLACK_PEN;
  pen.SetWidth(1);
  dc->SetPen(pen);
  const int ro = (2 * cw) / 100;
  metrics = Metrics{W, H, c, cw, h, w40, w56, ro};

  // 4. State.
  int k = 0;
  int y = 0;
  int p = 1;
  const std::vector<ReportItem>& items = document.GetItems();
  if (items.empty()) {
    if (!draw) pageCount = 1;
    return;
  }

  const auto onPage = [&] { return draw && p == page; };
  // h. The page p ends: its footer and header when it is the one drawn.
  const auto endPage = [&] {
    if (onPage()) {
      dc->SetFont(*BodyFont(9));
      const wxString footer = wxString::Format("Strona %d z %d", page, pageCount);
      dc->DrawText(footer, (4 * W) / 5, H + 2);
      drawn.push_back({DrawnOp::Kind::kFooter, (4 * W) / 5, H + 2, 0, 0, footer});
      if (!headerText.empty()) {
        const int x = W - dc->GetTextExtent(headerText).x;
        dc->DrawText(headerText, x, -2 * h);
        drawn.push_back({DrawnOp::Kind::kHeader, x, -2 * h, 0, 0, headerText});
      }
    }
    ++p;
  };
  bool pageFull = false;  // the last column is full; the page ends before the next item
  // f. The column is full.
  const auto columnFull = [&] {
    ++k;
    y = 0;
    if (k < c && onPage()) {
      const int x = (k * W) / c - ro;
      dc->DrawLine(x, 0, x, H);
      drawn.push_back({DrawnOp::Kind::kRule, x, 0, 0, H, wxString()});
    }
    if (k > c - 1) {
      k = 0;
      pageFull = true;
    }
  };

  size_t i = 0;
  while (i < items.size()) {
    if (pageFull) {
      pageFull = false;
      endPage();
      if (draw && p > page) return;
    }
    const ReportItem& item = items[i];
    dc->SetFont(*body);

    if (!item.IsImage()) {
      // b. Text line or break item: a break takes one empty line.
      if (item.kind == ReportItem::kLineOrImage && onPage()) {
        const int x = (k * W) / c;
        dc->DrawText(item.displayText, x, y);
        drawn.push_back({DrawnOp::Kind::kText, x, y, 0, 0, item.displayText});
      }
      y += h;
      if (y > H - 10) columnFull();
      ++i;
      continue;
    }

    // c. An image that is not stored, or has no pixels, is skipped.
    const wxImage image = document.GetImage(item.image);
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
      ++i;
      continue;
    }

    // d. Size at the text width of the run the image stands in.
    const double t = RunIsWide(items, i) ? w56 : w40;
    const double iw = image.GetWidth();
    const double ih = image.GetHeight();
    double dw;
    double dh;
    if (!item.naturalSize) {
      dw = iw / 640.0 * t;
      if (dw > t) dw = t;
      dh = ih * dw / iw;
    } else {
      dw = iw;
      dh = ih;
      if (dw > t) {
        dw = t;
        dh = ih * t / iw;
      }
    }

    // e. Placement. An image taller than a whole column is shrunk to the
    // column height, so it cannot be tried for ever.
    if (y + dh + h > H - 8) {
      if (y != 0) {
        columnFull();
        continue;  // the same image, at the top of the next column
      }
      const double fit = H - 8 - h;
      dw = fit > 0 ? dw * fit / dh : 0;
      dh = fit > 0 ? fit : 0;
    }
    const int sw = static_cast<int>(dw);
    const int sh = static_cast<int>(dh);
    if (sw < 1 || sh < 1) {  // scaled to nothing: skipped
      ++i;
      continue;
    }
    if (onPage()) {
      const int x = static_cast<int>((k * W) / c + (t - dw) / 2);
      const wxBitmap bitmap(image.Scale(sw, sh, wxIMAGE_QUALITY_NORMAL));
      dc->DrawBitmap(bitmap, x, y + h / 2, false);
      drawn.push_back({DrawnOp::Kind::kImage, x, y + h / 2, sw, sh, item.displayText});
    }
    y = static_cast<int>(y + dh + h);
    if (y > H - 10) columnFull();
    ++i;
  }

  // 6. Items used up: the page in progress is the last one.
  if (draw) {
    if (p == page) endPage();
  } else {
    pageCount = p;
  }
}
