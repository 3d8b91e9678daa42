// Controls and layout of the progress window.
#include "roprogressdlgbase.h"

#include "uitext.h"

#include <wx/intl.h>
#include <wx/sizer.h>

ROProgressDlgBase::ROProgressDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
  gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
  gauge->SetValue(0);
  column->Add(gauge, 0, wxALL | wxEXPAND, 5);
  // wxID_ANY gives the button an id chosen at run time, so no fixed id can name it.
  cancelButton = new wxButton(this, wxID_ANY, TR("Anuluj"), wxDefaultPosition, wxDefaultSize, 0);
  column->Add(cancelButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  SetSizer(column);
  Layout();
  Centre(wxBOTH);
  // The handler is virtual and this is the sink, so a click runs whatever OnCancelClicked a
  // subclass provides.
  cancelButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                        wxCommandEventHandler(ROProgressDlgBase::OnCancelClicked), nullptr, this);
}

ROProgressDlgBase::~ROProgressDlgBase() {
  // These arguments must match the Connect call, or the binding is not removed.
  cancelButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(ROProgressDlgBase::OnCancelClicked), nullptr, this);
}
