// Deleting volumes and cash registers.
//
// A deletion is one write, as an add is: one connection holds the registry
// as its main database with those of the register's cache databases that
// exist attached (schemas "documents", "items", "reports"), and one
// transaction over them deletes the rows; SQLite commits the files together
// (through a super-journal named after the registry) or not at all, and the
// next writer plays a killed transaction back (nkestorage_recovery.cpp). A
// register's files are removed only after the commit that deleted its
// registry rows and emptied its tables, so files that a kill leaves after
// it hold only empty tables and name no register: the next add or deletion
// removes them (nkedb::RemoveLeftoverFiles).
//
// One deletion, under the archive's lock:
//   LOCKED -> EARLIER WRITES FINISHED (journals played back, leftovers
//   removed) -> ONE OPEN TRANSACTION (registry, cache databases attached)
//   -> ROWS DELETED -> COMMITTED | ROLLED BACK (nothing deleted, nothing
//   marked; the result and message say why);
//   a register's, once COMMITTED -> ITS FILES REMOVED.
// A register's cache database that cannot be cleared because it is damaged
// or may not be written holds nothing that could be kept: the transaction
// runs again without it, and it is removed after the commit with the
// register's other files. Nothing is removed before the commit: a deletion
// that fails leaves every file as it was.
#include "nkebusywait.h"
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"
#include "nkestorage_mediumfiles.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <functional>
#include <new>
#include <vector>

namespace {

const char* const kOpenDatabaseText = "GLOBAL: Nie mozna utworzyc/otworzyc pliku bazy danych: ";
const char* const kDeleteText = "GLOBAL: Blad kwerendy DELETE:  ";

// True when `e` is a statement on a database without the table or column
// it names (a cache database never imported): nothing to delete there.
bool NothingToDelete(const wxSQLite3Exception& e) {
  return e.GetMessage().Lower().Find("no such") != wxNOT_FOUND;
}

// One deletion's write (see above). Each step returns false when it fails,
// with the failure logged for `function` and described by Failed*; the
// destructor rolls back what was not committed and closes the connection.
class DeletionWrite {
 public:
  // Where a step failed: the registry (also a failed commit, which undoes
  // everything) or one of the register's cache databases.
  enum class Place { kNone, kRegistry, kCacheFile };

  DeletionWrite(const char* function, const wxString& uniqnum) : function_(function), uniqnum_(uniqnum) {}
  ~DeletionWrite() { Close(); }
  DeletionWrite(const DeletionWrite&) = delete;
  DeletionWrite& operator=(const DeletionWrite&) = delete;

  // Opens the registry, attaches the register's cache databases that exist
  // (none for a unique number that cannot name a file), but those in
  // `leftOut`, and begins the transaction. A file that does not open is
  // logged as an open failure; one that is no database, or is damaged, as a
  // failed DELETE (as SQLite, which reads a file only when first asked,
  // meets it).
  [[nodiscard]] bool Open(const wxArrayString& leftOut = wxArrayString()) {
    const wxString registry = NKEStorage::RegistryPath();
    wxArrayString written;
    written.Add(registry);
    for (const char* extension : {".sq1", ".sq2", ".sq3"}) {
      const wxString path = NKEStorage::CacheFilePath(uniqnum_, extension);
      if (!path.empty() && leftOut.Index(path) == wxNOT_FOUND) written.Add(path);
    }
    witness_.Before(written);
    try {
      nkedb::Open(db_, registry);
    } catch (const wxSQLite3Exception& e) {
      return Fail(Place::kRegistry, registry, kOpenDatabaseText, e);
    }
    try {
      db_.ExecuteQuery("SELECT count(*) FROM main.sqlite_master;");
    } catch (const wxSQLite3Exception& e) {
      return Fail(Place::kRegistry, registry, kDeleteText, e);
    }
    // The register's cache databases, in file order, and their schemas.
    const struct {
      const char* extension;
      const char* schema;
    } files[] = {{".sq1", "documents"}, {".sq2", nkedb::kItemsSchema}, {".sq3", nkedb::kReportsSchema}};
    if (NKEStorage::IsSafeUniqueNumber(uniqnum_)) {
      for (const auto& file : files) {
        const wxString path = NKEStorage::CacheFilePath(uniqnum_, file.extension);
        // No rows in a file that is not there (a deletion makes no file).
        if (!wxFileName::Exists(path) || leftOut.Index(path) != wxNOT_FOUND) continue;
        try {
          wxSQLite3Statement st = db_.PrepareStatement(wxString("ATTACH DATABASE ? AS ") + file.schema + ";");
          st.Bind(1, path);
          st.ExecuteUpdate();
        } catch (const wxSQLite3Exception& e) {
          const bool damaged = nkedb::FailureCode(e, NKE_DB_ERROR) == NKE_ARCHIVE_DAMAGED;
          return Fail(Place::kCacheFile, path, damaged ? kDeleteText : kOpenDatabaseText, e);
        }
        attached_.push_back({file.schema, path});
      }
    }
    try {
      db_.Begin(WXSQLITE_TRANSACTION_DEFERRED);
    } catch (const wxSQLite3Exception& e) {
      return Fail(Place::kRegistry, registry, kDeleteText, e);
    }
    return true;
  }

  // Deletes from table `cache` of every attached database the rows that
  // `condition` (" WHERE ..." or empty) selects, its parameters bound by
  // `bind`. A database without the table has none.
  [[nodiscard]] bool DeleteCacheRows(const wxString& condition,
                                     const std::function<void(wxSQLite3Statement&)>& bind) {
    for (const Attached& file : attached_) {
      try {
        wxSQLite3Statement st =
            db_.PrepareStatement("DELETE FROM " + file.schema + ".cache" + condition + ";");
        bind(st);
        rowsDeleted_ += st.ExecuteUpdate();
      } catch (const wxSQLite3Exception& e) {
        if (NothingToDelete(e)) continue;
        return Fail(Place::kCacheFile, file.path, kDeleteText, e);
      }
    }
    return true;
  }

  // Deletes the registry rows that `condition` selects (none from a
  // registry without its table).
  [[nodiscard]] bool DeleteVolumes(const wxString& condition,
                                   const std::function<void(wxSQLite3Statement&)>& bind) {
    try {
      wxSQLite3Statement st = db_.PrepareStatement("DELETE FROM main.volumes" + condition + ";");
      bind(st);
      volumesDeleted_ += st.ExecuteUpdate();
    } catch (const wxSQLite3Exception& e) {
      if (NothingToDelete(e)) return true;  // a registry an add made, killed before its table
      return Fail(Place::kRegistry, NKEStorage::RegistryPath(), kDeleteText, e);
    }
    return true;
  }

  [[nodiscard]] bool Commit() {
    try {
      db_.Commit();
    } catch (const wxSQLite3Exception& e) {
      return Fail(Place::kRegistry, NKEStorage::RegistryPath(), kDeleteText, e);
    }
    Close();
    witness_.Committed();
    return true;
  }

  // Rolls back, for a deletion that found nothing to delete.
  void Abandon() { Close(); }

  Place FailedPlace() const { return failedPlace_; }
  const wxString& FailedPath() const { return failedPath_; }
  // The code of the failure's cause (nkedb::FailureCode: NKE_ARCHIVE_BUSY,
  // NKE_DISK_FULL, NKE_ARCHIVE_READ_ONLY, NKE_ARCHIVE_DAMAGED), NKE_OK for
  // any other cause.
  int FailedCode() const { return failedCode_; }
  // True when the attached cache database `FailedPath` could not be cleared
  // because it is damaged or may not be written: it holds nothing that
  // could be kept.
  bool FailedOnUnclearableFile() const {
    return failedPlace_ == Place::kCacheFile &&
           (failedCode_ == NKE_ARCHIVE_DAMAGED || failedCode_ == NKE_ARCHIVE_READ_ONLY);
  }
  // Rows deleted so far: of table `cache` of the attached databases, and
  // of the registry's table `volumes`.
  int RowsDeleted() const { return rowsDeleted_; }
  int VolumesDeleted() const { return volumesDeleted_; }
  // How many of the register's cache databases are attached.
  size_t AttachedFiles() const { return attached_.size(); }

 private:
  struct Attached {
    wxString schema;
    wxString path;
  };

  bool Fail(Place place, const wxString& path, const char* text, const wxSQLite3Exception& e) {
    nkedb::LogWarning(function_, text + e.GetMessage());
    failedPlace_ = place;
    failedPath_ = path;
    failedCode_ = nkedb::FailureCode(e, NKE_OK);
    Close();
    // A commit that failed may leave a super-journal that no journal names.
    nkedb::RemoveOrphanSuperJournals();
    return false;
  }

  // Rolls back a transaction still open and closes the connection; what a
  // failed rollback leaves is discarded by the close, or played back by the
  // next writer.
  void Close() {
    try {
      if (db_.IsOpen() && !db_.GetAutoCommit()) db_.Rollback();
    } catch (const wxSQLite3Exception&) {
    }
    try {
      db_.Close();
    } catch (const wxSQLite3Exception&) {
    }
  }

  const char* const function_;
  const wxString uniqnum_;
  wxSQLite3Database db_;
  // Which files were known sound before the deletion; their states after
  // its commit are kept as sound.
  nkedb::WriteWitness witness_;
  std::vector<Attached> attached_;
  Place failedPlace_ = Place::kNone;
  wxString failedPath_;
  int failedCode_ = NKE_OK;
  int rowsDeleted_ = 0;
  int volumesDeleted_ = 0;
};

// Removes the database file `path` and its journal (a change a kill may
// meet), when they are there.
void RemoveRegisterFile(const wxString& path) {
  if (!wxFileName::Exists(path) && !wxFileName::Exists(path + "-journal")) return;
  nkefault::FileChange();
  nkedb::RemoveDatabaseFile(path);
}

// Removes the register's database files, each with its rollback journal,
// ignoring one that cannot be removed; a database an add was making
// (CreateDBFile's <file>.new) when it holds only the archive's empty table
// (a file of that name that holds anything else is not the archive's); and
// the super-journals that no journal needs.
void RemoveRegisterFiles(const wxString& uniqnum) {
  for (const char* extension : {".sq3", ".sq2", ".sq1"}) {
    const wxString path = NKEStorage::CacheFilePath(uniqnum, extension);
    if (path.empty()) return;
    RemoveRegisterFile(path);
    if (nkedb::HoldsOnlyEmptyArchiveTable(path + ".new")) RemoveRegisterFile(path + ".new");
  }
  nkedb::RemoveOrphanSuperJournals();
}

// A path as a message shows it: absolute, its control characters escaped.
wxString ShownPath(const wxString& path) {
  wxFileName file(path);
  file.MakeAbsolute();
  return NKEStorage::ShownName(file.GetFullPath());
}

// " Kod: <code>", closing every message of a deletion.
wxString CodeText(int code) { return wxString::Format(" Kod: %d", code); }

// The message of a deletion of `what` ("nośnika nr 2 kasy 'ABC1234567'",
// "kasy 'ABC1234567'") that failed with `code` on the file `file` (empty:
// none known). Nothing was deleted.
wxString FailureText(const wxString& what, int code, const wxString& file) {
  const wxString failed = wxString(L"Nie udało się usunąć ") + what;
  const wxString unchanged = wxString(L" Archiwum nie zostało zmienione.");
  const wxString named = file.empty() ? wxString() : wxString(L" „") + ShownPath(file) + wxString(L"”");
  // One literal per message, so that grepping a message finds this line.
  // clang-format off
  switch (code) {
    case NKE_ARCHIVE_BUSY:
      return NKEStorage::ArchiveInUseText(nkedb::LastHeldFile()) + CodeText(code);
    case NKE_DISK_FULL:
      return failed + wxString(L": brak miejsca na dysku.") + unchanged + wxString(L" Zwolnij miejsce na dysku i spróbuj ponownie.") + CodeText(code);
    case NKE_ARCHIVE_READ_ONLY:
      if (!NKEStorage::CacheDirWritable()) return failed + ": " + NKEStorage::FailureReason(code) + "." + unchanged + wxString(L" Sprawdź uprawnienia do katalogu cache, a potem spróbuj ponownie.") + CodeText(code);
      return failed + wxString(L": plik bazy danych archiwum") + named + wxString(L" jest tylko do odczytu.") + unchanged + wxString(L" Sprawdź uprawnienia do katalogu cache i jego plików, a potem spróbuj ponownie.") + CodeText(code);
    case NKE_ARCHIVE_DAMAGED:
      return failed + "." + unchanged + " " + NKEStorage::DamagedFileText(file, file != NKEStorage::RegistryPath()) + CodeText(code);
    default:
      return failed + wxString(L": nie można zapisać pliku bazy danych archiwum") + named + "." + unchanged + CodeText(code);
  }
  // clang-format on
}

// The message of a deletion refused by the archive's lock `lock`.
wxString LockFailureText(const wxString& what, const NKEArchiveLock& lock) {
  const int code = lock.Result();
  if (code == NKE_ARCHIVE_BUSY) return NKEStorage::ArchiveBusyText() + CodeText(code);
  wxString reason = lock.Problem();
  if (reason.empty()) reason = NKEStorage::FailureReason(code);
  return wxString(L"Nie udało się usunąć ") + what +
         wxString(L": nie można zapisywać w katalogu archiwum „") + ShownPath(NKEStorage::GetCacheDir()) +
         wxString(L"”") + (reason.empty() ? wxString() : ": " + reason) + "." +
         wxString(L" Archiwum nie zostało zmienione.") + CodeText(code);
}

// "nośnika nr <volume> kasy '<unique number>'" and "kasy '<unique
// number>'", as the messages name what they could not delete.
wxString VolumeWhat(const wxString& uniqnum, int volumeid) {
  return wxString::Format(L"nośnika nr %d kasy '", volumeid) + NKEStorage::ShownName(uniqnum) + "'";
}
wxString RegisterWhat(const wxString& uniqnum) {
  return wxString(L"kasy '") + NKEStorage::ShownName(uniqnum) + "'";
}

void SetMessage(wxString* message, const wxString& text) {
  if (message) *message = text;
}

}  // namespace

int NKEStorage::DelVolume(const wxString& uniqnum, int volumeid, wxString* message) {
  static const char* const kFunction = "NKEStorage::DelVolume";
  SetMessage(message, wxString());
  try {
    const wxString what = VolumeWhat(uniqnum, volumeid);
    // No deletion in the middle of another program's add or deletion.
    const NKEArchiveLock lock;
    if (lock.Result() != NKE_OK) {
      SetMessage(message, LockFailureText(what, lock));
      return lock.Result();
    }
    if (!wxDirExists(GetCacheDir())) {
      // No archive: none of its databases opens.
      nkedb::LogWarning(kFunction, kOpenDatabaseText + GetCacheDir() + ": no such directory");
      SetMessage(message, wxString(L"Nie udało się usunąć ") + what +
                              wxString(L": brak katalogu archiwum „") + ShownPath(GetCacheDir()) +
                              wxString(L"”.") + CodeText(NKE_VOLUME_NOT_DELETED));
      return NKE_VOLUME_NOT_DELETED;
    }
    NKEStorageAddThread::RecoverInterruptedWrites();

    // The volume's rows of the register's cache databases and its registry
    // row, in one transaction.
    const auto bindVolume = [&](wxSQLite3Statement& st) { st.Bind(1, volumeid); };
    const auto bindRegistryRow = [&](wxSQLite3Statement& st) {
      st.Bind(1, uniqnum);
      st.Bind(2, volumeid);
    };
    DeletionWrite write(kFunction, uniqnum);
    if (write.Open() && write.DeleteCacheRows(" WHERE volumeid=?", bindVolume) &&
        write.DeleteVolumes(" WHERE uniqnum=? AND volumeid=?", bindRegistryRow)) {
      if (write.VolumesDeleted() == 0 && write.RowsDeleted() == 0) {
        // Nothing of it in the archive (another program deleted it since
        // the caller looked).
        write.Abandon();
        SetMessage(message, wxString::Format(L"Nośnika nr %d kasy '", volumeid) + ShownName(uniqnum) +
                                wxString(L"' nie ma w archiwum, więc nie ma czego usunąć.") +
                                CodeText(NKE_NOT_IN_ARCHIVE));
        return NKE_NOT_IN_ARCHIVE;
      }
      if (write.Commit()) return NKE_OK;
    }
    // Nothing was deleted, and nothing is marked.
    const int code = write.FailedCode() != NKE_OK ? write.FailedCode() : NKE_VOLUME_NOT_DELETED;
    SetMessage(message, FailureText(what, code, write.FailedPath()));
    return code;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

int NKEStorage::DelCashreg(const wxString& uniqnum, wxString* message) {
  static const char* const kFunction = "NKEStorage::DelCashreg";
  SetMessage(message, wxString());
  try {
    const wxString what = RegisterWhat(uniqnum);
    const NKEArchiveLock lock;
    if (lock.Result() != NKE_OK) {
      SetMessage(message, LockFailureText(what, lock));
      return lock.Result();
    }
    // The register's files as the deletion found them: the clean-up below
    // may remove them already (emptied by deletions of all its volumes).
    bool hadFiles = false;
    for (const char* extension : {".sq1", ".sq2", ".sq3"}) {
      const wxString path = CacheFilePath(uniqnum, extension);
      hadFiles = hadFiles || (!path.empty() && wxFileName::Exists(path));
    }
    if (wxDirExists(GetCacheDir())) NKEStorageAddThread::RecoverInterruptedWrites();

    // The register's registry rows and every row of its cache databases, in
    // one transaction. A cache database that cannot be cleared because it
    // is damaged or may not be written has nothing that could be kept: the
    // transaction runs again without it (it stays as it is until the
    // commit, and goes with the register's other files after it).
    const auto bindRegister = [&](wxSQLite3Statement& st) { st.Bind(1, uniqnum); };
    const auto bindNothing = [](wxSQLite3Statement&) {};
    wxArrayString unclearable;
    for (int attempt = 0;; ++attempt) {
      DeletionWrite write(kFunction, uniqnum);
      if (write.Open(unclearable) && write.DeleteVolumes(" WHERE uniqnum=?", bindRegister) &&
          write.DeleteCacheRows(wxString(), bindNothing)) {
        if (write.VolumesDeleted() == 0 && write.AttachedFiles() == 0 && !hadFiles) {
          write.Abandon();
          SetMessage(message, wxString(L"Kasy '") + ShownName(uniqnum) +
                                  wxString(L"' nie ma w archiwum, więc nie ma czego usunąć.") +
                                  CodeText(NKE_NOT_IN_ARCHIVE));
          return NKE_NOT_IN_ARCHIVE;
        }
        if (write.Commit()) break;
      }
      if (!write.FailedOnUnclearableFile() || attempt >= 3) {
        const int code = write.FailedCode() != NKE_OK ? write.FailedCode() : NKE_DB_ERROR;
        SetMessage(message, FailureText(what, code, write.FailedPath()));
        return code;
      }
      unclearable.Add(write.FailedPath());
    }
    // Committed: the register's files hold nothing of the archive's any
    // more (those left out held nothing that could be kept), and go.
    RemoveRegisterFiles(uniqnum);
    return NKE_OK;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}
