// The archive databases: file locations, connections, schema creation and
// the upgrade of older registries.
//
// Opening convention of every database operation: a stack database object
// (allocation failure: 1999), Open with an empty key and the storage's wait
// for another connection's lock (nkebusywait.h: up to 60000 ms, watched
// and given up from another thread; failure: 1002), CreateMainTables first for the registry look-ups
// and updates, the statements inside a catch of wxSQLite3Exception, and the
// object destroyed (the file closed) before the operation returns.
#include "filelock.h"
#include "nkebusywait.h"
#include "nkestorage.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"
#include "nkestorage_mediumfiles.h"
#include "uniquenumber.h"
#include "utf8text.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nkedb {

const char* const kCreateVolumes =
    "CREATE TABLE volumes (id INTEGER PRIMARY KEY AUTOINCREMENT, uniqnum varchar[128], volumeid integer, "
    "numfrom integer, numto integer, datefrom text, dateto text, isclosed integer, iscached integer, "
    "flags integer, path text);";
const char* const kCreateDocuments =
    "CREATE TABLE cache (id INTEGER PRIMARY KEY AUTOINCREMENT, volumeid INTEGER, doctype INTEGER, "
    "docnumber INTEGER, data TEXT, filename TEXT, offset INTEGER, length INTEGER, cancelled INTEGER);";
const char* const kCreateItems =
    "CREATE TABLE cache (id INTEGER PRIMARY KEY AUTOINCREMENT, volumeid INTEGER, towar TEXT, stawka INTEGER, "
    "data TEXT, parnumber INTEGER, parline TEXT, filename TEXT, isfv INTEGER, cancelled INTEGER);";
const char* const kCreateReports =
    "CREATE TABLE cache (id INTEGER PRIMARY KEY AUTOINCREMENT, volumeid INTEGER, doctype INTEGER, "
    "subdoctype INTEGER, docnumber INTEGER, data TEXT, filename TEXT, offset INTEGER, length INTEGER, "
    "recdata TEXT, rectxt TEXT);";

const char* const kItemsSchema = "items";
const char* const kReportsSchema = "reports";

namespace {

// The SQLite connection of an open database object (wxSQLite3 keeps the
// accessor to its subclasses).
void* HandleOf(wxSQLite3Database& db) {
  struct Access : wxSQLite3Database {
    static void* Of(wxSQLite3Database& db) { return (db.*(&Access::GetDatabaseHandle))(); }
  };
  return Access::Of(db);
}

}  // namespace

void Open(wxSQLite3Database& db, const wxString& path, OpenMode mode) {
  int flags = WXSQLITE_OPEN_READWRITE;
  if (mode == OpenMode::kCreate) {
    flags |= WXSQLITE_OPEN_CREATE;
    // SQLite makes a new database file 0644 (less the umask): made here
    // first, it has the mode the umask gives any new file, so the other
    // users of a group-shared installation may write it too.
    const std::string native = nkemedium::NativePath(path);
    const int fd = native.empty() || NKEStorage::IsReadOnly()
                       ? -1
                       : ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) ::close(fd);
  }
  if (NKEStorage::IsReadOnly()) flags = WXSQLITE_OPEN_READONLY;
  // Every connection is used by the one thread that opened it: SQLite need
  // not take the connection's mutex on each call (a call per column of
  // every row the lists and the damage check read).
  flags |= WXSQLITE_OPEN_NOMUTEX;
  db.Open(path, wxString(), flags);
  InstallBusyHandler(HandleOf(db));
}

void OpenCache(wxSQLite3Database& db, const wxString& uniqnum, const wxString& extension, OpenMode mode) {
  const wxString path = NKEStorage::CacheFilePath(uniqnum, extension);
  if (path.empty()) throw wxSQLite3Exception(WXSQLITE_ERROR, "the unique number cannot name a database file");
  Open(db, path, mode);
}

void OpenCacheSet(wxSQLite3Database& db, const wxString& uniqnum) {
  OpenCache(db, uniqnum, ".sq1");
  const struct {
    const char* extension;
    const char* schema;
  } attached[] = {{".sq2", kItemsSchema}, {".sq3", kReportsSchema}};
  for (const auto& a : attached) {
    wxSQLite3Statement st = db.PrepareStatement(wxString("ATTACH DATABASE ? AS ") + a.schema + ";");
    st.Bind(1, NKEStorage::CacheFilePath(uniqnum, a.extension));
    st.ExecuteUpdate();
  }
}

wxString AbsoluteCacheDir() {
  wxFileName dir = wxFileName::DirName(NKEStorage::GetCacheDir());
  dir.MakeAbsolute();
  return dir.GetPath();
}

void LogWarning(const char* function, const wxString& text) {
  wxLogger(wxLOG_Warning, __FILE__, __LINE__, function, wxLOG_COMPONENT).Log("%s", text);
}

wxString DateText(const wxDateTime& date) { return date.IsValid() ? date.FormatISODate() : wxString(); }

wxString DateTimeText(const wxDateTime& date) {
  return date.IsValid() ? date.FormatISOCombined(' ') : wxString();
}

wxDateTime ParseDate(const wxString& text) {
  wxDateTime date;
  if (!date.ParseISODate(text)) return wxDefaultDateTime;
  return date;
}

wxDateTime ParseDateTime(const wxString& text) {
  wxDateTime date;
  if (!date.ParseISOCombined(text, ' ')) return wxDefaultDateTime;
  return date;
}

namespace {

// The value of `count` decimal digits at `p`; -1 when one is not a digit.
template <class Char>
int Digits(const Char* p, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (p[i] < Char('0') || p[i] > Char('9')) return -1;
    value = value * 10 + (p[i] - Char('0'));
  }
  return value;
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The fields of a text of the fixed form YYYY-MM-DD HH:MM:SS.
struct Fields {
  int year, month, day, hour, minute, second;
  long Day() const { return year * 10000L + month * 100L + day; }
  long SecondOfDay() const { return hour * 3600L + minute * 60L + second; }
};

// Reads the `length` characters at `p` into `f`; false unless they have the
// fixed form with every field in range.
template <class Char>
bool ReadFields(const Char* p, size_t length, Fields& f) {
  if (length != 19 || p[4] != Char('-') || p[7] != Char('-') || p[10] != Char(' ') || p[13] != Char(':') ||
      p[16] != Char(':'))
    return false;
  f.year = Digits(p, 4);
  f.month = Digits(p + 5, 2);
  f.day = Digits(p + 8, 2);
  f.hour = Digits(p + 11, 2);
  f.minute = Digits(p + 14, 2);
  f.second = Digits(p + 17, 2);
  return f.year >= 1971 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
         f.day <= DaysInMonth(f.year, f.month) && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 &&
         f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

// True for the `length` characters at `p` of the fixed form YYYY-MM-DD
// with the date in range.
bool IsDateField(const char* p, size_t length) {
  if (length != 10 || p[4] != '-' || p[7] != '-') return false;
  const int year = Digits(p, 4), month = Digits(p + 5, 2), day = Digits(p + 8, 2);
  return year >= 1971 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day) {
  const int y = year - (month <= 2);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097LL + doe - 719468;
}

// The local clock's offset from UTC, in seconds east, at `t` (localtime_r,
// which reads no time-zone data once the zone is loaded).
bool LocalOffset(long long t, long& offset) {
  const time_t when = static_cast<time_t>(t);
  struct tm local {};
  if (localtime_r(&when, &local) == nullptr) return false;
  offset = local.tm_gmtoff;
  return true;
}

}  // namespace

bool DateTimeReader::ReadDay(int year, int month, int day) {
  // The UTC instant of the local midnight is the midnight of the same
  // fields in UTC less the offset in force then: the offset of the last
  // day read is tried first, then the one the clock shows at that guess.
  // The day is regular when the clock shows that same offset at its
  // midnight and at its last second.
  const long long fieldsAsUtc = DaysFromCivil(year, month, day) * 86400;
  long offset = offset_;
  for (int tries = 0; tries < 3; ++tries) {
    long at = 0;
    if (!LocalOffset(fieldsAsUtc - offset, at)) return false;
    if (at == offset) {
      long atEnd = 0;
      if (!LocalOffset(fieldsAsUtc - offset + 86399, atEnd) || atEnd != offset) return false;
      offset_ = offset;
      midnight_ = wxLongLong((fieldsAsUtc - offset) * 1000);
      return true;
    }
    offset = at;
  }
  return false;
}

wxDateTime DateTimeReader::Read(const wxString& text) {
  static_assert(sizeof(wxStringCharType) == sizeof(wchar_t), "wxString stores wide characters");
  Fields f;
  if (!ReadFields(text.wx_str(), text.length(), f)) return ParseDateTime(text);
  if (f.Day() != day_) {
    day_ = f.Day();
    // The toolkit reads the years that the C library's mktime covers
    // through it, as ReadDay does; other years by rules of its own.
    regularDay_ = f.year <= kLastMktimeYear && ReadDay(f.year, f.month, f.day);
  }
  if (!regularDay_) return ParseDateTime(text);
  return wxDateTime(midnight_ + wxLongLong(f.SecondOfDay() * 1000L));
}

wxDateTime DateTimeReader::Read(const char* text, size_t length) {
  Fields f;
  if (ReadFields(text, length, f) && f.Day() == day_ && regularDay_)
    return wxDateTime(midnight_ + wxLongLong(f.SecondOfDay() * 1000L));
  // Another day, a day whose offset changes, or another form of text
  // (bytes that are not UTF-8 are no date-time).
  wxString decoded;
  if (!Utf8ToText(text, length, decoded)) return wxDefaultDateTime;
  return Read(decoded);
}

bool IsDateTimeText(const char* text, size_t length) {
  Fields f;
  return ReadFields(text, length, f);
}

bool IsDateText(const char* text, size_t length) { return IsDateField(text, length); }

void ThrowDatabaseError(int code, const wxString& message) { throw wxSQLite3Exception(code, message); }

int FailureCode(const wxSQLite3Exception& e, int fallback) {
  // SQLite's primary result codes (the library's header cannot stand beside
  // wxSQLite3's).
  constexpr int kBusy = 5, kLocked = 6, kReadOnly = 8, kCorrupt = 11, kFull = 13, kNotADatabase = 26;
  switch (e.GetErrorCode()) {
    case kBusy:
    case kLocked:
      return NKE_ARCHIVE_BUSY;
    case kFull:
      return NKE_DISK_FULL;
    case kReadOnly:
      return NKE_ARCHIVE_READ_ONLY;
    case kCorrupt:
    case kNotADatabase:
      return NKE_ARCHIVE_DAMAGED;
    default:
      return fallback;
  }
}

int ReadFailureCode(const wxSQLite3Exception& e, int otherFailure) {
  // SQLite's primary result codes (the library's header cannot stand
  // beside wxSQLite3's).
  constexpr int kPerm = 3, kBusy = 5, kLocked = 6, kNoMem = 7, kInterrupt = 9, kCantOpen = 14, kAuth = 23;
  switch (e.GetErrorCode()) {
    case kPerm:
    case kBusy:
    case kLocked:
    case kInterrupt:
    case kCantOpen:
    case kAuth:
      return otherFailure;
    case kNoMem:
      return NKE_OUT_OF_MEMORY;
    default:
      return FailureCode(e, NKE_ARCHIVE_DAMAGED);
  }
}

wxArrayString RegistersWithData() {
  wxArrayString registers;
  const wxString dirPath = NKEStorage::GetCacheDir();
  wxLogNull quiet;
  wxDir dir(dirPath);
  if (!dir.IsOpened()) return registers;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name)) {
    const wxString extension = name.AfterLast('.');
    const wxString uniqnum = name.BeforeLast('.');
    if ((extension != "sq1" && extension != "sq2" && extension != "sq3") ||
        !NKEStorage::IsSafeUniqueNumber(uniqnum) || registers.Index(uniqnum) != wxNOT_FOUND)
      continue;
    const wxString path = dirPath + wxFILE_SEP_PATH + name;
    if (wxFileName::GetSize(path) == 0) continue;
    // A database in WAL mode is none of the archive's (OpenToLookAt).
    if (wxFileName::Exists(path + "-wal") || wxFileName::Exists(path + "-shm")) continue;
    bool holds = true;  // a file that cannot be read as a database: its content cannot be told
    try {
      wxSQLite3Database db;
      if (OpenToLookAt(db, path))
        holds = db.TableExists("cache") && !db.ExecuteQuery("SELECT 1 FROM cache LIMIT 1;").Eof();
    } catch (const wxSQLite3Exception&) {
    }
    if (holds) registers.Add(uniqnum);
  }
  registers.Sort();
  return registers;
}

bool RegistryDamaged(wxArrayString* registers) {
  const wxString path = NKEStorage::RegistryPath();
  if (wxFileExists(path)) {
    try {
      wxSQLite3Database db;
      Open(db, path, OpenMode::kExisting);
      if (db.TableExists("volumes")) return false;
    } catch (const wxSQLite3Exception&) {
      return false;  // not the lost registry: a failure of its own, reported where it is used
    }
  }
  const wxArrayString holding = RegistersWithData();
  if (registers) *registers = holding;
  return !holding.empty();
}

int RegisterHoldsData(const wxString& uniqnum) {
  const wxString path = NKEStorage::RegistryPath();
  if (!wxFileExists(path)) return 0;
  try {
    wxSQLite3Database db;
    try {
      Open(db, path, OpenMode::kExisting);
    } catch (const wxSQLite3Exception&) {
      return NKE_DB_ERROR;
    }
    try {
      if (!db.TableExists("volumes")) return 0;
      wxSQLite3Statement st =
          db.PrepareStatement("SELECT count(*) FROM volumes WHERE uniqnum=? AND iscached<>0;");
      st.Bind(1, uniqnum);
      wxSQLite3ResultSet rs = st.ExecuteQuery();
      return !rs.Eof() && rs.GetInt(0, 0) > 0 ? 1 : 0;
    } catch (const wxSQLite3Exception& e) {
      LogWarning("nkedb::RegisterHoldsData", "GLOBAL: Blad kwerendy SELECT:  " + e.GetMessage());
      return NKE_STATEMENT_ERROR;
    }
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

int CheckRegisterFiles(const wxString& uniqnum, wxString* file) {
  // A unique number that cannot name a file has no files: its opens fail
  // with their own code.
  if (!NKEStorage::IsSafeUniqueNumber(uniqnum)) return NKE_OK;
  int holds = -1;  // asked of the registry once a file is missing or empty
  for (const char* extension : {".sq1", ".sq2", ".sq3"}) {
    const wxString path = NKEStorage::CacheFilePath(uniqnum, extension);
    bool lost = !wxFileName::Exists(path) || (wxFileExists(path) && wxFileName::GetSize(path) == 0);
    if (!lost && wxFileExists(path)) {
      try {
        wxSQLite3Database db;
        Open(db, path, OpenMode::kExisting);
        lost = !db.TableExists("cache");
      } catch (const wxSQLite3Exception& e) {
        if (FailureCode(e, NKE_OK) == NKE_ARCHIVE_DAMAGED) {
          if (file) *file = path;
          return NKE_ARCHIVE_DAMAGED;
        }
        // Any other failure is met again, with its own code, where the
        // file is opened to be written.
      }
    }
    if (!lost) continue;
    if (holds < 0) holds = RegisterHoldsData(uniqnum);
    if (holds > 998) return holds;
    if (holds == 1) {
      if (file) *file = path;
      return NKE_ARCHIVE_DAMAGED;
    }
  }
  return NKE_OK;
}

namespace {

thread_local std::wstring t_damagedFile;

}  // namespace

void SetDamagedFile(const wxString& path) { t_damagedFile = path.ToStdWstring(); }

void RemoveDatabaseFile(const wxString& path) {
  wxLogNull quiet;
  for (const wxString& file : {path, path + "-journal"}) {
    if (wxFileExists(file)) wxRemoveFile(file);
  }
}

}  // namespace nkedb

namespace {

std::mutex g_cacheDirLock;
wxString& CacheDirStorage() {
  static wxString dir = "cache";
  return dir;
}

std::atomic<bool> g_readOnly{false};

// The log line of a registry that was lost while the archive holds data.
void LogLostRegistry(const char* function, const wxArrayString& registers) {
  nkedb::LogWarning(function,
                    "GLOBAL: Brak tabeli volumes w pliku rejestru, a katalog archiwum zawiera dane kas: " +
                        wxJoin(registers, ',', '\0'));
}

// Makes a rename in `dir` durable: a file created and renamed into its
// place is there after a power failure as well.
void SyncDirectory(const wxString& dir) {
  const std::string native = nkemedium::NativePath(dir);
  if (native.empty()) return;
  const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

NKEArchiveLock::NKEArchiveLock() : lock_(new ExclusiveFileLock) {
  const wxString dir = NKEStorage::GetCacheDir();
  if (!wxDirExists(dir)) return;  // no archive to guard
  int error = 0;
  switch (lock_->TryLock(nkemedium::NativePath(dir + wxFILE_SEP_PATH + kFileName), &error)) {
    case ExclusiveFileLock::Outcome::kHeld:
      result_ = NKE_OK;
      break;
    case ExclusiveFileLock::Outcome::kBusy:
      result_ = NKE_ARCHIVE_BUSY;
      break;
    case ExclusiveFileLock::Outcome::kFailed: {
      result_ = (error == EACCES || error == EPERM || error == EROFS) ? NKE_ARCHIVE_READ_ONLY : NKE_DB_ERROR;
      // The lock file is opened without following a link and made when it
      // is not there: what else stands there is named.
      const std::string native = nkemedium::NativePath(dir + wxFILE_SEP_PATH + kFileName);
      struct stat st {};
      if (!native.empty() && ::lstat(native.c_str(), &st) == 0) {
        const wxString shown = nkemedium::ShownPath(native);
        if (S_ISDIR(st.st_mode))
          problem_ =
              wxString::FromUTF8("plik blokady archiwum ") + shown + wxString::FromUTF8(" jest katalogiem");
        else if (S_ISLNK(st.st_mode))
          problem_ = wxString::FromUTF8("plik blokady archiwum ") + shown +
                     wxString::FromUTF8(" jest dowiązaniem symbolicznym");
      }
      break;
    }
  }
}

NKEArchiveLock::~NKEArchiveLock() = default;

void NKEStorage::SetReadOnly(bool readOnly) { g_readOnly.store(readOnly); }

bool NKEStorage::IsReadOnly() { return g_readOnly.load(); }

wxString NKEStorage::DamagedFile() { return wxString(nkedb::t_damagedFile); }

wxString NKEStorage::DamagedFileText(const wxString& path, bool ofRegister, const wxString& registerName) {
  wxFileName file(path);
  file.MakeAbsolute();
  wxString text =
      wxString(L"Plik archiwum „") + ShownName(file.GetFullPath()) + wxString(L"” jest uszkodzony");
  if (ofRegister && !registerName.empty())
    text += wxString(L": nie można odczytać danych kasy ") + registerName;
  text += wxString(L". Przywróć archiwum (katalog cache) z kopii zapasowej");
  if (!ofRegister)
    return text + wxString(
                      L" albo, gdy kopii zapasowej nie ma, opróżnij katalog cache i dodaj ponownie "
                      L"wszystkie nośniki.");
  const wxString which = registerName.empty() ? wxString(L"tę kasę") : wxString(L"kasę ") + registerName;
  return text + wxString(L" albo usuń ") + which +
         wxString(L" przyciskiem „Usuń” i dodaj ponownie jej nośniki.");
}

wxString NKEStorage::CacheReadErrorText(int code) {
  return wxString::Format(wxString::FromUTF8("Błąd pamięci cache - kod: %d."), code) +
         wxString(L" Nie można odczytać z archiwum (katalog cache) listy kas i ich nośników.");
}

wxString NKEStorage::FailureReason(int code) {
  switch (code) {
    case NKE_ARCHIVE_BUSY:
      return wxString::FromUTF8("archiwum jest używane przez inny program");
    case NKE_VOLUME_LOADED:
      return wxString::FromUTF8("dane tego nośnika są już w archiwum");
    case NKE_DISK_FULL:
      return wxString::FromUTF8("brak miejsca na dysku");
    case NKE_ARCHIVE_READ_ONLY:
      if (!CacheDirWritable())
        return wxString(L"katalog archiwum „") + ShownName(nkedb::AbsoluteCacheDir()) +
               wxString(L"” jest tylko do odczytu");
      return wxString::FromUTF8("plik bazy danych archiwum jest tylko do odczytu");
    case NKE_ARCHIVE_DAMAGED:
      return wxString::FromUTF8("plik bazy danych archiwum jest uszkodzony");
    default:
      return wxString();
  }
}

void NKEStorage::SetCacheDir(const wxString& dir) {
  std::lock_guard<std::mutex> lock(g_cacheDirLock);
  CacheDirStorage() = wxString(dir.wc_str());  // an unshared copy
}

bool NKEStorage::CacheDirWritable() {
  const std::string dir = nkemedium::NativePath(nkedb::AbsoluteCacheDir());
  return !nkefault::DirectoryReadOnly(dir) && ::access(dir.c_str(), W_OK) == 0;
}

wxString NKEStorage::GetCacheDir() {
  std::lock_guard<std::mutex> lock(g_cacheDirLock);
  return wxString(CacheDirStorage().wc_str());
}

// The registry bears the one name that IsSafeUniqueNumber refuses to every
// register, so no register's database can be the registry.
wxString NKEStorage::RegistryPath() {
  return GetCacheDir() + wxFILE_SEP_PATH + kReservedUniqueNumber + ".sq3";
}

wxString NKEStorage::CacheFilePath(const wxString& uniqnum, const wxString& extension) {
  if (!IsSafeUniqueNumber(uniqnum)) return wxString();
  return GetCacheDir() + wxFILE_SEP_PATH + uniqnum + extension;
}

int NKEStorage::CreateMainTables(wxSQLite3Database& db) {
  static const char* const kFunction = "NKEStorage::CreateMainTables";
  try {
    if (!db.TableExists("volumes")) {
      // A registry without its table while registers hold data was lost: a
      // new one would forget every volume.
      const wxArrayString registers = nkedb::RegistersWithData();
      if (!registers.empty()) {
        LogLostRegistry(kFunction, registers);
        return NKE_ARCHIVE_DAMAGED;
      }
      if (IsReadOnly()) return NKE_REGISTRY_CREATED;  // empty, and left as it is
      db.ExecuteUpdate(nkedb::kCreateVolumes);
      return NKE_REGISTRY_CREATED;
    }
  } catch (const wxSQLite3Exception& e) {
    nkedb::LogWarning(kFunction, "GLOBAL: Blad tworzenia tabeli volumes:  " + e.GetMessage());
    return nkedb::FailureCode(e, NKE_DB_ERROR);
  }
  if (IsReadOnly()) return NKE_OK;  // an older registry is read as it is
  // Registries of older versions lack the last two columns; their rows read
  // NULL there.
  static const char* const kUpgrades[][2] = {
      {"SELECT flags FROM volumes LIMIT 1", "ALTER TABLE volumes ADD COLUMN flags INTEGER;"},
      {"SELECT path FROM volumes LIMIT 1", "ALTER TABLE volumes ADD COLUMN path TEXT;"},
  };
  for (const auto& upgrade : kUpgrades) {
    try {
      db.ExecuteQuery(upgrade[0]);
    } catch (const wxSQLite3Exception& probe) {
      // Only a missing column makes an older registry; any other failure
      // (a damaged page, a lock) is the registry's own, and nothing is
      // written into it.
      constexpr int kError = 1;  // SQLITE_ERROR: no such column
      if (probe.GetErrorCode() != kError) {
        nkedb::LogWarning(kFunction,
                          "GLOBAL: Blad tworzenia tabeli volumes (update):  " + probe.GetMessage());
        return nkedb::FailureCode(probe, NKE_DB_ERROR);
      }
      try {
        db.ExecuteUpdate(upgrade[1]);
      } catch (const wxSQLite3Exception& e) {
        nkedb::LogWarning(kFunction, "GLOBAL: Blad tworzenia tabeli volumes (update):  " + e.GetMessage());
        return nkedb::FailureCode(e, NKE_DB_ERROR);
      }
    }
  }
  return NKE_OK;
}

int nkedb::OpenRegistry(wxSQLite3Database& db, const char* function) {
  // A registry that is gone while registers hold data is not made anew.
  if (!wxFileExists(NKEStorage::RegistryPath())) {
    const wxArrayString registers = RegistersWithData();
    if (!registers.empty()) {
      LogLostRegistry(function, registers);
      return NKE_ARCHIVE_DAMAGED;
    }
  }
  Open(db, NKEStorage::RegistryPath());
  return NKE_OK;
}

int nkedb::OpenRegistryForAdd(wxSQLite3Database& db) {
  try {
    nkefault::DatabaseOperation();
    const int opened = OpenRegistry(db, "nkedb::OpenRegistryForAdd");
    if (opened != NKE_OK) return opened;
  } catch (const wxSQLite3Exception&) {
    return NKE_DB_ERROR;
  }
  return NKEStorage::CreateMainTables(db);
}

int NKEStorage::CreateDBFile(const wxString& uniqnum, const wxString& extension,
                             const wxString& createStatement) {
  static const char* const kFunction = "NKEStorage::CreateDBFile";
  const char* const kCreateText = "Blad tworzenia tabeli cache:  ";
  try {
    const wxString path = CacheFilePath(uniqnum, extension);
    if (path.empty()) return NKE_DB_ERROR;
    if (wxFileName::Exists(path)) {
      // An existing file keeps its table; one without gets it.
      wxSQLite3Database db;
      try {
        nkedb::Open(db, path, nkedb::OpenMode::kExisting);
      } catch (const wxSQLite3Exception&) {
        return NKE_DB_ERROR;
      }
      try {
        if (!db.TableExists("cache")) db.ExecuteUpdate(createStatement);
      } catch (const wxSQLite3Exception& e) {
        nkedb::LogWarning(kFunction, kCreateText + e.GetMessage());
        return nkedb::FailureCode(e, NKE_DB_ERROR);
      }
      return NKE_OK;
    }
    if (IsReadOnly()) return NKE_DB_ERROR;
    // A new database is made complete, table and all, under a name of its
    // own and then renamed into its place: a failed or killed add leaves no
    // empty or half-made file where the register's database belongs. A
    // file of that name left by a killed add is made afresh.
    const wxString made = path + ".new";
    nkedb::RemoveDatabaseFile(made);
    int rc = NKE_OK;
    {
      wxSQLite3Database db;
      try {
        nkedb::Open(db, made, nkedb::OpenMode::kCreate);
      } catch (const wxSQLite3Exception& e) {
        rc = nkedb::FailureCode(e, NKE_DB_ERROR);
      }
      if (rc == NKE_OK) {
        try {
          db.ExecuteUpdate(createStatement);
        } catch (const wxSQLite3Exception& e) {
          nkedb::LogWarning(kFunction, kCreateText + e.GetMessage());
          rc = nkedb::FailureCode(e, NKE_DB_ERROR);
        }
      }
    }
    if (rc == NKE_OK) {
      if (std::rename(nkemedium::NativePath(made).c_str(), nkemedium::NativePath(path).c_str()) != 0)
        rc = (errno == EACCES || errno == EPERM || errno == EROFS) ? NKE_ARCHIVE_READ_ONLY : NKE_DB_ERROR;
      else
        SyncDirectory(GetCacheDir());
    }
    if (rc != NKE_OK) nkedb::RemoveDatabaseFile(made);
    return rc;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

int NKEStorage::CreateCacheFiles(const wxString& uniqnum) {
  // Nothing is made over a register's database that is damaged, or lost
  // while the registry says the register holds data.
  wxString damaged;
  const int checked = nkedb::CheckRegisterFiles(uniqnum, &damaged);
  if (checked == NKE_ARCHIVE_DAMAGED)
    nkedb::LogWarning("NKEStorage::CreateCacheFiles", "GLOBAL: Uszkodzony plik bazy danych: " + damaged);
  if (checked != NKE_OK) return checked;
  const struct {
    const char* extension;
    const char* create;
  } files[] = {
      {".sq1", nkedb::kCreateDocuments}, {".sq2", nkedb::kCreateItems}, {".sq3", nkedb::kCreateReports}};
  for (const auto& f : files) {
    const int rc = CreateDBFile(uniqnum, f.extension, f.create);
    if (rc != NKE_OK) return rc;
  }
  return NKE_OK;
}
