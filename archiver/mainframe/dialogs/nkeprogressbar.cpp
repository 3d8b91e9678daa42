// NKEProgressBar (see nkeprogressbar.h).
#include "nkeprogressbar.h"

#include "guiids.h"
#include "guiwindow.h"
#include "uitext.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

NKEProgressBar::NKEProgressBar(wxWindow* parent)
    : ProgressBar(parent, ID_PROGRESS_DIALOG, TR("Wykonywanie..."), wxDefaultPosition, wxSize(568, 97),
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
  Bind(wxEVT_CLOSE_WINDOW, &NKEProgressBar::OnCloseRequest, this);
  PressOnEscape(this, m_abortButton);
  // The status line is inserted at the top of the existing sizer and hidden, so it takes no room
  // until SetStatus first shows it.
  m_status = new wxStaticText(this, wxID_ANY, wxEmptyString);
  GetSizer()->Insert(0, m_status, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 5);
  m_status->Hide();
}

void NKEProgressBar::Pulse() { m_gauge->Pulse(); }

void NKEProgressBar::AllowAbort(bool allow) {
  // The button's state is set only when it changes, so calls made on every poll otherwise leave it
  // alone.
  if (m_abortButton->IsEnabled() != allow) m_abortButton->Enable(allow);
}

void NKEProgressBar::SetStatus(const wxString& text) {
  if (text == m_statusText && m_status->IsShown()) return;
  m_statusText = text;
  m_status->SetLabel(text);
  // The text wraps at the client width minus 10, which is the 5-pixel left and right borders of
  // its sizer item.
  m_status->Wrap(GetClientSize().x - 10);
  m_status->Show();
  // As high as the lines need, as wide as it is.
  const int height = GetSizer()->GetMinSize().y;
  // The window only grows. A shorter text keeps the height it has, and the width is never changed.
  if (GetClientSize().y < height) SetClientSize(GetClientSize().x, height);
  Layout();
}

void NKEProgressBar::OnCloseRequest(wxCloseEvent& event) {
  // Requests that can be vetoed are refused. A forced close (CanVeto false) goes on through Skip
  // to the default handling.
  if (event.CanVeto()) {
    event.Veto();
    return;
  }
  event.Skip();
}
