// Controls, layout and event bindings of the main dialog.
#include "maindialog.h"

#include "guilayout.h"
#include "guiwindow.h"
#include "uitext.h"

#include <wx/settings.h>

#include <algorithm>
#include <initializer_list>

namespace {

// The space between the dialog's border and what it holds, on every side.
constexpr int kDialogMargin = 6;

// Flexible in both directions; rows and columns that are not growable keep
// their size.
wxFlexGridSizer* NewFlexGrid(int rows, int cols) {
  // Cells fill row by row, and the column count sets where a new row begins, so in a 2 by 6 grid
  // the first six Add calls make the top row. Both gaps are zero; spacing comes from each item's
  // own border.
  wxFlexGridSizer* grid = new wxFlexGridSizer(rows, cols, 0, 0);
  grid->SetFlexibleDirection(wxBOTH);
  grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
  return grid;
}

// Entries keep the order given and the first is selected, so a selection index is a position in
// that list.
wxChoice* NewChoice(wxWindow* parent, wxWindowID id, std::initializer_list<wxString> entries) {
  wxArrayString texts;
  for (const wxString& entry : entries) texts.Add(entry);
  wxChoice* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, texts, 0);
  choice->SetSelection(0);
  return choice;
}

wxStaticText* NewLabel(wxWindow* parent, const wxString& text) {
  wxStaticText* label = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0);
  // Wrap(-1) turns wrapping off, so the label stays on one line as wide as its text.
  label->Wrap(-1);
  return label;
}

// The panel takes ownership of the sizer. Layout places the controls, and Fit sizes the panel to
// what the sizer needs, so a parent sizer the panel is later added to sees that size.
void Panel(wxPanel* panel, wxSizer* sizer) {
  panel->SetSizer(sizer);
  panel->Layout();
  sizer->Fit(panel);
}

}  // namespace

// Builds the dialog top to bottom in one vertical sizer: the device grid, a line, the row of the
// three steps and the closing row. Every control is created with the dialog or one of its panels
// as parent, and the parent destroys its children.
MainDialog::MainDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  // These window-size hints hold only until the sizer's needs are known; they are cleared below
  // before the client size is fixed.
  SetSizeHints(size, size);

  m_mainSizer = new wxBoxSizer(wxVERTICAL);

  // Device, protocol, connection and its parameters.
  wxFlexGridSizer* deviceGrid = NewFlexGrid(4, 2);
  // Column 1, which holds the controls, takes any extra width; the label column keeps its own.
  deviceGrid->AddGrowableCol(1);

  m_deviceLabel = NewLabel(this, TR(L"Rodzaj urządzenia"));
  deviceGrid->Add(m_deviceLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  wxBoxSizer* deviceRow = new wxBoxSizer(wxHORIZONTAL);
  m_deviceChoice = new wxChoice(this, kIdDeviceChoice, wxDefaultPosition, wxDefaultSize, wxArrayString(), 0);
  m_deviceChoice->SetSelection(0);
  // With proportions 2 and 1, spare width is shared two to one between the choice and the spacer:
  // 300 spare pixels go 200 and 100. The protocol row below is split the same way, so both
  // controls line up.
  deviceRow->Add(m_deviceChoice, 2, wxALL, 2);
  deviceRow->Add(0, 0, 1, wxEXPAND, 5);
  deviceGrid->Add(deviceRow, 1, wxEXPAND, 5);

  m_protocolLabel = NewLabel(this, TR(L"Protokół komunikacyjny"));
  deviceGrid->Add(m_protocolLabel, 0, wxALL, 5);
  wxBoxSizer* protocolRow = new wxBoxSizer(wxHORIZONTAL);
  m_protocolText =
      new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  // The button-face background sets the read-only field apart from the editable ones.
  m_protocolText->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // Read-only: Tab passes it by.
  m_protocolText->DisableFocusFromKeyboard();
  protocolRow->Add(m_protocolText, 2, wxEXPAND | wxALL, 2);
  protocolRow->Add(0, 0, 1, wxEXPAND, 5);
  deviceGrid->Add(protocolRow, 1, wxEXPAND, 5);

  m_connectionLabel = NewLabel(this, TR(L"Sposób podłączenia"));
  deviceGrid->Add(m_connectionLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_connectionChoice =
      new wxChoice(this, kIdConnectionChoice, wxDefaultPosition, wxDefaultSize, wxArrayString(), 0);
  m_connectionChoice->SetSelection(0);
  // Added straight to the grid without wxEXPAND, so it keeps its own width instead of filling the
  // column like the rows above.
  deviceGrid->Add(m_connectionChoice, 0, wxALL, 2);

  m_parametersLabel = NewLabel(this, TR(L"Parametry połączenia"));
  deviceGrid->Add(m_parametersLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // Two rows, serial then TCP, each a label and its panel; column 1 grows as in the device grid.
  wxFlexGridSizer* parametersGrid = NewFlexGrid(2, 2);
  parametersGrid->AddGrowableCol(1);

  m_serialLabel = NewLabel(this, TR("Port szeregowy"));
  parametersGrid->Add(m_serialLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_serialPanel = new wxPanel(this, kIdSerialPanel, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  // Six columns: labels in the first row and their controls in the second, in the same order.
  // Columns 0 (port) and 3 (parity) share any extra width, and only their controls carry wxEXPAND
  // to fill it.
  wxFlexGridSizer* serialGrid = NewFlexGrid(2, 6);
  serialGrid->AddGrowableCol(0);
  serialGrid->AddGrowableCol(3);
  m_portLabel = NewLabel(m_serialPanel, TR("Port"));
  serialGrid->Add(m_portLabel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 1);
  m_speedLabel = NewLabel(m_serialPanel, TR(L"Szybkość"));
  serialGrid->Add(m_speedLabel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 1);
  m_bitsLabel = NewLabel(m_serialPanel, TR("Bity"));
  serialGrid->Add(m_bitsLabel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 1);
  m_parityLabel = NewLabel(m_serialPanel, TR("Parz."));
  serialGrid->Add(m_parityLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 1);
  m_stopLabel = NewLabel(m_serialPanel, TR("Stop"));
  serialGrid->Add(m_stopLabel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 1);
  m_flowLabel = NewLabel(m_serialPanel, TR("Kontrola"));
  serialGrid->Add(m_flowLabel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 1);
  m_portChoice =
      new wxChoice(m_serialPanel, kIdPortChoice, wxDefaultPosition, wxDefaultSize, wxArrayString(), 0);
  m_portChoice->SetSelection(0);
  // SetDesignMinSize is applied to each serial choice except the flow choice.
  SetDesignMinSize(m_portChoice, wxSize(60, -1));
  serialGrid->Add(m_portChoice, 0, wxEXPAND | wxALL, 1);
  // The selected index follows this order: 0 is 115200, 4 is 9600 and 7 is 1200. The other choices
  // below work the same way, with index 0 as their default.
  m_speedChoice = NewChoice(
      m_serialPanel, kIdSpeedChoice,
      {TR("115200"), TR("57600"), TR("38400"), TR("19200"), TR("9600"), TR("4800"), TR("2400"), TR("1200")});
  SetDesignMinSize(m_speedChoice, wxSize(70, -1));
  serialGrid->Add(m_speedChoice, 0, wxALL, 1);
  m_bitsChoice = NewChoice(m_serialPanel, kIdBitsChoice, {TR("8"), TR("7")});
  SetDesignMinSize(m_bitsChoice, wxSize(35, -1));
  serialGrid->Add(m_bitsChoice, 0, wxALL, 1);
  m_parityChoice = NewChoice(m_serialPanel, kIdParityChoice, {TR("Brak"), TR("Parz."), TR("Niep.")});
  SetDesignMinSize(m_parityChoice, wxSize(50, -1));
  serialGrid->Add(m_parityChoice, 0, wxEXPAND | wxALL, 1);
  m_stopChoice = NewChoice(m_serialPanel, kIdStopChoice, {TR("1"), TR("2")});
  SetDesignMinSize(m_stopChoice, wxSize(35, -1));
  serialGrid->Add(m_stopChoice, 0, wxALL, 1);
  m_flowChoice = NewChoice(m_serialPanel, kIdFlowChoice, {TR("RTS/CTS"), TR("Brak"), TR("XON/XOFF")});
  serialGrid->Add(m_flowChoice, 0, wxALL, 1);
  Panel(m_serialPanel, serialGrid);
  parametersGrid->Add(m_serialPanel, 1, wxEXPAND | wxALL, 1);

  m_tcpLabel = NewLabel(this, TR("TCP/IP"));
  parametersGrid->Add(m_tcpLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_tcpPanel = new wxPanel(this, kIdTcpPanel, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  // One row of five cells: IP label, address, port label, port field and the spin button beside
  // it.
  wxFlexGridSizer* tcpGrid = NewFlexGrid(1, 5);
  m_ipLabel = NewLabel(m_tcpPanel, TR("IP"));
  tcpGrid->Add(m_ipLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_ipText = new wxTextCtrl(m_tcpPanel, kIdIpText, TR("192.168.1.100"), wxDefaultPosition, wxDefaultSize, 0);
  // Wide enough for any dotted address.
  m_ipText->SetMinSize(m_ipText->GetSizeFromTextSize(m_ipText->GetTextExtent("255.255.255.255").x));
  tcpGrid->Add(m_ipText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_tcpPortLabel = NewLabel(m_tcpPanel, TR("Port"));
  tcpGrid->Add(m_tcpPortLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_tcpPortText = new wxTextCtrl(m_tcpPanel, kIdTcpPortText, TR("1000"), wxDefaultPosition, wxDefaultSize, 0);
  // Equal minimum and maximum hold the port field at 60 pixels wide, whatever the grid offers.
  m_tcpPortText->SetMinSize(wxSize(60, -1));
  m_tcpPortText->SetMaxSize(wxSize(60, -1));
  tcpGrid->Add(m_tcpPortText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // The text field and this spin button are bound to OnPortTextChanged and OnPortSpin below.
  m_tcpPortSpin =
      new wxSpinButton(m_tcpPanel, kIdTcpPortSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  tcpGrid->Add(m_tcpPortSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 1);
  Panel(m_tcpPanel, tcpGrid);
  parametersGrid->Add(m_tcpPanel, 1, wxEXPAND | wxALL, 0);

  deviceGrid->Add(parametersGrid, 1, wxEXPAND, 5);
  // No bottom margin here, because the horizontal line below brings its own margin on every side.
  m_mainSizer->Add(deviceGrid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kDialogMargin);

  m_line1 = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  m_mainSizer->Add(m_line1, 0, wxEXPAND | wxALL, kDialogMargin);

  // The three steps: 1. read or load, 2. run the report, 3. its output.
  wxBoxSizer* stepsRow = new wxBoxSizer(wxHORIZONTAL);

  // The three step columns get proportion 1 each, so extra width is split equally, while the
  // vertical lines between them keep their own width.
  wxBoxSizer* step1Row = new wxBoxSizer(wxHORIZONTAL);
  m_step1Label = NewLabel(this, TR("1."));
  step1Row->Add(m_step1Label, 0, wxALL, 5);
  wxBoxSizer* step1Column = new wxBoxSizer(wxVERTICAL);
  m_readButton = new wxButton(this, kIdReadButton, TR(L"Odczytaj dane z urządzenia"), wxDefaultPosition,
                              wxDefaultSize, 0);
  step1Column->Add(m_readButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  m_line2 = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  step1Column->Add(m_line2, 0, wxEXPAND | wxALL, 5);
  m_loadButton =
      new wxButton(this, kIdLoadButton, TR("Wczytaj dane z pliku"), wxDefaultPosition, wxDefaultSize, 0);
  step1Column->Add(m_loadButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  step1Row->Add(step1Column, 1, wxEXPAND, 5);
  stepsRow->Add(step1Row, 1, wxEXPAND, 5);

  m_line3 = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL);
  stepsRow->Add(m_line3, 0, wxEXPAND | wxALL, 5);

  wxBoxSizer* reportColumn = new wxBoxSizer(wxVERTICAL);
  // Steps 2 and 3 sit on their own panels, which parent their controls, while the step 1 buttons
  // are children of the dialog itself.
  m_reportPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* reportSizer = new wxBoxSizer(wxVERTICAL);
  wxBoxSizer* step2Row = new wxBoxSizer(wxHORIZONTAL);
  m_step2Label = NewLabel(m_reportPanel, TR("2."));
  step2Row->Add(m_step2Label, 0, wxALL, 5);
  m_runReportButton = new wxButton(m_reportPanel, kIdRunReportButton, TR("Wykonaj raport okresowy"),
                                   wxDefaultPosition, wxDefaultSize, 0);
  step2Row->Add(m_runReportButton, 0, wxALL, 5);
  reportSizer->Add(step2Row, 0, wxEXPAND, 5);
  // Index 0 is by numbers and index 1 by dates. One column stacks the two options, and the first
  // is selected.
  const wxString reportKinds[] = {TR(L"Według numerów"), TR(L"Według dat")};
  m_reportKindRadio = new wxRadioBox(m_reportPanel, kIdReportKindRadio, TR(L"Wybór raportów"),
                                     wxDefaultPosition, wxDefaultSize, 2, reportKinds, 1, wxRA_SPECIFY_COLS);
  m_reportKindRadio->SetSelection(0);
  reportSizer->Add(m_reportKindRadio, 0, wxEXPAND | wxALL, 5);
  m_detailedCheck = new wxCheckBox(m_reportPanel, kIdDetailedCheck, TR(L"Raport szczegółowy"),
                                   wxDefaultPosition, wxDefaultSize, 0);
  m_detailedCheck->SetValue(true);
  reportSizer->Add(m_detailedCheck, 0, wxALL, 5);

  // Both range panels, dates and numbers, are added to the report sizer and laid out together,
  // each framed by its static border.
  m_datesPanel = new wxPanel(m_reportPanel, kIdDatesPanel, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxBORDER_STATIC);
  wxFlexGridSizer* datesGrid = NewFlexGrid(2, 2);
  m_dateFromLabel = NewLabel(m_datesPanel, TR("Data od"));
  datesGrid->Add(m_dateFromLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // wxDefaultDateTime makes the picker start on today's date.
  m_dateFromPicker = new wxDatePickerCtrl(m_datesPanel, kIdDateFromPicker, wxDefaultDateTime,
                                          wxDefaultPosition, wxDefaultSize, wxDP_DEFAULT);
  datesGrid->Add(m_dateFromPicker, 0, wxALL, 5);
  m_dateToLabel = NewLabel(m_datesPanel, TR("Data do"));
  datesGrid->Add(m_dateToLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_dateToPicker = new wxDatePickerCtrl(m_datesPanel, kIdDateToPicker, wxDefaultDateTime, wxDefaultPosition,
                                        wxDefaultSize, wxDP_DEFAULT);
  datesGrid->Add(m_dateToPicker, 0, wxALL, 5);
  Panel(m_datesPanel, datesGrid);
  reportSizer->Add(m_datesPanel, 0, wxEXPAND | wxALL, 5);

  m_numbersPanel = new wxPanel(m_reportPanel, kIdNumbersPanel, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxBORDER_STATIC);
  wxFlexGridSizer* numbersGrid = NewFlexGrid(2, 2);
  m_numberFromLabel = NewLabel(m_numbersPanel, TR("Numer od"));
  numbersGrid->Add(m_numberFromLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_numberFromText =
      new wxTextCtrl(m_numbersPanel, kIdNumberFromText, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
  numbersGrid->Add(m_numberFromText, 0, wxALL, 5);
  m_numberToLabel = NewLabel(m_numbersPanel, TR("Numer do"));
  numbersGrid->Add(m_numberToLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_numberToText =
      new wxTextCtrl(m_numbersPanel, kIdNumberToText, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
  numbersGrid->Add(m_numberToText, 0, wxALL, 5);
  Panel(m_numbersPanel, numbersGrid);
  reportSizer->Add(m_numbersPanel, 0, wxEXPAND | wxALL, 5);

  Panel(m_reportPanel, reportSizer);
  reportColumn->Add(m_reportPanel, 1, wxEXPAND | wxALL, 0);
  stepsRow->Add(reportColumn, 1, wxEXPAND, 5);

  m_line4 = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL);
  stepsRow->Add(m_line4, 0, wxEXPAND | wxALL, 5);

  wxBoxSizer* outputColumn = new wxBoxSizer(wxVERTICAL);
  m_outputPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* outputRow = new wxBoxSizer(wxHORIZONTAL);
  m_step3Label = NewLabel(m_outputPanel, TR("3."));
  outputRow->Add(m_step3Label, 0, wxALL, 5);
  wxBoxSizer* outputButtons = new wxBoxSizer(wxVERTICAL);
  m_previewButton = new wxButton(m_outputPanel, kIdPreviewButton, TR(L"Podgląd raportu"), wxDefaultPosition,
                                 wxDefaultSize, 0);
  outputButtons->Add(m_previewButton, 0, wxALL, 5);
  m_printButton =
      new wxButton(m_outputPanel, kIdPrintButton, TR("Wydruk raportu"), wxDefaultPosition, wxDefaultSize, 0);
  outputButtons->Add(m_printButton, 0, wxALL, 5);
  m_saveButton =
      new wxButton(m_outputPanel, kIdSaveButton, TR("Zapis raportu"), wxDefaultPosition, wxDefaultSize, 0);
  outputButtons->Add(m_saveButton, 0, wxALL, 5);
  outputRow->Add(outputButtons, 1, wxEXPAND, 5);
  Panel(m_outputPanel, outputRow);
  outputColumn->Add(m_outputPanel, 1, wxEXPAND | wxALL, 0);
  stepsRow->Add(outputColumn, 1, wxEXPAND, 5);

  // The steps row takes all extra height of the dialog and has side margins only.
  m_mainSizer->Add(stepsRow, 1, wxEXPAND | wxLEFT | wxRIGHT, kDialogMargin);

  // Closing and the version. The label fills the rest of the row and shows
  // its text right-aligned (a right alignment flag is not accepted in a
  // horizontal row).
  wxBoxSizer* bottomRow = new wxBoxSizer(wxHORIZONTAL);
  m_closeButton = new wxButton(this, kIdCloseButton, TR("Zamknij"), wxDefaultPosition, wxDefaultSize, 0);
  bottomRow->Add(m_closeButton, 0, wxALL, 5);
  // The spacer and the version label each have proportion 1, so they split the spare width
  // equally. wxST_NO_AUTORESIZE keeps the label at its sizer width when its text changes, and
  // wxALIGN_RIGHT puts the text at its right edge.
  bottomRow->Add(0, 0, 1, wxEXPAND | wxBOTTOM, 5);
  m_versionLabel = new wxStaticText(this, kIdVersionLabel, TR("MyLabel"), wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  m_versionLabel->Wrap(-1);
  m_versionLabel->SetFont(
      wxFont(7, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxT("Tahoma")));
  bottomRow->Add(m_versionLabel, 1, wxALL | wxALIGN_BOTTOM, 1);
  m_mainSizer->Add(bottomRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kDialogMargin);

  // SetSizer hands the main sizer to the dialog, which deletes it with the window.
  SetSizer(m_mainSizer);
  // The given size, or what the controls need where that is more, fixed as
  // a client size: fixed as a window size, the window manager's decorations
  // would take their room from the controls.
  const wxSize given = WindowToClientSize(size);
  const wxSize needed = m_mainSizer->GetMinSize();
  // With a given client size of 580 by 360 and a sizer minimum of 620 by 340, fixed is 620 by 360.
  const wxSize fixed(std::max(given.x, needed.x), std::max(given.y, needed.y));
  // The window-size hints set at the start would still bound the window; clearing them leaves only
  // the client limits below.
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  SetMinClientSize(fixed);
  SetMaxClientSize(fixed);
  // Equal minimum and maximum make the client size fixed; SetClientSize applies it, and Layout
  // places the controls within it.
  SetClientSize(fixed);
  Layout();
  Centre(wxBOTH);
  KeepPlacementWhenShown(this);

  // Every binding made here has a matching Disconnect in the destructor, so a new binding needs
  // both. Child controls pass this as the event sink, so their handlers run on the dialog.
  Connect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MainDialog::OnClose));
  Connect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(MainDialog::OnInitDialog));
  Connect(wxEVT_SIZE, wxSizeEventHandler(MainDialog::OnSize));
  m_deviceChoice->Connect(wxEVT_COMMAND_CHOICE_SELECTED, wxCommandEventHandler(MainDialog::OnDeviceSelected),
                          nullptr, this);
  m_connectionChoice->Connect(wxEVT_COMMAND_CHOICE_SELECTED,
                              wxCommandEventHandler(MainDialog::OnConnectionSelected), nullptr, this);
  m_tcpPortText->Connect(wxEVT_COMMAND_TEXT_UPDATED, wxCommandEventHandler(MainDialog::OnPortTextChanged),
                         nullptr, this);
  m_tcpPortSpin->Connect(wxEVT_SPIN, wxSpinEventHandler(MainDialog::OnPortSpin), nullptr, this);
  m_readButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainDialog::OnReadDeviceClicked),
                        nullptr, this);
  m_loadButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainDialog::OnLoadFileClicked),
                        nullptr, this);
  m_runReportButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(MainDialog::OnRunReportClicked), nullptr, this);
  m_reportKindRadio->Connect(wxEVT_COMMAND_RADIOBOX_SELECTED,
                             wxCommandEventHandler(MainDialog::OnReportKindSelected), nullptr, this);
  m_previewButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainDialog::OnPreviewClicked),
                           nullptr, this);
  m_printButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainDialog::OnPrintClicked),
                         nullptr, this);
  m_saveButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainDialog::OnSaveToFileClicked),
                        nullptr, this);
  m_closeButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainDialog::OnCloseClicked),
                         nullptr, this);
}

// Removes each binding made in the constructor. Disconnect finds a binding by its event type,
// handler, user data and sink, so each call must repeat the arguments of its Connect.
MainDialog::~MainDialog() {
  Disconnect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MainDialog::OnClose));
  Disconnect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(MainDialog::OnInitDialog));
  Disconnect(wxEVT_SIZE, wxSizeEventHandler(MainDialog::OnSize));
  m_deviceChoice->Disconnect(wxEVT_COMMAND_CHOICE_SELECTED,
                             wxCommandEventHandler(MainDialog::OnDeviceSelected), nullptr, this);
  m_connectionChoice->Disconnect(wxEVT_COMMAND_CHOICE_SELECTED,
                                 wxCommandEventHandler(MainDialog::OnConnectionSelected), nullptr, this);
  m_tcpPortText->Disconnect(wxEVT_COMMAND_TEXT_UPDATED, wxCommandEventHandler(MainDialog::OnPortTextChanged),
                            nullptr, this);
  m_tcpPortSpin->Disconnect(wxEVT_SPIN, wxSpinEventHandler(MainDialog::OnPortSpin), nullptr, this);
  m_readButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(MainDialog::OnReadDeviceClicked), nullptr, this);
  m_loadButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainDialog::OnLoadFileClicked),
                           nullptr, this);
  m_runReportButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                                wxCommandEventHandler(MainDialog::OnRunReportClicked), nullptr, this);
  m_reportKindRadio->Disconnect(wxEVT_COMMAND_RADIOBOX_SELECTED,
                                wxCommandEventHandler(MainDialog::OnReportKindSelected), nullptr, this);
  m_previewButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                              wxCommandEventHandler(MainDialog::OnPreviewClicked), nullptr, this);
  m_printButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainDialog::OnPrintClicked),
                            nullptr, this);
  m_saveButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(MainDialog::OnSaveToFileClicked), nullptr, this);
  m_closeButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainDialog::OnCloseClicked),
                            nullptr, this);
}
