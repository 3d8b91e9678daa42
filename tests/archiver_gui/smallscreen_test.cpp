// The main window on small screens (under openbox; the runner sets the
// screen's size), judged from the screen rectangles of its controls.
//
// On 1024x768 (SmallScreen): the window opens at 1024x700 within the
// screen's work area, and at that size, with the media splitter dragged 130
// pixels to the left, and at the smallest size the window can be given,
// every control of every page and of the media panel lies whole on the
// window (the filter rows wrap onto further lines where a page is narrow),
// the reports list shows all its columns, and the media splitter's sash
// comes back once the window is wide again.
//
// On 800x600 (SmallerScreen): the window opens wholly on the screen with no
// layout stored and with the place and size a 1024x768 screen left stored,
// every control whole on it; the place it is closed at there is kept; a
// reports sash stored on a larger screen leaves the report details their
// room, the printout its columns.
//
// Screenshots of each case go to screenshots/ and are read: the window's
// frame lies wholly on the screen in them.
#include "gui_support.h"
#include "guiids.h"
#include "guiwindow.h"
#include "installed_frame.h"
#include "nkestorage.h"
#include "windowlayout.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// wxRect in failure texts as "x,y WxH".
void PrintTo(const wxRect& rect, std::ostream* out) {
  *out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

namespace {

template <typename T>
T* Control(wxWindow* frame, int id) {
  T* control = dynamic_cast<T*>(frame->FindWindow(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}

wxRect OuterRect(wxTopLevelWindow* frame) { return wxRect(FramePosition(frame), frame->GetSize()); }

std::string Text(const wxRect& rect) {
  std::ostringstream out;
  PrintTo(rect, &out);
  return out.str();
}

// The window is shown at `size`, wholly within the screen's work area, and
// the program has stopped keeping it in place (for a while after mapping
// it moves the window back to its place, so a move made earlier would be
// undone).
bool ShownWithin(wxTopLevelWindow* frame, const wxRect& area) {
  return frame->IsShownOnScreen() && !KeepingPlacement(frame) && area.Contains(OuterRect(frame));
}

void Resize(wxTopLevelWindow* frame, const wxSize& size) {
  frame->SetSize(size);
  EXPECT_TRUE(guitest::WaitFor([&] { return frame->GetSize() == size; }))
      << "the window is " << frame->GetSize().x << "x" << frame->GetSize().y;
}

// The screen into screenshots/<name>.png; the image is read back: the
// window's frame must lie on the screen in it, its title bar drawn (not the
// screen's black background) at both of its top corners and the window at
// both of its bottom corners.
void ShootScreen(wxTopLevelWindow* frame, const std::string& name) {
  // Into this test's build directory (the fixture's working directory is
  // the temporary installation).
  const wxString dir = wxString::FromUTF8(testsupport::BinaryDir()) + "/tests/archiver_gui/screenshots";
  wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  const wxString path = dir + "/" + name + ".png";
  const wxRect outer = OuterRect(frame);
  const std::vector<wxPoint> corners = {
      wxPoint(outer.x + 4, outer.y + 4), wxPoint(outer.GetRight() - 4, outer.y + 4),
      wxPoint(outer.x + 4, outer.GetBottom() - 4), wxPoint(outer.GetRight() - 4, outer.GetBottom() - 4)};
  std::string missing;
  // The window manager draws the frame a moment after the window is mapped.
  const bool drawn = guitest::WaitFor([&] {
    missing.clear();
    wxImage shot;
    if (testsupport::RunCommand(("import -silent -window root '" + path + "'").ToStdString()) != 0 ||
        !shot.LoadFile(path, wxBITMAP_TYPE_PNG)) {
      missing = "no screenshot";
      return false;
    }
    for (const wxPoint& corner : corners) {
      if (!wxRect(shot.GetSize()).Contains(corner)) {
        missing = "the frame leaves the screen";
      } else if (shot.GetRed(corner.x, corner.y) == 0 && shot.GetGreen(corner.x, corner.y) == 0 &&
                 shot.GetBlue(corner.x, corner.y) == 0) {
        missing = "no window at " + std::to_string(corner.x) + "," + std::to_string(corner.y);
      }
    }
    return missing.empty();
  });
  EXPECT_TRUE(drawn) << name << ": " << missing;
}

// The mouse drags the sash of `splitter` by `dx` pixels; the sash ends
// where the splitter lets it.
void DragSash(wxSplitterWindow* splitter, int dx) {
  const wxPoint grip = splitter->ClientToScreen(
      wxPoint(splitter->GetSashPosition() + splitter->GetSashSize() / 2, splitter->GetSize().y / 2));
  wxUIActionSimulator mouse;
  mouse.MouseMove(grip);
  guitest::Flush();
  mouse.MouseDown();
  guitest::Flush();
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) {
    mouse.MouseMove(grip + wxSize(dx * i / steps, 0));
    guitest::Flush();
  }
  mouse.MouseUp();
  guitest::Flush();
}

bool IsContainer(wxWindow* window) {
  return wxDynamicCast(window, wxPanel) != nullptr || wxDynamicCast(window, wxSplitterWindow) != nullptr ||
         wxDynamicCast(window, wxNotebook) != nullptr;
}

// Every shown control in `window` (panels, splitters and notebooks are
// looked into) that does not lie whole on the screen: it must be as large
// as it needs to be (its minimum size), and its rectangle must lie within
// the client area of each window it is in, up to the frame's.
void NotWhole(wxWindow* window, std::vector<std::string>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShown() || child->IsTopLevel()) continue;
    if (IsContainer(child)) {
      NotWhole(child, out);
      continue;
    }
    const wxRect rect = child->GetScreenRect();
    std::string why;
    const wxSize min = child->GetEffectiveMinSize();
    if (rect.width < std::max(min.x, 1) || rect.height < std::max(min.y, 1)) why = "smaller than it needs";
    for (wxWindow* around = child->GetParent(); why.empty() && around != nullptr;
         around = around->IsTopLevel() ? nullptr : around->GetParent()) {
      const wxRect client(around->ClientToScreen(wxPoint(0, 0)), around->GetClientSize());
      if (!client.Contains(rect)) why = "beyond " + Text(client);
    }
    if (!why.empty())
      out.push_back("control " + std::to_string(child->GetId()) + " \"" + child->GetLabel().utf8_string() +
                    "\" at " + Text(rect) + ": " + why);
  }
}

// Each page of the notebook in turn, and the media panel: every control
// whole (waited for while the page is laid out and drawn).
void ExpectEveryControlWhole(wxTopLevelWindow* frame, const std::string& when) {
  SCOPED_TRACE(when);
  wxBookCtrlBase* notebook = Control<wxBookCtrlBase>(frame, ID_NOTEBOOK);
  wxSplitterWindow* media = Control<wxSplitterWindow>(frame, ID_MEDIA_SPLITTER);
  const char* const names[] = {"sales", "documents", "reports"};
  for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
    SCOPED_TRACE(names[page]);
    notebook->SetSelection(page);
    std::vector<std::string> cut;
    const bool whole = guitest::WaitFor([&] {
      cut.clear();
      NotWhole(notebook->GetPage(page), cut);
      NotWhole(media->GetWindow1(), cut);
      return notebook->GetPage(page)->IsShownOnScreen() && cut.empty();
    });
    EXPECT_TRUE(whole);
    for (const std::string& line : cut) ADD_FAILURE() << line;
    ShootScreen(frame, "small_screen_" + when + "_" + names[page]);
  }
}

// The reports list shows all its columns (the report details beside it get
// what is left).
void ExpectReportColumnsShown(wxTopLevelWindow* frame) {
  wxListCtrl* list = Control<wxListCtrl>(frame, ID_REPORTS_LIST);
  int columns = 0;
  for (int i = 0; i < list->GetColumnCount(); ++i) columns += list->GetColumnWidth(i);
  EXPECT_TRUE(guitest::WaitFor([&] { return columns <= list->GetClientSize().x; }))
      << "the reports list shows " << list->GetClientSize().x << " of its " << columns
      << " pixels of columns";
}

// The first register of a 200-day medium added and every list filled: its
// documents and reports, its goods of rate C and their sale lines.
NKEMainFrame* OpenWithListsFilled(InstalledFrame& app) {
  {
    NKEStorage storage;
    NKESilentAddMonitor monitor;
    EXPECT_EQ(storage.RunAdd(wxString::FromUTF8(app.Medium("basic", "basic.json")), monitor, 1).result, 0);
  }
  NKEMainFrame* frame = app.Open();
  EXPECT_TRUE(app.ActivateFirstRegister().IsOk());
  Control<wxChoice>(frame, ID_VAT_RATE)->SetSelection(2);
  guitest::Click(app.Button(ID_REFRESH_GOODS));
  wxListCtrl* goods = Control<wxListCtrl>(frame, ID_GOODS_LIST);
  EXPECT_GT(goods->GetItemCount(), 0);
  for (long i = 0; i < goods->GetItemCount(); ++i)
    goods->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  guitest::Click(app.Button(ID_REFRESH_SALE_LINES));
  EXPECT_TRUE(app.prompt.Asked().empty());
  return frame;
}

TEST(SmallScreen, EveryControlOfEveryPageIsOnTheWindow) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1024, 768))
      << "the runner gives this test a 1024x768 screen";
  InstalledFrame app;
  NKEMainFrame* frame = OpenWithListsFilled(app);
  const wxRect area = wxDisplay(0u).GetClientArea();
  EXPECT_TRUE(guitest::WaitFor([&] {
    return ShownWithin(frame, area) && frame->GetSize() == wxSize(1024, 700);
  })) << "the window opens at "
      << Text(OuterRect(frame));
  // The smallest window (the design's 600x550, or what its controls need)
  // fits an 800x600 screen.
  EXPECT_LE(frame->GetMinSize().x, 800);
  EXPECT_LE(frame->GetMinSize().y, 600);
  ExpectEveryControlWhole(frame, "opening");
  ExpectReportColumnsShown(frame);

  // The media panel dragged 130 pixels narrower (it stops where its medium
  // information would be cut): the "Raporty" page keeps every control
  // whole ("Do numeru" with its "+" at the right end).
  wxSplitterWindow* media = Control<wxSplitterWindow>(frame, ID_MEDIA_SPLITTER);
  const int openingSash = media->GetSashPosition();
  const int draggedSash = std::max(openingSash - 130, media->GetWindow1()->GetMinSize().x);
  DragSash(media, -130);
  EXPECT_TRUE(guitest::WaitFor([&] { return std::abs(media->GetSashPosition() - draggedSash) <= 2; }))
      << "the sash is at " << media->GetSashPosition() << ", not " << draggedSash;
  ExpectEveryControlWhole(frame, "dragged");
  wxSpinCtrl* numberTo = Control<wxSpinCtrl>(frame, ID_NUMBER_TO);
  const wxRect page(numberTo->GetParent()->GetScreenRect());
  EXPECT_LE(numberTo->GetScreenRect().GetRight(), page.GetRight()) << "\"Do numeru\" is cut";
  DragSash(media, openingSash - media->GetSashPosition());
  EXPECT_TRUE(guitest::WaitFor([&] { return media->GetSashPosition() == openingSash; }))
      << "the sash is at " << media->GetSashPosition();

  // At the smallest size the window can be given, every control is still
  // whole; made wider again, the window gives the media panel back the
  // width the narrow window took from it.
  const wxSize smallest = frame->GetMinSize();
  Resize(frame, smallest);
  EXPECT_TRUE(area.Contains(OuterRect(frame))) << "the smallest window is " << Text(OuterRect(frame));
  EXPECT_GE(media->GetWindow1()->GetSize().x, media->GetWindow1()->GetMinSize().x);
  EXPECT_GE(media->GetWindow2()->GetSize().x, media->GetWindow2()->GetMinSize().x);
  ExpectEveryControlWhole(frame, "smallest");
  EXPECT_LT(media->GetSashPosition(), openingSash) << "the smallest window left the pages no room";
  Resize(frame, wxSize(1024, 700));
  EXPECT_TRUE(guitest::WaitFor([&] { return media->GetSashPosition() == openingSash; }))
      << "the sash is at " << media->GetSashPosition();
}

// With no layout stored the window opens wholly on an 800x600 screen, every
// control of every page whole on it; so it does with the place and size
// that closing the window on a 1024x768 screen stores (its whole width,
// its title bar just below the top edge, 700 pixels high); closed and
// opened again there, it stays where it was.
TEST(SmallerScreen, EveryControlIsOnTheWindowAndThePlaceClosedAtIsKept) {
  ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(800, 600))
      << "the runner gives this test an 800x600 screen";
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  InstalledFrame app;
  const wxRect area = wxDisplay(0u).GetClientArea();
  NKEMainFrame* frame = OpenWithListsFilled(app);
  EXPECT_TRUE(guitest::WaitFor([&] { return ShownWithin(frame, area); }))
      << "the window opens at " << Text(OuterRect(frame));
  ExpectEveryControlWhole(frame, "smaller_screen_first_start");
  app.prompt.ExpectQuestion(true, u8"Czy chcesz zakończyć pracę?");
  ASSERT_TRUE(guitest::RequestClose(frame));
  ASSERT_TRUE(app.WaitUntilClosed());
  app.prompt.ExpectAllAsked();

  testsupport::WriteFileText(app.ConfigPath(),
                             "[LAYOUT]\nSPLIT1=330\nSPLIT2=190\nSPLIT3=344\nWINPOSX=0\nWINPOSY=34\n"
                             "WINSIZEX=1024\nWINSIZEY=700\n");
  wxRect closedAt;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    frame = app.Open();
    if (start == 1) {
      EXPECT_TRUE(guitest::WaitFor([&] { return ShownWithin(frame, area); }))
          << "the window opens at " << Text(OuterRect(frame));
      EXPECT_TRUE(area.Contains(frame->GetStatusBar()->GetScreenRect()))
          << "the status bar is off the screen";
      ASSERT_TRUE(app.ActivateFirstRegister().IsOk());
      ExpectEveryControlWhole(frame, "smaller_screen_stored_on_larger");
    } else {
      EXPECT_TRUE(guitest::WaitFor([&] { return OuterRect(frame) == closedAt; }))
          << "the window moved from where it was closed: " << Text(OuterRect(frame));
    }
    // Closed once the program has stopped keeping it where it placed it.
    EXPECT_TRUE(guitest::WaitFor([&] { return !KeepingPlacement(frame); }));
    closedAt = OuterRect(frame);
    app.prompt.ExpectQuestion(true, u8"Czy chcesz zakończyć pracę?");
    ASSERT_TRUE(guitest::RequestClose(frame));
    ASSERT_TRUE(app.WaitUntilClosed());
  }
}

// A reports sash stored on a larger screen, on 800x600: each pane keeps
// its minimum on the width there is (the details at least
// kMinReportDetails pixels), and the 40-column printout of a daily report
// keeps its columns in the narrow details pane: no line of it is wrapped,
// the pane scrolls sideways. The stored position stays stored, the sash
// not moved by the user.
TEST(SmallerScreen, StoredReportsSashOfALargerScreenKeepsTheDetailsAndThePrintoutsColumns) {
  ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(800, 600))
      << "the runner gives this test an 800x600 screen";
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  InstalledFrame app;
  testsupport::WriteFileText(app.ConfigPath(), "[LAYOUT]\nSPLIT3=900\n");
  NKEMainFrame* frame = OpenWithListsFilled(app);
  Control<wxBookCtrlBase>(frame, ID_NOTEBOOK)->SetSelection(2);
  wxSplitterWindow* reports = Control<wxSplitterWindow>(frame, ID_REPORTS_SPLITTER);
  ASSERT_TRUE(guitest::WaitShown(reports));
  wxListCtrl* list = Control<wxListCtrl>(frame, ID_REPORTS_LIST);
  ASSERT_GT(list->GetItemCount(), 0);
  list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  wxRichTextCtrl* text = Control<wxRichTextCtrl>(frame, ID_REPORT_TEXT);
  wxScrolledWindow* pane = Control<wxScrolledWindow>(frame, ID_REPORT_TEXT_PANE);
  ASSERT_TRUE(guitest::WaitFor([&] { return !text->IsEmpty() && text->IsShownOnScreen(); }));
  guitest::ProcessIdle();
  const wxWindow* details = reports->GetWindow2();
  EXPECT_GE(details->GetSize().x, nkelayout::kMinReportDetails) << "the details pane is cut";
  EXPECT_GE(reports->GetWindow1()->GetSize().x, reports->GetWindow1()->GetMinSize().x);
  EXPECT_LT(pane->GetClientSize().x, pane->GetVirtualSize().x) << "the printout fits the pane: nothing shown";
  // Each line of the printout on a line of its own.
  int paragraphs = 0;
  for (wxRichTextObject* child : text->GetBuffer().GetChildren()) {
    wxRichTextParagraph* paragraph = wxDynamicCast(child, wxRichTextParagraph);
    if (paragraph == nullptr || paragraph->GetRange().GetLength() <= 1) continue;
    ++paragraphs;
    EXPECT_EQ(paragraph->GetLines().size(), 1u)
        << "wrapped: " << text->GetRange(paragraph->GetRange().GetStart(), paragraph->GetRange().GetEnd());
  }
  EXPECT_GT(paragraphs, 20);
  ShootScreen(frame, "smaller_screen_report_details");

  app.prompt.ExpectQuestion(true, u8"Czy chcesz zakończyć pracę?");
  ASSERT_TRUE(guitest::RequestClose(frame));
  ASSERT_TRUE(app.WaitUntilClosed());
  std::ifstream in(app.ConfigPath());
  const std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(config.find("SPLIT3=900\n"), std::string::npos) << config;
}

}  // namespace
