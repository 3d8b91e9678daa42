// The generated main window as the tests see it: its members opened up,
// and the handler table the window must connect, row by row, with the very
// handler pointers the window connects (named through this class, which
// overrides nothing).
#pragma once

#include "gui_support.h"
#include "guiids.h"
#include "guimainframe.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

// Derives from MainFrame only to widen access: the using-declarations below make the generated
// window's protected controls public, and each handler named as FrameProbe::X resolves to
// MainFrame's own member function.
class FrameProbe : public MainFrame {
 public:
  // As the main window creates it.
  explicit FrameProbe(const wxSize& size = wxSize(848, 646))
      : MainFrame(nullptr, ID_MAIN_FRAME, "Kolmaris", wxDefaultPosition, size,
                  wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {}

  // One row of the handler table: the handler's name, the window the event
  // is connected on (the frame for its own events and the menu items), the
  // id it is restricted to, the event type and the handler; `sink` is the
  // frame for a control's events, none for the frame's own.
  struct Row {
    // A label for the row. Connections drops it, so it only identifies the row and need not be
    // unique: OnReportSelected names three rows.
    std::string handler;
    // The window the connection is looked up on: this frame for the window's own events and the
    // three menu rows, a child control otherwise. Control pointers are read from MainFrame's
    // members at the moment HandlerTable runs.
    wxWindow* source;
    // wxID_ANY in every row except the menu rows, where it is the single menu item id the handler
    // answers.
    int id;
    // The event type the connection matches; one handler connected for several types appears as
    // one row per type.
    wxEventType type;
    // The handler as the wx*EventHandler macros cast it, so handlers for different event classes
    // fit one field and compare by pointer value.
    wxObjectEventFunction function;
    // The object the handler runs on when the source is a control: the frame for every control
    // row, null for the frame's own rows and the menu rows.
    wxEvtHandler* sink;
  };

  // Builds a fresh vector on each call, so its control pointers are this window's current ones.
  // OnReportSelected takes three rows, for deselection, focus and selection, because each event
  // type is a separate connection.
  std::vector<Row> HandlerTable() {
    // Named once to keep the rows short; only the three menu rows use fixed ids instead.
    const int any = wxID_ANY;
    // Each brace list fills a Row in member order: handler, source, id, type, function, sink. A
    // wrong type or sink in a row makes it describe a different connection than the window made.
    return {
        {"OnActivate", this, any, wxEVT_ACTIVATE, wxActivateEventHandler(FrameProbe::OnActivate), nullptr},
        {"OnClose", this, any, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(FrameProbe::OnClose), nullptr},
        {"OnIdle", this, any, wxEVT_IDLE, wxIdleEventHandler(FrameProbe::OnIdle), nullptr},
        {"OnMenuConfiguration", this, 1001, wxEVT_MENU,
         wxCommandEventHandler(FrameProbe::OnMenuConfiguration), nullptr},
        {"OnMenuQuit", this, 1002, wxEVT_MENU, wxCommandEventHandler(FrameProbe::OnMenuQuit), nullptr},
        {"OnMenuAbout", this, 1003, wxEVT_MENU, wxCommandEventHandler(FrameProbe::OnMenuAbout), nullptr},
        {"OnAddMedium", m_addMediumButton, any, wxEVT_BUTTON, wxCommandEventHandler(FrameProbe::OnAddMedium),
         this},
        {"OnDeleteMedium", m_deleteMediumButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnDeleteMedium), this},
        {"OnMediaTreeItemActivated", m_mediaTree, any, wxEVT_TREE_ITEM_ACTIVATED,
         wxTreeEventHandler(FrameProbe::OnMediaTreeItemActivated), this},
        {"OnMediaTreeSelChanged", m_mediaTree, any, wxEVT_TREE_SEL_CHANGED,
         wxTreeEventHandler(FrameProbe::OnMediaTreeSelChanged), this},
        {"OnNotebookPageChanged", m_notebook, any, wxEVT_AUINOTEBOOK_PAGE_CHANGED,
         wxAuiNotebookEventHandler(FrameProbe::OnNotebookPageChanged), this},
        {"OnSearchKindSelected", m_searchKindRadio, any, wxEVT_RADIOBOX,
         wxCommandEventHandler(FrameProbe::OnSearchKindSelected), this},
        {"OnUseDateRangeClicked", m_salesUseDatesCheck, any, wxEVT_CHECKBOX,
         wxCommandEventHandler(FrameProbe::OnUseDateRangeClicked), this},
        {"OnSalesSplitterSashChanging", m_salesSplitter, any, wxEVT_SPLITTER_SASH_POS_CHANGING,
         wxSplitterEventHandler(FrameProbe::OnSalesSplitterSashChanging), this},
        {"OnGoodsSummaryColClick", m_goodsList, any, wxEVT_LIST_COL_CLICK,
         wxListEventHandler(FrameProbe::OnGoodsSummaryColClick), this},
        {"OnRefreshGoodsSummary", m_refreshGoodsButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnRefreshGoodsSummary), this},
        {"OnReportGoodsSummary", m_reportGoodsButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnReportGoodsSummary), this},
        {"OnSaleLineActivated", m_saleLinesList, any, wxEVT_LIST_ITEM_ACTIVATED,
         wxListEventHandler(FrameProbe::OnSaleLineActivated), this},
        {"OnRefreshSaleLines", m_refreshSaleLinesButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnRefreshSaleLines), this},
        {"OnReportSaleLines", m_reportSaleLinesButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnReportSaleLines), this},
        {"OnFilterDocuments", m_filterDocumentsButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnFilterDocuments), this},
        {"OnUseDocumentDatesClicked", m_documentUseDatesCheck, any, wxEVT_CHECKBOX,
         wxCommandEventHandler(FrameProbe::OnUseDocumentDatesClicked), this},
        {"OnDocumentActivated", m_documentsList, any, wxEVT_LIST_ITEM_ACTIVATED,
         wxListEventHandler(FrameProbe::OnDocumentActivated), this},
        {"OnShowDocument", m_showDocumentButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnShowDocument), this},
        {"OnReportDocuments", m_reportDocumentsButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnReportDocuments), this},
        {"OnReportRangeKindSelected", m_rangeKindRadio, any, wxEVT_RADIOBOX,
         wxCommandEventHandler(FrameProbe::OnReportRangeKindSelected), this},
        {"OnFilterReports", m_filterReportsButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnFilterReports), this},
        {"OnReportActivated", m_reportsList, any, wxEVT_LIST_ITEM_ACTIVATED,
         wxListEventHandler(FrameProbe::OnReportActivated), this},
        {"OnReportSelected", m_reportsList, any, wxEVT_LIST_ITEM_DESELECTED,
         wxListEventHandler(FrameProbe::OnReportSelected), this},
        {"OnReportSelected", m_reportsList, any, wxEVT_LIST_ITEM_FOCUSED,
         wxListEventHandler(FrameProbe::OnReportSelected), this},
        {"OnReportSelected", m_reportsList, any, wxEVT_LIST_ITEM_SELECTED,
         wxListEventHandler(FrameProbe::OnReportSelected), this},
        {"OnReportReports", m_reportReportsButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnReportReports), this},
        {"OnPeriodicReport", m_periodicReportButton, any, wxEVT_BUTTON,
         wxCommandEventHandler(FrameProbe::OnPeriodicReport), this},
    };
  }

  // The table in the form guitest works with: each row keeps its source, id, type, function and
  // sink, in the table's order, with the name dropped.
  std::vector<guitest::Connection> Connections() {
    std::vector<guitest::Connection> connections;
    // HandlerTable is called once; the range-for keeps the returned temporary alive until the loop
    // ends.
    for (const Row& row : HandlerTable())
      connections.push_back({row.source, row.id, row.type, row.function, row.sink});
    return connections;
  }

  // The splitters' one-shot idle handlers, still connected?
  bool SplitterIdleConnected(wxSplitterWindow* splitter) {
    // Stays null when `splitter` is none of the media, sales or reports splitters.
    wxObjectEventFunction function = nullptr;
    if (splitter == m_mediaSplitter) function = wxIdleEventHandler(FrameProbe::OnMediaSplitterIdle);
    if (splitter == m_salesSplitter) function = wxIdleEventHandler(FrameProbe::OnSalesSplitterIdle);
    if (splitter == m_reportsSplitter) function = wxIdleEventHandler(FrameProbe::OnReportsSplitterIdle);
    // Disconnect reports whether a connection with this type, function and sink existed and
    // removes it, so finding the handler also detaches it; false means no such connection was
    // there.
    if (!splitter->Disconnect(wxEVT_IDLE, function, nullptr, this)) return false;
    // Needed because the Disconnect above removed the handler; without it, probing would keep the
    // one-shot handler from ever running.
    splitter->Connect(wxEVT_IDLE, function, nullptr, this);  // as it was
    return true;
  }

  using MainFrame::m_addMediumButton;
  using MainFrame::m_changedRateTexts;
  using MainFrame::m_chooseLabel;
  using MainFrame::m_dailyRateTexts;
  using MainFrame::m_dailyReportPage;
  using MainFrame::m_deleteMediumButton;
  using MainFrame::m_detailDateLabel;
  using MainFrame::m_detailDateText;
  using MainFrame::m_detailMediumLabel;
  using MainFrame::m_detailMediumText;
  using MainFrame::m_detailNotebook;
  using MainFrame::m_detailNumberLabel;
  using MainFrame::m_detailNumberText;
  using MainFrame::m_documentDateFrom;
  using MainFrame::m_documentKindChoice;
  using MainFrame::m_documentMediumChoice;
  using MainFrame::m_documentsList;
  using MainFrame::m_documentUseDatesCheck;
  using MainFrame::m_filterDocumentsButton;
  using MainFrame::m_filterReportsButton;
  using MainFrame::m_goodsFilterText;
  using MainFrame::m_goodsList;
  using MainFrame::m_includeCancelledCheck;
  using MainFrame::m_invoiceTexts;
  using MainFrame::m_mediaPanel;
  using MainFrame::m_mediaSplitter;
  using MainFrame::m_mediaTree;
  using MainFrame::m_mediumText;
  using MainFrame::m_menubar;
  using MainFrame::m_notebook;
  using MainFrame::m_numberFromSpin;
  using MainFrame::m_numberToSpin;
  using MainFrame::m_periodicReportButton;
  using MainFrame::m_rangeKindRadio;
  using MainFrame::m_receiptTexts;
  using MainFrame::m_refreshGoodsButton;
  using MainFrame::m_refreshSaleLinesButton;
  using MainFrame::m_reportDateFrom;
  using MainFrame::m_reportDetailPane;
  using MainFrame::m_reportDocumentsButton;
  using MainFrame::m_reportGoodsButton;
  using MainFrame::m_reportKindChoice;
  using MainFrame::m_reportMediumChoice;
  using MainFrame::m_reportReportsButton;
  using MainFrame::m_reportSaleLinesButton;
  using MainFrame::m_reportsList;
  using MainFrame::m_reportsSplitter;
  using MainFrame::m_reportText;
  using MainFrame::m_reportTextPane;
  using MainFrame::m_resetReasonText;
  using MainFrame::m_saleLinesList;
  using MainFrame::m_salesDateFrom;
  using MainFrame::m_salesDateTo;
  using MainFrame::m_salesSplitter;
  using MainFrame::m_salesUseDatesCheck;
  using MainFrame::m_searchKindRadio;
  using MainFrame::m_showDocumentButton;
  using MainFrame::m_statusBar;
  using MainFrame::m_vatRateChoice;
};
