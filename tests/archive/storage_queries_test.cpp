// Archive queries and maintenance over a small hand-made archive: two cash
// registers, three volumes of the first with documents, reports and sale
// lines chosen so that every filter, bound and ordering shows. The expected
// rows are worked out by hand from the tables below.
#include "archive_fixture.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using archivetest::ArchiveTest;
using archivetest::U;

namespace {

namespace fs = std::filesystem;

const char* const A = "ABC1234567";
const char* const B = "XYZ0000001";
const char* const kZurek = u8"ŻUREK";

// The stored summary of daily report `number`, as short as one reads.
std::string Daily(int number) { return "JSON45{\"RT\":69,\"DT\":3,\"NU\":" + std::to_string(number) + "}"; }

wxDateTime Day(int day, wxDateTime::Month month) {
  return wxDateTime(wxDateTime::wxDateTime_t(day), month, 2017);
}

class ArchiveQueries : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // Registry, inserted out of volume order.
    AddVolume({A, 5, 13, 13, "2017-02-04", "2017-02-05", 0, 2, 3, ""});
    AddVolume({A, 1, 1, 9, "2017-01-02", "2017-01-31", 1, 1, 3, "/media/a1"});
    AddVolume({B, 1, 1, 4, "2018-03-01", "2018-03-04", 0, 1, 0, "/media/b"});
    AddVolume({A, 2, 10, 12, "2017-02-01", "2017-02-03", 1, 1, 3, "/media/a2"});

    // Documents of A, inserted out of date order.
    //   no  vol type number date and time         offset length cancelled
    //   d1  1   1    100    2017-01-31 23:59:59   0      50     0
    //   d2  2   1    101    2017-02-01 00:00:00   0      40     1
    //   d3  2   2    5      2017-02-01 12:00:00   40     60     0
    //   d4  2   3    10     2017-02-01 23:00:00   100    30     0
    //   d5  2   3    11     2017-02-02 23:00:00   0      30     0
    //   d6  2   0    7      2017-02-03 08:00:00   0      20     0
    //   d7  2   3    12     2017-02-03 23:00:00   20     30     0
    //   d8  5   3    13     2017-02-04 23:00:00   0      30     0
    const std::string f = std::string(A) + "\\";
    AddDocs(A, {
                   {2, 3, 11, "2017-02-02 23:00:00", f + "0011.day", 0, 30, 0},
                   {1, 1, 100, "2017-01-31 23:59:59", f + "0009.day", 0, 50, 0},
                   {5, 3, 13, "2017-02-04 23:00:00", f + "0013.day", 0, 30, 0},
                   {2, 2, 5, "2017-02-01 12:00:00", f + "0010.day", 40, 60, 0},
                   {2, 1, 101, "2017-02-01 00:00:00", f + "0010.day", 0, 40, 1},
                   {2, 3, 12, "2017-02-03 23:00:00", f + "0012.day", 20, 30, 0},
                   {2, 3, 10, "2017-02-01 23:00:00", f + "0010.day", 100, 30, 0},
                   {2, 0, 7, "2017-02-03 08:00:00", f + "0012.day", 0, 20, 0},
               });
    // Reports of A: the daily reports 9 to 13, a VAT-rate change (7) and a
    // currency change (8) on 2017-02-03 before the daily report 12.
    AddReports(
        A, {
               {2, 3, 0, 12, "2017-02-03 23:00:00", f + "0012.day", 20, 30, Daily(12), "R12\n"},
               {1, 3, 0, 9, "2017-01-31 23:00:00", f + "0009.day", 50, 30, Daily(9), "R9\n"},
               {2, 0, 1, 7, "2017-02-03 08:00:00", f + "0012.day", 0, 20, "JSON46{\"RT\":70,\"DT\":0}",
                "STAWKI\n"},
               {2, 3, 0, 10, "2017-02-01 23:00:00", f + "0010.day", 100, 30, Daily(10), "RAPORT\nDOBOWY\n"},
               {5, 3, 0, 13, "2017-02-04 23:00:00", f + "0013.day", 0, 30, Daily(13), "R13\n"},
               {2, 0, 3, 8, "2017-02-03 09:00:00", f + "0012.day", 20, 10, "", "WALUTA\n"},
               {2, 3, 0, 11, "2017-02-02 23:00:00", f + "0011.day", 0, 30, Daily(11), "R11\n"},
           });
    // Sale lines of A (receipt 101 cancelled; invoice 5 and receipt 3 at the
    // same time, inserted in the wrong order).
    //   no  vol name   rate date and time        par  isfv cancelled
    //   i1  1   CHLEB  0    2017-01-31 23:59:59  100  0    0
    //   i2  2   CHLEB  0    2017-02-01 00:00:00  101  0    1
    //   i3  2   MLEKO  0    2017-02-01 00:00:00  101  0    1
    //   i4  2   CHLEB  0    2017-02-01 12:00:00  5    1    0
    //   i5  2   CHLEB  1    2017-02-01 12:00:00  5    1    0
    //   i6  2   MLEKO  0    2017-02-01 12:00:00  5    1    0
    //   i7  2   ZUREK  2    2017-02-02 10:00:00  102  0    0
    //   i8  2   CHLEB  0    2017-02-01 12:00:00  3    0    0
    AddItems(A, {
                    {1, "CHLEB", 0, "2017-01-31 23:59:59", 100, "CHLEB 1x3,00", f + "0009.day", 0, 0},
                    {2, "CHLEB", 0, "2017-02-01 00:00:00", 101, "CHLEB 2x3,00", f + "0010.day", 0, 1},
                    {2, "MLEKO", 0, "2017-02-01 00:00:00", 101, "MLEKO 1x2,50", f + "0010.day", 0, 1},
                    {2, "CHLEB", 0, "2017-02-01 12:00:00", 5, "CHLEB 10x3,00", f + "0010.day", 1, 0},
                    {2, "CHLEB", 1, "2017-02-01 12:00:00", 5, "CHLEB 1x4,00", f + "0010.day", 1, 0},
                    {2, "MLEKO", 0, "2017-02-01 12:00:00", 5, "MLEKO 5x2,50", f + "0010.day", 1, 0},
                    {2, kZurek, 2, "2017-02-02 10:00:00", 102, "ZUREK 1x7,00", f + "0011.day", 0, 0},
                    {2, "CHLEB", 0, "2017-02-01 12:00:00", 3, "CHLEB 1x3,00\nRABAT", f + "0010.day", 0, 0},
                });
  }
};

std::vector<int> Numbers(const std::vector<NKEStorageDocDesc>& docs) {
  std::vector<int> n;
  for (const auto& d : docs) n.push_back(d.docnumber);
  return n;
}

std::vector<int> Receipts(const std::vector<NKEStorageItemDesc>& items) {
  std::vector<int> n;
  for (const auto& i : items) n.push_back(i.parnumber);
  return n;
}

// Groups as "NAME/rate:count", sorted (the query fixes no order).
std::vector<std::string> Groups(const std::vector<NKEStoragePairDesc>& pairs) {
  std::vector<std::string> g;
  for (const auto& p : pairs)
    g.push_back(std::string(p.towar.utf8_str()) + "/" + std::to_string(p.stawka) + ":" +
                std::to_string(p.ilosc));
  std::sort(g.begin(), g.end());
  return g;
}

}  // namespace

TEST_F(ArchiveQueries, RegistersAndVolumes) {
  wxArrayString regs;
  regs.Add("kept");
  ASSERT_EQ(NKEStorage::EnumCashregs(&regs), 0);
  ASSERT_EQ(regs.size(), 3u);
  EXPECT_EQ(regs[0], "kept");
  EXPECT_EQ(regs[1], A);
  EXPECT_EQ(regs[2], B);

  std::vector<NKEStorageVolDesc> vols(1);
  ASSERT_EQ(NKEStorage::EnumVolumes(A, &vols, -1), 0);
  ASSERT_EQ(vols.size(), 4u);  // appended after the element that was there
  EXPECT_EQ(vols[1].volumeid, 1);
  EXPECT_EQ(vols[2].volumeid, 2);
  EXPECT_EQ(vols[3].volumeid, 5);
  const NKEStorageVolDesc& v2 = vols[2];
  EXPECT_EQ(v2.nodekind, 1);
  EXPECT_EQ(v2.uniqnum, A);
  EXPECT_EQ(v2.numfrom, 10);
  EXPECT_EQ(v2.numto, 12);
  EXPECT_EQ(v2.datefrom.FormatISODate(), "2017-02-01");
  EXPECT_EQ(v2.dateto.FormatISODate(), "2017-02-03");
  EXPECT_EQ(v2.isclosed, 1);
  EXPECT_EQ(v2.iscached, 1);
  EXPECT_EQ(v2.flags, 3);
  EXPECT_EQ(v2.path, "/media/a2");
  EXPECT_FALSE(v2.GetId().IsOk());
  EXPECT_EQ(vols[3].datefrom.FormatISODate(), "2017-02-04");
  EXPECT_EQ(vols[3].dateto.FormatISODate(), "2017-02-05");
  EXPECT_EQ(vols[3].iscached, 2);

  const struct {
    const char* uniq;
    int volume;
    std::vector<int> expected;
  } cases[] = {{A, 5, {5}}, {A, 7, {}}, {A, 0, {}}, {B, -1, {1}}, {"NOBODY", -1, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.uniq) + " " + std::to_string(c.volume));
    std::vector<NKEStorageVolDesc> some;
    ASSERT_EQ(NKEStorage::EnumVolumes(c.uniq, &some, c.volume), 0);
    std::vector<int> ids;
    for (const auto& v : some) ids.push_back(v.volumeid);
    EXPECT_EQ(ids, c.expected);
  }

  int iscached = -1, isclosed = -1;
  EXPECT_EQ(NKEStorage::CheckExists(A, 5, &iscached, &isclosed), 1);
  EXPECT_EQ(iscached, 2);
  EXPECT_EQ(isclosed, 0);
  EXPECT_EQ(NKEStorage::CheckExists(A, 1, nullptr, &isclosed), 1);
  EXPECT_EQ(isclosed, 1);
  EXPECT_EQ(NKEStorage::CheckExists(A, 3), 0);
  EXPECT_EQ(NKEStorage::CheckExists(B, 2), 0);
  EXPECT_EQ(NKEStorage::GetVolumePath(A, 1), "/media/a1");
  EXPECT_EQ(NKEStorage::GetVolumePath(A, 5), "");
  EXPECT_EQ(NKEStorage::GetVolumePath(A, 9), "");
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
}

TEST_F(ArchiveQueries, UpdatesChangeOnlyTheirVolume) {
  EXPECT_EQ(NKEStorage::UpdateVolumePath(A, 1, "/mnt/new place"), 0);
  EXPECT_EQ(NKEStorage::UpdateVolumeStatus(A, 5, 2), 0);
  EXPECT_EQ(NKEStorage::UpdateVolumePath(A, 9, "/nowhere"), 0);  // no row: nothing changes
  EXPECT_EQ(Sql("registry.sq3",
                "SELECT uniqnum,volumeid,isclosed,iscached,path FROM volumes ORDER BY uniqnum,volumeid;"),
            std::string(A) + "|1|1|1|/mnt/new place\n" + A + "|2|1|1|/media/a2\n" + A + "|5|2|2|\n" + B +
                "|1|0|1|/media/b\n");
}

namespace {

// The storage's queries over every row of register A and over the
// registry, each into rows of its own.
struct WholeQueries {
  const wxDateTime none;
  std::vector<NKEStorageDocDesc> docs;
  std::vector<NKEStorageItemDesc> items;
  std::vector<NKEStoragePairDesc> pairs;
  std::vector<NKEStorageVolDesc> volumeRows;
  wxArrayString registerRows;
  const std::function<int()> registers = [this] { return NKEStorage::EnumCashregs(&registerRows); };
  const std::function<int()> volumes = [this] { return NKEStorage::EnumVolumes(A, &volumeRows); };
  const std::function<int()> documents = [this] {
    return NKEStorage::GetDocumentList(A, none, none, false, -1, -1, false, &docs, nullptr);
  };
  const std::function<int()> reports = [this] {
    return NKEStorage::GetDocumentReportsList(A, none, none, false, 0, 0, false, -1, -1, false, &docs,
                                              nullptr);
  };
  const std::function<int()> saleLines = [this] {
    return NKEStorage::GetItemsList(A, none, none, "CHLEB", 0, true, &items, false);
  };
  const std::function<int()> goods = [this] {
    return NKEStorage::GetPairList(A, none, none, "%", 0, 1, true, &pairs, false);
  };
};

}  // namespace

// A row that a damaged database gives in place of one the archive wrote is
// damage (1017), found by the check of the database before any query reads
// it and logged with its column, never a row with a value missing or
// garbled, nor a row that a query's condition passes over: a date that
// does not read, a text that is not UTF-8 (F4 A4 A4 A4 would be a code
// point past U+10FFFF) or is cut by a NUL byte, a stored summary that does
// not read, a volume without its unique number or number, and every value
// that no add writes (a VAT index of -101 leaves the goods of rate A one
// line short, a cancelled flag of 7 the sale lines without cancelled ones).
TEST_F(ArchiveQueries, ImpossibleRowsAreDamage) {
  WholeQueries q;
  const wxDateTime none;
  std::vector<NKEStorageDocDesc> rows;
  std::vector<NKEStorageItemDesc> items;
  std::vector<NKEStoragePairDesc> pairs;
  const std::function<int()> goodsOfRateA = [&] {
    return NKEStorage::GetPairList(A, none, none, "", 0, 0, false, &pairs, false);
  };
  const std::function<int()> breadNotCancelled = [&] {
    return NKEStorage::GetItemsList(A, none, none, "CHLEB", 0, false, &items, false);
  };
  const std::function<int()> dailyReports = [&] {
    return NKEStorage::GetDocumentReportsList(A, none, none, false, 0, 0, false, 0, -1, false, &rows,
                                              nullptr);
  };
  const std::function<int()> receipts = [&] {
    return NKEStorage::GetDocumentList(A, none, none, false, 1, -1, false, &rows, nullptr);
  };
  const char* const sq1 = "ABC1234567.sq1";
  const char* const sq2 = "ABC1234567.sq2";
  const char* const sq3 = "ABC1234567.sq3";
  const char* const registry = "registry.sq3";
  const struct {
    const char* story;
    const char* file;
    const char* damage;
    const char* undo;
    std::function<int()> query;
    const char* column;
    bool checked = true;  // found by the check of the database, else by the query
  } cases[] = {
      {"a volume's last date", registry, "UPDATE volumes SET dateto='3 lutego' WHERE volumeid=2;",
       "UPDATE volumes SET dateto='2017-02-03' WHERE volumeid=2;", q.volumes, "dateto", false},
      {"a volume's first date gone", registry, "UPDATE volumes SET datefrom=NULL WHERE volumeid=2;",
       "UPDATE volumes SET datefrom='2017-02-01' WHERE volumeid=2;", q.volumes, "datefrom", false},
      {"a volume's first date the 30th of February", registry,
       "UPDATE volumes SET datefrom='2017-02-30' WHERE volumeid=2;",
       "UPDATE volumes SET datefrom='2017-02-01' WHERE volumeid=2;", q.volumes, "datefrom", false},
      {"a volume's path not UTF-8", registry,
       "UPDATE volumes SET path=CAST(X'F4A4A4A4' AS TEXT) WHERE volumeid=2;",
       "UPDATE volumes SET path='/media/a2' WHERE volumeid=2;", q.volumes, "path", false},
      {"a volume's number gone", registry, "UPDATE volumes SET volumeid=NULL WHERE volumeid=5;",
       "UPDATE volumes SET volumeid=5 WHERE volumeid IS NULL;",
       [&] { return NKEStorage::EnumVolumes(A, &q.volumeRows, 1); }, "volumeid", false},
      {"a volume without its unique number", registry, "UPDATE volumes SET uniqnum=NULL WHERE volumeid=5;",
       "UPDATE volumes SET uniqnum='ABC1234567' WHERE uniqnum IS NULL;", q.registers, "uniqnum"},
      {"a volume without its unique number, looked up by it", registry,
       "UPDATE volumes SET uniqnum=NULL WHERE volumeid=5;",
       "UPDATE volumes SET uniqnum='ABC1234567' WHERE uniqnum IS NULL;", q.volumes, "uniqnum"},
      {"a volume's import state of 3", registry, "UPDATE volumes SET iscached=3 WHERE volumeid=5;",
       "UPDATE volumes SET iscached=2 WHERE volumeid=5;", q.volumes, "iscached", false},
      {"a volume's state beyond a byte", registry, "UPDATE volumes SET isclosed=256 WHERE volumeid=5;",
       "UPDATE volumes SET isclosed=0 WHERE volumeid=5;",
       [&] {
         const int found = NKEStorage::CheckExists(A, 1);
         return found == NKE_FOUND ? NKE_OK : found;
       },
       "isclosed", false},
      {"a sale line of NULLs", sq2,
       "UPDATE cache SET volumeid=NULL,towar=NULL,stawka=NULL,data=NULL,parnumber=NULL,parline=NULL,"
       "filename=NULL,isfv=NULL,cancelled=NULL WHERE parnumber=100;",
       "UPDATE cache SET volumeid=1,towar='CHLEB',stawka=0,data='2017-01-31 23:59:59',parnumber=100,"
       "parline='CHLEB 1x3,00',filename='ABC1234567\\0009.day',isfv=0,cancelled=0 WHERE parnumber IS NULL;",
       q.goods, "volumeid"},
      {"a VAT index of -101", sq2, "UPDATE cache SET stawka=-101 WHERE parnumber=100;",
       "UPDATE cache SET stawka=0 WHERE parnumber=100;", goodsOfRateA, "stawka"},
      {"a VAT index beyond a byte", sq2, "UPDATE cache SET stawka=256 WHERE parnumber=100;",
       "UPDATE cache SET stawka=0 WHERE parnumber=100;", goodsOfRateA, "stawka"},
      {"a VAT index stored as text", sq2, "UPDATE cache SET stawka='A' WHERE parnumber=100;",
       "UPDATE cache SET stawka=0 WHERE parnumber=100;", goodsOfRateA, "stawka"},
      {"a name not UTF-8", sq2, "UPDATE cache SET towar=CAST(X'4D4C454BC5' AS TEXT) WHERE towar='MLEKO';",
       "UPDATE cache SET towar='MLEKO' WHERE towar<>'CHLEB' AND stawka=0;", q.goods, "towar"},
      {"a name cut by a NUL byte", sq2,
       "UPDATE cache SET towar=CAST(X'4D4C454B004F' AS TEXT) WHERE towar='MLEKO';",
       "UPDATE cache SET towar='MLEKO' WHERE towar<>'CHLEB' AND stawka=0;", q.goods, "towar"},
      {"a name stored as a blob", sq2, "UPDATE cache SET towar=X'4D4C454B4F' WHERE towar='MLEKO';",
       "UPDATE cache SET towar='MLEKO' WHERE towar<>'CHLEB' AND stawka=0;", q.goods, "towar"},
      {"a sale line's text", sq2, "UPDATE cache SET parline=CAST(X'C080' AS TEXT) WHERE parnumber=5;",
       "UPDATE cache SET parline='CHLEB' WHERE parnumber=5;", q.saleLines, "parline"},
      {"a sale line's date and time", sq2, "UPDATE cache SET data='2017-02-30 12:00:00' WHERE parnumber=3;",
       "UPDATE cache SET data='2017-02-01 12:00:00' WHERE parnumber=3;", q.saleLines, "data"},
      {"a sale line's cancelled flag of 7", sq2, "UPDATE cache SET cancelled=7 WHERE parnumber=3;",
       "UPDATE cache SET cancelled=0 WHERE parnumber=3;", breadNotCancelled, "cancelled"},
      {"a sale line's invoice flag of 2", sq2, "UPDATE cache SET isfv=2 WHERE parnumber=3;",
       "UPDATE cache SET isfv=0 WHERE parnumber=3;", q.saleLines, "isfv"},
      {"a receipt number beyond 32 bits", sq2, "UPDATE cache SET parnumber=4294967299 WHERE parnumber=3;",
       "UPDATE cache SET parnumber=3 WHERE parnumber=4294967299;", q.saleLines, "parnumber"},
      {"a sale line's volume a real number", sq2, "UPDATE cache SET volumeid=2.5 WHERE parnumber=3;",
       "UPDATE cache SET volumeid=2 WHERE parnumber=3;", q.saleLines, "volumeid"},
      {"a document's date and time", sq1,
       "UPDATE cache SET data=CAST(X'FFFFFFFF' AS TEXT) WHERE docnumber=5;",
       "UPDATE cache SET data='2017-02-01 12:00:00' WHERE docnumber=5;", q.documents, "data"},
      {"a document's date and time gone", sq1, "UPDATE cache SET data=NULL WHERE docnumber=5;",
       "UPDATE cache SET data='2017-02-01 12:00:00' WHERE docnumber=5;", q.documents, "data"},
      {"a document's file name", sq1,
       "UPDATE cache SET filename=CAST(X'F4A4A4A4' AS TEXT) WHERE docnumber=5;",
       "UPDATE cache SET filename='ABC1234567\\0010.day' WHERE docnumber=5;", q.documents, "filename"},
      {"a document's file name empty", sq1, "UPDATE cache SET filename='' WHERE docnumber=5;",
       "UPDATE cache SET filename='ABC1234567\\0010.day' WHERE docnumber=5;", q.documents, "filename"},
      {"a document's type of 300", sq1, "UPDATE cache SET doctype=300 WHERE docnumber=100;",
       "UPDATE cache SET doctype=1 WHERE docnumber=100;", receipts, "doctype"},
      {"a document's length below zero", sq1, "UPDATE cache SET length=-1 WHERE docnumber=5;",
       "UPDATE cache SET length=60 WHERE docnumber=5;", q.documents, "length"},
      {"a document's cancelled flag of 2", sq1, "UPDATE cache SET cancelled=2 WHERE docnumber=5;",
       "UPDATE cache SET cancelled=0 WHERE docnumber=5;", q.documents, "cancelled"},
      {"a report's summary", sq3, "UPDATE cache SET recdata='JSON45{\"RT\":69,' WHERE docnumber=10;",
       "UPDATE cache SET recdata='JSON45{\"RT\":69,\"DT\":3,\"NU\":10}' WHERE docnumber=10;", q.reports,
       "recdata"},
      {"a report's summary beyond Unicode", sq3,
       "UPDATE cache SET recdata=CAST(X'4A534F4E34357B225254223A36392C224454223A332C224355223A22F4A4A4A4227D' AS "
       "TEXT) WHERE docnumber=10;",
       "UPDATE cache SET recdata='JSON45{\"RT\":69,\"DT\":3,\"NU\":10}' WHERE docnumber=10;", q.reports,
       "recdata"},
      {"a report's summary an integer", sq3, "UPDATE cache SET recdata=45 WHERE docnumber=10;",
       "UPDATE cache SET recdata='JSON45{\"RT\":69,\"DT\":3,\"NU\":10}' WHERE docnumber=10;", dailyReports,
       "recdata"},
      {"a report's printed text", sq3,
       "UPDATE cache SET rectxt=CAST(X'52FFFFFF0A' AS TEXT) WHERE docnumber=10;",
       "UPDATE cache SET rectxt='RAPORT' || char(10) || 'DOBOWY' || char(10) WHERE docnumber=10;", q.reports,
       "rectxt"},
      {"a daily report of the subtype of a RAM reset", sq3,
       "UPDATE cache SET subdoctype=2 WHERE docnumber=10;",
       "UPDATE cache SET subdoctype=0 WHERE docnumber=10;", dailyReports, "subdoctype"},
      {"a report of document type 2", sq3, "UPDATE cache SET doctype=2 WHERE docnumber=10;",
       "UPDATE cache SET doctype=3 WHERE docnumber=10;", dailyReports, "doctype"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    ASSERT_EQ(c.query(), 0) << log_->All();
    Sql(c.file, c.damage);
    log_->entries.clear();
    EXPECT_EQ(c.query(), NKE_ARCHIVE_DAMAGED);
    EXPECT_EQ(NKEStorage::DamagedFile(), CachePath(c.file));
    ASSERT_EQ(log_->entries.size(), 1u);
    EXPECT_EQ(log_->entries[0].text.rfind(
                  c.checked ? "GLOBAL: Uszkodzony plik bazy danych: " + CachePath(c.file) + ": "
                            : std::string("GLOBAL: Blad kwerendy SELECT:  "),
                  0),
              0u)
        << log_->All();
    EXPECT_NE(log_->entries[0].text.find("damaged row: column " + std::string(c.column) + " holds"),
              std::string::npos)
        << log_->All();
    Sql(c.file, c.undo);
    log_->entries.clear();
  }
  // Every row is as it was: the queries read the archive whole again.
  for (const auto& c : cases) EXPECT_EQ(c.query(), 0) << c.story;
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
  EXPECT_EQ(NKEStorage::DamagedFile(), "");
}

// A row whose values the archive could have written reads as a row: the
// least and the most of each range (a VAT index of 255 and a document type
// of -1 come from bytes of a medium that the decoder takes as they are), a
// registry of an older version without `flags` and `path` values, empty
// texts where the archive may write them.
TEST_F(ArchiveQueries, RowsOfEveryValueTheArchiveWritesRead) {
  WholeQueries q;
  Sql("ABC1234567.sq2",
      "UPDATE cache SET stawka=255,towar='',parline='',parnumber=-2147483648 WHERE parnumber=100;");
  Sql("ABC1234567.sq1",
      "UPDATE cache SET doctype=-1,docnumber=2147483647,offset=0,length=0 WHERE docnumber=100;");
  Sql("ABC1234567.sq3", "UPDATE cache SET recdata='',rectxt='' WHERE docnumber=10;");
  Sql("registry.sq3", "UPDATE volumes SET flags=NULL,path=NULL,isclosed=255,iscached=0 WHERE volumeid=5;");
  for (const auto& query : {q.registers, q.volumes, q.documents, q.reports, q.saleLines, q.goods})
    EXPECT_EQ(query(), NKE_OK) << log_->All();
  EXPECT_NE(std::find_if(q.pairs.begin(), q.pairs.end(),
                         [](const NKEStoragePairDesc& p) { return p.towar.empty() && p.stawka == 255; }),
            q.pairs.end());
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
}

// A database file shorter than its pages (cut, or its last page lost in
// part): SQLite reads the bytes that are missing as zeros. Here the byte
// cut is the last of a page of documents, inside a row's length (the last
// of its values with bytes of their own): SQLite's checks pass, the row
// reads with another length, and every value is one the archive writes.
// The check refuses the file by its length.
TEST_F(ArchiveQueries, FileShorterThanItsPagesIsDamage) {
  std::vector<archivetest::Doc> more;
  for (int i = 0; i < 100; ++i)
    more.push_back({9, 1, 1000 + i, "2017-03-01 10:00:00", "ABC1234567\\0020.day", 1000 * i, 300 + i, 0});
  AddDocs(A, more);
  WholeQueries q;
  ASSERT_EQ(q.documents(), NKE_OK);
  const std::string sq1 = CachePath("ABC1234567.sq1");
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(sq1);
  ASSERT_EQ(bytes.size() % 4096, 0u);
  ASSERT_EQ(bytes[bytes.size() - 4096], 0x0D) << "the last page is a leaf of table cache";
  const std::string lengths = Sql("ABC1234567.sq1", "SELECT sum(length) FROM cache;");
  std::filesystem::resize_file(sq1, bytes.size() - 1);
  EXPECT_EQ(Sql("ABC1234567.sq1", "PRAGMA quick_check;"), "ok\n");
  EXPECT_NE(Sql("ABC1234567.sq1", "SELECT sum(length) FROM cache;"), lengths);
  log_->entries.clear();
  EXPECT_EQ(q.documents(), NKE_ARCHIVE_DAMAGED);
  EXPECT_EQ(NKEStorage::DamagedFile(), sq1);
  ASSERT_EQ(log_->entries.size(), 1u);
  EXPECT_EQ(log_->entries[0].text, "GLOBAL: Uszkodzony plik bazy danych: " + sq1 + ": the file holds " +
                                       std::to_string(bytes.size() - 1) + " bytes of its " +
                                       std::to_string(bytes.size() / 4096) + " pages of 4096 bytes");
}

// A page that reads damaged after its database was checked (a disk that
// starts to fail while the program runs: each database is checked once per
// process while it stays the same): the query that meets it fails with the
// damage code naming the file, never reads the failed step as the end of
// the rows (the registry's is met by the check of its columns, the lists'
// of documents and reports by their count of rows, the sales page's by the
// rows' own reader). The page holds the rows of the table each query reads.
TEST_F(ArchiveQueries, PageReadDamagedAfterTheCheckIsDamage) {
  WholeQueries q;
  const struct {
    const char* query;
    const char* file;
    std::function<int()> run;
  } cases[] = {
      {"registers", "registry.sq3", q.registers},    {"volumes", "registry.sq3", q.volumes},
      {"documents", "ABC1234567.sq1", q.documents},  {"reports", "ABC1234567.sq3", q.reports},
      {"sale lines", "ABC1234567.sq2", q.saleLines}, {"goods", "ABC1234567.sq2", q.goods},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    ASSERT_EQ(c.run(), NKE_OK) << log_->All();
    log_->entries.clear();
    // Page 2: the root page of the table, the first the query reads.
    nkefault::ZeroPageReads(std::string("/") + c.file, 2, 4096);
    EXPECT_EQ(c.run(), NKE_ARCHIVE_DAMAGED);
    nkefault::ZeroPageReads("", 0, 0);
    EXPECT_EQ(NKEStorage::DamagedFile(), CachePath(c.file));
    EXPECT_EQ(log_->entries.size(), 1u) << log_->All();
    EXPECT_NE(log_->All().find("database disk image is malformed"), std::string::npos) << log_->All();
    EXPECT_EQ(c.run(), NKE_OK);
    EXPECT_EQ(NKEStorage::DamagedFile(), "");
  }
}

// The state a check found sound is kept for the other programs
// (kCheckedFileName) only once the file's stamp has settled: once the clock
// has passed the later of its times of modification and of status change
// by 10 ms, or by 2 s where both are whole seconds (a file system that keeps
// no more, where a change within the same second would keep both times).
// Driven through the sale lines' query with given file times and clock, a
// new pair of times for each case (a state this process has not checked).
TEST_F(ArchiveQueries, CheckedStateIsKeptOnlyOnceItsTimesHaveSettled) {
  constexpr long long kS = 1000000000LL, kMs = 1000000LL;
  const long long t = 1700000000LL * kS;
  const struct {
    const char* story;
    long long modified, changed, now;
    bool kept;
  } cases[] = {
      {"times with fractions, 9.999 ms after", t + kS / 2, t + kS / 2, t + kS / 2 + 10 * kMs - 1000, false},
      {"times with fractions, 10 ms after", t + 3 * kS / 2, t + 3 * kS / 2, t + 3 * kS / 2 + 10 * kMs, true},
      {"whole seconds, 1.999 s after", t + 10 * kS, t + 10 * kS, t + 12 * kS - kMs, false},
      {"whole seconds, 2 s after", t + 20 * kS, t + 20 * kS, t + 22 * kS, true},
      {"a whole second and a fraction, 10 ms after", t + 30 * kS, t + 30 * kS + kS / 4,
       t + 30 * kS + kS / 4 + 10 * kMs, true},
      {"modified last, 9 ms after it", t + 45 * kS + kS / 10, t + 40 * kS + kS / 10,
       t + 45 * kS + kS / 10 + 9 * kMs, false},
      {"modified last, 10 ms after it", t + 55 * kS + kS / 10, t + 50 * kS + kS / 10,
       t + 55 * kS + kS / 10 + 10 * kMs, true},
      {"changed last, 9 ms after it", t + 60 * kS + kS / 10, t + 65 * kS + kS / 10,
       t + 65 * kS + kS / 10 + 9 * kMs, false},
  };
  struct Restore {
    ~Restore() { nkedb::SetStampTimesForTests({}); }
  } restore;
  WholeQueries q;
  const std::string sq2 = CachePath("ABC1234567.sq2");
  const std::string kept = CachePath(nkedb::kCheckedFileName);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    nkedb::StampTimes times;
    times.now = [&] { return c.now; };
    times.fileTimes = [&](const std::string& native, long long& modified, long long& changed) {
      if (native == sq2) {
        modified = c.modified;
        changed = c.changed;
      }
    };
    nkedb::SetStampTimesForTests(times);
    std::filesystem::remove(kept);
    EXPECT_EQ(q.saleLines(), NKE_OK) << log_->All();
    const std::vector<uint8_t> bytes =
        std::filesystem::exists(kept) ? testsupport::ReadFileBytes(kept) : std::vector<uint8_t>();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("ABC1234567.sq2\t") != std::string::npos, c.kept) << text;
  }
}

TEST_F(ArchiveQueries, DocumentList) {
  const wxDateTime feb1 = Day(1, wxDateTime::Feb), feb3 = Day(3, wxDateTime::Feb);
  const struct {
    const char* name;
    bool useDates;
    wxDateTime from, to;
    int type, volume;
    std::vector<int> expected;
  } cases[] = {
      {"everything in date order", false, {}, {}, -1, -1, {100, 101, 5, 10, 11, 7, 12, 13}},
      {"both ends of the date range count", true, feb1, feb3, -1, -1, {101, 5, 10, 11, 7, 12}},
      {"one day, whatever the time", true, feb1, feb1, -1, -1, {101, 5, 10}},
      {"daily reports", false, {}, {}, 3, -1, {10, 11, 12, 13}},
      {"receipts of volume 2", false, {}, {}, 1, 2, {101}},
      {"volume 5", false, {}, {}, -1, 5, {13}},
      {"daily reports of volume 2 from Feb 2",
       true,
       Day(2, wxDateTime::Feb),
       Day(28, wxDateTime::Feb),
       3,
       2,
       {11, 12}},
      {"a range that is empty", true, feb3, feb1, -1, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NKEStorageDocDesc> docs;
    int count = -1;
    ASSERT_EQ(
        NKEStorage::GetDocumentList(A, c.from, c.to, c.useDates, c.type, c.volume, false, &docs, &count), 0);
    EXPECT_EQ(Numbers(docs), c.expected);
    EXPECT_EQ(count, -1);  // not touched when listing
    std::vector<NKEStorageDocDesc> untouched(2);
    ASSERT_EQ(
        NKEStorage::GetDocumentList(A, c.from, c.to, c.useDates, c.type, c.volume, true, &untouched, &count),
        0);
    EXPECT_EQ(count, int(c.expected.size()));
    EXPECT_EQ(untouched.size(), 2u);
  }

  std::vector<NKEStorageDocDesc> docs(1);
  ASSERT_EQ(NKEStorage::GetDocumentList(A, {}, {}, false, 2, -1, false, &docs, nullptr), 0);
  ASSERT_EQ(docs.size(), 2u);  // appended
  const NKEStorageDocDesc& d = docs[1];
  EXPECT_GT(d.id, 0);
  EXPECT_EQ(d.volumeid, 2);
  EXPECT_EQ(d.doctype, 2);
  EXPECT_EQ(d.docnumber, 5);
  EXPECT_EQ(d.data.FormatISOCombined(' '), "2017-02-01 12:00:00");
  EXPECT_EQ(d.filename, std::string(A) + "\\0010.day");
  EXPECT_EQ(d.offset, 40);
  EXPECT_EQ(d.length, 60);
  EXPECT_EQ(d.cancelled, 0);
  EXPECT_EQ(d.recdata, "");

  std::vector<NKEStorageDocDesc> cancelled;
  ASSERT_EQ(NKEStorage::GetDocumentList(A, {}, {}, false, 1, 2, false, &cancelled, nullptr), 0);
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].cancelled, 1);
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
}

TEST_F(ArchiveQueries, ReportsList) {
  const struct {
    const char* name;
    bool useDates;
    wxDateTime from, to;
    bool useNumbers;
    int first, last, subtype, volume;
    std::vector<int> expected;
  } cases[] = {
      {"daily reports 10 to 12", false, {}, {}, true, 10, 12, 0, -1, {10, 11, 12}},
      {"numbers 7 to 12, every kind, by date", false, {}, {}, true, 7, 12, -1, -1, {9, 10, 11, 7, 8, 12}},
      {"rate changes", false, {}, {}, false, 0, 0, 1, -1, {7}},
      {"Feb 3 to Feb 4, daily",
       true,
       Day(3, wxDateTime::Feb),
       Day(4, wxDateTime::Feb),
       false,
       0,
       0,
       0,
       -1,
       {12, 13}},
      {"volume 1", false, {}, {}, false, 0, 0, -1, 1, {9}},
      {"all of them", false, {}, {}, false, 0, 0, -1, -1, {9, 10, 11, 7, 8, 12, 13}},
      {"numbers and volume", false, {}, {}, true, 12, 13, 0, 5, {13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NKEStorageDocDesc> docs;
    int count = -1;
    ASSERT_EQ(NKEStorage::GetDocumentReportsList(A, c.from, c.to, c.useDates, c.first, c.last, c.useNumbers,
                                                 c.subtype, c.volume, false, &docs, &count),
              0);
    EXPECT_EQ(Numbers(docs), c.expected);
    ASSERT_EQ(NKEStorage::GetDocumentReportsList(A, c.from, c.to, c.useDates, c.first, c.last, c.useNumbers,
                                                 c.subtype, c.volume, true, nullptr, &count),
              0);
    EXPECT_EQ(count, int(c.expected.size()));
  }

  std::vector<NKEStorageDocDesc> docs;
  ASSERT_EQ(NKEStorage::GetDocumentReportsList(A, {}, {}, false, 10, 10, true, -1, -1, false, &docs, nullptr),
            0);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].doctype, 3);
  EXPECT_EQ(docs[0].subdoctype, 0);
  EXPECT_EQ(docs[0].recdata, Daily(10));
  EXPECT_EQ(docs[0].rectxt, "RAPORT\nDOBOWY\n");
  EXPECT_EQ(docs[0].offset, 100);
  EXPECT_EQ(docs[0].cancelled, 0);
  EXPECT_EQ(docs[0].data.FormatISOCombined(' '), "2017-02-01 23:00:00");
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
}

TEST_F(ArchiveQueries, SoldItems) {
  const wxDateTime feb1 = Day(1, wxDateTime::Feb);
  const struct {
    const char* name;
    const char* towar;
    int rate;
    bool cancelled, useDates;
    std::vector<int> expected;  // receipt numbers in order
  } cases[] = {
      {"without cancelled receipts, by date then receipt", "CHLEB", 0, false, false, {100, 3, 5}},
      {"with cancelled receipts", "CHLEB", 0, true, false, {100, 101, 3, 5}},
      {"one day", "CHLEB", 0, false, true, {3, 5}},
      {"the other rate", "CHLEB", 1, true, false, {5}},
      {"the name must match exactly", "chleb", 0, true, false, {}},
      {"no partial names", "CHLE", 0, true, false, {}},
      {"cancelled lines too, by time", "MLEKO", 0, true, true, {101, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NKEStorageItemDesc> items;
    ASSERT_EQ(NKEStorage::GetItemsList(A, feb1, feb1, c.towar, c.rate, c.cancelled, &items, c.useDates), 0);
    EXPECT_EQ(Receipts(items), c.expected);
  }

  std::vector<NKEStorageItemDesc> items;
  ASSERT_EQ(NKEStorage::GetItemsList(A, {}, {}, U(kZurek), 2, false, &items, false), 0);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].volumeid, 2);
  EXPECT_EQ(items[0].towar, U(kZurek));
  EXPECT_EQ(items[0].stawka, 2);
  EXPECT_EQ(items[0].data.FormatISOCombined(' '), "2017-02-02 10:00:00");
  EXPECT_EQ(items[0].parnumber, 102);
  EXPECT_EQ(items[0].parline, "ZUREK 1x7,00");
  EXPECT_EQ(items[0].filename, std::string(A) + "\\0011.day");
  EXPECT_EQ(items[0].isfv, 0);
  EXPECT_EQ(items[0].cancelled, 0);

  items.clear();
  ASSERT_EQ(NKEStorage::GetItemsList(A, {}, {}, "CHLEB", 0, false, &items, false), 0);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].parline, "CHLEB 1x3,00\nRABAT");
  EXPECT_EQ(items[2].isfv, 1);
}

TEST_F(ArchiveQueries, GoodsSummary) {
  const wxDateTime feb1 = Day(1, wxDateTime::Feb);
  const std::string zurek = std::string(kZurek);
  const struct {
    const char* name;
    const char* pattern;
    int rate, mode;
    bool cancelled, useDates;
    std::vector<std::string> expected;
  } cases[] = {
      {"mode 1: lower-case pattern, every rate", "%chl%", 0, 1, false, false, {"CHLEB/0:3", "CHLEB/1:1"}},
      {"mode 1: everything", "%", 0, 1, true, false, {"CHLEB/0:4", "CHLEB/1:1", "MLEKO/0:2", zurek + "/2:1"}},
      {"mode 1: Polish letters upper-cased", u8"%żur%", 0, 1, false, false, {zurek + "/2:1"}},
      {"mode 1: one day with cancelled", "%", 0, 1, true, true, {"CHLEB/0:3", "CHLEB/1:1", "MLEKO/0:2"}},
      {"mode 0: empty pattern, one rate", "", 0, 0, false, false, {"CHLEB/0:3", "MLEKO/0:1"}},
      {"mode 0: pattern as typed", u8"%żur%", 2, 0, false, false, {}},
      {"mode 0: upper-case pattern", u8"%ŻUR%", 2, 0, false, false, {zurek + "/2:1"}},
      {"mode 0: ASCII LIKE ignores case", "ml%", 0, 0, true, false, {"MLEKO/0:2"}},
      {"mode 2 behaves as mode 0", "", 1, 2, false, false, {"CHLEB/1:1"}},
      {"the pattern is a value, not SQL", "%' OR 1=1 --", 0, 1, true, false, {}},
      {"quotes in the pattern", "%\"%", 0, 1, true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NKEStoragePairDesc> pairs;
    ASSERT_EQ(
        NKEStorage::GetPairList(A, feb1, feb1, U(c.pattern), c.rate, c.mode, c.cancelled, &pairs, c.useDates),
        0);
    EXPECT_EQ(Groups(pairs), c.expected);
  }
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
  // Nothing was changed by a pattern.
  EXPECT_EQ(Sql(std::string(A) + ".sq2", "SELECT count(*) FROM cache;"), "8\n");
}

TEST_F(ArchiveQueries, DeletingAVolumeRemovesExactlyItsRows) {
  wxString message = "before";
  ASSERT_EQ(NKEStorage::DelVolume(A, 2, &message), 0) << log_->All();
  EXPECT_EQ(message, "");
  const std::string a = A;
  EXPECT_EQ(Sql(a + ".sq1",
                "SELECT group_concat(docnumber) FROM (SELECT docnumber FROM cache ORDER BY docnumber);"),
            "13,100\n");
  EXPECT_EQ(Sql(a + ".sq2", "SELECT volumeid,towar,parnumber FROM cache;"), "1|CHLEB|100\n");
  EXPECT_EQ(Sql(a + ".sq3",
                "SELECT group_concat(docnumber) FROM (SELECT docnumber FROM cache ORDER BY docnumber);"),
            "9,13\n");
  EXPECT_EQ(Sql("registry.sq3", "SELECT uniqnum,volumeid FROM volumes ORDER BY uniqnum,volumeid;"),
            a + "|1\n" + a + "|5\n" + B + "|1\n");

  // A register never imported: its cache databases have no table.
  ASSERT_EQ(NKEStorage::DelVolume(B, 1), 0) << log_->All();
  EXPECT_EQ(NKEStorage::CheckExists(B, 1), 0);
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
}

// What the archive does not hold cannot be deleted: the deletion says so
// (another program may have deleted it since the window listed it), with
// its own code, and changes nothing.
TEST_F(ArchiveQueries, DeletingWhatTheArchiveDoesNotHoldSaysSo) {
  const std::string before = Sql("registry.sq3", "SELECT * FROM volumes ORDER BY id;");
  const struct {
    const char* story;
    std::function<int(wxString*)> deletion;
    std::string message;
  } cases[] = {
      {"a volume the register never had", [](wxString* m) { return NKEStorage::DelVolume(A, 3, m); },
       u8"Nośnika nr 3 kasy 'ABC1234567' nie ma w archiwum, więc nie ma czego usunąć. Kod: 1019"},
      {"a register the archive never had",
       [](wxString* m) { return NKEStorage::DelCashreg("NONE000001", m); },
       u8"Kasy 'NONE000001' nie ma w archiwum, więc nie ma czego usunąć. Kod: 1019"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    wxString message;
    EXPECT_EQ(c.deletion(&message), NKE_NOT_IN_ARCHIVE);
    EXPECT_EQ(message.utf8_string(), c.message);
  }
  EXPECT_EQ(Sql("registry.sq3", "SELECT * FROM volumes ORDER BY id;"), before);
  EXPECT_EQ(Sql(std::string(A) + ".sq1", "SELECT count(*) FROM cache;"), "8\n");
}

// A deletion that cannot be done deletes nothing and marks nothing: every
// row and every volume's state stay, and the message names the file that
// stopped it and says what to do.
TEST_F(ArchiveQueries, VolumeThatCannotBeDeletedStaysAsItWas) {
  const std::string a = A;
  const std::string sq2 = CachePath(a + ".sq2");
  const std::string registry = CachePath("registry.sq3");
  const auto absolute = [](const std::string& path) { return fs::absolute(path).string(); };
  const struct {
    const char* story;
    std::string file;  // replaced by text
    int result;
    std::string message;
  } cases[] = {
      {"a sale-lines database that is no database", sq2, NKE_ARCHIVE_DAMAGED,
       u8"Nie udało się usunąć nośnika nr 1 kasy 'ABC1234567'. Archiwum nie zostało zmienione. Plik archiwum „" +
           absolute(sq2) +
           u8"” jest uszkodzony. Przywróć archiwum (katalog cache) z kopii zapasowej albo usuń tę kasę "
           u8"przyciskiem „Usuń” i dodaj ponownie jej nośniki. Kod: 1017"},
      {"a registry that is no database", registry, NKE_ARCHIVE_DAMAGED,
       u8"Nie udało się usunąć nośnika nr 1 kasy 'ABC1234567'. Archiwum nie zostało zmienione. Plik archiwum „" +
           absolute(registry) +
           u8"” jest uszkodzony. Przywróć archiwum (katalog cache) z kopii zapasowej albo, gdy kopii zapasowej "
           u8"nie ma, opróżnij katalog cache i dodaj ponownie wszystkie nośniki. Kod: 1017"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const std::string kept = c.file + ".kept";
    fs::copy_file(c.file, kept, fs::copy_options::overwrite_existing);
    const std::string volumes = Sql("registry.sq3", "SELECT * FROM volumes ORDER BY id;");
    testsupport::WriteFileText(c.file, "damaged: no database header here, only a line of text\n");
    wxString message;
    EXPECT_EQ(NKEStorage::DelVolume(A, 1, &message), c.result);
    EXPECT_EQ(message.utf8_string(), c.message);
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(c.file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "damaged: no database header here, only a line of text\n");
    fs::rename(kept, c.file);
    // The other databases keep volume 1's rows, and the volume its state.
    EXPECT_EQ(Sql(a + ".sq1", "SELECT count(*) FROM cache WHERE volumeid=1;"), "1\n");
    EXPECT_EQ(Sql(a + ".sq3", "SELECT count(*) FROM cache WHERE volumeid=1;"), "1\n");
    EXPECT_EQ(Sql("registry.sq3", "SELECT * FROM volumes ORDER BY id;"), volumes);
  }
  EXPECT_EQ(log_->Count("GLOBAL: Blad kwerendy DELETE:  ", "NKEStorage::DelVolume"), 2) << log_->All();
}

namespace {

// Everything a deletion could change: every row of the archive and the
// files of the cache directory.
std::string ArchiveState(const std::function<std::string(const std::string&, const std::string&)>& sql,
                         const std::string& cacheDir) {
  std::string state = sql("registry.sq3", "SELECT * FROM volumes ORDER BY id;");
  for (const char* ext : {".sq1", ".sq2", ".sq3"}) {
    if (wxFileExists(wxString::FromUTF8(cacheDir + "/" + A + ext)))
      state += sql(std::string(A) + ext, "SELECT * FROM cache ORDER BY id;");
  }
  wxArrayString files;
  wxDir::GetAllFiles(wxString::FromUTF8(cacheDir), &files);
  files.Sort();
  for (const wxString& file : files) {
    // The lock file, which any change leaves, is no part of the archive.
    if (!file.EndsWith(NKEArchiveLock::kFileName)) state += file.utf8_string() + "\n";
  }
  return state;
}

}  // namespace

// A deletion that meets a full disk at any of its writes deletes nothing
// and marks nothing, and says so with the add's code for a full disk.
TEST_F(ArchiveQueries, DeletionOnAFullDiskChangesNothingAndSaysWhy) {
  const auto sql = [this](const std::string& file, const std::string& query) { return Sql(file, query); };
  const struct {
    const char* story;
    std::function<int(wxString*)> deletion;
    std::string what;
  } cases[] = {
      {"a volume", [](wxString* m) { return NKEStorage::DelVolume(A, 2, m); },
       u8"nośnika nr 2 kasy 'ABC1234567'"},
      {"a register", [](wxString* m) { return NKEStorage::DelCashreg(A, m); }, u8"kasy 'ABC1234567'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const std::string before = ArchiveState(sql, CacheDir());
    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE(n);
      nkefault::FailWritesFrom(n);
      wxString message;
      const int result = c.deletion(&message);
      const bool fired = nkefault::DatabaseWrites() >= n;
      nkefault::FailWritesFrom(0);
      if (!fired) {
        EXPECT_EQ(result, NKE_OK);
        break;
      }
      EXPECT_EQ(result, NKE_DISK_FULL);
      EXPECT_EQ(message.utf8_string(),
                u8"Nie udało się usunąć " + c.what +
                    u8": brak miejsca na dysku. Archiwum nie zostało zmienione. Zwolnij "
                    u8"miejsce na dysku i spróbuj ponownie. Kod: 1015");
      EXPECT_EQ(ArchiveState(sql, CacheDir()), before);
      ASSERT_LT(n, 100);
    }
    EXPECT_GT(n, 1) << "no write of the deletion failed";
    EXPECT_NE(ArchiveState(sql, CacheDir()), before);
  }
}

// Another program reading the archive past the busy time-out: the deletion
// says what the add says of it, with its code, and changes nothing.
TEST_F(ArchiveQueries, DeletionThatAReaderHoldsOffChangesNothingAndSaysWhy) {
  const auto sql = [this](const std::string& file, const std::string& query) { return Sql(file, query); };
  const std::string before = ArchiveState(sql, CacheDir());
  wxSQLite3Database reader;
  reader.Open(wxString::FromUTF8(CachePath(std::string(A) + ".sq2")), wxString(), WXSQLITE_OPEN_READONLY);
  reader.Begin();
  (void)reader.ExecuteScalar("SELECT count(*) FROM cache;");
  nkefault::ShortenBusyTimeout(200);
  const std::string inUse = NKEStorage::ArchiveInUseText().utf8_string() + " Kod: 1013";
  wxString message;
  EXPECT_EQ(NKEStorage::DelVolume(A, 2, &message), NKE_ARCHIVE_BUSY);
  EXPECT_EQ(message.utf8_string(), inUse);
  EXPECT_EQ(NKEStorage::DelCashreg(A, &message), NKE_ARCHIVE_BUSY);
  EXPECT_EQ(message.utf8_string(), inUse);
  nkefault::ShortenBusyTimeout(0);
  reader.Commit();
  reader.Close();
  EXPECT_EQ(ArchiveState(sql, CacheDir()), before);
}

// A database that may not be written, in a folder that may: a volume's
// rows cannot go, and the deletion names the file; a register's database
// holds nothing that could be kept and goes with the register.
TEST_F(ArchiveQueries, DatabaseThatMayNotBeWrittenIsNamedOrGoesWithItsRegister) {
  const auto sql = [this](const std::string& file, const std::string& query) { return Sql(file, query); };
  const std::string a = A;
  const std::string before = ArchiveState(sql, CacheDir());
  const auto shown = [this](const std::string& name) { return fs::absolute(CachePath(name)).string(); };
  const struct {
    const char* story;
    const char* file;
    std::function<int(wxString*)> deletion;
    std::string message;
  } refused[] = {
      {"a volume, its sale lines read-only", "/ABC1234567.sq2",
       [](wxString* m) { return NKEStorage::DelVolume(A, 2, m); },
       u8"Nie udało się usunąć nośnika nr 2 kasy 'ABC1234567': plik bazy danych archiwum „" +
           shown("ABC1234567.sq2") +
           u8"” jest tylko do odczytu. Archiwum nie zostało zmienione. Sprawdź uprawnienia do katalogu cache i "
           u8"jego plików, a potem spróbuj ponownie. Kod: 1016"},
      {"a register, the registry read-only", "/registry.sq3",
       [](wxString* m) { return NKEStorage::DelCashreg(A, m); },
       u8"Nie udało się usunąć kasy 'ABC1234567': plik bazy danych archiwum „" + shown("registry.sq3") +
           u8"” jest tylko do odczytu. Archiwum nie zostało zmienione. Sprawdź uprawnienia do katalogu cache i "
           u8"jego plików, a potem spróbuj ponownie. Kod: 1016"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.story);
    nkefault::OpenReadOnly(c.file);
    wxString message;
    EXPECT_EQ(c.deletion(&message), NKE_ARCHIVE_READ_ONLY);
    nkefault::OpenReadOnly("");
    EXPECT_EQ(message.utf8_string(), c.message);
    EXPECT_EQ(ArchiveState(sql, CacheDir()), before);
  }

  nkefault::OpenReadOnly("/ABC1234567.sq2");
  // The register's deletion held off by another program reading its
  // reports (past the busy time-out) fails as a whole: the read-only sale
  // lines stay too, and the register reads as it did.
  {
    const std::vector<uint8_t> saleLines = testsupport::ReadFileBytes(CachePath(a + ".sq2"));
    wxSQLite3Database reader;
    reader.Open(wxString::FromUTF8(CachePath(a + ".sq3")), wxString(), WXSQLITE_OPEN_READONLY);
    reader.Begin();
    (void)reader.ExecuteScalar("SELECT count(*) FROM cache;");
    nkefault::ShortenBusyTimeout(200);
    wxString message;
    EXPECT_EQ(NKEStorage::DelCashreg(A, &message), NKE_ARCHIVE_BUSY);
    nkefault::ShortenBusyTimeout(0);
    EXPECT_EQ(message.utf8_string(), NKEStorage::ArchiveInUseText().utf8_string() + " Kod: 1013");
    reader.Commit();
    reader.Close();
    EXPECT_EQ(ArchiveState(sql, CacheDir()), before);
    EXPECT_TRUE(testsupport::ReadFileBytes(CachePath(a + ".sq2")) == saleLines) << "the sale lines changed";
    std::vector<NKEStorageItemDesc> items;
    EXPECT_EQ(NKEStorage::GetItemsList(A, wxDateTime(), wxDateTime(), "CHLEB", 0, true, &items, false),
              NKE_OK);
    EXPECT_FALSE(items.empty());
  }
  wxString message;
  EXPECT_EQ(NKEStorage::DelCashreg(A, &message), NKE_OK) << message;
  nkefault::OpenReadOnly("");
  for (const char* ext : {".sq1", ".sq2", ".sq3"}) EXPECT_FALSE(wxFileExists(CachePath(a + ext))) << ext;
  EXPECT_EQ(Sql("registry.sq3", "SELECT uniqnum,volumeid FROM volumes;"), std::string(B) + "|1\n");
}

TEST_F(ArchiveQueries, DeletingARegisterRemovesOnlyItsFiles) {
  const std::string a = A;
  const char* const others[] = {"ABC1234567.sq1.bak", "ABC12345678.sq1", "ABC1234567.sq4", "ABC1234567"};
  for (const char* other : others) testsupport::WriteFileText(CachePath(other), "other");
  testsupport::WriteFileText(CachePath(a + ".sq1-journal"), "");
  ASSERT_EQ(NKEStorage::DelCashreg(A), 0);

  for (const char* ext : {".sq1", ".sq2", ".sq3", ".sq1-journal"})
    EXPECT_FALSE(wxFileExists(CachePath(a + ext))) << ext;
  for (const char* other : others) EXPECT_TRUE(wxFileExists(CachePath(other))) << other;
  EXPECT_EQ(Sql("registry.sq3", "SELECT uniqnum,volumeid FROM volumes;"), std::string(B) + "|1\n");
  wxArrayString regs;
  ASSERT_EQ(NKEStorage::EnumCashregs(&regs), 0);
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_EQ(regs[0], B);

  // A register without files: its rows go, nothing else happens.
  ASSERT_EQ(NKEStorage::DelCashreg(B), 0);
  EXPECT_EQ(Sql("registry.sq3", "SELECT count(*) FROM volumes;"), "0\n");
  EXPECT_TRUE(log_->entries.empty()) << log_->All();
}

// A register whose databases are damaged can still be deleted: a database
// that is no database, or one with a damaged page, holds nothing that could
// be kept, and goes with the rest.
TEST_F(ArchiveQueries, RegisterWithDamagedDatabasesIsDeleted) {
  const std::string a = A;
  testsupport::WriteFileText(CachePath(a + ".sq2"), "damaged: no database header here\n");
  // The reports table's only page (page 2 of 4096 bytes) zeroed.
  std::vector<uint8_t> reports = testsupport::ReadFileBytes(CachePath(a + ".sq3"));
  ASSERT_GE(reports.size(), 8192u);
  std::fill(reports.begin() + 4096, reports.begin() + 8192, 0);
  testsupport::WriteFileBytes(CachePath(a + ".sq3"), reports);

  ASSERT_EQ(NKEStorage::DelCashreg(A), 0) << log_->All();
  for (const char* ext : {".sq1", ".sq2", ".sq3"}) EXPECT_FALSE(wxFileExists(CachePath(a + ext))) << ext;
  EXPECT_EQ(Sql("registry.sq3", "SELECT uniqnum,volumeid FROM volumes;"), std::string(B) + "|1\n");
  EXPECT_EQ(log_->Count("GLOBAL: Blad kwerendy DELETE:  ", "NKEStorage::DelCashreg"), 2) << log_->All();
}

// Files of a register that the registry does not hold while they hold no
// row (a register deletion cut off after its commit leaves them emptied)
// are no register: they show nowhere, and the next deletion or the
// archiver's start removes them, and the super-journals a kill may leave.
// Files that hold rows stay, registry or not: nothing that holds data goes.
TEST_F(ArchiveQueries, EmptiedFilesOfADeletedRegisterGoWithTheNextChange) {
  const std::string left = "LEFT000001";
  const std::string kept = "KEPT000001";
  const std::string superJournal = "-mj0A1B2C9D4";
  const struct {
    const char* name;
    std::function<int()> change;
    int result;
  } changes[] = {
      {"a volume deletion", [] { return NKEStorage::DelVolume(B, 1); }, NKE_OK},
      {"the archiver's start", [] { return NKEStorage::FinishInterruptedWrites(); }, NKE_OK},
      // B's only volume went with the first change.
      {"a register deletion", [] { return NKEStorage::DelCashreg(B); }, NKE_NOT_IN_ARCHIVE},
  };
  Sql(kept + ".sq1", "CREATE TABLE cache (volumeid INTEGER); INSERT INTO cache VALUES (1);");
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(NKEStorage::CreateCacheFiles(wxString(left)), 0);  // tables without rows
    testsupport::WriteFileText(CachePath(left + ".sq1" + superJournal), "");
    testsupport::WriteFileText(CachePath("registry.sq3" + superJournal), "");
    wxArrayString regs;
    ASSERT_EQ(NKEStorage::EnumCashregs(&regs), 0);
    EXPECT_EQ(regs.Index(left), wxNOT_FOUND);

    EXPECT_EQ(c.change(), c.result) << log_->All();
    for (const char* ext : {".sq1", ".sq2", ".sq3", ".sq1-mj0A1B2C9D4"})
      EXPECT_FALSE(wxFileExists(CachePath(left + ext))) << ext;
    EXPECT_FALSE(wxFileExists(CachePath("registry.sq3" + superJournal)));
    EXPECT_EQ(Sql(kept + ".sq1", "SELECT count(*) FROM cache;"), "1\n");
    EXPECT_EQ(Sql(std::string(A) + ".sq1", "SELECT count(*) FROM cache;"), "8\n");
  }
}
