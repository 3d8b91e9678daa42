// What adding a medium needs of whoever shows it: a progress display that
// is polled while the import thread runs, a stop request, and the outcome
// once the add has ended. The archiver's main window implements it with its
// progress dialog and message boxes; the import driver and tests implement
// it with their own sinks. NKEStorage::RunAdd drives it.
//
// Call order, all on the thread that called RunAdd: Started once, then per
// poll Progress and, until it has answered true, Cancelled; then Finished
// once with the outcome. Progress lets the window's events run, so the
// window keeps itself disabled meanwhile: no other storage operation may run
// while the add does.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Where the held add is.
struct NKEAddProgress {
  // Daily-report files handled so far and files listed; both 0 while the
  // medium is checked and its volumes are registered (a display pulses).
  int filesDone = 0;
  int filesTotal = 0;
  // A stop was asked; the import ends before its next file.
  bool stopping = false;
  // The add waits for another program that holds a database it must
  // write (nkebusywait.h), the file named when known (absolute path).
  bool waiting = false;
  wxString heldFile;
};

// How an add ended.
struct NKEAddOutcome {
  // 0, or the code that ended the add (1011 for a stopped add).
  int result = 0;
  // Texts for the user in the order they arose; with result 0 they are
  // warnings (some files rejected or skipped).
  wxArrayString messages;
  // The monitor asked to stop the add.
  bool cancelled = false;
  // With result 0: the medium is stored but some of its daily-report files
  // were left out (the messages say which); the volume reads partial, and
  // the next add of it imports the files it does not hold yet.
  bool partial = false;
  // The messages of a failed add say themselves what the user can do (an
  // archive locked by another add or deletion, a damaged or lost database
  // file, a volume in the archive already, a medium directory whose name
  // is no text): the window adds no advice of its own. (The store's text
  // of a busy archive, NKEStorage::ArchiveInUseText, does not set it; the
  // window has no advice for NKE_ARCHIVE_BUSY.)
  bool adviceGiven = false;
  // The messages joined by line breaks, as one box shows them.
  wxString Text() const { return wxJoin(messages, '\n', '\0'); }
};

class NKEAddMonitor {
 public:
  virtual ~NKEAddMonitor() = default;
  // The import thread was started; show the progress display.
  virtual void Started() = 0;
  // Once per poll: move the display (pulse when filesTotal is 0) and let
  // pending events run.
  virtual void Progress(const NKEAddProgress& progress) = 0;
  // True once the user asked to stop the add.
  virtual bool Cancelled() = 0;
  // The add has ended; take the display away and show the outcome.
  virtual void Finished(const NKEAddOutcome& outcome) = 0;
};

// A monitor that shows nothing and never stops the add (command-line tools,
// tests).
class NKESilentAddMonitor : public NKEAddMonitor {
 public:
  void Started() override {}
  void Progress(const NKEAddProgress&) override {}
  bool Cancelled() override { return false; }
  void Finished(const NKEAddOutcome&) override {}
};
