// Connection helpers and schema of the archive databases, shared by the
// storage's database operations and the import.
//
// Schema (declared types as written; no index beyond the primary keys):
//   volumes (registry.sq3): id, uniqnum varchar[128], volumeid, numfrom,
//     numto, datefrom TEXT (YYYY-MM-DD), dateto, isclosed, iscached, flags,
//     path
//   cache (.sq1 documents): id, volumeid, doctype, docnumber,
//     data TEXT (YYYY-MM-DD HH:MM:SS), filename, offset, length, cancelled
//   cache (.sq2 sale lines): id, volumeid, towar, stawka, data, parnumber,
//     parline, filename, isfv, cancelled
//   cache (.sq3 reports): id, volumeid, doctype, subdoctype, docnumber, data,
//     filename, offset, length, recdata, rectxt
#pragma once

#include <wx/arrstr.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

class wxDateTime;
class wxSQLite3Database;
class wxSQLite3Exception;

namespace nkedb {

class Connection;  // connection.h

extern const char* const kCreateVolumes;
extern const char* const kCreateDocuments;
extern const char* const kCreateItems;
extern const char* const kCreateReports;

// Schema names under which OpenCacheSet attaches .sq2 and .sq3.
extern const char* const kItemsSchema;    // "items"
extern const char* const kReportsSchema;  // "reports"

// How a database file is opened: kCreate makes a file that does not exist
// (the registry), kExisting fails on one (a register's cache databases,
// which only an add creates). In read-only use (NKEStorage::SetReadOnly)
// both open the file read-only and create nothing.
enum class OpenMode { kCreate, kExisting };

// Opens the database file `path` with an empty key and the storage's wait
// for another connection's lock (nkebusywait.h),
// for use by the calling thread alone (SQLite takes no mutex for it). A
// file kCreate makes has the mode the umask gives any new file. Throws
// wxSQLite3Exception.
void Open(wxSQLite3Database& db, const wxString& path, OpenMode mode = OpenMode::kCreate);

// Opens the register's cache database <uniqnum><extension>. Throws
// wxSQLite3Exception, also when the unique number may not name a file.
void OpenCache(wxSQLite3Database& db, const wxString& uniqnum, const wxString& extension,
               OpenMode mode = OpenMode::kExisting);

// Opens the register's .sq1 as the main database and attaches .sq2 and .sq3
// under kItemsSchema and kReportsSchema on the same connection, so that one
// transaction spans the three files and commits them together or not at all.
// The three files must exist. Throws wxSQLite3Exception.
void OpenCacheSet(wxSQLite3Database& db, const wxString& uniqnum);

// Opens the registry (creating it when absent) unless it is missing while
// registers hold data (see RegistryDamaged): NKE_OK, or NKE_ARCHIVE_DAMAGED,
// logged for `function`. Throws wxSQLite3Exception when the open fails.
[[nodiscard]] int OpenRegistry(wxSQLite3Database& db, const char* function);

// Opens the registry for a step of an add (a counted fault point) and makes
// sure of its table: NKE_OK, NKE_REGISTRY_CREATED (empty registry), NKE_DB_ERROR
// when it does not open (not logged), NKE_ARCHIVE_DAMAGED (see
// RegistryDamaged) or the code of CreateMainTables.
[[nodiscard]] int OpenRegistryForAdd(wxSQLite3Database& db);

// ---- Damage: a file that is missing or empty while the archive holds data
// in it. Nothing is ever created over such a file. ----

// The registers whose cache databases in the cache directory hold data: a
// file <unique number>.sq1/.sq2/.sq3 with a row in table `cache`, or one
// that is not empty and cannot be read as a database (its content cannot be
// told), each looked at with OpenToLookAt (a database in WAL mode is none
// of the archive's). Sorted, each once.
wxArrayString RegistersWithData();
// True when the registry is missing or has no table `volumes` while
// RegistersWithData names a register: the registry was lost (emptied by a
// crashed backup tool, deleted), and a new one would forget every volume.
// `registers` (when not null) receives the registers that hold data.
bool RegistryDamaged(wxArrayString* registers = nullptr);

// 1 when the registry holds a volume of the register whose documents were
// loaded (iscached 1 or 2), 0 when not; a registry failure code.
[[nodiscard]] int RegisterHoldsData(const wxString& uniqnum);

// Checks the register's three cache databases before an add writes to
// them: NKE_OK; NKE_ARCHIVE_DAMAGED when one cannot be read as a database,
// or is missing, empty or without table `cache` while RegisterHoldsData
// says the register holds data (`file`, when not null, receives its path);
// a registry failure code.
[[nodiscard]] int CheckRegisterFiles(const wxString& uniqnum, wxString* file = nullptr);

// ---- Damage inside a database file: pages, cells or rows that SQLite's
// own reads may take for fewer rows, rows of NULLs or other values. ----

// Checks the open database `db`, the file `path` (the registry, or a
// register's .sq1, .sq2 or .sq3, told by its path), for damage inside it: a
// file shorter than its pages (SQLite reads the missing bytes as zeros),
// SQLite's quick_check (the pages of every b-tree and the free list, every
// cell, every record's header against its payload), then one scan of every
// row of the archive's table against the values the archive writes
// (rowrules.h: a row of NULLs, which SQLite reads from a record whose
// header is empty, past every check of its own, among them). The last two
// read the file on a connection of the check's own (scanvfs.h), never
// mapped into memory. NKE_OK, or NKE_ARCHIVE_DAMAGED logged "GLOBAL: Uszkodzony
// plik bazy danych: " with the path and the fault found, for `function`.
// The result is given again without a check while the file stays as it
// was checked (its stamp: device, inode, size, times of modification and
// of status change): in this process, and in every process for a sound
// state kept in kCheckedFileName, by this check (outside read-only use) or
// by the archive's own last write of the file (WriteWitness).
// Throws wxSQLite3Exception when a statement of the check fails (the file
// is not a database, a lock is held beyond the time-out); nothing is
// remembered then.
[[nodiscard]] int CheckDatabase(Connection& db, const wxString& path, const char* function);

// Checks the databases an add writes into with CheckDatabase, in this
// order: the register's .sq1, .sq2 and .sq3 and the registry (with the
// register's own rows of it, rowrules.h FirstImpossibleVolumeRow), each
// that exists. NKE_OK; NKE_ARCHIVE_DAMAGED with `file` set to the damaged
// one, also to a database of the register whose rows a reader of this
// process refused as damaged in its present state (NoteRefusedByReader),
// and `ofRegister` set when the damage is the register's (its databases,
// its rows of the registry). A file that cannot be opened or checked is
// passed over: the add meets its failure, with its own code, where it
// opens the file.
[[nodiscard]] int CheckDatabasesOfAdd(const wxString& uniqnum, wxString& file, bool& ofRegister);

// Notes that a list query or look-up of this process refused the database
// file `path` as damaged (what the query met reading its rows, past the
// check): an add into it is refused as long as the file stays as it is now,
// whatever a check of it finds. Another process does not know of it: its
// readers meet the damage again.
void NoteRefusedByReader(const wxString& path);

// The file of the cache directory that keeps the stamps of the states of
// the database files known sound: found so by a check (CheckDatabase), or
// left so by the archive's own writes (WriteWitness).
extern const char* const kCheckedFileName;  // "archive.checked"

// The archive's own write of some of its database files (an add, a
// deletion), under the archive's lock. Before the write it notes which of
// the files are known sound: not there yet, or checked in their present
// state (in this process, or kept by the archive's last write) and found
// sound, and not refused by a reader since. Once the write has committed,
// the new state of each such file is sound as well (what the archive
// writes into a sound file leaves it sound): it is remembered in this
// process and kept in kCheckedFileName for every process, so that no
// reader and no later add reads the file through again while it stays so.
// A file the write found unknown keeps no stamp; its next reader checks it.
// Keeping waits until the clock has passed the files' times of change
// (FileStamp), at most some tens of milliseconds, and keeps nothing of a
// file it cannot: a stamp is safe only once any later change must give
// another time. Nothing is kept in read-only use.
class WriteWitness {
 public:
  void Before(const wxArrayString& paths);
  void Committed();

 private:
  std::vector<std::string> sound_;  // native paths
};

// For tests of the stamps' settling (WriteWitness, CheckDatabase): the clock
// a stamp is judged settled by, and what gives a file's times of
// modification and of status change in place of the file's own (both in
// nanoseconds since 1970; it may leave them as they are). Empty functions
// are the system's clock and the files' own times.
struct StampTimes {
  std::function<long long()> now;
  std::function<void(const std::string& native, long long& modified, long long& changed)> fileTimes;
};
void SetStampTimesForTests(const StampTimes& times);

// Records `path` as the file that the calling thread's operation refused
// as damaged (empty: none); NKEStorage::DamagedFile gives it.
void SetDamagedFile(const wxString& path);

// Removes the database file `path` and its rollback journal when they
// exist (a journal left behind would be replayed into a new database of the
// same name); a file that cannot be removed is left.
void RemoveDatabaseFile(const wxString& path);

// Opens a file of the cache directory, `native` as the system names it,
// for reading only when it is a regular file: never a FIFO or a device,
// never through a link, and never blocking. The descriptor (close-on-exec;
// its reads block as a regular file's do), or -1.
[[nodiscard]] int OpenCacheFile(const std::string& native);

// ---- What interrupted writes left (nkestorage_recovery.cpp). Only while
// the archive's lock is held. ----

// What an entry of the cache directory is, by its name alone (U a unique
// number IsSafeUniqueNumber accepts, N 1 to 3):
enum class CacheFileKind {
  kOther,         // the user's, whatever it looks like
  kDatabase,      // registry.sq3, U.sqN
  kMadeDatabase,  // U.sqN.new: a database CreateDBFile was making
  kJournal,       // <kDatabase or kMadeDatabase>-journal
  kSuperJournal,  // <kDatabase>-mj + 6 upper-case hex digits + "9" + 2 more,
                  // as SQLite names a super-journal
};
[[nodiscard]] CacheFileKind CacheFileKindOf(const wxString& name);

// Opens the database file `path` (of the cache directory, perhaps the
// user's) only to be looked at: read-only and as an immutable file, so that
// SQLite takes no lock, plays back no journal and makes or removes no file
// beside it. False, with nothing opened, for what is no regular file (a
// link), a database in WAL mode (a -wal or -shm file beside it: the
// archive's never are) and a file that does not open.
[[nodiscard]] bool OpenToLookAt(wxSQLite3Database& db, const wxString& path);

// True when the file `path` (a U.sqN or U.sqN.new) holds nothing but the
// archive's own table `cache` of its extension, without a row (indexes of
// it and SQLite's own tables beside it), or nothing at all (an empty file,
// a database without tables), looked at with OpenToLookAt. False for any
// other file, one with a journal beside it, or one whose content cannot be
// told.
[[nodiscard]] bool HoldsOnlyEmptyArchiveTable(const wxString& path);

// Removes every super-journal of the archive's databases (of the registry,
// or of a register's database when the registry lists the register or no
// file of it is left) that no journal there names any more (SQLite removes
// a super-journal itself only when it plays back a journal that names it:
// one whose commit a failure or a kill cut off before any journal named it
// would stay). A file of that name that is no super-journal (not a list of
// journal names) stays.
void RemoveOrphanSuperJournals();

// Removes what interrupted writes left that no database needs, once no
// journal of the archive's databases (the registry's, those of the
// registers it lists) is left in the cache directory (a journal still to
// be played back may need any file): the files U.sqN and U.sqN.new, with
// their journals, of each unique number U that the registry does not list,
// when each of them holds only the archive's empty table or nothing once its
// journal is played back as SQLite would (told from the journal's header,
// nothing played back or opened for writing): what an add killed before its
// commit, or a register deletion cut off after its commit, leaves. Nothing
// when the registry is missing or has no table `volumes`.
void RemoveLeftoverFiles();

// True when a journal of one of the archive's databases (the registry's,
// those of the registers it lists) is in the cache directory: a write that
// ended midway and is not finished yet.
[[nodiscard]] bool ArchiveJournalsLeft();

// The code of a failed database operation: NKE_ARCHIVE_BUSY (a database
// another connection kept locked beyond the busy time-out), NKE_DISK_FULL,
// NKE_ARCHIVE_READ_ONLY or NKE_ARCHIVE_DAMAGED when SQLite names that cause,
// else `fallback`.
[[nodiscard]] int FailureCode(const wxSQLite3Exception& e, int fallback);

// The code of a failed statement that reads the archive. A read that
// fails is never taken for the end of the rows: what SQLite reports of
// the file (a damaged page, a row that the row reader finds damaged, a
// read error, a file that is not a database, a schema that is not the
// archive's) is damage, NKE_ARCHIVE_DAMAGED; a lock held beyond the busy
// time-out, a file that cannot be opened and the like are
// `otherFailure`; no memory is NKE_OUT_OF_MEMORY.
[[nodiscard]] int ReadFailureCode(const wxSQLite3Exception& e, int otherFailure);

// The cache directory as an absolute path (without a trailing separator).
wxString AbsoluteCacheDir();

// A warning log record whose function is `function` (e.g.
// "NKEStorage::CheckExists").
void LogWarning(const char* function, const wxString& text);

// Date texts of the archive: local date YYYY-MM-DD and YYYY-MM-DD HH:MM:SS
// (empty for an invalid date), and their readers (an invalid date-time for a
// text that does not parse).
wxString DateText(const wxDateTime& date);
wxString DateTimeText(const wxDateTime& date);
wxDateTime ParseDate(const wxString& text);
wxDateTime ParseDateTime(const wxString& text);

// ParseDateTime for the rows of one query: the same results, without asking
// the C library's mktime about any row (mktime reads the time-zone data
// again on every call, which would cost a report list, one day a row, more
// than its query). A text of the fixed form YYYY-MM-DD HH:MM:SS with fields
// in range is read digit by digit; the local midnight of its day is worked
// out once from the clock's offset from UTC (localtime_r) and the time of
// day is added to it in seconds. A day on which the clock's offset changes
// (summer time), a year after kLastMktimeYear, and any other text go
// through ParseDateTime.
class DateTimeReader {
 public:
  wxDateTime Read(const wxString& text);
  // The same for the text's UTF-8 bytes (`length` of them at `text`); an
  // invalid date-time for bytes that are not UTF-8.
  wxDateTime Read(const char* text, size_t length);

 private:
  // The last year the toolkit reads through mktime (a 32-bit time_t's).
  static constexpr int kLastMktimeYear = 2037;
  // Sets midnight_ and offset_ for the day; false when the clock's offset
  // is not the same from its midnight to its last second.
  bool ReadDay(int year, int month, int day);

  // The day of the last fixed-form text read (year * 10000 + month * 100 +
  // day; 0 for none), whether its offset is the same all day, and its
  // local midnight in milliseconds; the offset of the last regular day
  // (seconds east of UTC), the first guess for the next.
  long day_ = 0;
  bool regularDay_ = false;
  wxLongLong midnight_;
  long offset_ = 0;
};

// True for the `length` bytes at `text` of the archive's fixed forms with
// every field in range: YYYY-MM-DD HH:MM:SS (a document's date and time,
// years from 1971) and YYYY-MM-DD (a volume's dates).
bool IsDateTimeText(const char* text, size_t length);
bool IsDateText(const char* text, size_t length);

// Throws wxSQLite3Exception(code, message): for the code that reads rows
// through the SQLite library's own calls (rowreader.h), whose header cannot
// stand beside wxSQLite3's.
[[noreturn]] void ThrowDatabaseError(int code, const wxString& message);

}  // namespace nkedb
