// The documents report as a text file (see documentsreportfiles.h).
#include "documentsreportfiles.h"

#include "documentsreport.h"

ReportFileResult WriteReportDocumentText(const ReportDocument& doc, const wxString& path) {
  return WriteReportText(ReportDocumentTextLines(doc), path);
}
