// Window-driving helpers for GUI tests (see gui_support.h).
#include "gui_support.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dateevt.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbase.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/splitter.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/treebase.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace guitest {

namespace {

bool OneOf(wxEventType type, std::initializer_list<wxEventType> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// A new event of the class the toolkit sends with `type`; null when the
// type is not known here.
wxEvent* NewEvent(wxWindow* target, wxEventType type, int id) {
  // The activation event is made as an activation (true), not a deactivation.
  if (type == wxEVT_ACTIVATE) return new wxActivateEvent(type, true, id);
  if (type == wxEVT_CLOSE_WINDOW) {
    wxCloseEvent* close = new wxCloseEvent(type, id);
    // Vetoable, so a close handler under test may refuse, as it may for a close requested by the
    // user.
    close->SetCanVeto(true);
    return close;
  }
  if (type == wxEVT_IDLE) return new wxIdleEvent();
  if (type == wxEVT_INIT_DIALOG) return new wxInitDialogEvent(id);
  if (OneOf(type, {wxEVT_TREE_SEL_CHANGED, wxEVT_TREE_SEL_CHANGING, wxEVT_TREE_ITEM_ACTIVATED,
                   wxEVT_TREE_ITEM_EXPANDED, wxEVT_TREE_ITEM_EXPANDING, wxEVT_TREE_ITEM_COLLAPSED,
                   wxEVT_TREE_ITEM_COLLAPSING, wxEVT_TREE_ITEM_RIGHT_CLICK, wxEVT_TREE_KEY_DOWN,
                   wxEVT_TREE_DELETE_ITEM})) {
    return new wxTreeEvent(type, id);
  }
  if (OneOf(type, {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_FOCUSED,
                   wxEVT_LIST_ITEM_ACTIVATED, wxEVT_LIST_COL_CLICK, wxEVT_LIST_ITEM_RIGHT_CLICK,
                   wxEVT_LIST_KEY_DOWN, wxEVT_LIST_DELETE_ITEM, wxEVT_LIST_DELETE_ALL_ITEMS})) {
    return new wxListEvent(type, id);
  }
  if (OneOf(type, {wxEVT_SPLITTER_SASH_POS_CHANGING, wxEVT_SPLITTER_SASH_POS_CHANGED,
                   wxEVT_SPLITTER_DOUBLECLICKED, wxEVT_SPLITTER_UNSPLIT})) {
    // wxSplitterEvent takes the splitter itself; the cast gives null when the target is no
    // splitter.
    return new wxSplitterEvent(type, wxDynamicCast(target, wxSplitterWindow));
  }
  if (OneOf(type, {wxEVT_AUINOTEBOOK_PAGE_CHANGED, wxEVT_AUINOTEBOOK_PAGE_CHANGING,
                   wxEVT_AUINOTEBOOK_PAGE_CLOSE})) {
    return new wxAuiNotebookEvent(type, id);
  }
  if (OneOf(type, {wxEVT_NOTEBOOK_PAGE_CHANGED, wxEVT_NOTEBOOK_PAGE_CHANGING}))
    return new wxBookCtrlEvent(type, id);
  if (OneOf(type, {wxEVT_SPINCTRL, wxEVT_SPIN, wxEVT_SPIN_UP, wxEVT_SPIN_DOWN}))
    return new wxSpinEvent(type, id);
  // The date event carries today's date, not one chosen by the test.
  if (type == wxEVT_DATE_CHANGED) return new wxDateEvent(target, wxDateTime::Today(), type);
  if (OneOf(type, {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_RADIOBOX, wxEVT_RADIOBUTTON, wxEVT_CHOICE, wxEVT_TEXT,
                   wxEVT_TEXT_ENTER, wxEVT_MENU, wxEVT_LISTBOX, wxEVT_COMBOBOX})) {
    return new wxCommandEvent(type, id);
  }
  // Fire turns a null into a test failure.
  return nullptr;
}

}  // namespace

// Each round flushes events and idle work before asking `done`, so a condition met by pending
// events is seen at once; the bound is checked only after asking, so a bound of 0 still gives one
// flush and one check.
bool WaitFor(const std::function<bool()>& done, int boundMs) {
  wxStopWatch watch;
  for (;;) {
    Flush();
    if (done()) return true;
    if (watch.Time() >= boundMs) return false;
    // What is awaited comes from the X server or a timer: let it come.
    wxMilliSleep(2);
  }
}

bool WaitShown(wxWindow* window) {
  return WaitFor([window] { return window->IsShownOnScreen(); });
}

void Flush() {
  // Yield(true) returns quietly when a yield is already under way instead of complaining.
  wxTheApp->Yield(true);
  ProcessIdle();
}

void ProcessIdle() {
  // ProcessIdle returns true while handlers ask for more idle time; 20 rounds cap a handler that
  // always asks, so the test cannot hang here.
  for (int round = 0; round < 20 && wxTheApp->ProcessIdle(); ++round) {
  }
}

void Click(wxButton* button) {
  if (button == nullptr) {
    ADD_FAILURE() << "no button to click";
    return;
  }
  // A button a user could not click fails the test instead of getting the event.
  if (!button->IsShown() || !button->IsEnabled()) {
    ADD_FAILURE() << "button \"" << button->GetLabel().utf8_str().data()
                  << "\" cannot be clicked (hidden or disabled)";
    return;
  }
  // The event goes straight to the button's handlers, with no pointer movement or focus change.
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->HandleWindowEvent(click);
}

namespace {

// Counts the presses of one key that reach the toolkit's event handling
// (the window's key hook or the focused control).
class KeyPresses : public wxEventFilter {
 public:
  // Registered for the object's lifetime; while alive it sees every event of the process.
  explicit KeyPresses(int key) : key_(key) { wxEvtHandler::AddFilter(this); }
  ~KeyPresses() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) {
      const int code = static_cast<wxKeyEvent&>(event).GetKeyCode();
      // Letter key-down codes come as capitals, so a lower-case key also matches its capital: 'a'
      // (97) counts code 'A' (65).
      if (code == key_ || (key_ >= 'a' && key_ <= 'z' && code == key_ - 'a' + 'A')) ++count_;
    }
    // Event_Skip leaves the event's handling unchanged; the filter only counts.
    return Event_Skip;
  }
  int Count() const { return count_; }

 private:
  const int key_;
  int count_ = 0;
};

}  // namespace

bool PressKey(int key, int modifiers, const std::function<bool()>& done) {
  // The counter exists before the key is sent, so a press handled at once is not missed.
  KeyPresses presses(key);
  wxUIActionSimulator keyboard;
  // A real key through the input simulator; without `done` the wait ends at the first counted
  // press.
  keyboard.Char(key, modifiers);
  // The press handled (with what it set off: WaitFor runs the event loop
  // before it asks).
  return WaitFor(done ? done : [&presses] { return presses.Count() > 0; });
}

void PressEscape(wxTopLevelWindow* window) {
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  // Both the key code and the Unicode character are set, so a handler reading either sees Escape;
  // a char hook is what a top-level window gets first for a key.
  key.m_keyCode = WXK_ESCAPE;
  key.m_uniChar = WXK_ESCAPE;
  key.SetEventObject(window);
  window->HandleWindowEvent(key);
}

// Close(false) lets handlers veto; the result is false when the close was refused.
bool RequestClose(wxWindow* window) { return window->Close(false); }

int ShowModalDoing(wxDialog* dialog, const std::function<void()>& during, int timeoutMs) {
  // The claim keeps ModalGuard from ending this dialog while it is shown.
  const ModalClaim claim([dialog](const wxDialog* shown) { return shown == dialog; });
  bool timedOut = false;
  wxTimer watchdog;
  // Ends the dialog only if it is still modal, so a tick after a normal end does nothing.
  watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (dialog->IsModal()) {
      timedOut = true;
      dialog->EndModal(kModalTimedOut);
    }
  });
  watchdog.StartOnce(timeoutMs);
  // CallAfter queues `during` so it runs inside the modal loop, once ShowModal has started.
  dialog->CallAfter([&during] { during(); });
  const int code = dialog->ShowModal();
  // Stopped at once so a late tick cannot end the dialog after ShowModal returned.
  watchdog.Stop();
  if (timedOut) ADD_FAILURE() << "dialog \"" << dialog->GetTitle().utf8_str().data() << "\" was still open";
  return code;
}

namespace {

// A function-local static, so the list exists before the first claim, whatever the order of static
// initialisation.
std::vector<const ModalClaim*>& LiveClaims() {
  static std::vector<const ModalClaim*> claims;
  return claims;
}

constexpr int kGuardPollMs = 50;

}  // namespace

ModalClaim::ModalClaim(std::function<bool(const wxDialog*)> matches) : matches_(std::move(matches)) {
  // Claims register on construction and leave on destruction, so any claim alive at a tick covers
  // its dialogs.
  LiveClaims().push_back(this);
}

ModalClaim::~ModalClaim() {
  std::vector<const ModalClaim*>& claims = LiveClaims();
  claims.erase(std::remove(claims.begin(), claims.end(), this), claims.end());
}

bool ModalClaim::Claimed(const wxDialog* dialog) {
  // One matching live claim is enough.
  for (const ModalClaim* claim : LiveClaims()) {
    if (claim->matches_(dialog)) return true;
  }
  return false;
}

// Every 50 ms each modal dialog no live claim matches fails the test and is ended with
// kModalUnexpected, so the test goes on instead of blocking in that dialog's loop.
ModalGuard::ModalGuard() : timer_(std::make_unique<wxTimer>()) {
  timer_->Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      wxDialog* dialog = wxDynamicCast(window, wxDialog);
      if (dialog == nullptr || !dialog->IsModal() || ModalClaim::Claimed(dialog)) continue;
      const std::string name = std::string(wxString(dialog->GetClassInfo()->GetClassName()).utf8_str()) +
                               " \"" + std::string(dialog->GetTitle().utf8_str()) + "\"";
      ADD_FAILURE() << "a modal window the test does not answer opened: " << name << "; ended";
      dialog->EndModal(kModalUnexpected);
    }
  });
  timer_->Start(kGuardPollMs);
}

// Stopped so no tick runs after the guard is gone; the unique_ptr then deletes the timer.
ModalGuard::~ModalGuard() { timer_->Stop(); }

bool Fire(wxWindow* target, wxEventType type, int id) {
  // wxID_ANY stands for the target's own id.
  if (id == wxID_ANY) id = target->GetId();
  wxEvent* event = NewEvent(target, type, id);
  if (event == nullptr) {
    ADD_FAILURE() << "no event class known for event type " << type;
    return false;
  }
  // Set again because some events are made without an id (wxIdleEvent, wxDateEvent).
  event->SetId(id);
  event->SetEventObject(target);
  // The result tells whether a handler processed the event.
  const bool taken = target->HandleWindowEvent(*event);
  delete event;
  return taken;
}

ConnectionsGoneCheck::ConnectionsGoneCheck(const std::vector<Connection>& connections)
    : state_(std::make_shared<State>()) {
  std::vector<wxEvtHandler*> sources;
  // Each source window gets one destroy handler, however many connections it has.
  for (const Connection& c : connections) {
    if (std::find(sources.begin(), sources.end(), c.source) == sources.end()) sources.push_back(c.source);
  }
  for (wxEvtHandler* source : sources) {
    wxWindow* window = wxDynamicCast(source, wxWindow);
    if (window == nullptr) {
      ADD_FAILURE() << "a connection's source is not a window";
      continue;
    }
    ++state_->sources;
    // The state is shared, so the handler can still record after this check object is gone.
    std::shared_ptr<State> state = state_;
    window->Bind(wxEVT_DESTROY, [state, connections, source](wxWindowDestroyEvent& event) {
      // Skip lets other destroy handlers of the window run too.
      event.Skip();
      if (event.GetEventObject() != source) return;  // a child's
      ++state->destroyed;
      for (size_t i = 0; i < connections.size(); ++i) {
        const Connection& c = connections[i];
        // Disconnect succeeds only while the connection is still there, so the index of each
        // connection left at destruction is recorded.
        if (c.source == source && source->Disconnect(c.id, c.type, c.handler, nullptr, c.sink)) {
          state->left.push_back(i);
        }
      }
    });
  }
}

bool SaveScreenshot(wxWindow* window, const wxString& path) {
  // Shown, then painted now (not at the next idle time).
  if (!WaitShown(window)) return false;
  window->Refresh();
  window->Update();
  Flush();
  // What the X server shows in the window's place, menu bar and status bar
  // included (the toolkit's own device contexts give the client area, or,
  // for the screen, the screen as it was when the first one was made).
  const wxRect rect = window->GetScreenRect();
  // An empty rectangle leaves nothing to capture.
  if (rect.width <= 0 || rect.height <= 0) return false;
  // ImageMagick's import grabs the root window cut to the window's rectangle; +repage drops the
  // crop's offset from the saved image.
  const wxString command = wxString::Format("import -silent -window root -crop %dx%d+%d+%d +repage '%s'",
                                            rect.width, rect.height, rect.x, rect.y, path);
  // Success needs a zero exit status and the file on disk.
  return testsupport::RunCommand(command.ToStdString()) == 0 && wxFileExists(path);
}

wxString ScreenshotDir() {
  const wxString dir = wxGetCwd() + "/screenshots";
  // Made under the current directory, with any missing parents.
  if (!wxDirExists(dir)) wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  return dir;
}

}  // namespace guitest
