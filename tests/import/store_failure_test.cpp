// Adds that cannot store: a disk that fills at any write of the add, a
// database that may not be written, a database that is damaged, and a
// database or the registry that was lost (emptied or deleted) while the
// archive holds data in it. Each is a failed add with its code and reason
// that leaves the archive as it was (no file of its own left behind, and
// only a journal that the next read plays back), and never makes a lost
// file anew.
#include "database_pages.h"
#include "import_fixture.h"
#include "medium_fixture.h"
#include "nkestorage.h"
#include "nkestorage_faults.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace fs = std::filesystem;
using importtest::Add;
using importtest::AddOutcome;
using importtest::Archive;
using importtest::CacheFiles;
using importtest::Content;
using importtest::kContinuing;
using importtest::Sql;

namespace {

// basic.json's register and volume with many more sale lines, so that its
// databases span several pages: a damaged page may lie where the next add
// writes nothing.
std::string Busy() {
  std::string days;
  for (int day = 41; day <= 43; ++day) {
    std::string documents;
    for (int receipt = 0; receipt < 15; ++receipt) {
      documents += R"({"kind": "receipt", "items": [)";
      for (int item = 0; item < 4; ++item)
        documents += std::string(item ? "," : "") + R"({"name": "Towar )" +
                     std::to_string(receipt * 4 + item) + R"(", "vat": "C", "price": "1.00"})";
      documents += "]},";
    }
    days += std::string(day > 41 ? "," : "") + R"({"number": )" + std::to_string(day) +
            R"(, "documents": [)" + documents + R"({"kind": "daily_report"}]})";
  }
  return R"({"unique_number": "ABC1234567", "device_code": 0, "start_date": "2024-03-01",
 "first_document_number": 101, "first_receipt_number": 1, "current_volume": {"number": 2, "state": 0},
 "history": [{"number": 1, "state": 0, "numfrom": 1, "datefrom": "2023-01-02 08:00", "numto": 40,
              "dateto": "2024-02-29 21:00"}],
 "days": [)" +
         days + "]}";
}

struct FailureMedia : importtest::GeneratedMedia {
  FailureMedia() {
    error = mediumtest::GenerateAll({{Path("basic"), "basic.json", {}},
                                     {Path("busy"), Busy(), {}},
                                     {Path("continuing"), kContinuing, {}}});
  }
};

const FailureMedia& TheFailureMedia() {
  static const FailureMedia media;
  return media;
}

const char* const kRegister = "ABC1234567";

class StoreFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(TheFailureMedia().error, "");
  }
  void TearDown() override {
    nkefault::FailWritesFrom(0);
    nkefault::OpenReadOnly("");
    nkefault::SkipSyncs(false);
  }
  std::string Medium(const std::string& name) const { return TheFailureMedia().Path(name); }
  static void Restore(const Archive& archive, const std::string& saved) {
    fs::remove_all(archive.CacheDir());
    fs::copy(saved, archive.CacheDir(), fs::copy_options::recursive);
  }
};

// The texts of the log's records while the object lives.
class LogTexts : public wxLog {
 public:
  LogTexts() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogTexts() override { wxLog::SetActiveTarget(previous_); }
  // Every text so far, each followed by "\n" (records of the add's thread
  // are handed over first).
  std::string All() {
    wxLog::FlushActive();
    return texts_;
  }

 protected:
  void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override {
    texts_ += msg.utf8_string() + "\n";
  }

 private:
  wxLog* previous_;
  std::string texts_;
};

std::string Bytes(const std::string& path) {
  if (!fs::exists(path)) return "<none>";
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// For N = 1, 2, ... the disk is full from the Nth write of the add on, until
// an add runs through. Each failed add ends with the disk-full code and its
// reason, in Polish only (the log keeps SQLite's own text of the failed
// statements), and leaves the archive as it was: the first add of a register
// leaves no file of it, not even an empty database or a journal, and no
// registry where there was none; a later add leaves what the databases held
// (a journal whose rollback met the full disk is played back when the
// database is next read). Once there is room again the next add gives
// exactly the archive of a clean add, with no other file beside it.
TEST_F(StoreFailureTest, DiskFullAtAnyWriteOfAnAdd) {
  const struct {
    const char* story;
    std::vector<std::string> first;
    std::string medium;
  } cases[] = {
      {"the register's first medium", {}, "basic"},
      {"a later medium of the register", {"basic"}, "continuing"},
  };
  // Each write is failed in turn, so the adds are many: the disk is not
  // waited for.
  nkefault::SkipSyncs(true);
  LogTexts log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    std::string expected, expectedFiles;
    {
      Archive reference;
      for (const std::string& medium : c.first) ASSERT_EQ(Add(Medium(medium)).result, 0);
      ASSERT_EQ(Add(Medium(c.medium)).result, 0);
      expected = Content(reference, kRegister);
      expectedFiles = CacheFiles(reference);
    }
    Archive archive;
    for (const std::string& medium : c.first) ASSERT_EQ(Add(Medium(medium)).result, 0);
    const std::string saved = archive.Temp() / "saved";
    fs::copy(archive.CacheDir(), saved, fs::copy_options::recursive);
    const std::string before = Content(archive, kRegister);
    // The files before the add, and the lock file that any add or deletion
    // leaves.
    std::set<std::string> filesBefore = {NKEArchiveLock::kFileName};
    for (const auto& entry : fs::directory_iterator(saved)) {
      if (!importtest::IsCheckRecord(entry.path().filename())) filesBefore.insert(entry.path().filename());
    }
    const auto files = [&] {
      std::set<std::string> names;
      for (const auto& entry : fs::directory_iterator(archive.CacheDir())) {
        if (!importtest::IsCheckRecord(entry.path().filename())) names.insert(entry.path().filename());
      }
      return names;
    };
    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE(n);
      Restore(archive, saved);
      nkefault::FailWritesFrom(n);
      const AddOutcome add = Add(Medium(c.medium));
      const bool fired = nkefault::DatabaseWrites() >= n;
      nkefault::FailWritesFrom(0);
      if (!fired) {
        EXPECT_EQ(add.result, 0);
        EXPECT_EQ(add.AllMessages(), "");
        break;
      }
      EXPECT_EQ(add.result, NKE_DISK_FULL);
      EXPECT_NE(add.AllMessages().find("brak miejsca na dysku"), std::string::npos) << add.AllMessages();
      for (const std::string& message : add.messages) {
        EXPECT_EQ(message.find("GLOBAL"), std::string::npos) << message;
        EXPECT_EQ(message.find("database or disk is full"), std::string::npos) << message;
      }
      // Before anything reads the archive again: the first add of a register
      // leaves nothing to play back.
      if (c.first.empty()) {
        EXPECT_EQ(files(), filesBefore);
      }
      EXPECT_EQ(Content(archive, kRegister), before);
      EXPECT_EQ(files(), filesBefore);
      const AddOutcome next = Add(Medium(c.medium));
      EXPECT_EQ(next.result, 0) << next.AllMessages();
      EXPECT_EQ(Content(archive, kRegister), expected);
      EXPECT_EQ(CacheFiles(archive), expectedFiles);
      ASSERT_LT(n, 1000);
    }
    EXPECT_GT(n, 1) << "no write of the add failed";
  }
  const std::string logged = log.All();
  for (const char* text : {"GLOBAL: Blad kwerendy UPDATE:  database or disk is full",
                           "GLOBAL: Blad kwerendy INSERT:  database or disk is full"})
    EXPECT_NE(logged.find(text), std::string::npos) << text;
}

// A database the program may not write: the add fails with the read-only
// code and says so, and the archive stays as it was.
TEST_F(StoreFailureTest, DatabaseThatMayNotBeWrittenFailsTheAdd) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"ABC1234567.sq2",
       u8"Dane tego nośnika nie zostały zapisane: plik bazy danych archiwum jest tylko do odczytu. Archiwum "
       u8"nie zostało zmienione. Kod: 1016"},
      {"registry.sq3",
       u8"Dane tego nośnika nie zostały zapisane: plik bazy danych archiwum jest tylko do odczytu. Archiwum "
       u8"nie zostało zmienione. Kod: 1016"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Archive archive;
    ASSERT_EQ(Add(Medium("basic")).result, 0);
    const std::string before = Content(archive, kRegister);
    nkefault::OpenReadOnly(std::string("/") + c.file);
    const AddOutcome add = Add(Medium("continuing"));
    nkefault::OpenReadOnly("");
    EXPECT_EQ(add.result, NKE_ARCHIVE_READ_ONLY);
    EXPECT_EQ(add.messages.back(), c.message) << add.AllMessages();
    EXPECT_EQ(Content(archive, kRegister), before);
  }
}

// A register database that is no database: the add fails with the damage
// code before it registers anything, and the file stays as it is.
TEST_F(StoreFailureTest, DamagedDatabaseFailsTheAddAndStaysAsItIs) {
  Archive archive;
  ASSERT_EQ(Add(Medium("basic")).result, 0);
  const std::string sq3 = archive.File("ABC1234567.sq3");
  testsupport::WriteFileText(sq3, std::string(4096, 'x'));
  const auto state = [&] {
    return Sql(archive.File("ABC1234567.sq1"), "SELECT * FROM cache;") +
           Sql(archive.File("registry.sq3"), "SELECT * FROM volumes;");
  };
  const std::string before = state();
  const AddOutcome add = Add(Medium("continuing"));
  EXPECT_EQ(add.result, NKE_ARCHIVE_DAMAGED);
  EXPECT_EQ(
      add.AllMessages(),
      u8"Plik bazy danych " + sq3 +
          u8" jest uszkodzony, pusty lub go brak, a archiwum zawiera dane tej kasy. Plik nie zostanie "
          u8"utworzony od nowa: przywróć go z kopii zapasowej albo usuń kasę z archiwum i dodaj jej nośniki "
          u8"ponownie. Kod: 1017");
  EXPECT_EQ(Bytes(sq3), std::string(4096, 'x'));
  EXPECT_EQ(state(), before);
}

// Damage inside a register's database or the registry that no write of the
// next add would meet, so that only a check finds it: the first page of the
// sale lines zeroed, a sale line's record header emptied (SQLite reads the
// row as one of NULLs, and the goods summary would count one line fewer), a
// sale line's VAT index of -101, the first page of the reports zeroed, the
// registry's page of volumes zeroed, a volume of the register with an
// import state of 7 in the registry (the register's damage, not the whole
// registry's). The add of the next medium, through the storage as the main
// window runs it and through the import driver, is refused as damage naming
// the file and what to do, and every file of the archive stays as it was,
// byte for byte.
TEST_F(StoreFailureTest, AddIntoADamagedDatabaseIsRefusedAndChangesNothing) {
  Archive archive;
  ASSERT_EQ(Add(Medium("busy")).result, 0);
  const std::string saved = archive.Temp() / "saved";
  fs::copy(archive.CacheDir(), saved, fs::copy_options::recursive);
  // The first page of the table's rows in `file` that holds `text`.
  const auto pageOf = [&](const std::string& file, const std::string& text) {
    const std::string bytes = Bytes(archive.File(file));
    const size_t at = bytes.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return at / 4096;
  };
  const auto zeroPage = [&](const std::string& file, const std::string& text) {
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes(archive.File(file));
    const size_t page = pageOf(file, text);
    std::fill(bytes.begin() + page * 4096, bytes.begin() + (page + 1) * 4096, 0);
    testsupport::WriteFileBytes(archive.File(file), bytes);
  };
  const std::string sq2 = std::string(kRegister) + ".sq2";
  const struct {
    const char* story;
    std::string file;
    std::function<void()> damage;
    bool ofRegister = true;  // the register's damage (else the registry's)
  } cases[] = {
      {"the first page of sale lines zeroed", sq2, [&] { zeroPage(sq2, "TOWAR 0"); }},
      {"a sale line's VAT index of -101", sq2,
       [&] { Sql(archive.File(sq2), "UPDATE cache SET stawka=-101 WHERE id=(SELECT max(id) FROM cache);"); }},
      {"a volume of the register whose import state is 7", "registry.sq3",
       [&] { Sql(archive.File("registry.sq3"), "UPDATE volumes SET iscached=7 WHERE volumeid=1;"); }},
      {"a sale line's record header emptied", sq2,
       [&] {
         std::vector<uint8_t> bytes = testsupport::ReadFileBytes(archive.File(sq2));
         const dbpages::PageLayout page = dbpages::Layout(bytes, 4096, pageOf(sq2, "TOWAR 0") + 1);
         ASSERT_FALSE(page.recordHeaders.empty());
         std::fill_n(bytes.begin() + page.recordHeaders[0], 16, 0);
         testsupport::WriteFileBytes(archive.File(sq2), bytes);
       }},
      {"the first page of reports zeroed", std::string(kRegister) + ".sq3",
       [&] { zeroPage(std::string(kRegister) + ".sq3", "RAPORT DOBOWY"); }},
      {"the registry's volumes zeroed", "registry.sq3", [&] { zeroPage("registry.sq3", kRegister); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    Restore(archive, saved);
    c.damage();
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(archive.CacheDir())) {
      if (!importtest::IsCheckRecord(entry.path().filename()))
        before[entry.path().string()] = Bytes(entry.path().string());
    }
    const auto unchanged = [&] {
      std::map<std::string, std::string> now;
      for (const auto& entry : fs::directory_iterator(archive.CacheDir())) {
        if (!importtest::IsCheckRecord(entry.path().filename()))
          now[entry.path().string()] = Bytes(entry.path().string());
      }
      return now == before;
    };
    const std::string message =
        NKEStorage::DamagedFileText(wxString::FromUTF8(archive.File(c.file)), c.ofRegister, kRegister)
            .utf8_string() +
        " Kod: 1017";

    const AddOutcome add = Add(Medium("continuing"));
    EXPECT_EQ(add.result, NKE_ARCHIVE_DAMAGED);
    EXPECT_EQ(add.AllMessages(), message);
    EXPECT_TRUE(unchanged()) << "the add through the storage changed the archive";

    const importtest::ProgramRun driver =
        importtest::RunProgram({MERAK_IMPORT_DRIVER, archive.Temp().path(), Medium("continuing")});
    EXPECT_TRUE(driver.exited);
    EXPECT_EQ(driver.status, 1);
    // (Its log lines on standard error come first.)
    const size_t result = driver.out.find("result ");
    EXPECT_EQ(result == std::string::npos ? driver.out : driver.out.substr(result),
              "result 1017\n" + message + "\n");
    EXPECT_TRUE(unchanged()) << "the import driver changed the archive";
  }
  // The messages name the file and the way on.
  EXPECT_EQ(NKEStorage::DamagedFileText(wxString::FromUTF8(archive.File(sq2)), true).utf8_string(),
            u8"Plik archiwum „" + archive.File(sq2) +
                u8"” jest uszkodzony. Przywróć archiwum (katalog cache) z kopii zapasowej albo usuń tę kasę "
                u8"przyciskiem „Usuń” i dodaj ponownie jej nośniki.");
  EXPECT_EQ(
      NKEStorage::DamagedFileText(wxString::FromUTF8(archive.File("registry.sq3")), false).utf8_string(),
      u8"Plik archiwum „" + archive.File("registry.sq3") +
          u8"” jest uszkodzony. Przywróć archiwum (katalog cache) z kopii zapasowej albo, gdy kopii zapasowej "
          u8"nie ma, opróżnij katalog cache i dodaj ponownie wszystkie nośniki.");
}

// A register database or the registry emptied (a crashed backup tool) or
// deleted while the archive holds data: the add and the lists over it say
// so with the damage code, and nothing makes the file anew. Deleting the
// register (or, for the registry, its databases) is the way on: then the
// medium is added as into a new archive.
TEST_F(StoreFailureTest, LostDatabaseIsDamageAndIsNotMadeAnew) {
  std::string single;
  {
    Archive reference;
    ASSERT_EQ(Add(Medium("basic")).result, 0);
    single = Content(reference, kRegister);
  }
  const wxDateTime day(1, wxDateTime::Mar, 2024);
  const struct {
    const char* story;
    const char* file;
    bool deleted;  // else emptied
  } cases[] = {
      {"the documents database emptied", "ABC1234567.sq1", false},
      {"the sale-lines database deleted", "ABC1234567.sq2", true},
      {"the registry emptied", "registry.sq3", false},
      {"the registry deleted", "registry.sq3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    Archive archive;
    ASSERT_EQ(Add(Medium("basic")).result, 0);
    const std::string lost = archive.File(c.file);
    if (c.deleted)
      fs::remove(lost);
    else
      testsupport::WriteFileText(lost, "");
    const bool registry = std::string(c.file) == "registry.sq3";
    std::map<std::string, std::string> others;
    for (const auto& entry : fs::directory_iterator(archive.CacheDir())) {
      if (!importtest::IsCheckRecord(entry.path().filename()))
        others[entry.path().string()] = Bytes(entry.path().string());
    }

    const AddOutcome add = Add(Medium("continuing"));
    EXPECT_EQ(add.result, NKE_ARCHIVE_DAMAGED);
    const std::string message =
        registry
            ? u8"Plik rejestru nośników " + lost +
                  u8" jest pusty lub go brak, a archiwum zawiera dane kas: ABC1234567. Rejestr nie zostanie "
                  u8"utworzony od nowa: przywróć go z kopii zapasowej albo usuń pliki baz danych tych kas z "
                  u8"katalogu archiwum, aby zacząć archiwum od nowa. Kod: 1017"
            : u8"Plik bazy danych " + lost +
                  u8" jest uszkodzony, pusty lub go brak, a archiwum zawiera dane tej kasy. Plik nie zostanie "
                  u8"utworzony od nowa: przywróć go z kopii zapasowej albo usuń kasę z archiwum i dodaj jej "
                  u8"nośniki ponownie. Kod: 1017";
    EXPECT_EQ(add.AllMessages(), message);

    // The lists over the lost file say so too.
    std::vector<NKEStorageDocDesc> docs;
    std::vector<NKEStoragePairDesc> pairs;
    wxArrayString registers;
    std::vector<NKEStorageVolDesc> volumes;
    int count = 0;
    if (registry) {
      EXPECT_EQ(NKEStorage::EnumCashregs(&registers), NKE_ARCHIVE_DAMAGED);
      EXPECT_EQ(NKEStorage::EnumVolumes(kRegister, &volumes), NKE_ARCHIVE_DAMAGED);
      EXPECT_EQ(NKEStorage::CheckExists(kRegister, 2), NKE_ARCHIVE_DAMAGED);
    } else if (std::string(c.file) == "ABC1234567.sq1") {
      EXPECT_EQ(NKEStorage::GetDocumentList(kRegister, day, day, false, -1, -1, true, &docs, &count),
                NKE_ARCHIVE_DAMAGED);
    } else {
      EXPECT_EQ(NKEStorage::GetPairList(kRegister, day, day, "%", 0, 1, false, &pairs, false),
                NKE_ARCHIVE_DAMAGED);
    }
    // Nothing was made anew or changed.
    std::map<std::string, std::string> now;
    for (const auto& entry : fs::directory_iterator(archive.CacheDir())) {
      if (!importtest::IsCheckRecord(entry.path().filename()))
        now[entry.path().string()] = Bytes(entry.path().string());
    }
    EXPECT_EQ(now, others);

    if (registry) {
      for (const char* ext : {".sq1", ".sq2", ".sq3"}) fs::remove(archive.File(kRegister + std::string(ext)));
    } else {
      ASSERT_EQ(NKEStorage::EnumVolumes(kRegister, &volumes), NKE_OK);
      for (const NKEStorageVolDesc& volume : volumes) {
        wxString message;
        EXPECT_EQ(NKEStorage::DelVolume(kRegister, volume.volumeid, &message), NKE_OK) << message;
      }
      EXPECT_EQ(NKEStorage::DelCashreg(kRegister), NKE_OK);
    }
    const AddOutcome again = Add(Medium("basic"));
    EXPECT_EQ(again.result, 0) << again.AllMessages();
    EXPECT_EQ(Content(archive, kRegister), single);
  }
}
