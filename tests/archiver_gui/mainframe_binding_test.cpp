// The generated main window's connections: each row of the handler table
// reaches its handler and nothing else does; an event whose handler is not
// overridden goes on as if nothing were bound; and when the window is
// destroyed no connection is left for the events its controls raise as
// they go.
#include <gtest/gtest.h>

#include "frame_probe.h"
#include "gui_support.h"

#include <wx/app.h>

#include <set>
#include <utility>

namespace {

// Every handler overridden: records its name, then lets the event go on as
// the generated body does. A close request is refused, so the frame stays.
class RecordingFrame : public FrameProbe {
 public:
  std::vector<std::string> calls;

 protected:
#define RECORD(name, Event)          \
  void name(Event& event) override { \
    calls.push_back(#name);          \
    event.Skip();                    \
  }
  RECORD(OnActivate, wxActivateEvent)
  RECORD(OnIdle, wxIdleEvent)
  RECORD(OnMenuConfiguration, wxCommandEvent)
  RECORD(OnMenuQuit, wxCommandEvent)
  RECORD(OnMenuAbout, wxCommandEvent)
  RECORD(OnAddMedium, wxCommandEvent)
  RECORD(OnDeleteMedium, wxCommandEvent)
  RECORD(OnMediaTreeItemActivated, wxTreeEvent)
  RECORD(OnMediaTreeSelChanged, wxTreeEvent)
  RECORD(OnNotebookPageChanged, wxAuiNotebookEvent)
  RECORD(OnSearchKindSelected, wxCommandEvent)
  RECORD(OnUseDateRangeClicked, wxCommandEvent)
  RECORD(OnSalesSplitterSashChanging, wxSplitterEvent)
  RECORD(OnGoodsSummaryColClick, wxListEvent)
  RECORD(OnRefreshGoodsSummary, wxCommandEvent)
  RECORD(OnReportGoodsSummary, wxCommandEvent)
  RECORD(OnSaleLineActivated, wxListEvent)
  RECORD(OnRefreshSaleLines, wxCommandEvent)
  RECORD(OnReportSaleLines, wxCommandEvent)
  RECORD(OnFilterDocuments, wxCommandEvent)
  RECORD(OnUseDocumentDatesClicked, wxCommandEvent)
  RECORD(OnDocumentActivated, wxListEvent)
  RECORD(OnShowDocument, wxCommandEvent)
  RECORD(OnReportDocuments, wxCommandEvent)
  RECORD(OnReportRangeKindSelected, wxCommandEvent)
  RECORD(OnFilterReports, wxCommandEvent)
  RECORD(OnReportActivated, wxListEvent)
  RECORD(OnReportSelected, wxListEvent)
  RECORD(OnReportReports, wxCommandEvent)
  RECORD(OnPeriodicReport, wxCommandEvent)
#undef RECORD
  void OnClose(wxCloseEvent& event) override {
    calls.push_back("OnClose");
    event.Veto();
  }
};

// Fires the row's event where the toolkit would raise it.
bool FireRow(const FrameProbe::Row& row) { return guitest::Fire(row.source, row.type, row.id); }

TEST(MainFrameBindings, EachRowReachesItsHandlerAndNoOther) {
  RecordingFrame* frame = new RecordingFrame;
  const std::vector<FrameProbe::Row> rows = frame->HandlerTable();
  ASSERT_EQ(rows.size(), 33u);
  std::set<std::string> handlers;
  for (const FrameProbe::Row& row : rows) {
    SCOPED_TRACE(row.handler);
    handlers.insert(row.handler);
    frame->calls.clear();
    FireRow(row);
    EXPECT_EQ(frame->calls, std::vector<std::string>{row.handler});
  }
  EXPECT_EQ(handlers.size(), 31u);
  frame->Destroy();
  guitest::ProcessIdle();
}

TEST(MainFrameBindings, UnboundControlsAndEventsRaiseNoHandler) {
  RecordingFrame* frame = new RecordingFrame;
  const std::vector<std::pair<wxWindow*, wxEventType>> unbound = {
      {frame->m_vatRateChoice, wxEVT_CHOICE},
      {frame->m_goodsFilterText, wxEVT_TEXT},
      {frame->m_salesDateFrom, wxEVT_DATE_CHANGED},
      {frame->m_salesDateTo, wxEVT_DATE_CHANGED},
      {frame->m_includeCancelledCheck, wxEVT_CHECKBOX},
      {frame->m_goodsList, wxEVT_LIST_ITEM_ACTIVATED},  // a goods row opens nothing
      {frame->m_saleLinesList, wxEVT_LIST_COL_CLICK},
      {frame->m_documentKindChoice, wxEVT_CHOICE},
      {frame->m_documentMediumChoice, wxEVT_CHOICE},
      {frame->m_documentDateFrom, wxEVT_DATE_CHANGED},
      {frame->m_documentsList, wxEVT_LIST_COL_CLICK},
      {frame->m_documentsList, wxEVT_LIST_ITEM_SELECTED},
      {frame->m_reportKindChoice, wxEVT_CHOICE},
      {frame->m_reportDateFrom, wxEVT_DATE_CHANGED},
      {frame->m_numberFromSpin, wxEVT_SPINCTRL},
      {frame->m_numberToSpin, wxEVT_SPINCTRL},
      {frame->m_reportMediumChoice, wxEVT_CHOICE},
      {frame->m_reportsList, wxEVT_LIST_COL_CLICK},
      {frame->m_detailNotebook, wxEVT_NOTEBOOK_PAGE_CHANGED},
      {frame->m_resetReasonText, wxEVT_TEXT},
      {frame->m_mediaSplitter, wxEVT_SPLITTER_SASH_POS_CHANGING},
      {frame->m_reportsSplitter, wxEVT_SPLITTER_SASH_POS_CHANGING},
      {frame->m_salesSplitter, wxEVT_SPLITTER_SASH_POS_CHANGED},
      {frame->m_mediaTree, wxEVT_TREE_ITEM_EXPANDED},
      {frame->m_notebook, wxEVT_AUINOTEBOOK_PAGE_CHANGING},
      {frame->m_addMediumButton, wxEVT_CHECKBOX},
      {frame->m_salesUseDatesCheck, wxEVT_BUTTON},
  };
  for (const auto& [window, type] : unbound) {
    SCOPED_TRACE(window->GetClassInfo()->GetClassName());
    SCOPED_TRACE(window->GetId());
    frame->calls.clear();
    guitest::Fire(window, type);
    EXPECT_TRUE(frame->calls.empty()) << frame->calls.front();
  }
  // Menu ids other than the three items', and a button event with a menu
  // item's id.
  for (const auto& [type, id] : std::vector<std::pair<wxEventType, int>>{
           {wxEVT_MENU, 1004}, {wxEVT_MENU, 1005}, {wxEVT_BUTTON, 1001}, {wxEVT_BUTTON, 1003}}) {
    frame->calls.clear();
    guitest::Fire(frame, type, id);
    EXPECT_TRUE(frame->calls.empty()) << id;
  }
  frame->Destroy();
  guitest::ProcessIdle();
}

// With the generated bodies only, every event goes on to where it would
// have gone unbound: a command event up through the parents to the
// application object, which sees every event nobody took.
TEST(MainFrameBindings, HandlerNotOverriddenPassesTheEventOn) {
  FrameProbe* frame = new FrameProbe;
  std::vector<std::pair<wxEventType, int>> seen;
  const auto catcher = [&seen](wxEvent& event) {
    seen.emplace_back(event.GetEventType(), event.GetId());
    event.Skip();
  };
  const std::vector<FrameProbe::Row> rows = frame->HandlerTable();
  std::set<wxEventType> types;
  for (const FrameProbe::Row& row : rows) types.insert(row.type);
  types.erase(wxEVT_CLOSE_WINDOW);  // the frame's own closing takes it; below
  types.erase(wxEVT_IDLE);          // goes nowhere further; only left untaken
  for (wxEventType type : types) wxTheApp->Bind(wxEventTypeTag<wxEvent>(type), catcher);

  for (const FrameProbe::Row& row : rows) {
    if (row.type == wxEVT_CLOSE_WINDOW) continue;
    SCOPED_TRACE(row.handler);
    seen.clear();
    EXPECT_FALSE(FireRow(row));  // nobody took it
    if (row.type == wxEVT_IDLE) continue;
    const int id = row.id == wxID_ANY ? row.source->GetId() : row.id;
    EXPECT_EQ(seen, (std::vector<std::pair<wxEventType, int>>{{row.type, id}}));
  }
  for (wxEventType type : types) wxTheApp->Unbind(wxEventTypeTag<wxEvent>(type), catcher);

  // The close request goes on to the toolkit's default closing, which
  // destroys the frame.
  EXPECT_TRUE(guitest::RequestClose(frame));
  guitest::ProcessIdle();
  EXPECT_EQ(wxTopLevelWindows.Find(frame), nullptr);
}

TEST(MainFrameBindings, NoConnectionIsLeftWhenTheWindowsGo) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "never shown");
    RecordingFrame* frame = new RecordingFrame;
    if (shown) {
      frame->Show();
      EXPECT_TRUE(guitest::WaitShown(frame));
    }
    guitest::ConnectionsGoneCheck check(frame->Connections());
    frame->Destroy();
    guitest::ProcessIdle();
    EXPECT_EQ(check.DestroyedSources(), check.Sources());
    EXPECT_GT(check.Sources(), 10u);
    EXPECT_TRUE(check.Left().empty()) << check.Left().size() << " connections left";
  }
}

// The check itself finds a connection that is left behind.
TEST(MainFrameBindings, ConnectionsGoneCheckSeesALeftConnection) {
  FrameProbe* frame = new FrameProbe;
  std::vector<guitest::Connection> connections = frame->Connections();
  const guitest::Connection extra = connections[6];  // "Dodaj"
  guitest::ConnectionsGoneCheck check({extra});
  extra.source->Connect(extra.id, extra.type, extra.handler, nullptr,
                        extra.sink);  // a second one, never removed
  frame->Destroy();
  guitest::ProcessIdle();
  EXPECT_EQ(check.DestroyedSources(), 1u);
  EXPECT_EQ(check.Left().size(), 1u);
}

}  // namespace
