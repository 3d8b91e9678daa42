// Controls and layout of the progress window.
#include "progressdlg.h"

#include "guiwindow.h"
#include "uitext.h"

#include <wx/display.h>
#include <wx/intl.h>
#include <wx/sizer.h>

ProgressDlg::ProgressDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  // No minimum or maximum size is set here, so the window keeps whatever size the sizer and the
  // `size` argument give it.
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
  m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
  m_gauge->SetValue(0);
  column->Add(m_gauge, 0, wxALL | wxEXPAND, 5);
  // The fixed id kIdProgressCancel lets DunmarROProgressDlg make Escape act as this button with
  // SetEscapeId.
  m_cancelButton = new wxButton(this, kIdProgressCancel, TR("Anuluj"), wxDefaultPosition, wxDefaultSize, 0);
  column->Add(m_cancelButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  SetSizer(column);
  Layout();
  Centre(wxBOTH);
  // Centred on the screen at every show, whatever a window manager makes of
  // the position asked for here.
  KeepPlacementWhenShown(this, [](wxTopLevelWindow* window) {
    // Takes the window's current size, centres that rectangle in the usable area of the display
    // the window is on, and returns its top-left corner as the position to keep.
    return window->GetRect().CentreIn(wxDisplay(window).GetClientArea()).GetPosition();
  });
  // Bound with this as the sink and a virtual handler, so a click reaches the override in
  // DunmarROProgressDlg.
  m_cancelButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(ProgressDlg::OnCancelClicked),
                          nullptr, this);
}

ProgressDlg::~ProgressDlg() {
  // The arguments match the Connect call exactly; otherwise the binding would not be found and
  // removed.
  m_cancelButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(ProgressDlg::OnCancelClicked), nullptr, this);
}
