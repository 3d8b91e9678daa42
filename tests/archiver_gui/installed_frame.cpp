// The real main window in a temporary installation (see installed_frame.h).
#include "installed_frame.h"

#include "gui_support.h"
#include "guiids.h"
#include "medium_fixture.h"
#include "mediatree.h"
#include "nkestorage.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <filesystem>

namespace fs = std::filesystem;

// Creates the installation layout and copies each tree icon listed in kImageFiles from the staged
// art/ directory, then switches the working and cache directories, saving the old values first so
// the destructor can restore them.
InstalledFrame::InstalledFrame() {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxInitAllImageHandlers();
  fs::create_directories(dir_ / "cache");
  fs::create_directories(dir_ / "art");
  fs::create_directories(dir_ / "media");
  for (const char* icon : nkemediatree::kImageFiles)
    fs::copy_file(testsupport::StageDir() + "/art/" + icon, dir_ / ("art/" + std::string(icon)));
  oldCwd_ = wxGetCwd();
  wxSetWorkingDirectory(wxString::FromUTF8(Dir()));
  oldCacheDir_ = NKEStorage::GetCacheDir();
  NKEStorage::SetCacheDir(wxString::FromUTF8(dir_ / "cache"));
}

// Tears down in reverse: the frame goes first and is waited for, then the configuration object it
// was built on, then the cache and working directories as they were before the fixture.
InstalledFrame::~InstalledFrame() {
  if (Frame() != nullptr) {
    frame_->Destroy();
    WaitUntilClosed();
  }
  config_.reset();
  NKEStorage::SetCacheDir(oldCacheDir_);
  wxSetWorkingDirectory(oldCwd_);
}

std::string InstalledFrame::Medium(const std::string& name, const std::string& description) {
  const std::string out = dir_ / ("media/" + name);
  const std::string error = mediumtest::Generate(out, description);
  EXPECT_EQ(error, "") << name;
  return out;
}

NKEMainFrame* InstalledFrame::Open() {
  EXPECT_EQ(Frame(), nullptr) << "a frame is open already";
  // As the program does at start: a configuration object of the file as it
  // is now.
  config_.reset();
  config_ = std::make_unique<wxFileConfig>("DUNMARNKE", "DUNMAR", wxString::FromUTF8(ConfigPath()),
                                           wxEmptyString, wxCONFIG_USE_LOCAL_FILE, wxConvAuto());
  // Receives *config_ by reference, so config_ must be reset only after the frame has been
  // destroyed.
  frame_ = new NKEMainFrame(nullptr, "DUNMAR", *config_, prompt);
  destroyed_ = false;
  NKEMainFrame* frame = frame_;
  // Only the frame's own destroy event sets the flag; Skip lets the frame's other handlers still
  // see the event.
  frame_->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == frame) destroyed_ = true;
  });
  frame_->Show();
  EXPECT_TRUE(guitest::WaitFor([frame] { return frame->IsShownOnScreen() && frame->LayoutRestored(); }))
      << "the main window was not shown with its layout";
  return frame_;
}

// After destruction frame_ still holds the freed address, so every accessor goes through this
// check instead of reading frame_ directly.
NKEMainFrame* InstalledFrame::Frame() const { return destroyed_ ? nullptr : frame_; }

bool InstalledFrame::WaitUntilClosed() {
  return guitest::WaitFor([this] { return destroyed_; });
}

wxButton* InstalledFrame::Button(int id) const {
  return Frame() != nullptr ? wxDynamicCast(frame_->FindWindow(id), wxButton) : nullptr;
}

wxTreeCtrl* InstalledFrame::Tree() const {
  return Frame() != nullptr ? wxDynamicCast(frame_->FindWindow(ID_MEDIA_TREE), wxTreeCtrl) : nullptr;
}

wxTextCtrl* InstalledFrame::Text(int id) const {
  return Frame() != nullptr ? wxDynamicCast(frame_->FindWindow(id), wxTextCtrl) : nullptr;
}

wxTreeItemId InstalledFrame::ActivateFirstRegister() {
  wxTreeCtrl* tree = Tree();
  wxTreeItemIdValue cookie;
  const wxTreeItemId cashRegister = tree->GetFirstChild(tree->GetRootItem(), cookie);
  if (!cashRegister.IsOk()) return cashRegister;
  tree->SelectItem(cashRegister);
  // Lets the selection change be handled before the activation is sent.
  guitest::Flush();
  wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, tree, cashRegister);
  // ProcessEvent runs the tree's handlers at once, before returning.
  tree->GetEventHandler()->ProcessEvent(activated);
  // The window fills the lists once the event loop is back.
  guitest::Flush();
  return cashRegister;
}

// ---- WhenShown ----

WhenShown::WhenShown(int windowId, Action action, bool modalOnly, std::function<bool()> ready)
    : timer_(std::make_unique<wxTimer>()),
      claim_([windowId](const wxDialog* shown) { return shown->GetId() == windowId; }) {
  timer_->Bind(wxEVT_TIMER, [this, windowId, action, modalOnly, ready](wxTimerEvent&) {
    wxTopLevelWindow* found = nullptr;
    // Scans every top-level window on each 20 ms tick. Windows awaiting deletion are skipped
    // because a closed dialog stays in the list until idle time deletes it.
    for (wxWindow* window : wxTopLevelWindows) {
      wxTopLevelWindow* top = wxDynamicCast(window, wxTopLevelWindow);
      if (top == nullptr || top->GetId() != windowId || !top->IsShown() || wxPendingDelete.Member(top))
        continue;
      wxDialog* dialog = wxDynamicCast(top, wxDialog);
      if (modalOnly && (dialog == nullptr || !dialog->IsModal())) continue;
      found = top;
    }
    // No match re-arms the watch, so the next matching window counts as new even if it reuses the
    // old address.
    if (found == nullptr) {
      armed_ = true;
      return;
    }
    // A dialog shown again right after the last one (no tick between them)
    // is another window: the last one is still waiting for its deletion.
    if ((!armed_ && found == last_) || (ready && !ready())) return;
    armed_ = false;
    last_ = found;
    // count_ is passed before incrementing, so the first call gets 0.
    action(found, count_++);
  });
  timer_->Start(20);
}

// Stopped so the handler, which captures this, cannot fire while the object is going away.
WhenShown::~WhenShown() { timer_->Stop(); }

wxString Flat(const wxString& text) {
  wxString flat = text;
  flat.Replace("\n", " ");
  // Replace returns how many it replaced, and one pass halves a run, so four blanks become two,
  // then one, and the loop stops at zero. For "a\n  b " the result is "a b" after stripping.
  while (flat.Replace("  ", " ") > 0) {
  }
  return flat.Strip(wxString::both);
}

wxString DialogMessage(wxTopLevelWindow* dialog) {
  // Every static text of the dialog, joined.
  wxString text;
  // Walks the window depth-first, adding each label followed by a line break; Flat then turns
  // those breaks into blanks.
  std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
    if (wxStaticText* label = wxDynamicCast(window, wxStaticText)) text += label->GetLabelText() + "\n";
    for (wxWindow* child : window->GetChildren()) collect(child);
  };
  collect(dialog);
  return Flat(text);
}

wxButton* ButtonIn(wxTopLevelWindow* window, int id) {
  return wxDynamicCast(window->FindWindow(id), wxButton);
}

wxTreeItemId FindChild(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& text) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
       child = tree->GetNextChild(item, cookie)) {
    if (tree->GetItemText(child) == text) return child;
  }
  return wxTreeItemId();
}

static void TreeLines(wxTreeCtrl* tree, const wxTreeItemId& item, const std::string& prefix,
                      std::string& out) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
       child = tree->GetNextChild(item, cookie)) {
    // Depth-first, with each parent's line before its children: a child A with image 0 holding B
    // with image 2 gives "A [0]\n  B [2]\n".
    out += prefix + tree->GetItemText(child).utf8_string() + " [" +
           std::to_string(tree->GetItemImage(child)) + "]\n";
    TreeLines(tree, child, prefix + "  ", out);
  }
}

std::string TreeText(wxTreeCtrl* tree) {
  std::string out;
  if (tree != nullptr && tree->GetRootItem().IsOk()) TreeLines(tree, tree->GetRootItem(), "", out);
  return out;
}

std::string Sql(const std::string& db, const std::string& sql) {
  std::string output;
  // stderr is merged into the output, so a failing query returns sqlite3's error text instead of
  // rows.
  testsupport::RunCommand("sqlite3 -separator '|' '" + db + "' \"" + sql + "\" 2>&1", &output);
  return output;
}
