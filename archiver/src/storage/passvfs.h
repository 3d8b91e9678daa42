// What a VFS standing in front of another passes on unchanged: the check's
// block-reading VFS (scanvfs.cpp) and the tests' write faults
// (nkestorage_writefaults.cpp) change a few calls and hand the rest to the
// VFS behind them with these.
//
// A file object of such a VFS begins with the two members of PassFile:
// SQLite's own part, then the file object of the VFS behind it (`real`),
// opened by that VFS. Its own members follow; PASS_FILE_LAYOUT checks the
// beginning.
//
// This header includes SQLite's own, which cannot stand beside wxSQLite3's.
#pragma once

#include <sqlite3.h>

#include <cstddef>

namespace nkevfs {

struct PassFile {
  sqlite3_file base;
  sqlite3_file* real;
};

#define PASS_FILE_LAYOUT(File)                                                \
  static_assert(offsetof(File, base) == offsetof(nkevfs::PassFile, base) &&   \
                    offsetof(File, real) == offsetof(nkevfs::PassFile, real), \
                #File " begins as PassFile does")

inline sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<PassFile*>(file)->real; }
inline const sqlite3_io_methods* RealMethods(sqlite3_file* file) { return Real(file)->pMethods; }

// Methods of an open file that the VFS behind answers alone. The shared
// memory calls of a file whose VFS has none answer as SQLite's own do.
inline int PassSync(sqlite3_file* f, int flags) { return RealMethods(f)->xSync(Real(f), flags); }
inline int PassLock(sqlite3_file* f, int level) { return RealMethods(f)->xLock(Real(f), level); }
inline int PassUnlock(sqlite3_file* f, int level) { return RealMethods(f)->xUnlock(Real(f), level); }
inline int PassFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return RealMethods(f)->xFileSize(Real(f), size);
}
inline int PassCheckReservedLock(sqlite3_file* f, int* out) {
  return RealMethods(f)->xCheckReservedLock(Real(f), out);
}
inline int PassFileControl(sqlite3_file* f, int op, void* arg) {
  return RealMethods(f)->xFileControl(Real(f), op, arg);
}
inline int PassSectorSize(sqlite3_file* f) { return RealMethods(f)->xSectorSize(Real(f)); }
inline int PassDeviceCharacteristics(sqlite3_file* f) {
  return RealMethods(f)->xDeviceCharacteristics(Real(f));
}
inline int PassShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  if (RealMethods(f)->iVersion < 2) return SQLITE_IOERR;
  return RealMethods(f)->xShmMap(Real(f), page, size, extend, out);
}
inline int PassShmLock(sqlite3_file* f, int offset, int n, int flags) {
  if (RealMethods(f)->iVersion < 2) return SQLITE_IOERR;
  return RealMethods(f)->xShmLock(Real(f), offset, n, flags);
}
inline void PassShmBarrier(sqlite3_file* f) {
  if (RealMethods(f)->iVersion >= 2) RealMethods(f)->xShmBarrier(Real(f));
}
inline int PassShmUnmap(sqlite3_file* f, int deleteFlag) {
  if (RealMethods(f)->iVersion < 2) return SQLITE_OK;
  return RealMethods(f)->xShmUnmap(Real(f), deleteFlag);
}

// Sets the calls of `vfs` that name no file (xAccess, xFullPathname, the
// library loading, randomness, sleep, the clock, the last error and, for a
// `vfs` of version 3, the system calls) to pass on to the VFS `Parent`
// returns. The caller sets iVersion first and xOpen and xDelete itself.
template <sqlite3_vfs* (*Parent)()>
void PassCallsWithoutFile(sqlite3_vfs& vfs) {
  vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
    return Parent()->xAccess(Parent(), name, flags, out);
  };
  vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
    return Parent()->xFullPathname(Parent(), name, size, out);
  };
  vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return Parent()->xDlOpen(Parent(), name); };
  vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { Parent()->xDlError(Parent(), size, out); };
  vfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) -> void (*)(void) {
    return Parent()->xDlSym(Parent(), handle, symbol);
  };
  vfs.xDlClose = [](sqlite3_vfs*, void* handle) { Parent()->xDlClose(Parent(), handle); };
  vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) {
    return Parent()->xRandomness(Parent(), size, out);
  };
  vfs.xSleep = [](sqlite3_vfs*, int microseconds) { return Parent()->xSleep(Parent(), microseconds); };
  vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return Parent()->xCurrentTime(Parent(), out); };
  vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
    return Parent()->xGetLastError(Parent(), size, out);
  };
  if (vfs.iVersion >= 2) {
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
      sqlite3_vfs* parent = Parent();
      if (parent->iVersion >= 2 && parent->xCurrentTimeInt64 != nullptr)
        return parent->xCurrentTimeInt64(parent, out);
      double days = 0;
      const int rc = parent->xCurrentTime(parent, &days);
      *out = static_cast<sqlite3_int64>(days * 86400000.0);
      return rc;
    };
  }
  if (vfs.iVersion >= 3) {
    vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
      return Parent()->xSetSystemCall(Parent(), name, call);
    };
    vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) {
      return Parent()->xGetSystemCall(Parent(), name);
    };
    vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) {
      return Parent()->xNextSystemCall(Parent(), name);
    };
  }
}

}  // namespace nkevfs
