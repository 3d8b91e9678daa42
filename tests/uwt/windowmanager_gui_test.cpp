// The program's windows under a window manager (openbox on the test's own
// Xvfb): once the manager has framed them, the main dialog and the report
// view show every control whole, and they open centred (the main dialog on
// the screen, the report view on the main dialog); the print preview opens
// above the main dialog and stays above it when the dialog is raised, as
// the manager's stacking order shows, and takes the keyboard as it opens;
// the progress window of a read opens centred on the screen at every read.
#include "dunmarroprogressdlg.h"
#include "gui_support.h"
#include "guiwindow.h"
#include "reading_fixture.h"
#include "reportpreview.h"
#include "reportview.h"
#include "uwt_fixture.h"
#include "x11stacking.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace uwttest;

// Whether the window manager has framed `window` (its outer size then holds
// the decorations) and the program has stopped keeping it in place.
bool Framed(wxTopLevelWindow* window) {
  return window->IsShownOnScreen() && window->GetSize() != window->GetClientSize() &&
         !KeepingPlacement(window);
}

// Waits until `window` is framed; whether it is.
bool WaitFramed(wxTopLevelWindow* window) {
  return guitest::WaitFor([window] { return Framed(window); });
}

// Whether a progress window of a read is still there.
bool ProgressWindowLeft() {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* progress = dynamic_cast<DunmarROProgressDlg*>(w);
    if (progress != nullptr && !progress->IsBeingDeleted()) return true;
  }
  return false;
}

void Descendants(wxWindow* window, std::vector<wxWindow*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    out.push_back(child);
    Descendants(child, out);
  }
}

// Every control `top` shows lies whole inside the client area of each
// window it is in, up to `top` itself.
void ExpectEveryControlWhole(wxTopLevelWindow* top) {
  std::vector<wxWindow*> windows;
  Descendants(top, windows);
  ASSERT_FALSE(windows.empty());
  for (wxWindow* w : windows) {
    if (!w->IsShownOnScreen()) continue;
    SCOPED_TRACE(std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str()) + " \"" +
                 std::string(w->GetLabel().utf8_str()) + "\"");
    for (wxWindow* parent = w->GetParent();; parent = parent->GetParent()) {
      const wxRect inside(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
      EXPECT_TRUE(inside.Contains(w->GetScreenRect()))
          << "cut by " << parent->GetName() << ": " << w->GetScreenRect().x << "," << w->GetScreenRect().y
          << " " << w->GetScreenRect().width << "x" << w->GetScreenRect().height << " in " << inside.x << ","
          << inside.y << " " << inside.width << "x" << inside.height;
      if (parent == top) break;
    }
  }
}

// `inner`'s centre lies on `outer`'s (a few pixels of rounding and
// decoration allowed).
void ExpectCentredOn(const wxRect& inner, const wxRect& outer) {
  EXPECT_LE(std::abs((inner.x + inner.width / 2) - (outer.x + outer.width / 2)), 4)
      << inner.x << "," << inner.y << " " << inner.width << "x" << inner.height;
  EXPECT_LE(std::abs((inner.y + inner.height / 2) - (outer.y + outer.height / 2)), 12)
      << inner.x << "," << inner.y << " " << inner.width << "x" << inner.height;
}

// Where `title` is in the stacking order (higher is nearer the top); -1
// when the manager does not list it.
int StackingPosition(const std::vector<std::string>& order, const wxString& title) {
  const auto at = std::find(order.begin(), order.end(), std::string(title.utf8_str()));
  return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

}  // namespace

TEST(WindowManager, MainDialogAndReportViewOpenWholeAndCentred) {
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  RecordingPrompt prompt;
  TestMainDialog* dialog = new TestMainDialog(prompt);
  dialog->Show();
  ASSERT_TRUE(WaitFramed(dialog)) << "the window manager did not frame the dialog";
  {
    SCOPED_TRACE("main dialog");
    ExpectEveryControlWhole(dialog);
    ExpectCentredOn(dialog->GetRect(), wxDisplay(dialog).GetClientArea());
  }

  wxArrayString lines;
  for (int i = 0; i < 200; ++i) lines.Add(wxString::Format("SPRZEDAZ OPODATK. PTU A %16d,00", i));
  dunmarro::DunmarROPreviewReport* view = new dunmarro::DunmarROPreviewReport(dialog, prompt);
  view->SetLines(&lines);
  view->Show();
  ASSERT_TRUE(WaitFramed(view)) << "the window manager did not frame the report view";
  {
    SCOPED_TRACE("report view");
    ExpectEveryControlWhole(view);
    ExpectCentredOn(view->GetRect(), dialog->GetRect());
  }
  view->Destroy();

  // A window manager keeps a dialog above the program's other windows
  // unless they belong to it: the preview must, or the main dialog covers
  // the pages.
  dunmarro::myPreviewFrame* preview = dunmarro::OpenPrintPreview(
      dialog, prompt, lines, "FISKALNY RAPORT OKRESOWY", *dialog->m_printData, *dialog->m_pageSetupData);
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitFramed(preview)) << "the window manager did not frame the preview";
  EXPECT_TRUE(preview->IsMaximized());
  {
    SCOPED_TRACE("the preview opened");
    const std::vector<std::string> order = StackingOrder();
    ASSERT_GE(StackingPosition(order, dialog->GetTitle()), 0);
    EXPECT_GT(StackingPosition(order, preview->GetTitle()), StackingPosition(order, dialog->GetTitle()));
  }
  {
    // The user brings the main dialog forward: it still does not cover the
    // preview's pages.
    SCOPED_TRACE("the main dialog raised");
    dialog->Raise();
    EXPECT_TRUE(guitest::WaitFor([&] { return dialog->IsActive(); })) << "the main dialog was not raised";
    const std::vector<std::string> order = StackingOrder();
    EXPECT_GT(StackingPosition(order, preview->GetTitle()), StackingPosition(order, dialog->GetTitle()));
  }
  preview->Close(true);
  guitest::Flush();
  dialog->Destroy();
  guitest::Flush();
}

// A Murva QT on RS232 whose every read hangs on a block of its memory (the
// staged demo memory), for the time the object lives: the simulator's
// session, the installation and the serial ports.
struct StalledMurva {
  StalledMurva()
      : session((readingtest::UseStagedLibraries(),
                 "{\"device\": {\"model\": \"M\", \"firmware\": \"1\", \"header\": [\"Sklep\"]}, "
                 "\"memory\": {\"file\": \"" +
                     testsupport::StageDir() +
                     "/devsim/demo-murva.bin\", \"fill\": 255}, "
                     "\"latencyMs\": 5, \"idleStepMs\": 1, "
                     "\"faults\": [{\"command\": \"!peekmem\", \"key\": 65536, \"hang\": true}]}")),
        ports({"/dev/ttyS0"}) {}

  // The main dialog, shown, with the device and connection chosen; polls
  // quickly. The caller waits for it to be framed and destroys it.
  TestMainDialog* ShowDialog(RecordingPrompt& prompt) {
    TestMainDialog* dialog = new TestMainDialog(prompt);
    dialog->readTiming.pollMs = 20;
    dialog->readTiming.passSleepMs = 1;
    dialog->Show();
    Choose(dialog->m_deviceChoice, dialog->m_deviceChoice->FindString("Murva QT", true));
    Choose(dialog->m_connectionChoice, dialog->m_connectionChoice->FindString("RS232", true));
    return dialog;
  }

  readingtest::SimSession session;
  Installation install;
  FixedPorts ports;
};

// Every read shows its progress window centred on the screen: the third as
// the first. Each read hangs on a block until the window has been placed,
// then is cancelled from the window. A progress window that is not framed
// within kFramedWithinMs of the click fails the read with its own message
// and is cancelled all the same, so the read ends.
TEST(WindowManager, ProgressWindowOpensCentredAtEveryRead) {
  constexpr long kFramedWithinMs = 20000;
  StalledMurva stalled;
  RecordingPrompt prompt;
  TestMainDialog* dialog = stalled.ShowDialog(prompt);
  ASSERT_TRUE(WaitFramed(dialog));

  for (int read = 1; read <= 3; ++read) {
    SCOPED_TRACE("read " + std::to_string(read));
    // Placed: framed, and left alone for a while for the window manager and
    // the program to settle its position; then measured and cancelled.
    wxRect placed;
    wxRect area;
    std::string late;  // why the window was cancelled unplaced
    const wxLongLong clickedAt = wxGetUTCTimeMillis();
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      const bool overdue = wxGetUTCTimeMillis() - clickedAt > kFramedWithinMs;
      for (wxWindow* w : wxTopLevelWindows) {
        auto* progress = dynamic_cast<DunmarROProgressDlg*>(w);
        if (progress == nullptr || progress->IsBeingDeleted()) continue;
        const bool shown = progress->IsShownOnScreen();
        const bool framed = shown && progress->GetSize() != progress->GetClientSize();
        if (!framed && overdue) {
          late = shown ? "shown but not framed" : "made but never shown";
          timer.Stop();
          progress->m_cancelled = 1;  // as "Anuluj" does, which a hidden window cannot take
          return;
        }
        // Framed, and placed by the program for good.
        if (!framed || KeepingPlacement(progress)) return;
        placed = progress->GetRect();
        area = wxDisplay(progress).GetClientArea();
        timer.Stop();
        Click(progress->m_cancelButton);
        return;
      }
      if (overdue && late.empty()) {
        // No progress window at all: nothing the test can cancel; say so
        // once (the read then ends only with ctest's time-out).
        late = "never made";
        ADD_FAILURE() << "no progress window within " << kFramedWithinMs << " ms of the click";
      }
    });
    timer.Start(50);
    prompt.ExpectNotice(u8"Przerwano na życzenie użytkownika.");
    Click(dialog->m_readButton);
    timer.Stop();
    prompt.ExpectAllAsked();
    ASSERT_TRUE(late.empty()) << "the progress window was " << late << " within " << kFramedWithinMs
                              << " ms of the click";
    ASSERT_FALSE(placed.IsEmpty()) << "the progress window was never framed";
    ExpectCentredOn(placed, area);
    EXPECT_TRUE(guitest::WaitFor([] { return !ProgressWindowLeft(); })) << "the progress window stays";
  }
  dialog->m_device.reset();
  dialog->Destroy();
  guitest::Flush();
}

// "x" on the progress window (the window manager's close of it) and Escape
// in it stop a stalled read as "Anuluj" does, and the main dialog then
// takes the user's click on "Zamknij". Each read hangs on a block; every
// wait is bounded, and a read that goes on is ended with "Anuluj" so that
// the test ends.
TEST(WindowManager, CloseBoxAndEscapeOfTheProgressWindowCancelTheRead) {
  StalledMurva stalled;
  RecordingPrompt prompt;
  TestMainDialog* dialog = stalled.ShowDialog(prompt);
  ASSERT_TRUE(WaitFramed(dialog));

  const struct {
    const char* story;
    bool needsFocus;  // the key goes to the window with the keyboard focus
    bool (*stop)(DunmarROProgressDlg* progress);
  } ways[] = {
      {"the close box", false,
       [](DunmarROProgressDlg* progress) {
         return CloseThroughWindowManager(std::string(progress->GetTitle().utf8_str()));
       }},
      {"Escape", true,
       [](DunmarROProgressDlg*) {
         wxUIActionSimulator().Char(WXK_ESCAPE);
         return true;
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.story);
    // 0: waiting for the window (framed, and active where the way needs
    // it); 1: stopped by the way, waiting for the read to end; 2: ended
    // with "Anuluj" after a failure.
    int phase = 0;
    const wxLongLong start = wxGetUTCTimeMillis();
    wxLongLong stoppedAt = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      DunmarROProgressDlg* progress = nullptr;
      for (wxWindow* w : wxTopLevelWindows) {
        auto* candidate = dynamic_cast<DunmarROProgressDlg*>(w);
        if (candidate != nullptr && !candidate->IsBeingDeleted()) progress = candidate;
      }
      if (progress == nullptr || phase == 2) return;
      const wxLongLong now = wxGetUTCTimeMillis();
      const auto endWithCancel = [&](const std::string& failure) {
        ADD_FAILURE() << failure;
        phase = 2;
        wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, progress->m_cancelButton->GetId());
        click.SetEventObject(progress->m_cancelButton);
        progress->m_cancelButton->ProcessWindowEvent(click);
      };
      if (phase == 0) {
        const bool ready = Framed(progress) && (!way.needsFocus || progress->IsActive());
        if (!ready) {
          if (now - start > 20000)
            endWithCancel("the progress window was not framed" +
                          std::string(way.needsFocus ? " and active" : "") + " within 20 s");
          return;
        }
        if (!way.stop(progress)) {
          endWithCancel("the window manager lists no window titled as the progress window");
          return;
        }
        phase = 1;
        stoppedAt = wxGetUTCTimeMillis();
        return;
      }
      if (now - stoppedAt > 10000)
        endWithCancel(std::string("the read went on 10 s after ") + way.story + " of the progress window" +
                      (progress->IsShown() ? "" : ", which was hidden"));
    });
    timer.Start(50);
    prompt.ExpectNotice(u8"Przerwano na życzenie użytkownika.");
    Click(dialog->m_readButton);
    timer.Stop();
    prompt.ExpectAllAsked();
    EXPECT_EQ(phase, 1) << "the read was not stopped by " << way.story;
    EXPECT_TRUE(dialog->IsEnabled());

    // The user's click reaches the main dialog: "Zamknij" asks.
    EXPECT_TRUE(guitest::WaitFor([&] { return !ProgressWindowLeft() && dialog->IsActive(); }))
        << "the main dialog did not get the keyboard back";
    prompt.ExpectQuestion(false, u8"Czy zamknąć aplikację?");
    wxUIActionSimulator mouse;
    const wxRect button = dialog->m_closeButton->GetScreenRect();
    mouse.MouseMove(wxPoint(button.x + button.width / 2, button.y + button.height / 2));
    mouse.MouseClick();
    EXPECT_TRUE(guitest::WaitFor([&] { return prompt.Pending() == 0; }))
        << "the main dialog did not take a click on \"Zamknij\"";
    prompt.ExpectAllAsked();
  }
  dialog->m_device.reset();
  dialog->Destroy();
  guitest::Flush();
}

// "Wydruk raportu" opens the preview with the keyboard in it: the user's
// keys reach it without a click, and Escape closes it, as does Alt+F4 (the
// window manager's close key). Each way opens a preview afresh from the
// main dialog's button.
TEST(WindowManager, PrintPreviewOpensWithTheKeyboardInIt) {
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  RecordingPrompt prompt;
  TestMainDialog* dialog = new TestMainDialog(prompt);
  dialog->Show();
  ASSERT_TRUE(WaitFramed(dialog)) << "the window manager did not frame the dialog";
  for (int i = 0; i < 200; ++i)
    dialog->m_reportLines.Add(wxString::Format("SPRZEDAZ OPODATK. PTU A %16d,00", i));
  dialog->m_reportHeader = "FISKALNY RAPORT OKRESOWY";
  dialog->m_state = 2;
  dialog->UpdateControls();
  ASSERT_TRUE(dialog->m_printButton->IsEnabled());

  const auto openPreview = [&]() -> dunmarro::myPreviewFrame* {
    Click(dialog->m_printButton);
    for (wxWindow* w : wxTopLevelWindows) {
      auto* frame = dynamic_cast<dunmarro::myPreviewFrame*>(w);
      if (frame != nullptr && !frame->IsBeingDeleted()) return frame;
    }
    return nullptr;
  };
  const struct {
    const char* story;
    int key;
    int modifiers;
  } ways[] = {{"Escape", WXK_ESCAPE, wxMOD_NONE}, {"Alt+F4", WXK_F4, wxMOD_ALT}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.story);
    dunmarro::myPreviewFrame* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    wxWeakRef<wxWindow> previewRef(preview);
    ASSERT_TRUE(WaitFramed(preview)) << "the window manager did not frame the preview";
    // The preview is the active window and the keyboard focus lies in it.
    EXPECT_TRUE(guitest::WaitFor([&] {
      wxWindow* focus = wxWindow::FindFocus();
      return preview->IsActive() && focus != nullptr && wxGetTopLevelParent(focus) == preview;
    })) << "the keyboard is not in the preview";
    wxUIActionSimulator().Char(way.key, way.modifiers);
    EXPECT_TRUE(guitest::WaitFor([&] { return !previewRef; })) << way.story << " did not close the preview";
    if (previewRef) preview->Close(true);
    guitest::Flush();
  }
  dialog->Destroy();
  guitest::Flush();
  EXPECT_TRUE(prompt.Asked().empty());
}
