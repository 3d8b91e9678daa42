// Report writers (see reportfiles.h).
#include "reportfiles.h"

ReportFileResult WriteReportText(const wxArrayString& lines, const wxString& path) {
  std::string bytes;
  for (const wxString& line : lines) {
    const wxScopedCharBuffer utf8 = line.utf8_str();
    // length() counts the UTF-8 bytes without a terminating NUL.
    bytes.append(utf8.data(), utf8.length());
    bytes += "\r\n";
  }
  ReportFileResult result;
  result.file = ReplaceFile(path, bytes);
  return result;
}

PdfStatus SetUpReportPdf(MyPdfDocument& pdf, const wxString& title, bool wide) {
  pdf.column = 0;
  pdf.columnCount = wide ? 2 : 3;
  // Integer division: 189 / 3 = 63 mm and 189 / 2 = 94 mm, the widths by which MyPdfDocument steps
  // its columns.
  pdf.columnWidth = 189 / pdf.columnCount;
  pdf.headerText = title;
  PdfStatus st = pdf.AddFont("LuxiMono", "", "luximr.xml");
  // A missing font stops here, before any page is added.
  if (st != PdfStatus::kOk) return st;
  pdf.SetAutoPageBreak(true, 13);
  pdf.AliasNbPages("{nb}");
  st = pdf.SetFont("LuxiMono", "", 7);
  if (st != PdfStatus::kOk) return st;
  // A title needs the extra 10 mm for the header drawn above the top margin.
  pdf.SetTopMargin(title.empty() ? 10 : 20);
  pdf.AddPage();
  pdf.SetY(pdf.GetTopMargin());
  // 10 mm is column 0's start.
  pdf.SetX(10);
  return PdfStatus::kOk;
}

ReportFileResult WriteReportPdf(const wxArrayString& lines, const wxString& path, const wxString& title,
                                bool wide) {
  MyPdfDocument pdf;
  // A failed set-up is kept by the writer; the save reports it and writes
  // nothing.
  (void)SetUpReportPdf(pdf, title, wide);
  wxString text;
  for (const wxString& line : lines) text += line + "\n";
  pdf.Write(2.8, text);
  ReportFileResult result;
  result.pdf = pdf.SaveAsFile(path);
  if (result.pdf != PdfStatus::kOk) result.pdfDetail = pdf.ErrorDetail();
  return result;
}

wxString ReportFileMessage(const ReportFileResult& result) {
  // The text file's status is checked first; a PDF result carries file kOk and falls through to
  // the PDF writer's text.
  switch (result.file) {
    case ReplaceFileStatus::kOk:
      break;
    case ReplaceFileStatus::kCannotCreate:
      return wxString::FromUTF8("Nie można zapisać pliku - nie można utworzyć pliku");
    case ReplaceFileStatus::kWriteFailed:
      return wxString::FromUTF8("Nie można zapisać pliku - błąd zapisu");
    case ReplaceFileStatus::kCannotReplace:
      return wxString::FromUTF8("Nie można zapisać pliku - brak dostępu");
  }
  return PdfStatusMessage(result.pdf, result.pdfDetail);
}
