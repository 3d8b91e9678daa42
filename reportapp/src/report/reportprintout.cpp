// dunmarro::ROPrintout: page count and page drawing (see reportprintout.h).
#include "reportprintout.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>

namespace dunmarro {

namespace {

constexpr int kColumns = 3;
constexpr double kLargestBodyPoints = 7.0;
// Below this the text is no longer legible; a column too narrow even for it
// gets it anyway.
constexpr double kSmallestBodyPoints = 2.0;
// A full report line: 40 characters.
const char kSample[] = "AyWzAyWzAyAyWzAyWzAyAyWzAyWzAyAyWzAyWzAy";

wxFont* PrintFont(int points) {
  return wxTheFontList->FindOrCreateFont(points, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                         false, wxEmptyString);
}

wxFont BodyFont(double points) { return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_MODERN)); }

// The space between the rule and the column right of it, which the column
// left of it keeps as well.
int RuleGap(int width) { return ((width / kColumns) * 2) / 100; }

int SampleWidth(wxDC& dc, double points) {
  dc.SetFont(BodyFont(points));
  return dc.GetTextExtent(kSample).x;
}

// The largest body font, up to 7 points, in which the sample is at most
// `width` wide on `dc` (the smallest size when none is). Hinted widths grow
// in steps of whole device pixels rather than with the size, so: first down
// from 7 points, each try scaled by how far the sample overshot and by at
// least 1 %, to a size that fits (`fits`) below one that does not
// (`tooLarge`); then halving the interval until it is within 1 % of the
// size. Both phases end after a bounded number of tries.
wxFont FittingBodyFont(wxDC& dc, int width) {
  double tooLarge = kLargestBodyPoints;
  int sample = SampleWidth(dc, tooLarge);
  if (sample <= width) return BodyFont(kLargestBodyPoints);
  double fits = tooLarge;
  for (;;) {
    const double scaled = sample > 0 ? fits * std::max(width, 0) / sample : 0.0;
    fits = std::max(kSmallestBodyPoints, std::min(scaled, fits * 0.99));
    sample = SampleWidth(dc, fits);
    if (sample <= width) break;
    if (fits <= kSmallestBodyPoints) return BodyFont(kSmallestBodyPoints);
    tooLarge = fits;
  }
  while (tooLarge - fits > fits * 0.01) {
    const double middle = (fits + tooLarge) / 2;
    (SampleWidth(dc, middle) <= width ? fits : tooLarge) = middle;
  }
  return BodyFont(fits);
}

}  // namespace

ROPrintout::ROPrintout(const wxString& header, const wxArrayString& lines,
                       const wxPageSetupDialogData& pageSetup)
    : wxPrintout(wxString::FromUTF8("Podgląd wydruku")),
      m_lines(lines),
      m_header(header),
      m_pageSetup(pageSetup) {}

ROPrintout::~ROPrintout() = default;

bool ROPrintout::OnBeginDocument(int startPage, int endPage) {
  return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool ROPrintout::HasPage(int page) { return page >= 1 && page <= m_pageCount; }

bool ROPrintout::OnPrintPage(int page) {
  if (!GetDC()) return false;
  DrawPage(page);
  return true;
}

void ROPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  m_pageCount = CountPages();
  *minPage = 1;
  *maxPage = m_pageCount;
  *pageFrom = 1;
  *pageTo = 1;
}

void ROPrintout::Measure(wxDC& dc, int& w, int& h, int& lineHeight) {
  MapScreenSizeToPageMargins(m_pageSetup);
  const wxRect area = GetLogicalPageMarginsRect(m_pageSetup);
  w = area.width;
  h = area.height;
  m_bodyFont = FittingBodyFont(dc, w / kColumns - 2 * RuleGap(w));
  dc.SetFont(m_bodyFont);
  lineHeight = std::max(1, dc.GetTextExtent("AyWz").y);
}

int ROPrintout::CountPages() {
  wxDC* dc = GetDC();
  // The preview asks once before it has a device context.
  if (!dc) return m_pageCount;
  int w, h, lineHeight;
  Measure(*dc, w, h, lineHeight);
  m_linesPerColumn = std::max(1, (h - 8) / lineHeight);
  const int perPage = kColumns * m_linesPerColumn;
  const int lines = static_cast<int>(m_lines.size());
  return std::max(1, (lines + perPage - 1) / perPage);
}

void ROPrintout::DrawPage(int page) {
  m_drawn.clear();
  wxDC* dc = GetDC();
  if (!dc) return;
  int w, h, lineHeight;
  Measure(*dc, w, h, lineHeight);
  wxPen pen = dc->GetPen().IsOk() ? dc->GetPen() : *wxBLACK_PEN;
  pen.SetWidth(1);
  dc->SetPen(pen);

  // Lines in order from the page's first: column c, row k.
  const size_t perPage = static_cast<size_t>(kColumns) * m_linesPerColumn;
  size_t index = page >= 1 ? (page - 1) * perPage : m_lines.size();
  int c = 0;
  int k = 0;
  while (index < m_lines.size() && c < kColumns) {
    const int x = (c * w) / kColumns;
    dc->DrawText(m_lines[index], x, k * lineHeight);
    m_drawn.push_back({DrawnOp::Kind::kText, x, k * lineHeight, 0, m_lines[index]});
    ++index;
    if (++k == m_linesPerColumn) {
      ++c;
      k = 0;
      if (c == 1 || c == 2) {
        const int rx = (c * w) / kColumns - RuleGap(w);
        dc->DrawLine(rx, 0, rx, h);
        m_drawn.push_back({DrawnOp::Kind::kRule, rx, 0, h, wxString()});
      }
    }
  }

  dc->SetFont(*PrintFont(9));
  const wxString footer = wxString::Format("Strona %d z %d", page, m_pageCount);
  dc->DrawText(footer, (4 * w) / 5, h + 2);
  m_drawn.push_back({DrawnOp::Kind::kFooter, (4 * w) / 5, h + 2, 0, footer});
  if (!m_header.empty()) {
    const int x = w - dc->GetTextExtent(m_header).x;
    dc->DrawText(m_header, x, -2 * lineHeight);
    m_drawn.push_back({DrawnOp::Kind::kHeader, x, -2 * lineHeight, 0, m_header});
  }
}

}  // namespace dunmarro
