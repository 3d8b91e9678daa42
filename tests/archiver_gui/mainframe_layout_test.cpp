// The generated main window on screen: the controls its code behind finds
// by id, their state after construction, the splitters' first sash
// positions, the minimum size, and screenshots of each page at 1280x1024
// (kept in the test's build directory, screenshots/).
#include <gtest/gtest.h>

#include "frame_probe.h"
#include "gui_support.h"

#include <wx/menu.h>
#include <wx/statline.h>

namespace {

// Each test builds its own FrameProbe in SetUp and gives it back in TearDown, so no window, sash
// position or selection carries over from one test to the next.
class MainFrameScreen : public ::testing::Test {
 protected:
  void SetUp() override { frame = new FrameProbe; }
  // Destroy on a top-level window only queues its deletion; ProcessIdle lets the toolkit carry it
  // out before the next test builds a new frame.
  void TearDown() override {
    frame->Destroy();
    guitest::ProcessIdle();
  }
  // Places the frame at the screen origin with the given outer size, then waits until it is really
  // on screen, so sizers, sashes and screenshots are computed against that size and not the
  // default one.
  void ShowAt(const wxSize& size) {
    frame->SetSize(wxRect(wxPoint(0, 0), size));
    frame->Show();
    EXPECT_TRUE(guitest::WaitShown(frame));
  }
  // The file name is the page name plus ".png" inside ScreenshotDir(); a failed save is reported
  // with the name but does not stop the test.
  void Shoot(const char* name) {
    EXPECT_TRUE(guitest::SaveScreenshot(frame, guitest::ScreenshotDir() + "/" + name + ".png")) << name;
  }

  // Null until SetUp runs; owned by the toolkit once created, so it is never deleted directly.
  FrameProbe* frame = nullptr;
};

// What the code behind the window relies on: each id names a control of
// the expected class.
TEST_F(MainFrameScreen, EveryIdNamesItsControl) {
  // Pairs of id and expected class; ids that are absent here are either part of the consecutive
  // runs checked further down or not checked at all.
  const std::vector<std::pair<int, wxClassInfo*>> ids = {
      {1004, wxCLASSINFO(wxSplitterWindow)}, {1005, wxCLASSINFO(wxButton)},
      {1006, wxCLASSINFO(wxButton)},         {1007, wxCLASSINFO(wxTreeCtrl)},
      {1008, wxCLASSINFO(wxTextCtrl)},       {1012, wxCLASSINFO(wxTextCtrl)},
      {1013, wxCLASSINFO(wxAuiNotebook)},    {1014, wxCLASSINFO(wxPanel)},
      {1015, wxCLASSINFO(wxRadioBox)},       {1016, wxCLASSINFO(wxChoice)},
      {1017, wxCLASSINFO(wxTextCtrl)},       {1018, wxCLASSINFO(wxDatePickerCtrl)},
      {1019, wxCLASSINFO(wxDatePickerCtrl)}, {1020, wxCLASSINFO(wxCheckBox)},
      {1021, wxCLASSINFO(wxCheckBox)},       {1022, wxCLASSINFO(wxSplitterWindow)},
      {1023, wxCLASSINFO(wxListCtrl)},       {1024, wxCLASSINFO(wxButton)},
      {1025, wxCLASSINFO(wxButton)},         {1026, wxCLASSINFO(wxListCtrl)},
      {1027, wxCLASSINFO(wxButton)},         {1028, wxCLASSINFO(wxButton)},
      {1029, wxCLASSINFO(wxPanel)},          {1030, wxCLASSINFO(wxChoice)},
      {1031, wxCLASSINFO(wxChoice)},         {1032, wxCLASSINFO(wxButton)},
      {1033, wxCLASSINFO(wxDatePickerCtrl)}, {1034, wxCLASSINFO(wxDatePickerCtrl)},
      {1035, wxCLASSINFO(wxCheckBox)},       {1036, wxCLASSINFO(wxListCtrl)},
      {1037, wxCLASSINFO(wxButton)},         {1038, wxCLASSINFO(wxButton)},
      {1039, wxCLASSINFO(wxPanel)},          {1040, wxCLASSINFO(wxChoice)},
      {1041, wxCLASSINFO(wxRadioBox)},       {1042, wxCLASSINFO(wxDatePickerCtrl)},
      {1043, wxCLASSINFO(wxDatePickerCtrl)}, {1044, wxCLASSINFO(wxSpinCtrl)},
      {1045, wxCLASSINFO(wxSpinCtrl)},       {1046, wxCLASSINFO(wxChoice)},
      {1047, wxCLASSINFO(wxButton)},         {1048, wxCLASSINFO(wxSplitterWindow)},
      {1049, wxCLASSINFO(wxListCtrl)},       {1050, wxCLASSINFO(wxButton)},
      {1051, wxCLASSINFO(wxButton)},         {1052, wxCLASSINFO(wxTextCtrl)},
      {1054, wxCLASSINFO(wxTextCtrl)},       {1055, wxCLASSINFO(wxNotebook)},
      {1056, wxCLASSINFO(wxScrolledWindow)}, {1057, wxCLASSINFO(wxTextCtrl)},
      {1063, wxCLASSINFO(wxTextCtrl)},       {1073, wxCLASSINFO(wxTextCtrl)},
      {1083, wxCLASSINFO(wxTextCtrl)},       {1084, wxCLASSINFO(wxTextCtrl)},
      {1085, wxCLASSINFO(wxPanel)},          {1086, wxCLASSINFO(wxTextCtrl)},
      {1087, wxCLASSINFO(wxPanel)},          {1094, wxCLASSINFO(wxTextCtrl)},
      {1095, wxCLASSINFO(wxPanel)},          {1096, wxCLASSINFO(wxPanel)},
      {1097, wxCLASSINFO(wxRichTextCtrl)},   {1098, wxCLASSINFO(wxStatusBar)},
  };
  // IsKindOf accepts the named class or any class derived from it, so a control that subclasses
  // the expected one still passes.
  for (const auto& [id, info] : ids) {
    wxWindow* window = frame->FindWindow(id);
    // ASSERT rather than EXPECT, because the next line dereferences the window and a missing id
    // would crash.
    ASSERT_NE(window, nullptr) << id;
    EXPECT_TRUE(window->IsKindOf(info)) << id << " is a " << window->GetClassInfo()->GetClassName();
  }
  // The rate and totalizer runs of the report details are consecutive.
  for (int i = 0; i < kRateCount; ++i) {
    // The runs are checked by position: for example, with i = 2 the third daily-rate field must
    // have id 1059 and the third changed-rate field id 1090.
    EXPECT_EQ(frame->m_dailyRateTexts[i]->GetId(), 1057 + i);
    EXPECT_EQ(frame->m_changedRateTexts[i]->GetId(), 1088 + i);
  }
  for (int i = 0; i < kTotalizerRows; ++i) {
    EXPECT_EQ(frame->m_receiptTexts[i]->GetId(), 1064 + i);
    EXPECT_EQ(frame->m_invoiceTexts[i]->GetId(), 1074 + i);
  }
  EXPECT_EQ(frame->GetId(), 1000);
  const wxMenuBar* bar = frame->GetMenuBar();
  // Stops here if the bar does not hold exactly two menus, so the label checks below never index a
  // menu that does not exist.
  ASSERT_EQ(bar->GetMenuCount(), 2u);
  // Every menu and item with its mnemonic, none twice in a menu.
  EXPECT_EQ(bar->GetMenuLabel(0), "&Plik");
  EXPECT_EQ(bar->GetMenuLabel(1), "Pomo&c");
  // GetLabel with an item id searches every menu of the bar, so it does not matter which menu
  // holds the item.
  EXPECT_EQ(bar->GetLabel(1001), "&Konfiguracja");
  EXPECT_EQ(bar->GetLabel(1002), wxString::FromUTF8("&Zakończ"));
  EXPECT_EQ(bar->GetLabel(1003), "&O programie");
}

TEST_F(MainFrameScreen, StartsEmptyOnTheSalesPage) {
  // The page count is asserted first because the page texts below are read by index.
  ASSERT_EQ(frame->m_notebook->GetPageCount(), 3u);
  EXPECT_EQ(frame->m_notebook->GetPageText(0), wxString::FromUTF8("Sprzedaż"));
  EXPECT_EQ(frame->m_notebook->GetPageText(1), "Dokumenty");
  EXPECT_EQ(frame->m_notebook->GetPageText(2), "Raporty");
  EXPECT_EQ(frame->m_notebook->GetSelection(), 0);
  // Tabs that cannot be moved, split or closed: none of the notebook's own
  // style flags.
  EXPECT_EQ(frame->m_notebook->GetWindowStyleFlag() & 0xFFFF, 0);

  // The first search kind and the first range kind are selected; the VAT choice holds seven
  // entries with "A" selected.
  EXPECT_EQ(frame->m_searchKindRadio->GetSelection(), 0);
  EXPECT_EQ(frame->m_vatRateChoice->GetStringSelection(), "A");
  EXPECT_EQ(frame->m_vatRateChoice->GetCount(), 7u);
  EXPECT_EQ(frame->m_rangeKindRadio->GetSelection(), 0);
  EXPECT_EQ(frame->m_rangeKindRadio->GetCount(), 3u);
  for (wxChoice* choice : {frame->m_documentKindChoice, frame->m_documentMediumChoice,
                           frame->m_reportKindChoice, frame->m_reportMediumChoice}) {
    // None of the four filter choices has any entries after construction.
    EXPECT_TRUE(choice->IsEmpty());
  }
  for (wxCheckBox* check :
       {frame->m_salesUseDatesCheck, frame->m_includeCancelledCheck, frame->m_documentUseDatesCheck}) {
    EXPECT_FALSE(check->IsChecked());
  }
  for (wxListCtrl* list :
       {frame->m_goodsList, frame->m_saleLinesList, frame->m_documentsList, frame->m_reportsList}) {
    // No list has columns or rows yet, and none is limited to a single selection.
    EXPECT_EQ(list->GetColumnCount(), 0);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(list->HasFlag(wxLC_SINGLE_SEL));
  }
  // Header clicks are possible on the goods and documents lists; the sale-lines and reports lists
  // have headers that do not react to clicks.
  EXPECT_FALSE(frame->m_goodsList->HasFlag(wxLC_NO_SORT_HEADER));
  EXPECT_TRUE(frame->m_saleLinesList->HasFlag(wxLC_NO_SORT_HEADER));
  EXPECT_FALSE(frame->m_documentsList->HasFlag(wxLC_NO_SORT_HEADER));
  EXPECT_TRUE(frame->m_reportsList->HasFlag(wxLC_NO_SORT_HEADER));
  EXPECT_EQ(frame->m_mediaTree->GetCount(), 0u);
  EXPECT_EQ(frame->m_statusBar->GetFieldsCount(), 1);
  EXPECT_EQ(frame->m_statusBar->GetStatusText(), "");
  // GetDateOnly drops the time of day, so the date picker compares equal to Today() whatever hour
  // the frame was built.
  EXPECT_EQ(frame->m_salesDateFrom->GetValue().GetDateOnly(), wxDateTime::Today());
}

// The report numbers run from 1 to 20000000; values outside are refused.
TEST_F(MainFrameScreen, ReportNumberSpinsHoldTheirRange) {
  // Both spins start at 1. SetValue outside the range is clamped rather than refused outright: 0
  // reads back as 1, and 20000001 reads back as 20000000.
  for (wxSpinCtrl* spin : {frame->m_numberFromSpin, frame->m_numberToSpin}) {
    EXPECT_EQ(spin->GetValue(), 1);
    EXPECT_EQ(spin->GetMin(), 1);
    EXPECT_EQ(spin->GetMax(), 20000000);
    spin->SetValue(0);
    EXPECT_EQ(spin->GetValue(), 1);
    spin->SetValue(20000001);
    EXPECT_EQ(spin->GetValue(), 20000000);
  }
}

// Hidden until the main window shows them: the report header fields and
// the report-kind notebook, which then take no room, so the report text
// fills the detail pane.
TEST_F(MainFrameScreen, ReportDetailsStartHiddenAndTakeNoRoom) {
  // Each pointer is cast to wxWindow* because a braced list needs one element type.
  for (wxWindow* window :
       {static_cast<wxWindow*>(frame->m_detailDateLabel), static_cast<wxWindow*>(frame->m_detailDateText),
        static_cast<wxWindow*>(frame->m_detailNumberLabel), static_cast<wxWindow*>(frame->m_detailNumberText),
        static_cast<wxWindow*>(frame->m_detailMediumLabel), static_cast<wxWindow*>(frame->m_detailMediumText),
        static_cast<wxWindow*>(frame->m_detailNotebook)}) {
    EXPECT_FALSE(window->IsShown()) << window->GetId();
  }
  // The report-kind notebook holds four pages, and the first is selected even while the notebook
  // is hidden.
  EXPECT_EQ(frame->m_detailNotebook->GetPageCount(), 4u);
  EXPECT_EQ(frame->m_detailNotebook->GetSelection(), 0);
  // The frame is shown and page 2 is selected so that the detail pane gets a real size before it
  // is measured.
  ShowAt(wxSize(1000, 700));
  frame->m_notebook->SetSelection(2);
  EXPECT_TRUE(guitest::WaitShown(frame->m_reportTextPane));
  const wxSize pane = frame->m_reportDetailPane->GetClientSize();
  const wxRect text = frame->m_reportTextPane->GetRect();
  // A tolerance of 1 to 2 pixels allows for borders; the text pane starts at the top and fills the
  // pane because the hidden fields take no space.
  EXPECT_LE(text.y, 1);
  EXPECT_GE(text.height, pane.y - 2);
  EXPECT_GE(text.width, pane.x - 2);
}

// The first idle event places each sash; the handlers then leave; later
// moves and resizing are not undone; the reports splitter shares a change
// of width 30:70.
TEST_F(MainFrameScreen, SplittersArePlacedOnTheirFirstIdleEventOnly) {
  // Showing the frame and then processing idle delivers the first idle event, and that event is
  // what places each sash.
  ShowAt(wxSize(1180, 800));
  guitest::ProcessIdle();
  EXPECT_EQ(frame->m_mediaSplitter->GetSashPosition(), 330);
  EXPECT_EQ(frame->m_salesSplitter->GetSashPosition(), 200);
  EXPECT_EQ(frame->m_salesSplitter->GetMinimumPaneSize(), 100);
  const int reportsWidth = frame->m_reportsSplitter->GetSize().x;
  EXPECT_GT(reportsWidth, 400);
  // The reports sash starts at half the splitter's width; ±1 covers odd widths.
  EXPECT_NEAR(frame->m_reportsSplitter->GetSashPosition(), reportsWidth / 2, 1);
  for (wxSplitterWindow* splitter :
       {frame->m_mediaSplitter, frame->m_salesSplitter, frame->m_reportsSplitter}) {
    // The idle handler of each splitter must be gone after its first run, otherwise a later idle
    // event would move the sash back.
    EXPECT_FALSE(frame->SplitterIdleConnected(splitter)) << splitter->GetId();
  }

  frame->m_mediaSplitter->SetSashPosition(260);
  frame->m_salesSplitter->SetSashPosition(150);
  guitest::Flush();
  EXPECT_EQ(frame->m_mediaSplitter->GetSashPosition(), 260);
  EXPECT_EQ(frame->m_salesSplitter->GetSashPosition(), 150);

  const int width = frame->m_reportsSplitter->GetSize().x;
  const int reportsSash = frame->m_reportsSplitter->GetSashPosition();
  // Widening by 100 pixels; the test waits until the reports splitter has grown by exactly that
  // much, since the sash check below needs it.
  frame->SetSize(frame->GetSize() + wxSize(100, 0));
  ASSERT_TRUE(guitest::WaitFor([&] { return frame->m_reportsSplitter->GetSize().x == width + 100; }))
      << frame->m_reportsSplitter->GetSize().x;
  EXPECT_EQ(frame->m_mediaSplitter->GetSashPosition(), 260);
  // With a 30:70 share, 100 extra pixels move the reports sash by 30 (±1), while the media sash
  // that was moved by hand stays at 260.
  EXPECT_NEAR(frame->m_reportsSplitter->GetSashPosition(), reportsSash + 30, 1);
}

// At its minimum size every page lays out without a toolkit assert or a
// GTK critical (both fail the test); the frame cannot be made smaller.
TEST_F(MainFrameScreen, LaysOutAtTheMinimumSize) {
  // 600x550 is the minimum size; each page is selected, waited for and captured at that size.
  ShowAt(wxSize(600, 550));
  const char* const pages[] = {"mainframe_minimum_sales", "mainframe_minimum_documents",
                               "mainframe_minimum_reports"};
  for (size_t page = 0; page < 3; ++page) {
    frame->m_notebook->SetSelection(page);
    EXPECT_TRUE(guitest::WaitShown(frame->m_notebook->GetPage(page)));
    Shoot(pages[page]);
  }
  EXPECT_GE(frame->GetSize().x, 600);
  EXPECT_GE(frame->GetSize().y, 550);
  // A request for 300x200 must still leave the frame at least at its minimum size once pending
  // events have run.
  frame->SetSize(wxSize(300, 200));
  guitest::Flush();
  EXPECT_GE(frame->GetSize().x, 600);
  EXPECT_GE(frame->GetSize().y, 550);
}

TEST_F(MainFrameScreen, ScreenshotsOfEveryPage) {
  // Idle is processed before the captures so that each sash is already in its first position.
  ShowAt(wxSize(1280, 1024));
  guitest::ProcessIdle();
  const char* const pages[] = {"mainframe_sales", "mainframe_documents", "mainframe_reports"};
  for (size_t page = 0; page < 3; ++page) {
    frame->m_notebook->SetSelection(page);
    EXPECT_TRUE(guitest::WaitShown(frame->m_notebook->GetPage(page)));
    Shoot(pages[page]);
  }
  // The report details as the main window shows them for a report: the
  // header fields and each page of the report-kind notebook.
  for (wxWindow* window :
       {static_cast<wxWindow*>(frame->m_detailDateLabel), static_cast<wxWindow*>(frame->m_detailDateText),
        static_cast<wxWindow*>(frame->m_detailNumberLabel), static_cast<wxWindow*>(frame->m_detailNumberText),
        static_cast<wxWindow*>(frame->m_detailMediumLabel), static_cast<wxWindow*>(frame->m_detailMediumText),
        static_cast<wxWindow*>(frame->m_detailNotebook)}) {
    // These controls start hidden; after they are shown, Layout on the pane gives them room,
    // because showing them does not resize the pane's sizer.
    window->Show();
  }
  frame->m_reportDetailPane->Layout();
  const char* const details[] = {"mainframe_details_daily", "mainframe_details_ramreset",
                                 "mainframe_details_ratechange", "mainframe_details_choose"};
  // Each detail page is selected and waited for before its capture.
  for (size_t page = 0; page < 4; ++page) {
    frame->m_detailNotebook->SetSelection(page);
    EXPECT_TRUE(guitest::WaitShown(frame->m_detailNotebook->GetPage(page)));
    Shoot(details[page]);
  }
}

}  // namespace
