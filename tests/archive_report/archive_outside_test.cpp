// The archive changed by other programs while the archiver's own read and
// write it: the report tool (merak_archive_report) and the import driver,
// each run as a process of its own, as the user runs them, over an
// installation the import driver filled:
//   - the file of kept stamps (cache/archive.checked) replaced by something
//     that is no regular file: nothing waits for it or reads it without end;
//   - a register's database cut while a reader checks it: the reader refuses
//     it (1017) or reads it whole, and is never ended by a signal;
//   - a row changed by another program, then a volume deletion in a new
//     process: the deletion keeps no stamp of the file it found unknown, and
//     the next reader refuses the row;
//   - a register whose volumes another program removed from the registry,
//     so that only its files list it: its deletion removes them.
#include "archive_report_fixture.h"
#include "archivereport.h"
#include "golden_support.h"
#include "medium_fixture.h"

#include "nkestorage.h"
#include "nkestorage_db.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using archivereporttest::Installation;
using archivereporttest::Quote;
using goldentest::ReadText;

namespace fs = std::filesystem;

namespace {

const char* const kOutsideRegister = "OUT0000001";

// Volume `volume` of the register: `days` days from day `firstDay` (day 1
// is 2024-03-01), each with two receipts and its daily report; volume 2
// names volume 1 (days 1 to 3) in its history.
std::string OutsideMedium(int volume, int firstDay, int days) {
  std::string list;
  for (int day = firstDay; day < firstDay + days; ++day) {
    list += std::string(day > firstDay ? "," : "") + R"({"number": )" + std::to_string(day) +
            R"(, "documents": [
      {"kind": "receipt", "items": [{"name": "Sok pomara\u0144czowy", "vat": "A", "price": "5.99"},
                                    {"name": "Jab\u0142ka luz", "vat": "C", "price": "3.29"}]},
      {"kind": "receipt", "items": [{"name": "Baton czekoladowy", "vat": "A", "qty": "2", "price": "2.30"}]},
      {"kind": "daily_report"}]})";
  }
  const std::string history =
      volume == 1 ? std::string()
                  : R"(, "history": [{"number": 1, "state": 1, "numfrom": 1, "datefrom": "2024-03-01 08:00",
                                    "numto": 3, "dateto": "2024-03-03 21:00"}])";
  char start[16];
  std::snprintf(start, sizeof start, "2024-03-%02d", firstDay);
  return std::string(R"({"unique_number": ")") + kOutsideRegister +
         R"(", "device_code": 0, "start_date": ")" + start + R"(", "first_document_number": )" +
         std::to_string(100 * firstDay) + R"(, "first_receipt_number": )" + std::to_string(10 * firstDay) +
         R"(, "current_volume": {"number": )" + std::to_string(volume) + R"(, "state": 0})" + history +
         R"(, "days": [)" + list + "]}";
}

// How a program ended: its exit status (-1 when a signal ended it) and what
// it wrote to standard output and error.
struct ProgramEnd {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `program` (a path) with `args`, ended after 60 seconds at most.
ProgramEnd RunBounded(const std::string& program, const std::vector<std::string>& args) {
  testsupport::TempDir temp;
  std::string command = "exec timeout -s KILL 60 " + Quote(program);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote(temp / "out") + " 2>" + Quote(temp / "err");
  ProgramEnd run;
  run.status = testsupport::RunCommand(command);
  if (run.status >= 128) run.status = -1;  // a signal (timeout's own: 137 for KILL)
  run.out = ReadText(temp / "out");
  run.err = ReadText(temp / "err");
  return run;
}

ProgramEnd ReportRun(const Installation& install, const std::vector<std::string>& command) {
  std::vector<std::string> args = {"--install", install.Dir()};
  args.insert(args.end(), command.begin(), command.end());
  return RunBounded(MERAK_ARCHIVE_REPORT, args);
}

ProgramEnd DriverRun(const std::vector<std::string>& args) { return RunBounded(MERAK_IMPORT_DRIVER, args); }

// Runs `sql` (without a single quote) on the database `path` with the
// sqlite3 tool, as another program changes the archive; its output when it
// fails, else empty.
std::string ChangeWithSqlite(const std::string& path, const std::string& sql) {
  std::string output;
  return testsupport::RunCommand("sqlite3 " + Quote(path) + " '" + sql + "' 2>&1", &output) == 0
             ? std::string()
             : "sqlite3 failed: " + output;
}

// An installation of the register's volume 1, or of volumes 1 and 2.
class OutsideChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  }
  // Writes medium<N>.json for volumes 1 to `volumes` into `folder`.
  static void Describe(const testsupport::TempDir& folder, int volumes) {
    testsupport::WriteFileText(folder / "medium1.json", OutsideMedium(1, 1, 3));
    if (volumes > 1) testsupport::WriteFileText(folder / "medium2.json", OutsideMedium(2, 4, 2));
  }
  static std::string File(const Installation& install, const std::string& name) {
    return install.Dir() + "/cache/" + name;
  }
};

const std::vector<std::string> kGoodsOfRateA = {"goods", kOutsideRegister, "--rate", "A"};

}  // namespace

// cache/archive.checked replaced by a FIFO, a link to /dev/zero or a
// directory, and the file the add writes it into first a FIFO: each counts
// as no stamps. The reader and the add end (none waits for a writer or a
// reader of a FIFO, or reads the device without end) and do what they do
// without stamps.
TEST_F(OutsideChanges, StampFileThatIsNoRegularFileCountsAsNoStamps) {
  const std::string kept = nkedb::kCheckedFileName;
  const auto fifo = [](const std::string& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path << ": errno " << errno;
  };
  const struct {
    const char* story;
    std::string name;
    std::function<void(const std::string& path)> make;
  } cases[] = {
      {"a named pipe", kept, fifo},
      {"a link to /dev/zero", kept, [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
      {"a directory", kept, [](const std::string& path) { fs::create_directory(path); }},
      {"a named pipe where the add writes the stamps first", kept + ".new", fifo},
  };
  testsupport::TempDir folder;
  Describe(folder, 1);
  const Installation install(folder.path());
  ASSERT_EQ(install.Error(), "");
  const ProgramEnd before = ReportRun(install, kGoodsOfRateA);
  ASSERT_EQ(before.status, 0) << before.err;
  const std::string cache = install.Dir() + "/cache";
  const std::string saved = folder / "saved";
  fs::copy(cache, saved);
  const std::string next = folder / "volume2";
  ASSERT_EQ(mediumtest::Generate(next, OutsideMedium(2, 4, 2)), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    fs::remove_all(cache);
    fs::copy(saved, cache);
    fs::remove(File(install, c.name));
    c.make(File(install, c.name));
    const ProgramEnd read = ReportRun(install, kGoodsOfRateA);
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, before.out);
    const ProgramEnd add = DriverRun({install.Dir(), next});
    EXPECT_EQ(add.status, 0) << add.out << add.err;
    EXPECT_EQ(add.out.substr(0, add.out.find('\n')), "result 0");
    const ProgramEnd after = ReportRun(install, kGoodsOfRateA);
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_NE(after.out, before.out);
  }
}

// A register's sale lines, large enough that a check reads them for a
// while, cut to half their length by another program at moments spread
// over a reader's run: the reader refuses the file as damaged naming it,
// or (cut after it read it) gives the whole list; a signal never ends it.
TEST_F(OutsideChanges, DatabaseCutWhileAReaderChecksItIsRefusedOrReadWhole) {
  testsupport::TempDir folder;
  Describe(folder, 1);
  const Installation install(folder.path());
  ASSERT_EQ(install.Error(), "");
  const std::string sq2 = File(install, std::string(kOutsideRegister) + ".sq2");
  // Some hundred thousand rows the archive could have written.
  ASSERT_EQ(ChangeWithSqlite(sq2,
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<15000) "
                             "INSERT INTO cache (volumeid,towar,stawka,data,parnumber,parline,filename,isfv,"
                             "cancelled) SELECT volumeid,towar,stawka,data,parnumber,parline,filename,isfv,"
                             "cancelled FROM cache, n;"),
            "");
  fs::remove(File(install, nkedb::kCheckedFileName));
  const std::string saved = folder / "saved.sq2";
  fs::copy_file(sq2, saved);
  const auto started = std::chrono::steady_clock::now();
  const ProgramEnd whole = ReportRun(install, kGoodsOfRateA);
  const auto lasted = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(whole.status, 0) << whole.err;
  const auto size = fs::file_size(sq2);

  // Cuts spread over the time the whole read took, from its start on.
  int refused = 0;
  constexpr int kCuts = 20;
  for (int cutAt = 0; cutAt < kCuts; ++cutAt) {
    const auto delay = lasted * cutAt / kCuts;
    SCOPED_TRACE(std::chrono::duration_cast<std::chrono::milliseconds>(delay).count());
    fs::copy_file(saved, sq2, fs::copy_options::overwrite_existing);
    fs::remove(File(install, nkedb::kCheckedFileName));
    std::thread cut([&] {
      std::this_thread::sleep_for(delay);
      ASSERT_EQ(::truncate(sq2.c_str(), static_cast<off_t>(size / 2)), 0);
    });
    const ProgramEnd read = ReportRun(install, kGoodsOfRateA);
    cut.join();
    ASSERT_NE(read.status, -1) << "a signal ended the reader";
    if (read.status == 0) {
      EXPECT_EQ(read.out, whole.out);
    } else {
      ++refused;
      EXPECT_EQ(read.status, kArchiveUnreadable) << read.err;
      EXPECT_EQ(read.out, "");
      EXPECT_NE(read.err.find("code 1017"), std::string::npos) << read.err;
      EXPECT_NE(read.err.find(sq2), std::string::npos) << read.err;
    }
  }
  EXPECT_GT(refused, 0) << "no cut met the reader";
}

// Another program changes a sale line of volume 1 into one no add writes
// (a VAT index of -101), then volume 2 is deleted by the import driver in a
// process of its own. The deletion found the file in a state no check has
// seen, so it keeps no stamp of the state it leaves: the next reader checks
// the file and refuses the row, where a stamp would have let it read the
// list without it.
TEST_F(OutsideChanges, RowChangedByAnotherProgramStaysRefusedAfterADeletion) {
  testsupport::TempDir folder;
  Describe(folder, 2);
  const Installation install(folder.path());
  ASSERT_EQ(install.Error(), "");
  const std::string sq2 = File(install, std::string(kOutsideRegister) + ".sq2");
  ASSERT_NE(ReadText(File(install, nkedb::kCheckedFileName)).find(std::string(kOutsideRegister) + ".sq2\t"),
            std::string::npos)
      << "the import driver kept no stamp of the sale lines";
  ASSERT_EQ(ReportRun(install, kGoodsOfRateA).status, 0);

  ASSERT_EQ(ChangeWithSqlite(sq2,
                             "UPDATE cache SET stawka=-101 WHERE id=(SELECT min(id) FROM cache "
                             "WHERE volumeid=1 AND stawka=0);"),
            "");
  const ProgramEnd deletion = DriverRun({"--delete-volume", "2", install.Dir(), kOutsideRegister});
  ASSERT_EQ(deletion.status, 0) << deletion.out << deletion.err;

  const ProgramEnd read = ReportRun(install, kGoodsOfRateA);
  EXPECT_EQ(read.status, kArchiveUnreadable) << read.out << read.err;
  EXPECT_EQ(read.out, "");
  EXPECT_NE(read.err.find("code 1017"), std::string::npos) << read.err;
  EXPECT_NE(read.err.find(sq2), std::string::npos) << read.err;
}

// Another program removed the register's volumes from the registry: only
// its files name it. Deleting the register with the import driver
// succeeds and removes them; then the archive holds nothing of it.
TEST_F(OutsideChanges, RegisterListedOnlyByItsFilesIsDeleted) {
  testsupport::TempDir folder;
  Describe(folder, 1);
  const Installation install(folder.path());
  ASSERT_EQ(install.Error(), "");
  ASSERT_EQ(ChangeWithSqlite(File(install, "registry.sq3"), "DELETE FROM volumes;"), "");

  const ProgramEnd deletion = DriverRun({"--delete-register", install.Dir(), kOutsideRegister});
  EXPECT_EQ(deletion.status, 0) << deletion.out << deletion.err;
  EXPECT_EQ(deletion.out, "result 0\n");
  for (const char* extension : {".sq1", ".sq2", ".sq3"})
    EXPECT_FALSE(fs::exists(File(install, kOutsideRegister + std::string(extension)))) << extension;

  const ProgramEnd again = DriverRun({"--delete-register", install.Dir(), kOutsideRegister});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out.substr(0, again.out.find('\n')), "result 1019");
}
