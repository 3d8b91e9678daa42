// The archive of the list page tests (see lists_fixture.h).
#include "lists_fixture.h"

#include "import_fixture.h"
#include "medium_fixture.h"
#include "nkestorage.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>

namespace liststest {

namespace {

// Volume 1 of LST1234567, closed: a receipt, an invoice, a cancelled receipt
// and a daily report on day 1; a VAT-rate change, a receipt and a daily
// report on day 2.
const char* const kVolume1 = R"({
 "unique_number": "LST1234567", "device_code": 0, "start_date": "2024-03-01",
 "first_document_number": 1, "first_receipt_number": 1,
 "current_volume": {"number": 1, "state": 1}, "history_file": false,
 "days": [
  {"number": 1, "date": "2024-03-01", "documents": [
   {"kind": "receipt", "time": "2024-03-01 08:05", "items": [
    {"name": "\u0141oso\u015b w\u0119dzony", "vat": "A", "price": "19.99"},
    {"name": "Chleb \u017cytni", "vat": "C", "price": "4.20"}]},
   {"kind": "invoice", "time": "2024-03-01 09:00", "invoice_number": "1/03/2024",
    "buyer": {"name": "Hurtownia", "nip": "1234563218"},
    "items": [{"name": "Chleb \u017cytni", "vat": "C", "qty": "10", "price": "4.20"}]},
   {"kind": "receipt", "time": "2024-03-01 10:00", "cancelled": true,
    "items": [{"name": "\u017burek \u015bl\u0105ski", "vat": "B", "price": "6.50"}]},
   {"kind": "daily_report", "time": "2024-03-01 21:00"}]},
  {"number": 2, "date": "2024-03-02", "documents": [
   {"kind": "vat_change", "time": "2024-03-02 08:00", "rates": {"A": "23", "B": "8", "C": "5", "D": "0"}},
   {"kind": "receipt", "time": "2024-03-02 09:00", "items": [
    {"name": "Chleb \u017cytni", "vat": "C", "price": "4.20"},
    {"name": "\u017burek \u015bl\u0105ski", "vat": "B", "price": "6.50"}]},
   {"kind": "daily_report", "time": "2024-03-02 21:00"}]}]})";

// Volume 2 of LST1234567, open: a RAM reset, a change of currency, a receipt
// and a daily report whose printout holds a double-width passage.
const char* const kVolume2 = R"({
 "unique_number": "LST1234567", "device_code": 0, "start_date": "2024-03-04",
 "first_document_number": 20, "first_receipt_number": 10,
 "current_volume": {"number": 2, "state": 0},
 "history": [{"number": 1, "state": 1, "numfrom": 1, "datefrom": "2024-03-01 08:05", "numto": 2,
              "dateto": "2024-03-02 21:00"}],
 "days": [
  {"number": 3, "date": "2024-03-04", "documents": [
   {"kind": "ram_reset", "time": "2024-03-04 08:00"},
   {"kind": "currency_change", "time": "2024-03-04 08:30", "currency": "EUR"},
   {"kind": "receipt", "time": "2024-03-04 09:00", "items": [
    {"name": "\u0141oso\u015b w\u0119dzony", "vat": "A", "price": "21.99"}]},
   {"kind": "daily_report", "time": "2024-03-04 21:00",
    "printed_lines": ["RAPORT", "\u001bWTEXT", "plain"]}]}]})";

// INC7654321: volume 2 loaded, volume 1 only in the history.
const char* const kPartial = R"({
 "unique_number": "INC7654321", "device_code": 0, "start_date": "2024-03-01",
 "current_volume": {"number": 2, "state": 0},
 "history": [{"number": 1, "state": 1, "numfrom": 1, "datefrom": "2024-01-02 08:00", "numto": 5,
              "dateto": "2024-02-28 21:00"}],
 "days": [
  {"number": 6, "date": "2024-03-01", "documents": [
   {"kind": "receipt", "time": "2024-03-01 09:00", "items": [{"name": "Kefir", "vat": "C", "price": "2.99"}]},
   {"kind": "daily_report", "time": "2024-03-01 21:00"}]}]})";

// These helpers return a fallback when the key is missing or has the wrong type: an empty string,
// -999, or false. A malformed manifest entry therefore gives values a test can see, instead of
// failing here.
std::string Str(const rapidjson::Value& v, const char* key) {
  return v.HasMember(key) && v[key].IsString() ? v[key].GetString() : std::string();
}
int Int(const rapidjson::Value& v, const char* key) {
  return v.HasMember(key) && v[key].IsInt() ? v[key].GetInt() : -999;
}
bool Bool(const rapidjson::Value& v, const char* key) {
  return v.HasMember(key) && v[key].IsBool() && v[key].GetBool();
}

// Appends the documents and items of one medium's manifest.
std::string ReadManifest(const std::string& medium, int volume, std::vector<Doc>& docs,
                         std::vector<Item>& items) {
  // ReadManifest parses the manifest of the medium and returns an error text, or an empty string
  // on success. Nothing is appended when the manifest itself cannot be read.
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(importtest::ManifestPath(medium));
  rapidjson::Document m;
  m.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (m.HasParseError() || !m.IsObject() || !m.HasMember("files") || !m["files"].IsArray())
    return "unreadable manifest of " + medium;
  const std::string uniqnum = Str(m, "unique_number");
  for (const auto& file : m["files"].GetArray()) {
    // Only files with the role "day" hold documents; any other file, or a day without a documents
    // array, is skipped.
    if (Str(file, "role") != "day" || !file.HasMember("documents") || !file["documents"].IsArray()) continue;
    for (const auto& d : file["documents"].GetArray()) {
      Doc doc;
      doc.uniqnum = uniqnum;
      doc.volume = volume;
      doc.kind = Str(d, "kind");
      doc.type = Int(d, "type");
      doc.number = Int(d, "number");
      doc.time = Str(d, "time_text");
      doc.cancelled = Bool(d, "cancelled");
      if (d.HasMember("summary") && d["summary"].IsObject()) doc.currency = Str(d["summary"], "currency");
      // A document is recorded before its items are looked at, so documents without items still
      // appear in docs.
      docs.push_back(doc);
      if (!d.HasMember("items") || !d["items"].IsArray()) continue;
      for (const auto& it : d["items"].GetArray()) {
        Item item;
        item.uniqnum = uniqnum;
        item.volume = volume;
        item.name = Str(it, "label");
        item.vat = Int(it, "vat");
        item.text = Str(it, "read_text");
        // The receipt number comes from the document, not the item, so every item of one document
        // shares it. Type 2 marks the items as an invoice's, and the cancelled flag and time are
        // copied from the document.
        item.receipt = Int(d, "receipt_number");
        item.invoice = doc.type == 2;
        item.cancelled = doc.cancelled;
        item.time = doc.time;
        items.push_back(item);
      }
    }
  }
  return std::string();
}

}  // namespace

// The three media are generated, then added one by one in the order lst1, lst2, inc, with volumes
// 1, 2 and 2 as their manifests declare. The first failure is stored in error and stops the setup,
// leaving a part-built archive for the tests to detect.
ListsArchive::ListsArchive() {
  const std::vector<mediumtest::Job> jobs = {
      {MediumDir("lst1"), kVolume1, {}}, {MediumDir("lst2"), kVolume2, {}}, {MediumDir("inc"), kPartial, {}}};
  error = mediumtest::GenerateAll(jobs);
  if (!error.empty()) return;
  std::filesystem::create_directory(CacheDir());
  // The cache directory is set before any medium is added, so all three adds use this directory.
  NKEStorage::SetCacheDir(wxString::FromUTF8(CacheDir()));
  const struct {
    const char* medium;
    int volume;
  } added[] = {{"lst1", 1}, {"lst2", 2}, {"inc", 2}};
  for (const auto& a : added) {
    const importtest::AddOutcome outcome = importtest::Add(MediumDir(a.medium));
    if (outcome.result != 0) {
      error = std::string("adding ") + a.medium + " failed: " + outcome.AllMessages();
      return;
    }
    // A medium's manifest is read only after that medium was added without error.
    error = ReadManifest(MediumDir(a.medium), a.volume, docs, items);
    if (!error.empty()) return;
  }
}

// This function-local static is built once, on the first call, and is shared by every test in the
// process. Its cache directory setting therefore stays in effect after it is built.
const ListsArchive& TheArchive() {
  static const ListsArchive archive;
  return archive;
}

// RunSql writes the statements to a temporary file and feeds it to sqlite3 in batch mode. stdout
// and stderr come back as one string. A non-zero exit fails the current test, but the output is
// still returned.
std::string RunSql(const std::string& db, const std::string& sql) {
  testsupport::TempDir dir;
  const std::string file = dir / "statements.sql";
  testsupport::WriteFileText(file, sql);
  std::string out;
  const int status = testsupport::RunCommand("sqlite3 -batch '" + db + "' < '" + file + "' 2>&1", &out);
  EXPECT_EQ(status, 0) << out;
  return out;
}

}  // namespace liststest
