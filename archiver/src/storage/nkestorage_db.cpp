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
