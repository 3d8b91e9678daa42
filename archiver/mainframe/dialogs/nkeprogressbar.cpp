// NKEProgressBar (see nkeprogressbar.h).
#include "nkeprogressbar.h"

#include "guiids.h"
#include "guiwindow.h"
#include "uitext.h"

#include <wx/gauge.h>

NKEProgressBar::NKEProgressBar(wxWindow* parent)
    : ProgressBar(parent, ID_PROGRESS_DIALOG, TR("Wykonywanie..."), wxDefaultPosition, wxSize(568, 97),
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
  Bind(wxEVT_CLOSE_WINDOW, &NKEProgressBar::OnCloseRequest, this);
  PressOnEscape(this, m_abortButton);
}

void NKEProgressBar::Pulse() { m_gauge->Pulse(); }

void NKEProgressBar::OnCloseRequest(wxCloseEvent& event) {
  if (event.CanVeto()) {
    event.Veto();
    return;
  }
  event.Skip();
}
