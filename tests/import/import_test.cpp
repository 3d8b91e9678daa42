// Adding media end to end: media written by the independent generator
// (tools/medium_gen) are added through the storage's add operations, and the
// archive is read back with the sqlite3 tool and compared with the
// generator's manifest.
#include "filedecoder.h"
#include "import_fixture.h"
#include "medium_fixture.h"
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "nkestorage_faults.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using importtest::Add;
using importtest::AddOutcome;
using importtest::Archive;
using importtest::kContinuing;
using importtest::Sql;

namespace {

// A closed medium without end.sig.
const char* const kClosedNoEnd = R"({
 "unique_number": "XYZ0000077", "device_code": 3, "start_date": "2024-05-06",
 "current_volume": {"number": 1, "state": 1}, "end_sig": false, "history_file": false,
 "days": [{"number": 1, "documents": [
   {"kind": "receipt", "items": [{"name": "Bilet", "vat": "B", "price": "4.40"}]},
   {"kind": "daily_report"}]}]})";

// A medium with no daily-report file.
const char* const kNoDays = R"({
 "unique_number": "NIL0000001", "device_code": 0,
 "current_volume": {"number": 1, "state": 0, "numfrom": 1, "datefrom": "2024-01-01 08:00",
                    "numto": 0, "dateto": "2024-01-01 08:00"},
 "history_file": false, "days": []})";

// One receipt, no report (its summary layout would depend on the code).
std::string WithDeviceCode(const std::string& code) {
  return R"({"unique_number": "DEV)" + std::string(code == "null" ? "N" : code) + R"(", "device_code": )" +
         code + R"(, "current_volume": {"number": 1, "state": 0},
 "history_file": false, "days": [{"number": 1, "documents": [
   {"kind": "receipt", "items": [{"name": "Test", "vat": "A", "price": "1.00"}]}]}]})";
}

const std::vector<std::string> kDeviceCodes = {"null", "1", "2", "3", "5", "11", "12", "38"};
// Codes whose summary record has no layout: every daily report of such a
// medium would be refused.
const std::vector<std::string> kUnreadableCodes = {"27", "35", "37", "39", "40", "1000"};

// A volume record cut after `length` bytes ends inside the field of `tag`:
// [0..3] number (2), [4] state (2a), [5..7] (2b), numfrom (3), datefrom (4),
// numto (5), dateto (6).
const struct RecordCut {
  int length;
  const char* tag;
} kRecordCuts[] = {{3, "(2)"}, {4, "(2a)"}, {7, "(2b)"}, {11, "(3)"}, {15, "(4)"}, {19, "(5)"}, {23, "(6)"}};

// Daily-report files named without leading digits (abc.day, xyz.day: the
// number in their digest is 0) and two different files of report 1
// (0001.day, 01.day); only day 1 is in the volume's range.
const char* const kOddNames = R"({
 "unique_number": "NUM0000001", "history_file": false,
 "current_volume": {"number": 1, "state": 0, "numfrom": 1, "numto": 1},
 "days": [
  {"number": 1, "file_name": "0001.day", "documents": [
   {"kind": "receipt", "items": [{"name": "Chleb", "vat": "C", "price": "4.20"}]}, {"kind": "daily_report"}]},
  {"number": 1, "file_name": "01.day", "documents": [
   {"kind": "receipt", "items": [{"name": "Mleko", "vat": "C", "price": "3.49"}]}]},
  {"number": 2, "file_name": "abc.day", "documents": [
   {"kind": "receipt", "items": [{"name": "Kawa", "vat": "A", "price": "15.99"}]}]},
  {"number": 3, "file_name": "xyz.day", "documents": [
   {"kind": "receipt", "items": [{"name": "Woda", "vat": "A", "price": "1.99"}]}]}]})";

// A medium whose current.dat holds only the first `length` bytes of its
// record, validly signed as written.
std::string ShortCurrent(int state, int length) {
  return R"({"unique_number": "CUT0000001", "history_file": false,
 "current_volume": {"number": 1, "state": )" +
         std::to_string(state) + R"(, "record_length": )" + std::to_string(length) + R"(},
 "days": [{"number": 1, "documents": [{"kind": "daily_report"}]}]})";
}

// Every medium of the tests, written in one generator run.
struct Media : importtest::GeneratedMedia {
  Media() {
    std::vector<mediumtest::Job> jobs = {
        {Path("basic"), "basic.json", {}},
        {Path("continuing"), kContinuing, {}},
        {Path("closed"), "closed.json", {}},
        {Path("closed_no_end"), kClosedNoEnd, {}},
        {Path("closed_bad_end"), "closed.json", {"wrong-key:end"}},
        {Path("no_days"), kNoDays, {}},
        {Path("bad_signature_42"), "basic.json", {"flip-byte:day:42"}},
        {Path("all_days_refused"),
         "basic.json",
         {"flip-byte:day:41", "flip-byte:day:42", "flip-byte:day:43"}},
        {Path("cut_stream_42"), "basic.json", {"cut-stream:42"}},
        {Path("unknown_record_42"), "basic.json", {"unknown-record:42"}},
        {Path("missing_day_42"), "basic.json", {"drop-day:42:with-sig"}},
        {Path("bad_history"), "basic.json", {"wrong-key:history"}},
        {Path("short_history"), "basic.json", {"truncate-file:history:20"}},
        {Path("closed_bad_end_short_current_4"), ShortCurrent(1, 4), {"wrong-key:end"}},
        {Path("closed_bad_end_short_current_5"), ShortCurrent(1, 5), {"wrong-key:end"}},
        {Path("duplicate_41"), "basic.json", {"duplicate-day:41"}},
        {Path("duplicate_41_beside"), "basic.json", {"duplicate-day:41:41.day"}},
        {Path("odd_names"), kOddNames, {"duplicate-day:2:kopia.day"}},
        {Path("odd_names_copy_of_1"), kOddNames, {"duplicate-day:1:1.day"}},
        {Path("upper"), "basic.json", {"upper-names"}},
        {Path("identity_sig_short"), "basic.json", {"truncate-sig:identity:10"}},
        {Path("current_sig_short"), "basic.json", {"truncate-sig:current:63"}},
        {Path("identity_altered"), "basic.json", {"flip-byte:identity:0"}},
        {Path("current_altered"), "basic.json", {"flip-byte:current:20"}},
        {Path("current_foreign_key"), "basic.json", {"wrong-key:current"}},
    };
    for (const std::string& code : kDeviceCodes)
      jobs.push_back({Path("code_" + code), WithDeviceCode(code), {}});
    for (const std::string& code : kUnreadableCodes) {
      // The device's summary record, which no layout reads, leaves a record
      // byte the decoder does not know.
      jobs.push_back({Path("code_" + code), WithDeviceCode(code), {"unknown-record:1"}});
      jobs.push_back({Path("code_" + code + "_decodes"), WithDeviceCode(code), {}});
    }
    for (const auto& cut : kRecordCuts) {
      jobs.push_back({Path("current_cut_" + std::to_string(cut.length)), ShortCurrent(0, cut.length), {}});
      jobs.push_back({Path("history_cut_" + std::to_string(cut.length)),
                      "basic.json",
                      {"truncate-file:history:" + std::to_string(cut.length)}});
    }
    error = mediumtest::GenerateAll(jobs);
  }
};

const Media& TheMedia() {
  static const Media media;
  return media;
}

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(TheMedia().error, "");
  }
  std::string Medium(const std::string& name) const { return TheMedia().Path(name); }
  std::string Db(const std::string& uniqnum, const std::string& ext) const {
    return archive_.File(uniqnum + ext);
  }
  std::string Count(const std::string& uniqnum, const std::string& ext, const std::string& where = "") const {
    return Sql(Db(uniqnum, ext), "SELECT count(*) FROM cache" + where + ";");
  }
  std::string Volumes(const std::string& columns = "volumeid,isclosed,iscached") const {
    return Sql(archive_.File("registry.sq3"),
               "SELECT " + columns + " FROM volumes ORDER BY uniqnum,volumeid;");
  }
  Archive archive_;
};

std::string Sorted(std::vector<std::string> rows) {
  std::sort(rows.begin(), rows.end());
  std::string out;
  for (const std::string& r : rows) out += r + "\n";
  return out;
}

std::string SortedLines(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return Sorted(rows);
}

rapidjson::Document ReadManifest(const std::string& medium) {
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(importtest::ManifestPath(medium));
  rapidjson::Document doc;
  doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_FALSE(doc.HasParseError());
  return doc;
}

std::string Str(const rapidjson::Value& v, const char* key) {
  return v.HasMember(key) && v[key].IsString() ? v[key].GetString() : std::string();
}
int Int(const rapidjson::Value& v, const char* key) {
  return v.HasMember(key) && v[key].IsInt() ? v[key].GetInt() : -999;
}
bool Bool(const rapidjson::Value& v, const char* key) {
  return v.HasMember(key) && v[key].IsBool() && v[key].GetBool();
}

// The rows a medium's manifest says the three databases must hold, in the
// column order of the queries below.
struct Expected {
  std::vector<std::string> documents, items, reports;
};

Expected FromManifest(const std::string& medium) {
  Expected e;
  const rapidjson::Document m = ReadManifest(medium);
  if (!m.IsObject() || !m.HasMember("files") || !m["files"].IsArray()) return e;
  const std::map<std::string, std::string> subtypes = {
      {"daily_report", "0"}, {"vat_change", "1"}, {"ram_reset", "2"}, {"currency_change", "3"}};
  const std::map<std::string, std::string> summaries = {
      {"daily_report", "JSON45"}, {"vat_change", "JSON46"}, {"ram_reset", "JSON47"}, {"currency_change", ""}};
  for (const auto& file : m["files"].GetArray()) {
    if (Str(file, "role") != "day") continue;
    std::string filename = Str(file, "path");
    std::replace(filename.begin(), filename.end(), '/', '\\');
    for (const auto& d : file["documents"].GetArray()) {
      const std::string kind = Str(d, "kind");
      const std::string cancelled = Bool(d, "cancelled") ? "1" : "0";
      const std::string common = std::to_string(Int(d, "type")) + "|" + std::to_string(Int(d, "number")) +
                                 "|" + Str(d, "time_text") + "|" + filename + "|" +
                                 std::to_string(Int(d, "start")) + "|" + std::to_string(Int(d, "length"));
      e.documents.push_back(common + "|" + cancelled);
      if (d.HasMember("items") && d["items"].IsArray()) {
        for (const auto& item : d["items"].GetArray()) {
          std::string text = Str(item, "read_text");
          std::replace(text.begin(), text.end(), '\n', '~');
          e.items.push_back(std::to_string(Int(d, "receipt_number")) + "|" +
                            std::to_string(Int(item, "vat")) + "|" + text + "|" +
                            (Int(d, "type") == 2 ? "1" : "0") + "|" + cancelled + "|" + filename);
        }
      }
      if (subtypes.count(kind))
        e.reports.push_back(common.substr(0, 2) + subtypes.at(kind) + "|" + common.substr(2) + "|" +
                            summaries.at(kind));
    }
  }
  return e;
}

const char* const kDocumentsQuery =
    "SELECT doctype,docnumber,data,filename,offset,length,cancelled FROM cache;";
// A sale line's text may hold line breaks; they are compared as '~'.
const char* const kItemsQuery =
    "SELECT parnumber,stawka,replace(parline,char(10),char(126)),isfv,cancelled,filename FROM cache;";
const char* const kReportsQuery =
    "SELECT doctype,subdoctype,docnumber,data,filename,offset,length,substr(recdata,1,6) FROM cache;";

// ---- A clean medium ----

TEST_F(ImportTest, CleanMediumHoldsExactlyTheManifestsDocumentsItemsAndReports) {
  const AddOutcome add = Add(Medium("basic"));
  EXPECT_EQ(add.result, 0);
  EXPECT_EQ(add.AllMessages(), "");

  const Expected e = FromManifest(Medium("basic"));
  ASSERT_EQ(e.documents.size(), 13u);
  EXPECT_EQ(SortedLines(Sql(Db("ABC1234567", ".sq1"), kDocumentsQuery)), Sorted(e.documents));
  EXPECT_EQ(SortedLines(Sql(Db("ABC1234567", ".sq2"), kItemsQuery)), Sorted(e.items));
  EXPECT_EQ(SortedLines(Sql(Db("ABC1234567", ".sq3"), kReportsQuery)), Sorted(e.reports));
  for (const char* ext : {".sq1", ".sq2", ".sq3"})
    EXPECT_EQ(Count("ABC1234567", ext, " WHERE volumeid <> 2"), "0\n") << ext;

  // Names are stored upper-cased (Polish letters too) and trimmed.
  EXPECT_EQ(Sql(Db("ABC1234567", ".sq2"), "SELECT towar FROM cache WHERE parnumber=4 ORDER BY id;"),
            u8"MASŁO EXTRA\nSER ŻÓŁTY W PLASTRACH GOUDA 150G\nUSŁUGA KSERO\n");
  // A report keeps its printed text, each line followed by "\n".
  const std::string text = Sql(Db("ABC1234567", ".sq3"), "SELECT rectxt FROM cache WHERE docnumber=41;");
  EXPECT_NE(text.find("RAPORT DOBOWY"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");

  // Volume 1 comes from the history (stored state 0 counts as closed, no
  // path, not loaded); volume 2 is this medium's, loaded completely.
  const std::string path = fs::canonical(Medium("basic")).string();
  EXPECT_EQ(Volumes("uniqnum,volumeid,numfrom,numto,datefrom,dateto,isclosed,iscached,flags,path"),
            "ABC1234567|1|1|40|2023-01-02|2024-02-29|1|0|0|\n"
            "ABC1234567|2|41|43|2024-03-01|2024-03-04|0|1|0|" +
                path + "\n");
}

TEST_F(ImportTest, StoredFileNameOpensTheDocumentAgain) {
  for (const char* medium : {"basic", "upper"}) {
    SCOPED_TRACE(medium);
    Archive archive;
    ASSERT_EQ(Add(Medium(medium)).result, 0);
    std::vector<NKEStorageDocDesc> docs;
    ASSERT_EQ(NKEStorage::GetDocumentList("ABC1234567", wxDateTime(), wxDateTime(), false, -1, -1, false,
                                          &docs, nullptr),
              NKE_OK);
    ASSERT_EQ(docs.size(), 13u);
    const wxString volumePath = NKEStorage::GetVolumePath("ABC1234567", 2);
    for (const NKEStorageDocDesc& doc : docs) {
      const wxString file = NKEStorage::DocumentFilePath(volumePath, doc.filename);
      documentFileDecoder decoder;
      ASSERT_EQ(decoder.DecodeFile(file, doc.offset, doc.length, 0, 0), kDecodeOk) << file;
      ASSERT_EQ(decoder.documents.size(), 1u) << file << " " << doc.offset;
      EXPECT_EQ(decoder.documents[0].number, doc.docnumber);
      EXPECT_EQ(decoder.documents[0].type, doc.doctype);
    }
  }
}

TEST(DocumentFilePath, JoinsEitherSeparatorAndRefusesEscapes) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "ABC/sub");
  testsupport::WriteFileText(dir / "ABC/0001.day", "");
  testsupport::WriteFileText(dir / "ABC/sub/0002.DAY", "");
  const wxString root = wxString::FromUTF8(dir.path());
  const struct {
    const char* volumePath;
    const char* filename;
    std::string expected;
  } cases[] = {
      {"", "ABC\\0001.day", dir / "ABC/0001.day"},
      {"", "ABC/0001.day", dir / "ABC/0001.day"},
      {"/", "ABC\\0001.day", dir / "ABC/0001.day"},          // a trailing separator on the volume's path
      {"", "abc\\SUB\\0002.day", dir / "ABC/sub/0002.DAY"},  // found without regard to case
      {"", "ABC\\0009.day", dir / "ABC/0009.day"},           // missing: the path as stored
      {"", "..\\ABC\\0001.day", ""},
      {"", "ABC/./0001.day", ""},
      {"", "\\\\", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filename);
    EXPECT_EQ(NKEStorage::DocumentFilePath(root + c.volumePath, wxString::FromUTF8(c.filename)).utf8_string(),
              c.expected);
  }
  // A volume without a stored path (known only from another medium's
  // history) names no file, never one under the root directory.
  EXPECT_EQ(NKEStorage::DocumentFilePath(wxString(), "ABC\\0001.day"), wxString());
}

// ---- Damaged media ----

TEST_F(ImportTest, RejectedDayFileIsReportedAndTheRestImported) {
  const struct {
    const char* medium;
    std::string message;
  } cases[] = {
      {"bad_signature_42",
       u8"Błąd podpisu pliku " + Medium("bad_signature_42") + "/ABC1234567/0042.day. Kod: 1012"},
      {"cut_stream_42", u8"Błąd pobierania danych. Plik 0042.day, Kod: 1007, Detale: "},
      {"unknown_record_42",
       u8"Błąd odczytu pliku " + Medium("unknown_record_42") + "/ABC1234567/0042.day. Kod: 1006"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medium);
    Archive archive;
    const AddOutcome add = Add(Medium(c.medium));
    EXPECT_EQ(add.result, 0);
    ASSERT_EQ(add.messages.size(), 2u) << add.AllMessages();
    EXPECT_EQ(add.messages[0].substr(0, c.message.size()), c.message);
    EXPECT_EQ(add.messages[1], u8"Nie odczytano poprawnie 1 z 3 plików.");
    EXPECT_EQ(Sql(archive.File("ABC1234567.sq1"), "SELECT DISTINCT filename FROM cache ORDER BY 1;"),
              "ABC1234567\\0041.day\nABC1234567\\0043.day\n");
    EXPECT_EQ(Sql(archive.File("ABC1234567.sq1"), "SELECT count(*) FROM cache;"), "9\n");
    EXPECT_EQ(Sql(archive.File("registry.sq3"), "SELECT iscached FROM volumes WHERE volumeid=2;"), "2\n");
  }
}

TEST_F(ImportTest, MediumThatFailsItsChecksRegistersAndImportsNothing) {
  const std::string empty = archive_.Temp() / "empty";
  fs::create_directory(empty);
  const struct {
    std::string medium;
    int result;
    std::string message;
  } cases[] = {
      {empty, 1001, u8"Nieprawidłowy nośnik, kod 1001, ścieżka: " + empty},
      {Medium("missing_day_42"), 1005, u8"Błąd ilości plików raportów dobowych. Kod: 1005 "},
      {Medium("bad_history"), 1012, u8"Błąd podpisu history.dat. Kod: 1012 "},
      {Medium("short_history"), 1001, u8"Błąd w pliku pliku history.dat (6) "},
      {Medium("closed_bad_end"), 1012, u8"Błąd podpisu zakonczonego nosnika. Kod: 1012 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medium);
    const AddOutcome add = Add(c.medium);
    EXPECT_EQ(add.result, c.result);
    EXPECT_EQ(add.AllMessages(), c.message);
    EXPECT_FALSE(fs::exists(archive_.File("registry.sq3")));
    EXPECT_FALSE(fs::exists(archive_.File("ABC1234567.sq1")));
  }
}

// A volume record that ends early names the field it ends in; the short
// read is reported before the file's signature is looked at. A closed
// medium's end.sig is checked as soon as the state has been read.
TEST_F(ImportTest, ShortVolumeRecordNamesItsField) {
  struct Case {
    std::string medium;
    int result;
    std::string message;
  };
  std::vector<Case> cases = {
      // current.dat needs its volume number to identify the medium at all.
      {Medium("current_cut_3"), 1001,
       u8"Nieprawidłowy nośnik, kod 1001, ścieżka: " + Medium("current_cut_3")},
      {Medium("closed_bad_end_short_current_4"), 1001, u8"Błąd w pliku pliku current.dat (2a) "},
      {Medium("closed_bad_end_short_current_5"), 1012, u8"Błąd podpisu zakonczonego nosnika. Kod: 1012 "},
  };
  for (const auto& cut : kRecordCuts) {
    const std::string n = std::to_string(cut.length);
    if (cut.length > 3)
      cases.push_back({Medium("current_cut_" + n), 1001,
                       u8"Błąd w pliku pliku current.dat " + std::string(cut.tag) + " "});
    cases.push_back(
        {Medium("history_cut_" + n), 1001, u8"Błąd w pliku pliku history.dat " + std::string(cut.tag) + " "});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medium);
    const AddOutcome add = Add(c.medium);
    EXPECT_EQ(add.result, c.result);
    EXPECT_EQ(add.AllMessages(), c.message);
    EXPECT_FALSE(fs::exists(archive_.File("registry.sq3")));
  }
}

// Only a true copy is skipped: a file whose name gives the number of a file
// imported before and whose bytes equal that file's. Every other validly
// signed file is imported, and a skipped copy leaves the volume complete.
TEST_F(ImportTest, OnlyTrueCopiesOfADayFileAreSkipped) {
  const struct {
    std::string medium;
    std::string uniqnum;
    // A copy that is imported: its rows are those of the source file under
    // the copy's name (both relative to the register directory).
    std::vector<std::pair<std::string, std::string>> importedCopies;
    std::string messages;
  } cases[] = {
      {"duplicate_41",
       "ABC1234567",
       {},
       u8"Pominięto plik " + Medium("duplicate_41") +
           u8"/ABC1234567/kopia/0041.day: raport dobowy nr 41 został już "
           u8"odczytany z pliku " +
           Medium("duplicate_41") + "/ABC1234567/0041.day."},
      {"duplicate_41_beside",
       "ABC1234567",
       {},
       u8"Pominięto plik " + Medium("duplicate_41_beside") +
           u8"/ABC1234567/41.day: raport dobowy nr 41 został już "
           u8"odczytany z pliku " +
           Medium("duplicate_41_beside") + "/ABC1234567/0041.day."},
      // Names without digits: abc.day, xyz.day and kopia.day (abc.day's
      // bytes) are all imported.
      {"odd_names", "NUM0000001", {{"abc.day", "kopia.day"}}, ""},
      // 01.day is another file of report 1; 1.day is a copy of 0001.day.
      {"odd_names_copy_of_1",
       "NUM0000001",
       {},
       u8"Pominięto plik " + Medium("odd_names_copy_of_1") +
           u8"/NUM0000001/1.day: raport dobowy nr 1 został już "
           u8"odczytany z pliku " +
           Medium("odd_names_copy_of_1") + "/NUM0000001/0001.day."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medium);
    Archive archive;
    const AddOutcome add = Add(Medium(c.medium));
    EXPECT_EQ(add.result, 0);
    EXPECT_EQ(add.AllMessages(), c.messages);
    std::vector<std::string> expected = FromManifest(Medium(c.medium)).documents;
    for (const auto& copy : c.importedCopies) {
      const std::string from = "|" + c.uniqnum + "\\" + copy.first + "|";
      for (const std::string& row : FromManifest(Medium(c.medium)).documents) {
        const size_t at = row.find(from);
        if (at != std::string::npos)
          expected.push_back(row.substr(0, at) + "|" + c.uniqnum + "\\" + copy.second + "|" +
                             row.substr(at + from.size()));
      }
    }
    EXPECT_EQ(SortedLines(Sql(archive.File(c.uniqnum + ".sq1"), kDocumentsQuery)), Sorted(expected));
    EXPECT_EQ(Sql(archive.File("registry.sq3"), "SELECT iscached FROM volumes WHERE uniqnum=\"" + c.uniqnum +
                                                    "\" ORDER BY volumeid DESC LIMIT 1;"),
              "1\n");
  }
}

// ---- Stopping ----

TEST_F(ImportTest, StopBeforeAFileRollsEverythingBack) {
  for (int k : {0, 1, 2}) {
    SCOPED_TRACE(k);
    Archive archive;
    NKEStorage storage;
    ASSERT_EQ(storage.StartAdd(wxString::FromUTF8(Medium("basic")),
                               [&](int index, int) {
                                 if (index == k) storage.AbortAdd();
                               }),
              NKE_OK);
    wxArrayString messages;
    EXPECT_EQ(storage.FinishAdd(&messages), 1011);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(
        messages[0].utf8_string(),
        u8"Dodawanie nośnika zostało przerwane. Dane tego nośnika nie zostały zapisane, nośnik ma status "
        u8"DANE CZĘŚCIOWE.");
    for (const char* ext : {".sq1", ".sq2", ".sq3"})
      EXPECT_EQ(Sql(archive.File(std::string("ABC1234567") + ext), "SELECT count(*) FROM cache;"), "0\n");
    EXPECT_EQ(Sql(archive.File("registry.sq3"), "SELECT volumeid,iscached FROM volumes ORDER BY volumeid;"),
              "1|0\n2|2\n");
  }
}

TEST_F(ImportTest, StopDuringTheChecksTakesEffectAtTheFirstFile) {
  NKEStorage storage;
  ASSERT_EQ(storage.StartAdd(wxString::FromUTF8(Medium("basic"))), NKE_OK);
  storage.AbortAdd();
  wxArrayString messages;
  EXPECT_EQ(storage.FinishAdd(&messages), 1011);
  EXPECT_EQ(Count("ABC1234567", ".sq1"), "0\n");
  EXPECT_EQ(Volumes(), "1|1|0\n2|0|2\n");
}

// A partial volume (files rejected, or the add stopped) is completed by the
// next add of its medium: the files it does not hold are imported, never
// one twice, and the archive is then exactly what one whole add makes, its
// documents read from the copy that completed it. Adding the same damaged
// medium again stores nothing: it fails and leaves the archive as it was,
// the volume partial and read from the first copy; a stopped add is
// stopped again.
TEST_F(ImportTest, PartialVolumeIsCompletedByTheNextAdd) {
  std::string whole;
  {
    Archive reference;
    ASSERT_EQ(Add(Medium("basic")).result, 0);
    whole = importtest::Content(reference, "ABC1234567");
  }
  const std::string rejected42 = u8"Nie odczytano poprawnie 1 z 3 plików.";
  const std::string nothingStored =
      u8"Nie zapisano żadnego pliku raportu dobowego tego nośnika, więc nośnik nie został dodany. Archiwum nie "
      u8"zostało zmienione. Kod: 1018";
  const std::string stopped =
      u8"Dodawanie nośnika zostało przerwane. Dane tego nośnika nie zostały zapisane, nośnik ma status DANE "
      u8"CZĘŚCIOWE.";
  const struct {
    const char* story;
    std::string medium;
    int stopAt;  // -1: not stopped
    int result[2];
    std::vector<std::string> lastMessages[2];
  } cases[] = {
      {"a day file with a wrong signature",
       "bad_signature_42",
       -1,
       {0, 1018},
       {{rejected42}, {rejected42, nothingStored}}},
      {"a day file whose record stream ends early",
       "cut_stream_42",
       -1,
       {0, 1018},
       {{rejected42}, {rejected42, nothingStored}}},
      {"a day file with an unknown record",
       "unknown_record_42",
       -1,
       {0, 1018},
       {{rejected42}, {rejected42, nothingStored}}},
      {"an add stopped before its second file", "basic", 1, {1011, 1011}, {{stopped}, {stopped}}},
  };
  const auto path = [&](const Archive& archive) {
    return Sql(archive.File("registry.sq3"), "SELECT path FROM volumes WHERE volumeid=2;");
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    Archive archive;
    std::string partial, partialPath;
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      NKEStorage storage;
      ASSERT_EQ(storage.StartAdd(wxString::FromUTF8(Medium(c.medium)),
                                 [&](int index, int) {
                                   if (index == c.stopAt) storage.AbortAdd();
                                 }),
                NKE_OK);
      while (!storage.WaitForAdd(1000)) {
      }
      wxArrayString messages;
      EXPECT_EQ(storage.FinishAdd(&messages), c.result[round]);
      const std::vector<std::string>& last = c.lastMessages[round];
      ASSERT_GE(messages.size(), last.size());
      for (size_t i = 0; i < last.size(); ++i)
        EXPECT_EQ(messages[messages.size() - last.size() + i].utf8_string(), last[i]);
      EXPECT_EQ(Sql(archive.File("registry.sq3"), "SELECT iscached FROM volumes WHERE volumeid=2;"), "2\n");
      if (round == 0) {
        partial = importtest::Content(archive, "ABC1234567");
        partialPath = path(archive);
      }
      EXPECT_EQ(importtest::Content(archive, "ABC1234567"), partial);
      EXPECT_EQ(path(archive), partialPath);
    }
    // A whole copy of the medium, elsewhere.
    const std::string copy = archive.Temp() / "copy";
    fs::copy(Medium("basic"), copy, fs::copy_options::recursive);
    if (c.stopAt < 0) {
      // Its add stopped after it imported the file the volume lacks (before
      // 0043.day) keeps none of it: the documents are still read from the
      // first copy.
      NKEStorage storage;
      ASSERT_EQ(storage.StartAdd(wxString::FromUTF8(copy),
                                 [&](int index, int) {
                                   if (index == 2) storage.AbortAdd();
                                 }),
                NKE_OK);
      while (!storage.WaitForAdd(1000)) {
      }
      EXPECT_EQ(storage.FinishAdd(nullptr), 1011);
      EXPECT_EQ(importtest::Content(archive, "ABC1234567"), partial);
      EXPECT_EQ(path(archive), partialPath);
    }
    const AddOutcome next = Add(copy);
    EXPECT_EQ(next.result, 0);
    EXPECT_EQ(next.AllMessages(), "");
    EXPECT_EQ(importtest::Content(archive, "ABC1234567"), whole);
    EXPECT_EQ(path(archive), fs::canonical(copy).string() + "\n");
    EXPECT_EQ(Add(copy).result, NKE_VOLUME_LOADED);
  }
}

// An add whose every daily-report file is refused stores no document: it
// fails with its own code after the refusals, registers nothing, and
// leaves every file of the archive as it was, into a new archive (which it
// does not make) as into one that holds other registers.
TEST_F(ImportTest, AnAddThatStoresNoDocumentFails) {
  std::vector<std::string> expected;
  for (const char* day : {"0041", "0042", "0043"})
    expected.push_back(u8"Błąd podpisu pliku " + Medium("all_days_refused") + "/ABC1234567/" + day +
                       ".day. Kod: 1012");
  expected.push_back(u8"Nie odczytano poprawnie 3 z 3 plików.");
  expected.push_back(
      u8"Nie zapisano żadnego pliku raportu dobowego tego nośnika, więc nośnik nie został dodany. Archiwum nie "
      u8"zostało zmienione. Kod: 1018");
  for (const bool otherRegister : {false, true}) {
    SCOPED_TRACE(otherRegister ? "an archive of another register" : "a new archive");
    Archive archive;
    if (otherRegister) {
      ASSERT_EQ(Add(Medium("closed")).result, 0);
    }
    const std::string files = importtest::CacheFiles(archive);
    const std::string other = importtest::Snapshot(archive, "XYZ0000042");
    const AddOutcome add = Add(Medium("all_days_refused"));
    EXPECT_EQ(add.result, NKE_NOTHING_STORED);
    std::vector<std::string> sorted = add.messages;
    std::sort(sorted.begin(), sorted.begin() + std::min<size_t>(3, sorted.size()));
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(importtest::CacheFiles(archive),
              otherRegister ? files : std::string(NKEArchiveLock::kFileName) + "\n");
    EXPECT_EQ(importtest::Snapshot(archive, "XYZ0000042"), other);
  }
}

// ---- Adds that meet earlier ones ----

TEST_F(ImportTest, ContinuingMediumAndSecondAddOfTheSameMedium) {
  ASSERT_EQ(Add(Medium("basic")).result, 0);
  const std::string before = Sql(Db("ABC1234567", ".sq1"), "SELECT * FROM cache ORDER BY id;");
  const std::string basicPath = fs::canonical(Medium("basic")).string();

  // The continuing medium adds volume 3; volume 2, which it reports closed
  // after a failure with the same first report, takes that state and keeps
  // everything else; its documents stay.
  const AddOutcome next = Add(Medium("continuing"));
  EXPECT_EQ(next.result, 0);
  EXPECT_EQ(next.AllMessages(), "");
  EXPECT_EQ(Volumes("volumeid,numfrom,numto,datefrom,isclosed,iscached,path"),
            "1|1|40|2023-01-02|1|0|\n2|41|43|2024-03-01|2|1|" + basicPath + "\n3|44|45|2024-03-05|0|1|" +
                fs::canonical(Medium("continuing")).string() + "\n");
  EXPECT_EQ(Count("ABC1234567", ".sq1", " WHERE volumeid=2"), "13\n");
  EXPECT_EQ(Sql(Db("ABC1234567", ".sq1"), "SELECT * FROM cache WHERE volumeid=2 ORDER BY id;"), before);
  EXPECT_EQ(SortedLines(Sql(Db("ABC1234567", ".sq1"),
                            "SELECT doctype,docnumber,data,filename,offset,length,cancelled FROM cache "
                            "WHERE volumeid=3;")),
            Sorted(FromManifest(Medium("continuing")).documents));

  // The same medium again, from another directory, not deleted first: its
  // documents are in the archive already, so the add is refused and the
  // archive stays as it was (the main window deletes a loaded volume, after
  // asking, before such an add).
  const std::string copy = archive_.Temp() / "it's a copy";  // stored as it is
  fs::copy(Medium("basic"), copy, fs::copy_options::recursive);
  const std::string loaded = importtest::Snapshot(archive_, "ABC1234567");
  const AddOutcome again = Add(copy);
  EXPECT_EQ(again.result, NKE_VOLUME_LOADED);
  EXPECT_EQ(
      again.AllMessages(),
      u8"Dane nośnika nr 2 kasy 'ABC1234567' są już w archiwum. Aby je zastąpić, usuń nośnik i dodaj go "
      u8"ponownie. Kod: 1014");
  EXPECT_EQ(importtest::Snapshot(archive_, "ABC1234567"), loaded);

  // Deleted first, as the main window does, the volume is loaded once.
  ASSERT_EQ(NKEStorage::DelVolume("ABC1234567", 2), NKE_OK);
  EXPECT_EQ(Add(copy).result, 0);
  EXPECT_EQ(Count("ABC1234567", ".sq1", " WHERE volumeid=2"), "13\n");
}

TEST_F(ImportTest, ClosedMedia) {
  // closed.json: volume 3 closed with end.sig; the history's volume 1
  // (state 0) reads closed, volume 2 closed after a failure.
  AddOutcome add = Add(Medium("closed"));
  EXPECT_EQ(add.result, 0);
  EXPECT_EQ(add.AllMessages(), "");
  EXPECT_EQ(Volumes("volumeid,isclosed,iscached,flags"), "1|1|0|3\n2|2|0|3\n3|1|1|3\n");
  EXPECT_EQ(SortedLines(Sql(Db("XYZ0000042", ".sq1"), kDocumentsQuery)),
            Sorted(FromManifest(Medium("closed")).documents));
  // Closed without end.sig and without history.dat: accepted, one volume.
  add = Add(Medium("closed_no_end"));
  EXPECT_EQ(add.result, 0);
  EXPECT_EQ(add.AllMessages(), "");
  EXPECT_EQ(Sql(archive_.File("registry.sq3"),
                "SELECT volumeid,isclosed,iscached FROM volumes WHERE "
                "uniqnum=\"XYZ0000077\";"),
            "1|1|1\n");
}

TEST_F(ImportTest, MediumWithoutDayFilesIsCompleteWithoutRows) {
  const AddOutcome add = Add(Medium("no_days"));
  EXPECT_EQ(add.result, 0);
  EXPECT_EQ(add.AllMessages(), "");
  EXPECT_EQ(Volumes(), "1|0|1\n");
  EXPECT_EQ(Count("NIL0000001", ".sq1"), "0\n");
}

TEST_F(ImportTest, DeviceCodeIsFilteredForStorageAndDecoding) {
  const std::map<std::string, std::string> stored = {{"null", "0"}, {"1", "1"},  {"2", "0"},   {"3", "3"},
                                                     {"5", "0"},    {"11", "0"}, {"12", "12"}, {"38", "38"}};
  for (const std::string& code : kDeviceCodes) {
    SCOPED_TRACE(code);
    const AddOutcome add = Add(Medium("code_" + code));
    EXPECT_EQ(add.result, 0);
    EXPECT_EQ(add.AllMessages(), "");
    const std::string uniqnum = "DEV" + std::string(code == "null" ? "N" : code);
    EXPECT_EQ(Sql(archive_.File("registry.sq3"),
                  "SELECT flags,iscached FROM volumes WHERE uniqnum=\"" + uniqnum + "\";"),
              stored.at(code) + "|1\n");
    EXPECT_EQ(Count(uniqnum, ".sq2"), "1\n");
  }
}

// A medium that VolumeId refuses with 1005 or 1012: what is wrong is named,
// the file and its fault (a signature file missing or short, a file
// changed since it was signed, a signature by a key this program does not
// know), with what to do.
TEST_F(ImportTest, RefusedMediumIsToldWhatIsWrongWithIt) {
  const std::string shortSig =
      u8" albo jest on za krótki. Sprawdź, czy nośnik został skopiowany w całości, razem "
      u8"z plikami podpisów, i dodaj go ponownie.";
  const std::string altered =
      u8" nie zgadza się z jego treścią: plik został zmieniony po zapisaniu przez "
      u8"urządzenie albo pochodzi z innego nośnika. Dodaj oryginalny, niezmieniony nośnik.";
  const struct {
    const char* medium;
    int code;
    std::string text;
  } cases[] = {
      {"identity_sig_short", 1005,
       u8"Brak pliku podpisu (.sig) pliku nośnika " + Medium("identity_sig_short") + "/dunmar.dat" +
           shortSig},
      {"current_sig_short", 1005,
       u8"Brak pliku podpisu (.sig) pliku nośnika " + Medium("current_sig_short") +
           "/ABC1234567/current.dat" + shortSig},
      {"identity_altered", 1012,
       u8"Podpis pliku nośnika " + Medium("identity_altered") + "/dunmar.dat" + altered},
      {"current_altered", 1012,
       u8"Podpis pliku nośnika " + Medium("current_altered") + "/ABC1234567/current.dat" + altered},
      {"current_foreign_key", 1012,
       u8"Plik nośnika " + Medium("current_foreign_key") +
           u8"/ABC1234567/current.dat jest podpisany kluczem, którego ten program nie zna: nośnik zapisało "
           u8"urządzenie, którego podpisów program nie sprawdza, albo podpis nie pochodzi od urządzenia. Takiego "
           u8"nośnika nie można dodać."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medium);
    const wxString dir = wxString::FromUTF8(Medium(c.medium));
    wxString uniqnum;
    int cur = 0;
    ASSERT_EQ(NKEStorage::VolumeId(dir, uniqnum, cur), c.code);
    EXPECT_EQ(NKEStorage::MediumProblemText(dir, c.code).utf8_string(), c.text);
  }
  EXPECT_EQ(NKEStorage::MediumProblemText(wxString::FromUTF8(Medium("basic")), 1001), "");
}

// A medium of a device whose summary record no layout reads, whose daily
// reports do not decode for it, is refused before anything is stored, with
// one message naming the device code, instead of a refusal of every
// daily-report file.
TEST_F(ImportTest, MediumOfADeviceWithoutASummaryLayoutIsRefusedAtOnce) {
  for (const std::string& code : kUnreadableCodes) {
    SCOPED_TRACE(code);
    const AddOutcome add = Add(Medium("code_" + code));
    EXPECT_EQ(add.result, NKE_NOTHING_STORED);
    EXPECT_EQ(
        add.AllMessages(),
        u8"Nośnik zapisało urządzenie o kodzie " + code +
            u8", którego raportów dobowych ten program nie umie odczytać, więc żaden dokument tego "
            u8"nośnika nie zostałby zapisany. Nośnik nie został dodany, archiwum nie zostało zmienione. "
            u8"Kod: 1018");
    EXPECT_EQ(importtest::CacheFiles(archive_), std::string(NKEArchiveLock::kFileName) + "\n");
  }
  // A medium of such a code whose files decode is added.
  for (const std::string& code : kUnreadableCodes) {
    SCOPED_TRACE(code);
    const AddOutcome add = Add(Medium("code_" + code + "_decodes"));
    EXPECT_EQ(add.result, 0) << add.AllMessages();
  }
}

TEST_F(ImportTest, FailedRegistryLookUpImportsNothing) {
  // A registry whose table lacks the volume columns: the look-up fails,
  // and the columns the add gave the table on its way are taken back.
  Sql(archive_.File("registry.sq3"), "CREATE TABLE volumes (id INTEGER PRIMARY KEY, uniqnum TEXT);");
  const std::string schema = Sql(archive_.File("registry.sq3"), "SELECT sql FROM sqlite_master;");
  const AddOutcome add = Add(Medium("basic"));
  EXPECT_EQ(add.result, 1004);
  EXPECT_EQ(add.AllMessages(), u8"Ostrzeżenie: Błąd kwerendy sprawdzającej istnienie voluminu. Kod 1004");
  EXPECT_EQ(Sql(archive_.File("registry.sq3"), "SELECT sql FROM sqlite_master;"), schema);
  EXPECT_EQ(importtest::CacheFiles(archive_), std::string(NKEArchiveLock::kFileName) + "\nregistry.sq3\n");
}

// ---- The cache databases cannot be had ----

// Nothing stored is a failed add that leaves the archive as it was: no
// volume is registered, and the files the add made are gone again.
TEST_F(ImportTest, CacheDatabasesThatCannotBeCreatedFailTheAddAndLoadNothing) {
  fs::create_directory(Db("ABC1234567", ".sq2"));  // a directory where the database should be
  const AddOutcome add = Add(Medium("basic"));
  EXPECT_EQ(add.result, 1002);
  EXPECT_EQ(add.AllMessages(), u8"Nie można utworzyć plików bazy danych. Kod: 1002");
  EXPECT_EQ(importtest::CacheFiles(archive_),
            "ABC1234567.sq2\n" + std::string(NKEArchiveLock::kFileName) + "\n");
}

// A full disk when the add makes a new register's databases: the reason
// before the code, which ends the message as every failed add's does (the
// window gives it once), and nothing is left behind.
TEST_F(ImportTest, CacheDatabasesThatMeetAFullDiskSayWhyBeforeTheCode) {
  nkefault::FailWritesFrom(1);
  const AddOutcome add = Add(Medium("basic"));
  nkefault::FailWritesFrom(0);
  EXPECT_EQ(add.result, NKE_DISK_FULL);
  EXPECT_EQ(add.AllMessages(), u8"Nie można utworzyć plików bazy danych: brak miejsca na dysku. Kod: 1015");
  EXPECT_EQ(importtest::CacheFiles(archive_), std::string(NKEArchiveLock::kFileName) + "\n");
}

// For N = 1, 2, ... the Nth database operation of the add fails, until an
// add runs through. Every failed add says so (a result or a message), and
// leaves the archive exactly as it was, file for file; the next add is then
// as one that never failed.
TEST_F(ImportTest, FailedDatabaseOperationLeavesTheArchiveAsItWas) {
  std::string expected;
  {
    Archive reference;
    ASSERT_EQ(Add(Medium("basic")).result, 0);
    ASSERT_EQ(Add(Medium("continuing")).result, 0);
    expected = importtest::Snapshot(reference, "ABC1234567");
  }
  NKEStorage::SetCacheDir(wxString::FromUTF8(archive_.CacheDir()));
  ASSERT_EQ(Add(Medium("basic")).result, 0);
  const std::string saved = archive_.Temp() / "saved";
  fs::copy(archive_.CacheDir(), saved, fs::copy_options::recursive);
  const std::string before = importtest::Snapshot(archive_, "ABC1234567");
  const std::string filesBefore = importtest::CacheFiles(archive_);

  int failures = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    fs::remove_all(archive_.CacheDir());
    fs::copy(saved, archive_.CacheDir(), fs::copy_options::recursive);
    nkefault::FailDatabaseOperation(n);
    const AddOutcome add = Add(Medium("continuing"));
    const bool fired = nkefault::DatabaseOperations() >= n;
    nkefault::FailDatabaseOperation(0);
    if (!fired) {
      EXPECT_EQ(add.result, 0);
      EXPECT_EQ(add.AllMessages(), "");
      break;
    }
    ++failures;
    EXPECT_NE(add.result, 0);
    EXPECT_FALSE(add.messages.empty());
    EXPECT_EQ(importtest::CacheFiles(archive_), filesBefore);
    EXPECT_EQ(importtest::Snapshot(archive_, "ABC1234567"), before);
    EXPECT_EQ(Add(Medium("continuing")).result, 0);
    EXPECT_EQ(importtest::Snapshot(archive_, "ABC1234567"), expected);
    ASSERT_LT(n, 1000);
  }
  EXPECT_GT(failures, 10);
}

// The day-file check files every path under each name it may serve.
TEST(VerifyDayFiles, ManyFilesAndNamesInsideDirectoryNames) {
  testsupport::TempDir dir;
  for (int n = 1; n <= 2000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%04d.day", n);
    testsupport::WriteFileText(dir.path() + name, "");
  }
  const wxString reg = wxString::FromUTF8(dir.path());
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg, 1, 2000), NKE_OK);
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg, 1, 2001), NKE_MEDIUM_FILE_ERROR);
  fs::remove(dir / "1500.day");
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg, 1, 2000), NKE_MEDIUM_FILE_ERROR);
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg, 1501, 2000), NKE_OK);
  // One file serves one number, also when its path names two.
  fs::create_directories(dir / "3000.day");
  testsupport::WriteFileText(dir / "3000.day/3001.DAY", "");
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg, 3000, 3000), NKE_OK);
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg, 3001, 3001), NKE_OK);
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg, 3000, 3001), NKE_MEDIUM_FILE_ERROR);
}

// ---- The add operations ----

TEST(AddOperations, FinishWithoutAnAddLeavesTheMessages) {
  NKEStorage storage;
  EXPECT_FALSE(storage.IsAddRunning());
  storage.AbortAdd();
  wxArrayString messages;
  messages.Add("earlier");
  EXPECT_EQ(storage.FinishAdd(&messages), 1003);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "earlier");
}

TEST(AddOperations, FinishReplacesTheMessages) {
  Archive archive;
  testsupport::TempDir nothing;
  NKEStorage storage;
  ASSERT_EQ(storage.StartAdd(wxString::FromUTF8(nothing.path())), NKE_OK);
  wxArrayString messages;
  messages.Add("earlier");
  EXPECT_EQ(storage.FinishAdd(&messages), 1001);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].utf8_string(), u8"Nieprawidłowy nośnik, kod 1001, ścieżka: " + nothing.path());
  EXPECT_EQ(storage.FinishAdd(&messages), 1003);
}

TEST(AddOperations, ThreadThatCannotStartIsAFailedAdd) {
  Archive archive;
  NKEStorage storage;
  nkefault::FailThreadStart(true);
  const int started = storage.StartAdd("/nonexistent");
  nkefault::FailThreadStart(false);
  EXPECT_EQ(started, 1999);
  EXPECT_FALSE(storage.IsAddRunning());
  wxArrayString messages;
  EXPECT_EQ(storage.FinishAdd(&messages), 1999);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].utf8_string(), u8"Nie można uruchomić wątku dodawania nośnika. Kod: 1999");
}

// ---- The add as the main window drives it ----

// Records what RunAdd tells it, and asks to stop once `stopWhen` says so.
class RecordingMonitor : public NKEAddMonitor {
 public:
  std::function<bool()> stopWhen = [] { return false; };
  std::vector<std::string> calls;  // "started", "progress", "cancelled?", "finished"
  std::vector<NKEAddProgress> progress;
  NKEAddOutcome outcome;

  void Started() override { calls.push_back("started"); }
  void Progress(const NKEAddProgress& p) override {
    calls.push_back("progress");
    progress.push_back(p);
  }
  bool Cancelled() override {
    calls.push_back("cancelled?");
    return stopWhen();
  }
  void Finished(const NKEAddOutcome& o) override {
    calls.push_back("finished");
    outcome = o;
  }
};

TEST_F(ImportTest, RunAddPollsTheMonitorAndHandsItTheOutcome) {
  const std::string empty = archive_.Temp() / "empty";
  fs::create_directory(empty);
  const struct {
    std::string medium;
    int result;
    std::string lastMessage;
  } cases[] = {
      {Medium("basic"), 0, ""},
      {Medium("bad_signature_42"), 0, u8"Nie odczytano poprawnie 1 z 3 plików."},
      {empty, 1001, u8"Nieprawidłowy nośnik, kod 1001, ścieżka: " + empty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medium);
    Archive archive;
    NKEStorage storage;
    RecordingMonitor monitor;
    // Slow files, so that the polls see the import move.
    nkefault::PauseBeforeDayFile(20);
    const NKEAddOutcome outcome = storage.RunAdd(wxString::FromUTF8(c.medium), monitor, 1);
    nkefault::PauseBeforeDayFile(0);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.messages.empty() ? std::string() : outcome.messages.Last().utf8_string(),
              c.lastMessage);
    EXPECT_EQ(monitor.outcome.result, outcome.result);
    EXPECT_EQ(monitor.outcome.messages, outcome.messages);
    ASSERT_GE(monitor.calls.size(), 4u);
    EXPECT_EQ(monitor.calls.front(), "started");
    EXPECT_EQ(monitor.calls.back(), "finished");
    EXPECT_EQ(std::count(monitor.calls.begin(), monitor.calls.end(), "finished"), 1);
    // Polls alternate between progress and the stop question.
    for (size_t i = 1; i + 1 < monitor.calls.size(); ++i)
      EXPECT_EQ(monitor.calls[i], i % 2 ? "progress" : "cancelled?") << i;
    // Files are counted up to the number listed, never beyond it.
    int done = 0;
    for (const NKEAddProgress& p : monitor.progress) {
      EXPECT_TRUE(p.filesTotal == 0 || p.filesTotal == 3) << p.filesTotal;
      EXPECT_GE(p.filesDone, done);
      EXPECT_LE(p.filesDone, p.filesTotal);
      EXPECT_FALSE(p.stopping);
      done = p.filesDone;
    }
    if (c.result == 0) {
      EXPECT_GT(done, 0);
    }
  }
  // After the add, nothing is held.
  NKEStorage storage;
  EXPECT_EQ(storage.GetAddProgress().filesTotal, 0);
  EXPECT_TRUE(storage.WaitForAdd(0));
}

// The seam a window test uses: every file waits for a minute unless the add
// is stopped, so a stop asked while the import waits ends it there.
TEST_F(ImportTest, RunAddStopsWhenTheMonitorAsks) {
  NKEStorage storage;
  RecordingMonitor monitor;
  monitor.stopWhen = [] { return nkefault::DayFilePauses() >= 1; };
  nkefault::PauseBeforeDayFile(60000);
  const NKEAddOutcome outcome = storage.RunAdd(wxString::FromUTF8(Medium("basic")), monitor, 1);
  EXPECT_EQ(nkefault::DayFilePauses(), 1);
  nkefault::PauseBeforeDayFile(0);
  EXPECT_EQ(outcome.result, 1011);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(outcome.Text().utf8_string(),
            u8"Dodawanie nośnika zostało przerwane. Dane tego nośnika nie zostały zapisane, nośnik ma status "
            u8"DANE CZĘŚCIOWE.");
  // The stop was asked once; the polls that followed only showed it.
  const auto asked = std::find(monitor.calls.begin(), monitor.calls.end(), "cancelled?");
  ASSERT_NE(asked, monitor.calls.end());
  EXPECT_EQ(std::count(monitor.calls.begin(), monitor.calls.end(), "cancelled?"),
            std::count_if(monitor.progress.begin(), monitor.progress.end(),
                          [](const NKEAddProgress& p) { return !p.stopping; }));
  EXPECT_EQ(monitor.calls.back(), "finished");
  EXPECT_EQ(Count("ABC1234567", ".sq1"), "0\n");
  EXPECT_EQ(Volumes(), "1|1|0\n2|0|2\n");
}

TEST(AddOperations, RunAddWhoseThreadCannotStartEndsWithItsCode) {
  Archive archive;
  NKEStorage storage;
  RecordingMonitor monitor;
  nkefault::FailThreadStart(true);
  const NKEAddOutcome outcome = storage.RunAdd("/nonexistent", monitor, 1);
  nkefault::FailThreadStart(false);
  EXPECT_EQ(outcome.result, 1999);
  EXPECT_EQ(outcome.Text().utf8_string(), u8"Nie można uruchomić wątku dodawania nośnika. Kod: 1999");
  EXPECT_EQ(monitor.calls.front(), "started");
  EXPECT_EQ(monitor.calls.back(), "finished");
  EXPECT_EQ(monitor.outcome.result, 1999);
}

// The progress the add shows is where its import is.
TEST_F(ImportTest, ProgressCountsTheFilesHandled) {
  NKEStorage storage;
  std::vector<std::string> seen;
  ASSERT_EQ(storage.StartAdd(wxString::FromUTF8(Medium("basic")),
                             [&](int index, int total) {
                               const NKEAddProgress p = storage.GetAddProgress();
                               seen.push_back(std::to_string(index) + "/" + std::to_string(total) + ":" +
                                              std::to_string(p.filesDone) + "/" +
                                              std::to_string(p.filesTotal));
                             }),
            NKE_OK);
  EXPECT_TRUE(storage.WaitForAdd(60000));
  EXPECT_FALSE(storage.IsAddRunning());
  wxArrayString messages;
  EXPECT_EQ(storage.FinishAdd(&messages), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"0/3:0/3", "1/3:1/3", "2/3:2/3"}));
}

TEST_F(ImportTest, AddsNotFinishedAreStoppedAndJoined) {
  std::atomic<bool> release{false};
  {
    NKEStorage storage;
    ASSERT_EQ(storage.StartAdd(wxString::FromUTF8(Medium("basic")),
                               [&](int index, int) {
                                 while (index == 0 && !release)
                                   std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               }),
              NKE_OK);
    EXPECT_TRUE(storage.IsAddRunning());
    storage.AbortAdd();
    release = true;
    // A second start joins and discards the first add.
    ASSERT_EQ(storage.StartAdd(wxString::FromUTF8(Medium("closed"))), NKE_OK);
  }  // the destructor stops and joins the second
  EXPECT_EQ(Count("ABC1234567", ".sq1"), "0\n");
  EXPECT_EQ(Sql(archive_.File("registry.sq3"),
                "SELECT iscached FROM volumes WHERE volumeid=2 AND uniqnum=\"ABC1234567\";"),
            "2\n");
}

}  // namespace
