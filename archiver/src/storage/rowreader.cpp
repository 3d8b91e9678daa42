// Rows of a list query through the SQLite library's own calls.
#include "rowreader.h"

#include "nkestorage_db.h"
#include "utf8text.h"

#include <sqlite3.h>

#include <cstring>

namespace nkedb {

// Only the first statement in `sql` is prepared. Its UTF-8 byte length is passed, so SQLite reads
// no further than the buffer. A failed prepare throws from here, so no reader is ever left without
// its statement.
RowReader::RowReader(void* connection, const wxString& sql) : db_(static_cast<sqlite3*>(connection)) {
  if (db_ == nullptr) ThrowDatabaseError(SQLITE_MISUSE, "the database is not open");
  const wxScopedCharBuffer text = sql.utf8_str();
  const int rc = sqlite3_prepare_v2(db_, text.data(), static_cast<int>(text.length()), &statement_, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
}

// Finalizing also releases the statement's bound texts and any read that is still in progress.
RowReader::~RowReader() { sqlite3_finalize(statement_); }

// sqlite3_errmsg gives the message of the latest failed call on the connection, so Fail must come
// straight after the call whose code it reports.
void RowReader::Fail(int code) const { ThrowDatabaseError(code, wxString::FromUTF8(sqlite3_errmsg(db_))); }

void RowReader::Bind(int parameter, const wxString& text) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, because `bytes` is freed when Bind returns.
  const int rc = sqlite3_bind_text(statement_, parameter, bytes.data(), static_cast<int>(bytes.length()),
                                   SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Fail(rc);
}

void RowReader::Bind(int parameter, int value) {
  const int rc = sqlite3_bind_int(statement_, parameter, value);
  if (rc != SQLITE_OK) Fail(rc);
}

bool RowReader::Next() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Fail never returns, so no value is needed after it.
  Fail(rc);
}

// A plain scan of the result columns that compares ASCII letters without case. Of two columns with
// the same name, the first one wins.
int RowReader::FindColumn(const char* name) const {
  const int count = sqlite3_column_count(statement_);
  for (int i = 0; i < count; ++i) {
    const char* column = sqlite3_column_name(statement_, i);
    if (column != nullptr && sqlite3_stricmp(column, name) == 0) return i;
  }
  return -1;
}

int RowReader::Column(const char* name) const {
  const int column = FindColumn(name);
  if (column < 0) ThrowDatabaseError(SQLITE_ERROR, wxString("no result column ") + name);
  return column;
}

void RowReader::Damaged(int column, const char* what) const {
  const char* name = sqlite3_column_name(statement_, column);
  ThrowDatabaseError(SQLITE_CORRUPT, wxString::Format("damaged row: column %s holds %s",
                                                      wxString::FromUTF8(name ? name : "?"), what));
}

bool RowReader::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

int RowReader::Int(int column, int nullValue) const {
  // NULL is told apart by its type, because sqlite3_column_int gives 0 for NULL, the same as a
  // stored 0.
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return nullValue;
  return sqlite3_column_int(statement_, column);
}

namespace {

// The column's bytes as wxSQLite3ResultSet::GetString reads them: the text
// ends at its first NUL byte. Sets `length`; null for NULL.
const char* ColumnBytes(sqlite3_stmt* statement, int column, size_t& length) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int count = sqlite3_column_bytes(statement, column);
  // sqlite3_column_text comes before sqlite3_column_bytes, so the count is that of the text form.
  // For example, "ab\0cd" has a count of 5 but a length of 2.
  length = bytes == nullptr || count <= 0 ? 0 : strnlen(bytes, static_cast<size_t>(count));
  return bytes;
}

}  // namespace

wxString RowReader::Text(int column) {
  size_t length = 0;
  const char* bytes = ColumnBytes(statement_, column, length);
  // NULL and an empty text both end here, and neither touches `wide_`.
  if (length == 0) return wxString();
  // One wchar_t per byte is the most a UTF-8 text can decode to. The buffer is kept across rows
  // and only grows.
  if (wide_.size() < length) wide_.resize(length);
  const long n = DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes), length, wide_.data());
  // The archive writes only well-formed UTF-8.
  if (n < 0) Damaged(column, "a text that is not UTF-8");
  return wxString(wide_.data(), static_cast<size_t>(n));
}

wxDateTime RowReader::DateTime(int column, DateTimeReader& dates) {
  size_t length = 0;
  const char* bytes = ColumnBytes(statement_, column, length);
  // The archive writes a date-time in every row.
  const wxDateTime read = length == 0 ? wxDateTime() : dates.Read(bytes, length);
  if (!read.IsValid()) Damaged(column, "no date and time");
  return read;
}

}  // namespace nkedb
