// The main dialog's outputs of the last report: the report view, the print
// preview and the text or PDF file (see dunmarromaindialog.h). The buttons
// are enabled only once a report has been built.
#include "dunmarromaindialog.h"

#include "reportfile.h"
#include "reportpreview.h"
#include "reportview.h"

void DunmarROMainDialog::OnPreviewClicked(wxCommandEvent&) {
  (void)dunmarro::ShowReportView(this, m_prompt, &m_reportLines);
}

void DunmarROMainDialog::OnPrintClicked(wxCommandEvent&) {
  (void)dunmarro::OpenPrintPreview(this, m_prompt, m_reportLines, m_reportHeader, *m_printData,
                                   *m_pageSetupData);
}

void DunmarROMainDialog::OnSaveToFileClicked(wxCommandEvent&) {
  // Texts as they stand (not translated).
  const wxString path = m_prompt.AskFileToSave(this, wxString::FromUTF8("Podaj nazwę pliku do zapisania"),
                                               wxEmptyString, wxEmptyString, wxEmptyString,
                                               "Pliki tekstowe (*.txt)|*.txt|Pliki PDF (*.pdf)|*.pdf");
  if (path.empty()) return;
  const ReportFileResult result = dunmarro::SaveReportFile(m_reportLines, m_reportHeader, path);
  if (!result.ok()) m_prompt.ShowError(this, ReportFileMessage(result));
}
