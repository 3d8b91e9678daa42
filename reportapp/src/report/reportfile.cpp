// The report program's report files (see reportfile.h).
#include "reportfile.h"

#include <wx/filename.h>

namespace dunmarro {

ReportFileKind ReportFileKindFor(const wxString& path) {
  return wxFileName(path).GetExt().Upper() == "PDF" ? ReportFileKind::kPdf : ReportFileKind::kText;
}

PdfStatus LayOutReportPdf(MyPdfDocument& pdf, const wxArrayString& lines, const wxString& header) {
  // Three columns of 63 mm (189 / 3), the header, font, page break, alias,
  // top margin and the first page at the top of column 0.
  const PdfStatus status = SetUpReportPdf(pdf, header, /*wide=*/false);
  wxString text;
  for (const wxString& line : lines) text += line + "\n";
  pdf.Write(2.8, text);
  return status;
}

ReportFileResult SaveReportPdf(const wxArrayString& lines, const wxString& header, const wxString& path) {
  MyPdfDocument pdf;
  // A failed set-up is kept by the writer: the save reports it and writes
  // nothing, so the earlier file stays.
  (void)LayOutReportPdf(pdf, lines, header);
  ReportFileResult result;
  result.pdf = pdf.SaveAsFile(path);
  if (result.pdf != PdfStatus::kOk) result.pdfDetail = pdf.ErrorDetail();
  return result;
}

ReportFileResult SaveReportFile(const wxArrayString& lines, const wxString& header, const wxString& path) {
  if (ReportFileKindFor(path) == ReportFileKind::kPdf) return SaveReportPdf(lines, header, path);
  return WriteReportText(lines, path);
}

}  // namespace dunmarro
