// The progress window's one handler.
#include "dunmarroprogressdlg.h"

#include "uitext.h"

DunmarROProgressDlg::DunmarROProgressDlg(wxWindow* parent) : ProgressDlg(parent, wxID_ANY, TR(L"Postęp")) {
  // Otherwise the toolkit hides the window on either, and the read goes on
  // behind the disabled main dialog with nothing left to stop it.
  SetEscapeId(kIdProgressCancel);
}

void DunmarROProgressDlg::OnCancelClicked(wxCommandEvent&) { m_cancelled = 1; }
