// The progress window's one handler.
#include "dunmarroprogressdlg.h"

#include <wx/intl.h>

DunmarROProgressDlg::DunmarROProgressDlg(wxWindow* parent)
    : ROProgressDlgBase(parent, wxID_ANY, wxGetTranslation(wxString::FromUTF8("Postęp"))) {}

void DunmarROProgressDlg::OnCancelClicked(wxCommandEvent&) { cancelled = 1; }
