// The periodic-report program's report files: the last report's lines saved
// as a text file or a PDF file, chosen by the name's extension. The engine
// half of the main dialog's save command; no window, no message box (the
// dialog turns a failure into its text with ReportFileMessage).
//
// Text file: the shared report text writer (reportfiles.h): UTF-8, CR LF
// after every line, written to a temporary file and renamed over the
// target, so a failed save keeps the earlier file.
//
// PDF file: the shared MyPdfDocument layout with this program's fixed
// geometry: portrait A4 in millimetres, three columns of 63 mm (column c at
// x = 10 + 63c, its rule at 9 + 63c for c = 1, 2), 7-point LuxiMono from
// "luximr.xml", lines 2.8 mm apart written as flowing text, page breaks
// 13 mm above the bottom edge, top margin 20 mm with a header text and
// 10 mm without, the header right-aligned above it and "Strona n z N" at the
// foot of every page. The lines are never wide here: a marker line is plain
// text like any other.
#pragma once

#include "reportfiles.h"

#include <wx/arrstr.h>
#include <wx/string.h>

namespace dunmarro {

enum class ReportFileKind { kText, kPdf };

// PDF when the extension of `path` (as wxFileName splits it: after the last
// dot of the name) is "pdf" in any case; text otherwise, also without one.
ReportFileKind ReportFileKindFor(const wxString& path);

// Writes the report's layout into `pdf` (a new document, not yet saved):
// the set-up, the first page and every line followed by "\n". The first
// failure of the set-up, or kOk; the writer also keeps it for its save.
[[nodiscard]] PdfStatus LayOutReportPdf(MyPdfDocument& pdf, const wxArrayString& lines,
                                        const wxString& header);

// The report as a PDF file (LayOutReportPdf, then the writer's save).
[[nodiscard]] ReportFileResult SaveReportPdf(const wxArrayString& lines, const wxString& header,
                                             const wxString& path);

// The report as the kind of file its name asks for. The header is used by
// the PDF file only.
[[nodiscard]] ReportFileResult SaveReportFile(const wxArrayString& lines, const wxString& header,
                                              const wxString& path);

}  // namespace dunmarro
