// The archiver's windows under a window manager (openbox, started by the
// test runner), as a user meets them: where the main window and each dialog
// open, the main window's position kept across a restart (and dropped when
// it would lie on no screen), the keyboard pressed for real (Escape, Enter
// in the report view's search text, Tab past the read-only fields), the
// default medium directory of a copied installation, and the main window at
// its opening size with the demo medium added: every text of the media
// panel, every list header and the widest value each column shows whole.
// Also: a report command after another register was clicked, the status
// text on the screen while a list's query runs, Enter on a register, the
// width of a short message box and the one size of "Parametry raportu".
// Screenshots go to screenshots/; those read back say what they show.
#include "documentpages.h"
#include "gui_support.h"
#include "listpages.h"
#include "guiids.h"
#include "guiprompt.h"
#include "guiwindow.h"
#include "installed_frame.h"
#include "nkeaboutmain.h"
#include "nkedialogkonfiguracji.h"
#include "nkenosnikdialog.h"
#include "nkepreviewpozycja.h"
#include "nkepreviewreport.h"
#include "nkeprogressbar.h"
#include "nkeshowdocument.h"
#include "nkesposobraportu.h"
#include "nkestorage.h"
#include "output_fixture.h"
#include "reportoutput.h"
#include "windowlayout.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/bookctrl.h>
#include <wx/splitter.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

// wxRect in failure texts as "x,y WxH".
void PrintTo(const wxRect& rect, std::ostream* out) {
  *out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

namespace {

const char kClosing[] = u8"Czy chcesz zakończyć pracę?";

// Waits until `placed` holds of `window`'s rectangle (a busy machine maps
// and places a window late) and the program has stopped keeping the window
// where it placed it (for a while after mapping it moves the window back to
// its place, so a move made earlier would be undone); whether it has.
bool SettleUntil(wxTopLevelWindow* window, const std::function<bool(const wxRect&)>& placed) {
  return guitest::WaitFor([&] { return placed(window->GetRect()) && !KeepingPlacement(window); });
}

// Waits until `window` has the keyboard: the window manager activates a
// window it has just mapped.
bool WaitActive(wxTopLevelWindow* window) {
  return guitest::WaitFor([window] { return window->IsActive(); });
}

// Keys pressed as on the keyboard: they reach the window that has the
// focus.
void Press(int key, int modifiers = wxMOD_NONE) { EXPECT_TRUE(guitest::PressKey(key, modifiers)) << key; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

wxPoint Centre(const wxRect& rect) { return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2); }

// `inner` lies in `outer` and their centres meet (a few pixels of rounding
// and decoration allowed).
void ExpectCentredIn(const wxRect& inner, const wxRect& outer, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_TRUE(outer.Contains(inner)) << "window " << inner.x << "," << inner.y << " " << inner.width << "x"
                                     << inner.height << " outside its owner " << outer.x << "," << outer.y
                                     << " " << outer.width << "x" << outer.height;
  EXPECT_NEAR(Centre(inner).x, Centre(outer).x, 4);
  EXPECT_NEAR(Centre(inner).y, Centre(outer).y, 4);
}

bool CentredIn(const wxRect& inner, const wxRect& outer) {
  return outer.Contains(inner) && std::abs(Centre(inner).x - Centre(outer).x) <= 4 &&
         std::abs(Centre(inner).y - Centre(outer).y) <= 4;
}

// Settles `frame` once the window manager has mapped it and the program
// has centred it on the screen and stopped keeping it there.
void SettleCentred(wxTopLevelWindow* frame) {
  EXPECT_TRUE(SettleUntil(
      frame, [frame](const wxRect& rect) { return CentredIn(rect, wxDisplay(frame).GetClientArea()); }))
      << "the window is not centred: " << frame->GetRect().x << "," << frame->GetRect().y;
}

// Into this test's build directory (the fixture's working directory is the
// temporary installation).
void Shoot(wxWindow* window, const char* name) {
  const wxString dir = wxString::FromUTF8(testsupport::BinaryDir()) + "/tests/archiver_gui/screenshots";
  wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  EXPECT_TRUE(guitest::SaveScreenshot(window, dir + "/" + name + ".png")) << name;
}

// The whole screen into screenshots/<name>.png, read back.
wxImage ShootScreen(const char* name) {
  const wxString dir = wxString::FromUTF8(testsupport::BinaryDir()) + "/tests/archiver_gui/screenshots";
  wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  const wxString path = dir + "/" + name + ".png";
  wxImage shot;
  EXPECT_EQ(testsupport::RunCommand(("import -silent -window root '" + path + "'").ToStdString()), 0) << name;
  EXPECT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG)) << name;
  return shot;
}

// Below a list's header its rows begin; a list's rows draw at least this
// many dark (text) pixels.
constexpr int kListHeader = 30;
constexpr int kRowsInk = 100;

// The dark (text) pixels that `shot` of the screen shows in `window`'s
// client area, its first `skipTop` rows left out.
int InkIn(const wxImage& shot, wxWindow* window, int skipTop) {
  if (!shot.IsOk()) return 0;
  wxRect area(window->ClientToScreen(wxPoint(0, skipTop)), window->GetClientSize() - wxSize(0, skipTop));
  area.Intersect(wxRect(shot.GetSize()));
  int ink = 0;
  for (int y = area.y; y < area.GetBottom(); ++y) {
    for (int x = area.x; x < area.GetRight(); ++x) {
      if (shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 3 * 100) ++ink;
    }
  }
  return ink;
}

// Shoots the screen into screenshots/<name>.png until the ink that
// `window` shows (its first `skipTop` rows left out) is as `wanted` says,
// at most WaitFor's bound (the window is painted a while after a change);
// the last count.
int InkOnceShown(const char* name, wxWindow* window, int skipTop, const std::function<bool(int)>& wanted) {
  int ink = 0;
  guitest::WaitFor([&] {
    ink = InkIn(ShootScreen(name), window, skipTop);
    return wanted(ink);
  });
  return ink;
}

class WindowManagerTest : public ::testing::Test {
 protected:
  // The main window, opened and moved away from the screen's centre, so
  // that a dialog centred on the screen is told from one centred on it.
  NKEMainFrame* OpenOffCentre() {
    NKEMainFrame* frame = app.Open();
    SettleCentred(frame);
    frame->Move(60, 40);
    SettleUntil(frame, [](const wxRect& rect) { return rect.GetPosition() == wxPoint(60, 40); });
    EXPECT_EQ(frame->GetPosition(), wxPoint(60, 40)) << "the window manager did not take the move";
    return frame;
  }

  InstalledFrame app;
};

// ---- Placement ----

// The main window opens centred; where it was closed it opens again; a
// stored place that lies on no screen (a screen taken away since) is
// dropped for the centre, the stored size kept.
TEST_F(WindowManagerTest, MainWindowOpensCentredAndWhereItWasClosed) {
  NKEMainFrame* frame = app.Open();
  SettleCentred(frame);
  const wxRect screen = wxDisplay(frame).GetClientArea();
  ExpectCentredIn(frame->GetRect(), screen, "first start");

  const wxRect closedAt(60, 120, 1200, 720);
  frame->SetSize(closedAt);
  SettleUntil(frame, [closedAt](const wxRect& rect) { return rect == closedAt; });
  ASSERT_EQ(frame->GetRect(), closedAt);
  app.prompt.ExpectQuestion(true, kClosing);
  ASSERT_TRUE(guitest::RequestClose(frame));
  ASSERT_TRUE(app.WaitUntilClosed());
  const std::string config = ReadText(app.ConfigPath());
  for (const char* line : {"WINPOSX=60\n", "WINPOSY=120\n", "WINSIZEX=1200\n", "WINSIZEY=720\n"})
    EXPECT_NE(config.find(line), std::string::npos) << line << " in\n" << config;

  frame = app.Open();
  SettleUntil(frame, [closedAt](const wxRect& rect) { return rect == closedAt; });
  EXPECT_EQ(frame->GetRect(), closedAt);
  app.prompt.ExpectQuestion(true, kClosing);
  ASSERT_TRUE(guitest::RequestClose(frame));
  ASSERT_TRUE(app.WaitUntilClosed());

  // Places that no screen shows: far right, far below, far up-left.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4000, 100}, {100, 3000}, {-3000, -2000}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    testsupport::WriteFileText(app.ConfigPath(), "[LAYOUT]\nWINPOSX=" + std::to_string(x) + "\nWINPOSY=" +
                                                     std::to_string(y) + "\nWINSIZEX=1200\nWINSIZEY=720\n");
    frame = app.Open();
    SettleCentred(frame);
    EXPECT_EQ(frame->GetSize(), wxSize(1200, 720));
    ExpectCentredIn(frame->GetRect(), screen, "stored place on no screen");
    frame->Destroy();
    ASSERT_TRUE(app.WaitUntilClosed());
  }
}

// A window only resized, not moved, keeps its place over restarts: the
// place it took at its first start, now stored with another size, is
// taken as any other stored place (it is not centred again for the new
// size). Closed each time as the user closes it.
TEST_F(WindowManagerTest, ResizedWindowKeepsItsPlaceOverRestarts) {
  NKEMainFrame* frame = app.Open();
  SettleCentred(frame);
  const wxPoint firstPlace = FramePosition(frame);
  const wxSize resized(1000, 600);
  frame->SetSize(resized);
  SettleUntil(frame, [resized](const wxRect& rect) { return rect.GetSize() == resized; });
  ASSERT_EQ(frame->GetSize(), resized);
  ASSERT_EQ(FramePosition(frame), firstPlace) << "the window moved as it was resized";
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("restart " + std::to_string(start));
    app.prompt.ExpectQuestion(true, kClosing);
    ASSERT_TRUE(guitest::RequestClose(frame));
    ASSERT_TRUE(app.WaitUntilClosed());
    frame = app.Open();
    const wxRect kept(firstPlace, resized);
    SettleUntil(frame, [kept, frame](const wxRect& rect) {
      return wxRect(FramePosition(frame), rect.GetSize()) == kept;
    });
    EXPECT_EQ(wxRect(FramePosition(frame), frame->GetSize()), kept);
  }
}

// The reports sash reopens where it was closed, as the media sash does,
// whatever width its splitter had while its page was not shown (the
// splitter's gravity would otherwise move it); closed there again, it is
// stored there again. At 700 the list shows all its columns ("Waluta"
// last).
TEST_F(WindowManagerTest, ReportsSashReopensWhereItWasClosed) {
  for (const int stored : {545, 580, 700}) {
    SCOPED_TRACE(stored);
    testsupport::WriteFileText(app.ConfigPath(), "[LAYOUT]\nSPLIT3=" + std::to_string(stored) + "\n");
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      NKEMainFrame* frame = app.Open();
      SettleCentred(frame);
      wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxBookCtrlBase)->SetSelection(2);
      wxSplitterWindow* reports = wxDynamicCast(frame->FindWindow(ID_REPORTS_SPLITTER), wxSplitterWindow);
      ASSERT_TRUE(guitest::WaitShown(reports));
      EXPECT_TRUE(guitest::WaitFor([&] { return reports->GetSashPosition() == stored; }))
          << "the reports sash is at " << reports->GetSashPosition();
      if (stored == 700) {
        wxListCtrl* list = wxDynamicCast(frame->FindWindow(ID_REPORTS_LIST), wxListCtrl);
        int columns = 0;
        for (int i = 0; i < list->GetColumnCount(); ++i) columns += list->GetColumnWidth(i);
        EXPECT_LE(columns, list->GetClientSize().x) << "the list cuts its last column";
      }
      app.prompt.ExpectQuestion(true, kClosing);
      ASSERT_TRUE(guitest::RequestClose(frame));
      ASSERT_TRUE(app.WaitUntilClosed());
      EXPECT_NE(ReadText(app.ConfigPath()).find("SPLIT3=" + std::to_string(stored) + "\n"), std::string::npos)
          << ReadText(app.ConfigPath());
    }
  }
}

// A stored rectangle fitted to a screen's work area: what fits is kept,
// a larger side is cut, and the rest is moved the least that brings it on.
TEST(WindowRect, FitToAreaKeepsWhatFitsAndMovesTheRestOn) {
  const wxRect area(0, 0, 800, 600);
  const struct {
    const char* story;
    wxRect stored;
    wxRect fitted;
  } cases[] = {
      {"fits: kept", {50, 40, 700, 500}, {50, 40, 700, 500}},
      {"left on 1024x768 (y 34, 1024x700): cut and moved up", {0, 34, 1024, 700}, {0, 0, 800, 600}},
      {"fits in size, its bottom below the screen", {10, 200, 700, 500}, {10, 100, 700, 500}},
      {"fits in size, its right edge beyond the screen", {300, 10, 600, 400}, {200, 10, 600, 400}},
      {"partly above and left of the screen", {-50, -10, 600, 550}, {0, 0, 600, 550}},
      {"exactly the work area", {0, 0, 800, 600}, {0, 0, 800, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(nkelayout::FitToArea(c.stored, area), c.fitted);
    // A work area that does not start at the screen's corner (a panel at
    // the top and at the left) moves with it.
    const wxPoint panel(30, 24);
    EXPECT_EQ(nkelayout::FitToArea(wxRect(c.stored.GetPosition() + panel, c.stored.GetSize()),
                                   wxRect(area.GetPosition() + panel, area.GetSize())),
              wxRect(c.fitted.GetPosition() + panel, c.fitted.GetSize()));
  }
}

TEST(WindowRect, StoredPlaceCountsWhenItsTitleBarIsOnAScreen) {
  const wxRect screen = wxDisplay(0u).GetGeometry();
  struct Case {
    wxRect rect;
    bool onScreen;
  } cases[] = {
      {wxRect(100, 100, 800, 600), true},
      {wxRect(screen.GetRight() - 150, 100, 800, 600), true},  // 150 pixels of the title bar show
      {wxRect(screen.GetRight() - 50, 100, 800, 600), false},  // 50 do not let the user take it
      {wxRect(-750, 100, 800, 600), false},
      {wxRect(-600, 100, 800, 600), true},
      {wxRect(100, -10, 800, 600), true},  // partly above the screen: the title bar's rest shows
      {wxRect(100, -30, 800, 600), false},
      {wxRect(100, screen.GetBottom() + 1, 800, 600), false},
      {wxRect(screen.GetRight() - 60, 100, 60, 100), true},  // a narrow window wholly shown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nkelayout::TitleBarOnAScreen(c.rect), c.onScreen)
        << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
  }
}

// Every dialog of the main window opens centred on it, wherever the main
// window is; Escape then ends it as its cancel or close button does (a
// key pressed for real, to the window the manager made active).
TEST_F(WindowManagerTest, DialogsOpenCentredOnTheMainWindowAndEscapeClosesThem) {
  NKEMainFrame* frame = OpenOffCentre();
  struct Case {
    const char* name;
    std::function<wxDialog*()> make;
    int escapeCode;  // the code of its cancel or close button
  };
  const std::vector<Case> cases = {
      {"O programie", [&] { return new NKEAboutMain(frame, "", ""); }, wxID_CANCEL},
      {"Konfiguracja", [&] { return new NKEDialogKonfiguracji(frame, app.prompt); }, wxID_CANCEL},
      {"Parametry raportu", [&] { return new NKESposobRaportu(frame, true); }, NKESposobRaportu::kCancel},
      {"Podglad dokumentu", [&] { return new NKEShowDocument(frame); }, NKEShowDocument::kClosed},
      {"Podglad raportu", [&] { return new NKEPreviewReport(frame, app.prompt); },
       NKEPreviewReport::kCloseCode},
      {"Pozycja", [&] { return new NKEPreviewPozycja(frame); }, wxID_CANCEL},
      {"Sprawdz nosnik",
       [&] {
         NKENosnikDialog* dialog = new NKENosnikDialog(frame);
         dialog->SetMessage(L"W lokalizacji:\n[/media/usb]\nnie odnaleziono poprawnego nośnika danych");
         return dialog;
       },
       NKENosnikDialog::kCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxDialog* dialog = c.make();
    bool active = false;
    bool openAfterEscape = false;
    wxRect rect;
    const int code = guitest::ShowModalDoing(dialog, [&] {
      active = WaitActive(dialog);
      SettleUntil(dialog, [frame](const wxRect& at) { return CentredIn(at, frame->GetRect()); });
      rect = dialog->GetRect();
      Press(WXK_ESCAPE);
      openAfterEscape = !guitest::WaitFor([&] { return !dialog->IsModal(); });
    });
    EXPECT_TRUE(active);
    ExpectCentredIn(rect, frame->GetRect(), c.name);
    EXPECT_FALSE(openAfterEscape);
    EXPECT_EQ(code, c.escapeCode);
    dialog->Destroy();
    guitest::ProcessIdle();
  }

  // The progress window is shown without a modal loop (the main window
  // disabled, as while a medium is imported); Escape is "Przerwij".
  NKEProgressBar* progress = new NKEProgressBar(frame);
  frame->Disable();
  progress->Show();
  SettleUntil(progress, [frame](const wxRect& at) { return CentredIn(at, frame->GetRect()); });
  ExpectCentredIn(progress->GetRect(), frame->GetRect(), "Wykonywanie...");
  EXPECT_TRUE(WaitActive(progress));
  Press(WXK_ESCAPE);
  EXPECT_TRUE(guitest::WaitFor([&] { return progress->IsCancelled(); }))
      << "Escape did not press \"Przerwij\"";
  frame->Enable();
  progress->Hide();
  progress->Destroy();
  guitest::ProcessIdle();
}

// ---- Keyboard ----

// Enter in "Konfiguracja", the keyboard in its path field, presses
// "Zatwierdź": an existing directory is accepted, a missing one refused with
// the dialog left open (Escape then cancels it).
TEST_F(WindowManagerTest, EnterInConfigurationPressesZatwierdz) {
  NKEMainFrame* frame = OpenOffCentre();
  const struct {
    const char* story;
    std::string path;
    int code;
  } cases[] = {{"an existing directory", app.Dir(), NKEDialogKonfiguracji::kAccepted},
               {"a missing directory", app.Path("missing"), wxID_CANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    NKEDialogKonfiguracji* dialog = new NKEDialogKonfiguracji(frame, app.prompt);
    dialog->m_path = wxString::FromUTF8(c.path);
    const bool refused = c.code != NKEDialogKonfiguracji::kAccepted;
    if (refused) app.prompt.ExpectNotice(u8"Wskazana ścieżka nie istnieje");
    bool inField = false;
    bool openAfterEnter = false;
    const int code = guitest::ShowModalDoing(dialog, [&] {
      inField = WaitActive(dialog) &&
                guitest::WaitFor([&] { return wxWindow::FindFocus() == dialog->FindWindow(ID_CONFIG_PATH); });
      guitest::PressKey(WXK_RETURN, wxMOD_NONE,
                        [&] { return !dialog->IsModal() || !app.prompt.Asked().empty(); });
      openAfterEnter = dialog->IsModal();
      if (openAfterEnter) Press(WXK_ESCAPE);
    });
    EXPECT_TRUE(inField) << "the keyboard is not in the path field";
    EXPECT_EQ(openAfterEnter, refused);
    EXPECT_EQ(code, c.code);
    app.prompt.ExpectAllAsked();
    dialog->Destroy();
    guitest::ProcessIdle();
  }
}

// Enter in the search text searches as "Znajdź" does: the next line
// holding the text, case aside, becomes the current one.
TEST_F(WindowManagerTest, EnterInTheReportViewsSearchTextSearches) {
  NKEMainFrame* frame = OpenOffCentre();
  wxArrayString lines;
  for (const char* line : {"RAPORT DOBOWY", "Paragon nr 12", "SUMA PLN 10,00", "paragon nr 13"})
    lines.Add(wxString::FromUTF8(line));
  NKEPreviewReport* view = new NKEPreviewReport(frame, app.prompt);
  view->SetLines(&lines);
  std::vector<long> current;
  const int code = guitest::ShowModalDoing(view, [&] {
    WaitActive(view);
    view->text->SetFocus();
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == view->text; }));
    wxUIActionSimulator keyboard;
    keyboard.Text("PARAGON");
    EXPECT_TRUE(guitest::WaitFor([&] { return view->text->GetValue() == "PARAGON"; }))
        << view->text->GetValue();
    Press(WXK_RETURN);
    current.push_back(view->GetCurrent());
    Press(WXK_RETURN);
    current.push_back(view->GetCurrent());
    EXPECT_EQ(wxWindow::FindFocus(), view->text) << "Enter stays in the search text";
    Press(WXK_ESCAPE);
  });
  EXPECT_EQ(current, (std::vector<long>{1, 3}));
  EXPECT_EQ(code, NKEPreviewReport::kCloseCode);
  view->Destroy();
}

// The windows reached by pressing Tab `times` times from `start`.
std::vector<wxWindow*> TabFrom(wxWindow* start, int times) {
  std::vector<wxWindow*> reached;
  start->SetFocus();
  EXPECT_TRUE(guitest::WaitFor([start] { return wxWindow::FindFocus() == start; }));
  for (int i = 0; i < times; ++i) {
    Press(WXK_TAB);
    reached.push_back(wxWindow::FindFocus());
  }
  return reached;
}

// The read-only fields show information: Tab passes them by, from the media
// panel's buttons on to the tree and the notebook, and in the document
// view and the about box.
TEST_F(WindowManagerTest, TabPassesTheReadOnlyFieldsBy) {
  NKEMainFrame* frame = OpenOffCentre();
  ASSERT_TRUE(WaitActive(frame));
  std::vector<wxWindow*> reached = TabFrom(app.Button(ID_DELETE_MEDIUM), 6);
  EXPECT_EQ(reached.front(), app.Tree()) << "Tab goes on from the buttons";
  for (int id = ID_MEDIUM_TEXT; id <= ID_IMPORT_STATE_TEXT; ++id) {
    for (wxWindow* window : reached) EXPECT_NE(window, app.Text(id)) << id;
  }

  struct Case {
    const char* name;
    std::function<wxDialog*()> make;
    int start;
    std::vector<int> fields;
  };
  const std::vector<Case> cases = {
      {"Podglad dokumentu",
       [&] { return new NKEShowDocument(frame); },
       ID_VIEW_CLOSE,
       {ID_VIEW_DATE, ID_VIEW_VOLUME, ID_VIEW_UNIQUE_NUMBER, ID_VIEW_KIND}},
      {"O programie",
       [&] { return new NKEAboutMain(frame, "", ""); },
       ID_ABOUT_CLOSE,
       {ID_ABOUT_DESCRIPTION}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxDialog* dialog = c.make();
    std::set<int> reachedIds;
    guitest::ShowModalDoing(dialog, [&] {
      WaitActive(dialog);
      for (wxWindow* window : TabFrom(dialog->FindWindow(c.start), 4))
        reachedIds.insert(window != nullptr ? window->GetId() : wxID_NONE);
      // A click still focuses a field, to select and copy its text.
      dialog->FindWindow(c.fields.front())->SetFocus();
      EXPECT_TRUE(
          guitest::WaitFor([&] { return wxWindow::FindFocus() == dialog->FindWindow(c.fields.front()); }));
      guitest::Click(ButtonIn(dialog, c.start));
    });
    for (int id : c.fields) EXPECT_EQ(reachedIds.count(id), 0u) << id;
    EXPECT_EQ(reachedIds.count(c.start), 1u);
    dialog->Destroy();
    guitest::ProcessIdle();
  }
}

// Every menu and menu item is reached by its mnemonic, as a user presses
// it: Alt+P opens "Plik" and Alt+C "Pomoc" (Escape closes each again); in
// the open menu K opens "Konfiguracja", O "O programie", and Z asks the
// closing question, as the items do.
TEST_F(WindowManagerTest, MnemonicsOpenEveryMenuAndItem) {
  NKEMainFrame* frame = OpenOffCentre();
  ASSERT_TRUE(WaitActive(frame));
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(guitest::WaitFor([&] { return bar->IsShownOnScreen(); })) << "the menu bar is not shown";
  wxMenu* opened = nullptr;
  bool closed = false;
  frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
    event.Skip();
    opened = event.GetMenu();
  });
  frame->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
    event.Skip();
    closed = true;
  });
  const struct {
    const char* menu;
    int letter;
    size_t index;
  } menus[] = {{"Plik", 'p', 0}, {"Pomoc", 'c', 1}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.menu);
    EXPECT_EQ(bar->GetMenuLabelText(m.index), m.menu);
    opened = nullptr;
    closed = false;
    EXPECT_TRUE(guitest::PressKey(m.letter, wxMOD_ALT, [&] { return opened != nullptr; }))
        << "Alt+" << static_cast<char>(m.letter) << " opened no menu";
    EXPECT_EQ(opened, bar->GetMenu(m.index));
    EXPECT_TRUE(guitest::PressKey(WXK_ESCAPE, wxMOD_NONE, [&] { return closed; })) << "the menu stays open";
  }

  // The items: the window each opens, ended from inside its modal loop.
  const struct {
    const char* item;
    int menuLetter;
    int letter;
    int dialogId;
  } items[] = {{"Konfiguracja", 'p', 'k', ID_CONFIG_DIALOG}, {"O programie", 'c', 'o', ID_ABOUT_DIALOG}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.item);
    opened = nullptr;
    EXPECT_TRUE(guitest::PressKey(item.menuLetter, wxMOD_ALT, [&] { return opened != nullptr; }));
    WhenShown shown(item.dialogId, [](wxTopLevelWindow* window, int) {
      static_cast<wxDialog*>(window)->EndModal(wxID_CANCEL);
    });
    guitest::PressKey(item.letter, wxMOD_NONE, [&] { return shown.Count() > 0; });
    EXPECT_EQ(shown.Count(), 1) << "the key did not open the window";
    guitest::Flush();
  }
  // "Zakończ": the closing question, answered No.
  app.prompt.ExpectQuestion(false, kClosing);
  opened = nullptr;
  EXPECT_TRUE(guitest::PressKey('p', wxMOD_ALT, [&] { return opened != nullptr; }));
  guitest::PressKey('z', wxMOD_NONE, [&] { return app.prompt.Asked().size() > 0; });
  app.prompt.ExpectAllAsked();
  EXPECT_TRUE(frame->IsShown());
}

// ---- Report commands and the media tree ----

// A left click on `item` of `tree` as the user makes it.
void ClickTreeItem(wxTreeCtrl* tree, const wxTreeItemId& item) {
  wxRect text;
  ASSERT_TRUE(tree->GetBoundingRect(item, text, true));
  wxUIActionSimulator mouse;
  mouse.MouseMove(tree->ClientToScreen(Centre(text)));
  mouse.MouseClick();
  EXPECT_TRUE(guitest::WaitFor([&] { return tree->GetSelection() == item; }))
      << "the click did not select " << tree->GetItemText(item).utf8_string();
}

// Whether the four lists of `frame` hold rows, their states and their
// views alike: "all" when every one does, "none" when none does, else
// which do.
std::string ListsFilled(NKEMainFrame* frame) {
  const ListPageSet& lists = frame->Lists();
  const struct {
    const char* name;
    bool rows;
    int list;
  } each[] = {{"goods", !lists.salesQuery.goods.empty(), ID_GOODS_LIST},
              {"sale lines", !lists.salesQuery.saleLines.empty(), ID_SALE_LINES_LIST},
              {"documents", !lists.documentList.rows.empty(), ID_DOCUMENTS_LIST},
              {"reports", !lists.reportList.rows.empty(), ID_REPORTS_LIST}};
  std::string filled;
  int count = 0;
  for (const auto& list : each) {
    const bool shown = wxDynamicCast(frame->FindWindow(list.list), wxListCtrl)->GetItemCount() > 0;
    if (list.rows != shown) return std::string(list.name) + ": rows and view differ";
    if (!list.rows) continue;
    filled += (filled.empty() ? "" : ", ") + std::string(list.name);
    ++count;
  }
  return count == 4 ? "all" : count == 0 ? "none" : filled;
}

// The lists of the register the tree shows stay while the user clicks its
// volumes and the register itself: the documents stay on the screen. A
// click on another register empties them all (the screen shows no
// documents), so "Raport okresowy" pressed at once says that the list is
// empty and that "Filtruj" fills it, asking nothing; after "Filtruj" the
// report is of the register clicked.
TEST_F(WindowManagerTest, ListsStayWithinTheRegisterAndReportIsOfTheRegisterTheTreeShows) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  for (const auto& [name, description] :
       {std::pair<const char*, const char*>{"demo", "demo.json"}, {"basic", "basic.json"}}) {
    NKEStorage storage;
    NKESilentAddMonitor monitor;
    ASSERT_EQ(storage.RunAdd(wxString::FromUTF8(app.Medium(name, description)), monitor, 1).result, 0)
        << name;
  }
  NKEMainFrame* frame = OpenOffCentre();
  wxTreeCtrl* tree = app.Tree();
  const wxTreeItemId first = app.ActivateFirstRegister();
  ASSERT_TRUE(first.IsOk());
  const wxTreeItemId second = tree->GetNextSibling(first);
  ASSERT_TRUE(second.IsOk());
  const ListPageSet& lists = frame->Lists();
  const wxString firstRegister = lists.reportList.uniqnum;
  guitest::Click(app.Button(ID_REFRESH_GOODS));
  ASSERT_FALSE(lists.salesQuery.goods.empty());
  wxListCtrl* goods = wxDynamicCast(frame->FindWindow(ID_GOODS_LIST), wxListCtrl);
  goods->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  guitest::Click(app.Button(ID_REFRESH_SALE_LINES));
  ASSERT_EQ(ListsFilled(frame), "all");
  wxWindow* documents = frame->FindWindow(ID_DOCUMENTS_LIST);
  ASSERT_TRUE(documents->IsShownOnScreen());

  // Within the register: each of its volumes, then the register itself.
  tree->Expand(first);
  guitest::Flush();
  std::vector<wxTreeItemId> within;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId volume = tree->GetFirstChild(first, cookie); volume.IsOk();
       volume = tree->GetNextChild(first, cookie))
    within.push_back(volume);
  ASSERT_GE(within.size(), 2u) << "the register has one volume";
  within.push_back(first);
  for (const wxTreeItemId& node : within) {
    const std::string text = tree->GetItemText(node).utf8_string();
    SCOPED_TRACE(text);
    ClickTreeItem(tree, node);
    ASSERT_EQ(tree->GetSelection(), node);
    EXPECT_EQ(ListsFilled(frame), "all");
    EXPECT_EQ(lists.reportList.uniqnum, firstRegister);
  }
  EXPECT_GT(InkOnceShown("volume_click", documents, kListHeader, [](int ink) { return ink > kRowsInk; }),
            kRowsInk)
      << "a click on a volume of the register took its documents from the screen";

  // The other register, clicked.
  ClickTreeItem(tree, second);
  ASSERT_EQ(tree->GetSelection(), second);
  const wxString secondRegister = frame->GetSelectedVolume().uniqnum;
  ASSERT_NE(secondRegister, firstRegister);
  EXPECT_EQ(ListsFilled(frame), "none");
  EXPECT_LT(InkOnceShown("selection_change", documents, kListHeader, [](int ink) { return ink < kRowsInk; }),
            kRowsInk)
      << "the first register's documents are still shown";

  wxBookCtrlBase* notebook = wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxBookCtrlBase);
  ASSERT_NE(notebook, nullptr);
  notebook->SetSelection(2);
  guitest::Flush();
  app.prompt.ExpectNotice(EmptyReportListText());
  guitest::Click(app.Button(ID_PERIODIC_REPORT));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(app.prompt.Asked().back().caption.utf8_string(), "Informacja");

  guitest::Click(app.Button(ID_FILTER_REPORTS));
  ASSERT_FALSE(lists.reportList.rows.empty());
  EXPECT_EQ(lists.reportList.uniqnum, secondRegister);
  app.prompt.ExpectQuestion(true);
  outputtest::OptionsAnswer options(outputtest::Answer::kPreview);
  outputtest::ViewAnswer view;
  guitest::Click(app.Button(ID_PERIODIC_REPORT));
  ASSERT_TRUE(view.Answered());
  // The report of the register clicked: its daily reports' dates (the
  // medium of basic.json runs from 2024-03-01, that of demo.json from
  // 2024-06-03).
  const wxString text = wxJoin(view.Lines(), '\n');
  const bool basicShown = secondRegister == "ABC1234567";
  EXPECT_EQ(text.Contains("2024-03-01"), basicShown) << text;
  EXPECT_EQ(text.Contains("2024-06-03"), !basicShown) << text;
}

// A modal window that the test does not answer (here a report view that a
// report command would open where a test expected none) fails the test at
// once and is ended, so the tests after it still run.
TEST_F(WindowManagerTest, AModalWindowTheTestDoesNotAnswerFailsAtOnce) {
  NKEMainFrame* frame = OpenOffCentre();
  NKEPreviewReport* view = new NKEPreviewReport(frame, app.prompt);
  int code = 0;
  EXPECT_NONFATAL_FAILURE(code = view->ShowModal(), "a modal window the test does not answer opened");
  EXPECT_EQ(code, guitest::kModalUnexpected);
  view->Destroy();
  guitest::ProcessIdle();
}

// ---- Long queries ----

// The pixels the screen shows in `rect`, read with ImageMagick's import
// (it talks to the X server itself, so it also works while the program's
// GUI thread is busy); empty when it could not be taken.
std::string ScreenPixels(const wxRect& rect) {
  std::string pixels;
  const std::string command = "import -silent -window root -crop " + std::to_string(rect.width) + "x" +
                              std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                              std::to_string(rect.y) + " +repage -depth 8 rgb:-";
  if (testsupport::RunCommand(command, &pixels) != 0) return std::string();
  return pixels.size() == static_cast<size_t>(rect.width) * rect.height * 3 ? pixels : std::string();
}

// While a list's query runs (held up here by another connection's lock on
// the register's documents database, as a long query on a large archive
// holds the window), the screen already shows the status text of the
// query: a screenshot of the status bar taken meanwhile, from another
// thread, is the status bar with that text.
TEST_F(WindowManagerTest, StatusTextShowsWhileAListIsQueried) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  {
    NKEStorage storage;
    NKESilentAddMonitor monitor;
    ASSERT_EQ(storage.RunAdd(wxString::FromUTF8(app.Medium("basic", "basic.json")), monitor, 1).result, 0);
  }
  NKEMainFrame* frame = OpenOffCentre();
  wxUIActionSimulator().MouseMove(wxPoint(5, 5));  // no pointer over the window
  const wxTreeItemId node = app.ActivateFirstRegister();
  ASSERT_TRUE(node.IsOk());
  ASSERT_FALSE(frame->Lists().documentList.rows.empty());
  wxStatusBar* status = frame->GetStatusBar();
  // What of the status bar lies on the screen.
  const wxRect bar = status->GetScreenRect().Intersect(wxDisplay(frame).GetGeometry());
  // The status bar on the screen once it shows `text`: once it differs from
  // what it showed before.
  const auto shoot = [&](const wxString& text) {
    const std::string before = ScreenPixels(bar);
    status->SetStatusText(text);
    status->Refresh();
    status->Update();
    std::string pixels;
    EXPECT_TRUE(guitest::WaitFor([&] { return (pixels = ScreenPixels(bar)) != before; }))
        << "the status bar did not change on the screen";
    return pixels;
  };
  const std::string busy = shoot(ListBusyText());
  const std::string idle = shoot(wxString());
  ASSERT_FALSE(busy.empty());
  ASSERT_NE(busy, idle) << "the status text cannot be told on the screen";

  sqlite3* other = nullptr;
  const std::string database =
      NKEStorage::CacheFilePath(frame->GetSelectedVolume().uniqnum, ".sq1").utf8_string();
  ASSERT_EQ(sqlite3_open(database.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  std::atomic<bool> clicked{false};
  bool seen = false;
  int shots = 0;
  std::thread watcher([&] {
    while (!clicked) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The window cannot end the query while the lock is held: every shot
    // is taken during it. Bounded: without the text the lock goes after a
    // while and the list fills late.
    wxStopWatch watch;
    while (!seen && watch.Time() < 15000) {
      ++shots;
      seen = ScreenPixels(bar) == busy;
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  });
  clicked = true;
  guitest::Click(app.Button(ID_FILTER_DOCUMENTS));
  watcher.join();
  sqlite3_close(other);
  EXPECT_TRUE(seen) << "no screenshot of " << shots << " taken during the query showed \"" << ListBusyText()
                    << "\"";
  EXPECT_FALSE(frame->Lists().documentList.rows.empty()) << "the query ended once the lock was gone";
  EXPECT_TRUE(guitest::WaitFor([&] { return status->GetStatusText().empty(); }))
      << "the status text goes with the query";
}

// ---- Dialog sizes ----

// The geometry (x, y, width, height) of the shown window titled `title`, as
// xdotool reads it from the X server (waiting for it, bounded); all zero
// when none shows.
wxRect XWindowGeometry(const std::string& title) {
  std::string out;
  if (testsupport::RunCommand(
          "timeout 20 xdotool search --sync --onlyvisible --name '^" + title + "$' getwindowgeometry --shell",
          &out) != 0)
    return wxRect();
  wxRect rect;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") rect.x = value;
    if (key == "Y") rect.y = value;
    if (key == "WIDTH") rect.width = value;
    if (key == "HEIGHT") rect.height = value;
  }
  return rect;
}

// A box with a short message ("Plik zapisany.") opens wide enough for its
// title, which the window manager shows whole.
TEST_F(WindowManagerTest, ShortMessageBoxShowsItsTitleWhole) {
  NKEMainFrame* frame = OpenOffCentre();
  GuiPrompt prompt;
  wxRect box;
  std::thread user([&] {
    box = XWindowGeometry("Informacja");
    const wxString shot =
        wxString::FromUTF8(testsupport::BinaryDir()) + "/tests/archiver_gui/screenshots/plik_zapisany.png";
    testsupport::RunCommand(("import -silent -window root '" + shot + "'").ToStdString());
    testsupport::RunCommand("xdotool key Return");
  });
  prompt.ShowInformation(frame, wxString::FromUTF8("Plik zapisany."));
  user.join();
  ASSERT_GT(box.width, 0) << "no box \"Informacja\"";
  // The window manager's title bar holds the window's icon and its three
  // buttons beside the caption, which it shows bold.
  wxClientDC dc(frame);
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
  const int caption = dc.GetTextExtent("Informacja").x;
  EXPECT_GE(box.width, caption + 4 * 20 + 20) << "a box " << box.width << " pixels wide cuts its caption";
}

// "Parametry raportu" opens at one size, whichever report asks and however
// often, and its buttons and check box stand in the middle of it, no empty
// band above them.
TEST_F(WindowManagerTest, ReportOptionsOpenAtOneSizeWithTheirContentCentred) {
  NKEMainFrame* frame = OpenOffCentre();
  std::set<std::pair<int, int>> sizes;
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    NKESposobRaportu* dialog = new NKESposobRaportu(frame, run % 2 == 0);
    wxRect client;
    wxRect buttons;
    wxRect check;
    guitest::ShowModalDoing(dialog, [&] {
      WaitActive(dialog);
      SettleUntil(dialog, [frame](const wxRect& at) { return CentredIn(at, frame->GetRect()); });
      client = wxRect(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize());
      buttons = ButtonIn(dialog, ID_OUTPUT_FILE)->GetScreenRect();
      for (wxWindow* child : dialog->GetChildren())
        if (wxDynamicCast(child, wxCheckBox) != nullptr) check = child->GetScreenRect();
      if (run == 0) Shoot(dialog, "parametry_raportu");
      guitest::Click(ButtonIn(dialog, ID_OUTPUT_CANCEL));
    });
    dialog->Destroy();
    guitest::ProcessIdle();
    sizes.insert({client.width, client.height});
    const int above = buttons.y - client.y;
    const int below = client.GetBottom() - check.GetBottom();
    EXPECT_NEAR(above, below, 6) << "room above the buttons " << above << ", below the check box " << below;
    EXPECT_LE(above, 16) << "an empty band above the buttons";
  }
  EXPECT_EQ(sizes.size(), 1u) << "opened at " << sizes.size() << " sizes";
}

// ---- The media tree's keys ----

// Whether the drop-down list of `choice` (a GTK combo box) is open.
bool DropDownShown(wxChoice* choice) {
  gboolean shown = FALSE;
  g_object_get(G_OBJECT(choice->GetHandle()), "popup-shown", &shown, nullptr);
  return shown != FALSE;
}

// Enter on a register in the media tree lists its documents as a double
// click does: page "Dokumenty" with the documents, and the key ends there,
// opening no drop-down of the page.
TEST_F(WindowManagerTest, EnterOnARegisterListsItsDocumentsAndOpensNoDropDown) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  {
    NKEStorage storage;
    NKESilentAddMonitor monitor;
    ASSERT_EQ(storage.RunAdd(wxString::FromUTF8(app.Medium("basic", "basic.json")), monitor, 1).result, 0);
  }
  NKEMainFrame* frame = OpenOffCentre();
  ASSERT_TRUE(WaitActive(frame));
  wxTreeCtrl* tree = app.Tree();
  wxTreeItemIdValue cookie;
  const wxTreeItemId node = tree->GetFirstChild(tree->GetRootItem(), cookie);
  ASSERT_TRUE(node.IsOk());
  ClickTreeItem(tree, node);
  ASSERT_EQ(wxWindow::FindFocus(), tree);
  Press(WXK_RETURN);
  guitest::Flush();
  wxBookCtrlBase* notebook = wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxBookCtrlBase);
  EXPECT_EQ(notebook->GetSelection(), 1);
  EXPECT_FALSE(frame->Lists().documentList.rows.empty());
  wxChoice* kind = wxDynamicCast(frame->FindWindow(ID_DOCUMENT_KIND), wxChoice);
  ASSERT_NE(kind, nullptr);
  const bool opened = DropDownShown(kind);
  EXPECT_FALSE(opened) << "Enter opened the drop-down of \"Rodzaj\"";
  if (opened) guitest::PressKey(WXK_ESCAPE, wxMOD_NONE, [&] { return !DropDownShown(kind); });
  EXPECT_EQ(kind->GetSelection(), 0);
}

// ---- The main window at its opening size ----

// Room a list cell or header takes beside its text: the header button's
// and the row's margins on both sides.
constexpr int kCellMargin = 12;

// A text `text` fits a read-only field when the field is as wide as GTK
// makes a field for it.
bool FitsField(wxTextCtrl* field, const wxString& text) {
  return field->GetSize().x >= field->GetSizeFromTextSize(field->GetTextExtent(text).x).x;
}

class OpeningSize : public WindowManagerTest {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "no demo medium with the built-in medium keys";
  }

  // The demo installation's medium added through "Dodaj", as a new user
  // does first.
  void AddDemoMedium() {
    app.prompt.ExpectFileToOpen(wxString::FromUTF8(testsupport::StageDir() + "/demo_medium/dunmar.dat"));
    app.prompt.ExpectQuestion(true);
    guitest::Click(app.Button(ID_ADD_MEDIUM));
    app.prompt.ExpectAllAsked();
  }
};

// With the demo medium added, at the size the window opens with: the
// media panel shows its tree texts and information fields whole and its
// sash can be dragged wider; every list header and the widest value each
// column takes show whole.
TEST_F(OpeningSize, MediaPanelAndListsShowTheirTextsWhole) {
  NKEMainFrame* frame = app.Open();
  EXPECT_TRUE(SettleUntil(frame, [](const wxRect&) { return true; }));
  const wxSize opening = frame->GetSize();

  const wxRect screen = wxDisplay(frame).GetClientArea();
  EXPECT_TRUE(screen.Contains(frame->GetRect())) << "the window fits a 1280x1024 screen";
  AddDemoMedium();
  wxTreeCtrl* tree = app.Tree();
  tree->ExpandAll();
  wxTreeItemIdValue cookie;
  const wxTreeItemId registerNode = tree->GetFirstChild(tree->GetRootItem(), cookie);
  ASSERT_TRUE(registerNode.IsOk());
  std::vector<wxTreeItemId> nodes = {registerNode};
  for (wxTreeItemId child = tree->GetFirstChild(registerNode, cookie); child.IsOk();
       child = tree->GetNextChild(registerNode, cookie))
    nodes.push_back(child);
  ASSERT_GE(nodes.size(), 3u);
  tree->SelectItem(nodes.back());
  guitest::Flush();
  EXPECT_EQ(frame->GetSize(), opening);

  for (const wxTreeItemId& node : nodes) {
    wxRect text;
    ASSERT_TRUE(tree->GetBoundingRect(node, text, true));
    EXPECT_LE(text.GetRight(), tree->GetClientSize().x) << tree->GetItemText(node);
  }
  // Each field with the widest of its values (the volume numbers and
  // report numbers of a register, the two dates, every state).
  const std::vector<std::pair<int, std::vector<const char*>>> fields = {
      {ID_MEDIUM_TEXT, {"Nr 99999"}},
      {ID_REPORT_RANGE_TEXT, {"9999-9999"}},
      {ID_DATE_RANGE_TEXT, {"2024-12-28 - 2024-12-28"}},
      {ID_MEDIUM_STATE_TEXT, {u8"Otwarty", u8"Zamknięty", u8"Zamk. Awaryjnie"}},
      {ID_IMPORT_STATE_TEXT, {u8"Nie ładowany", u8"Załadowany", u8"Dane częściowe"}},
  };
  for (const auto& [id, values] : fields) {
    EXPECT_TRUE(FitsField(app.Text(id), app.Text(id)->GetValue())) << id;
    for (const char* value : values) EXPECT_TRUE(FitsField(app.Text(id), wxString::FromUTF8(value))) << value;
  }

  // The sash dragged 60 pixels to the right goes there.
  wxSplitterWindow* media = wxDynamicCast(frame->FindWindow(ID_MEDIA_SPLITTER), wxSplitterWindow);
  const int sash = media->GetSashPosition();
  const wxPoint grip =
      media->ClientToScreen(wxPoint(sash + media->GetSashSize() / 2, media->GetSize().y / 2));
  wxUIActionSimulator mouse;
  mouse.MouseMove(grip);
  guitest::Flush();
  mouse.MouseDown();
  guitest::Flush();
  for (int dx = 10; dx <= 60; dx += 10) {
    mouse.MouseMove(grip + wxSize(dx, 0));
    guitest::Flush();
  }
  mouse.MouseUp();
  EXPECT_TRUE(guitest::WaitFor([&] { return media->GetSashPosition() == sash + 60; }))
      << "the media panel can be widened: the sash is at " << media->GetSashPosition();
  media->SetSashPosition(sash);
  guitest::Flush();

  // Every header, and the widest value each column shows.
  const NKEDocTypes& types = frame->GetDocTypes();
  const wxArrayString typeArray = types.GetTypeNames();
  const wxArrayString subtypeArray = types.GetSubtypeNames();
  std::vector<wxString> typeNames(typeArray.begin(), typeArray.end());
  std::vector<wxString> subtypeNames(subtypeArray.begin(), subtypeArray.end());
  subtypeNames.insert(subtypeNames.end(), typeNames.begin(), typeNames.end());
  const std::vector<wxString> rates = {"A", "B", "C", "D", "E", "F", "G"};
  const std::vector<wxString> date = {"2024-12-28 23:58"};
  const std::vector<wxString> receipt = {"9999999"};  // receipt numbers run to seven digits
  const std::vector<wxString> volume = {"99999"};     // volume numbers to five
  // Every sale line of the demo medium that is one printed line.
  std::vector<wxString> printedLines;
  {
    const std::string database =
        NKEStorage::CacheFilePath(frame->GetSelectedVolume().uniqnum, ".sq2").utf8_string();
    std::istringstream rows(Sql(database, "SELECT parline FROM cache WHERE instr(parline, char(10)) = 0;"));
    for (std::string row; std::getline(rows, row);) printedLines.push_back(wxString::FromUTF8(row));
  }
  ASSERT_GT(printedLines.size(), 5u);
  struct Column {
    int list;
    int column;
    std::vector<wxString> values;  // none: a free text (names, lines) that may be cut
  };
  const std::vector<Column> columns = {
      {ID_GOODS_LIST, 0, {}},
      {ID_GOODS_LIST, 1, rates},
      {ID_GOODS_LIST, 2, receipt},
      {ID_SALE_LINES_LIST, 0, date},
      {ID_SALE_LINES_LIST, 1, {"F 9999999", "9999999"}},
      {ID_SALE_LINES_LIST, 2, rates},
      {ID_SALE_LINES_LIST, 3, printedLines},  // a line of several printed lines may be cut
      {ID_SALE_LINES_LIST, 4, volume},
      {ID_SALE_LINES_LIST, 5, {}},
      {ID_DOCUMENTS_LIST, 0, date},
      {ID_DOCUMENTS_LIST, 1, typeNames},
      {ID_DOCUMENTS_LIST, 2, receipt},
      {ID_DOCUMENTS_LIST, 3, volume},
      {ID_REPORTS_LIST, 0, date},
      {ID_REPORTS_LIST, 1, subtypeNames},
      {ID_REPORTS_LIST, 2, {"99999"}},  // daily reports: four digits, and room for a fifth
      {ID_REPORTS_LIST, 3, volume},
      {ID_REPORTS_LIST, 4, {"PLN", "EUR", "USD", "CHF", "GBP"}},
  };
  for (const Column& c : columns) {
    wxListCtrl* list = wxDynamicCast(frame->FindWindow(c.list), wxListCtrl);
    ASSERT_NE(list, nullptr) << c.list;
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list->GetColumn(c.column, header)) << c.list << "/" << c.column;
    const int width = list->GetColumnWidth(c.column);
    std::vector<wxString> texts = c.values;
    texts.push_back(header.GetText());
    for (const wxString& text : texts) {
      EXPECT_LE(list->GetTextExtent(text).x + kCellMargin, width)
          << "list " << c.list << " column " << c.column << " (" << header.GetText().utf8_string() << "): \""
          << text.utf8_string() << "\"";
    }
  }

  // Each list shows all its columns: the reports list beside the report
  // details too.
  for (int id : {ID_GOODS_LIST, ID_SALE_LINES_LIST, ID_DOCUMENTS_LIST, ID_REPORTS_LIST}) {
    wxListCtrl* list = wxDynamicCast(frame->FindWindow(id), wxListCtrl);
    int columnsWidth = 0;
    for (int i = 0; i < list->GetColumnCount(); ++i) columnsWidth += list->GetColumnWidth(i);
    EXPECT_LE(columnsWidth, list->GetSize().x) << "list " << id;
  }

  // Screenshots of the three pages with their lists filled, each read: the
  // page's list shows rows (text below its header).
  wxBookCtrlBase* notebook = wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxBookCtrlBase);
  ASSERT_NE(notebook, nullptr);
  tree->SelectItem(nodes.front());
  guitest::Click(app.Button(ID_REFRESH_GOODS));
  wxWindow* goods = frame->FindWindow(ID_GOODS_LIST);
  const auto rowsShown = [](int ink) { return ink > kRowsInk; };
  EXPECT_GT(InkOnceShown("opening_size_sales", goods, kListHeader, rowsShown), kRowsInk) << "no goods shown";
  const struct {
    int filter;
    int list;
    const char* name;
  } pages[] = {{ID_FILTER_DOCUMENTS, ID_DOCUMENTS_LIST, "opening_size_documents"},
               {ID_FILTER_REPORTS, ID_REPORTS_LIST, "opening_size_reports"}};
  for (size_t page = 0; page < WXSIZEOF(pages); ++page) {
    SCOPED_TRACE(pages[page].name);
    notebook->SetSelection(page + 1);
    ASSERT_EQ(notebook->GetSelection(), static_cast<int>(page + 1));
    wxWindow* list = frame->FindWindow(pages[page].list);
    ASSERT_TRUE(guitest::WaitShown(list));
    guitest::Click(app.Button(pages[page].filter));
    EXPECT_GT(InkOnceShown(pages[page].name, list, kListHeader, rowsShown), kRowsInk) << "no rows shown";
  }

  // A daily report's printed text shows beside the reports list, its
  // 40 columns unwrapped.
  wxListCtrl* reports = wxDynamicCast(frame->FindWindow(ID_REPORTS_LIST), wxListCtrl);
  ASSERT_GT(reports->GetItemCount(), 0);
  reports->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  guitest::Flush();
  wxRichTextCtrl* details = wxDynamicCast(frame->FindWindow(ID_REPORT_TEXT), wxRichTextCtrl);
  ASSERT_FALSE(details->GetValue().empty());
  int printout = 0;
  const wxFont font = ReportDetailsFont();
  details->GetTextExtent(wxString('0', 40), &printout, nullptr, nullptr, nullptr, &font);
  EXPECT_LE(printout, details->GetClientSize().x) << "the printout's 40 columns beside the list";
  EXPECT_GT(InkOnceShown("opening_size_report_details", details, 0, rowsShown), kRowsInk)
      << "the report's text is not shown";
}

}  // namespace
