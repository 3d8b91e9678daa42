// Fault points of the import (see nkestorage_faults.h).
#include "nkestorage_faults.h"

#include <wx/wxsqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace nkefault {

namespace {
// Zero here means disarmed, because the counter compared with it starts at 1.
std::atomic<int> g_failAt{0};
std::atomic<int> g_count{0};
std::atomic<bool> g_failThreadStart{false};
std::atomic<int> g_pauseMs{0};
std::atomic<int> g_pauses{0};
std::atomic<int> g_busyTimeoutMs{0};
}  // namespace

// A negative value is clamped to 0, which disarms the shortening.
void ShortenBusyTimeout(int milliseconds) { g_busyTimeoutMs.store(milliseconds > 0 ? milliseconds : 0); }

int BusyTimeoutMs(int normal) {
  const int shortened = g_busyTimeoutMs.load();
  return shortened > 0 ? shortened : normal;
}

void FailDatabaseOperation(int n) {
  g_count.store(0);
  g_failAt.store(n > 0 ? n : 0);
}

int DatabaseOperations() { return g_count.load(); }

void FailThreadStart(bool fail) { g_failThreadStart.store(fail); }

void DatabaseOperation() {
  const int armed = g_failAt.load();
  // Each call counts, armed or not, so DatabaseOperations sees every call; after
  // FailDatabaseOperation(3), only the third call (count 3) throws, and calls 4, 5 and on pass.
  const int count = ++g_count;
  if (armed > 0 && count == armed) throw wxSQLite3Exception(WXSQLITE_ERROR, "injected fault");
}

bool ThreadStartFails() { return g_failThreadStart.load(); }

void PauseBeforeDayFile(int milliseconds) {
  g_pauses.store(0);
  g_pauseMs.store(milliseconds > 0 ? milliseconds : 0);
}

int DayFilePauses() { return g_pauses.load(); }

void DayFilePause(const std::function<bool()>& stopRequested) {
  const int milliseconds = g_pauseMs.load();
  if (milliseconds == 0) return;
  // The pause is counted before the wait begins, so a test reading DayFilePauses as 1 knows the
  // import is already waiting.
  ++g_pauses;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // Polling every millisecond lets a stop request cut the wait short within about that time.
  while (!stopRequested() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace nkefault
