// import_bench: times adding a medium against a baseline (a benchmark, not
// a test).
//
// Usage: import_bench IMPORT_DRIVER MEDIUM_DIR WORK_DIR [RUNS]
//   1. Import: runs IMPORT_DRIVER on MEDIUM_DIR with a fresh installation
//      directory WORK_DIR/import (an empty cache directory) and times it.
//      The rows it wrote to the register's three cache databases are counted,
//      with the mean length of their longer texts.
//   2. Baseline: reads and SHA-1-hashes the same daily-report files, then
//      inserts the same number of rows into the same three schemas in
//      WORK_DIR/baseline (one connection, .sq2 and .sq3 attached, one
//      transaction, one prepared statement per table, texts of the same mean
//      lengths).
// The two run in turn RUNS times (default 5), after one warm-up pair. Prints
// the rows, the medians of both times and rows per second, and the median
// of the pairs' ratios of the import's time to the baseline's.
//
// Usage: import_bench --into REGISTER_MEDIUM IMPORT_DRIVER MEDIUM_DIR WORK_DIR [RUNS]
//   The add of MEDIUM_DIR into a register that holds REGISTER_MEDIUM
//   against the same add into an empty archive. REGISTER_MEDIUM is added
//   once, untimed, into WORK_DIR/register; MEDIUM_DIR must be a later
//   volume of the same register (medium_gen.py --large --after DAYS). Then,
//   in turn, RUNS times after a warm-up pair: the add into WORK_DIR/register
//   (timed), its volume deleted again (--delete-volume, untimed), so that the
//   next add meets the register as the archive's own last write left it; and
//   the add into WORK_DIR/empty, whose cache directory is emptied before
//   each (untimed). Prints the medians of both times and the median of the
//   pairs' ratios (into the register / into an empty archive).
//
// Usage: import_bench --unchecked REGISTER_MEDIUM IMPORT_DRIVER OTHER_DRIVER MEDIUM_DIR WORK_DIR [RUNS]
//   The add of MEDIUM_DIR into a register that holds REGISTER_MEDIUM with
//   no state of its files kept as checked (the file of kept stamps gone, as
//   after an upgrade, a restore or a copy of the archive, so that the add
//   checks every database it writes into), by IMPORT_DRIVER against the same
//   add by OTHER_DRIVER (another build's import driver, such as the last
//   release's; the same one gives the floor of the machine's noise).
//   REGISTER_MEDIUM is added once, untimed, by IMPORT_DRIVER into
//   WORK_DIR/register, and its cache directory kept without the stamps;
//   before each add the cache directory of WORK_DIR/add is made a copy of
//   it (untimed). In turn, RUNS times after a warm-up pair. Prints the
//   medians of both adds' elapsed and processor seconds (the driver's own,
//   its children's included) and the medians of the pairs' ratios
//   (IMPORT_DRIVER / OTHER_DRIVER); pin the run to one processor (taskset)
//   on a busy machine.
// Exit status 0, 1 when a step fails.
#include "nkestorage.h"
#include "nkestorage_db.h"
#include "nkestorage_mediumfiles.h"
#include "pairedruns.h"

#include <mbedtls/sha1.h>
#include <sys/resource.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::Median;
using bench::Seconds;

struct TableFigures {
  long long rows = 0;
  std::vector<int> textLengths;  // mean length of each long text column
};

TableFigures Measure(const wxString& db, const char* textColumns[], int count) {
  wxSQLite3Database d;
  nkedb::Open(d, db);
  TableFigures f;
  wxString sql = "SELECT count(*)";
  for (int i = 0; i < count; ++i) sql += wxString(", coalesce(avg(length(") + textColumns[i] + ")),0)";
  wxSQLite3ResultSet rs = d.ExecuteQuery(sql + " FROM cache;");
  f.rows = rs.GetInt64(0).GetValue();
  for (int i = 0; i < count; ++i) f.textLengths.push_back(static_cast<int>(rs.GetDouble(i + 1)));
  return f;
}

wxString Text(int length, char fill) { return wxString(static_cast<size_t>(length > 0 ? length : 0), fill); }

// Runs IMPORT_DRIVER with `args` (each quoted for the shell), its output
// into `out`; true when its first line is "result 0".
bool RunDriver(const std::string& driver, const std::vector<std::string>& args, const fs::path& out) {
  std::string command = "'" + driver + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " > '" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  std::string firstLine;
  std::getline(in, firstLine);
  if (status == 0 && firstLine == "result 0") return true;
  std::fprintf(stderr, "import_bench: %s failed: %s\n", command.c_str(), firstLine.c_str());
  return false;
}

// The processor seconds of the children waited for so far.
double ChildrenCpuSeconds() {
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Makes the directory `to` a copy of the directory `from` (its regular
// files).
void CopyFiles(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

// The --unchecked mode (see the head of the file).
int AddWithoutStamps(const std::string& registerMedium, const std::string& driver, const std::string& other,
                     const std::string& medium, const fs::path& work, int runs) {
  const fs::path full = work / "register";
  const fs::path add = work / "add";
  fs::remove_all(full);
  fs::create_directories(full / "cache");
  if (!RunDriver(driver, {full.string(), registerMedium}, work / "register.out")) return 1;
  fs::remove(full / "cache" / nkedb::kCheckedFileName);
  struct Figures {
    std::vector<double> seconds, cpu;
  } figures[2];
  std::vector<double> ratios, cpuRatios;
  const std::string drivers[2] = {driver, other};
  for (int run = 0; run <= runs; ++run) {
    double seconds[2], cpu[2];
    // In turn, each first in every other pair.
    for (int k = 0; k < 2; ++k) {
      const int d = (run + k) % 2;
      CopyFiles(full / "cache", add / "cache");
      const double cpuBefore = ChildrenCpuSeconds();
      const auto start = std::chrono::steady_clock::now();
      if (!RunDriver(drivers[d], {add.string(), medium}, work / "add.out")) return 1;
      seconds[d] = Seconds(start);
      cpu[d] = ChildrenCpuSeconds() - cpuBefore;
    }
    if (run == 0) continue;  // warm-up
    for (int d = 0; d < 2; ++d) {
      figures[d].seconds.push_back(seconds[d]);
      figures[d].cpu.push_back(cpu[d]);
    }
    ratios.push_back(seconds[0] / seconds[1]);
    cpuRatios.push_back(cpu[0] / cpu[1]);
  }
  std::printf("register: %s, then %s, no state kept as checked\n", registerMedium.c_str(), medium.c_str());
  std::printf("add by %s: %8.3f s, processor %8.3f s\n", driver.c_str(), Median(figures[0].seconds),
              Median(figures[0].cpu));
  std::printf("add by %s: %8.3f s, processor %8.3f s\n", other.c_str(), Median(figures[1].seconds),
              Median(figures[1].cpu));
  std::printf("ratios (first / second), median of %d pairs: elapsed %.2f, processor %.2f\n", runs,
              Median(ratios), Median(cpuRatios));
  return 0;
}

// The --into mode (see the head of the file).
int AddIntoRegister(const std::string& registerMedium, const std::string& driver, const std::string& medium,
                    const fs::path& work, int runs) {
  wxString uniqnum;
  int volume = 0;
  if (NKEStorage::VolumeId(wxString::FromUTF8(medium), uniqnum, volume) != NKE_OK) {
    std::fprintf(stderr, "import_bench: %s is no medium\n", medium.c_str());
    return 1;
  }
  const fs::path full = work / "register";
  const fs::path empty = work / "empty";
  fs::remove_all(full);
  fs::create_directories(full / "cache");
  if (!RunDriver(driver, {full.string(), registerMedium}, work / "register.out")) return 1;
  std::uintmax_t registerBytes = 0;
  for (const auto& entry : fs::directory_iterator(full / "cache")) {
    if (entry.is_regular_file()) registerBytes += entry.file_size();
  }
  std::vector<double> intoRegister, intoEmpty, ratios;
  for (int run = 0; run <= runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    if (!RunDriver(driver, {full.string(), medium}, work / "add.out")) return 1;
    const double registerSeconds = Seconds(start);
    if (!RunDriver(driver, {"--delete-volume", std::to_string(volume), full.string(), uniqnum.utf8_string()},
                   work / "delete.out"))
      return 1;
    fs::remove_all(empty);
    fs::create_directories(empty / "cache");
    start = std::chrono::steady_clock::now();
    if (!RunDriver(driver, {empty.string(), medium}, work / "add.out")) return 1;
    const double emptySeconds = Seconds(start);
    if (run == 0) continue;  // warm-up
    intoRegister.push_back(registerSeconds);
    intoEmpty.push_back(emptySeconds);
    ratios.push_back(registerSeconds / emptySeconds);
  }
  std::printf("register: %s (%.1f MB of databases), then %s\n", registerMedium.c_str(),
              static_cast<double>(registerBytes) / (1024.0 * 1024.0), medium.c_str());
  std::printf("add into the register:     %8.3f s\n", Median(intoRegister));
  std::printf("add into an empty archive: %8.3f s\n", Median(intoEmpty));
  std::printf("ratio (into the register / into an empty archive), median of %d pairs: %.2f\n", runs,
              Median(ratios));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (init.IsOk() && argc >= 6 && argc <= 7 && std::string(argv[1]) == "--into") {
    try {
      return AddIntoRegister(argv[2], argv[3], argv[4], argv[5],
                             argc == 7 ? std::max(1, std::atoi(argv[6])) : 5);
    } catch (const fs::filesystem_error& e) {
      std::fprintf(stderr, "import_bench: %s\n", e.what());
      return 1;
    }
  }
  if (init.IsOk() && argc >= 7 && argc <= 8 && std::string(argv[1]) == "--unchecked") {
    try {
      return AddWithoutStamps(argv[2], argv[3], argv[4], argv[5], argv[6],
                              argc == 8 ? std::max(1, std::atoi(argv[7])) : 5);
    } catch (const fs::filesystem_error& e) {
      std::fprintf(stderr, "import_bench: %s\n", e.what());
      return 1;
    }
  }
  if (!init.IsOk() || argc < 4 || argc > 5) {
    std::fprintf(
        stderr,
        "usage: import_bench IMPORT_DRIVER MEDIUM_DIR WORK_DIR [RUNS]\n"
        "       import_bench --into REGISTER_MEDIUM IMPORT_DRIVER MEDIUM_DIR WORK_DIR [RUNS]\n"
        "       import_bench --unchecked REGISTER_MEDIUM IMPORT_DRIVER OTHER_DRIVER MEDIUM_DIR WORK_DIR "
        "[RUNS]\n");
    return 1;
  }
  const int runs = argc == 5 ? std::max(1, std::atoi(argv[4])) : 5;
  const std::string driver = argv[1];
  const std::string medium = argv[2];
  const fs::path work = argv[3];
  try {
    std::vector<double> importTimes, baselineTimes, ratios;
    long long rows = 0, bytes = 0;
    TableFigures docs, items, reports;
    for (int run = 0; run <= runs; ++run) {
      fs::remove_all(work / "import");
      fs::remove_all(work / "baseline");
      fs::create_directories(work / "import" / "cache");
      fs::create_directories(work / "baseline" / "cache");

      // 1. The import, through the driver.
      auto start = std::chrono::steady_clock::now();
      const std::string command = "'" + driver + "' '" + (work / "import").string() + "' '" + medium +
                                  "' > '" + (work / "import.out").string() + "' 2>&1";
      const int status = std::system(command.c_str());
      const double importSeconds = Seconds(start);
      std::ifstream out(work / "import.out");
      std::string firstLine;
      std::getline(out, firstLine);
      if (status != 0 || firstLine != "result 0") {
        std::fprintf(stderr, "import_bench: the import failed: %s\n", firstLine.c_str());
        return 1;
      }
      wxString uniqnum;
      int volume = 0;
      if (NKEStorage::VolumeId(wxString::FromUTF8(medium), uniqnum, volume) != NKE_OK) return 1;
      NKEStorage::SetCacheDir(wxString::FromUTF8((work / "import" / "cache").string()));
      const char* docText[] = {"filename"};
      const char* itemText[] = {"towar", "parline"};
      const char* reportText[] = {"recdata", "rectxt"};
      docs = Measure(NKEStorage::CacheFilePath(uniqnum, ".sq1"), docText, 1);
      items = Measure(NKEStorage::CacheFilePath(uniqnum, ".sq2"), itemText, 2);
      reports = Measure(NKEStorage::CacheFilePath(uniqnum, ".sq3"), reportText, 2);
      rows = docs.rows + items.rows + reports.rows;

      // 2. The baseline: read and hash the same files, insert as many rows.
      start = std::chrono::steady_clock::now();
      const wxString registerDir = NKEStorage::FindMediumFile(wxString::FromUTF8(medium), uniqnum);
      bytes = 0;
      std::vector<char> buffer(1 << 16);
      for (const std::string& file : nkemedium::ListDayFiles(nkemedium::NativePath(registerDir))) {
        std::ifstream in(file, std::ios::binary);
        mbedtls_sha1_context sha;
        mbedtls_sha1_init(&sha);
        mbedtls_sha1_starts_ret(&sha);
        while (in) {
          in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
          const std::streamsize got = in.gcount();
          if (got <= 0) break;
          bytes += got;
          mbedtls_sha1_update_ret(&sha, reinterpret_cast<const unsigned char*>(buffer.data()),
                                  static_cast<size_t>(got));
        }
        unsigned char digest[20];
        mbedtls_sha1_finish_ret(&sha, digest);
        mbedtls_sha1_free(&sha);
      }
      NKEStorage::SetCacheDir(wxString::FromUTF8((work / "baseline" / "cache").string()));
      if (NKEStorage::CreateCacheFiles(uniqnum) != NKE_OK) return 1;
      {
        wxSQLite3Database db;
        nkedb::OpenCacheSet(db, uniqnum);
        db.Begin();
        wxSQLite3Statement d = db.PrepareStatement(
            "INSERT INTO main.cache (volumeid,doctype,docnumber,data,filename,offset,length,cancelled) "
            "VALUES (?,?,?,?,?,?,?,?);");
        wxSQLite3Statement i = db.PrepareStatement(
            "INSERT INTO items.cache (volumeid,towar,stawka,data,parnumber,parline,filename,isfv,cancelled) "
            "VALUES (?,?,?,?,?,?,?,?,?);");
        wxSQLite3Statement r = db.PrepareStatement(
            "INSERT INTO reports.cache "
            "(volumeid,doctype,subdoctype,docnumber,data,filename,offset,length,recdata,"
            "rectxt) VALUES (?,?,?,?,?,?,?,?,?,?);");
        const wxString data = "2024-03-01 08:00:00";
        const wxString filename = Text(docs.textLengths[0], 'F');
        const wxString towar = Text(items.textLengths[0], 'T');
        const wxString parline = Text(items.textLengths[1], 'P');
        const wxString recdata = Text(reports.textLengths[0], 'R');
        const wxString rectxt = Text(reports.textLengths[1], 'X');
        for (long long n = 0; n < docs.rows; ++n) {
          d.Bind(1, volume);
          d.Bind(2, 1);
          d.Bind(3, static_cast<int>(n));
          d.Bind(4, data);
          d.Bind(5, filename);
          d.Bind(6, wxLongLong(n * 400));
          d.Bind(7, wxLongLong(400));
          d.Bind(8, 0);
          d.ExecuteUpdate();
        }
        for (long long n = 0; n < items.rows; ++n) {
          i.Bind(1, volume);
          i.Bind(2, towar);
          i.Bind(3, static_cast<int>(n % 7));
          i.Bind(4, data);
          i.Bind(5, static_cast<int>(n));
          i.Bind(6, parline);
          i.Bind(7, filename);
          i.Bind(8, 0);
          i.Bind(9, 0);
          i.ExecuteUpdate();
        }
        for (long long n = 0; n < reports.rows; ++n) {
          r.Bind(1, volume);
          r.Bind(2, 3);
          r.Bind(3, 0);
          r.Bind(4, static_cast<int>(n));
          r.Bind(5, data);
          r.Bind(6, filename);
          r.Bind(7, wxLongLong(n * 400));
          r.Bind(8, wxLongLong(400));
          r.Bind(9, recdata);
          r.Bind(10, rectxt);
          r.ExecuteUpdate();
        }
        db.Commit();
        d.Finalize();
        i.Finalize();
        r.Finalize();
        db.Close();
      }
      const double baselineSeconds = Seconds(start);
      if (run == 0) continue;  // warm-up
      importTimes.push_back(importSeconds);
      baselineTimes.push_back(baselineSeconds);
      ratios.push_back(importSeconds / baselineSeconds);
    }
    const double importSeconds = Median(importTimes);
    const double baselineSeconds = Median(baselineTimes);

    std::printf("medium: %s (%lld bytes of daily-report files)\n", medium.c_str(), bytes);
    std::printf("rows: %lld (documents %lld, sale lines %lld, reports %lld)\n", rows, docs.rows, items.rows,
                reports.rows);
    std::printf("import:   %8.2f s  %10.0f rows/s\n", importSeconds, rows / importSeconds);
    std::printf("baseline: %8.2f s  %10.0f rows/s\n", baselineSeconds, rows / baselineSeconds);
    std::printf("ratio (import time / baseline time), median of %d pairs: %.2f\n", runs, Median(ratios));
    return 0;
  } catch (const wxSQLite3Exception& e) {
    std::fprintf(stderr, "import_bench: %s\n", e.GetMessage().utf8_str().data());
  } catch (const fs::filesystem_error& e) {
    std::fprintf(stderr, "import_bench: %s\n", e.what());
  }
  return 1;
}
