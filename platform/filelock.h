// An exclusive lock on a file, the stand-in for LockFileEx: one holder at a
// time, across processes and between holders in one process. Each holder
// opens the file itself and the lock belongs to that open file (flock), so
// two holders in one process exclude each other as two processes do. The
// lock is released by Unlock, by destruction, or when the holding process
// ends, however it ends: a killed holder leaves no stale lock.
//
// The lock file is never written and never removed (removing it would let a
// second holder lock a new file of the same name while the first still
// holds the old one). It must not be a file that anything else opens and
// closes: a database file's own locks would be lost with such a close.
#pragma once

#include <string>

class ExclusiveFileLock {
 public:
  enum class Outcome {
    kHeld,    // this object holds the lock
    kBusy,    // another holder has it
    kFailed,  // the file cannot be opened or created (see `error`)
  };

  ExclusiveFileLock() = default;
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

  // Takes the lock on `path`, creating the file when it is absent (with the
  // mode the umask gives any new file); never waits. Only read access to
  // the file is needed. A lock already held by this object is released first. `error`
  // (when not null) receives the system's error number of kFailed.
  Outcome TryLock(const std::string& path, int* error = nullptr);
  void Unlock();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// True when a process other than this one holds a lock on the file `path`
// (a record lock, as SQLite takes on a database it reads or writes, or a
// whole-file lock), as the system's table of locks lists it (/proc/locks);
// false when none does or it cannot be told. A lock that waits for another
// is not held; an open-file-description lock, whose owner the table does
// not name, counts as another process's.
bool LockedByAnotherProcess(const std::string& path);
