// The archiver's PDF page layout for reports and documents: newspaper
// columns on portrait A4 pages in millimetres, a vertical rule 1 mm left of
// every column after the first, "Strona n z {nb}" at the foot of every page
// and an optional header text right-aligned above the top margin.
//
// A writer sets the public members, the font, the margins, automatic page
// breaks and the page-count alias, adds the first page and then writes its
// cells; PdfWriter calls AcceptPageBreak when the next cell would pass the
// break line, and this layout moves to the next column (drawing its rule)
// or, after the last column, to a new page. Column k starts at
// x = 10 + k * columnWidth mm (the default left margin is column 0's start).
#pragma once

#include "pdfwriter.h"

class MyPdfDocument : public PdfWriter {
 public:
  MyPdfDocument() = default;
  ~MyPdfDocument() override = default;

  void Header() override;
  void Footer() override;
  bool AcceptPageBreak() override;

  int column = 0;           // the column being filled, from 0
  int columnCount = 3;      // columns on a page
  double columnWidth = 63;  // millimetres
  wxString headerText;      // drawn above the top margin when not empty
};
