// MyPdfDocument: the column and page hooks of the report PDF layout.
#include "mypdfdocument.h"

void MyPdfDocument::Header() {
  if (headerText.empty()) return;
  SetY(GetTopMargin() - 10);
  SetX(GetLeftMargin());
  Cell(GetPageWidth() - GetLeftMargin() - GetRightMargin() - 10, 3, headerText, 0, PdfAlign::kRight);
  // Puts Y back at the top margin so the page body starts there and not at the header line.
  SetY(GetTopMargin());
}

void MyPdfDocument::Footer() {
  SetY(GetPageHeight() - 12);
  SetX(GetPageWidth() - 50);
  Cell(40, 3, wxString::Format("Strona %d", PageNo()) + " z {nb}", 0, PdfAlign::kLeft);
}

// Until the last column is reached, moves to the next column, draws its dividing line one unit to
// the left, and returns false so no new page starts; after the last column, resets to column 0 and
// accepts the break.
bool MyPdfDocument::AcceptPageBreak() {
  if (column < columnCount - 1) {
    ++column;
    SetY(GetTopMargin());
    SetX(10 + column * columnWidth);
    Line(9 + column * columnWidth, GetTopMargin(), 9 + column * columnWidth, GetPageHeight() - 13);
    return false;
  }
  column = 0;
  SetY(GetTopMargin());
  SetX(10);
  return true;
}
