// The add monitor of the main window: the progress dialog "Wykonywanie..."
// while the import thread runs, and the outcome as message boxes once it
// has ended.
//
// States: idle -> shown (Started: the dialog is up, modeless, its line
// saying what the add does - checking the medium and the archive, reading
// the daily reports n of m, stopping, or waiting for another program that
// holds the archive - and its gauge moving once a second while pending
// events run at every poll) -> finished (Finished: the dialog is hidden and
// destroyed, then the outcome is shown unless the add was stopped because
// the program is closing).
#pragma once

#include "nkeaddmonitor.h"

#include <chrono>
#include <functional>

class NKEProgressBar;
class Prompt;
class wxWindow;

class NKEProgressAddMonitor : public NKEAddMonitor {
 public:
  // `parent`: the main window (the dialog's and the boxes' parent).
  // `closing`: true once the program is closing; it stops the add like
  // "Przerwij" and keeps the outcome from being shown.
  NKEProgressAddMonitor(wxWindow* parent, Prompt& prompt, std::function<bool()> closing);
  ~NKEProgressAddMonitor() override;

  void Started() override;
  void Progress(const NKEAddProgress& progress) override;
  bool Cancelled() override;
  void Finished(const NKEAddOutcome& outcome) override;

  // A sentence the box of a failed add (any code, a stopped add too) says
  // after the add's own messages.
  void NoteOnFailure(const wxString& note) { note_ = note; }

  // What the dialog's line says of `progress`.
  static wxString StatusText(const NKEAddProgress& progress);

  // The outcome as the user is told it: nothing when the add succeeded
  // without messages; a failure ("Błąd", error icon) for a non-zero result,
  // its code said once, in the box's first sentence (a message that ends
  // with " Kod: <the code>" is said without it), else the warnings
  // ("Ostrzeżenie", warning icon). Each message is followed by "\n". A failure the archive refused or could
  // not store (busy, loaded already, disk full, read-only, damaged) says after its code what the user can do,
  // unless its messages say it themselves (NKEAddOutcome::adviceGiven). An add this user may not write, in an
  // archive where an interrupted add or deletion is not finished
  // (NKE_ARCHIVE_READ_ONLY with NKEStorage::InterruptedWriteText), says
  // that instead: who must start the program. `note` follows a failure's
  // messages.
  static void ShowOutcome(wxWindow* parent, Prompt& prompt, const NKEAddOutcome& outcome,
                          const wxString& note = wxString());

 private:
  void CloseDialog();

  wxWindow* parent_;
  Prompt& prompt_;
  std::function<bool()> closing_;
  NKEProgressBar* dialog_ = nullptr;
  wxString note_;
  std::chrono::steady_clock::time_point pulsed_;
};
