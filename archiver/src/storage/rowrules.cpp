// The scan of an archive table for a row holding a value the archive never
// writes (rowrules.h), through the SQLite library's own calls: one statement
// over every row, each value looked at in its stored form, no text made of
// it but a stored summary's.
#include "rowrules.h"

#include "documentrecords.h"
#include "nkestorage_db.h"
#include "utf8text.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nkedb {

namespace {

// What a column holds in every row the archive writes.
enum class Value {
  kInt32,         // a 32-bit integer
  kNotNegative,   // an integer of 0 or more
  kFlag,          // 0 or 1
  kByte,          // 0 to 255
  kDocumentType,  // -1 to 255
  kCacheState,    // 0, 1 or 2
  kText,          // well-formed UTF-8 without a NUL byte
  kName,          // kText, not empty
  kDateTime,      // YYYY-MM-DD HH:MM:SS
  kDate,          // YYYY-MM-DD
  kSummary,       // kText: empty, or a summary that reads
};

struct ColumnRule {
  const char* column;
  Value value;
  // NULL allowed, and the column may be missing (a column an upgrade adds).
  bool added = false;
};

const ColumnRule kVolumes[] = {
    {"uniqnum", Value::kName},    {"volumeid", Value::kInt32},      {"numfrom", Value::kInt32},
    {"numto", Value::kInt32},     {"datefrom", Value::kDate},       {"dateto", Value::kDate},
    {"isclosed", Value::kByte},   {"iscached", Value::kCacheState}, {"flags", Value::kInt32, true},
    {"path", Value::kText, true},
};
const ColumnRule kDocuments[] = {
    {"volumeid", Value::kInt32},     {"doctype", Value::kDocumentType}, {"docnumber", Value::kInt32},
    {"data", Value::kDateTime},      {"filename", Value::kName},        {"offset", Value::kNotNegative},
    {"length", Value::kNotNegative}, {"cancelled", Value::kFlag},
};
const ColumnRule kSaleLines[] = {
    {"volumeid", Value::kInt32}, {"towar", Value::kText},      {"stawka", Value::kByte},
    {"data", Value::kDateTime},  {"parnumber", Value::kInt32}, {"parline", Value::kText},
    {"filename", Value::kName},  {"isfv", Value::kFlag},       {"cancelled", Value::kFlag},
};
const ColumnRule kReports[] = {
    {"volumeid", Value::kInt32},     {"doctype", Value::kInt32},      {"subdoctype", Value::kInt32},
    {"docnumber", Value::kInt32},    {"data", Value::kDateTime},      {"filename", Value::kName},
    {"offset", Value::kNotNegative}, {"length", Value::kNotNegative}, {"recdata", Value::kSummary},
    {"rectxt", Value::kText},
};

struct TableRules {
  const char* table;
  const ColumnRule* columns;
  size_t count;
};

// The one rule of the registry as a whole: a row belongs to a register.
const ColumnRule kVolumesOwned[] = {{"uniqnum", Value::kName}};

TableRules RulesOf(Contents contents) {
  switch (contents) {
    case Contents::kRegistry:
      return {"volumes", kVolumesOwned, 1};
    case Contents::kDocuments:
      return {"cache", kDocuments, sizeof kDocuments / sizeof kDocuments[0]};
    case Contents::kSaleLines:
      return {"cache", kSaleLines, sizeof kSaleLines / sizeof kSaleLines[0]};
    case Contents::kReports:
      break;
  }
  return {"cache", kReports, sizeof kReports / sizeof kReports[0]};
}

// The statement on `db`, finalized when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  [[noreturn]] void Fail(int rc) const { ThrowDatabaseError(rc, wxString::FromUTF8(sqlite3_errmsg(db_))); }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

bool InRange(sqlite3_int64 v, sqlite3_int64 low, sqlite3_int64 high) { return v >= low && v <= high; }

// True when the `length` bytes at `p` are well-formed UTF-8 (as IsUtf8
// reads it) without a NUL byte; `nul` is set when there is a NUL. Runs of
// ASCII without a NUL, nearly all of every text the archive stores, are
// passed eight bytes at a time.
bool TextBytesRead(const unsigned char* p, size_t length, bool& nul) {
  constexpr uint64_t kHigh = 0x8080808080808080ULL, kLow = 0x0101010101010101ULL;
  nul = false;
  size_t i = 0;
  while (i < length) {
    if (i + 8 <= length) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      // No byte with its top bit set, and no zero byte.
      if (((word | ((word - kLow) & ~word)) & kHigh) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned c = p[i];
    if (c == 0) {
      nul = true;
      return false;
    }
    if (c < 0x80) {
      ++i;
      continue;
    }
    // One multi-byte sequence: its length from the lead byte.
    const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (n > length - i || !IsUtf8(p + i, n)) return false;
    i += n;
  }
  return true;
}

// What the value `v` holds when it breaks `rule`; empty when it keeps it.
wxString Broken(sqlite3_value* v, const ColumnRule& rule) {
  const int type = sqlite3_value_type(v);
  if (type == SQLITE_NULL) return rule.added ? wxString() : wxString("NULL");
  switch (rule.value) {
    case Value::kText:
    case Value::kName:
    case Value::kDateTime:
    case Value::kDate:
    case Value::kSummary: {
      if (type == SQLITE_INTEGER) return "an integer";
      if (type == SQLITE_FLOAT) return "a real number";
      if (type == SQLITE_BLOB) return "a blob";
      const auto* bytes = sqlite3_value_text(v);
      const size_t length = static_cast<size_t>(sqlite3_value_bytes(v));
      bool nul = false;
      if (!TextBytesRead(bytes, length, nul))
        return nul ? "a text with a NUL byte" : "a text that is not UTF-8";
      const char* text = reinterpret_cast<const char*>(bytes);
      if (rule.value == Value::kName && length == 0) return "an empty text";
      if (rule.value == Value::kDateTime && !IsDateTimeText(text, length)) return "no date and time";
      if (rule.value == Value::kDate && !IsDateText(text, length)) return "no date";
      if (rule.value == Value::kSummary && length > 0) {
        documentLine summary;
        if (summary.FromSummary(wxString::FromUTF8(text, length)) != 0) return "a summary that does not read";
      }
      return wxString();
    }
    default:
      break;
  }
  if (type == SQLITE_FLOAT) return "a real number";
  if (type == SQLITE_BLOB) return "a blob";
  if (type != SQLITE_INTEGER) return "a text";
  const sqlite3_int64 n = sqlite3_value_int64(v);
  bool kept = true;
  switch (rule.value) {
    case Value::kInt32:
      kept = InRange(n, INT32_MIN, INT32_MAX);
      break;
    case Value::kNotNegative:
      kept = n >= 0;
      break;
    case Value::kFlag:
      kept = InRange(n, 0, 1);
      break;
    case Value::kByte:
      kept = InRange(n, 0, 255);
      break;
    case Value::kDocumentType:
      kept = InRange(n, -1, 255);
      break;
    default:
      kept = InRange(n, 0, 2);
      break;
  }
  return kept ? wxString() : wxString::Format("%lld", static_cast<long long>(n));
}

// The first row that `sql` ("SELECT rowid,* FROM <table> ...", its one
// parameter, when it has one, bound to `uniqnum`) gives on `db` against
// `rules`, as FirstImpossibleRow tells it; empty when none or without the
// table.
wxString FirstRowAgainst(sqlite3* db, const TableRules& rules, bool reports, const std::string& sql,
                         const wxString& uniqnum) {
  if (db == nullptr) ThrowDatabaseError(SQLITE_MISUSE, "the database is not open");
  {
    Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1;");
    sqlite3_bind_text(exists.get(), 1, rules.table, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(exists.get());
    if (rc == SQLITE_DONE) return wxString();  // no table, no row
    if (rc != SQLITE_ROW) exists.Fail(rc);
  }
  const Statement rows(db, sql.c_str());
  sqlite3_stmt* st = rows.get();
  if (sqlite3_bind_parameter_count(st) > 0) {
    const wxScopedCharBuffer text = uniqnum.utf8_str();
    const int rc = sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.length()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) rows.Fail(rc);
  }
  // The result column of each rule, by name (-1: missing).
  std::vector<int> columns(rules.count, -1);
  const int count = sqlite3_column_count(st);
  for (size_t r = 0; r < rules.count; ++r) {
    for (int c = 1; c < count; ++c) {
      const char* name = sqlite3_column_name(st, c);
      if (name != nullptr && sqlite3_stricmp(name, rules.columns[r].column) == 0) columns[r] = c;
    }
    if (columns[r] < 0 && !rules.columns[r].added)
      return wxString::Format("damaged table: table %s has no column %s", rules.table,
                              rules.columns[r].column);
  }
  int doctype = -1, subdoctype = -1;  // the report rules' pair
  if (reports) {
    for (size_t r = 0; r < rules.count; ++r) {
      if (std::strcmp(rules.columns[r].column, "doctype") == 0) doctype = columns[r];
      if (std::strcmp(rules.columns[r].column, "subdoctype") == 0) subdoctype = columns[r];
    }
  }
  for (;;) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return wxString();
    if (rc != SQLITE_ROW) rows.Fail(rc);
    const auto fault = [&](const char* column, const wxString& what) {
      return wxString::Format("damaged row: column %s holds %s (row %lld of table %s)", column, what,
                              static_cast<long long>(sqlite3_column_int64(st, 0)), rules.table);
    };
    for (size_t r = 0; r < rules.count; ++r) {
      if (columns[r] < 0) continue;
      const wxString broken = Broken(sqlite3_column_value(st, columns[r]), rules.columns[r]);
      if (!broken.empty()) return fault(rules.columns[r].column, broken);
    }
    if (doctype >= 0) {
      // A daily report is document type 3 of subtype 0; the other reports
      // are administrative documents (type 0) of subtypes 1 to 3.
      const sqlite3_int64 type = sqlite3_column_int64(st, doctype);
      const sqlite3_int64 subtype = sqlite3_column_int64(st, subdoctype);
      if (type != 0 && type != 3)
        return fault("doctype", wxString::Format("%lld", static_cast<long long>(type)));
      if (type == 3 ? subtype != 0 : !InRange(subtype, 1, 3))
        return fault("subdoctype",
                     wxString::Format("%lld for document type %lld", static_cast<long long>(subtype),
                                      static_cast<long long>(type)));
    }
  }
}

}  // namespace

wxString FirstImpossibleRow(void* connection, Contents contents) {
  const TableRules rules = RulesOf(contents);
  return FirstRowAgainst(static_cast<sqlite3*>(connection), rules, contents == Contents::kReports,
                         std::string("SELECT rowid,* FROM ") + rules.table + ";", wxString());
}

wxString FirstImpossibleVolumeRow(void* connection, const wxString& uniqnum) {
  const TableRules rules{"volumes", kVolumes, sizeof kVolumes / sizeof kVolumes[0]};
  return FirstRowAgainst(static_cast<sqlite3*>(connection), rules, false,
                         "SELECT rowid,* FROM volumes WHERE uniqnum=?1;", uniqnum);
}

}  // namespace nkedb
