// Write faults of the archive databases, for tests (see nkestorage_faults.h):
// a VFS that passes every call on to SQLite's default one, except that it
// can fail writes as a full disk fails them, open a database file read-only
// as SQLite opens a file it may not write, refuse the journals of a
// directory as SQLite meets one it may not write, leave out the syncs, kill the
// process before a chosen change to a file, and give a page of a file as
// zeros where a disk that lost it would. It becomes the default VFS when a
// fault is first armed; until then nothing of it is in the way.
//
// Layout of one open file: the FaultFile, then the default VFS's own file
// object (szOsFile of that VFS), in the one allocation SQLite makes.
//
// This file includes SQLite's own header, which cannot stand beside
// wxSQLite3's.
#include "nkestorage_faults.h"
#include "passvfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>

namespace nkefault {

namespace {

std::atomic<int> g_failWritesFrom{0};
std::atomic<int> g_writes{0};
std::atomic<bool> g_skipSyncs{false};
std::atomic<int> g_killAt{0};
std::atomic<int> g_changes{0};
std::mutex g_readOnlyLock;
std::string g_readOnlySuffix;
// The directory where no journal can be made (ReadOnlyDirectory), under
// g_readOnlyLock.
std::string g_readOnlyDir;
// The page whose reads give zeros (ZeroPageReads), under g_readOnlyLock.
std::string g_zeroSuffix;
sqlite3_int64 g_zeroFrom = 0;
sqlite3_int64 g_zeroTo = 0;

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
  // The bytes [zeroFrom, zeroTo) of the file read as zeros.
  sqlite3_int64 zeroFrom;
  sqlite3_int64 zeroTo;
};

PASS_FILE_LAYOUT(FaultFile);

using nkevfs::Real;
using nkevfs::RealMethods;

sqlite3_vfs* RealVfs() { return g_real; }

// One change to a file: the process dies here when it is the armed one.
void Change() {
  const int at = g_killAt.load();
  if (at > 0 && ++g_changes == at) std::raise(SIGKILL);
}

int Close(sqlite3_file* f) { return RealMethods(f)->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  const int rc = RealMethods(f)->xRead(Real(f), out, amount, offset);
  const FaultFile* own = reinterpret_cast<const FaultFile*>(f);
  const sqlite3_int64 from = std::max(offset, own->zeroFrom);
  const sqlite3_int64 to = std::min(offset + amount, own->zeroTo);
  if ((rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) && from < to)
    std::memset(static_cast<char*>(out) + (from - offset), 0, static_cast<size_t>(to - from));
  return rc;
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  Change();
  const int from = g_failWritesFrom.load();
  if (from > 0 && ++g_writes >= from) return SQLITE_FULL;
  return RealMethods(f)->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Change();
  return RealMethods(f)->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (g_skipSyncs.load()) return SQLITE_OK;
  return RealMethods(f)->xSync(Real(f), flags);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  // A file with pages that read as zeros is read through Read, never mapped.
  const FaultFile* own = reinterpret_cast<const FaultFile*>(f);
  if (RealMethods(f)->iVersion < 3 || own->zeroTo > own->zeroFrom) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return RealMethods(f)->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  if (RealMethods(f)->iVersion < 3) return SQLITE_OK;
  return RealMethods(f)->xUnfetch(Real(f), offset, p);
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    nkevfs::PassFileSize,
    nkevfs::PassLock,
    nkevfs::PassUnlock,
    nkevfs::PassCheckReservedLock,
    nkevfs::PassFileControl,
    nkevfs::PassSectorSize,
    nkevfs::PassDeviceCharacteristics,
    nkevfs::PassShmMap,
    nkevfs::PassShmLock,
    nkevfs::PassShmBarrier,
    nkevfs::PassShmUnmap,
    Fetch,
    Unfetch,
};

bool EndsWith(const char* name, const std::string& suffix) {
  const std::string text(name);
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The directory part of `name` (up to its last '/').
std::string DirectoryOf(const char* name) {
  const std::string text(name);
  const size_t slash = text.rfind('/');
  return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  FaultFile* own = reinterpret_cast<FaultFile*>(file);
  own->base.pMethods = nullptr;
  own->real = reinterpret_cast<sqlite3_file*>(own + 1);
  own->zeroFrom = own->zeroTo = 0;
  const bool journal =
      (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL)) != 0;
  if (name != nullptr && journal && (flags & SQLITE_OPEN_CREATE) != 0) {
    std::lock_guard<std::mutex> lock(g_readOnlyLock);
    if (!g_readOnlyDir.empty() && DirectoryOf(name) == g_readOnlyDir) return SQLITE_READONLY_DIRECTORY;
  }
  if (name != nullptr && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
    std::lock_guard<std::mutex> lock(g_readOnlyLock);
    if (!g_readOnlySuffix.empty() && EndsWith(name, g_readOnlySuffix))
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    if (!g_zeroSuffix.empty() && EndsWith(name, g_zeroSuffix)) {
      own->zeroFrom = g_zeroFrom;
      own->zeroTo = g_zeroTo;
    }
  }
  const int rc = g_real->xOpen(g_real, name, own->real, flags, outFlags);
  if (own->real->pMethods != nullptr) own->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  Change();
  return g_real->xDelete(g_real, name, syncDir);
}
// Puts the fault VFS in front of the default one, once.
void Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = sqlite3_vfs();
    g_vfs.iVersion = g_real->iVersion < 3 ? g_real->iVersion : 3;
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "merak-write-faults";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    nkevfs::PassCallsWithoutFile<RealVfs>(g_vfs);
    sqlite3_vfs_register(&g_vfs, 1);
  });
}

}  // namespace

void FailWritesFrom(int n) {
  Install();
  g_writes.store(0);
  g_failWritesFrom.store(n > 0 ? n : 0);
}

int DatabaseWrites() { return g_writes.load(); }

void SkipSyncs(bool skip) {
  Install();
  g_skipSyncs.store(skip);
}

void KillAtFileChange(int n) {
  Install();
  g_changes.store(0);
  g_killAt.store(n > 0 ? n : 0);
}

void FileChange() { Change(); }

void OpenReadOnly(const std::string& suffix) {
  Install();
  std::lock_guard<std::mutex> lock(g_readOnlyLock);
  g_readOnlySuffix = suffix;
}

void ReadOnlyDirectory(const std::string& dir) {
  Install();
  std::lock_guard<std::mutex> lock(g_readOnlyLock);
  g_readOnlyDir = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
}

bool DirectoryReadOnly(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_readOnlyLock);
  const std::string given = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
  return !g_readOnlyDir.empty() && given == g_readOnlyDir;
}

void ZeroPageReads(const std::string& suffix, int page, int pageSize) {
  Install();
  std::lock_guard<std::mutex> lock(g_readOnlyLock);
  g_zeroSuffix = page > 0 && pageSize > 0 ? suffix : std::string();
  g_zeroFrom = static_cast<sqlite3_int64>(page - 1) * pageSize;
  g_zeroTo = g_zeroFrom + pageSize;
}

}  // namespace nkefault
