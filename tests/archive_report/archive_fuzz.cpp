// Fuzz target of the rows the archive reads back: an archive whose tables
// hold the input's rows, of any value and type, read by the archiver's
// readers as merak_archive_report runs them in the process (the windows'
// own code): the register list, the register's documents list, the
// periodic report from the electronic copy over its reports list (all of
// it and a range of numbers), the goods summary and the sale-line report.
// Every database is checked for damage (its rows against the values the
// archive writes, rowrules.h) before a reader takes a row.
//
// Input: [0] n, [1..n] the register's unique number (the stem of its cache
// databases and the register the commands name); then rows, each
//   [0] its table (mod 4: 0 the registry's `volumes`, 1 documents .sq1,
//       2 sale lines .sq2, 3 reports .sq3), [1] its number of values, then
//       the values of the table's columns after `id`, in their order, each
//       a type byte (mod 6: 0 NULL; 1 a 32-bit and 2 a 64-bit integer, 4 or
//       8 bytes big-endian; 3 a real, the 8 bytes of a double, big-endian;
//       4 a text and 5 a blob, a length (2 bytes, big-endian) and that
//       many bytes).
// Columns without a value hold NULL. The tables are made by the storage
// itself, the rows inserted with SQLite's own calls, every value bound. The
// seed script writes the rows of archives the import made from generated
// media (make_archive_seeds.py).
//
// Beyond the sanitizers it checks the readers' promises: a run ends with
// one of the tool's exit codes for a report built or refused (never a
// usage error or a failed output); a database holding a row the archive
// never writes is refused by each command that reads it, and so is a
// register whose registry rows hold one.
#include "archivereport.h"
#include "fuzz_support.h"
#include "nkestorage.h"
#include "rowrules.h"

#include <sqlite3.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Value {
  int type = 0;  // 0 NULL, 1 integer, 2 real, 3 text, 4 blob
  int64_t integer = 0;
  double real = 0;
  std::string bytes;
};

Value TakeValue(fuzzsupport::ByteReader& in) {
  Value v;
  switch (in.Take(1) % 6) {
    case 1:
      v.type = 1;
      v.integer = static_cast<int32_t>(in.Take(4));
      break;
    case 2:
      v.type = 1;
      v.integer = static_cast<int64_t>(in.Take(8));
      break;
    case 3: {
      v.type = 2;
      const uint64_t bits = in.Take(8);
      std::memcpy(&v.real, &bits, sizeof bits);
      break;
    }
    case 4:
      v.type = 3;
      v.bytes = in.Bytes(in.Take(2));
      break;
    case 5:
      v.type = 4;
      v.bytes = in.Bytes(in.Take(2));
      break;
    default:
      break;
  }
  return v;
}

struct Row {
  int table = 0;
  std::vector<Value> values;
};

// One of the archive's databases, open with SQLite's own calls.
class Database {
 public:
  // Opens `path` for the input's rows: one transaction, never synced
  // (Commit ends it).
  explicit Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    (void)sqlite3_exec(db_, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  sqlite3* handle() const { return db_; }
  void Commit() {
    if (db_) (void)sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }

  // The columns of `table` after `id`, in their order.
  std::vector<std::string> Columns(const char* table) const {
    std::vector<std::string> columns;
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("PRAGMA table_info(") + table + ")";
    if (db_ && sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (name && std::strcmp(name, "id") != 0) columns.emplace_back(name);
      }
    }
    sqlite3_finalize(st);
    return columns;
  }

  // Inserts the row's values into the columns (NULL where it has none); a
  // row the table refuses is passed over.
  void Insert(const char* table, const std::vector<std::string>& columns, const std::vector<Value>& values) {
    if (!db_ || columns.empty()) return;
    std::string sql = std::string("INSERT INTO ") + table + " (";
    std::string marks;
    for (size_t i = 0; i < columns.size(); ++i) {
      sql += (i ? ", " : "") + columns[i];
      marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
    for (size_t i = 0; i < columns.size() && i < values.size(); ++i) {
      const Value& v = values[i];
      const int at = static_cast<int>(i) + 1;
      if (v.type == 1) sqlite3_bind_int64(st, at, v.integer);
      if (v.type == 2) sqlite3_bind_double(st, at, v.real);
      if (v.type == 3)
        sqlite3_bind_text(st, at, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
      if (v.type == 4)
        sqlite3_bind_blob(st, at, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
    }
    (void)sqlite3_step(st);
    sqlite3_finalize(st);
  }

 private:
  sqlite3* db_ = nullptr;
};

// What the archive's row rules find wrong in a database (empty: nothing);
// a check that cannot run counts as nothing found.
std::string Impossible(const Database& db, nkedb::Contents contents, const wxString& uniqnum = wxString()) {
  if (!db.handle()) return std::string();
  try {
    const wxString fault = contents == nkedb::Contents::kRegistry && !uniqnum.empty()
                               ? nkedb::FirstImpossibleVolumeRow(db.handle(), uniqnum)
                               : nkedb::FirstImpossibleRow(db.handle(), contents);
    return std::string(fault.utf8_str().data());
  } catch (...) {  // wxSQLite3Exception (its header cannot share a unit with SQLite's)
    return std::string();
  }
}

// "Now" as the reports print it.
const char* const kNow = "2026-12-14 10:30";

// The empty archive the storage makes, its registry and the three databases
// of a register EMPTY, made once: each input's archive is a copy of it.
const std::string& EmptyArchive() {
  static const std::string dir = [] {
    const std::string empty = fuzzsupport::WorkDir() + "/empty";
    fs::create_directories(empty);
    NKEStorage::SetCacheDir(wxString::FromUTF8(empty));
    wxArrayString none;
    FUZZ_CHECK(NKEStorage::EnumCashregs(&none) == NKE_OK);
    FUZZ_CHECK(NKEStorage::CreateCacheFiles("EMPTY") == NKE_OK);
    return empty;
  }();
  return dir;
}

ArchiveReportRun Run(const std::string& install, std::vector<std::string> args) {
  args.insert(args.begin(), {"--install", install});
  const ArchiveReportRun run = RunArchiveReport(args);
  if (run.exitCode == kUsageError || run.exitCode == kOutputFailed)
    std::fprintf(stderr, "%s", run.err.c_str());
  FUZZ_CHECK(run.exitCode == kReportWritten || run.exitCode == kReportNotBuilt ||
             run.exitCode == kRegisterMissing || run.exitCode == kArchiveUnreadable);
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  wxLog::EnableLogging(false);
  fuzzsupport::ByteReader in(data, size);
  const std::string uniqBytes = in.Bytes(in.Take(1));
  std::vector<Row> rows;
  while (in.More()) {
    Row row;
    row.table = static_cast<int>(in.Take(1) % 4);
    const uint64_t count = in.Take(1);
    for (uint64_t k = 0; k < count && in.More(); ++k) row.values.push_back(TakeValue(in));
    rows.push_back(std::move(row));
  }

  // The input's archive: the empty one with the register's databases
  // named by its unique number (when it can name a file).
  const std::string& empty = EmptyArchive();
  const std::string install = fuzzsupport::WorkDir() + "/install";
  const std::string cache = install + "/cache";
  std::error_code ignored;
  fs::remove_all(install, ignored);
  fs::create_directories(cache);
  NKEStorage::SetCacheDir(wxString::FromUTF8(cache));
  fs::copy_file(empty + "/registry.sq3", cache + "/registry.sq3");
  const wxString uniqnum = wxString::FromUTF8(uniqBytes.data(), uniqBytes.size());
  const bool hasFiles = NKEStorage::IsSafeUniqueNumber(uniqnum);
  if (hasFiles) {
    for (const char* extension : {".sq1", ".sq2", ".sq3"})
      fs::copy_file(empty + "/EMPTY" + extension,
                    std::string(NKEStorage::CacheFilePath(uniqnum, extension).utf8_str().data()));
  }

  const char* const tables[] = {"volumes", "cache", "cache", "cache"};
  std::vector<std::unique_ptr<Database>> dbs;
  dbs.push_back(std::make_unique<Database>(std::string(NKEStorage::RegistryPath().utf8_str().data())));
  for (const char* extension : {".sq1", ".sq2", ".sq3"}) {
    const wxString path = hasFiles ? NKEStorage::CacheFilePath(uniqnum, extension) : wxString();
    dbs.push_back(std::make_unique<Database>(path.empty() ? std::string("/nonexistent")
                                                          : std::string(path.utf8_str().data())));
  }
  std::vector<std::vector<std::string>> columns;
  for (int t = 0; t < 4; ++t) columns.push_back(dbs[t]->Columns(tables[t]));
  for (const Row& row : rows) dbs[row.table]->Insert(tables[row.table], columns[row.table], row.values);
  for (const auto& db : dbs) db->Commit();

  // A registry row without a unique number is the whole registry's fault;
  // one of the register's rows, the register's.
  const bool registryDamaged = !Impossible(*dbs[0], nkedb::Contents::kRegistry).empty();
  const bool volumesDamaged =
      registryDamaged ||
      (!uniqnum.empty() && !Impossible(*dbs[0], nkedb::Contents::kRegistry, uniqnum).empty());
  const bool documentsDamaged = !Impossible(*dbs[1], nkedb::Contents::kDocuments).empty();
  const bool saleLinesDamaged = !Impossible(*dbs[2], nkedb::Contents::kSaleLines).empty();
  const bool reportsDamaged = !Impossible(*dbs[3], nkedb::Contents::kReports).empty();
  dbs.clear();

  const ArchiveReportRun registers = Run(install, {"registers"});
  FUZZ_CHECK(!registryDamaged || registers.exitCode == kArchiveUnreadable);
  // A register's name that reads as an option is no unique number.
  const std::string reg = uniqBytes;
  if (reg.empty() || reg[0] == '-') return 0;
  const auto refused = [](const ArchiveReportRun& run) {
    return run.exitCode == kArchiveUnreadable || run.exitCode == kRegisterMissing ||
           run.exitCode == kReportNotBuilt;
  };
  const ArchiveReportRun documents = Run(install, {"rows", reg, "--list", "documents"});
  FUZZ_CHECK(!(documentsDamaged || registryDamaged) || refused(documents));
  const ArchiveReportRun periodic = Run(install, {"--now", kNow, "periodic", reg});
  FUZZ_CHECK(!(reportsDamaged || volumesDamaged) || refused(periodic));
  (void)Run(install, {"--now", kNow, "periodic", reg, "--numbers", "40:42"});
  const ArchiveReportRun goods = Run(install, {"goods", reg, "--name", "%A", "--cancelled"});
  FUZZ_CHECK(!(saleLinesDamaged || registryDamaged) || refused(goods));
  (void)Run(install, {"sales", reg, "--name", "%A"});
  return 0;
}
