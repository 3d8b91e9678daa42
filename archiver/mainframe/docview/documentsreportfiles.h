// The documents report as a file: a ReportDocument (text lines, images and
// breaks) written as a PDF with its images, or as text.
//
// PDF: the report layout of SetUpReportPdf (reportfiles.h: A4, columns of
// 63 mm, or two of 94 mm for a wide document, the title as page header,
// 7-point LuxiMono, 2.8 mm lines, "Strona n z N"), the items in order:
//   text line   one 2.8 mm line at the column's start
//   image       a box of B = 0.65 column widths (0.9 when a text line of
//               the run of lines directly before or after it, up to a
//               break, holds the double-width mark ESC '!'); the image is
//               W = pixel width / 640 * B wide, height in proportion,
//               centred in the box, after moving to the next column or
//               page when it does not fit; then 1 mm of space. A
//               natural-size image narrower than 0.1, 0.2, 0.3 or 0.4 B
//               is enlarged 3, 2.5, 1.75 or 1.25 times.
//               Each stored image is embedded once, named
//               ImageNameInPdf(key), however often it is placed.
//   image whose key stores nothing   its caption as a text line
//   break       nothing
// Text: ReportDocumentTextLines (documentsreport.h) through WriteReportText.
// Both write a temporary file renamed over the target, so a failed save
// keeps an earlier file.
#pragma once

#include "mypdfdocument.h"
#include "reportdocument.h"
#include "reportfiles.h"

#include <wx/string.h>

// The 32 upper-case hexadecimal digits of the MD5 digest of `text`'s UTF-8
// bytes up to the first zero byte.
wxString Md5Hex(const wxString& text);

// The name of a stored image inside the PDF: Md5Hex(key.name) followed by
// "@0x" and the low 32 bits of key.value as 8 upper-case hexadecimal digits.
wxString ImageNameInPdf(const ReportImageKey& key);

// Sets `pdf` up (a fresh writer) and draws the document's items into it.
void LayOutReportDocumentPdf(MyPdfDocument& pdf, const ReportDocument& doc, const wxString& title);

[[nodiscard]] ReportFileResult WriteReportDocumentPdf(const ReportDocument& doc, const wxString& path,
                                                      const wxString& title);
[[nodiscard]] ReportFileResult WriteReportDocumentText(const ReportDocument& doc, const wxString& path);
