// GuiPrompt's boxes on a screen of 800 x 600 under a window manager
// (openbox, started by the test runner), as a user meets them: a notice of
// eight paragraphs (as a report's notice of eight broken rules) opens whole
// on the screen, its OK button on it, its text scrolled by the keyboard,
// and Enter or Escape closes it; Escape closes an error box, and Enter held
// down to close one does not press the button behind it again. The user's keys and the window's place on
// the screen go through the X server (xdotool) from a thread of their own
// while the box holds the program in its modal loop; a timer in that loop
// looks at the box from the program's side.
#include "gui_support.h"
#include "guiprompt.h"
#include "guiwindow.h"
#include "longmessagebox.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

namespace {

// A notice of eight paragraphs, each naming a day and a rule it breaks.
wxString EightParagraphs() {
  wxString text;
  for (int day = 1; day <= 8; ++day) {
    if (!text.empty()) text << "\n\n";
    text << wxString::Format(
        wxString::FromUTF8(
            u8"Raport dobowy nr %d z dnia 2026-10-%02d: licznik sprzedaży brutto 211,91 nie jest poprzednim "
            u8"licznikiem 104,80 powiększonym o sprzedaż dnia 88,41 - zapis licznika albo sprzedaży tego dnia "
            u8"nie zgadza się z pozostałymi. Sprawdź wydruk raportu dobowego nr %d i porównaj go z raportem."),
        day, day, day);
  }
  return text;
}

// What the timer in the box's modal loop saw of the long-notice box.
struct BoxSeen {
  std::atomic<bool> found{false};  // shown and active, the window manager's frame known
  std::atomic<int> frameTop{-1};   // the top of its frame (title bar) on the screen
  std::atomic<int> bottom{-1};     // the bottom of its window on the screen
  std::atomic<bool> okOnScreen{false};
  std::atomic<bool> textScrolls{false};
  std::atomic<int> scrolledTo{0};  // the text's scroll position, last seen
  std::atomic<bool> endedByWatch{false};
};

}  // namespace

TEST(GuiPromptOnASmallScreen, ALongNoticeOpensWholeScrollsAndClosesByEnterOrEscape) {
  const wxRect screen = wxDisplay(0u).GetGeometry();
  ASSERT_EQ(screen.GetSize(), wxSize(800, 600)) << "the test runs on a screen of 800 x 600";
  // The notice follows the user's click on a button (as the report's notice
  // follows "Wykonaj raport okresowy").
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Okno", wxPoint(50, 50), wxSize(500, 400));
  wxPanel* panel = new wxPanel(frame);
  wxButton* button = new wxButton(panel, wxID_ANY, "Wykonaj", wxPoint(20, 20));
  frame->Show();
  ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive() && button->IsShownOnScreen(); }));
  const wxPoint click = button->GetScreenRect().GetPosition() + button->GetSize() / 2;
  GuiPrompt prompt;
  const wxString notice = EightParagraphs();
  std::atomic<bool> told{false};
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
    prompt.ShowWarning(frame, notice);
    told = true;
  });

  const struct {
    const char* story;
    const char* keys;  // xdotool's key names, pressed in turn
    bool scrolls;      // the keys scroll the text before the last closes the box
  } ways[] = {
      {"Enter", "Return", false},
      {"Escape", "Escape", false},
      {"Page Down, then Enter", "Next Next Return", true},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.story);
    BoxSeen seen;
    // From the program's side, inside the modal loop: the box, active and
    // framed, where it lies, its OK button on the screen, its text taller
    // than its field; a box still open after 30 s is ended.
    wxStopWatch watch;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* box = dynamic_cast<LongMessageBox*>(w);
        if (box == nullptr || !box->IsShownOnScreen() || !box->IsActive() || KeepingPlacement(box)) continue;
        const wxPoint client = box->ClientToScreen(wxPoint(0, 0));
        seen.frameTop = FramePosition(box).y;
        seen.bottom = client.y + box->GetClientSize().y;
        const wxRect area = wxDisplay(box).GetClientArea();
        seen.okOnScreen = area.Contains(box->GetOkButton()->GetScreenRect());
        wxTextCtrl* text = box->GetText();
        seen.textScrolls = text->GetScrollRange(wxVERTICAL) > text->GetScrollThumb(wxVERTICAL);
        seen.scrolledTo = text->GetScrollPos(wxVERTICAL);
        if (!seen.found && seen.frameTop < client.y && way.scrolls) {
          EXPECT_TRUE(guitest::SaveScreenshot(box, guitest::ScreenshotDir() + "/long_notice_800x600.png"));
        }
        seen.found = seen.frameTop < client.y;
        if (watch.Time() > 30000 && box->IsModal()) {
          seen.endedByWatch = true;
          box->EndModal(wxID_CANCEL);
        }
      }
    });
    look.Start(50);
    // The user reads the box once it is there (the toolkit's own box, which
    // the timer does not see, after 10 s) and presses the keys.
    told = false;
    std::thread user([&] {
      testsupport::RunCommand(
          wxString::Format("xdotool mousemove %d %d click 1", click.x, click.y).ToStdString());
      for (int i = 0; i < 100 && !seen.found; ++i) testsupport::RunCommand("sleep 0.1");
      testsupport::RunCommand("sleep 0.3");
      testsupport::RunCommand(std::string("xdotool key --delay 300 ") + way.keys);
    });
    EXPECT_TRUE(guitest::WaitFor([&] { return told.load(); }, 60000)) << "the notice was not told";
    user.join();
    look.Stop();

    ASSERT_TRUE(seen.found) << "the notice is not in a box that scrolls, active and framed";
    // Whole on the screen, its title bar included.
    EXPECT_GE(seen.frameTop, screen.GetTop()) << "the box's title bar is off the screen";
    EXPECT_LE(seen.bottom, screen.GetBottom() + 1) << "the box's bottom is off the screen";
    EXPECT_TRUE(seen.okOnScreen) << "the OK button lies off the screen";
    EXPECT_TRUE(seen.textScrolls) << "the text is not taller than its field";
    if (way.scrolls) {
      EXPECT_GT(seen.scrolledTo, 0) << "Page Down did not scroll the text";
    }
    EXPECT_FALSE(seen.endedByWatch) << way.story << " did not close the box";
  }
  frame->Destroy();
}

// A notice that fits the screen stays in the toolkit's own box.
TEST(GuiPromptOnASmallScreen, AShortNoticeKeepsTheToolkitsBox) {
  EXPECT_TRUE(FitsMessageBox(wxString::FromUTF8("Raport przygotowany"), nullptr));
  const wxString paragraph = EightParagraphs().BeforeFirst('\n');
  EXPECT_TRUE(FitsMessageBox(paragraph + "\n\n" + paragraph, nullptr));
  EXPECT_FALSE(FitsMessageBox(EightParagraphs(), nullptr));
}

namespace {

// The toolkit's message box shown and active now, or null.
GtkWidget* ActiveMessageBox() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr && found == nullptr; item = item->next) {
    auto* widget = static_cast<GtkWidget*>(item->data);
    if (GTK_IS_MESSAGE_DIALOG(widget) && gtk_widget_get_visible(widget) &&
        gtk_window_is_active(GTK_WINDOW(widget)))
      found = widget;
  }
  g_list_free(windows);
  return found;
}

}  // namespace

// An error box ("Błąd", OK alone) after the user pressed a button with the
// keyboard: Escape closes it; so does Enter, and Enter held down (its key
// repeating once the box has gone) does not press the button again, which
// keeps the keyboard.
TEST(GuiPromptUnderAWindowManager, EscapeClosesAnErrorBoxAndAHeldEnterDoesNotReopenIt) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Okno", wxPoint(50, 50), wxSize(500, 400));
  wxPanel* panel = new wxPanel(frame);
  wxButton* button = new wxButton(panel, wxID_ANY, wxString::FromUTF8("Usuń"), wxPoint(20, 20));
  frame->Show();
  ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive() && button->IsShownOnScreen(); }));
  button->SetFocus();
  GuiPrompt prompt;
  std::atomic<int> clicks{0};
  std::atomic<int> closed{0};
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
    ++clicks;
    prompt.ShowError(frame, wxString::FromUTF8("Wybierz nośnik/kasę do usunięcia"));
    ++closed;
  });
  // Inside the box's modal loop: whether a box is up; a box up for 15 s
  // is closed (its "delete" response) and counted.
  std::atomic<bool> boxUp{false};
  std::atomic<int> closedByWatch{0};
  wxStopWatch upFor;
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    GtkWidget* box = ActiveMessageBox();
    if (box == nullptr) {
      boxUp = false;
      return;
    }
    if (!boxUp) upFor.Start();
    boxUp = true;
    if (upFor.Time() > 15000) {
      ++closedByWatch;
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
    }
  });
  look.Start(50);

  const struct {
    const char* story;
    const char* keys;  // xdotool's command once the box is up
  } ways[] = {
      {"Escape", "key Escape"},
      {"Enter held for 1.5 s", "keydown Return sleep 1.5 keyup Return"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.story);
    clicks = 0;
    closed = 0;
    closedByWatch = 0;
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive() && button->HasFocus(); }))
        << "the button does not have the keyboard";
    std::thread user([&] {
      // The user presses the button with the keyboard, reads the box and
      // closes it.
      testsupport::RunCommand("xdotool key Return");
      for (int i = 0; i < 100 && !boxUp; ++i) testsupport::RunCommand("sleep 0.1");
      testsupport::RunCommand("sleep 0.3");
      testsupport::RunCommand(std::string("xdotool ") + way.keys);
      testsupport::RunCommand("sleep 1");
    });
    EXPECT_TRUE(guitest::WaitFor([&] { return closed.load() > 0; }, 30000)) << "no box was closed";
    user.join();
    guitest::Flush();
    EXPECT_EQ(closedByWatch.load(), 0) << way.story << " did not close the box";
    EXPECT_EQ(clicks.load(), 1) << "the button was pressed again";
    EXPECT_FALSE(boxUp.load());
    guitest::WaitFor([&] { return closed.load() == clicks.load() && !boxUp; });
  }
  look.Stop();
  frame->Destroy();
}
