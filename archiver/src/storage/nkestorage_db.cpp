// The archive databases: file locations, connections, schema creation and
// the upgrade of older registries.
//
// Opening convention of every database operation: a stack database object
// (allocation failure: 1999), Open with an empty key and a busy time-out of
// 60000 ms (failure: 1002), CreateMainTables first for the registry look-ups
// and updates, the statements inside a catch of wxSQLite3Exception, and the
// object destroyed (the file closed) before the operation returns.
#include "nkestorage.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"
#include "uniquenumber.h"

#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <mutex>
#include <new>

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

void Open(wxSQLite3Database& db, const wxString& path) {
  db.Open(path, wxString());
  db.SetBusyTimeout(NKEStorage::kBusyTimeoutMs);
}

void OpenCache(wxSQLite3Database& db, const wxString& uniqnum, const wxString& extension) {
  const wxString path = NKEStorage::CacheFilePath(uniqnum, extension);
  if (path.empty()) throw wxSQLite3Exception(WXSQLITE_ERROR, "the unique number cannot name a database file");
  Open(db, path);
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

}  // namespace

wxDateTime DateTimeReader::Read(const wxString& text) {
  static_assert(sizeof(wxStringCharType) == sizeof(wchar_t), "wxString stores wide characters");
  Fields f;
  if (!ReadFields(text.wx_str(), text.length(), f)) return ParseDateTime(text);
  if (f.Day() != day_) {
    const wxString date = text.Left(10);
    const wxDateTime start = ParseDateTime(date + L" 00:00:00");
    const wxDateTime end = ParseDateTime(date + L" 23:59:59");
    day_ = f.Day();
    regularDay_ = start.IsValid() && end.IsValid() && end.GetValue() - start.GetValue() == 86399 * 1000L;
    midnight_ = regularDay_ ? start.GetValue() : wxLongLong(0);
  }
  if (!regularDay_) return ParseDateTime(text);
  return wxDateTime(midnight_ + wxLongLong(f.SecondOfDay() * 1000L));
}

wxDateTime DateTimeReader::Read(const char* text, size_t length) {
  Fields f;
  if (ReadFields(text, length, f) && f.Day() == day_ && regularDay_)
    return wxDateTime(midnight_ + wxLongLong(f.SecondOfDay() * 1000L));
  // Another day, a day whose offset changes, or another form of text.
  return Read(wxString::FromUTF8(text, length));
}

void ThrowDatabaseError(int code, const wxString& message) { throw wxSQLite3Exception(code, message); }

}  // namespace nkedb

namespace {

std::mutex g_cacheDirLock;
wxString& CacheDirStorage() {
  static wxString dir = "cache";
  return dir;
}

}  // namespace

void NKEStorage::SetCacheDir(const wxString& dir) {
  std::lock_guard<std::mutex> lock(g_cacheDirLock);
  CacheDirStorage() = wxString(dir.wc_str());  // an unshared copy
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
      db.ExecuteUpdate(nkedb::kCreateVolumes);
      return NKE_REGISTRY_CREATED;
    }
  } catch (const wxSQLite3Exception& e) {
    nkedb::LogWarning(kFunction, "GLOBAL: Blad tworzenia tabeli volumes:  " + e.GetMessage());
    return NKE_DB_ERROR;
  }
  // Registries of older versions lack the last two columns; their rows read
  // NULL there.
  static const char* const kUpgrades[][2] = {
      {"SELECT flags FROM volumes LIMIT 1", "ALTER TABLE volumes ADD COLUMN flags INTEGER;"},
      {"SELECT path FROM volumes LIMIT 1", "ALTER TABLE volumes ADD COLUMN path TEXT;"},
  };
  for (const auto& upgrade : kUpgrades) {
    try {
      db.ExecuteQuery(upgrade[0]);
    } catch (const wxSQLite3Exception&) {
      try {
        db.ExecuteUpdate(upgrade[1]);
      } catch (const wxSQLite3Exception& e) {
        nkedb::LogWarning(kFunction, "GLOBAL: Blad tworzenia tabeli volumes (update):  " + e.GetMessage());
        return NKE_DB_ERROR;
      }
    }
  }
  return NKE_OK;
}

int nkedb::OpenRegistryForAdd(wxSQLite3Database& db) {
  try {
    nkefault::DatabaseOperation();
    Open(db, NKEStorage::RegistryPath());
  } catch (const wxSQLite3Exception&) {
    return NKE_DB_ERROR;
  }
  return NKEStorage::CreateMainTables(db);
}

int NKEStorage::CreateDBFile(const wxString& uniqnum, const wxString& extension,
                             const wxString& createStatement) {
  try {
    wxSQLite3Database db;
    try {
      nkedb::OpenCache(db, uniqnum, extension);
    } catch (const wxSQLite3Exception&) {
      return NKE_DB_ERROR;
    }
    try {
      if (!db.TableExists("cache")) db.ExecuteUpdate(createStatement);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning("NKEStorage::CreateDBFile", "Blad tworzenia tabeli cache:  " + e.GetMessage());
      return NKE_DB_ERROR;
    }
    return NKE_OK;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

int NKEStorage::CreateCacheFiles(const wxString& uniqnum) {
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
