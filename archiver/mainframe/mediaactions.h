// The three operations of the main window that change or reach the set of
// media in the archive: adding a medium (asks, imports on the storage's
// thread with the progress dialog, reports the outcome, repairs the volume
// sequence of the register), deleting a volume or a whole register, and
// locating the medium of a volume before a document is read from it.
//
// Every question, notice and file selector goes through the Prompt; the
// medium check dialog through `askLocation`. Unique numbers, display texts,
// paths and numbers are inserted into the fixed texts as text, never used
// as a format. Runs on the GUI thread; the window is disabled while the
// import thread runs, and while a deletion runs on a thread of its own
// (archivewrite.h): a write that waits for another program that holds the
// archive never stops the window from answering.
#pragma once

#include "nkestorage.h"

#include <wx/string.h>

#include <functional>

class Prompt;
class wxWindow;

class NKEMediaActions {
 public:
  // `window`: the main window (parent of every box and dialog; disabled
  // during an import). `defaultPath`: the window's default medium directory,
  // which adding and locating change (see EnsureVolumeAccessible). All must
  // outlive this object.
  NKEMediaActions(wxWindow* window, Prompt& prompt, NKEStorage& storage, wxString& defaultPath);

  enum class AddEnd {
    kUnchanged,  // nothing to show anew (cancelled, refused, or a failure shown)
    kRefresh,    // the archive changed: rebuild the media tree
    kClosing,    // the program is closing: the add was stopped, nothing shown
  };
  // Adds the medium the user picks. `closing` answers true once the program
  // is to close: the running import is stopped, its outcome not shown and
  // nothing more is asked.
  AddEnd AddMedium(const std::function<bool()>& closing);

  enum class DeleteEnd {
    kUnchanged,       // nothing deleted, or a failure that ends before any change
    kClearLists,      // empty the page lists
    kRefreshAndClear  // rebuild the media tree, then empty the page lists
  };
  // Deletes the volume or register of the selected tree node after asking.
  // `selected`: whether a tree item is selected at all; `node` its
  // descriptor (null when it carries none); `nodeText` its text. A register
  // is deleted whole in one step (NKEStorage::DelCashreg: its registry rows
  // and its databases), so that one whose volumes or databases do not read
  // (damaged) is deleted as well as any other.
  // `closing` answers true once the program is to close: a wait for
  // another program is given up, and nothing more is shown.
  DeleteEnd DeleteMedium(bool selected, const NKEStorageVolDesc* node, const wxString& nodeText,
                         const std::function<bool()>& closing = nullptr);

  // True when the medium of (uniqnum, volumeid) is at hand: the default path
  // is then its directory, and a path the user gave is stored as the
  // volume's. False when the user gave up (nothing stored; the default path
  // is the last directory tried).
  bool EnsureVolumeAccessible(const wxString& uniqnum, int volumeid);

  // The medium check dialog: shows `message` modally and returns the button's
  // code (NKENosnikDialog's kChangePath, kRetry, kCancel). The default shows
  // NKENosnikDialog.
  std::function<int(const wxString& message)> askLocation;

  // For tests: passed to the import as NKEStorage::StartAdd's hook.
  std::function<void(int index, int total)> addHook;

  // While an import runs, the window answers its events at least this
  // often (the progress dialog's gauge moves once a second).
  static constexpr int kAddAnswerMs = 100;
  // The longest locating waits for another program's lock on the archive.
  static constexpr int kLocateWaitMs = 2000;

  // The display text of a register for the messages.
  static wxString RegisterText(const wxString& uniqnum, int deviceCode);

 private:
  // The box of an add the archive refused with `code`, saying `message`.
  void ShowAddRefused(int code, const wxString& message);
  // DelVolume on a thread of its own while the window keeps answering
  // (archivewrite.h); `doing` is what the progress window says; `closing`
  // as for nkewrite::Run.
  int DeleteVolume(const wxString& uniqnum, int volumeid, const wxString& doing, wxString* why,
                   const std::function<bool()>& closing);
  // Step after the import: the open-volume question and its deletions.
  void RepairVolumeSequence(const wxString& uniqnum, int cur, int deviceCode,
                            const std::vector<NKEStorageVolDesc>& rows, const std::function<bool()>& closing);
  int ShowLocationDialog(const wxString& message);

  wxWindow* window_;
  Prompt& prompt_;
  NKEStorage& storage_;
  wxString& defaultPath_;
};
