// The real main window in a temporary installation, for window tests: a
// fresh installation directory (the working directory while the fixture
// lives) with cache/, the tree icons in art/ and the configuration file
// dunmarnke.cfg; generated media beside it; the frame built as the program
// builds it, but with a RecordingPrompt that answers questions, notices and
// file selectors from the test's script.
//
//   InstalledFrame app;
//   const std::string medium = app.Medium("basic", "basic.json");
//   NKEMainFrame* frame = app.Open();
//   app.prompt.ExpectFileToOpen(medium + "/dunmar.dat");
//   app.prompt.ExpectQuestion(true, "Czy dodać nośnik nr 2 ...");
//   guitest::Click(app.Button(ID_ADD_MEDIUM));
//
// Modal dialogs of the window (the medium check dialog) are answered with
// WhenShown, which acts inside their modal loop. Any other modal dialog
// that opens while the fixture lives, unless a ModalClaim of the test's
// (gui_support.h) matches it, fails the test at once and is ended: a
// window the test does not answer never holds the test until ctest's
// time-out.
#pragma once

#include "gui_support.h"
#include "mainframe.h"
#include "recording_prompt.h"
#include "test_support.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>

class wxButton;
class wxDialog;
class wxFileConfig;
class wxTextCtrl;
class wxTimer;
class wxTopLevelWindow;
class wxTreeCtrl;

class InstalledFrame {
 public:
  InstalledFrame();
  ~InstalledFrame();
  InstalledFrame(const InstalledFrame&) = delete;
  InstalledFrame& operator=(const InstalledFrame&) = delete;

  // The installation directory, and paths in it.
  const std::string& Dir() const { return dir_.path(); }
  std::string Path(const std::string& name) const { return dir_ / name; }
  std::string ConfigPath() const { return dir_ / "dunmarnke.cfg"; }

  // Writes a medium with tools/medium_gen into <temp>/media/<name> from a
  // description (a file of tools/medium_gen/examples or inline JSON) and
  // returns its directory. Fails the test when the generator fails.
  std::string Medium(const std::string& name, const std::string& description);

  // Builds the frame (configuration read from dunmarnke.cfg as it is now),
  // shows it and lets the first idle rounds run (the sashes are placed).
  NKEMainFrame* Open();
  // The open frame, or null once it has been destroyed.
  NKEMainFrame* Frame() const;
  // Runs pending events until the frame has been destroyed (bounded);
  // false when it is still there.
  bool WaitUntilClosed();

  // Controls of the open frame.
  wxButton* Button(int id) const;
  wxTreeCtrl* Tree() const;
  wxTextCtrl* Text(int id) const;

  // Selects the first register of the media tree and activates it as a
  // double click does (page "Dokumenty" lists its documents). The
  // register's node; an invalid id when the tree holds none.
  wxTreeItemId ActivateFirstRegister();

  RecordingPrompt prompt;

 private:
  guitest::ModalGuard modalGuard_;
  testsupport::TempDir dir_;
  wxString oldCwd_;
  wxString oldCacheDir_;
  std::unique_ptr<wxFileConfig> config_;
  NKEMainFrame* frame_ = nullptr;
  bool destroyed_ = false;
};

// Runs `action` inside the event loop each time a top-level window with the
// id `windowId` is shown (for a modal dialog: once its modal loop runs) and
// `ready` (when set) answers true; the next time only after that window has
// gone. The action gets the window and how many times it ran before. The
// watch ends with the object; while it lives it claims those windows
// (ModalClaim).
class WhenShown {
 public:
  using Action = std::function<void(wxTopLevelWindow* window, int before)>;
  WhenShown(int windowId, Action action, bool modalOnly = true, std::function<bool()> ready = nullptr);
  ~WhenShown();
  int Count() const { return count_; }

 private:
  std::unique_ptr<wxTimer> timer_;
  guitest::ModalClaim claim_;
  int count_ = 0;
  bool armed_ = true;
  wxTopLevelWindow* last_ = nullptr;  // the window the action last ran for
};

// `text` with its line breaks and runs of blanks as one blank, stripped: a
// wrapped label compares with the text it was given.
wxString Flat(const wxString& text);
// The static texts of a dialog (its message), joined and flattened.
wxString DialogMessage(wxTopLevelWindow* dialog);
// The button `id` of a top-level window.
wxButton* ButtonIn(wxTopLevelWindow* window, int id);

// The first child of `item` whose text is `text`; an invalid id when none.
wxTreeItemId FindChild(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& text);
// The tree as text: one node per line in tree order, "<text> [<image>]",
// children indented by two blanks (the root left out).
std::string TreeText(wxTreeCtrl* tree);

// Output of `sqlite3 -separator '|'` on `db` (rows end in "\n").
std::string Sql(const std::string& db, const std::string& sql);
