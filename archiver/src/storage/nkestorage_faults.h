// Fault points of the import, for tests: the Nth database operation of an
// add (opening, attaching, beginning, preparing, each row insert, the
// commit, the registry insert and status update) or the start of the import
// thread can be made to fail the way SQLite or the system would fail them.
// Disarmed, a fault point costs one atomic load.
#pragma once

namespace nkefault {

// Makes the `n`th database operation counted from now fail (n >= 1);
// 0 disarms.
void FailDatabaseOperation(int n);
// Database operations counted since the last FailDatabaseOperation.
int DatabaseOperations();
// Makes every start of an import thread fail while set.
void FailThreadStart(bool fail);

// Counts one database operation and throws wxSQLite3Exception when it is
// the armed one.
void DatabaseOperation();
bool ThreadStartFails();

}  // namespace nkefault
