// A ReportDocument (text lines, images, breaks: the documents report) as a
// PDF file, in the report layout of reportfiles.h (newspaper columns on A4,
// 7-point LuxiMono, 2.8 mm lines, the title as page header).
//
// Items in order, x always the current column's start (10 + column x
// column width, read again after every step that may change the column):
//   text line      one 2.8 mm cell of its drawn text
//   image          box width B = 0.9 of the column next to a double-width
//                  line (ESC "!" in the text of a neighbouring line or image
//                  up to the next break either way), else 0.65; width
//                  W = pixels / 640 x B, small natural-size images enlarged
//                  (W <= 0.1 B: x 3; <= 0.2 B: x 2.5; <= 0.3 B: x 1.75;
//                  <= 0.4 B: x 1.25); height by the aspect ratio. An empty
//                  cell of that height moves to the next column or page when
//                  it does not fit; the image is centred in B over it, then
//                  1 mm space. Embedded once per key, named
//                  Md5Hex(key name) + "@0x" + 8 hex digits of the key value.
//   image whose picture is missing or has no pixels: its caption as a line
//   break          nothing
#pragma once

#include "mypdfdocument.h"
#include "reportdocument.h"
#include "reportfiles.h"

#include <wx/string.h>

// Lays the document out on a writer prepared by SetUpReportPdf (its wide
// flag from the document). Returns the first failure, or kOk.
[[nodiscard]] PdfStatus LayOutReportDocumentPdf(MyPdfDocument& pdf, const ReportDocument& doc);

// The document as a PDF file with `title` as page header (may be empty);
// written through a temporary file, so a failure keeps the earlier file.
[[nodiscard]] ReportFileResult WriteReportDocumentPdf(const ReportDocument& doc, const wxString& path,
                                                      const wxString& title);

// The name under which an image is embedded.
wxString ReportImagePdfName(const ReportImageKey& key);
