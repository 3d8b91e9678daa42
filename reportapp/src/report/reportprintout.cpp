// dunmarro::ROPrintout: page count and page drawing (see reportprintout.h).
#include "reportprintout.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>

namespace dunmarro {

namespace {

constexpr int kColumns = 3;

wxFont* PrintFont(int points) {
  return wxTheFontList->FindOrCreateFont(points, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                         false, wxEmptyString);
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
  dc.SetFont(*PrintFont(7));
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
        const int rx = (c * w) / kColumns - ((w / kColumns) * 2) / 100;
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
