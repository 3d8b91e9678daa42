// Fault points of the import, for tests: the Nth database operation of an
// add (opening, attaching, beginning, preparing, each row insert, the
// commit, the registry insert and status update) or the start of the import
// thread can be made to fail the way SQLite or the system would fail them,
// and the import can be slowed down before each daily-report file, so that
// a test (a window's too) can stop an add while it imports. Disarmed, a
// fault point costs one atomic load.
//
// Below SQLite, the writes of the database files can be made to fail as a
// full disk fails them, a database file can be opened as one that may not
// be written, a directory can refuse their journals as one that may not be
// written, and a page of one can read as zeros
// (nkestorage_writefaults.cpp): SQLite then meets the failure itself, with
// its own journals and rollback. These take effect for the connections
// opened after the first of them is armed.
#pragma once

#include <functional>
#include <string>

namespace nkefault {

// Makes the `n`th database operation counted from now fail (n >= 1);
// 0 disarms.
void FailDatabaseOperation(int n);
// Database operations counted since the last FailDatabaseOperation.
int DatabaseOperations();
// Makes every start of an import thread fail while set.
void FailThreadStart(bool fail);
// Makes the import wait `milliseconds` before each daily-report file, or
// until its add is asked to stop, whichever comes first; 0 disarms.
void PauseBeforeDayFile(int milliseconds);
// Pauses begun since the last PauseBeforeDayFile: once it is 1, the import
// waits before its first file.
int DayFilePauses();

// Makes the `n`th write to a database file (journals included) counted
// from now (n >= 1), and every later one, fail with SQLITE_FULL, as on a
// full disk; 0 disarms.
void FailWritesFrom(int n);
// Writes counted since the last FailWritesFrom while it was armed.
int DatabaseWrites();
// Leaves out the syncs of the database files while set: a test that runs
// many adds to fail each write in turn does not wait for the disk (what is
// written, and in which order, stays the same).
void SkipSyncs(bool skip);
// Opens every database file whose path ends in `suffix` read-only, as
// SQLite opens a file it may not write (its writes then fail with
// SQLITE_READONLY); empty disarms.
void OpenReadOnly(const std::string& suffix);

// Makes the directory `dir` (an absolute path) act as one this user may not
// write: its database files stay as they are, but no journal of one can be
// made there (SQLite then fails with SQLITE_READONLY_DIRECTORY, as it does
// in such a directory), and DirectoryReadOnly answers true for it. Empty
// disarms.
void ReadOnlyDirectory(const std::string& dir);
bool DirectoryReadOnly(const std::string& dir);

// Makes every read of page `page` (from 1; pages of `pageSize` bytes) of a
// database file whose path ends in `suffix` give zeros, as a disk that lost
// the page gives it, while the file stays as it is; an empty suffix
// disarms.
void ZeroPageReads(const std::string& suffix, int page, int pageSize);

// Makes every connection opened from now wait `milliseconds` at most for
// another connection's lock instead of the storage's busy time-out; 0
// disarms.
void ShortenBusyTimeout(int milliseconds);
// The busy time-out of a new connection: `normal`, or the shortened one.
int BusyTimeoutMs(int normal);

// Kills the process (SIGKILL) just before the `n`th change to a database
// file counted from now (n >= 1): a write, truncation or deletion of a
// database, journal or super-journal file (a sync changes nothing a kill
// could lose). For a test that kills an add or a deletion at each instant it
// may be killed at; 0 disarms.
void KillAtFileChange(int n);
// Counts one change to a database file that the storage makes itself,
// outside SQLite (removing a file), for KillAtFileChange.
void FileChange();

// Counts one database operation and throws wxSQLite3Exception when it is
// the armed one.
void DatabaseOperation();
bool ThreadStartFails();
// The pause before a daily-report file, as armed; returns early once
// `stopRequested` answers true.
void DayFilePause(const std::function<bool()>& stopRequested);

}  // namespace nkefault
