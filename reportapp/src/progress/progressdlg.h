// Generated-style base of the periodic-report program's progress window:
// creates the gauge and the cancel button, lays them out and binds the
// button to a virtual handler whose body only skips the event. No logic.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>

// Id of the cancel button.
constexpr int kIdProgressCancel = 1030;

class ProgressDlg : public wxDialog {
 public:
  ProgressDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(502, 101),
              long style = wxCAPTION);
  ~ProgressDlg() override;

  wxButton* m_cancelButton;  // "Anuluj", id 1030
  wxGauge* m_gauge;          // horizontal, smooth, range 100

 protected:
  virtual void OnCancelClicked(wxCommandEvent& event) { event.Skip(); }
};
