// The add monitor of the main window: the progress dialog "Wykonywanie..."
// while the import thread runs, and the outcome as message boxes once it
// has ended.
//
// States: idle -> shown (Started: the dialog is up, modeless, the gauge
// pulsing once per poll while pending events run) -> finished (Finished:
// the dialog is hidden and destroyed, then the outcome is shown unless the
// add was stopped because the program is closing).
#pragma once

#include "nkeaddmonitor.h"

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

  // The outcome as the user is told it: nothing when the add succeeded
  // without messages; a failure ("Błąd", error icon) for a non-zero result,
  // else the warnings ("Ostrzeżenie", warning icon). Each message is
  // followed by "\n". A failure the archive refused or could not store
  // (busy, loaded already, disk full, read-only, damaged) says after its
  // code what the user can do, unless its messages say it themselves
  // (NKEAddOutcome::adviceGiven).
  static void ShowOutcome(wxWindow* parent, Prompt& prompt, const NKEAddOutcome& outcome);

 private:
  void CloseDialog();

  wxWindow* parent_;
  Prompt& prompt_;
  std::function<bool()> closing_;
  NKEProgressBar* dialog_ = nullptr;
};
