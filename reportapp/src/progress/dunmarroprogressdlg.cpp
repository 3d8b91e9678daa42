// The progress window's one handler.
#include "dunmarroprogressdlg.h"

#include "uitext.h"

DunmarROProgressDlg::DunmarROProgressDlg(wxWindow* parent)
    : ROProgressDlgBase(parent, wxID_ANY, TR("Postęp")) {}

void DunmarROProgressDlg::OnCancelClicked(wxCommandEvent&) { cancelled = 1; }
