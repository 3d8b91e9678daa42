// Deleting volumes and cash registers, and finishing what an add or a
// deletion that ended midway (killed, a power failure) left in the archive.
//
// A deletion is one write, as an add is: one connection holds the registry
// as its main database with those of the register's cache databases that
// exist attached (schemas "documents", "items", "reports"), and one
// transaction over them deletes the rows; SQLite commits the files together
// (through a super-journal named after the registry) or not at all, and the
// next writer plays a killed transaction back. A register's files are
// removed only after the commit that deleted its registry rows and emptied
// its tables, so files that a kill leaves after it hold no row and name no
// register: the next add or deletion removes them (RemoveLeftoverFiles).
//
// One deletion, under the archive's lock:
//   LOCKED -> EARLIER WRITES FINISHED (journals played back, leftovers
//   removed) -> ONE OPEN TRANSACTION (registry, cache databases attached)
//   -> ROWS DELETED -> COMMITTED | ROLLED BACK (nothing deleted);
//   a register's, once COMMITTED -> ITS FILES REMOVED.
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <functional>
#include <new>
#include <set>
#include <vector>

namespace {

const char* const kOpenDatabaseText = "GLOBAL: Nie mozna utworzyc/otworzyc pliku bazy danych: ";
const char* const kUpdateText = "GLOBAL: Blad kwerendy UPDATE:  ";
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
  // (none for a unique number that cannot name a file) and begins the
  // transaction. A file that does not open is logged as an open failure;
  // one that is no database, or is damaged, as a failed DELETE (as SQLite,
  // which reads a file only when first asked, meets it).
  [[nodiscard]] bool Open() {
    const wxString registry = NKEStorage::RegistryPath();
    wxArrayString written;
    written.Add(registry);
    for (const char* extension : {".sq1", ".sq2", ".sq3"}) {
      const wxString path = NKEStorage::CacheFilePath(uniqnum_, extension);
      if (!path.empty()) written.Add(path);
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
        if (!wxFileName::Exists(path)) continue;  // no rows; a deletion makes no file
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
        st.ExecuteUpdate();
      } catch (const wxSQLite3Exception& e) {
        if (NothingToDelete(e)) continue;
        return Fail(Place::kCacheFile, file.path, kDeleteText, e);
      }
    }
    return true;
  }

  // Deletes the registry rows that `condition` selects.
  [[nodiscard]] bool DeleteVolumes(const wxString& condition,
                                   const std::function<void(wxSQLite3Statement&)>& bind) {
    try {
      wxSQLite3Statement st = db_.PrepareStatement("DELETE FROM main.volumes" + condition + ";");
      bind(st);
      st.ExecuteUpdate();
    } catch (const wxSQLite3Exception& e) {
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

  Place FailedPlace() const { return failedPlace_; }
  const wxString& FailedPath() const { return failedPath_; }
  // True when the failure's cause is damage (nkedb::FailureCode
  // NKE_ARCHIVE_DAMAGED: a file that is no database, or a damaged one).
  bool FailedOnDamage() const { return failedCode_ == NKE_ARCHIVE_DAMAGED; }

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
};

// Removes the database file `path` and its journal (a change a kill may
// meet).
void RemoveRegisterFile(const wxString& path) {
  if (!wxFileName::Exists(path) && !wxFileName::Exists(path + "-journal")) return;
  nkefault::FileChange();
  nkedb::RemoveDatabaseFile(path);
}

// Removes the register's database files, each with its rollback journal,
// a database an add was making (CreateDBFile's <file>.new) and the
// register's super-journals that no journal needs.
void RemoveRegisterFiles(const wxString& uniqnum) {
  for (const char* extension : {".sq3", ".sq2", ".sq1"}) {
    const wxString path = NKEStorage::CacheFilePath(uniqnum, extension);
    if (path.empty()) return;
    RemoveRegisterFile(path);
    RemoveRegisterFile(path + ".new");
  }
  nkedb::RemoveOrphanSuperJournals(uniqnum);
}

// The entries of the cache directory; false when it cannot be listed.
bool ListCacheDir(wxArrayString& names) {
  wxLogNull quiet;
  wxDir dir(NKEStorage::GetCacheDir());
  if (!dir.IsOpened()) return false;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name))
    names.Add(name);
  return true;
}

// The register a file of the cache directory belongs to: "<U>.sq1", ".sq2",
// ".sq3", those with ".new" after them, and "<U>.sq1-mj..." belong to U.
// Empty for any other name.
wxString RegisterOfFile(wxString name) {
  const int superJournal = name.Find(".sq1-mj");
  if (superJournal != wxNOT_FOUND) return name.Left(superJournal);
  if (name.EndsWith(".new")) name.RemoveLast(4);
  for (const char* extension : {".sq1", ".sq2", ".sq3"}) {
    if (name.EndsWith(extension)) return name.Left(name.length() - 4);
  }
  return wxString();
}

// Plays back the journals of the cache directory that writers which ended
// mid-transaction left, and removes a journal whose database is gone. False
// when the directory cannot be listed.
bool PlayBackJournals() {
  const wxString dir = NKEStorage::GetCacheDir();
  wxLogNull quiet;
  wxArrayString journals;
  {
    wxDir listing(dir);
    if (!listing.IsOpened()) return false;
    wxString name;
    for (bool more = listing.GetFirst(&name, "*-journal", wxDIR_FILES | wxDIR_HIDDEN); more;
         more = listing.GetNext(&name))
      journals.Add(dir + wxFILE_SEP_PATH + name);
  }
  for (const wxString& journal : journals) {
    const wxString database = journal.Left(journal.length() - wxStrlen("-journal"));
    if (!wxFileExists(database)) {
      // Its database was removed (an add's own file, after its rollback
      // failed): nothing to play it back into.
      wxRemoveFile(journal);
      continue;
    }
    // Reading the database plays a journal left by a writer that ended
    // mid-transaction back into it (or drops it, when its transaction had
    // committed); a journal of a writer that still runs is left alone.
    try {
      wxSQLite3Database db;
      nkedb::Open(db, database, nkedb::OpenMode::kExisting);
      db.SetBusyTimeout(0);
      db.ExecuteQuery("SELECT count(*) FROM sqlite_master;");
      if (wxFileExists(journal)) {
        // Still there: a journal its writer never finished (its header
        // unwritten, so it holds nothing the database lacks, and it may
        // name a super-journal), or one of a writer that runs. With the
        // database's write lock, which that writer would hold, it is the
        // former, and goes.
        db.Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
        wxRemoveFile(journal);
        db.Rollback();
      }
    } catch (const wxSQLite3Exception&) {
      // Met again, with its own code, where the add reads the database.
    }
  }
  return true;
}

// Removes the super-journals of an add's commit ("<U>.sq1-mj...") that no
// journal needs, of every register that has one.
void RemoveEveryRegistersOrphanSuperJournals() {
  wxArrayString names;
  if (!ListCacheDir(names)) return;
  std::set<wxString> registers;
  for (const wxString& name : names) {
    const wxString uniqnum = RegisterOfFile(name);
    if (name.Contains(".sq1-mj") && NKEStorage::IsSafeUniqueNumber(uniqnum)) registers.insert(uniqnum);
  }
  for (const wxString& uniqnum : registers) nkedb::RemoveOrphanSuperJournals(uniqnum);
}

}  // namespace

// The one clean-up of what an add or a deletion that ended midway left, run
// by an add and a deletion before they write (for their register) and by
// FinishInterruptedWrites (for every register, `uniqnum` empty): journals
// played back, the super-journals that no journal needs removed, then the
// files no register owns (nkedb::RemoveLeftoverFiles).
void NKEStorageAddThread::RecoverInterruptedWrites(const wxString& uniqnum) {
  if (PlayBackJournals()) {
    if (uniqnum.empty())
      RemoveEveryRegistersOrphanSuperJournals();
    else
      nkedb::RemoveOrphanSuperJournals(uniqnum);
  }
  nkedb::RemoveLeftoverFiles();
}

void nkedb::RemoveLeftoverFiles() {
  wxArrayString names;
  if (!ListCacheDir(names)) return;
  // A journal still to be played back may need any of these files.
  for (const wxString& name : names) {
    if (name.EndsWith("-journal")) return;
  }
  wxLogNull quiet;
  const wxString dir = NKEStorage::GetCacheDir() + wxFILE_SEP_PATH;
  // A deletion's super-journal that a kill left before any journal named
  // it (SQLite removes the others itself).
  const wxString registrySuperJournal = wxFileName(NKEStorage::RegistryPath()).GetFullName() + "-mj";
  for (const wxString& name : names) {
    if (name.StartsWith(registrySuperJournal)) wxRemoveFile(dir + name);
  }
  // The registers the registry holds; nothing is removed without it.
  std::set<wxString> registered;
  if (!wxFileExists(NKEStorage::RegistryPath())) return;
  try {
    wxSQLite3Database db;
    Open(db, NKEStorage::RegistryPath(), OpenMode::kExisting);
    if (!db.TableExists("volumes")) return;
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT DISTINCT uniqnum FROM volumes;");
    while (rs.NextRow()) registered.insert(rs.GetAsString(0));
  } catch (const wxSQLite3Exception&) {
    return;
  }
  std::set<wxString> leftovers;
  for (const wxString& name : names) {
    const wxString uniqnum = RegisterOfFile(name);
    if (NKEStorage::IsSafeUniqueNumber(uniqnum) && registered.count(uniqnum) == 0) leftovers.insert(uniqnum);
  }
  if (leftovers.empty()) return;
  // A register's files that hold a row, or whose content cannot be told,
  // stay: only files that hold nothing are no register's.
  const wxArrayString holding = RegistersWithData();
  for (const wxString& uniqnum : leftovers) {
    if (holding.Index(uniqnum) == wxNOT_FOUND) RemoveRegisterFiles(uniqnum);
  }
}

int NKEStorage::FinishInterruptedWrites() {
  try {
    const NKEArchiveLock lock;
    if (lock.Result() != NKE_OK) return lock.Result();
    NKEStorageAddThread::RecoverInterruptedWrites(wxString());
    return NKE_OK;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

wxString NKEStorage::DelVolumeWarningTitle() { return wxString::FromUTF8("Ostrzeżenie"); }

wxString NKEStorage::DelVolumeWarningText() {
  // One literal, so that grepping the text finds this line.
  // clang-format off
  return wxString::FromUTF8("Nie udało się usunąć wpisów w pamięci podręcznej dotyczących tego nośnika, status nośnika będzie zmieniony na 'DANE CZĘŚCIOWE'. Usuń nośnik i dodaj go ponownie w celu usunięcia problemu.");
  // clang-format on
}

int NKEStorage::DelVolume(const wxString& uniqnum, int volumeid, const Warning& warn,
                          DelVolumeFailure* failure) {
  static const char* const kFunction = "NKEStorage::DelVolume";
  DelVolumeFailure unused = DelVolumeFailure::kNone;
  DelVolumeFailure& met = failure ? *failure : unused;
  met = DelVolumeFailure::kNone;
  try {
    // No deletion in the middle of another program's add or deletion.
    const NKEArchiveLock lock;
    if (lock.Result() != NKE_OK) {
      if (lock.Result() == NKE_ARCHIVE_BUSY && warn) warn(DelVolumeWarningTitle(), ArchiveBusyText());
      return lock.Result();
    }
    const auto cacheRowsStay = [&]() {
      met = DelVolumeFailure::kCacheRows;
      if (warn) warn(DelVolumeWarningTitle(), DelVolumeWarningText());
    };
    if (!wxDirExists(GetCacheDir())) {
      // No archive: none of its databases opens.
      nkedb::LogWarning(kFunction, kOpenDatabaseText + GetCacheDir() + ": no such directory");
      cacheRowsStay();
      return NKE_VOLUME_NOT_DELETED;
    }
    NKEStorageAddThread::RecoverInterruptedWrites(uniqnum);

    // The volume's rows of the register's cache databases and its registry
    // row, in one transaction.
    const auto bindVolume = [&](wxSQLite3Statement& st) { st.Bind(1, volumeid); };
    const auto bindRegistryRow = [&](wxSQLite3Statement& st) {
      st.Bind(1, uniqnum);
      st.Bind(2, volumeid);
    };
    DeletionWrite write(kFunction, uniqnum);
    if (write.Open() && write.DeleteCacheRows(" WHERE volumeid=?", bindVolume) &&
        write.DeleteVolumes(" WHERE uniqnum=? AND volumeid=?", bindRegistryRow) && write.Commit())
      return NKE_OK;

    // Nothing was deleted.
    if (write.FailedPlace() != DeletionWrite::Place::kCacheFile) {
      met = DelVolumeFailure::kRegistryRow;
      return NKE_VOLUME_NOT_DELETED;
    }
    // A cache database that cannot be cleared of the volume's rows: the
    // volume stays, marked partial.
    cacheRowsStay();
    try {
      wxSQLite3Database registry;
      nkedb::Open(registry, RegistryPath());
      wxSQLite3Statement st =
          registry.PrepareStatement("UPDATE volumes SET iscached=2 WHERE uniqnum=? AND volumeid=?;");
      bindRegistryRow(st);
      st.ExecuteUpdate();
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(kFunction, kUpdateText + e.GetMessage());
    }
    return NKE_VOLUME_NOT_DELETED;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

int NKEStorage::DelCashreg(const wxString& uniqnum) {
  static const char* const kFunction = "NKEStorage::DelCashreg";
  try {
    const NKEArchiveLock lock;
    if (lock.Result() != NKE_OK) return lock.Result();
    if (wxDirExists(GetCacheDir())) NKEStorageAddThread::RecoverInterruptedWrites(uniqnum);

    // The register's registry rows and every row of its cache databases, in
    // one transaction. A cache database that is not one, or is damaged, has
    // nothing that could be kept: it goes first (the register reads as
    // damaged until the commit, as it did), and the transaction runs again
    // without it.
    const auto bindRegister = [&](wxSQLite3Statement& st) { st.Bind(1, uniqnum); };
    const auto bindNothing = [](wxSQLite3Statement&) {};
    for (int attempt = 0;; ++attempt) {
      DeletionWrite write(kFunction, uniqnum);
      if (write.Open() && write.DeleteVolumes(" WHERE uniqnum=?", bindRegister) &&
          write.DeleteCacheRows(wxString(), bindNothing) && write.Commit())
        break;
      const bool damagedFile =
          write.FailedPlace() == DeletionWrite::Place::kCacheFile && write.FailedOnDamage();
      if (!damagedFile || attempt >= 3) return NKE_DB_ERROR;
      RemoveRegisterFile(write.FailedPath());
    }
    // Committed: the register's files hold nothing any more, and go.
    RemoveRegisterFiles(uniqnum);
    return NKE_OK;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}
