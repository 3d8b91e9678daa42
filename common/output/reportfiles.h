// Report writers: a report's lines saved as a text file or as a PDF file,
// the engine half of both programs' save commands (the windows ask for the
// file name and show the outcome).
//
// Text file: every line in UTF-8, each followed by CR LF (the last one too;
// no lines give an empty file), written to a temporary file beside the
// target and renamed over it, so a failed save keeps the earlier file.
//
// PDF file: the report layout of MyPdfDocument on portrait A4 in
// millimetres: three columns of 63 mm, or two of 94 mm when wide; the title
// right-aligned at the top of every page (top margin 20 mm, or 10 mm
// without a title); "Strona n z N" at the foot; 7-point LuxiMono from the
// font description "luximr.xml" (PdfWriter's font directories); lines
// 2.8 mm apart written as flowing text; page breaks 13 mm above the bottom
// edge. PdfWriter renders into a temporary file and renames it, and writes
// nothing when the font is missing, so a failed save keeps the earlier file
// here as well.
#pragma once

#include "mypdfdocument.h"
#include "replacefile.h"

#include <wx/arrstr.h>
#include <wx/string.h>

struct ReportFileResult {
  ReplaceFileStatus file = ReplaceFileStatus::kOk;  // the text file's write
  PdfStatus pdf = PdfStatus::kOk;                   // the PDF file's save
  wxString pdfDetail;                               // PdfWriter::ErrorDetail after a failed save

  bool ok() const { return file == ReplaceFileStatus::kOk && pdf == PdfStatus::kOk; }
};

// The report's lines as a text file (see the file comment).
[[nodiscard]] ReportFileResult WriteReportText(const wxArrayString& lines, const wxString& path);

// The report's lines as a PDF file with `title` as the page header (may be
// empty); `wide` for 56-column reports.
[[nodiscard]] ReportFileResult WriteReportPdf(const wxArrayString& lines, const wxString& path,
                                              const wxString& title, bool wide);

// The report layout's set-up for a writer (columns, header text, font,
// automatic page break, page-count alias, top margin) and its first page,
// the position at the top of column 0. Its first failure, or kOk; a
// failure is also kept by the writer and returned by SaveAsFile.
[[nodiscard]] PdfStatus SetUpReportPdf(MyPdfDocument& pdf, const wxString& title, bool wide);

// The user's text for a failed save ("" when it succeeded): a text file
// that could not be made "Nie można zapisać pliku - nie można utworzyć
// pliku", one that could not replace the earlier file "Nie można zapisać
// pliku - brak dostępu", one whose writing failed "Nie można zapisać pliku -
// błąd zapisu"; a PDF failure the PDF writer's own text.
wxString ReportFileMessage(const ReportFileResult& result);
