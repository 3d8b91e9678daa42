// PreviewReport and ROPreviewCtrl: controls, layout and button bindings.
#include "previewreport.h"

#include <wx/intl.h>
#include <wx/sizer.h>

ROPreviewCtrl::ROPreviewCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style, const wxValidator& validator, const wxString& name, int columnWidth)
    : wxListCtrl(parent, id, pos, size, style, validator, name) {
  // The one column, whose header is hidden by wxLC_NO_HEADER, is as wide as the constructor's
  // columnWidth.
  AppendColumn(_("Linia"), wxLIST_FORMAT_LEFT, columnWidth);
}

wxString ROPreviewCtrl::OnGetItemText(long item, long column) const {
  // The virtual list asks for rows by index; without an array, or past its end, the row is empty
  // rather than read out of range.
  if (!lines || item < 0 || static_cast<size_t>(item) >= lines->size()) return wxString();
  return (*lines)[item];
}

PreviewReport::PreviewReport(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  // One row and two columns; the growable column 0 and row 0 give the list all of the dialog's
  // extra room.
  wxFlexGridSizer* mainGrid = new wxFlexGridSizer(1, 2, 0, 0);
  mainGrid->AddGrowableCol(0);
  mainGrid->AddGrowableRow(0);
  mainGrid->SetFlexibleDirection(wxBOTH);
  mainGrid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

  // Because the list is virtual, rows are not stored in the control but fetched through
  // OnGetItemText, up to the count that SetItemCount sets.
  listCtrl = new ROPreviewCtrl(this, ID_LIST, wxDefaultPosition, wxDefaultSize,
                               wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER, wxDefaultValidator, "listCtrl");
  // A fixed-pitch font of the normal size, so the characters of report lines stay aligned in
  // columns.
  listCtrl->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                           wxFONTWEIGHT_NORMAL, false, wxEmptyString));
  mainGrid->Add(listCtrl, 0, wxALL | wxEXPAND, 1);

  wxBoxSizer* searchBox = new wxBoxSizer(wxVERTICAL);
  staticText = new wxStaticText(this, wxID_ANY, "Szukaj", wxDefaultPosition, wxDefaultSize, 0, "staticText");
  staticText->Wrap(-1);
  searchBox->Add(staticText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  wxFlexGridSizer* searchGrid = new wxFlexGridSizer(0, 1, 0, 0);
  // Row 3 holds "Zamknij"; as the only growable row it takes the extra height, and its bottom
  // alignment keeps the button at the panel's foot.
  searchGrid->AddGrowableRow(3);
  searchGrid->SetFlexibleDirection(wxBOTH);
  searchGrid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

  // wxTE_PROCESS_ENTER makes Enter send wxEVT_TEXT_ENTER to the control instead of going to the
  // dialog.
  text = new wxTextCtrl(this, ID_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                        wxDefaultValidator, "text");
  searchGrid->Add(text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 1);

  const wxString choices[] = {wxString::FromUTF8("W dół"), wxString::FromUTF8("W górę")};
  direction = new wxRadioBox(this, ID_DIRECTION, "Kierunek", wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                             wxRA_SPECIFY_COLS);
  // Index 0, "W dół", is the default; index 1 is "W górę".
  direction->SetSelection(0);
  searchGrid->Add(direction, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  findButton = new wxButton(this, ID_FIND, wxString::FromUTF8("Znajdź"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
  searchGrid->Add(findButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  closeButton = new wxButton(this, ID_CLOSE, "Zamknij", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "button");
  searchGrid->Add(closeButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM | wxALL, 5);

  searchBox->Add(searchGrid, 1, wxEXPAND | wxALL, 5);
  mainGrid->Add(searchBox, 1, wxEXPAND | wxALL, 5);

  SetSizer(mainGrid);
  Layout();

  // The handlers are virtual, so calls through these member pointers reach a derived dialog's
  // overrides.
  findButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(PreviewReport::OnFindClicked),
                      nullptr, this);
  closeButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(PreviewReport::OnCloseClicked),
                       nullptr, this);
}

// Unbinds the handlers that the constructor connected while the buttons, child windows of the
// dialog, still exist.
PreviewReport::~PreviewReport() {
  findButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(PreviewReport::OnFindClicked),
                         nullptr, this);
  closeButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(PreviewReport::OnCloseClicked),
                          nullptr, this);
}
