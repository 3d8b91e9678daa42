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

#include <wx/longlong.h>
#include <wx/string.h>

class wxDateTime;
class wxSQLite3Database;

namespace nkedb {

extern const char* const kCreateVolumes;
extern const char* const kCreateDocuments;
extern const char* const kCreateItems;
extern const char* const kCreateReports;

// Schema names under which OpenCacheSet attaches .sq2 and .sq3.
extern const char* const kItemsSchema;    // "items"
extern const char* const kReportsSchema;  // "reports"

// Opens (creating when absent) the database file `path` with an empty key
// and the busy time-out. Throws wxSQLite3Exception.
void Open(wxSQLite3Database& db, const wxString& path);

// Opens the register's cache database <uniqnum><extension>. Throws
// wxSQLite3Exception, also when the unique number may not name a file.
void OpenCache(wxSQLite3Database& db, const wxString& uniqnum, const wxString& extension);

// Opens the register's .sq1 as the main database and attaches .sq2 and .sq3
// under kItemsSchema and kReportsSchema on the same connection, so that one
// transaction spans the three files and commits them together or not at all.
// Throws wxSQLite3Exception.
void OpenCacheSet(wxSQLite3Database& db, const wxString& uniqnum);

// Opens the registry for a step of an add (a counted fault point) and makes
// sure of its table: NKE_OK, NKE_REGISTRY_CREATED (empty registry), NKE_DB_ERROR
// when it does not open (not logged) or the code of CreateMainTables.
[[nodiscard]] int OpenRegistryForAdd(wxSQLite3Database& db);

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
// the C library's mktime about every row. A text of the fixed form
// YYYY-MM-DD HH:MM:SS with fields in range is read digit by digit; the local
// midnight of its day is worked out once (through ParseDateTime) and the
// time of day is added to it in seconds. A day on which the clock's offset
// changes (summer time), and any other text, go through ParseDateTime.
class DateTimeReader {
 public:
  wxDateTime Read(const wxString& text);
  // The same for the text's UTF-8 bytes (`length` of them at `text`).
  wxDateTime Read(const char* text, size_t length);

 private:
  // The day of the last fixed-form text read (year * 10000 + month * 100 +
  // day; 0 for none), whether its offset is the same all day, and its
  // local midnight in milliseconds.
  long day_ = 0;
  bool regularDay_ = false;
  wxLongLong midnight_;
};

// Throws wxSQLite3Exception(code, message): for the code that reads rows
// through the SQLite library's own calls (rowreader.h), whose header cannot
// stand beside wxSQLite3's.
[[noreturn]] void ThrowDatabaseError(int code, const wxString& message);

}  // namespace nkedb
