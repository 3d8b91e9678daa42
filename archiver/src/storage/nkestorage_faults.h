// Fault points of the import, for tests: the Nth database operation of an
// add (opening, attaching, beginning, preparing, each row insert, the
// commit, the registry insert and status update) or the start of the import
// thread can be made to fail the way SQLite or the system would fail them,
// and the import can be slowed down before each daily-report file, so that
// a test (a window's too) can stop an add while it imports. Disarmed, a
// fault point costs one atomic load.
#pragma once

#include <functional>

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

// Counts one database operation and throws wxSQLite3Exception when it is
// the armed one.
void DatabaseOperation();
bool ThreadStartFails();
// The pause before a daily-report file, as armed; returns early once
// `stopRequested` answers true.
void DayFilePause(const std::function<bool()>& stopRequested);

}  // namespace nkefault
