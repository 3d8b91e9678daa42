// Damage swept over every page of each database file of a small archive
// (the registry and the register's .sq1, .sq2 and .sq3): the page zeroed,
// the file cut at the page's start and in its middle, a record header on
// the page emptied (SQLite reads that row as one of NULLs) and 16 bytes of
// garbage at sampled offsets of the file's structure. After each, every
// reader (the report tool's commands, run in this process as its program
// runs them) either gives exactly what it gives over the undamaged archive
// or is refused as damage naming the file, and writes nothing. The add of
// the register's next medium (as the import driver runs it) into damage
// that a reader refused is refused as damage, every file left as it was;
// into damage that no reader sees it may store the medium, the readers then
// giving exactly what they give over the undamaged archive after that add.
// The counts of each outcome are printed.
//
// Each case has an installation directory of its own: the storage
// remembers the check of a database file by its path and state.
#include "archivereport.h"
#include "database_pages.h"
#include "medium_fixture.h"
#include "nkestorage.h"
#include "nkestorage_db.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using dbpages::Layout;
using dbpages::PageLayout;

namespace {

const char* const kRegister = "ABC1234567";

// A register's first medium: 12 days of five receipts (one cancelled) and a
// daily report each, so that every table spans several pages and the
// reports' printed texts run into overflow pages; and its next medium.
std::string FirstMedium() {
  static const char* const kGoods[][3] = {{"Chleb \\u017cytni", "C", "4.20"},
                                          {"Mleko 2% 1l", "C", "3.49"},
                                          {"Mas\\u0142o extra", "C", "7.99"},
                                          {"Woda 1,5l", "A", "2.10"},
                                          {"Baton", "A", "1.99"},
                                          {"Gazeta", "B", "3.50"},
                                          {"Ser \\u017c\\u00f3\\u0142ty", "C", "5.40"}};
  std::string days;
  for (int day = 0; day < 12; ++day) {
    std::string documents;
    for (int receipt = 0; receipt < 5; ++receipt) {
      std::string items;
      for (int item = 0; item < 3; ++item) {
        const auto& goods = kGoods[(day + receipt + item) % 7];
        items += std::string(item ? "," : "") + "{\"name\": \"" + goods[0] + "\", \"vat\": \"" + goods[1] +
                 "\", \"qty\": \"" + std::to_string(1 + (day + item) % 3) + "\", \"price\": \"" + goods[2] +
                 "\"}";
      }
      documents += "{\"kind\": \"receipt\", \"items\": [" + items + "]" +
                   (day == 3 && receipt == 2 ? ", \"cancelled\": true" : "") + "},";
    }
    days += std::string(day ? "," : "") + "{\"number\": " + std::to_string(day + 1) + ", \"documents\": [" +
            documents + "{\"kind\": \"daily_report\"}]}";
  }
  return R"({"unique_number": "ABC1234567", "device_code": 0, "start_date": "2024-03-01",
 "first_document_number": 1, "first_receipt_number": 1, "current_volume": {"number": 1, "state": 0},
 "days": [)" +
         days + "]}";
}

const char* const kNextMedium = R"({
 "unique_number": "ABC1234567", "device_code": 0, "start_date": "2024-03-14",
 "first_document_number": 200, "first_receipt_number": 61,
 "current_volume": {"number": 2, "state": 0},
 "history": [
  {"number": 1, "state": 1, "numfrom": 1, "datefrom": "2024-03-02 08:00", "numto": 12, "dateto": "2024-03-13 21:00"}],
 "days": [
  {"number": 13, "documents": [
   {"kind": "receipt", "items": [{"name": "Kefir", "vat": "C", "price": "2.99"}]},
   {"kind": "daily_report"}]},
  {"number": 14, "documents": [
   {"kind": "receipt", "items": [{"name": "Bu\u0142ka", "vat": "C", "qty": "4", "price": "0.60"}]},
   {"kind": "daily_report"}]}]})";

// The readers: every command of the report tool, each over every row.
std::vector<std::vector<std::string>> Readers() {
  const std::string now = "2024-10-01 09:15:30";
  return {{"registers"},
          {"rows", kRegister},
          {"rows", kRegister, "--list", "reports"},
          {"--now", now, "periodic", kRegister},
          {"documents", kRegister},
          {"documents", kRegister, "--list", "reports"},
          {"goods", kRegister, "--name", "%E%", "--cancelled"},
          {"goods", kRegister, "--rate", "A"},
          {"sales", kRegister, "--rate", "C", "--cancelled"}};
}

using Files = std::map<std::string, std::vector<uint8_t>>;

// The files of the cache directory `dir` by name, but the lock file and
// the kept stamps of the checks (bookkeeping, no data of the archive).
Files ReadFiles(const std::string& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != NKEArchiveLock::kFileName && name.rfind(nkedb::kCheckedFileName, 0) != 0)
      files[name] = testsupport::ReadFileBytes(entry.path().string());
  }
  return files;
}

void WriteFiles(const std::string& dir, const Files& files) {
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) testsupport::WriteFileBytes(dir + "/" + name, bytes);
}

// An add of `medium` into the archive in `cacheDir`, as the import driver
// runs it.
NKEAddOutcome AddMedium(const std::string& cacheDir, const std::string& medium) {
  NKEStorage::SetCacheDir(wxString::FromUTF8(cacheDir));
  NKEStorage storage;
  NKESilentAddMonitor monitor;
  return storage.RunAdd(wxString::FromUTF8(medium), monitor, 1);
}

// What every reader gives over the archive of `install`.
std::vector<ArchiveReportRun> Read(const std::string& install) {
  std::vector<ArchiveReportRun> runs;
  for (const std::vector<std::string>& reader : Readers()) {
    std::vector<std::string> args = {"--install", install};
    args.insert(args.end(), reader.begin(), reader.end());
    runs.push_back(RunArchiveReport(args));
  }
  return runs;
}

struct Damage {
  std::string story;
  std::vector<uint8_t> bytes;  // the damaged file
};

// The damaged variants of the database `bytes`. Garbage is put where the
// file's structure lies: the file header, page headers and cell pointers,
// the heads of cells with their record headers, the pointer that begins
// every other page, and free space. Garbage over a record's values alone
// changes those values, which SQLite cannot tell from data and the archive
// keeps no checksum to tell: no reader could refuse it.
std::vector<Damage> Damages(const std::string& file, const std::vector<uint8_t>& bytes) {
  const size_t pageSize = bytes[16] << 8 | bytes[17];
  const size_t pages = bytes.size() / pageSize;
  unsigned seed = 0;
  for (const char c : file) seed = seed * 31 + static_cast<unsigned char>(c);
  std::mt19937 random(seed);
  std::vector<Damage> damages;
  const auto garbage = [&](const std::string& story, size_t offset) {
    std::vector<uint8_t> garbled = bytes;
    for (size_t i = 0; i < 16; ++i) garbled[offset + i] = static_cast<uint8_t>(random());
    damages.push_back({"garbage at " + std::to_string(offset) + " (" + story + ")", garbled});
  };
  // A sampled offset of 16 bytes from `from` to `to`.
  const auto sample = [&](size_t from, size_t to) { return from + random() % (to - from - 15); };
  garbage("the file header", sample(0, 100));
  for (size_t page = 1; page <= pages; ++page) {
    const size_t start = (page - 1) * pageSize;
    const std::string at = "page " + std::to_string(page) + " of " + file;
    std::vector<uint8_t> zeroed = bytes;
    std::fill(zeroed.begin() + start, zeroed.begin() + start + pageSize, 0);
    damages.push_back({at + " zeroed", zeroed});
    damages.push_back({file + " cut before " + at, {bytes.begin(), bytes.begin() + start}});
    damages.push_back(
        {file + " cut in the middle of " + at, {bytes.begin(), bytes.begin() + start + pageSize / 2}});
    const PageLayout layout = Layout(bytes, pageSize, page);
    if (!layout.btree) {
      garbage("the pointer that begins " + at, start);
      continue;
    }
    garbage("the header and cell pointers of " + at,
            sample(layout.head, std::max(layout.pointersEnd, layout.head + 16)));
    if (!layout.cells.empty())
      garbage("a cell's head on " + at, layout.cells[random() % layout.cells.size()]);
    if (layout.contentStart >= layout.pointersEnd + 16)
      garbage("free space on " + at, sample(layout.pointersEnd, layout.contentStart));
    if (!layout.recordHeaders.empty()) {
      // SQLite reads a record whose header has no length as a row of NULLs.
      std::vector<uint8_t> emptied = bytes;
      const size_t header = layout.recordHeaders[layout.recordHeaders.size() / 2];
      std::fill(emptied.begin() + header, emptied.begin() + header + 16, 0);
      damages.push_back({"a record header at " + std::to_string(header) + " on " + at + " emptied", emptied});
    }
  }
  return damages;
}

// The archive of the first medium, the next medium, and what the readers
// and the add give over the undamaged archive.
struct Reference {
  testsupport::TempDir dir;
  std::string error;
  std::string next;
  Files archive;
  std::vector<ArchiveReportRun> read;
  NKEAddOutcome added;
  std::vector<ArchiveReportRun> readAfterAdd;

  Reference() {
    const std::string first = dir / "first";
    next = dir / "next";
    error = mediumtest::GenerateAll({{first, FirstMedium(), {}}, {next, kNextMedium, {}}});
    if (!error.empty()) return;
    const std::string install = dir / "install";
    fs::create_directories(install + "/cache");
    const NKEAddOutcome firstAdd = AddMedium(install + "/cache", first);
    if (firstAdd.result != 0) {
      error = "the first medium was not added: " + std::to_string(firstAdd.result);
      return;
    }
    archive = ReadFiles(install + "/cache");
    read = Read(install);
    added = AddMedium(install + "/cache", next);
    readAfterAdd = Read(install);
  }
};

const Reference& TheReference() {
  static const Reference reference;
  return reference;
}

class DamageSweep : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(TheReference().error, "");
  }
};

std::string Command(const std::vector<std::string>& reader) {
  std::string text;
  for (const std::string& arg : reader) text += (text.empty() ? "" : " ") + arg;
  return text;
}

std::string Joined(const wxArrayString& messages) {
  std::string text;
  for (const wxString& message : messages) text += message.utf8_string() + "\n";
  return text;
}

std::string Shown(const ArchiveReportRun& run) {
  return "exit " + std::to_string(run.exitCode) + "\n" + run.out + run.err;
}

TEST_P(DamageSweep, NoReaderOrAddTakesDamageForData) {
  const Reference& ref = TheReference();
  const std::string file =
      GetParam() == std::string("registry") ? "registry.sq3" : kRegister + std::string(GetParam());
  ASSERT_TRUE(ref.archive.count(file)) << file;
  const std::vector<std::vector<std::string>> readers = Readers();
  for (size_t i = 0; i < readers.size(); ++i)
    ASSERT_EQ(ref.read[i].exitCode, 0) << readers[i].back() << Shown(ref.read[i]);
  ASSERT_EQ(ref.added.result, 0);
  for (size_t i = 0; i < readers.size(); ++i)
    ASSERT_EQ(ref.readAfterAdd[i].exitCode, 0) << Command(readers[i]);

  // Outcomes: readers refused, readers that gave the undamaged archive's
  // output (the damage in no page they read, or in none of its data), adds
  // refused, adds stored.
  int refused = 0, same = 0, addsRefused = 0, addsStored = 0;
  int damagesSeen = 0;  // damaged files that a reader refused
  const std::vector<Damage> damages = Damages(file, ref.archive.at(file));
  testsupport::TempDir work;
  int index = 0;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.story);
    const std::string install = work / ("case" + std::to_string(index++));
    const std::string cache = install + "/cache";
    Files files = ref.archive;
    files[file] = damage.bytes;
    WriteFiles(cache, files);

    const std::vector<ArchiveReportRun> read = Read(install);
    bool seen = false;  // a reader refused the damage
    for (size_t i = 0; i < readers.size(); ++i) {
      SCOPED_TRACE(Command(readers[i]));
      if (read[i].exitCode == 0) {
        EXPECT_EQ(Shown(read[i]), Shown(ref.read[i]));
        ++same;
        continue;
      }
      ++refused;
      seen = true;
      // Refused as damage, naming the damaged file.
      EXPECT_EQ(read[i].exitCode, kArchiveUnreadable) << Shown(read[i]);
      EXPECT_NE(read[i].err.find("code 1017"), std::string::npos) << Shown(read[i]);
      EXPECT_NE(read[i].err.find(cache + "/" + file), std::string::npos) << Shown(read[i]);
    }
    EXPECT_TRUE(ReadFiles(cache) == files) << "a reader changed the archive";
    if (seen) ++damagesSeen;

    // An add into damage that the readers see is refused, leaving every
    // file as it was; into damage that no reader sees it may go.
    const NKEAddOutcome add = AddMedium(cache, ref.next);
    if (add.result != 0) {
      ++addsRefused;
      EXPECT_EQ(add.result, NKE_ARCHIVE_DAMAGED) << Joined(add.messages);
      EXPECT_TRUE(ReadFiles(cache) == files) << "a refused add changed the archive";
    } else {
      ++addsStored;
      EXPECT_FALSE(seen) << "an add into a damaged archive: " << Joined(add.messages);
      EXPECT_EQ(add.messages, ref.added.messages);
      const std::vector<ArchiveReportRun> after = Read(install);
      for (size_t i = 0; i < readers.size(); ++i) {
        SCOPED_TRACE("after the add: " + Command(readers[i]));
        EXPECT_EQ(Shown(after[i]), Shown(ref.readAfterAdd[i]));
      }
    }
    fs::remove_all(install);
  }
  std::printf("%s: %zu damaged files; reads: %d refused, %d as undamaged; adds: %d refused, %d stored\n",
              file.c_str(), damages.size(), refused, same, addsRefused, addsStored);
  // It swept: three damaged files for each page at least (zeroed, cut
  // before it, cut in its middle) and the file header's; and each file cut
  // short (before a page, or in its middle) is one no reader reads as
  // undamaged.
  const std::vector<uint8_t>& bytes = ref.archive.at(file);
  const size_t pages = bytes.size() / (bytes[16] << 8 | bytes[17]);
  EXPECT_GE(damages.size(), 3 * pages + 1);
  EXPECT_GE(damagesSeen, static_cast<int>(2 * pages));
  EXPECT_GE(refused, damagesSeen);
}

INSTANTIATE_TEST_SUITE_P(Files, DamageSweep, testing::Values("registry", ".sq1", ".sq2", ".sq3"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "registry"
                                      ? std::string("registry")
                                      : std::string("sq") + (info.param + 3);
                         });

}  // namespace
