// Small builders shared by the generated windows: a label without wrapping,
// a single-line text field without a length limit, a flexible grid without
// gaps, a wrapping row and a stretch spacer.
#pragma once

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

// A static text whose wrapping is off (width -1).
inline wxStaticText* NewLabel(wxWindow* parent, const wxString& text, long style = 0) {
  wxStaticText* label =
      new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style, "staticText");
  label->Wrap(-1);
  return label;
}

// A label made by NewLabel and added to `sizer` (proportion 0).
inline wxStaticText* AddLabel(wxSizer* sizer, wxWindow* parent, const wxString& text, int flags, int border) {
  wxStaticText* label = NewLabel(parent, text);
  sizer->Add(label, 0, flags, border);
  return label;
}

// A single-line, empty text field without a length limit (GTK refuses the
// limit on a multi-line field, which is therefore never made here). A
// read-only field shows information only: Tab passes it by (a click still
// focuses it, to select and copy its text).
inline wxTextCtrl* NewField(wxWindow* parent, wxWindowID id, long style) {
  wxTextCtrl* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style,
                                     wxDefaultValidator, "text");
  field->SetMaxLength(0);
  if (style & wxTE_READONLY) field->DisableFocusFromKeyboard();
  return field;
}

// A flexible grid of rows x cols (0 rows: as many as added) without gaps,
// flexible in both directions; rows and columns grow only when made
// growable.
inline wxFlexGridSizer* NewGrid(int rows, int cols) {
  wxFlexGridSizer* grid = new wxFlexGridSizer(rows, cols, 0, 0);
  grid->SetFlexibleDirection(wxBOTH);
  grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
  return grid;
}

// A row of items laid out from the left that goes on on a further line
// where it is narrower than its items (each item stays whole on one line;
// none is stretched). Its width must reach it from a box sizer it is an
// item of, before that sizer shares out its height.
inline wxWrapSizer* NewWrapRow() { return new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES); }

// An empty item that takes an even share of the free room.
inline void AddStretch(wxSizer* sizer) { sizer->Add(0, 0, 1, wxEXPAND, 5); }

// Gives a panel its sizer, lays it out and fits the sizer to it.
inline void SetPanelSizer(wxWindow* panel, wxSizer* sizer) {
  panel->SetSizer(sizer);
  panel->Layout();
  sizer->Fit(panel);
}

// The same for a page of a native notebook, without the fit: under GTK a
// page's size is what it asks of the notebook, and a page fitted to its
// content would keep the notebook from ever being smaller than that (the
// page scrolls or clips instead).
inline void SetNotebookPageSizer(wxWindow* page, wxSizer* sizer) {
  page->SetSizer(sizer);
  page->Layout();
}
