// Archive databases: creation on first use, the upgrade of older
// registries, missing and damaged files, unsafe unique numbers, texts with
// apostrophes and Polish letters, and the attached set of one register's
// cache databases.
#include "archive_fixture.h"
#include "nkestorage_db.h"
#include "rowreader.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <functional>

using archivetest::ArchiveTest;
using archivetest::U;

namespace {

const char* const kCorrupt =
    "This is no SQLite database, only text that stands where a database file should be. "
    "It is long enough to fill a header and then some more bytes of it.\n";

}  // namespace

TEST_F(ArchiveTest, FirstRegistryOperationCreatesTheRegistry) {
  ASSERT_FALSE(wxFileExists(CachePath("registry.sq3")));
  int iscached = 77, isclosed = 78;
  EXPECT_EQ(NKEStorage::CheckExists("ABC1234567", 1, &iscached, &isclosed), 0);
  EXPECT_EQ(iscached, 77);  // nothing found: nothing written
  EXPECT_EQ(isclosed, 78);
  EXPECT_EQ(Sql("registry.sq3", "SELECT name FROM pragma_table_info('volumes');"),
            "id\nuniqnum\nvolumeid\nnumfrom\nnumto\ndatefrom\ndateto\nisclosed\niscached\nflags\npath\n");
  EXPECT_EQ(Sql("registry.sq3", "SELECT type FROM pragma_table_info('volumes') WHERE name='uniqnum';"),
            "varchar[128]\n");

  // The table is there now: CreateMainTables says so.
  wxSQLite3Database db;
  nkedb::Open(db, NKEStorage::RegistryPath());
  EXPECT_EQ(NKEStorage::CreateMainTables(db), 0);
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
}

TEST_F(ArchiveTest, JustCreatedRegistryAnswersNothingFound) {
  // Each of these runs first on a registry that does not exist yet.
  const struct {
    const char* name;
    std::function<void()> check;
  } cases[] = {
      {"EnumCashregs",
       [] {
         wxArrayString regs;
         regs.Add("kept");
         EXPECT_EQ(NKEStorage::EnumCashregs(&regs), 0);
         EXPECT_EQ(regs.size(), 1u);
       }},
      {"EnumVolumes",
       [] {
         std::vector<NKEStorageVolDesc> vols;
         EXPECT_EQ(NKEStorage::EnumVolumes("A", &vols, -1), 0);
         EXPECT_TRUE(vols.empty());
       }},
      {"GetVolumePath", [] { EXPECT_EQ(NKEStorage::GetVolumePath("A", 1), ""); }},
      {"UpdateVolumePath", [] { EXPECT_EQ(NKEStorage::UpdateVolumePath("A", 1, "/x"), 0); }},
      {"UpdateVolumeStatus", [] { EXPECT_EQ(NKEStorage::UpdateVolumeStatus("A", 1, 2), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (wxFileExists(CachePath("registry.sq3"))) wxRemoveFile(CachePath("registry.sq3"));
    c.check();
    EXPECT_EQ(Sql("registry.sq3", "SELECT count(*) FROM volumes;"), "0\n");
  }
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
}

TEST_F(ArchiveTest, OlderRegistryGetsTheMissingColumnsAndKeepsItsRows) {
  const struct {
    const char* name;
    const char* columns;
    const char* values;
  } cases[] = {
      {"without flags and path", "", ""},
      {"without path", ", flags integer", ", 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (wxFileExists(CachePath("registry.sq3"))) wxRemoveFile(CachePath("registry.sq3"));
    Sql("registry.sq3",
        std::string("CREATE TABLE volumes (id INTEGER PRIMARY KEY AUTOINCREMENT, uniqnum varchar[128], "
                    "volumeid integer, numfrom integer, numto integer, datefrom text, dateto text, "
                    "isclosed integer, iscached integer") +
            c.columns +
            "); INSERT INTO volumes VALUES (NULL, 'OLD1', 3, 10, 20, '2017-02-01', "
            "'2017-05-31', 1, 1" +
            c.values + ");");
    std::vector<NKEStorageVolDesc> vols;
    ASSERT_EQ(NKEStorage::EnumVolumes("OLD1", &vols, -1), 0) << log_->All();
    ASSERT_EQ(vols.size(), 1u);
    EXPECT_EQ(vols[0].volumeid, 3);
    EXPECT_EQ(vols[0].numfrom, 10);
    EXPECT_EQ(vols[0].numto, 20);
    EXPECT_EQ(vols[0].datefrom.FormatISODate(), "2017-02-01");
    EXPECT_EQ(vols[0].flags, std::string(c.values).empty() ? 0 : 9);  // NULL reads as 0
    EXPECT_EQ(vols[0].path, "");                                      // NULL reads as empty
    EXPECT_EQ(Sql("registry.sq3",
                  "SELECT count(*) FROM pragma_table_info('volumes') WHERE name IN ('flags','path');"),
              "2\n");
    // The upgraded registry takes new paths.
    EXPECT_EQ(NKEStorage::UpdateVolumePath("OLD1", 3, "/media/x"), 0);
    EXPECT_EQ(NKEStorage::GetVolumePath("OLD1", 3), "/media/x");
  }
}

TEST_F(ArchiveTest, MissingCacheDirectoryFailsEveryOperation) {
  ASSERT_TRUE(wxRmdir(CacheDir()));
  const wxDateTime day(1, wxDateTime::Feb, 2017);
  std::vector<NKEStorageDocDesc> docs;
  std::vector<NKEStorageItemDesc> items;
  std::vector<NKEStoragePairDesc> pairs;
  std::vector<NKEStorageVolDesc> vols;
  wxArrayString regs;
  int count = -5;

  EXPECT_EQ(NKEStorage::CheckExists("A", 1), 1002);
  EXPECT_EQ(NKEStorage::EnumCashregs(&regs), 1002);
  EXPECT_EQ(NKEStorage::EnumVolumes("A", &vols, -1), 1002);
  EXPECT_EQ(NKEStorage::GetVolumePath("A", 1), "");
  EXPECT_EQ(NKEStorage::UpdateVolumePath("A", 1, "/x"), 1002);
  EXPECT_EQ(NKEStorage::UpdateVolumeStatus("A", 1, 1), 1002);
  EXPECT_EQ(NKEStorage::CreateCacheFiles("A"), 1002);
  EXPECT_EQ(NKEStorage::GetDocumentList("A", day, day, false, -1, -1, true, &docs, &count), 1002);
  EXPECT_EQ(
      NKEStorage::GetDocumentReportsList("A", day, day, false, 0, 0, false, -1, -1, false, &docs, &count),
      1002);
  EXPECT_EQ(NKEStorage::GetItemsList("A", day, day, "X", 0, true, &items, false), 1002);
  EXPECT_EQ(NKEStorage::GetPairList("A", day, day, "", 0, 1, true, &pairs, false), 1002);
  wxString volumeMessage, registerMessage;
  EXPECT_EQ(NKEStorage::DelVolume("A", 1, &volumeMessage), 1008);
  EXPECT_EQ(NKEStorage::DelCashreg("A", &registerMessage), 1002);
  EXPECT_EQ(count, -5);
  EXPECT_TRUE(docs.empty() && items.empty() && pairs.empty() && vols.empty() && regs.empty());
  // Each deletion names the directory that is missing or whose registry
  // does not open.
  const std::string cacheDir = wxFileName::DirName(CacheDir()).GetPath().utf8_string();
  EXPECT_NE(volumeMessage.utf8_string().find(cacheDir), std::string::npos) << volumeMessage;
  EXPECT_NE(registerMessage.utf8_string().find("registry.sq3"), std::string::npos) << registerMessage;
  EXPECT_FALSE(wxDirExists(CacheDir()));  // never created

  // Logged where the storage logs an open failure, not elsewhere.
  const std::string openMain =
      std::string(u8"GLOBAL: Nie mozna utworzyc/otworzyc pliku głównej bazy danych: ");
  const std::string openDb = "GLOBAL: Nie mozna utworzyc/otworzyc pliku bazy danych: ";
  EXPECT_EQ(log_->Count(openMain, "NKEStorage::EnumCashregs"), 1) << log_->All();
  EXPECT_EQ(log_->Count(openMain, "NKEStorage::EnumVolumes"), 1);
  EXPECT_EQ(log_->Count(openDb, "NKEStorage::GetDocumentList"), 1);
  EXPECT_EQ(log_->Count(openDb, "NKEStorage::GetDocumentReportsList"), 1);
  EXPECT_EQ(log_->Count(openDb, "NKEStorage::GetItemsList"), 1);
  EXPECT_EQ(log_->Count(openDb, "NKEStorage::GetPairList"), 1);
  EXPECT_EQ(log_->Count(openDb, "NKEStorage::DelVolume"), 1);  // the cache directory: no database opens
  EXPECT_EQ(log_->Count(openDb, "NKEStorage::DelCashreg"), 1);
  EXPECT_EQ(log_->Count("", "NKEStorage::CheckExists"), 0);
  EXPECT_EQ(log_->Count("", "NKEStorage::GetVolumePath"), 0);
  EXPECT_EQ(log_->Count("", "NKEStorage::UpdateVolumePath"), 0);
}

TEST_F(ArchiveTest, DamagedRegistryFailsWithALogLine) {
  testsupport::WriteFileText(CachePath("registry.sq3"), kCorrupt);
  const std::string text = "GLOBAL: Blad tworzenia tabeli volumes:  ";
  std::vector<NKEStorageVolDesc> vols;
  wxArrayString regs;
  // A file that is not a database is a damaged one.
  EXPECT_EQ(NKEStorage::CheckExists("A", 1), NKE_ARCHIVE_DAMAGED);
  EXPECT_EQ(NKEStorage::EnumCashregs(&regs), NKE_ARCHIVE_DAMAGED);
  EXPECT_EQ(NKEStorage::EnumVolumes("A", &vols, -1), NKE_ARCHIVE_DAMAGED);
  EXPECT_EQ(NKEStorage::GetVolumePath("A", 1), "");
  EXPECT_EQ(NKEStorage::UpdateVolumePath("A", 1, "/x"), NKE_ARCHIVE_DAMAGED);
  EXPECT_EQ(NKEStorage::UpdateVolumeStatus("A", 1, 1), NKE_ARCHIVE_DAMAGED);
  EXPECT_EQ(log_->Count(text, "NKEStorage::CreateMainTables"), 6) << log_->All();
  EXPECT_NE(log_->All().find("not a database"), std::string::npos) << log_->All();

  // The deletes do not create the table; they log their own statement and
  // name the damage.
  EXPECT_EQ(NKEStorage::DelCashreg("A"), NKE_ARCHIVE_DAMAGED);
  EXPECT_EQ(log_->Count("GLOBAL: Blad kwerendy DELETE:  ", "NKEStorage::DelCashreg"), 1);
  EXPECT_EQ(testsupport::ReadFileBytes(CachePath("registry.sq3")).size(), std::string(kCorrupt).size());
}

TEST_F(ArchiveTest, DamagedOrTablelessCacheDatabaseFailsTheListQueries) {
  const wxDateTime day(1, wxDateTime::Feb, 2017);
  const std::string select = "GLOBAL: Blad kwerendy SELECT:  ";
  const std::string open = "GLOBAL: Nie mozna utworzyc/otworzyc pliku bazy danych: ";
  const struct {
    const char* name;
    const char* content;  // null: no file
    const std::string& logged;
    const char* cause;
    int result;
  } cases[] = {
      {"never imported: no file is created", nullptr, open, "unable to open", 1002},
      {"empty files", "", select, "no such table", 1002},
      // A file that is not a database is read as damage.
      {"damaged files", kCorrupt, select, "not a database", NKE_ARCHIVE_DAMAGED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_->entries.clear();
    for (const char* ext : {".sq1", ".sq2", ".sq3"}) {
      if (wxFileExists(CachePath(std::string("R1") + ext))) wxRemoveFile(CachePath(std::string("R1") + ext));
      if (c.content) testsupport::WriteFileText(CachePath(std::string("R1") + ext), c.content);
    }
    std::vector<NKEStorageDocDesc> docs;
    std::vector<NKEStorageItemDesc> items;
    std::vector<NKEStoragePairDesc> pairs;
    int count = -5;
    EXPECT_EQ(NKEStorage::GetDocumentList("R1", day, day, true, 1, 1, true, &docs, &count), c.result);
    EXPECT_EQ(
        NKEStorage::GetDocumentReportsList("R1", day, day, false, 0, 0, false, -1, -1, false, &docs, &count),
        c.result);
    EXPECT_EQ(NKEStorage::GetItemsList("R1", day, day, "X", 0, false, &items, true), c.result);
    EXPECT_EQ(NKEStorage::GetPairList("R1", day, day, "%", 0, 0, false, &pairs, true), c.result);
    EXPECT_EQ(count, -5);
    EXPECT_EQ(log_->Count(c.logged, "NKEStorage::GetDocumentList"), 1) << log_->All();
    EXPECT_EQ(log_->Count(c.logged, "NKEStorage::GetDocumentReportsList"), 1);
    EXPECT_EQ(log_->Count(c.logged, "NKEStorage::GetItemsList"), 1);
    EXPECT_EQ(log_->Count(c.logged, "NKEStorage::GetPairList"), 1);
    EXPECT_NE(log_->All().find(c.cause), std::string::npos) << log_->All();
    for (const char* ext : {".sq1", ".sq2", ".sq3"})
      EXPECT_EQ(wxFileExists(CachePath(std::string("R1") + ext)), c.content != nullptr) << ext;
  }

  // Nothing is made over a database that is not one: the register's files
  // are damaged.
  log_->entries.clear();
  EXPECT_EQ(NKEStorage::CreateCacheFiles("R1"), NKE_ARCHIVE_DAMAGED);
  EXPECT_EQ(log_->Count("GLOBAL: Uszkodzony plik bazy danych: " + CachePath("R1.sq1"),
                        "NKEStorage::CreateCacheFiles"),
            1)
      << log_->All();
  EXPECT_EQ(testsupport::ReadFileBytes(CachePath("R1.sq1")).size(), std::string(kCorrupt).size());
  // The tables of a register never imported go into its empty files.
  for (const char* ext : {".sq1", ".sq2", ".sq3"})
    testsupport::WriteFileText(CachePath(std::string("R1") + ext), "");
  EXPECT_EQ(NKEStorage::CreateCacheFiles("R1"), 0);
  EXPECT_EQ(Sql("R1.sq3", "SELECT count(*) FROM cache;"), "0\n");
}

TEST_F(ArchiveTest, CacheFilesAreCreatedOnceAndLeftAlone) {
  ASSERT_EQ(NKEStorage::CreateCacheFiles("ABC1234567"), 0);
  EXPECT_EQ(Sql("ABC1234567.sq1", "SELECT group_concat(name) FROM pragma_table_info('cache');"),
            "id,volumeid,doctype,docnumber,data,filename,offset,length,cancelled\n");
  EXPECT_EQ(Sql("ABC1234567.sq2", "SELECT group_concat(name) FROM pragma_table_info('cache');"),
            "id,volumeid,towar,stawka,data,parnumber,parline,filename,isfv,cancelled\n");
  EXPECT_EQ(Sql("ABC1234567.sq3", "SELECT group_concat(name) FROM pragma_table_info('cache');"),
            "id,volumeid,doctype,subdoctype,docnumber,data,filename,offset,length,recdata,rectxt\n");
  Sql("ABC1234567.sq2", "INSERT INTO cache (towar) VALUES ('KEPT');");
  ASSERT_EQ(NKEStorage::CreateCacheFiles("ABC1234567"), 0);
  EXPECT_EQ(Sql("ABC1234567.sq2", "SELECT towar FROM cache;"), "KEPT\n");

  // An existing table is not checked: a foreign one stays as it is.
  Sql("OTHER.sq1", "CREATE TABLE cache (x);");
  EXPECT_EQ(NKEStorage::CreateDBFile("OTHER", ".sq1", nkedb::kCreateDocuments), 0);
  EXPECT_EQ(Sql("OTHER.sq1", "SELECT group_concat(name) FROM pragma_table_info('cache');"), "x\n");
}

TEST_F(ArchiveTest, UnsafeUniqueNumberNamesNoFile) {
  const wxDateTime day(1, wxDateTime::Feb, 2017);
  // A file beside the cache directory that "../victim" would name.
  const std::string victim = temp_ / "victim.sq1";
  testsupport::WriteFileText(victim, "keep me");
  AddVolume({"OTHER", 1, 1, 9, "2020-01-01", "2020-01-31", 0, 1, 3, "/media/x"});
  const char* const numbers[] = {"../victim", "",        ".hidden", "a/b",
                                 "a\\b",      "..",      "x\x01y",  "12345678901234567890123456789012",
                                 "registry",  "ReGiStRy"};
  for (const char* number : numbers) {
    SCOPED_TRACE(number);
    std::vector<NKEStorageDocDesc> docs;
    int count = 0;
    EXPECT_EQ(NKEStorage::CacheFilePath(number, ".sq1"), "");
    EXPECT_EQ(NKEStorage::CreateCacheFiles(number), 1002);
    EXPECT_EQ(NKEStorage::GetDocumentList(number, day, day, false, -1, -1, true, &docs, &count), 1002);
    // Nothing of such a register is in the archive.
    EXPECT_EQ(NKEStorage::DelCashreg(number), NKE_NOT_IN_ARCHIVE);
    EXPECT_EQ(NKEStorage::DelVolume(number, 1), NKE_NOT_IN_ARCHIVE);
  }
  EXPECT_EQ(testsupport::ReadFileBytes(victim).size(), 7u);
  // Deleting the register "registry" did not delete the registry.
  EXPECT_EQ(NKEStorage::CheckExists("OTHER", 1), 1);
  EXPECT_FALSE(wxFileExists(temp_ / "victim.sq2"));
  EXPECT_FALSE(wxFileExists(temp_ / "victim.sq3"));
  wxArrayString files;
  wxDir::GetAllFiles(CacheDir(), &files);
  files.Sort();
  // The registry, and the lock the deletions held (and the stamps of the
  // registry's checks they may have kept).
  const int kept = files.Index(CachePath(nkedb::kCheckedFileName));
  if (kept != wxNOT_FOUND) files.RemoveAt(static_cast<size_t>(kept));
  EXPECT_EQ(wxJoin(files, ' '), CachePath(NKEArchiveLock::kFileName) + " " + CachePath("registry.sq3"));
}

TEST_F(ArchiveTest, ApostrophesAndPolishLettersRoundTrip) {
  const wxString uniq = U(u8"AB'C ŻÓŁW.1");
  const wxString path = U(u8"/media/Jan's ąćęłńóśźż");
  AddVolume({std::string(uniq.utf8_str()), 2, 1, 9, "2020-01-01", "2020-01-31", 0, 1, 3,
             std::string(path.utf8_str())});
  EXPECT_EQ(NKEStorage::CheckExists(uniq, 2), 1);
  EXPECT_EQ(NKEStorage::CheckExists(U("AB'C"), 2), 0);
  EXPECT_EQ(NKEStorage::GetVolumePath(uniq, 2), path);
  wxArrayString regs;
  ASSERT_EQ(NKEStorage::EnumCashregs(&regs), 0);
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_EQ(regs[0], uniq);

  const wxString moved = U(u8"/mnt/O'Brien Łódź");
  EXPECT_EQ(NKEStorage::UpdateVolumePath(uniq, 2, moved), 0);
  std::vector<NKEStorageVolDesc> vols;
  ASSERT_EQ(NKEStorage::EnumVolumes(uniq, &vols, 2), 0);
  ASSERT_EQ(vols.size(), 1u);
  EXPECT_EQ(vols[0].path, moved);
  EXPECT_EQ(vols[0].uniqnum, uniq);

  // The register's own cache databases carry its name.
  const std::string name = u8"żółty ser 'extra'";
  AddItems(std::string(uniq.utf8_str()),
           {{2, u8"ŻÓŁTY SER 'EXTRA'", 0, "2020-01-02 10:00:00", 1, "line", "d\\0001.day", 0, 0}});
  EXPECT_TRUE(wxFileExists(NKEStorage::CacheFilePath(uniq, ".sq2")));
  std::vector<NKEStoragePairDesc> pairs;
  ASSERT_EQ(
      NKEStorage::GetPairList(uniq, wxDateTime(), wxDateTime(), U(name.c_str()), 0, 1, false, &pairs, false),
      0);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].towar, U(u8"ŻÓŁTY SER 'EXTRA'"));
  std::vector<NKEStorageItemDesc> items;
  ASSERT_EQ(
      NKEStorage::GetItemsList(uniq, wxDateTime(), wxDateTime(), pairs[0].towar, 0, false, &items, false), 0);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].filename, "d\\0001.day");
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
}

TEST_F(ArchiveTest, AttachedCacheSetCommitsTogetherOrNotAtAll) {
  ASSERT_EQ(NKEStorage::CreateCacheFiles("SET1"), 0);
  const auto insertAll = [](wxSQLite3Database& db) {
    db.ExecuteUpdate("INSERT INTO main.cache (volumeid) VALUES (1);");
    db.ExecuteUpdate("INSERT INTO items.cache (volumeid) VALUES (1);");
    db.ExecuteUpdate("INSERT INTO reports.cache (volumeid) VALUES (1);");
  };
  {
    wxSQLite3Database db;
    nkedb::OpenCacheSet(db, "SET1");
    db.Begin();
    insertAll(db);
    db.Rollback();
  }
  for (const char* f : {"SET1.sq1", "SET1.sq2", "SET1.sq3"})
    EXPECT_EQ(Sql(f, "SELECT count(*) FROM cache;"), "0\n");
  {
    wxSQLite3Database db;
    nkedb::OpenCacheSet(db, "SET1");
    db.Begin();
    insertAll(db);
    db.Commit();
  }
  for (const char* f : {"SET1.sq1", "SET1.sq2", "SET1.sq3"})
    EXPECT_EQ(Sql(f, "SELECT count(*) FROM cache;"), "1\n");
  wxSQLite3Database bad;
  EXPECT_THROW(nkedb::OpenCacheSet(bad, "../SET1"), wxSQLite3Exception);
}

// The row reader of the list queries gives what ParseDateTime gives for
// every text: ordinary days, the two days of the year whose clock offset
// changes (the tests run in Europe/Warsaw, where 02:30 on the last Sunday
// of March does not exist and 02:30 on the last Sunday of October exists
// twice), day and month ends, leap days, and texts out of the fixed form,
// read in one sequence as rows of one query are (the reader keeps the last
// day) and each on its own.
TEST(DateTimeReader, GivesWhatParseDateTimeGives) {
  const char* const texts[] = {
      "2024-03-01 08:00:00", "2024-03-01 23:59:59",
      "2024-03-01 00:00:00", "2024-03-31 01:59:59",
      "2024-03-31 02:00:00", "2024-03-31 02:30:00",
      "2024-03-31 03:00:00", "2024-03-31 12:00:00",
      "2024-10-27 01:59:59", "2024-10-27 02:00:00",
      "2024-10-27 02:30:00", "2024-10-27 03:00:00",
      "2024-10-27 23:00:00", "2024-02-29 10:11:12",
      "2023-02-29 10:11:12", "2024-04-31 10:00:00",
      "2024-12-31 23:59:59", "2025-01-01 00:00:00",
      "2024-06-15 24:00:00", "2024-06-15 12:60:00",
      "2024-06-15 12:00:60", "2024-06-15T12:00:00",
      "2024-06-15 12:00",    "2024-06-15 12:00:00 ",
      "2024-6-15 12:00:00",  "",
      "abcd-ef-gh ij:kl:mn", "1970-01-01 00:00:00",
      "1999-12-31 23:59:59", "2038-01-19 03:14:08",
      "2099-07-01 06:30:15", "2024-06-15 12:00:00",
  };
  nkedb::DateTimeReader reader;
  nkedb::DateTimeReader bytes;  // the same texts as UTF-8 bytes
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* text : texts) {
      SCOPED_TRACE(text);
      const wxDateTime expected = nkedb::ParseDateTime(text);
      nkedb::DateTimeReader fresh;
      const wxDateTime once = fresh.Read(text);
      const wxDateTime inSequence = reader.Read(text);
      const wxDateTime fromBytes = bytes.Read(text, strlen(text));
      ASSERT_EQ(once.IsValid(), expected.IsValid());
      ASSERT_EQ(inSequence.IsValid(), expected.IsValid());
      ASSERT_EQ(fromBytes.IsValid(), expected.IsValid());
      if (!expected.IsValid()) continue;
      EXPECT_EQ(once.GetValue(), expected.GetValue());
      EXPECT_EQ(inSequence.GetValue(), expected.GetValue());
      EXPECT_EQ(fromBytes.GetValue(), expected.GetValue());
    }
  }
  // Noon of every day the toolkit reads through mktime and of some years
  // after, in one sequence as the rows of a reports list come (one day a
  // row): the offset of the day before is no answer for the first day of
  // summer time or of winter time.
  nkedb::DateTimeReader days;
  for (wxDateTime day(1, wxDateTime::Jan, 1971); day.GetYear() <= 2045; day += wxDateSpan::Day()) {
    const wxString text = day.Format("%Y-%m-%d 12:34:56");
    const wxDateTime expected = nkedb::ParseDateTime(text);
    ASSERT_TRUE(expected.IsValid()) << text;
    ASSERT_EQ(days.Read(text).GetValue(), expected.GetValue()) << text;
  }

  // Every second of a day whose offset changes and of one whose does not,
  // in order, as a day's rows come.
  for (const char* day : {"2024-10-27", "2024-03-31", "2024-07-01"}) {
    nkedb::DateTimeReader rows;
    nkedb::DateTimeReader byteRows;
    for (int second = 0; second < 86400; second += 7) {
      const wxString text =
          wxString::Format("%s %02d:%02d:%02d", day, second / 3600, second / 60 % 60, second % 60);
      const wxDateTime expected = nkedb::ParseDateTime(text);
      const wxDateTime got = rows.Read(text);
      const std::string utf8 = text.ToStdString();
      const wxDateTime gotFromBytes = byteRows.Read(utf8.data(), utf8.size());
      ASSERT_EQ(got.IsValid(), expected.IsValid()) << text;
      ASSERT_EQ(gotFromBytes.IsValid(), expected.IsValid()) << text;
      if (expected.IsValid()) {
        ASSERT_EQ(got.GetValue(), expected.GetValue()) << text;
        ASSERT_EQ(gotFromBytes.GetValue(), expected.GetValue()) << text;
      }
    }
  }
}

namespace {

// A connection that hands its SQLite handle to the row reader, as the list
// queries' connection does.
class ReaderConnection : public wxSQLite3Database {
 public:
  void* Handle() { return GetDatabaseHandle(); }
};

}  // namespace

// The list queries' row reader reads every value as wxSQLite3's result set
// does: UTF-8 texts of one to four bytes a character, texts with a NUL byte
// inside, NULL, empty texts, numbers read as text and text read as a
// number; its date-times are those of ParseDateTime. What the archive never
// writes is damage, thrown as wxSQLite3Exception with SQLite's code of a
// damaged database (11), never a value: a text that is not well-formed
// UTF-8 (overlong forms, surrogates, cut and stray bytes, code points past
// U+10FFFF, which the toolkit's converter would take for characters it
// cannot write back), a date-time that is NULL or does not read. Other
// failures throw as well.
TEST_F(ArchiveTest, RowReaderReadsWhatTheResultSetReads) {
  const struct {
    const char* value;
    bool utf8;  // well-formed UTF-8 text, or not a text
  } values[] = {
      {"'BEN1234567\\0001.day'", true},
      {"'KAWA MIELONA 250G'", true},
      {u8"'SER ŻÓŁTY PLASTRY'", true},
      {u8"'Zażółć gęślą jaźń'", true},
      {u8"'€ 5,00 ✓'", true},
      {u8"'😀 i 𝄞'", true},
      {"CAST(X'C080' AS TEXT)", false},
      {"CAST(X'EDA080' AS TEXT)", false},
      {"CAST(X'F4908080' AS TEXT)", false},
      {"CAST(X'F4A4A4A4' AS TEXT)", false},
      {"CAST(X'F5' AS TEXT)", false},
      {"CAST(X'41C5' AS TEXT)", false},
      {"CAST(X'4180' AS TEXT)", false},
      {"CAST(X'E282' AS TEXT)", false},
      {"CAST(X'610062' AS TEXT)", true},
      {"CAST(X'00' AS TEXT)", true},
      {"NULL", true},
      {"''", true},
      {"42", true},
      {"'2024-10-27 02:30:00'", true},
      {"'12abc'", true},
      {"-7", true},
      {"2.5", true},
  };
  ReaderConnection db;
  nkedb::Open(db, CachePath("rows.sq1"));
  db.ExecuteUpdate("CREATE TABLE t (id INTEGER PRIMARY KEY, v);");
  for (const auto& value : values)
    db.ExecuteUpdate(wxString::FromUTF8("INSERT INTO t (v) VALUES (") + wxString::FromUTF8(value.value) +
                     ");");

  wxSQLite3ResultSet expected = db.ExecuteQuery("SELECT id, v FROM t ORDER BY id;");
  nkedb::RowReader rows(db.Handle(), "SELECT id, v FROM t ORDER BY id;");
  nkedb::DateTimeReader dates;
  const int v = rows.Column("V");  // letter case aside
  EXPECT_EQ(rows.Column("id"), 0);
  EXPECT_EQ(rows.FindColumn("missing"), -1);
  const auto damage = [](const std::function<void()>& read) {
    try {
      read();
    } catch (const wxSQLite3Exception& e) {
      return e.GetErrorCode() == 11 && e.GetMessage().Contains("column v");
    }
    return false;
  };
  size_t count = 0;
  while (expected.NextRow()) {
    ASSERT_TRUE(rows.Next());
    SCOPED_TRACE(values[count].value);
    EXPECT_EQ(rows.Int(0, -1), expected.GetInt(0, -1));
    EXPECT_EQ(rows.Int(v, -1), expected.GetInt(1, -1));
    EXPECT_EQ(rows.IsNull(v), expected.IsNull(1));
    if (!values[count].utf8) {
      EXPECT_TRUE(damage([&] { (void)rows.Text(v); }));
      EXPECT_TRUE(damage([&] { (void)rows.DateTime(v, dates); }));
      ++count;
      continue;
    }
    const wxString text = expected.GetString(1, wxString());
    EXPECT_EQ(rows.Text(v), text);
    const wxDateTime parsed = nkedb::ParseDateTime(text);
    if (parsed.IsValid())
      EXPECT_EQ(rows.DateTime(v, dates).GetValue(), parsed.GetValue());
    else
      EXPECT_TRUE(damage([&] { (void)rows.DateTime(v, dates); }));
    ++count;
  }
  EXPECT_EQ(count, std::size(values));
  EXPECT_FALSE(rows.Next());

  // Bound values, a text with Polish letters among them.
  nkedb::RowReader bound(db.Handle(), "SELECT count(*) FROM t WHERE v = ? OR v = ?;");
  bound.Bind(1, wxString::FromUTF8("SER ŻÓŁTY PLASTRY"));
  bound.Bind(2, 42);
  ASSERT_TRUE(bound.Next());
  EXPECT_EQ(bound.Int(0, -1), 2);

  EXPECT_THROW(nkedb::RowReader(db.Handle(), "SELECT nothing FROM nowhere;"), wxSQLite3Exception);
  EXPECT_THROW(rows.Column("missing"), wxSQLite3Exception);
  nkedb::RowReader failing(db.Handle(), "SELECT abs(-9223372036854775807 - 1);");  // integer overflow
  EXPECT_THROW(failing.Next(), wxSQLite3Exception);
  EXPECT_THROW(nkedb::RowReader(nullptr, "SELECT 1;"), wxSQLite3Exception);
}
