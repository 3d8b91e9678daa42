// Fault points of the import (see nkestorage_faults.h).
#include "nkestorage_faults.h"

#include <wx/wxsqlite3.h>

#include <atomic>

namespace nkefault {

namespace {
std::atomic<int> g_failAt{0};
std::atomic<int> g_count{0};
std::atomic<bool> g_failThreadStart{false};
}  // namespace

void FailDatabaseOperation(int n) {
  g_count.store(0);
  g_failAt.store(n > 0 ? n : 0);
}

int DatabaseOperations() { return g_count.load(); }

void FailThreadStart(bool fail) { g_failThreadStart.store(fail); }

void DatabaseOperation() {
  const int armed = g_failAt.load();
  const int count = ++g_count;
  if (armed > 0 && count == armed) throw wxSQLite3Exception(WXSQLITE_ERROR, "injected fault");
}

bool ThreadStartFails() { return g_failThreadStart.load(); }

}  // namespace nkefault
