// The progress window's one handler.
#include "dunmarroprogressdlg.h"

#include "uitext.h"

DunmarROProgressDlg::DunmarROProgressDlg(wxWindow* parent) : ProgressDlg(parent, wxID_ANY, TR(L"Postęp")) {}

void DunmarROProgressDlg::OnCancelClicked(wxCommandEvent&) { m_cancelled = 1; }
