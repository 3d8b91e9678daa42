// The main window on small screens (under openbox; the runner sets the
// screen's size). On 1024x768 (SmallScreen): it opens within the screen's
// work area, and down to the smallest size it can be given, each page's
// filter rows scroll sideways to their last control, each list scrolls to
// its last column, every button of a page stays on the window, and the
// media panel's sash moves (dragged with the mouse, and when the window is
// made narrower, to come back when it is made wider again). On 800x600
// (SmallerScreen): the place and size a 1024x768 screen left stored open
// the window wholly on the smaller screen, and the place it is closed at
// there is kept.
// Screenshots of each case go to screenshots/ and are read: the window's
// frame lies wholly on the screen in them.
#include "gui_support.h"
#include "guiids.h"
#include "guiwindow.h"
#include "installed_frame.h"
#include "nkestorage.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

// wxRect in failure texts as "x,y WxH".
void PrintTo(const wxRect& rect, std::ostream* out) {
  *out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

namespace {

const wxSize kSmallest(600, 550);

template <typename T>
T* Control(wxWindow* frame, int id) {
  T* control = dynamic_cast<T*>(frame->FindWindow(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}

wxRect OuterRect(wxTopLevelWindow* frame) { return wxRect(FramePosition(frame), frame->GetSize()); }

// Pumps until `done` holds (bounded: a busy machine maps and places a
// window late), then lets the window manager settle.
void PumpUntil(const std::function<bool()>& done) {
  wxStopWatch watch;
  while (!done() && watch.Time() < 5000) guitest::Pump(50);
  guitest::Pump(300);
}

// The screen around `frame` into screenshots/<name>.png; the image is read
// back: the window's frame must lie on the screen in it, its title bar
// drawn (not the screen's black background) at both of its top corners and
// the window at both of its bottom corners.
void ShootScreen(wxTopLevelWindow* frame, const char* name) {
  // Into this test's build directory (the fixture's working directory is
  // the temporary installation).
  const wxString dir = wxString::FromUTF8(testsupport::BinaryDir()) + "/tests/archiver_gui/screenshots";
  wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  const wxString path = dir + "/" + name + ".png";
  ASSERT_EQ(testsupport::RunCommand(("import -silent -window root '" + path + "'").ToStdString()), 0) << name;
  wxImage shot;
  ASSERT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG)) << name;
  EXPECT_EQ(shot.GetSize(), wxDisplay(0u).GetGeometry().GetSize()) << name;
  const wxRect outer = OuterRect(frame);
  for (const wxPoint& corner :
       {wxPoint(outer.x + 4, outer.y + 4), wxPoint(outer.GetRight() - 4, outer.y + 4),
        wxPoint(outer.x + 4, outer.GetBottom() - 4), wxPoint(outer.GetRight() - 4, outer.GetBottom() - 4)}) {
    ASSERT_TRUE(wxRect(shot.GetSize()).Contains(corner)) << name << ": the frame leaves the screen";
    const bool black = shot.GetRed(corner.x, corner.y) == 0 && shot.GetGreen(corner.x, corner.y) == 0 &&
                       shot.GetBlue(corner.x, corner.y) == 0;
    EXPECT_FALSE(black) << name << ": no window at " << corner.x << "," << corner.y;
  }
}

// The mouse drags the sash of `splitter` by `dx` pixels.
void DragSash(wxSplitterWindow* splitter, int dx) {
  const wxPoint grip = splitter->ClientToScreen(
      wxPoint(splitter->GetSashPosition() + splitter->GetSashSize() / 2, splitter->GetSize().y / 2));
  wxUIActionSimulator mouse;
  mouse.MouseMove(grip);
  guitest::Pump(100);
  mouse.MouseDown();
  guitest::Pump(50);
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) {
    mouse.MouseMove(grip + wxSize(dx * i / steps, 0));
    guitest::Pump(30);
  }
  mouse.MouseUp();
  guitest::Pump(300);
}

// `window` lies wholly in what `frame` shows of its client area.
void ExpectOnTheWindow(wxWindow* frame, wxWindow* window, const std::string& what) {
  const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
  const wxRect rect = window->GetScreenRect();
  EXPECT_TRUE(window->IsShownOnScreen()) << what;
  EXPECT_TRUE(client.Contains(rect)) << what << " at " << rect.x << "," << rect.y << " " << rect.width << "x"
                                     << rect.height << " beyond the window's client area " << client.x << ","
                                     << client.y << " " << client.width << "x" << client.height;
}

// A page's filter rows (the strip that holds `control`): the strip scrolls
// each of its controls into view, whole (as far as the strip is wide) and
// never cut at the top or bottom.
void ExpectFilterRowsReachable(wxWindow* control, const std::string& page) {
  SCOPED_TRACE(page);
  wxScrolledWindow* strip = wxDynamicCast(control->GetParent(), wxScrolledWindow);
  ASSERT_NE(strip, nullptr) << "the filter rows lie in no scrolled strip";
  const wxRect visible(strip->ClientToScreen(wxPoint(0, 0)), strip->GetClientSize());
  int unit = 0;
  strip->GetScrollPixelsPerUnit(&unit, nullptr);
  for (wxWindow* child : strip->GetChildren()) {
    if (!child->IsShown()) continue;
    const int x = strip->CalcUnscrolledPosition(child->GetPosition()).x;
    if (unit > 0) strip->Scroll(x / unit, 0);
    guitest::Pump(30);
    const wxRect rect = child->GetScreenRect();
    const bool whole = rect.x >= visible.x && rect.y >= visible.y &&
                       rect.GetBottom() <= visible.GetBottom() &&
                       (rect.GetRight() <= visible.GetRight() || rect.x <= visible.x + unit);
    EXPECT_TRUE(whole) << "control " << child->GetId() << " \"" << child->GetLabel() << "\" out of reach at "
                       << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << " in "
                       << visible.x << "," << visible.y << " " << visible.width << "x" << visible.height;
  }
  strip->Scroll(0, 0);
  guitest::Pump(100);
}

// A list whose columns are wider than it is scrolls to its last column.
void ExpectListColumnsReachable(wxListCtrl* list, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_GT(list->GetItemCount(), 0);
  EXPECT_GE(list->GetClientSize().x, 100);
  int columns = 0;
  for (int i = 0; i < list->GetColumnCount(); ++i) columns += list->GetColumnWidth(i);
  wxRect item;
  ASSERT_TRUE(list->GetItemRect(0, item));
  if (columns <= list->GetClientSize().x) return;
  // As the list's horizontal scroll bar does (the toolkit's list scrolls
  // its rows itself).
  int unit = 0;
  list->GetScrollPixelsPerUnit(&unit, nullptr);
  ASSERT_GT(unit, 0) << "the list does not scroll sideways";
  list->Scroll(columns / unit + 1, -1);
  guitest::Pump(100);
  wxRect scrolled;
  ASSERT_TRUE(list->GetItemRect(0, scrolled));
  EXPECT_LE(scrolled.GetRight(), list->GetClientSize().x + unit) << "the last column is out of reach";
  EXPECT_LT(scrolled.x, item.x);
  list->Scroll(0, -1);
  guitest::Pump(100);
}

TEST(SmallScreen, MainWindowFitsTheScreenAndItsPagesStayUsable) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1024, 768))
      << "the runner gives this test a 1024x768 screen";
  InstalledFrame app;
  {
    NKEStorage storage;
    NKESilentAddMonitor monitor;
    ASSERT_EQ(storage.RunAdd(wxString::FromUTF8(app.Medium("basic", "basic.json")), monitor, 1).result, 0);
  }
  NKEMainFrame* frame = app.Open();
  const wxRect area = wxDisplay(0u).GetClientArea();
  PumpUntil([&] { return frame->IsShownOnScreen() && area.Contains(OuterRect(frame)); });
  guitest::Pump(1600);  // the program keeps the window where it placed it for a while
  EXPECT_TRUE(area.Contains(OuterRect(frame)))
      << "the window opens at " << OuterRect(frame).width << "x" << OuterRect(frame).height;
  EXPECT_LE(frame->GetMinSize().x, kSmallest.x);
  EXPECT_LE(frame->GetMinSize().y, kSmallest.y);

  // Every list filled: the register's documents and reports, its goods of
  // rate C and their sale lines.
  ASSERT_TRUE(app.ActivateFirstRegister().IsOk());
  Control<wxChoice>(frame, ID_VAT_RATE)->SetSelection(2);
  guitest::Click(app.Button(ID_REFRESH_GOODS));
  wxListCtrl* goods = Control<wxListCtrl>(frame, ID_GOODS_LIST);
  ASSERT_GT(goods->GetItemCount(), 0);
  for (long i = 0; i < goods->GetItemCount(); ++i)
    goods->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  guitest::Click(app.Button(ID_REFRESH_SALE_LINES));
  EXPECT_TRUE(app.prompt.Asked().empty());

  wxBookCtrlBase* notebook = Control<wxBookCtrlBase>(frame, ID_NOTEBOOK);
  wxSplitterWindow* media = Control<wxSplitterWindow>(frame, ID_MEDIA_SPLITTER);
  struct Page {
    const char* name;
    int lastFilter;
    std::vector<int> lists;
    std::vector<int> buttons;
  };
  const std::vector<Page> pages = {
      {"sales",
       ID_INCLUDE_CANCELLED,
       {ID_GOODS_LIST, ID_SALE_LINES_LIST},
       {ID_REFRESH_GOODS, ID_REPORT_GOODS, ID_REFRESH_SALE_LINES, ID_REPORT_SALE_LINES}},
      {"documents", ID_FILTER_DOCUMENTS, {ID_DOCUMENTS_LIST}, {ID_SHOW_DOCUMENT, ID_REPORT_DOCUMENTS}},
      {"reports", ID_NUMBER_TO, {ID_REPORTS_LIST}, {ID_REPORT_REPORTS, ID_PERIODIC_REPORT}},
  };
  const wxSize opening = frame->GetSize();
  const int openingSash = media->GetSashPosition();
  for (const auto& [size, label] :
       {std::pair<wxSize, const char*>{opening, "opening"}, {kSmallest, "smallest"}}) {
    SCOPED_TRACE(label);
    frame->SetSize(size);
    PumpUntil([&] { return frame->GetSize() == size; });
    ASSERT_EQ(frame->GetSize(), size);
    EXPECT_TRUE(area.Contains(OuterRect(frame)));
    // The media panel keeps room for its medium information, the pages
    // theirs: the sash has moved where the window became too narrow.
    EXPECT_GE(media->GetWindow1()->GetSize().x, media->GetWindow1()->GetMinSize().x);
    EXPECT_GE(media->GetWindow2()->GetSize().x, media->GetWindow2()->GetMinSize().x);
    for (size_t i = 0; i < pages.size(); ++i) {
      const Page& page = pages[i];
      notebook->SetSelection(i);
      guitest::Pump(300);
      ExpectFilterRowsReachable(frame->FindWindow(page.lastFilter), page.name);
      for (int id : page.lists) ExpectListColumnsReachable(Control<wxListCtrl>(frame, id), page.name);
      for (int id : page.buttons) ExpectOnTheWindow(frame, frame->FindWindow(id), std::to_string(id));
      ShootScreen(frame, (std::string("small_screen_") + label + "_" + page.name).c_str());
    }
  }

  // Made wider again, the window gives the media panel back the width the
  // narrow window took from it.
  EXPECT_LT(media->GetSashPosition(), openingSash) << "the smallest window left the pages no room";
  const auto resize = [&](const wxSize& size) {
    frame->SetSize(size);
    PumpUntil([&] { return frame->GetSize() == size; });
    guitest::Pump(300);
  };
  resize(opening);
  EXPECT_EQ(media->GetSashPosition(), openingSash);
  resize(kSmallest);

  // At the smallest size the sash still moves: 60 pixels to the left, and
  // to the right only as far as the pages keep their room.
  const int sash = media->GetSashPosition();
  DragSash(media, -60);
  EXPECT_EQ(media->GetSashPosition(), sash - 60) << "the media panel can be made narrower";
  DragSash(media, 200);
  EXPECT_GE(media->GetWindow2()->GetSize().x, media->GetWindow2()->GetMinSize().x);
  EXPECT_GT(media->GetSashPosition(), sash - 60) << "the media panel can be made wider";
  EXPECT_LT(media->GetSashPosition(), sash - 60 + 200) << "the sash went past the pages' room";
}

// The place and size that closing the window on a 1024x768 screen stores
// (the window fitted to that screen: its whole width, its title bar just
// below the top edge, 700 pixels high), read on an 800x600 screen: the
// window opens wholly on the screen, the status bar and the lowest buttons
// ("Uaktualnij listę", "Raportuj") on it; closed and opened again there,
// it stays where it was.
TEST(SmallerScreen, PlaceStoredOnALargerScreenOpensWhollyOnTheScreen) {
  ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(800, 600))
      << "the runner gives this test an 800x600 screen";
  InstalledFrame app;
  testsupport::WriteFileText(app.ConfigPath(),
                             "[LAYOUT]\nSPLIT1=330\nSPLIT2=190\nSPLIT3=344\nWINPOSX=0\nWINPOSY=34\n"
                             "WINSIZEX=1024\nWINSIZEY=700\n");
  const wxRect area = wxDisplay(0u).GetClientArea();
  wxRect closedAt;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    NKEMainFrame* frame = app.Open();
    PumpUntil([&] { return frame->IsShownOnScreen() && area.Contains(OuterRect(frame)); });
    guitest::Pump(1600);  // the program keeps the window where it placed it for a while
    const wxRect outer = OuterRect(frame);
    EXPECT_TRUE(area.Contains(outer))
        << "the window opens at " << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height;
    if (start == 2) {
      EXPECT_EQ(outer, closedAt) << "the window moved from where it was closed";
    }
    EXPECT_TRUE(area.Contains(frame->GetStatusBar()->GetScreenRect())) << "the status bar is off the screen";
    for (int id : {ID_REFRESH_SALE_LINES, ID_REPORT_SALE_LINES}) {
      wxWindow* button = frame->FindWindow(id);
      ExpectOnTheWindow(frame, button, std::to_string(id));
      EXPECT_TRUE(area.Contains(button->GetScreenRect())) << id << " is off the screen";
    }
    ShootScreen(frame, start == 1 ? "smaller_screen_stored_on_larger" : "smaller_screen_restarted");
    closedAt = outer;
    app.prompt.ExpectQuestion(true, u8"Czy chcesz zakończyć pracę?");
    ASSERT_TRUE(guitest::RequestClose(frame));
    ASSERT_TRUE(app.WaitUntilClosed());
  }
}

}  // namespace
