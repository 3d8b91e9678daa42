// Waiting for another program's lock on an archive database (see
// nkebusywait.h). This file includes SQLite's own header, which cannot
// stand beside wxSQLite3's.
#include "nkebusywait.h"

#include "filelock.h"
#include "nkestorage.h"
#include "nkestorage_faults.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// The calling thread's watch (NKEBusyWaitScope) and its current wait.
thread_local NKEBusyWait* t_wait = nullptr;
thread_local long long t_startMs = 0;
thread_local long long t_lookedMs = 0;
thread_local wxString t_heldFile;  // of the current or last wait

// How often a wait looks at the system's locks for the file held.
constexpr long long kLookEveryMs = 200;

// The first database file of the connection that another process holds a
// lock on; empty when none is found.
wxString FileHeldByAnother(sqlite3* db) {
  for (int i = 0;; ++i) {
    const char* schema = sqlite3_db_name(db, i);
    if (schema == nullptr) break;
    const char* file = sqlite3_db_filename(db, schema);
    if (file != nullptr && *file != '\0' && LockedByAnotherProcess(file)) return wxString::FromUTF8(file);
  }
  return wxString();
}

// SQLite's busy handler: `count` tries of this lock came before this one.
// Returns 1 to try again (after a pause), 0 to give up.
int OnBusy(void* connection, int count) {
  const long long now = NowMs();
  if (count == 0) {
    t_startMs = now;
    t_lookedMs = now - kLookEveryMs;
    t_heldFile.clear();
  }
  NKEBusyWait* wait = t_wait;
  const int timeout =
      nkefault::BusyTimeoutMs(wait != nullptr ? wait->TimeoutMs() : NKEStorage::kBusyTimeoutMs);
  if ((wait != nullptr && wait->GivenUp()) || now - t_startMs >= timeout) return 0;
  if (now - t_lookedMs >= kLookEveryMs) {
    t_lookedMs = now;
    const wxString held = FileHeldByAnother(static_cast<sqlite3*>(connection));
    if (!held.empty()) t_heldFile = held;
  }
  if (wait != nullptr) wait->NoteTry(t_heldFile);
  std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 2 : 10));
  return 1;
}

}  // namespace

NKEBusyWait::NKEBusyWait(int timeoutMs) : timeoutMs_(timeoutMs) {}

bool NKEBusyWait::Waiting(wxString* heldFile) const {
  const long long last = lastTryMs_.load();
  const bool waiting = last >= 0 && NowMs() - last < kTryGapMs;
  if (heldFile != nullptr) {
    std::lock_guard<std::mutex> guard(lock_);
    *heldFile = waiting ? wxString(heldFile_.wc_str()) : wxString();
  }
  return waiting;
}

void NKEBusyWait::NoteTry(const wxString& heldFile) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    heldFile_ = wxString(heldFile.wc_str());  // an unshared copy for the other thread
  }
  lastTryMs_.store(NowMs());
}

NKEBusyWaitScope::NKEBusyWaitScope(NKEBusyWait& wait) : previous_(t_wait) { t_wait = &wait; }

NKEBusyWaitScope::~NKEBusyWaitScope() { t_wait = previous_; }

namespace nkedb {

void InstallBusyHandler(void* connection) {
  if (connection != nullptr) sqlite3_busy_handler(static_cast<sqlite3*>(connection), OnBusy, connection);
}

wxString LastHeldFile() { return t_heldFile; }

}  // namespace nkedb
