// The scan of an archive table for a row holding a value the archive never
// writes (rowrules.h), through the SQLite library's own calls: one statement
// over every row that gives only a row breaking a rule, the rules applied by
// an SQL function of the scan's own where SQLite decodes each row (no row is
// handed out to be read), each value looked at in its stored form, no text
// made of it but a stored summary's.
#include "rowrules.h"

#include "documentrecords.h"
#include "nkestorage_db.h"
#include "utf8text.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <new>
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

constexpr uint64_t kHigh = 0x8080808080808080ULL, kLow = 0x0101010101010101ULL;

// The top bit of each byte of `word` that is 0x80 or above or zero.
inline uint64_t NotPlainBytes(uint64_t word) { return (word | ((word - kLow) & ~word)) & kHigh; }

// True when the `length` bytes at `p` are ASCII without a NUL byte: looked
// at eight at a time, the last eight (which may overlap the ones before)
// for the rest.
bool PlainAscii(const unsigned char* p, size_t length) {
  if (length < 8) {
    for (size_t i = 0; i < length; ++i) {
      if (p[i] == 0 || p[i] >= 0x80) return false;
    }
    return true;
  }
  uint64_t found = 0;
  uint64_t word;
  for (size_t i = 0; i + 8 <= length; i += 8) {
    std::memcpy(&word, p + i, 8);
    found |= NotPlainBytes(word);
  }
  std::memcpy(&word, p + length - 8, 8);
  return (found | NotPlainBytes(word)) == 0;
}

// True when the `length` bytes at `p` are well-formed UTF-8 (as IsUtf8
// reads it) without a NUL byte; `nul` is set when there is a NUL. Plain
// ASCII, nearly every text the archive stores, is passed at once; runs of it
// in another text eight bytes at a time.
bool TextBytesRead(const unsigned char* p, size_t length, bool& nul) {
  nul = false;
  if (PlainAscii(p, length)) return true;
  size_t i = 0;
  while (i < length) {
    if (i + 8 <= length) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      // No byte with its top bit set, and no zero byte.
      if (NotPlainBytes(word) == 0) {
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

// What the value `v` holds when it breaks `rule`, as a fault's text names
// it ("NULL", "a blob", ...), or kOutOfRange for an integer outside the
// rule's range (named by its value); null when it keeps the rule.
const char kOutOfRange[] = "an integer out of range";
const char* BrokenBy(sqlite3_value* v, const ColumnRule& rule) {
  const int type = sqlite3_value_type(v);
  if (type == SQLITE_NULL) return rule.added ? nullptr : "NULL";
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
      const char* text = reinterpret_cast<const char*>(bytes);
      // A date of the archive's form is ASCII digits and separators alone.
      if (rule.value == Value::kDateTime && IsDateTimeText(text, length)) return nullptr;
      if (rule.value == Value::kDate && IsDateText(text, length)) return nullptr;
      bool nul = false;
      if (!TextBytesRead(bytes, length, nul))
        return nul ? "a text with a NUL byte" : "a text that is not UTF-8";
      if (rule.value == Value::kName && length == 0) return "an empty text";
      if (rule.value == Value::kDateTime) return "no date and time";
      if (rule.value == Value::kDate) return "no date";
      if (rule.value == Value::kSummary && length > 0) {
        documentLine summary;
        if (summary.FromSummary(wxString::FromUTF8(text, length)) != 0) return "a summary that does not read";
      }
      return nullptr;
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
  return kept ? nullptr : kOutOfRange;
}

// One scan of a table's rows against its rules: the rule of each argument
// of kRowFunction, whether its last two arguments are a report's doctype
// and subdoctype, and what the first row that breaks a rule holds.
struct RowScan {
  std::vector<const ColumnRule*> rules;
  bool reportPair = false;
  wxString fault;  // "column <name> holds <what>"
};

// The scan of the calling thread's statement (a connection is used by the
// thread that opened it alone).
thread_local RowScan* t_scan = nullptr;

// The SQL function that tells a row that breaks the rules of the scan
// (t_scan), called with the row's values in the order of its rules: 1, with
// the fault kept in the scan, or 0. Runs inside SQLite's step, so the rows
// are looked at where SQLite decodes them, none handed out to be read.
const char* const kRowFunction = "merak_row_breaks_rules";
void RowBreaksRules(sqlite3_context* context, int argc, sqlite3_value** argv) {
  RowScan* scan = t_scan;
  if (scan == nullptr || static_cast<size_t>(argc) != scan->rules.size()) {
    sqlite3_result_error(context, "merak_row_breaks_rules: no scan", -1);
    return;
  }
  try {
    for (int i = 0; i < argc; ++i) {
      const ColumnRule& rule = *scan->rules[static_cast<size_t>(i)];
      const char* broken = BrokenBy(argv[i], rule);
      if (broken == nullptr) continue;
      const wxString what =
          broken == kOutOfRange
              ? wxString::Format("%lld", static_cast<long long>(sqlite3_value_int64(argv[i])))
              : wxString(broken);
      scan->fault = wxString::Format("column %s holds %s", rule.column, what);
      sqlite3_result_int(context, 1);
      return;
    }
    if (scan->reportPair) {
      // A daily report is document type 3 of subtype 0; the other reports
      // are administrative documents (type 0) of subtypes 1 to 3.
      const sqlite3_int64 type = sqlite3_value_int64(argv[argc - 2]);
      const sqlite3_int64 subtype = sqlite3_value_int64(argv[argc - 1]);
      if (type != 0 && type != 3) {
        scan->fault = wxString::Format("column doctype holds %lld", static_cast<long long>(type));
        sqlite3_result_int(context, 1);
        return;
      }
      if (type == 3 ? subtype != 0 : !InRange(subtype, 1, 3)) {
        scan->fault = wxString::Format("column subdoctype holds %lld for document type %lld",
                                       static_cast<long long>(subtype), static_cast<long long>(type));
        sqlite3_result_int(context, 1);
        return;
      }
    }
    sqlite3_result_int(context, 0);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  } catch (...) {
    sqlite3_result_error(context, "merak_row_breaks_rules failed", -1);
  }
}

// The first row of `rules.table` on `db` that holds a value against
// `rules`, as FirstImpossibleRow tells it; empty when none or without the
// table. `condition` (empty, or an SQL condition whose one parameter is
// bound to `uniqnum`) picks the rows looked at. The rows are read in one
// statement that gives only a row breaking a rule (kRowFunction).
wxString FirstRowAgainst(sqlite3* db, const TableRules& rules, bool reports, const std::string& condition,
                         const wxString& uniqnum) {
  if (db == nullptr) ThrowDatabaseError(SQLITE_MISUSE, "the database is not open");
  {
    Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1;");
    sqlite3_bind_text(exists.get(), 1, rules.table, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(exists.get());
    if (rc == SQLITE_DONE) return wxString();  // no table, no row
    if (rc != SQLITE_ROW) exists.Fail(rc);
  }
  // The table's columns, by name: each rule's must be there, but those an
  // upgrade adds.
  RowScan scan;
  std::string arguments;
  {
    const Statement names(db, (std::string("SELECT * FROM ") + rules.table + ";").c_str());
    const int count = sqlite3_column_count(names.get());
    for (size_t r = 0; r < rules.count; ++r) {
      bool found = false;
      for (int c = 0; c < count && !found; ++c) {
        const char* name = sqlite3_column_name(names.get(), c);
        found = name != nullptr && sqlite3_stricmp(name, rules.columns[r].column) == 0;
      }
      if (!found && !rules.columns[r].added)
        return wxString::Format("damaged table: table %s has no column %s", rules.table,
                                rules.columns[r].column);
      if (!found) continue;
      scan.rules.push_back(&rules.columns[r]);
      arguments += std::string(arguments.empty() ? "" : ",") + rules.columns[r].column;
    }
  }
  if (reports) {
    // The report rules' pair, looked at once each is an integer.
    scan.reportPair = true;
    for (const char* column : {"doctype", "subdoctype"}) {
      for (size_t r = 0; r < rules.count; ++r) {
        if (std::strcmp(rules.columns[r].column, column) == 0) scan.rules.push_back(&rules.columns[r]);
      }
      arguments += std::string(",") + column;
    }
  }
  // Registered once on the connection (BUSY: it is there already, and in
  // use by no statement of this thread's but this one).
  const int registered = sqlite3_create_function_v2(db, kRowFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                                    nullptr, RowBreaksRules, nullptr, nullptr, nullptr);
  if (registered != SQLITE_OK && registered != SQLITE_BUSY)
    ThrowDatabaseError(registered, wxString::FromUTF8(sqlite3_errmsg(db)));
  const std::string sql = std::string("SELECT rowid FROM ") + rules.table + " WHERE " +
                          (condition.empty() ? std::string() : condition + " AND ") + kRowFunction + "(" +
                          arguments + ") LIMIT 1;";
  const Statement rows(db, sql.c_str());
  sqlite3_stmt* st = rows.get();
  if (sqlite3_bind_parameter_count(st) > 0) {
    const wxScopedCharBuffer text = uniqnum.utf8_str();
    const int rc = sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.length()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) rows.Fail(rc);
  }
  RowScan* const outer = t_scan;
  t_scan = &scan;
  const int rc = sqlite3_step(st);
  t_scan = outer;
  if (rc == SQLITE_DONE) return wxString();
  if (rc != SQLITE_ROW) rows.Fail(rc);
  return wxString::Format("damaged row: %s (row %lld of table %s)", scan.fault,
                          static_cast<long long>(sqlite3_column_int64(st, 0)), rules.table);
}

}  // namespace

wxString FirstImpossibleRow(void* connection, Contents contents) {
  const TableRules rules = RulesOf(contents);
  return FirstRowAgainst(static_cast<sqlite3*>(connection), rules, contents == Contents::kReports,
                         std::string(), wxString());
}

wxString FirstImpossibleVolumeRow(void* connection, const wxString& uniqnum) {
  const TableRules rules{"volumes", kVolumes, sizeof kVolumes / sizeof kVolumes[0]};
  return FirstRowAgainst(static_cast<sqlite3*>(connection), rules, false, "uniqnum=?1", uniqnum);
}

}  // namespace nkedb
