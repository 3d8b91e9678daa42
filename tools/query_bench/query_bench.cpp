// query_bench: the archive's list queries against the same SQL through the
// SQLite library alone (a benchmark, not a test).
//
// Usage: query_bench CACHE_DIR [RUNS [QUERY]]
//   CACHE_DIR is an installation's cache directory holding one imported
//   register (tools/import_driver writes one). QUERY (documents, reports,
//   sales or goods) runs one query alone, for a profile. For each query below, RUNS
//   (default 7) pairs are run after one warm-up pair: the storage's query
//   (rows read into its row records), then the same SQL with the same
//   values through sqlite3_prepare/step, reading every column of every row
//   (integers and text pointers, no conversion). The storage's rows are
//   dropped after each pair, outside the timing. Prints per query the rows,
//   the medians of both times and the median of the pairs' ratios
//   (storage time / SQLite time), and for the lists of row records the
//   time of making as many records alone (copying the rows loaded) with the
//   storage's time over the SQL's and the records' together:
//     document list   GetDocumentList over the register's whole date range
//     reports list    GetDocumentReportsList over the same range, every kind
//                     (about one row a day, each of another day)
//     sale lines      GetItemsList of the name and rate with the most lines
//     goods summary   GetPairList of every name (pattern "%")
//
// Usage: query_bench CACHE_DIR [RUNS] first
//   The first goods summary of every name in a process (the first read of
//   the sale lines' database, which checks it for damage unless its state
//   is kept as checked) against a later one in the same process: RUNS
//   (default 7) fresh processes after a warm-up one, each giving one pair.
//   Prints the medians of both times and of the pairs' ratios (first /
//   later).
//
// Usage: query_bench CACHE_DIR [RUNS] unchecked
//   The same with no state kept as checked: the file of kept stamps is
//   removed before each process (as after an upgrade, a restore or a copy
//   of the archive), so that each first list checks the sale lines.
// Exit status 0, 1 when a step fails.
#include "nkestorage.h"
#include "nkestorage_db.h"
#include "pairedruns.h"

#include <sqlite3.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Seconds;

// A value bound to a statement: a text, or an integer when `text` is unset.
struct Value {
  bool isText = false;
  std::string text;
  int integer = 0;
};
Value Text(const std::string& text) { return Value{true, text, 0}; }
Value Integer(int integer) { return Value{false, std::string(), integer}; }

// One SQL statement with its values, bound in order.
struct PlainQuery {
  std::string database;
  std::string sql;
  std::vector<Value> values;
};

// Runs the statement and reads every column of every row; the number of
// rows, -1 on a failure.
long RunPlain(const PlainQuery& q) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(q.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return -1;
  }
  sqlite3_stmt* st = nullptr;
  long rows = -1;
  if (sqlite3_prepare_v2(db, q.sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    int n = 1;
    for (const Value& v : q.values) {
      if (v.isText)
        sqlite3_bind_text(st, n++, v.text.c_str(), -1, SQLITE_STATIC);
      else
        sqlite3_bind_int(st, n++, v.integer);
    }
    rows = 0;
    long long sink = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
          sink += sqlite3_column_int(st, c);
        else
          sink += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) != nullptr);
      }
      ++rows;
    }
    if (sink == 42) std::fputs("", stdout);  // keeps the reads
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// The storage's query against the same SQL through the SQLite library.
void Print(const char* name, const bench::PairFigures& f) {
  std::printf("%-15s %9ld rows  storage %8.3f s  SQLite %8.3f s  ratio %.2f\n", name, f.rows, f.work, f.floor,
              f.ratio);
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// The median time of copying `rows` into a new vector reserved for them,
// over `runs` runs: what making the same row records costs without any
// query (every text allocated and copied, fresh memory touched).
template <class Row>
double RecordsAlone(int runs, const std::vector<Row>& rows) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point t = Clock::now();
    std::vector<Row> copy;
    copy.reserve(rows.size());
    for (const Row& row : rows) copy.push_back(row);
    times.push_back(Seconds(t));
    if (copy.size() != rows.size()) return -1;
  }
  return Median(times);
}

// The records line below a query's figures: making its rows alone, and the
// storage's time over the SQL's and the records' together.
void PrintRecords(double records, const bench::PairFigures& f) {
  std::printf("%-15s records alone %8.3f s  storage / (SQLite + records) %.2f\n", "", records,
              f.work / (f.floor + records));
}

// The goods summary of every name of `uniqnum`, twice: prints the seconds
// of the first and of the second (one process of the "first" mode; the
// registry is not read first).
int FirstAndLater(const char* cacheDir, const char* uniqnum) {
  NKEStorage::SetCacheDir(wxString::FromUTF8(cacheDir));
  double seconds[2];
  for (double& s : seconds) {
    std::vector<NKEStoragePairDesc> pairs;
    const Clock::time_point t = Clock::now();
    if (NKEStorage::GetPairList(wxString::FromUTF8(uniqnum), wxDateTime(), wxDateTime(), "%", 0, 1, true,
                                &pairs, false) != NKE_OK ||
        pairs.empty())
      return 1;
    s = Seconds(t);
  }
  std::printf("%.6f %.6f\n", seconds[0], seconds[1]);
  return 0;
}

// The "first" mode: `runs` processes of FirstAndLater after a warm-up one;
// with `unchecked` ("unchecked" mode) each meets the cache directory
// without kept stamps (kCheckedFileName removed, as after an upgrade, a
// restore or a copy), so that its first list checks the file.
int FirstLists(const char* self, const char* cacheDir, const wxString& uniqnum, int runs, bool unchecked) {
  std::vector<double> first, later, ratios;
  const std::string command =
      std::string("'") + self + "' --first-and-later '" + cacheDir + "' '" + Utf8(uniqnum) + "'";
  for (int run = 0; run <= runs; ++run) {
    if (unchecked) std::remove((std::string(cacheDir) + "/" + nkedb::kCheckedFileName).c_str());
    FILE* child = popen(command.c_str(), "r");
    double a = -1, b = -1;
    if (child == nullptr || std::fscanf(child, "%lf %lf", &a, &b) != 2 || pclose(child) != 0 || a <= 0 ||
        b <= 0) {
      std::fprintf(stderr, "query_bench: %s failed\n", command.c_str());
      return 1;
    }
    if (run == 0) continue;  // warm-up
    first.push_back(a);
    later.push_back(b);
    ratios.push_back(a / b);
  }
  std::printf(
      "goods summary, first in a process%s %8.3f s  later %8.3f s  ratio %.2f (median of %d processes)\n",
      unchecked ? " without kept stamps" : "", Median(first), Median(later), Median(ratios), runs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (init.IsOk() && argc == 4 && std::string(argv[1]) == "--first-and-later")
    return FirstAndLater(argv[2], argv[3]);
  if (!init.IsOk() || argc < 2 || argc > 4) {
    std::fprintf(stderr,
                 "usage: query_bench CACHE_DIR [RUNS [documents|reports|sales|goods]]\n"
                 "       query_bench CACHE_DIR [RUNS] first|unchecked\n");
    return 1;
  }
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 7;
  const std::string only = argc == 4 ? argv[3] : "";
  const auto chosen = [&](const char* query) { return only.empty() || only == query; };
  NKEStorage::SetCacheDir(wxString::FromUTF8(argv[1]));
  wxArrayString registers;
  if (NKEStorage::EnumCashregs(&registers) != NKE_OK || registers.IsEmpty()) {
    std::fprintf(stderr, "query_bench: no register in %s\n", argv[1]);
    return 1;
  }
  const wxString uniqnum = registers[0];
  if (only == "first" || only == "unchecked")
    return FirstLists(argv[0], argv[1], uniqnum, runs, only == "unchecked");
  const std::string documents = Utf8(NKEStorage::CacheFilePath(uniqnum, ".sq1"));
  const std::string items = Utf8(NKEStorage::CacheFilePath(uniqnum, ".sq2"));
  const std::string reports = Utf8(NKEStorage::CacheFilePath(uniqnum, ".sq3"));

  // The register's date range and its most frequent name and rate, through
  // SQLite alone.
  std::string first, last, name;
  int rate = 0;
  {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(documents.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT min(date(data)), max(date(data)) FROM cache;", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) != nullptr) {
      first = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      last = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    db = nullptr;
    st = nullptr;
    if (sqlite3_open_v2(items.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT towar, stawka, count(*) AS c FROM cache GROUP BY towar, stawka "
                           "ORDER BY c DESC LIMIT 1;",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) != nullptr) {
      name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      rate = sqlite3_column_int(st, 1);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  if (first.empty() || name.empty()) {
    std::fprintf(stderr, "query_bench: the register holds no documents or no sale lines\n");
    return 1;
  }
  wxDateTime from, to;
  from.ParseISODate(first);
  to.ParseISODate(last);
  std::printf("register %s, %s to %s, %d runs after a warm-up; most frequent sale line \"%s\" at rate %d\n",
              Utf8(uniqnum).c_str(), first.c_str(), last.c_str(), runs, name.c_str(), rate);

  bool ok = true;
  bench::PairFigures f;
  // The storage's statements, as it builds them.
  const PlainQuery documentList{
      documents,
      "SELECT * FROM cache  WHERE  date(data) <= ? AND date(data) >= ?  ORDER BY data;",
      {Text(last), Text(first)}};
  std::vector<NKEStorageDocDesc> documentRows;
  ok = ok &&
       (!chosen("documents") || bench::RunPairs(
                                    "query_bench", runs,
                                    [&] {
                                      const int rc = NKEStorage::GetDocumentList(
                                          uniqnum, from, to, true, -1, -1, false, &documentRows, nullptr);
                                      return rc == NKE_OK ? static_cast<long>(documentRows.size()) : -1L;
                                    },
                                    [&] { return RunPlain(documentList); },
                                    [&] { std::vector<NKEStorageDocDesc>().swap(documentRows); }, f));
  if (ok && chosen("documents")) {
    Print("document list", f);
    ok =
        NKEStorage::GetDocumentList(uniqnum, from, to, true, -1, -1, false, &documentRows, nullptr) == NKE_OK;
    PrintRecords(RecordsAlone(runs, documentRows), f);
    std::vector<NKEStorageDocDesc>().swap(documentRows);
  }

  const PlainQuery reportsList{
      reports,
      "SELECT * FROM cache  WHERE  date(data) <= ? AND date(data) >= ?  ORDER BY data;",
      {Text(last), Text(first)}};
  std::vector<NKEStorageDocDesc> reportRows;
  ok = ok && (!chosen("reports") || bench::RunPairs(
                                        "query_bench", runs,
                                        [&] {
                                          const int rc = NKEStorage::GetDocumentReportsList(
                                              uniqnum, from, to, true, 0, 0, false, -1, -1, false,
                                              &reportRows, nullptr);
                                          return rc == NKE_OK ? static_cast<long>(reportRows.size()) : -1L;
                                        },
                                        [&] { return RunPlain(reportsList); },
                                        [&] { std::vector<NKEStorageDocDesc>().swap(reportRows); }, f));
  if (ok && chosen("reports")) {
    Print("reports list", f);
    ok = NKEStorage::GetDocumentReportsList(uniqnum, from, to, true, 0, 0, false, -1, -1, false, &reportRows,
                                            nullptr) == NKE_OK;
    PrintRecords(RecordsAlone(runs, reportRows), f);
    std::vector<NKEStorageDocDesc>().swap(reportRows);
  }

  const PlainQuery saleLines{items,
                             "SELECT * FROM cache WHERE stawka = ? AND towar = ?  ORDER BY data,parnumber;",
                             {Integer(rate), Text(name)}};
  const wxString wxName = wxString::FromUTF8(name.c_str());
  std::vector<NKEStorageItemDesc> itemRows;
  ok = ok && (!chosen("sales") || bench::RunPairs(
                                      "query_bench", runs,
                                      [&] {
                                        const int rc = NKEStorage::GetItemsList(uniqnum, from, to, wxName,
                                                                                rate, true, &itemRows, false);
                                        return rc == NKE_OK ? static_cast<long>(itemRows.size()) : -1L;
                                      },
                                      [&] { return RunPlain(saleLines); },
                                      [&] { std::vector<NKEStorageItemDesc>().swap(itemRows); }, f));
  if (ok && chosen("sales")) {
    Print("sale lines", f);
    ok = NKEStorage::GetItemsList(uniqnum, from, to, wxName, rate, true, &itemRows, false) == NKE_OK;
    PrintRecords(RecordsAlone(runs, itemRows), f);
    std::vector<NKEStorageItemDesc>().swap(itemRows);
  }

  const PlainQuery goodsSummary{
      items,
      "SELECT towar,stawka,count(*) as ilosc FROM cache WHERE 1=1  AND towar like ?  GROUP BY towar,stawka;",
      {Text("%")}};
  std::vector<NKEStoragePairDesc> pairRows;
  ok = ok && (!chosen("goods") || bench::RunPairs(
                                      "query_bench", runs,
                                      [&] {
                                        const int rc = NKEStorage::GetPairList(uniqnum, from, to, "%", 0, 1,
                                                                               true, &pairRows, false);
                                        return rc == NKE_OK ? static_cast<long>(pairRows.size()) : -1L;
                                      },
                                      [&] { return RunPlain(goodsSummary); },
                                      [&] { std::vector<NKEStoragePairDesc>().swap(pairRows); }, f));
  if (ok && chosen("goods")) Print("goods summary", f);
  return ok ? 0 : 1;
}
