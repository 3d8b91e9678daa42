// The clean-up of what an interrupted add or deletion left, run by every
// add, every deletion and the archiver's start, against a cache directory
// that holds the user's own files beside the archive: it removes what the
// archive and SQLite made and left for the archive's databases, judged by
// the exact name and the content, and nothing of the user's.
#include "import_fixture.h"
#include "medium_fixture.h"
#include "nkestorage.h"
#include "nkestorage_db.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace fs = std::filesystem;
using importtest::Add;
using importtest::Archive;
using importtest::CacheFiles;
using importtest::Sql;

namespace {

struct RecoveryMedia : importtest::GeneratedMedia {
  RecoveryMedia() {
    error = mediumtest::GenerateAll(
        {{Path("basic"), "basic.json", {}}, {Path("continuing"), importtest::kContinuing, {}}});
  }
};

const RecoveryMedia& TheRecoveryMedia() {
  static const RecoveryMedia media;
  return media;
}

const char* const kRegister = "ABC1234567";

std::string Bytes(const std::string& path) {
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The journals SQLite lists in the super-journal of an add's commit of the
// register `uniqnum`: the full paths of the four journals, each ending in a
// zero byte.
std::string SuperJournalOfAnAdd(const Archive& archive, const std::string& uniqnum) {
  std::string content;
  for (const std::string& db :
       {uniqnum + ".sq1", uniqnum + ".sq2", uniqnum + ".sq3", std::string("registry.sq3")})
    content += fs::absolute(archive.File(db + "-journal")).string() + std::string(1, '\0');
  return content;
}

// A copy of the database `from` as `to` with the rollback journal that a
// writer in the middle of its transaction (the statements `sql`) keeps
// beside it: a journal SQLite takes for one to play back, as a writer that
// was killed leaves it.
void CopyWithHotJournal(const std::string& from, const std::string& to, const char* sql) {
  wxSQLite3Database db;
  db.Open(wxString::FromUTF8(from));
  db.Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
  db.ExecuteUpdate(sql);
  ASSERT_TRUE(fs::exists(from + "-journal"));
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::copy_file(from + "-journal", to + "-journal", fs::copy_options::overwrite_existing);
  db.Rollback();
}

// What a kill leaves of a database `path` that a writer made, empty, and was
// filling in its first transaction: rows of the archive's sale lines
// written into it ahead of the commit (more than its page cache holds), and
// the journal that names the database as one of no pages before.
void FirstWriteCutOff(const std::string& path) {
  const std::string made = path + ".making";
  testsupport::WriteFileText(made, "");
  wxSQLite3Database db;
  db.Open(wxString::FromUTF8(made));
  db.ExecuteUpdate("PRAGMA cache_size=2;");
  db.Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
  db.ExecuteUpdate(nkedb::kCreateItems);
  db.ExecuteUpdate(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
      "INSERT INTO cache (volumeid,towar,stawka,data,parnumber,parline,filename,isfv,cancelled) "
      "SELECT 1,'CHLEB',0,'2024-03-01 08:00:00',i,'CHLEB 1x4,20','NEW0000001\\0041.day',0,0 FROM n;");
  ASSERT_GT(fs::file_size(made), 0u) << "nothing written ahead of the commit";
  fs::copy_file(made, path);
  fs::copy_file(made + "-journal", path + "-journal");
  db.Rollback();
  db.Close();
  fs::remove(made);
}

// A database `path` in WAL mode whose last rows are still in its -wal file,
// as a program that uses the database leaves it while it runs.
void MakeWalDatabase(const std::string& path) {
  const std::string made = path + ".making";
  wxSQLite3Database db;
  db.Open(wxString::FromUTF8(made));
  db.ExecuteQuery("PRAGMA journal_mode=WAL;");
  db.ExecuteUpdate("CREATE TABLE cache (volumeid INTEGER); INSERT INTO cache VALUES (1);");
  ASSERT_TRUE(fs::exists(made + "-wal"));
  fs::copy_file(made, path);
  fs::copy_file(made + "-wal", path + "-wal");
  db.Close();
  fs::remove(made);
}

class RecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(TheRecoveryMedia().error, "");
  }
  static std::string Medium(const std::string& name) { return TheRecoveryMedia().Path(name); }
};

}  // namespace

// Names are judged as SQLite names the files of a database: the archive's
// databases, a database an add was making, the rollback journal of any of
// them, and a super-journal named after a database with SQLite's own
// random part. Every other name is the user's.
TEST(CacheFileNames, AreJudgedAsSQLiteNamesTheArchivesFiles) {
  using Kind = nkedb::CacheFileKind;
  const struct {
    const char* name;
    Kind kind;
  } cases[] = {
      {"registry.sq3", Kind::kDatabase},
      {"ABC1234567.sq1", Kind::kDatabase},
      {"ABC.XY.sq3", Kind::kDatabase},
      {"MYDB.sq1", Kind::kDatabase},  // a register's name: its content decides (see below)
      {"ABC1234567.sq2.new", Kind::kMadeDatabase},
      {"ABC1234567.sq2-journal", Kind::kJournal},
      {"ABC1234567.sq2.new-journal", Kind::kJournal},
      {"registry.sq3-journal", Kind::kJournal},
      {"ABC1234567.sq1-mj1A2B3C9D4", Kind::kSuperJournal},
      {"registry.sq3-mj00FF009AB", Kind::kSuperJournal},
      // Names a register could have: the content decides.
      {"registry_backup.sq3", Kind::kDatabase},
      {"registry (copy).sq3", Kind::kDatabase},
      // The user's.
      {"registry.sq1", Kind::kOther},  // no register bears the registry's name
      {"XYZ.sq2.new.bak", Kind::kOther},
      {"notes.txt-journal", Kind::kOther},
      {"other.db-journal", Kind::kOther},
      {"ZZZ.sq1-mjBACKUP", Kind::kOther},
      {"registry.sq3-mj-usercopy", Kind::kOther},
      {"ABC1234567.sq1-mj1A2B3C8D4", Kind::kOther},   // no "9" where SQLite puts it
      {"ABC1234567.sq1-mj1a2b3c9d4", Kind::kOther},   // SQLite writes upper-case hex
      {"ABC1234567.sq1-mj1A2B3C9D45", Kind::kOther},  // one digit too many
      {"ABC1234567.sq1.new-mj1A2B3C9D4", Kind::kOther},
      {"ABC1234567.sq4", Kind::kOther},
      {"archive.lock", Kind::kOther},
      {".sq1", Kind::kOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nkedb::CacheFileKindOf(wxString::FromUTF8(c.name)), c.kind);
  }
}

// The user's files in the cache directory outlive every add, deletion and
// start, also one after a kill: copies of the registry (one with the
// journal its writer left, which only the registry's own journal would
// be), a database of the user's own under a register's name, another in
// WAL mode with rows in its -wal file, a copy of a register's sale lines
// under the name of a database an add makes, and text files whose names
// end like a journal or a super-journal. None is opened but to be looked at
// (no journal played back, no -wal checkpointed or -shm made beside it), and
// a journal of the user's is no interrupted change of the archive.
TEST_F(RecoveryTest, UsersFilesInTheCacheDirectoryOutliveEveryChange) {
  Archive archive;
  ASSERT_EQ(Add(Medium("basic")).result, 0);
  CopyWithHotJournal(archive.File("registry.sq3"), archive.File("registry_backup.sq3"),
                     "DELETE FROM volumes;");
  MakeWalDatabase(archive.File("USERWAL.sq2"));
  EXPECT_TRUE(NKEStorage::InterruptedWriteText().empty());
  fs::copy_file(archive.File("registry.sq3"), archive.File("registry (copy).sq3"));
  fs::copy_file(archive.File("ABC1234567.sq2"), archive.File("XYZ.sq2.new"));
  ASSERT_NE(Sql(archive.File("XYZ.sq2.new"), "SELECT count(*) FROM cache;"), "0\n");
  Sql(archive.File("MYDB.sq1"), "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES (1);");
  for (const char* text :
       {"notes.txt-journal", "other.db-journal", "ZZZ.sq1-mjBACKUP", "registry.sq3-mj-usercopy"})
    testsupport::WriteFileText(archive.File(text), std::string("the user's ") + text + "\n");
  // A database of an unlisted register's name that holds the archive's
  // table with rows is no leftover either, nor is the journal a writer of it
  // left.
  CopyWithHotJournal(archive.File("ABC1234567.sq1"), archive.File("OLD0000001.sq1"), "DELETE FROM cache;");
  std::map<std::string, std::string> users;
  for (const char* name :
       {"registry_backup.sq3", "registry_backup.sq3-journal", "USERWAL.sq2", "USERWAL.sq2-wal",
        "registry (copy).sq3", "XYZ.sq2.new", "MYDB.sq1", "notes.txt-journal", "other.db-journal",
        "ZZZ.sq1-mjBACKUP", "registry.sq3-mj-usercopy", "OLD0000001.sq1", "OLD0000001.sq1-journal"})
    users[name] = Bytes(archive.File(name));
  // The files beside the user's databases, as SQLite would name them.
  const auto beside = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(archive.CacheDir())) {
      const std::string name = entry.path().filename().string();
      for (const char* database : {"registry_backup.sq3", "USERWAL.sq2", "MYDB.sq1", "OLD0000001.sq1"}) {
        if (name.rfind(database, 0) == 0) names.insert(name);
      }
    }
    return names;
  };
  const std::set<std::string> besideBefore = beside();
  // What a kill of an add in its commit leaves of the registry: a journal
  // to play back (of the registry as it is).
  const auto killedWrite = [&] {
    const std::string saved = archive.Temp() / "registry.saved";
    CopyWithHotJournal(archive.File("registry.sq3"), saved, "UPDATE volumes SET flags=flags+1;");
    fs::copy_file(saved + "-journal", archive.File("registry.sq3-journal"));
    EXPECT_FALSE(NKEStorage::InterruptedWriteText().empty());
    return NKEStorage::FinishInterruptedWrites();
  };

  const struct {
    const char* change;
    std::function<int()> run;
    int result;
  } changes[] = {
      {"the archiver's start", [] { return NKEStorage::FinishInterruptedWrites(); }, NKE_OK},
      {"an add", [] { return Add(Medium("continuing")).result; }, NKE_OK},
      {"a volume deletion", [] { return NKEStorage::DelVolume(kRegister, 3); }, NKE_OK},
      {"a register deletion", [] { return NKEStorage::DelCashreg(kRegister); }, NKE_OK},
      {"the first add of a register", [] { return Add(Medium("basic")).result; }, NKE_OK},
      {"a deletion of a register named like a user's file", [] { return NKEStorage::DelCashreg("XYZ"); },
       NKE_NOT_IN_ARCHIVE},
      {"the archiver's start again", [] { return NKEStorage::FinishInterruptedWrites(); }, NKE_OK},
      {"the archiver's start after a killed add", killedWrite, NKE_OK},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    EXPECT_EQ(c.run(), c.result);
    for (const auto& user : users) {
      ASSERT_TRUE(fs::exists(archive.File(user.first))) << user.first;
      EXPECT_EQ(Bytes(archive.File(user.first)), user.second) << user.first;
    }
    EXPECT_EQ(beside(), besideBefore);
  }
  EXPECT_FALSE(fs::exists(archive.File("registry.sq3-journal")));
}

// What an add killed in its commit leaves (the register's databases as the
// add made them, its super-journal written before any journal named it)
// goes with the next change of the archive, whichever register that
// change is for; so do the emptied files of a register whose deletion was
// cut off after its commit. The user's files stay.
TEST_F(RecoveryTest, LeftoversOfAKilledAddGoWithTheNextChangeOfAnyRegister) {
  const struct {
    const char* change;
    std::function<int()> run;
  } changes[] = {
      {"an add (refused: its volume is loaded)", [] { return Add(Medium("basic")).result; }},
      {"a deletion of another register's volume", [] { return NKEStorage::DelVolume(kRegister, 3); }},
      {"a deletion of a volume the archive does not hold",
       [] { return NKEStorage::DelVolume(kRegister, 99); }},
      {"the archiver's start", [] { return NKEStorage::FinishInterruptedWrites(); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    Archive archive;
    ASSERT_EQ(Add(Medium("basic")).result, 0);
    ASSERT_EQ(Add(Medium("continuing")).result, 0);
    testsupport::WriteFileText(archive.File("ZZZ.sq1-mjBACKUP"), "the user's");
    const std::string files = CacheFiles(archive);
    // The killed add of NEW0000001: its databases made, empty, its sale
    // lines written ahead of the commit with their journal, and its
    // super-journal written (another one made, not yet written).
    for (const char* ext : {".sq1", ".sq3"})
      testsupport::WriteFileText(archive.File(std::string("NEW0000001") + ext), "");
    FirstWriteCutOff(archive.File("NEW0000001.sq2"));
    testsupport::WriteFileText(archive.File("NEW0000001.sq1-mj5D03B79C7"),
                               SuperJournalOfAnAdd(archive, "NEW0000001"));
    testsupport::WriteFileText(archive.File("NEW0000001.sq1-mj0C4F1A9E2"), "");
    // A register deletion cut off after its commit: its tables emptied.
    ASSERT_EQ(NKEStorage::CreateCacheFiles("GONE000001"), NKE_OK);

    (void)c.run();
    EXPECT_EQ(CacheFiles(archive), files);
  }
}

// A super-journal that a journal still names is SQLite's to remove, when it
// plays that journal back: the clean-up leaves it, and it leaves a file of
// a super-journal's name that holds no list of journals.
TEST_F(RecoveryTest, SuperJournalThatAJournalNamesStays) {
  Archive archive;
  ASSERT_EQ(Add(Medium("basic")).result, 0);
  const std::string superJournal = archive.File("ABC1234567.sq1-mj0A1B2C9D4");
  const std::string notAList = archive.File("ABC1234567.sq1-mj0A1B2C9D5");
  testsupport::WriteFileText(superJournal, SuperJournalOfAnAdd(archive, "ABC1234567"));
  testsupport::WriteFileText(notAList, "a letter, not a list of journals");
  // A journal that names it, as SQLite closes one: the path, its length,
  // the sum of its bytes and the journal magic. The journal's database
  // holds it back from being played (a lock another program holds).
  const std::string path = fs::absolute(superJournal).string();
  std::vector<uint8_t> journal(512, 0);
  journal.insert(journal.end(), path.begin(), path.end());
  uint32_t sum = 0;
  for (char ch : path) sum += static_cast<uint32_t>(static_cast<int>(static_cast<signed char>(ch)));
  for (uint32_t value : {static_cast<uint32_t>(path.size()), sum})
    for (int shift = 24; shift >= 0; shift -= 8) journal.push_back(static_cast<uint8_t>(value >> shift));
  for (uint8_t byte : testsupport::Hex("d9 d5 05 f9 20 a1 63 d7")) journal.push_back(byte);
  // The journal of a database that is not there: no other journal of the
  // archive, and the clean-up drops it as SQLite would, then the
  // super-journal it named goes too.
  testsupport::WriteFileBytes(archive.File("ABC1234567.sq2.new-journal"), journal);
  nkedb::RemoveOrphanSuperJournals();
  EXPECT_TRUE(fs::exists(superJournal));
  EXPECT_TRUE(fs::exists(notAList));
  EXPECT_EQ(NKEStorage::FinishInterruptedWrites(), NKE_OK);
  EXPECT_FALSE(fs::exists(archive.File("ABC1234567.sq2.new-journal")));
  EXPECT_FALSE(fs::exists(superJournal));
  EXPECT_TRUE(fs::exists(notAList));
}
