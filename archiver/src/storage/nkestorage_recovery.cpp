// Finishing what an add or a deletion that ended midway (killed, a power
// failure) left in the archive, and nothing else: the cache directory is
// the user's too (a backup copy of the registry, a database of the user's
// own, notes), so a file is touched only when its exact name is one the
// archive or SQLite makes for the archive's databases and its content shows
// that the archive left it.
//
// The archive's names in the cache directory (U is a unique number that
// IsSafeUniqueNumber accepts, N is 1, 2 or 3):
//   registry.sq3, U.sqN             the archive's databases
//   U.sqN.new                       a database CreateDBFile was making
//   <database>-journal              the rollback journal SQLite keeps beside
//                                   any of the above
//   <database>-mjHHHHHH9HH          a super-journal: SQLite names it after
//                                   the main database of a transaction over
//                                   several files (an add's U.sq1, a
//                                   deletion's registry.sq3) with six and
//                                   two upper-case hex digits around a "9",
//                                   and lists in it, each ending in a zero
//                                   byte, the journals that take part
// Every other name is the user's, whatever it looks like
// ("registry_backup.sq3", "notes.txt-journal", "ZZZ.sq1-mjBACKUP").
//
// A name alone makes no file the archive's: "registry_backup.sq3" passes as
// a unique number's database. The archive's databases are the registry and
// the databases of the registers the registry lists (read once its own
// journal is played back); the files of a unique number it does not list
// are the archive's only when their content shows it (below), and are
// otherwise never opened but to be looked at (read-only, as immutable
// files: no lock taken, no journal read, nothing written beside them).
//
// What goes, judged as SQLite judges it:
//   - a journal of one of the archive's databases is played back into it
//     (SQLite does that when a connection first reads the database), or
//     dropped when its database is missing or holds no page (as SQLite
//     drops it) or when it is one a writer never finished;
//   - the files U.sqN and U.sqN.new of a unique number the registry does
//     not list, with their journals, when each of them holds nothing but the
//     archive's own table `cache`, empty (or nothing at all), once its
//     journal is played back (LeftoverDatabase): what an add killed before
//     its commit, or a register deletion cut off after its commit, leaves;
//   - a super-journal of the archive's databases (of the registry, of U.sqN
//     of a listed U or of a U whose files went as above) that no journal
//     names any more (a journal names its super-journal in a record at its
//     end; SQLite removes a super-journal itself only when it plays back a
//     journal that names it, so one whose commit was cut off before any
//     journal named it stays forever).
// Everything runs under the archive's lock.
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"
#include "nkestorage_mediumfiles.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kJournalSuffix = "-journal";
const char* const kSuperJournalInfix = "-mj";
const char* const kMadeSuffix = ".new";

// The longest super-journal read: the names of the four journals of an
// add's transaction, each a path of at most PATH_MAX bytes. A longer file
// is no super-journal of the archive's.
constexpr int64_t kMaxSuperJournalSize = 4 * 4096 + 64;
// The longest super-journal name a journal's closing record may hold.
constexpr uint32_t kMaxNamedSuperJournal = 4096;

bool IsUpperHex(wxUniChar c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The extension index of "<U>.sqN" (0, 1, 2) and its U; -1 for any other
// name. "registry" is no U (IsSafeUniqueNumber refuses it).
int RegisterDatabase(const wxString& name, wxString* uniqnum) {
  static const char* const kExtensions[] = {".sq1", ".sq2", ".sq3"};
  for (int i = 0; i < 3; ++i) {
    if (!name.EndsWith(kExtensions[i])) continue;
    const wxString u = name.Left(name.length() - 4);
    if (!NKEStorage::IsSafeUniqueNumber(u)) return -1;
    if (uniqnum) *uniqnum = u;
    return i;
  }
  return -1;
}

wxString RegistryName() { return wxFileName(NKEStorage::RegistryPath()).GetFullName(); }

// True when `name` is the name of one of the archive's databases (not a
// database being made).
bool IsArchiveDatabase(const wxString& name) {
  return name == RegistryName() || RegisterDatabase(name, nullptr) >= 0;
}

// The database a journal's name `name` belongs to (empty when it names
// none: a name of another kind).
wxString DatabaseOfJournal(const wxString& name) {
  if (!name.EndsWith(kJournalSuffix)) return wxString();
  return name.Left(name.length() - wxStrlen(kJournalSuffix));
}

// The unique number of the register whose database (U.sqN or U.sqN.new) or
// journal of one `name` is; empty for the registry's files and any other
// name.
wxString RegisterOfFile(wxString name) {
  if (name.EndsWith(kJournalSuffix)) name = DatabaseOfJournal(name);
  if (name.EndsWith(kMadeSuffix)) name.RemoveLast(wxStrlen(kMadeSuffix));
  wxString uniqnum;
  return RegisterDatabase(name, &uniqnum) >= 0 ? uniqnum : wxString();
}

int OpenRegularFile(const wxString& path) { return nkedb::OpenCacheFile(nkemedium::NativePath(path)); }

bool ReadAt(int fd, void* out, size_t size, int64_t offset) {
  char* p = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

uint32_t Be32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// The file name of the super-journal that the rollback journal `path`
// names, empty when it names none. SQLite closes a journal that takes part
// in a transaction over several files with this record (big-endian):
//   [n bytes] the super-journal's path, [4] n, [4] checksum (the sum of the
//   path's bytes, each as a signed char), [8] the journal magic
//   d9 d5 05 f9 20 a1 63 d7
// and reads it back from the journal's end; a record that does not check
// out names nothing.
wxString SuperJournalNamedBy(const wxString& path) {
  static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  const int fd = OpenRegularFile(path);
  if (fd < 0) return wxString();
  wxString named;
  struct stat st {};
  unsigned char tail[16];
  if (::fstat(fd, &st) == 0 && st.st_size >= 16 && ReadAt(fd, tail, sizeof tail, st.st_size - 16) &&
      std::equal(kMagic, kMagic + 8, tail + 8)) {
    const uint32_t length = Be32(tail);
    const uint32_t checksum = Be32(tail + 4);
    if (length > 0 && length <= kMaxNamedSuperJournal && length <= static_cast<uint64_t>(st.st_size) - 16) {
      std::string name(length, '\0');
      if (ReadAt(fd, &name[0], length, st.st_size - 16 - length)) {
        uint32_t sum = 0;
        for (char c : name) sum += static_cast<uint32_t>(static_cast<int>(static_cast<signed char>(c)));
        const size_t end = name.find('\0');
        if (sum == checksum) named = nkemedium::TextPath(name.substr(0, end));
      }
    }
  }
  ::close(fd);
  return named.empty() ? wxString() : wxFileName(named).GetFullName();
}

// The journals a super-journal lists, as file names; false when the file is
// no super-journal: not a regular file, longer than any of the archive's,
// or holding anything but full paths of journals. A super-journal whose writing a
// kill cut short lists fewer (an empty one none).
bool ListedJournals(const wxString& path, std::vector<wxString>& journals) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && st.st_size <= kMaxSuperJournalSize;
  std::string content;
  if (ok && st.st_size > 0) {
    content.resize(static_cast<size_t>(st.st_size));
    ok = ReadAt(fd, &content[0], content.size(), 0);
  }
  ::close(fd);
  if (!ok) return false;
  // SQLite writes each journal's full path: it begins at the root.
  size_t start = 0;
  while (start < content.size()) {
    if (content[start] != '/') return false;
    const size_t end = content.find('\0', start);
    if (end == std::string::npos) break;  // a name whose writing was cut short
    const std::string entry = content.substr(start, end - start);
    const size_t suffix = std::char_traits<char>::length(kJournalSuffix);
    if (entry.size() <= suffix || entry.compare(entry.size() - suffix, suffix, kJournalSuffix) != 0)
      return false;
    journals.push_back(wxFileName(nkemedium::TextPath(entry)).GetFullName());
    start = end + 1;
  }
  return true;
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

wxString InCacheDir(const wxString& name) { return NKEStorage::GetCacheDir() + wxFILE_SEP_PATH + name; }

// Removes a file of the cache directory (a change a kill may meet).
void RemoveCacheFile(const wxString& name) {
  wxLogNull quiet;
  nkefault::FileChange();
  wxRemoveFile(InCacheDir(name));
}

// The unique numbers of the registers the registry lists; false, with none,
// when the registry is missing, has no table `volumes` or cannot be read.
bool ListedRegisters(std::set<wxString>& listed) {
  listed.clear();
  if (!wxFileExists(NKEStorage::RegistryPath())) return false;
  try {
    wxSQLite3Database db;
    nkedb::Open(db, NKEStorage::RegistryPath(), nkedb::OpenMode::kExisting);
    if (!db.TableExists("volumes")) return false;
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT DISTINCT uniqnum FROM volumes;");
    while (rs.NextRow()) listed.insert(rs.GetAsString(0));
  } catch (const wxSQLite3Exception&) {
    listed.clear();
    return false;
  }
  return true;
}

// The journals in the cache directory of the archive's databases: of the
// registry, and of the databases of the registers `listed`.
std::vector<wxString> ArchiveJournals(const wxArrayString& names, const std::set<wxString>& listed) {
  std::vector<wxString> journals;
  for (const wxString& name : names) {
    if (nkedb::CacheFileKindOf(name) != nkedb::CacheFileKind::kJournal) continue;
    if (DatabaseOfJournal(name) == RegistryName() || listed.count(RegisterOfFile(name)) > 0)
      journals.push_back(name);
  }
  return journals;
}

// Plays back the journal `name` of one of the archive's databases, left by
// a writer that ended mid-transaction, or drops it where SQLite drops it.
void PlayBackJournal(const wxString& name) {
  wxLogNull quiet;
  const wxString journal = InCacheDir(name);
  const wxString database = InCacheDir(DatabaseOfJournal(name));
  if (!wxFileExists(database)) {
    // Its database was removed (an add's own file, after its rollback
    // failed): SQLite drops the journal of a database without pages.
    RemoveCacheFile(name);
    return;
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
      RemoveCacheFile(name);
      db.Rollback();
    }
  } catch (const wxSQLite3Exception&) {
    // Met again, with its own code, where a change or a list reads the
    // database.
  }
}

// Plays back the journals of the archive's databases that writers which
// ended mid-transaction left, and drops those SQLite drops: the registry's
// first, then those of the registers it lists. False when the directory
// cannot be listed.
bool PlayBackJournals() {
  wxArrayString names;
  if (!ListCacheDir(names)) return false;
  const wxString registryJournal = RegistryName() + kJournalSuffix;
  if (names.Index(registryJournal) != wxNOT_FOUND) PlayBackJournal(registryJournal);
  std::set<wxString> listed;
  (void)ListedRegisters(listed);
  for (const wxString& name : ArchiveJournals(names, listed)) {
    if (name != registryJournal) PlayBackJournal(name);
  }
  return true;
}

// What a rollback journal of a database of a register the registry does not
// list holds, told from its header alone (big-endian: [8] the journal magic
// d9 d5 05 f9 20 a1 63 d7, [4] records, [4] checksum seed, [4] the
// database's size in pages before the transaction, [4] sector size, [4]
// page size) and, as SQLite tells it, from the super-journal it names:
enum class JournalHolds {
  kNothing,     // an empty file
  kNotPlayed,   // what SQLite plays nothing back from: a first byte of zero,
                // no whole header, no magic, or a super-journal it names
                // that is gone (its transaction committed)
  kNoPages,     // the journal of a database that had no pages: played back,
                // it leaves the database empty
  kPages,       // pages to put back: what the database then holds is not
                // told without playing it back
  kUnreadable,  // not a regular file, or it cannot be read
};
JournalHolds WhatJournalHolds(const wxString& journalName) {
  static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  const int fd = OpenRegularFile(InCacheDir(journalName));
  if (fd < 0) return JournalHolds::kUnreadable;
  unsigned char header[28] = {};
  const ssize_t read = ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  if (read < 0) return JournalHolds::kUnreadable;
  if (read == 0) return JournalHolds::kNothing;
  if (read < static_cast<ssize_t>(sizeof header) || header[0] == 0 || !std::equal(kMagic, kMagic + 8, header))
    return JournalHolds::kNotPlayed;
  const wxString superJournal = SuperJournalNamedBy(InCacheDir(journalName));
  if (!superJournal.empty() && !wxFileName::Exists(InCacheDir(superJournal))) return JournalHolds::kNotPlayed;
  return Be32(header + 16) == 0 ? JournalHolds::kNoPages : JournalHolds::kPages;
}

// The columns of the archive's table `cache` of a register's database with
// extension index `extension` (0 .sq1, 1 .sq2, 2 .sq3), as the add makes it.
const std::vector<wxString>& ArchiveColumns(int extension) {
  static const std::vector<std::vector<wxString>> columns = [] {
    std::vector<std::vector<wxString>> all;
    for (const char* create : {nkedb::kCreateDocuments, nkedb::kCreateItems, nkedb::kCreateReports}) {
      std::vector<wxString> names;
      try {
        wxSQLite3Database db;
        db.Open(":memory:");
        db.ExecuteUpdate(create);
        wxSQLite3ResultSet rs = db.ExecuteQuery("PRAGMA table_info(cache);");
        while (rs.NextRow()) names.push_back(rs.GetAsString(1));
      } catch (const wxSQLite3Exception&) {
      }
      all.push_back(names);
    }
    return all;
  }();
  return columns[static_cast<size_t>(extension)];
}

}  // namespace

namespace nkedb {

int OpenCacheFile(const std::string& native) {
  if (native.empty()) return -1;
  const int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

CacheFileKind CacheFileKindOf(const wxString& name) {
  if (IsArchiveDatabase(name)) return CacheFileKind::kDatabase;
  if (name.EndsWith(kMadeSuffix) && RegisterDatabase(name.Left(name.length() - 4), nullptr) >= 0)
    return CacheFileKind::kMadeDatabase;
  if (name.EndsWith(kJournalSuffix)) {
    const wxString database = name.Left(name.length() - wxStrlen(kJournalSuffix));
    const CacheFileKind of = CacheFileKindOf(database);
    return of == CacheFileKind::kDatabase || of == CacheFileKind::kMadeDatabase ? CacheFileKind::kJournal
                                                                                : CacheFileKind::kOther;
  }
  // "<database>-mj" + six hex digits + "9" + two hex digits.
  const size_t tail = wxStrlen(kSuperJournalInfix) + 9;
  if (name.length() > tail && name.Mid(name.length() - tail, 3) == kSuperJournalInfix &&
      IsArchiveDatabase(name.Left(name.length() - tail))) {
    const wxString digits = name.Right(9);
    bool hex = digits[6] == '9';
    for (size_t i = 0; hex && i < digits.length(); ++i) hex = IsUpperHex(digits[i]);
    if (hex) return CacheFileKind::kSuperJournal;
  }
  return CacheFileKind::kOther;
}

bool OpenToLookAt(wxSQLite3Database& db, const wxString& path) {
  const std::string native = nkemedium::NativePath(path);
  struct stat st {};
  if (native.empty() || ::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A database in WAL mode is no file of the archive's: it is left alone.
  for (const char* beside : {"-wal", "-shm"}) {
    if (::lstat((native + beside).c_str(), &st) == 0) return false;
  }
  // As a URI, with every byte but the plainest escaped.
  wxString uri = native[0] == '/' ? "file://" : "file:";
  for (const unsigned char c : native) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
        c == '_' || c == '-')
      uri += static_cast<char>(c);
    else
      uri += wxString::Format("%%%02X", c);
  }
  try {
    db.Open(uri + "?immutable=1", wxString(),
            WXSQLITE_OPEN_READONLY | WXSQLITE_OPEN_URI | WXSQLITE_OPEN_NOMUTEX);
  } catch (const wxSQLite3Exception&) {
    return false;
  }
  return true;
}

}  // namespace nkedb

namespace {

// True when the file `path` (a U.sqN or U.sqN.new) holds nothing but the
// archive's own table `cache` of its extension, without a row, or nothing
// at all, as it is (a journal beside it is not read).
bool HoldsOnlyEmptyTableAsItIs(const wxString& path) {
  wxString name = wxFileName(path).GetFullName();
  if (name.EndsWith(kMadeSuffix)) name.RemoveLast(wxStrlen(kMadeSuffix));
  const int extension = RegisterDatabase(name, nullptr);
  if (extension < 0) return false;
  wxLogNull quiet;
  const std::string native = nkemedium::NativePath(path);
  struct stat st {};
  if (native.empty() || ::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_size == 0) return true;  // made by an add that a kill cut off before its first write
  try {
    wxSQLite3Database db;
    if (!nkedb::OpenToLookAt(db, path)) return false;
    bool table = false;
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT type,name,tbl_name FROM sqlite_master;");
    while (rs.NextRow()) {
      const wxString type = rs.GetAsString(0);
      const wxString object = rs.GetAsString(1);
      if (type == "table" && object == "cache") {
        table = true;
      } else if (!object.StartsWith("sqlite_") && !(type == "index" && rs.GetAsString(2) == "cache")) {
        return false;  // a table or view of someone else's
      }
    }
    rs.Finalize();
    if (!table) return true;
    std::vector<wxString> columns;
    wxSQLite3ResultSet info = db.ExecuteQuery("PRAGMA table_info(cache);");
    while (info.NextRow()) columns.push_back(info.GetAsString(1));
    info.Finalize();
    if (columns != ArchiveColumns(extension)) return false;
    return db.ExecuteQuery("SELECT 1 FROM cache LIMIT 1;").Eof();
  } catch (const wxSQLite3Exception&) {
    return false;  // its content cannot be told
  }
}

// True when the database `name` of the cache directory (a U.sqN or U.sqN.new
// of a register the registry does not list) holds nothing but the archive's
// empty table, or nothing at all, once its journal is played back as SQLite
// would play it back (WhatJournalHolds); false when that cannot be told
// without playing the journal back.
bool LeftoverDatabase(const wxString& name) {
  const wxString path = InCacheDir(name);
  const wxString journal = name + kJournalSuffix;
  if (!wxFileName::Exists(InCacheDir(journal))) return HoldsOnlyEmptyTableAsItIs(path);
  // SQLite drops the journal of a database without pages.
  if (wxFileName::GetSize(path) == 0) return HoldsOnlyEmptyTableAsItIs(path);
  switch (WhatJournalHolds(journal)) {
    case JournalHolds::kNothing:
    case JournalHolds::kNotPlayed:
      return HoldsOnlyEmptyTableAsItIs(path);
    case JournalHolds::kNoPages:
      return true;
    default:
      return false;
  }
}

// The unique numbers U of the files U.sqN and U.sqN.new (and their
// journals) in `names` whose registers the registry does not list
// (`listed`), with those files: the archive's leftovers only when every
// database of them is a LeftoverDatabase and every journal whose database
// is gone holds nothing (AreLeftovers).
std::map<wxString, std::vector<wxString>> UnlistedFiles(const wxArrayString& names,
                                                        const std::set<wxString>& listed) {
  std::map<wxString, std::vector<wxString>> unlisted;
  for (const wxString& name : names) {
    const nkedb::CacheFileKind kind = nkedb::CacheFileKindOf(name);
    if (kind != nkedb::CacheFileKind::kDatabase && kind != nkedb::CacheFileKind::kMadeDatabase &&
        kind != nkedb::CacheFileKind::kJournal)
      continue;
    const wxString uniqnum = RegisterOfFile(name);
    if (!uniqnum.empty() && listed.count(uniqnum) == 0) unlisted[uniqnum].push_back(name);
  }
  return unlisted;
}

bool AreLeftovers(const std::vector<wxString>& files) {
  for (const wxString& name : files) {
    if (!name.EndsWith(kJournalSuffix)) {
      if (!LeftoverDatabase(name)) return false;
    } else if (!wxFileName::Exists(InCacheDir(DatabaseOfJournal(name)))) {
      // A journal whose database is gone (an add removed the database it
      // made when its rollback failed) holds nothing of any database only
      // when it is empty or the journal of a database without pages.
      const JournalHolds holds = WhatJournalHolds(name);
      if (holds != JournalHolds::kNothing && holds != JournalHolds::kNoPages) return false;
    }
  }
  return true;
}

}  // namespace

namespace nkedb {

bool HoldsOnlyEmptyArchiveTable(const wxString& path) {
  if (wxFileName::Exists(path + kJournalSuffix)) return false;  // told once the journal is played back
  return HoldsOnlyEmptyTableAsItIs(path);
}

void RemoveOrphanSuperJournals() {
  wxArrayString names;
  if (!ListCacheDir(names)) return;
  std::set<wxString> listed;
  (void)ListedRegisters(listed);
  const std::map<wxString, std::vector<wxString>> unlisted = UnlistedFiles(names, listed);
  // Every journal there, the user's included: one that names a
  // super-journal keeps it.
  std::vector<wxString> journals;
  for (const wxString& name : names) {
    if (CacheFileKindOf(name) == CacheFileKind::kJournal) journals.push_back(name);
  }
  for (const wxString& name : names) {
    if (CacheFileKindOf(name) != CacheFileKind::kSuperJournal) continue;
    // A super-journal of the registry, or of a register's database when the
    // registry lists the register or no file of it is left.
    const wxString database = name.Left(name.length() - wxStrlen(kSuperJournalInfix) - 9);
    const wxString uniqnum = RegisterOfFile(database);
    if (database != RegistryName() && listed.count(uniqnum) == 0 && unlisted.count(uniqnum) > 0) continue;
    std::vector<wxString> journalsListed;
    if (!ListedJournals(InCacheDir(name), journalsListed)) continue;  // not SQLite's
    // Needed while a journal that is there names it: the journals it lists,
    // and any other journal.
    std::set<wxString> candidates(journalsListed.begin(), journalsListed.end());
    candidates.insert(journals.begin(), journals.end());
    bool needed = false;
    for (const wxString& journal : candidates) {
      if (!journal.empty() && SuperJournalNamedBy(InCacheDir(journal)) == name) needed = true;
    }
    if (!needed) RemoveCacheFile(name);
  }
}

void RemoveLeftoverFiles() {
  wxArrayString names;
  if (!ListCacheDir(names)) return;
  // The registers the registry lists; nothing is removed without it.
  std::set<wxString> listed;
  if (!ListedRegisters(listed)) return;
  // A journal still to be played back may need any of the files.
  if (!ArchiveJournals(names, listed).empty()) return;
  // The files of each unique number the registry does not list go together,
  // databases first (a journal left alone is played back into nothing), and
  // only when all are leftovers: one that holds a row, a table of someone
  // else's, a journal that would put pages back, or whose content cannot
  // be told keeps them all.
  for (const auto& files : UnlistedFiles(names, listed)) {
    if (!AreLeftovers(files.second)) continue;
    for (const bool journals : {false, true}) {
      for (const wxString& name : files.second) {
        if (name.EndsWith(kJournalSuffix) == journals) RemoveCacheFile(name);
      }
    }
  }
}

bool ArchiveJournalsLeft() {
  wxArrayString names;
  if (!ListCacheDir(names)) return false;
  std::set<wxString> listed;
  (void)ListedRegisters(listed);
  return !ArchiveJournals(names, listed).empty();
}

}  // namespace nkedb

void NKEStorageAddThread::RecoverInterruptedWrites() {
  if (!PlayBackJournals()) return;
  nkedb::RemoveLeftoverFiles();
  nkedb::RemoveOrphanSuperJournals();
}

int NKEStorage::FinishInterruptedWrites() {
  try {
    const NKEArchiveLock lock;
    if (lock.Result() != NKE_OK) return lock.Result();
    NKEStorageAddThread::RecoverInterruptedWrites();
    return NKE_OK;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

wxString NKEStorage::InterruptedWriteText() {
  if (!nkedb::ArchiveJournalsLeft()) return wxString();
  wxFileName dir = wxFileName::DirName(GetCacheDir());
  dir.MakeAbsolute();
  // One literal, so that grepping the text finds this line.
  // clang-format off
  return wxString(L"Dodawanie lub usuwanie nośnika zostało przerwane i nie zostało dokończone w katalogu archiwum „") + ShownName(dir.GetPath()) + wxString(L"”. Dokończy je dopiero uruchomienie programu merak_kolmaris przez użytkownika, który ma prawo zapisu w tym katalogu i jego plikach; do tego czasu archiwum nie może zostać odczytane.");
  // clang-format on
}
