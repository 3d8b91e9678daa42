// dunmarro::PreviewReport: the generated base of the periodic-report
// program's report view dialog: the report lines in a virtual list (the
// shared ROPreviewCtrl, fixed-pitch font, one 350-pixel column) beside a
// search panel (label "Szukaj", search field, direction "Kierunek" with
// "W dół" / "W górę", "Znajdź", "Zamknij"). It creates and lays out the
// controls, passes every label through the message catalogue and connects
// the two buttons to virtual handlers that only skip the event; the
// hand-written DunmarROPreviewReport overrides them. The destructor
// disconnects both.
#pragma once

#include "previewreport.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace dunmarro {

class PreviewReport : public wxDialog {
 public:
  enum {
    kIdDialog = 1031,
    kIdLinesList = 1032,
    kIdSearchText = 1033,
    kIdDirectionBox = 1034,
    kIdFindButton = 1035,
  };

  PreviewReport(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style);
  ~PreviewReport() override;

 protected:
  virtual void OnFindClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnCloseClicked(wxCommandEvent& event) { event.Skip(); }

 public:
  ROPreviewCtrl* m_linesList;
  wxStaticText* m_searchLabel;
  wxTextCtrl* m_searchText;
  wxRadioBox* m_directionBox;
  wxButton* m_findButton;
  wxButton* m_closeButton;
};

}  // namespace dunmarro
