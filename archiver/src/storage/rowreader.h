// Rows of the archive's list queries, read through the SQLite library's own
// calls on a connection that wxSQLite3 opened. The library's header and
// wxSQLite3's define the same names and cannot both be included in one
// file; this header includes neither, so it may stand beside either.
#pragma once

#include "nkestorage_db.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nkedb {

// One statement on the open connection `connection`
// (wxSQLite3Database::GetDatabaseHandle), for the queries that read many
// rows: a column is read with one library call, and a text is decoded from
// UTF-8 once, into a buffer the reader keeps, and copied from there into the
// wxString it ends in. Values are read as wxSQLite3ResultSet reads them: Int
// gives `nullValue` for NULL, Text an empty text for NULL, and a text ends at
// its first NUL byte. Every failure throws wxSQLite3Exception with the
// library's code and message, as the wxSQLite3 calls do: a failed prepare or
// step never reads as the end of the rows. What a damaged database can give
// in place of a value the archive wrote is damage too, never a value: a text
// that is not well-formed UTF-8, a date-time that is NULL or not of the
// archive's form (Damaged). The destructor finalizes the statement; the
// reader must go before its connection closes.
class RowReader {
 public:
  RowReader(void* connection, const wxString& sql);
  ~RowReader();
  RowReader(const RowReader&) = delete;
  RowReader& operator=(const RowReader&) = delete;

  // Parameters, numbered from 1, bound before the first Next.
  void Bind(int parameter, const wxString& text);
  void Bind(int parameter, int value);

  // Steps to the next row; false after the last.
  bool Next();
  // The index of the result column `name` (letter case aside); throws when
  // there is none. FindColumn: -1 when there is none.
  int Column(const char* name) const;
  int FindColumn(const char* name) const;

  bool IsNull(int column) const;
  int Int(int column, int nullValue) const;
  // Throws Damaged for bytes that are not well-formed UTF-8.
  wxString Text(int column);
  // The column's text, a date-time of the archive's fixed form, read by
  // `dates` without making a wxString of it first. Throws Damaged for NULL
  // and for a text that does not read as a date-time.
  wxDateTime DateTime(int column, DateTimeReader& dates);

  // Throws wxSQLite3Exception with SQLite's code of a damaged database
  // (SQLITE_CORRUPT) and a message naming the column and `what` it holds.
  [[noreturn]] void Damaged(int column, const char* what) const;

 private:
  [[noreturn]] void Fail(int code) const;

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::vector<wchar_t> wide_;  // a text's characters on their way into a wxString
};

}  // namespace nkedb
