// The damage check's own connection (scanvfs.h) and the VFS it reads its
// file through: every call goes to the VFS that is the default when a file
// is opened (SQLite's own, or the test faults' of nkestorage_writefaults.cpp),
// except that
//   - the main database file is read in aligned blocks of kBlockSize bytes,
//     one block kept per open file: the check reads every page two or three
//     times (the structure's walk, SQLite's and the archive's passes over the
//     rows), and a read of the system for each page would cost more than the
//     check itself. The block is dropped at every lock and unlock (another
//     connection may have written between two transactions) and at every
//     write or truncation of the file;
//   - no file is mapped into memory (xFetch hands out no mapping).
//
// Layout of one open file: ScanFile; its `real` is the file object of the
// VFS the file was opened with, allocated apart (that VFS's szOsFile).
//
// This file includes SQLite's own header, which cannot stand beside
// wxSQLite3's.
#include "scanvfs.h"

#include "nkebusywait.h"
#include "nkestorage_db.h"
#include "passvfs.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace nkedb {

namespace {

constexpr sqlite3_int64 kBlockSize = 256 * 1024;

struct ScanFile {
  sqlite3_file base;
  sqlite3_file* real;
  // The main database's block: kBlockSize bytes (null for any other file),
  // of which [blockStart, blockStart + blockLength) of the file are held.
  unsigned char* block;
  sqlite3_int64 blockStart;
  sqlite3_int64 blockLength;
};

PASS_FILE_LAYOUT(ScanFile);

using nkevfs::Real;
using nkevfs::RealMethods;

ScanFile* Own(sqlite3_file* file) { return reinterpret_cast<ScanFile*>(file); }
void DropBlock(sqlite3_file* file) { Own(file)->blockLength = 0; }

// The VFS the files are opened with and the calls without a file go to.
sqlite3_vfs* Parent() { return sqlite3_vfs_find(nullptr); }

int Close(sqlite3_file* f) {
  ScanFile* own = Own(f);
  const int rc = RealMethods(f)->xClose(own->real);
  sqlite3_free(own->real);
  sqlite3_free(own->block);
  own->real = nullptr;
  own->block = nullptr;
  return rc;
}

int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  ScanFile* own = Own(f);
  const sqlite3_int64 start = offset - offset % kBlockSize;
  // Not the main database, or a read across a block's end (SQLite reads a
  // page, or a part of page 1, which never crosses one).
  if (own->block == nullptr || amount <= 0 || offset + amount > start + kBlockSize)
    return RealMethods(f)->xRead(own->real, out, amount, offset);
  if (own->blockLength == 0 || own->blockStart != start || offset + amount > start + own->blockLength) {
    DropBlock(f);
    sqlite3_int64 size = 0;
    int rc = RealMethods(f)->xFileSize(own->real, &size);
    if (rc != SQLITE_OK) return rc;
    const sqlite3_int64 length = size - start < kBlockSize ? size - start : kBlockSize;
    // The end of the file (or a file cut since): read as SQLite reads it,
    // the missing bytes given as zeros with SQLITE_IOERR_SHORT_READ.
    if (length < offset + amount - start) return RealMethods(f)->xRead(own->real, out, amount, offset);
    rc = RealMethods(f)->xRead(own->real, own->block, static_cast<int>(length), start);
    if (rc != SQLITE_OK) return RealMethods(f)->xRead(own->real, out, amount, offset);
    own->blockStart = start;
    own->blockLength = length;
  }
  std::memcpy(out, own->block + (offset - start), static_cast<size_t>(amount));
  return SQLITE_OK;
}

int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  DropBlock(f);
  return RealMethods(f)->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  DropBlock(f);
  return RealMethods(f)->xTruncate(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  DropBlock(f);
  return RealMethods(f)->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  DropBlock(f);
  return RealMethods(f)->xUnlock(Real(f), level);
}
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;  // never mapped: SQLite reads the page with Read
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    nkevfs::PassSync,
    nkevfs::PassFileSize,
    Lock,
    Unlock,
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

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  ScanFile* own = Own(file);
  std::memset(own, 0, sizeof *own);
  sqlite3_vfs* parent = Parent();
  own->real = static_cast<sqlite3_file*>(sqlite3_malloc(parent->szOsFile));
  if ((flags & SQLITE_OPEN_MAIN_DB) != 0)
    own->block = static_cast<unsigned char*>(sqlite3_malloc(static_cast<int>(kBlockSize)));
  if (own->real == nullptr || ((flags & SQLITE_OPEN_MAIN_DB) != 0 && own->block == nullptr)) {
    sqlite3_free(own->real);
    sqlite3_free(own->block);
    return SQLITE_NOMEM;
  }
  std::memset(own->real, 0, static_cast<size_t>(parent->szOsFile));
  const int rc = parent->xOpen(parent, name, own->real, flags, outFlags);
  if (own->real->pMethods == nullptr) {
    sqlite3_free(own->real);
    sqlite3_free(own->block);
    own->real = nullptr;
    own->block = nullptr;
    return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
  }
  own->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return Parent()->xDelete(Parent(), name, syncDir); }
// The check's VFS, registered once (never the default); its name.
const char* ScanVfs() {
  static sqlite3_vfs vfs;
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_initialize();
    sqlite3_vfs* parent = Parent();
    vfs = sqlite3_vfs();
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(ScanFile));
    vfs.mxPathname = parent->mxPathname;
    vfs.zName = "merak-scan";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    nkevfs::PassCallsWithoutFile<Parent>(vfs);
    sqlite3_vfs_register(&vfs, 0);
  });
  return vfs.zName;
}

struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

}  // namespace

wxString FirstScannedFault(const std::string& native, Contents contents, bool readOnly) {
  // (An empty name would open a temporary database of SQLite's own.)
  if (native.empty()) ThrowDatabaseError(SQLITE_CANTOPEN, "the path cannot name a file");
  sqlite3* opened = nullptr;
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(native.c_str(), &opened, flags, ScanVfs());
  const std::unique_ptr<sqlite3, CloseConnection> db(opened);
  if (rc != SQLITE_OK)
    ThrowDatabaseError(rc, db ? wxString::FromUTF8(sqlite3_errmsg(db.get())) : wxString("out of memory"));
  InstallBusyHandler(db.get());
  {
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check(1);", -1, &statement, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    if (prepared != SQLITE_OK) ThrowDatabaseError(prepared, wxString::FromUTF8(sqlite3_errmsg(db.get())));
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_DONE) return "quick_check gave no result";
    if (stepped != SQLITE_ROW) ThrowDatabaseError(stepped, wxString::FromUTF8(sqlite3_errmsg(db.get())));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const wxString result = text != nullptr ? wxString::FromUTF8(text) : wxString("NULL");
    if (result != "ok") return result;
  }
  return FirstImpossibleRow(db.get(), contents);
}

}  // namespace nkedb
