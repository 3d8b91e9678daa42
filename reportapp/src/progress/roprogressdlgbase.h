// Generated-style base of the periodic-report program's progress window:
// creates the gauge and the cancel button, lays them out and binds the
// button to a virtual handler whose body only skips the event. No logic.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>

class ROProgressDlgBase : public wxDialog {
 public:
  ROProgressDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(502, 101),
                    long style = wxCAPTION);
  ~ROProgressDlgBase() override;

  wxGauge* gauge;  // horizontal, smooth, range 100
  wxButton* cancelButton;

 protected:
  virtual void OnCancelClicked(wxCommandEvent& event) { event.Skip(); }
};
