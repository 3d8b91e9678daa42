// Helpers for tests that drive windows under Xvfb: running the event loop
// until what a test looks for holds, user actions done the way the toolkit does them (a click is
// the button's event, Escape the dialog's key hook, the close box a close
// request), modal dialogs driven from inside their modal loop with a
// watchdog, events of any control class fired at a window, a check that a
// window's connections are gone when it is destroyed, and screenshots.
//
// Every helper fails the running test (ADD_FAILURE) instead of hanging or
// crashing when the window does not behave.
#pragma once

#include <wx/defs.h>
#include <wx/event.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxButton;
class wxTimer;
class wxDialog;
class wxTopLevelWindow;
class wxWindow;

namespace guitest {

// How long a test waits at most for what it looks for (a window mapped,
// placed, laid out or painted; a flag a handler sets): far longer than a
// loaded machine takes, so that only a window that never gets there fails.
constexpr int kWaitBoundMs = 20000;

// Runs the event loop until `done` holds, at most `boundMs` milliseconds;
// whether it holds. Never waits longer than it must.
bool WaitFor(const std::function<bool()>& done, int boundMs = kWaitBoundMs);

// Waits (WaitFor) until `window` is shown on the screen; whether it is.
bool WaitShown(wxWindow* window);

// Runs what the event loop holds now: pending events, deferred calls and
// idle handlers. It waits for nothing that is still to come.
void Flush();

// Sends idle events to every window, as the event loop does when it has
// nothing else to do, until no window asks for more (bounded).
void ProcessIdle();

// A click of `button` as a user makes it: the test fails, and nothing is
// sent, when the button is hidden or disabled.
void Click(wxButton* button);

// `key` (with `modifiers`) pressed on the keyboard as a user presses it,
// through the X server: it reaches the window that has the keyboard.
// Returns once `done` holds (by default: once the toolkit has handled the
// key's press), at most WaitFor's bound; whether it holds.
bool PressKey(int key, int modifiers = wxMOD_NONE, const std::function<bool()>& done = nullptr);

// The Escape key pressed in `window` (the key hook that dialogs answer).
void PressEscape(wxTopLevelWindow* window);

// A close request as the window manager's close box sends it (can be
// refused). Returns false when the window refused it.
bool RequestClose(wxWindow* window);

// The end code a dialog returns when `ShowModalDoing` had to end it.
constexpr int kModalTimedOut = -12345;

// Shows `dialog` modally and runs `during` inside its modal loop once it
// is up; returns the dialog's end code. When the dialog is still open
// `timeoutMs` later it is ended with kModalTimedOut and the test fails.
// The dialog is claimed (ModalClaim) while it is shown.
int ShowModalDoing(wxDialog* dialog, const std::function<void()>& during, int timeoutMs = 10000);

// The end code of a modal dialog that ModalGuard ended.
constexpr int kModalUnexpected = -12346;

// A modal window that the test means to meet and answer itself: while the
// claim lives, a modal dialog for which `matches` holds is the test's own,
// and ModalGuard leaves it alone.
class ModalClaim {
 public:
  explicit ModalClaim(std::function<bool(const wxDialog*)> matches);
  ~ModalClaim();
  ModalClaim(const ModalClaim&) = delete;
  ModalClaim& operator=(const ModalClaim&) = delete;

  // Whether a live claim matches `dialog`.
  static bool Claimed(const wxDialog* dialog);

 private:
  std::function<bool(const wxDialog*)> matches_;
};

// While it lives, a modal dialog (a window of the program's own, in its
// modal loop) that no live claim matches fails the running test at once,
// naming its class and title, and is ended with kModalUnexpected: a window
// the test does not answer never holds the test until ctest's time-out.
// Looked for every 50 ms, inside any modal loop too.
class ModalGuard {
 public:
  ModalGuard();
  ~ModalGuard();
  ModalGuard(const ModalGuard&) = delete;
  ModalGuard& operator=(const ModalGuard&) = delete;

 private:
  std::unique_ptr<wxTimer> timer_;
};

// Sends `target` an event of `type` of the class the toolkit uses for that
// type (command, tree, list, splitter, notebook, spin, date, activate,
// close, idle, init-dialog), with `id` (the target's own id when
// wxID_ANY) and the target as its object. Returns whether a handler took
// it (processed it without skipping). Fails the test for a type it does
// not know.
bool Fire(wxWindow* target, wxEventType type, int id = wxID_ANY);

// A connection that a window makes on `source` (a window): its id (or
// wxID_ANY), event type, handler and sink (nullptr for none).
struct Connection {
  wxEvtHandler* source;
  int id;
  wxEventType type;
  wxObjectEventFunction handler;
  wxEvtHandler* sink;
};

// Watches the sources of `connections` and, as each one is destroyed,
// checks that none of its connections is still made (so no event it
// raises while it goes can reach a handler of a window already destroyed).
// Results are kept past the windows' life.
class ConnectionsGoneCheck {
 public:
  explicit ConnectionsGoneCheck(const std::vector<Connection>& connections);

  // Sources destroyed so far, and connections found still made.
  size_t DestroyedSources() const { return state_->destroyed; }
  size_t Sources() const { return state_->sources; }
  const std::vector<size_t>& Left() const { return state_->left; }  // indexes into the list

 private:
  struct State {
    size_t sources = 0;
    size_t destroyed = 0;
    std::vector<size_t> left;
  };
  std::shared_ptr<State> state_;
};

// Saves what the screen shows of `window` (shown and painted) as a PNG
// file; false when it could not be taken or written.
bool SaveScreenshot(wxWindow* window, const wxString& path);

// "<test's working directory>/screenshots", created when missing: where
// the screenshots are kept as test artefacts.
wxString ScreenshotDir();

}  // namespace guitest
