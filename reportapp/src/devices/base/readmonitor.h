// What the read cycle needs of whoever shows it: a progress display polled
// on the GUI thread, a cancel request, and a yes/no question after the read.
// The program implements it with its progress window (DunmarROProgressDlg)
// and message boxes; tests implement it with a recording sink.
//
// Call order, all on the GUI thread: Started, then per poll Progress and
// Cancelled, then Finished once, then any number of AskYesNo.
#pragma once

#include <wx/string.h>

class ReadMonitor {
 public:
  virtual ~ReadMonitor() = default;
  // The worker thread runs; show the progress display.
  virtual void Started() = 0;
  // Percent done, 0 to 100; also the moment to let pending events run.
  virtual void Progress(int percent) = 0;
  // True once the user asked to stop (it stays true).
  virtual bool Cancelled() = 0;
  // The worker thread has ended; take the progress display away.
  virtual void Finished() = 0;
  // A question with the answers Yes (true) and No (false).
  virtual bool AskYesNo(const wxString& question) = 0;
};
