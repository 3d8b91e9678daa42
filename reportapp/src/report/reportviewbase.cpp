// dunmarro::PreviewReport: controls, layout and button bindings.
#include "reportviewbase.h"

#include "guilayout.h"
#include "guiwindow.h"
#include "uitext.h"

#include <wx/font.h>
#include <wx/sizer.h>

namespace dunmarro {

// Every control and sizer exists before any handler is connected, so the derived
// DunmarROPreviewReport can use m_closeButton and m_linesList in its own constructor body, as it
// does for the Escape ID.
PreviewReport::PreviewReport(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  // One row and two columns: the list on the left, the search panel on the right. Column 0 and row
  // 0 are growable, so any extra width and height of the dialog goes to the list.
  wxFlexGridSizer* root = new wxFlexGridSizer(1, 2, 0, 0);
  root->AddGrowableCol(0);
  root->AddGrowableRow(0);
  root->SetFlexibleDirection(wxBOTH);
  root->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

  // The list is virtual and headerless. Its rows come from the lines attached later through
  // SetLines rather than from stored items.
  m_linesList =
      new ROPreviewCtrl(this, kIdLinesList, wxDefaultPosition, wxDefaultSize,
                        wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER, wxDefaultValidator, "listCtrl", 350);
  // The normal font's point size, but in the teletype family, so the report's columns line up
  // character by character.
  m_linesList->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                              wxFONTWEIGHT_NORMAL, false, wxEmptyString));
  root->Add(m_linesList, 0, wxALL | wxEXPAND, 1);

  wxBoxSizer* searchBox = new wxBoxSizer(wxVERTICAL);
  m_searchLabel =
      new wxStaticText(this, wxID_ANY, TR("Szukaj"), wxDefaultPosition, wxDefaultSize, 0, "staticText");
  m_searchLabel->Wrap(-1);
  searchBox->Add(m_searchLabel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  // Four rows in one column, and only row 3 grows. With wxALIGN_BOTTOM, that pushes "Zamknij" to
  // the bottom of the panel while the field, direction and "Znajdź" stay at the top.
  wxFlexGridSizer* searchGrid = new wxFlexGridSizer(4, 1, 0, 0);
  searchGrid->AddGrowableRow(3);
  searchGrid->SetFlexibleDirection(wxBOTH);
  searchGrid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

  m_searchText = new wxTextCtrl(this, kIdSearchText, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "text");
  SetDesignMinSize(m_searchText, wxSize(120, -1));
  searchGrid->Add(m_searchText, 0, wxALL, 1);

  const wxString directions[] = {TR(L"W dół"), TR(L"W górę")};
  m_directionBox = new wxRadioBox(this, kIdDirectionBox, TR("Kierunek"), wxDefaultPosition, wxDefaultSize, 2,
                                  directions, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "radioBox");
  // Selection 0 is "W dół", which OnFindClicked reads as searching downwards.
  m_directionBox->SetSelection(0);
  searchGrid->Add(m_directionBox, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  m_findButton = new wxButton(this, kIdFindButton, TR(L"Znajdź"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");
  searchGrid->Add(m_findButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  // wxID_ANY rather than an enum ID; the derived dialog reads the assigned ID back for its Escape
  // ID.
  m_closeButton = new wxButton(this, wxID_ANY, TR("Zamknij"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
  searchGrid->Add(m_closeButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM, 5);

  // Proportion 1 with wxEXPAND lets the grid take the panel's full height, which its growable row
  // needs to have any effect.
  searchBox->Add(searchGrid, 1, wxEXPAND, 5);
  root->Add(searchBox, 1, wxEXPAND, 5);

  SetSizer(root);
  // The given size, or what the controls need where that is more.
  GrowToBestSize(this);
  Centre(wxBOTH);
  KeepPlacementWhenShown(this);

  // The handlers are virtual, so this binding runs the derived class's overrides rather than these
  // skipping bodies.
  m_findButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(PreviewReport::OnFindClicked),
                        nullptr, this);
  m_closeButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(PreviewReport::OnCloseClicked),
                         nullptr, this);
}

PreviewReport::~PreviewReport() {
  // Undoes both Connect calls with the same event type, handler and sink.
  m_findButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(PreviewReport::OnFindClicked),
                           nullptr, this);
  m_closeButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                            wxCommandEventHandler(PreviewReport::OnCloseClicked), nullptr, this);
}

}  // namespace dunmarro
