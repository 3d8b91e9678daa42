// dunmarro::ROPrintout: page count and page drawing (see reportprintout.h).
#include "reportprintout.h"

#include "printpage.h"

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
constexpr int kPixel = printpage::kTwipsPerPixel;

// The space between the rule and the column right of it, which the column
// left of it keeps as well.
int RuleGap(int width) { return ((width / kColumns) * 2) / 100; }

int SampleWidth(printpage::Measure& measure, double points) {
  return measure.Extent(printpage::FixedFont(points), kSample).x;
}

// The largest body font size in points, up to 7, in which the sample is at
// most `width` twips wide (the smallest size when none is). Measured widths
// still grow in small steps rather than with the size, so: first down from
// 7 points, each try scaled by how far the sample overshot and by at least
// 1 %, to a size that fits (`fits`) below one that does not (`tooLarge`);
// then halving the interval until it is within 1 % of the size. Both phases
// end after a bounded number of tries.
double FittingBodyPoints(printpage::Measure& measure, int width) {
  double tooLarge = kLargestBodyPoints;
  int sample = SampleWidth(measure, tooLarge);
  if (sample <= width) return kLargestBodyPoints;
  double fits = tooLarge;
  for (;;) {
    const double scaled = sample > 0 ? fits * std::max(width, 0) / sample : 0.0;
    fits = std::max(kSmallestBodyPoints, std::min(scaled, fits * 0.99));
    sample = SampleWidth(measure, fits);
    if (sample <= width) break;
    if (fits <= kSmallestBodyPoints) return kSmallestBodyPoints;
    tooLarge = fits;
  }
  while (tooLarge - fits > fits * 0.01) {
    const double middle = (fits + tooLarge) / 2;
    (SampleWidth(measure, middle) <= width ? fits : tooLarge) = middle;
  }
  return fits;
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

void ROPrintout::Measure(int& w, int& h, int& lineHeight) {
  const wxSize area = printpage::MarginsSize(*this, m_pageSetup);
  w = area.x;
  h = area.y;
  printpage::Measure measure;
  m_bodyPoints = FittingBodyPoints(measure, w / kColumns - 2 * RuleGap(w));
  lineHeight = std::max(1, measure.Extent(printpage::FixedFont(m_bodyPoints), "AyWz").y);
}

int ROPrintout::CountPages() {
  // The preview asks once before it has set up its device's page.
  if (!GetDC()) return m_pageCount;
  int w, h, lineHeight;
  Measure(w, h, lineHeight);
  m_linesPerColumn = std::max(1, (h - 8 * kPixel) / lineHeight);
  const int perPage = kColumns * m_linesPerColumn;
  const int lines = static_cast<int>(m_lines.size());
  return std::max(1, (lines + perPage - 1) / perPage);
}

void ROPrintout::DrawPage(int page) {
  m_drawn.clear();
  wxDC* dc = GetDC();
  if (!dc) return;
  int w, h, lineHeight;
  Measure(w, h, lineHeight);
  if (!printpage::MapToMargins(*this, m_pageSetup)) return;
  m_bodyFont =
      printpage::FitOnDevice(*dc, printpage::FixedFont(m_bodyPoints), kSample, w / kColumns - 2 * RuleGap(w));
  wxPen pen = dc->GetPen().IsOk() ? dc->GetPen() : *wxBLACK_PEN;
  pen.SetWidth(kPixel);
  dc->SetPen(pen);

  // Lines in order from the page's first: column c, row k.
  const size_t perPage = static_cast<size_t>(kColumns) * m_linesPerColumn;
  size_t index = page >= 1 ? (page - 1) * perPage : m_lines.size();
  int c = 0;
  int k = 0;
  while (index < m_lines.size() && c < kColumns) {
    const int x = (c * w) / kColumns;
    dc->DrawText(m_lines[index], x, k * lineHeight);
    m_drawn.push_back(
        {DrawnOp::Kind::kText, x, k * lineHeight, dc->GetTextExtent(m_lines[index]).x, 0, m_lines[index]});
    ++index;
    if (++k == m_linesPerColumn) {
      ++c;
      k = 0;
      if (c == 1 || c == 2) {
        const int rx = (c * w) / kColumns - RuleGap(w);
        dc->DrawLine(rx, 0, rx, h);
        m_drawn.push_back({DrawnOp::Kind::kRule, rx, 0, 0, h, wxString()});
      }
    }
  }

  dc->SetFont(printpage::FixedFont(9));
  const wxString footer = wxString::Format("Strona %d z %d", page, m_pageCount);
  dc->DrawText(footer, (4 * w) / 5, h + 2 * kPixel);
  m_drawn.push_back({DrawnOp::Kind::kFooter, (4 * w) / 5, h + 2 * kPixel, 0, 0, footer});
  if (!m_header.empty()) {
    const int x = w - dc->GetTextExtent(m_header).x;
    dc->DrawText(m_header, x, -2 * lineHeight);
    m_drawn.push_back({DrawnOp::Kind::kHeader, x, -2 * lineHeight, 0, 0, m_header});
  }
}

}  // namespace dunmarro
