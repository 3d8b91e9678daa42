// MainFrame: the frame, its menus, the media panel, the notebook, the status
// bar, the handler bindings and the splitters' one-shot idle handlers (see
// guimainframe.h). The notebook's pages are built in guimainframe_pages.cpp.
#include "guimainframe.h"

#include "guibuild.h"
#include "guiids.h"
#include "guilayout.h"
#include "uitext.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

namespace {

// The frame cannot be made smaller than 600 by 550 pixels, and SetSizeHints in the constructor
// sets no maximum.
const wxSize kMinFrameSize(600, 550);
// A width of -1 leaves the width to the sizer, so only the 18-pixel height is a floor for each
// read-only medium field.
const wxSize kMediumInfoFieldMin(-1, 18);
// A 40-pixel minimum width for both media buttons, with the height left to the toolkit.
const wxSize kMediumButtonMin(40, -1);

}  // namespace

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
  SetSizeHints(kMinFrameSize, wxDefaultSize);

  // The menu items are created with the ID_MENU_* ids, and Bindings connects those ids on the
  // frame, so the items need no handler of their own.
  m_menubar = new wxMenuBar(0);
  m_menuFile = new wxMenu();
  m_menuFile->Append(
      new wxMenuItem(m_menuFile, ID_MENU_CONFIGURATION, TR("&Konfiguracja"), wxEmptyString, wxITEM_NORMAL));
  m_menuFile->Append(new wxMenuItem(m_menuFile, ID_MENU_QUIT, TR(L"&Zakończ"), wxEmptyString, wxITEM_NORMAL));
  m_menubar->Append(m_menuFile, TR("&Plik"));
  m_menuHelp = new wxMenu();
  m_menuHelp->Append(
      new wxMenuItem(m_menuHelp, ID_MENU_ABOUT, TR("&O programie"), wxEmptyString, wxITEM_NORMAL));
  m_menubar->Append(m_menuHelp, TR("Pomo&c"));
  SetMenuBar(m_menubar);

  wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
  m_mediaSplitter =
      new wxSplitterWindow(this, ID_MEDIA_SPLITTER, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH);
  // This is connected here, not through Bindings, because OnMediaSplitterIdle removes it after the
  // splitter's first idle event.
  m_mediaSplitter->Connect(wxEVT_IDLE, wxIdleEventHandler(MainFrame::OnMediaSplitterIdle), nullptr, this);

  // This must come after the splitter exists, because the media panel is the splitter's child and
  // the left window of the split made below.
  BuildMediaPanel();

  m_notebookPane = new wxPanel(m_mediaSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* paneSizer = new wxBoxSizer(wxVERTICAL);
  m_notebook =
      new wxAuiNotebook(m_notebookPane, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
  // The three calls run in tab order; only the sales page is added as the selected page.
  BuildSalesPage();
  BuildDocumentsPage();
  BuildReportsPage();
  paneSizer->Add(m_notebook, 1, wxEXPAND | wxALL, 0);
  SetPanelSizer(m_notebookPane, paneSizer);

  // kMediaSash is applied before the frame has its final size, so the one-shot idle handler sets
  // it again once the window is laid out.
  m_mediaSplitter->SplitVertically(m_mediaPanel, m_notebookPane, kMediaSash);
  frameSizer->Add(m_mediaSplitter, 1, wxEXPAND, 5);

  SetSizer(frameSizer);
  Layout();
  // The status bar has one field with a size grip and is created after Layout.
  m_statusBar = CreateStatusBar(1, wxSTB_SIZEGRIP, ID_STATUS_BAR);
  Centre(wxBOTH);

  // This must stay last, because Bindings reads the pointer of every control, including those the
  // Build*Page calls create; connecting earlier would read members not yet set.
  ConnectHandlers();
}

void MainFrame::BuildMediaPanel() {
  m_mediaPanel = new wxPanel(m_mediaSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxBORDER_NONE);
  wxFlexGridSizer* panelGrid = NewGrid(3, 1);
  // Column 0 and row 1 grow: the tree, the second item, takes the panel's spare height, and all
  // three items get its width.
  panelGrid->AddGrowableCol(0);
  panelGrid->AddGrowableRow(1);

  wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  m_addMediumButton = new wxButton(m_mediaPanel, ID_ADD_MEDIUM, TR("Dodaj"));
  SetDesignMinSize(m_addMediumButton, kMediumButtonMin);
  buttonRow->Add(m_addMediumButton, 0, wxALL, 1);
  m_deleteMediumButton = new wxButton(m_mediaPanel, ID_DELETE_MEDIUM, TR(L"Usuń"));
  SetDesignMinSize(m_deleteMediumButton, kMediumButtonMin);
  buttonRow->Add(m_deleteMediumButton, 0, wxALL, 1);
  panelGrid->Add(buttonRow, 1, wxEXPAND, 0);

  m_mediaTree = new wxTreeCtrl(m_mediaPanel, ID_MEDIA_TREE, wxDefaultPosition, wxDefaultSize,
                               wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_STATIC);
  panelGrid->Add(m_mediaTree, 0, wxEXPAND | wxALL, 0);

  m_mediumInfoPanel = new wxPanel(m_mediaPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxFlexGridSizer* infoGrid = NewGrid(5, 2);
  infoGrid->AddGrowableCol(1);
  // Each call sets two members through the reference parameters and fills one row of the
  // two-column infoGrid, label first and field second.
  const auto addRow = [&](wxStaticText*& label, const wxString& text, wxTextCtrl*& field,
                          wxWindowID fieldId) {
    label = AddLabel(infoGrid, m_mediumInfoPanel, text, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    field = NewField(m_mediumInfoPanel, fieldId, wxTE_READONLY | wxBORDER_STATIC);
    // The read-only fields take the button-face colour, so they look unlike editable text.
    field->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    SetDesignMinSize(field, kMediumInfoFieldMin);
    infoGrid->Add(field, 0, wxEXPAND | wxALL, 1);
  };
  // The order of these five calls is the order of the rows on screen.
  addRow(m_mediumLabel, TR(L"Nośnik"), m_mediumText, ID_MEDIUM_TEXT);
  addRow(m_reportRangeLabel, TR(L"Zakres raportów"), m_reportRangeText, ID_REPORT_RANGE_TEXT);
  addRow(m_dateRangeLabel, TR("Zakres dat"), m_dateRangeText, ID_DATE_RANGE_TEXT);
  addRow(m_mediumStateLabel, TR(L"Status nośnika"), m_mediumStateText, ID_MEDIUM_STATE_TEXT);
  addRow(m_importStateLabel, TR("Status w bazie"), m_importStateText, ID_IMPORT_STATE_TEXT);
  SetPanelSizer(m_mediumInfoPanel, infoGrid);
  panelGrid->Add(m_mediumInfoPanel, 0, wxEXPAND | wxALL, 0);

  SetPanelSizer(m_mediaPanel, panelGrid);
}

// The list is rebuilt on each call from the current member pointers, and both ConnectHandlers and
// DisconnectHandlers walk it. An entry added here is therefore connected and later removed in the
// same order. OnReportSelected appears three times, once each for deselected, focused and selected
// events.
std::vector<MainFrame::Binding> MainFrame::Bindings() {
  // Controls are connected on themselves, so their entries need no id filter. All menu events
  // reach the frame, so only the menu entries carry an item id.
  const int any = wxID_ANY;
  return {
      // The frame's own events.
      {this, any, wxEVT_ACTIVATE, wxActivateEventHandler(MainFrame::OnActivate)},
      {this, any, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MainFrame::OnClose)},
      {this, any, wxEVT_IDLE, wxIdleEventHandler(MainFrame::OnIdle)},
      // Menu items, on the frame.
      {this, ID_MENU_CONFIGURATION, wxEVT_COMMAND_MENU_SELECTED,
       wxCommandEventHandler(MainFrame::OnMenuConfiguration)},
      {this, ID_MENU_QUIT, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnMenuQuit)},
      {this, ID_MENU_ABOUT, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnMenuAbout)},
      // Controls, in creation order.
      {m_addMediumButton, any, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainFrame::OnAddMedium)},
      {m_deleteMediumButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnDeleteMedium)},
      {m_mediaTree, any, wxEVT_COMMAND_TREE_ITEM_ACTIVATED,
       wxTreeEventHandler(MainFrame::OnMediaTreeItemActivated)},
      {m_mediaTree, any, wxEVT_COMMAND_TREE_SEL_CHANGED,
       wxTreeEventHandler(MainFrame::OnMediaTreeSelChanged)},
      {m_notebook, any, wxEVT_COMMAND_AUINOTEBOOK_PAGE_CHANGED,
       wxAuiNotebookEventHandler(MainFrame::OnNotebookPageChanged)},
      {m_searchKindRadio, any, wxEVT_COMMAND_RADIOBOX_SELECTED,
       wxCommandEventHandler(MainFrame::OnSearchKindSelected)},
      {m_salesUseDatesCheck, any, wxEVT_COMMAND_CHECKBOX_CLICKED,
       wxCommandEventHandler(MainFrame::OnUseDateRangeClicked)},
      {m_salesSplitter, any, wxEVT_COMMAND_SPLITTER_SASH_POS_CHANGING,
       wxSplitterEventHandler(MainFrame::OnSalesSplitterSashChanging)},
      {m_goodsList, any, wxEVT_COMMAND_LIST_COL_CLICK, wxListEventHandler(MainFrame::OnGoodsSummaryColClick)},
      {m_refreshGoodsButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnRefreshGoodsSummary)},
      {m_reportGoodsButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnReportGoodsSummary)},
      {m_saleLinesList, any, wxEVT_COMMAND_LIST_ITEM_ACTIVATED,
       wxListEventHandler(MainFrame::OnSaleLineActivated)},
      {m_refreshSaleLinesButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnRefreshSaleLines)},
      {m_reportSaleLinesButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnReportSaleLines)},
      {m_filterDocumentsButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnFilterDocuments)},
      {m_documentUseDatesCheck, any, wxEVT_COMMAND_CHECKBOX_CLICKED,
       wxCommandEventHandler(MainFrame::OnUseDocumentDatesClicked)},
      {m_documentsList, any, wxEVT_COMMAND_LIST_ITEM_ACTIVATED,
       wxListEventHandler(MainFrame::OnDocumentActivated)},
      {m_showDocumentButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnShowDocument)},
      {m_reportDocumentsButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnReportDocuments)},
      {m_rangeKindRadio, any, wxEVT_COMMAND_RADIOBOX_SELECTED,
       wxCommandEventHandler(MainFrame::OnReportRangeKindSelected)},
      {m_filterReportsButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnFilterReports)},
      {m_reportsList, any, wxEVT_COMMAND_LIST_ITEM_ACTIVATED,
       wxListEventHandler(MainFrame::OnReportActivated)},
      {m_reportsList, any, wxEVT_COMMAND_LIST_ITEM_DESELECTED,
       wxListEventHandler(MainFrame::OnReportSelected)},
      {m_reportsList, any, wxEVT_COMMAND_LIST_ITEM_FOCUSED, wxListEventHandler(MainFrame::OnReportSelected)},
      {m_reportsList, any, wxEVT_COMMAND_LIST_ITEM_SELECTED, wxListEventHandler(MainFrame::OnReportSelected)},
      {m_reportReportsButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnReportReports)},
      {m_periodicReportButton, any, wxEVT_COMMAND_BUTTON_CLICKED,
       wxCommandEventHandler(MainFrame::OnPeriodicReport)},
  };
}

// The frame's own events and the menu items are connected on the frame
// without a sink; a control's events on the control with the frame as sink.
void MainFrame::ConnectHandlers() {
  // A frame entry is connected with the frame's own Connect and no sink. A control entry is
  // connected on the control with this frame as sink, so the member handler runs on the frame
  // object.
  for (const Binding& b : Bindings()) {
    if (b.source == this)
      Connect(b.id, b.type, b.handler);
    else
      b.source->Connect(b.id, b.type, b.handler, nullptr, this);
  }
}

// This mirrors ConnectHandlers: Disconnect matches the id, event type, handler and sink, so each
// value from Bindings removes the connection made with it.
void MainFrame::DisconnectHandlers() {
  for (const Binding& b : Bindings()) {
    if (b.source == this)
      Disconnect(b.id, b.type, b.handler);
    else
      b.source->Disconnect(b.id, b.type, b.handler, nullptr, this);
  }
}

// This runs before wxFrame's destructor destroys the child windows, so every control pointer that
// Bindings reads still refers to a live window.
MainFrame::~MainFrame() { DisconnectHandlers(); }

// The handler runs once, on the media splitter's first idle event after creation.
void MainFrame::OnMediaSplitterIdle(wxIdleEvent&) {
  // The second argument redraws the splitter at once with the sash at kMediaSash.
  m_mediaSplitter->SetSashPosition(kMediaSash, true);
  // Once the handler removes itself, sash moves made by the user are not undone on later idle
  // events.
  m_mediaSplitter->Disconnect(wxEVT_IDLE, wxIdleEventHandler(MainFrame::OnMediaSplitterIdle), nullptr, this);
}
