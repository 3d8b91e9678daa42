// Waiting for another program's lock on an archive database. A write needs
// the database files it changes to itself at its commit; while another
// connection reads one of them (a read transaction held open) or writes
// it, SQLite's busy handler waits on the thread that runs the write. That
// wait can be watched from another thread and given up.
//
// Every connection the storage opens waits so (nkedb::Open): it tries the
// lock again in steps of a few milliseconds, up to its time-out
// (NKEStorage::kBusyTimeoutMs, or that of the calling thread's watch), and
// gives up at once when the calling thread's watch says so. The statement
// then fails as SQLite fails one that meets a lock held beyond the busy
// time-out (NKE_ARCHIVE_BUSY), and the write's transaction rolls back.
//
// States of one watch: IDLE -> WAITING (a lock is waited for; the held file
// is known once a look at the system's locks finds the other process) ->
// IDLE when the lock is had or the wait ends; GIVEN UP from any state on,
// for good: every later wait of the watched thread ends at once.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <mutex>

class NKEBusyWait {
 public:
  // `timeoutMs`: the longest a wait of the watched thread lasts.
  explicit NKEBusyWait(int timeoutMs);
  NKEBusyWait(const NKEBusyWait&) = delete;
  NKEBusyWait& operator=(const NKEBusyWait&) = delete;

  // Any thread: ends the watched thread's wait now and every later one.
  void GiveUp() { givenUp_.store(true); }
  bool GivenUp() const { return givenUp_.load(); }

  // Any thread: true while the watched thread waits for a lock; `heldFile`
  // (when not null) is then the path of the database file another process
  // holds, empty while that is not known (the holder is a connection of
  // this process, or it cannot be told).
  bool Waiting(wxString* heldFile = nullptr) const;

  int TimeoutMs() const { return timeoutMs_; }

  // For the busy handler, on the watched thread at each try of a wait.
  void NoteTry(const wxString& heldFile);

 private:
  const int timeoutMs_;
  std::atomic<bool> givenUp_{false};
  // The steady clock's milliseconds at the last try; a wait tries again
  // every few milliseconds, so a try longer ago than kTryGapMs means the
  // wait has ended.
  std::atomic<long long> lastTryMs_{-1};
  static constexpr long long kTryGapMs = 250;
  mutable std::mutex lock_;
  wxString heldFile_;  // under lock_
};

// While the object lives, the database waits of the thread that made it go
// by `wait`. Scopes nest; the innermost counts.
class NKEBusyWaitScope {
 public:
  explicit NKEBusyWaitScope(NKEBusyWait& wait);
  ~NKEBusyWaitScope();
  NKEBusyWaitScope(const NKEBusyWaitScope&) = delete;
  NKEBusyWaitScope& operator=(const NKEBusyWaitScope&) = delete;

 private:
  NKEBusyWait* previous_;
};

namespace nkedb {

// Makes the open connection `connection` (its sqlite3*) wait for another
// connection's lock as above: up to NKEStorage::kBusyTimeoutMs, or the
// time-out of the calling thread's watch when one is in scope (either cut
// by nkefault::ShortenBusyTimeout).
void InstallBusyHandler(void* connection);

// The database file that the calling thread's last wait for a lock found
// held by another process; empty when none was found. Reset at the start
// of every wait.
wxString LastHeldFile();

}  // namespace nkedb
