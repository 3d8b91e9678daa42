// The generated dialog bases: controls, layout and bindings (see
// guidialogs.h).
#include "guidialogs.h"

#include "guibuild.h"
#include "guiids.h"
#include "guilayout.h"
#include "guiwindow.h"
#include "uitext.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statline.h>

namespace {

// Point size of the "O programie" title font; the other font arguments stay at their defaults,
// with no underline and no face name.
constexpr int kAboutTitlePointSize = 14;
// Minimum height of the description field, in pixels; its width is left to the sizer (-1), and
// proportion 1 lets it grow taller than this.
constexpr int kAboutDescriptionHeight = 100;
// Border on the left and right only, shared by the version line and the description so their edges
// line up.
constexpr int kAboutTextMargin = 10;
// Upper end of the gauge, so a value from 0 to 100 maps straight onto the bar.
constexpr int kProgressRange = 100;
// Minimum width of the unique-number field; the height of -1 stays at the field's own.
constexpr int kUniqueNumberFieldWidth = 150;
// "Parametry raportu": room above the buttons and below the check box.
constexpr int kOptionsMargin = 16;

// Every generated button has the default position and size, no style and the window name "button";
// only the id and the label differ.
wxButton* NewButton(wxWindow* parent, wxWindowID id, const wxString& label) {
  return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
}

// The last steps of every generated dialog: its sizer, its layout, at least
// the size its content needs, centred on its owner, and kept there when
// shown.
void FinishDialog(wxDialog* dialog, wxSizer* sizer) {
  // The sizer must belong to the dialog before Layout can place anything, and the layout must
  // exist before the best size is measured.
  dialog->SetSizer(sizer);
  dialog->Layout();
  GrowToBestSize(dialog);
  // Centring uses the dialog's current size, so it comes after the growth; a later size change
  // would leave the dialog off centre, which is why SposobRaportu centres a second time.
  dialog->Centre(wxBOTH);
  KeepPlacementWhenShown(dialog);
}

}  // namespace

// ---------------------------------------------------------------------------

AboutMain::AboutMain(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  // Everything is stacked top to bottom: logo row, title, version, line, description, spacer,
  // close button.
  wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);

  // The logo sits between two equal stretch spacers, so it stays centred however wide the dialog
  // gets.
  wxBoxSizer* logoRow = new wxBoxSizer(wxHORIZONTAL);
  AddStretch(logoRow);
  m_logo = new wxStaticBitmap(this, ID_ABOUT_LOGO, wxNullBitmap, wxDefaultPosition, wxDefaultSize, 0,
                              "staticBitmap");
  logoRow->Add(m_logo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  AddStretch(logoRow);
  // The row expands to the full width; with no side flag the border value of 2 applies to no side,
  // as in the other "wxEXPAND, 5" items below.
  mainSizer->Add(logoRow, 0, wxEXPAND, 2);

  // Centred text with wrapping off, so the label's width is that of its single line.
  m_titleLabel = NewLabel(this, TR("DUNMAR KOLMARIS"), wxALIGN_CENTRE);
  m_titleLabel->SetFont(wxFont(kAboutTitlePointSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                               wxFONTWEIGHT_NORMAL, false, wxEmptyString));
  mainSizer->Add(m_titleLabel, 0, wxALL | wxEXPAND, 1);

  // Starts with a fixed placeholder text and is centred like the title.
  m_versionLabel = NewLabel(this, TR("MyLabel"), wxALIGN_CENTRE);
  // The version line and the description keep clear of the box's sides.
  mainSizer->Add(m_versionLabel, 0, wxLEFT | wxRIGHT | wxEXPAND, kAboutTextMargin);

  m_line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine");
  mainSizer->Add(m_line, 0, wxALL | wxEXPAND, 1);

  // Multi-line and without a border, so a long text wraps or scrolls inside the dialog instead of
  // widening it.
  m_description = new wxTextCtrl(this, ID_ABOUT_DESCRIPTION, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE, wxDefaultValidator, "text");
  // The button-face colour makes the read-only text blend into the dialog's background rather than
  // look like an input field.
  m_description->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // Tab passes the description by, as NewField does for single-line read-only fields; this field
  // is built directly because NewField never makes a multi-line one.
  m_description->DisableFocusFromKeyboard();
  m_description->SetMinSize(wxSize(-1, kAboutDescriptionHeight));
  // Proportion 1: the description shares the spare height with the stretch spacer added next, half
  // each.
  mainSizer->Add(m_description, 1, wxLEFT | wxRIGHT | wxEXPAND, kAboutTextMargin);

  AddStretch(mainSizer);
  // A fixed id of its own rather than the toolkit's cancel id, so the button closes nothing by
  // itself; OnCloseClicked has to do it.
  m_closeButton = NewButton(this, ID_ABOUT_CLOSE, TR("Zamknij"));
  mainSizer->Add(m_closeButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 2);

  FinishDialog(this, mainSizer);

  // The handlers are virtual, so the overrides of a derived dialog are the ones that run; the base
  // bodies only skip the event.
  Connect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(AboutMain::OnInitDialog));
  m_closeButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(AboutMain::OnCloseClicked),
                         nullptr, this);
}

// The destructor body runs before the base destructor destroys the children, so the buttons still
// exist when they are disconnected here.
AboutMain::~AboutMain() {
  Disconnect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(AboutMain::OnInitDialog));
  m_closeButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(AboutMain::OnCloseClicked),
                            nullptr, this);
}

// ---------------------------------------------------------------------------

DialogKonfiguracji::DialogKonfiguracji(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);
  // One column, two rows: the label above, then the field with its button; column 0 growable lets
  // the row follow the dialog's width.
  wxFlexGridSizer* outerGrid = NewGrid(2, 1);
  outerGrid->AddGrowableCol(0);

  m_pathLabel = AddLabel(outerGrid, this, TR(L"Ścieżka domyślna nośników"), wxALL, 5);

  // Column 0 grows, so the path field takes the width and "Wybierz" keeps its natural size.
  wxFlexGridSizer* innerGrid = NewGrid(2, 2);
  innerGrid->AddGrowableCol(0);
  // Style 0: an editable single-line field, unlike the read-only ones of ShowDocument.
  m_pathText = NewField(this, ID_CONFIG_PATH, 0);
  innerGrid->Add(m_pathText, 0, wxALL | wxEXPAND, 2);
  m_browseButton = NewButton(this, ID_CONFIG_BROWSE, TR("Wybierz"));
  innerGrid->Add(m_browseButton, 0, wxALL, 2);
  outerGrid->Add(innerGrid, 1, wxEXPAND, 5);
  // Proportion 1: the grids take any extra height, keeping the button row at the bottom.
  mainSizer->Add(outerGrid, 1, wxEXPAND, 5);

  wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  m_acceptButton = NewButton(this, ID_CONFIG_ACCEPT, TR(L"Zatwierdź"));
  buttonRow->Add(m_acceptButton, 0, wxALL, 5);
  // The stretch pushes "Zatwierdź" to the left edge and "Anuluj" to the right.
  AddStretch(buttonRow);
  // No handler is connected for this button: the cancel id ends the dialog with wxID_CANCEL, and
  // Escape does the same.
  m_cancelButton = NewButton(this, wxID_CANCEL, TR("Anuluj"));
  buttonRow->Add(m_cancelButton, 0, wxALL, 5);
  mainSizer->Add(buttonRow, 0, wxEXPAND, 5);

  FinishDialog(this, mainSizer);

  Connect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(DialogKonfiguracji::OnInitDialog));
  m_browseButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                          wxCommandEventHandler(DialogKonfiguracji::OnBrowseClicked), nullptr, this);
  m_acceptButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                          wxCommandEventHandler(DialogKonfiguracji::OnAcceptClicked), nullptr, this);
}

DialogKonfiguracji::~DialogKonfiguracji() {
  Disconnect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(DialogKonfiguracji::OnInitDialog));
  m_browseButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(DialogKonfiguracji::OnBrowseClicked), nullptr, this);
  m_acceptButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(DialogKonfiguracji::OnAcceptClicked), nullptr, this);
}

// ---------------------------------------------------------------------------

NosnikDialog::NosnikDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);
  // Proportion 1 on the message gives it all spare height, so the buttons stay at the bottom.
  m_messageLabel = NewLabel(this, TR("MyLabel"));
  mainSizer->Add(m_messageLabel, 1, wxALL | wxEXPAND, 5);

  wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  // Two stretches among three buttons put them at the left, in the centre and at the right.
  m_changePathButton = NewButton(this, ID_MEDIUM_CHANGE_PATH, TR(L"Zmień ścieżkę"));
  buttonRow->Add(m_changePathButton, 0, wxALL, 5);
  AddStretch(buttonRow);
  m_retryButton = NewButton(this, ID_MEDIUM_RETRY, TR(L"Ponów próbę"));
  buttonRow->Add(m_retryButton, 0, wxALL, 5);
  AddStretch(buttonRow);
  // With its own id this button does not end the dialog by itself; until OnCancelClicked is
  // overridden, a click only skips the event.
  m_cancelButton = NewButton(this, ID_MEDIUM_CANCEL, TR("Anuluj"));
  buttonRow->Add(m_cancelButton, 0, wxALL, 5);
  mainSizer->Add(buttonRow, 0, wxEXPAND, 5);

  FinishDialog(this, mainSizer);

  Connect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(NosnikDialog::OnInitDialog));
  m_changePathButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                              wxCommandEventHandler(NosnikDialog::OnChangePathClicked), nullptr, this);
  m_retryButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(NosnikDialog::OnRetryClicked),
                         nullptr, this);
  m_cancelButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(NosnikDialog::OnCancelClicked),
                          nullptr, this);
}

NosnikDialog::~NosnikDialog() {
  Disconnect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(NosnikDialog::OnInitDialog));
  m_changePathButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                                 wxCommandEventHandler(NosnikDialog::OnChangePathClicked), nullptr, this);
  m_retryButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(NosnikDialog::OnRetryClicked),
                            nullptr, this);
  m_cancelButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(NosnikDialog::OnCancelClicked), nullptr, this);
}

// ---------------------------------------------------------------------------

ProgressBar::ProgressBar(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);
  // wxGA_SMOOTH asks for a continuous bar rather than segments where the platform supports it.
  m_gauge = new wxGauge(this, ID_PROGRESS_GAUGE, kProgressRange, wxDefaultPosition, wxDefaultSize,
                        wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "gauge");
  mainSizer->Add(m_gauge, 0, wxALL | wxEXPAND, 5);
  // Centred under the gauge, which spans the full width.
  m_abortButton = NewButton(this, ID_PROGRESS_ABORT, TR("Przerwij"));
  mainSizer->Add(m_abortButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  FinishDialog(this, mainSizer);

  // Only the abort click is bound; unlike the other dialogs, this one has no init-dialog handler.
  m_abortButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(ProgressBar::OnAbortClicked),
                         nullptr, this);
}

ProgressBar::~ProgressBar() {
  m_abortButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(ProgressBar::OnAbortClicked),
                            nullptr, this);
}

// ---------------------------------------------------------------------------

PreviewPozycja::PreviewPozycja(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);
  // No length limit is set: a multi-line field has none under GTK.
  m_text = new wxTextCtrl(this, ID_SALE_LINE_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
  // A fixed-pitch font at the normal font's point size, so text laid out in columns stays aligned.
  m_text->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                         wxFONTWEIGHT_NORMAL, false, wxEmptyString));
  // The text takes all spare room; the button keeps its natural size.
  mainSizer->Add(m_text, 1, wxALL | wxEXPAND, 2);
  m_closeButton = NewButton(this, wxID_CANCEL, TR("Zamknij"));
  mainSizer->Add(m_closeButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 2);

  // Nothing is connected, so no destructor is needed to disconnect anything.
  FinishDialog(this, mainSizer);
}

// ---------------------------------------------------------------------------

SposobRaportu::SposobRaportu(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  // Clears any minimum and maximum size before the layout sets the size.
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);
  // Top spacer; together with the bottom one at the end it centres the rows vertically.
  AddStretch(mainSizer);

  // The four buttons spread evenly across the width.
  wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  AddStretch(buttonRow);
  m_saveButton = NewButton(this, ID_OUTPUT_FILE, TR("Zapis do pliku"));
  buttonRow->Add(m_saveButton, 0, wxALL, 1);
  AddStretch(buttonRow);
  m_printButton = NewButton(this, ID_OUTPUT_PRINT, TR("Wydruk"));
  buttonRow->Add(m_printButton, 0, wxALL, 1);
  AddStretch(buttonRow);
  m_previewButton = NewButton(this, ID_OUTPUT_PREVIEW, TR(L"Podgląd"));
  // Disabled when created; Enable(true) is needed before "Podgląd" can be clicked.
  m_previewButton->Enable(false);
  buttonRow->Add(m_previewButton, 0, wxALL, 1);
  AddStretch(buttonRow);
  m_cancelButton = NewButton(this, ID_OUTPUT_CANCEL, TR("Anuluj"));
  buttonRow->Add(m_cancelButton, 0, wxALL, 1);
  AddStretch(buttonRow);
  // The rows keep their own height: the spacers above and below them
  // share the free room, so the rows stand in the middle (rows that grew
  // too would make the sizer's minimum height four rows' high, with an
  // empty band above the buttons).
  mainSizer->Add(buttonRow, 0, wxEXPAND, 5);

  wxBoxSizer* checkRow = new wxBoxSizer(wxHORIZONTAL);
  // Two stretches centre the check box across the width.
  AddStretch(checkRow);
  m_noGraphicsCheck = new wxCheckBox(this, wxID_ANY, TR(L"Nie drukuj grafik i kodów kreskowych"));
  checkRow->Add(m_noGraphicsCheck, 0, wxALL, 5);
  AddStretch(checkRow);
  mainSizer->Add(checkRow, 0, wxEXPAND, 5);
  // Bottom spacer, the counterpart of the top one.
  AddStretch(mainSizer);

  FinishDialog(this, mainSizer);
  // One size at every opening: the design's width as the inside's, and the
  // rows' height with a margin the two spacers share out. The design's
  // outer height would give an inside that depends on whether the toolkit
  // already knew the window manager's decorations when the dialog was
  // built.
  const wxSize content = mainSizer->GetMinSize();
  // Width is the larger of the design width and the content width, height is the rows plus the
  // margin: for size.x 400 and content 350 x 60, the inside is 400 x 76, and the two spacers get 8
  // each; for content 450 wide, the width becomes 450.
  SetClientSize(wxSize(std::max(size.x, content.x), content.y + kOptionsMargin));
  // The new client size must be laid out again, or the rows would stay where FinishDialog put
  // them.
  Layout();
  // Centres again, because the size changed after FinishDialog centred the dialog.
  Centre(wxBOTH);

  m_saveButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                        wxCommandEventHandler(SposobRaportu::OnSaveToFileClicked), nullptr, this);
  m_printButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(SposobRaportu::OnPrintClicked),
                         nullptr, this);
  m_previewButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(SposobRaportu::OnPreviewClicked), nullptr, this);
  m_cancelButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(SposobRaportu::OnCancelClicked),
                          nullptr, this);
}

SposobRaportu::~SposobRaportu() {
  m_saveButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(SposobRaportu::OnSaveToFileClicked), nullptr, this);
  m_printButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                            wxCommandEventHandler(SposobRaportu::OnPrintClicked), nullptr, this);
  m_previewButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                              wxCommandEventHandler(SposobRaportu::OnPreviewClicked), nullptr, this);
  m_cancelButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(SposobRaportu::OnCancelClicked), nullptr, this);
}

// ---------------------------------------------------------------------------

ShowDocument::ShowDocument(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  // Kept as a member, unlike the other dialogs' main sizers, so that a derived dialog can reach
  // it.
  m_mainSizer = new wxBoxSizer(wxVERTICAL);

  // Zero rows: the grid adds a row for every two items; column 1, the fields, takes the spare
  // width.
  wxFlexGridSizer* fieldGrid = NewGrid(0, 2);
  fieldGrid->AddGrowableCol(1);
  // Each call adds a label and then its read-only field, so every pair fills one grid row from
  // left to right.
  const auto addRow = [&](wxStaticText*& label, const wxString& text, wxTextCtrl*& field, wxWindowID fieldId,
                          int flags) {
    label = AddLabel(fieldGrid, this, text, wxALL, 5);
    field = NewField(this, fieldId, wxTE_READONLY);
    fieldGrid->Add(field, 0, flags, 1);
  };
  // Date and kind expand to the column's width, while volume and unique number keep their own
  // width.
  addRow(m_dateLabel, TR("Data dokumentu"), m_dateText, ID_VIEW_DATE, wxALL | wxEXPAND);
  addRow(m_volumeLabel, TR(L"Numer nośnika"), m_volumeText, ID_VIEW_VOLUME, wxALL);
  addRow(m_uniqueNumberLabel, TR("Numer unikatowy"), m_uniqueNumberText, ID_VIEW_UNIQUE_NUMBER, wxALL);
  // Must follow the row that creates m_uniqueNumberText, because the pointer is set by that call.
  SetDesignMinSize(m_uniqueNumberText, wxSize(kUniqueNumberFieldWidth, -1));
  addRow(m_kindLabel, TR("Rodzaj dokumentu"), m_kindText, ID_VIEW_KIND, wxALL | wxEXPAND);
  m_mainSizer->Add(fieldGrid, 0, wxEXPAND, 5);

  m_viewSizer = new wxBoxSizer(wxVERTICAL);
  // Proportion 1: the view area takes all spare height between the fields and the close button.
  m_mainSizer->Add(m_viewSizer, 1, wxEXPAND, 5);

  wxBoxSizer* buttonBox = new wxBoxSizer(wxVERTICAL);
  m_closeButton = NewButton(this, ID_VIEW_CLOSE, TR("Zamknij"));
  buttonBox->Add(m_closeButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  m_mainSizer->Add(buttonBox, 0, wxEXPAND, 5);

  FinishDialog(this, m_mainSizer);

  // OnClose's base body skips the event, which leaves the default close handling in place until a
  // derived class overrides it.
  Connect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(ShowDocument::OnClose));
  Connect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(ShowDocument::OnInitDialog));
  m_closeButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(ShowDocument::OnCloseClicked),
                         nullptr, this);
}

ShowDocument::~ShowDocument() {
  Disconnect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(ShowDocument::OnClose));
  Disconnect(wxEVT_INIT_DIALOG, wxInitDialogEventHandler(ShowDocument::OnInitDialog));
  m_closeButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(ShowDocument::OnCloseClicked),
                            nullptr, this);
}
