// PreviewReport: the generated base of the report view dialog, a list of
// report lines in a fixed-pitch font beside a search panel (text, which
// reports Enter, direction, "Znajdź", "Zamknij"). It creates and lays out
// the controls and connects the two buttons to virtual handlers that only
// skip the event; the programs' own views derive from it and override them.
//
// ROPreviewCtrl: the virtual list control of the report views of both
// programs, drawing its rows straight from an attached string array that it
// does not own. Its one column ("Linia") is `columnWidth` pixels wide.
#pragma once

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class ROPreviewCtrl : public wxListCtrl {
 public:
  ROPreviewCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxValidator& validator, const wxString& name, int columnWidth = 450);

  // Line `item` of the attached array; empty without an array or past its end.
  wxString OnGetItemText(long item, long column) const override;

  const wxArrayString* lines = nullptr;  // attached, not owned
};

class PreviewReport : public wxDialog {
 public:
  enum {
    ID_LIST = 1126,
    ID_TEXT = 1127,
    ID_DIRECTION = 1128,
    ID_FIND = 1129,
    ID_CLOSE = 1130,
  };

  PreviewReport(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style);
  ~PreviewReport() override;

 protected:
  virtual void OnFindClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnCloseClicked(wxCommandEvent& event) { event.Skip(); }

 public:
  ROPreviewCtrl* listCtrl;
  wxStaticText* staticText;
  wxTextCtrl* text;
  wxRadioBox* direction;
  wxButton* findButton;
  wxButton* closeButton;
};
