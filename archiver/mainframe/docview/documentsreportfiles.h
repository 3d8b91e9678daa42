// The documents report as a file: as a PDF with its images through the
// report output's ReportDocument writer (reportdocumentpdf.h), or as text.
// Both write a temporary file renamed over the target, so a failed save
// keeps an earlier file.
#pragma once

#include "reportdocument.h"
#include "reportdocumentpdf.h"
#include "reportfiles.h"

#include <wx/string.h>

// Text: ReportDocumentTextLines (documentsreport.h) through WriteReportText.
[[nodiscard]] ReportFileResult WriteReportDocumentText(const ReportDocument& doc, const wxString& path);
