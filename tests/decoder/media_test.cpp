// The decoder against media written by the medium generator (tools/medium_gen),
// which is written from the file formats alone: every document of its
// manifest must come out of the decoder with the same kind, number, byte
// range, time, items, text lines, graphics and summary; each damage switch
// ends decoding with its result code, keeping the documents completed before.
#include "filedecoder.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <wx/log.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using rapidjson::Value;
namespace fs = std::filesystem;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string Generator() { return testsupport::SourceDir() + "/tools/medium_gen/medium_gen.py"; }
std::string MediaDir() { return testsupport::SourceDir() + "/tests/decoder/media"; }
std::string ExamplesDir() { return testsupport::SourceDir() + "/tools/medium_gen/examples"; }

// The three medium test keys, made once for the whole run.
const std::string& KeyDir() {
  static testsupport::TempDir dir;
  static const bool made = [] {
    std::string out;
    const int rc = testsupport::RunCommand(
        "python3 " + Quote(Generator()) + " --make-keys " + Quote(dir / "keys") + " 2>&1", &out);
    EXPECT_EQ(rc, 0) << out;
    return rc == 0;
  }();
  (void)made;
  static const std::string path = dir / "keys";
  return path;
}

// A generated medium in a temporary directory with its parsed manifest.
struct Medium {
  std::unique_ptr<testsupport::TempDir> dir = std::make_unique<testsupport::TempDir>();
  rapidjson::Document manifest;
  std::string root() const { return *dir / "medium"; }

  // The device code handed to the decoder: -1 when the identity file has none.
  int DeviceCode() const {
    const Value& code = manifest["device_code"];
    return code.IsInt() ? code.GetInt() : -1;
  }
  // The day file's manifest entry.
  const Value& Day(int number) const {
    for (const Value& f : manifest["files"].GetArray())
      if (f["role"] == "day" && f["report_number"].GetInt() == number) return f;
    throw std::runtime_error("no day " + std::to_string(number) + " in the manifest");
  }
  // Path of a day file on disk, its name matched without regard to case.
  // `layout` is the manifest that names the file (another medium's, for a
  // damaged medium whose manifest no longer lists it).
  std::string DayPath(int number, const Medium* layout = nullptr) const {
    const fs::path want = fs::path(root()) / (layout ? layout : this)->Day(number)["path"].GetString();
    if (fs::exists(want)) return want.string();
    char name[32];
    snprintf(name, sizeof name, "%04d.DAY", number);
    for (const auto& e : fs::recursive_directory_iterator(root()))
      if (wxString(e.path().filename().string()).Upper() == name) return e.path().string();
    return want.string();  // missing: the decoder says so
  }
};

// Runs the generator over a description (file), with damage switches.
std::unique_ptr<Medium> Generate(const std::string& description,
                                 const std::vector<std::string>& damage = {}) {
  auto m = std::make_unique<Medium>();
  std::string cmd = "python3 " + Quote(Generator()) + " --description " + Quote(description) + " --out " +
                    Quote(m->root()) + " --keys " + Quote(KeyDir()) + " --manifest " +
                    Quote(*m->dir / "manifest.json");
  for (const std::string& d : damage) cmd += " --damage " + Quote(d);
  std::string out;
  const int rc = testsupport::RunCommand(cmd + " 2>&1", &out);
  if (rc != 0) throw std::runtime_error("generator failed: " + out);
  const std::vector<uint8_t> text = testsupport::ReadFileBytes(*m->dir / "manifest.json");
  m->manifest.Parse(reinterpret_cast<const char*>(text.data()), text.size());
  if (m->manifest.HasParseError() || !m->manifest.IsObject()) throw std::runtime_error("manifest unreadable");
  return m;
}

// The description `base` with another device code, written beside the medium.
std::string WithDeviceCode(const std::string& base, const testsupport::TempDir& dir, int code) {
  const std::vector<uint8_t> text = testsupport::ReadFileBytes(base);
  rapidjson::Document d;
  d.Parse(reinterpret_cast<const char*>(text.data()), text.size());
  d["device_code"].SetInt(code);
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  d.Accept(w);
  const std::string path = dir / ("description-" + std::to_string(code) + ".json");
  testsupport::WriteFileText(path, buf.GetString());
  return path;
}

wxString U(const Value& v) { return wxString::FromUTF8(v.GetString(), v.GetStringLength()); }

// A 6-byte packed-BCD amount as an integer (ten's complement negatives).
int64_t BcdValue(const BcdAmount6& a) {
  int64_t v = 0;
  for (uint8_t b : a) v = v * 100 + (b >> 4) * 10 + (b & 15);
  return (a[0] >> 4) >= 5 ? v - 1000000000000LL : v;
}

void ExpectTotals(const documentTotals* t, const Value& m, const char* name) {
  SCOPED_TRACE(name);
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(BcdValue(t->TO[i]), m["TO"][i].GetInt64()) << "TO " << i;
  EXPECT_EQ(t->CO, m["CO"].GetInt());
  EXPECT_EQ(t->CC, m["CC"].GetInt());
  EXPECT_EQ(BcdValue(t->CA), m["CA"].GetInt64());
}

void ExpectSummary(const documentLine& e, const Value& m) {
  EXPECT_EQ(e.number, m["number"].GetInt());
  EXPECT_EQ(e.time, m["time"].GetUint());
  EXPECT_EQ(e.currency, U(m["currency"]));
  ASSERT_TRUE(e.rates.has_value());
  for (int i = 0; i < 7; ++i) EXPECT_EQ((*e.rates)[i], m["rates"][i].GetUint()) << "rate " << i;
  EXPECT_EQ(e.closingValue, m["CH"].GetInt());
  ExpectTotals(e.receiptTotals.get(), m["BI"], "BI");
  ExpectTotals(e.invoiceTotals.get(), m["FV"], "FV");
  ExpectTotals(e.thirdTotals.get(), m["PX"], "PX");
  EXPECT_EQ(e.FA, m["FA"].GetInt());
  EXPECT_EQ(e.FX, m["FX"].GetInt());
  EXPECT_EQ(e.MO, m["MO"].GetInt());
  EXPECT_EQ(e.TX, m["TX"].GetInt());
  EXPECT_EQ(e.QU, m["QU"].GetInt());
  EXPECT_EQ(BcdValue(e.PA), m["PA"].GetInt64());
  EXPECT_EQ(e.RC, m["RC"].GetInt());
  EXPECT_EQ(e.TT, m["TT"].GetInt());
  EXPECT_EQ(e.TW, m["TW"].GetInt());
  EXPECT_EQ(e.extraValue1, m.HasMember("X1") ? m["X1"].GetInt() : -1);
  EXPECT_EQ(e.extraValue2, m.HasMember("X2") ? m["X2"].GetInt() : -1);
}

const documentLine* AtOffset(const decodedDocument& d, int64_t offset) {
  for (const documentLine& l : d.lines)
    if (l.offset == offset) return &l;
  return nullptr;
}

// One decoded document against its manifest entry. `itemTexts` off skips the
// items' printed text (for items whose look-back reaches another document).
void ExpectDocument(const decodedDocument& d, const Value& m, bool itemTexts = true) {
  SCOPED_TRACE(std::string(m["kind"].GetString()) + " at " + std::to_string(m["start"].GetInt64()));
  EXPECT_EQ(d.type, m["type"].GetInt());
  EXPECT_EQ(d.number, m["number"].GetInt());
  EXPECT_EQ(d.start, m["start"].GetInt64());
  EXPECT_EQ(d.length, m["length"].GetInt64());
  EXPECT_EQ(d.time, m["time"].GetUint());
  EXPECT_EQ(d.cancelled, m["cancelled"].GetBool() ? 1 : 0);
  ASSERT_FALSE(d.lines.empty());
  EXPECT_EQ(d.lines[0].type, static_cast<uint8_t>(m["first_record"].GetString()[0]));

  std::vector<const documentLine*> items;
  for (const documentLine& l : d.lines)
    if (l.type == kRecItem) items.push_back(&l);
  const Value& mi = m["items"];
  ASSERT_EQ(items.size(), mi.Size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(items[i]->label, U(mi[i]["label"]));
    EXPECT_EQ(items[i]->vatIndex, mi[i]["vat"].GetInt());
    EXPECT_EQ(items[i]->offset, mi[i]["offset"].GetInt64());
    if (itemTexts) {
      EXPECT_EQ(items[i]->text, U(mi[i]["text"]));
    }
  }
  if (m.HasMember("receipt_number")) {
    const documentLine* h = nullptr;
    for (const documentLine& l : d.lines)
      if (l.type == kRecReceiptNumber) h = &l;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->number, m["receipt_number"].GetInt());
  }

  wxArrayString lines;
  d.GetTextLines(lines);
  wxArrayString expected;
  for (const Value& l : m["text_lines"].GetArray())
    if (l.GetStringLength()) expected.Add(U(l));
  EXPECT_EQ(lines, expected);

  if (m.HasMember("graphics")) {
    for (const Value& g : m["graphics"].GetArray()) {
      const std::string kind = g["kind"].GetString();
      SCOPED_TRACE(kind);
      const documentLine* r = AtOffset(d, g["offset"].GetInt64());
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->graphicName, U(g["name"]));
      if (kind == "bitmap") {
        EXPECT_EQ(r->type, kRecBitmap);
        EXPECT_EQ(r->bitmapWidth, g["width"].GetUint());
        EXPECT_EQ(r->bitmapHeight, g["height"].GetUint());
        EXPECT_EQ(r->bitmapBytes.size(), (r->bitmapWidth + 7) / 8 * r->bitmapHeight);
      } else if (kind == "bitmap_ref") {
        EXPECT_EQ(r->type, kRecBitmapRef);
        EXPECT_EQ(r->refOffset, g["ref_offset"].GetUint());
      } else {
        EXPECT_EQ(r->type, kRecCode);
        EXPECT_EQ(r->codeKind, g["code_kind"].GetInt());
        EXPECT_EQ(std::string(r->codeData.begin(), r->codeData.end()), g["data"].GetString());
      }
    }
  }
  // A daily report's summary; on a device code without a summary layout the
  // 'E' is its record byte alone and no record comes out.
  const documentLine* e = nullptr;
  for (const documentLine& l : d.lines)
    if (l.type == kRecSummary) e = &l;
  if (m.HasMember("summary") && m["summary"].IsObject()) {
    ASSERT_NE(e, nullptr);
    ExpectSummary(*e, m["summary"]);
  } else {
    EXPECT_EQ(e, nullptr);
  }
}

// False when an item's label does not start its printed text: its look-back
// then takes every line since the previous item, which may lie in the
// previous document (see LookBackReachesIntoTheEarlierDocument...).
bool LabelsStartTheirLines(const Value& m) {
  for (const Value& it : m["items"].GetArray())
    if (!U(it["text"]).Upper().StartsWith(U(it["label"]).Upper())) return false;
  return true;
}

// Records of two decodings of one document compared field by field.
void ExpectSameDocument(const decodedDocument& a, const decodedDocument& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.number, b.number);
  EXPECT_EQ(a.start, b.start);
  EXPECT_EQ(a.length, b.length);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.cancelled, b.cancelled);
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (size_t i = 0; i < a.lines.size(); ++i) {
    const documentLine& x = a.lines[i];
    const documentLine& y = b.lines[i];
    SCOPED_TRACE("record at " + std::to_string(x.offset));
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.offset, y.offset);
    EXPECT_EQ(x.text, y.text);
    EXPECT_EQ(x.label, y.label);
    EXPECT_EQ(x.number, y.number);
    EXPECT_EQ(x.time, y.time);
    EXPECT_EQ(x.continuationState, y.continuationState);
    EXPECT_EQ(x.bitmapBytes, y.bitmapBytes);
    EXPECT_EQ(x.codeData, y.codeData);
    EXPECT_EQ(x.HasTotals(), y.HasTotals());
  }
}

// Decodes every day of the medium whole and each document by its byte
// range, and checks both against the manifest.
void CheckMedium(const Medium& m) {
  const int code = m.DeviceCode();
  for (const Value& f : m.manifest["files"].GetArray()) {
    if (f["role"] != "day") continue;
    SCOPED_TRACE(f["path"].GetString());
    const std::string path = m.DayPath(f["report_number"].GetInt());
    documentFileDecoder whole;
    whole.keepTextLines = true;
    ASSERT_EQ(whole.DecodeFile(path, -1, -1, code, 0), 0);
    const Value& docs = f["documents"];
    ASSERT_EQ(whole.documents.size(), docs.Size());
    for (rapidjson::SizeType i = 0; i < docs.Size(); ++i) {
      const bool ownLines = LabelsStartTheirLines(docs[i]);
      ExpectDocument(whole.documents[i], docs[i], ownLines);
      if (!ownLines) continue;
      documentFileDecoder one;
      one.keepTextLines = true;
      ASSERT_EQ(one.DecodeFile(path, docs[i]["start"].GetInt64(), docs[i]["length"].GetInt64(), code, 0), 0);
      ASSERT_EQ(one.documents.size(), 1u);
      ExpectSameDocument(one.documents[0], whole.documents[i]);
    }
    // Every bitmap reference leads to its bitmap: decoding from the
    // reference offset, stopping after the first graphic.
    for (const decodedDocument& d : whole.documents)
      for (const documentLine& l : d.lines) {
        if (l.type != kRecBitmapRef) continue;
        documentFileDecoder fetch;
        ASSERT_EQ(fetch.DecodeFile(path, l.refOffset, -1, code, 1), 0);
        ASSERT_EQ(fetch.documents.size(), 1u);
        const documentLine& bmp = fetch.documents[0].lines.at(0);
        EXPECT_EQ(bmp.type, kRecBitmap);
        EXPECT_EQ(bmp.offset, static_cast<int64_t>(l.refOffset));
        documentImage img;
        EXPECT_TRUE(bmp.ToImage(img, 1.0));
        EXPECT_EQ(img.width, static_cast<int>(bmp.bitmapWidth));
      }
  }
}

}  // namespace

TEST(DecoderMedia, GeneratorExamplesMatchTheirManifests) {
  for (const char* name : {"basic.json", "closed.json", "start_nocode.json"}) {
    SCOPED_TRACE(name);
    CheckMedium(*Generate(ExamplesDir() + "/" + name));
  }
}

// One medium per summary layout (and the special cases of layout 5, and a
// code with no layout), each checked against its manifest.
TEST(DecoderMedia, EverySummaryLayoutMatchesTheManifest) {
  testsupport::TempDir dir;
  for (int code : {0, 1, 3, 4, 12, 14, 15, 22, 27}) {
    SCOPED_TRACE("device code " + std::to_string(code));
    const auto m = Generate(WithDeviceCode(MediaDir() + "/mixed.json", dir, code));
    ASSERT_EQ(m->DeviceCode(), code);
    wxLogNull quiet;  // the item labelled apart from its line finds no starting line
    CheckMedium(*m);
  }
}

// An item whose label does not start any printed line takes every text line
// since the previous item: decoding the whole file, that reaches back into
// the previous document; decoding the item's document alone, it starts at
// the document's own first line.
TEST(DecoderMedia, LookBackReachesIntoTheEarlierDocumentOnlyInAWholeFileDecode) {
  const auto m = Generate(MediaDir() + "/mixed.json");
  const Value& day = m->Day(7);
  const Value& docs = day["documents"];
  const Value& prev = docs[0];
  const Value& doc = docs[1];
  ASSERT_EQ(std::string(doc["items"][0]["label"].GetString()), "BULKA");

  // The previous document's lines after its last item record (which follows
  // that item's one printed line; its continuation line comes after the
  // record, so it is among them), and this document's lines up to the item's
  // printed line.
  const wxString lastItem = U(prev["items"][prev["items"].Size() - 1]["text"]);
  const wxString lastItemLine = lastItem.BeforeFirst('\n');
  wxArrayString tail, own;
  bool after = false;
  for (const Value& l : prev["text_lines"].GetArray()) {
    if (after) tail.Add(U(l));
    if (U(l) == lastItemLine) after = true;
  }
  for (const Value& l : doc["text_lines"].GetArray()) {
    own.Add(U(l));
    if (U(l) == U(doc["items"][0]["text"])) break;
  }
  ASSERT_FALSE(tail.empty());
  const wxString ownText = wxJoin(own, '\n', 0);

  wxLogNull quiet;  // the look-back finds no starting line
  const std::string path = m->DayPath(7);
  documentFileDecoder whole;
  ASSERT_EQ(whole.DecodeFile(path, -1, -1, 0, 0), 0);
  documentFileDecoder one;
  ASSERT_EQ(one.DecodeFile(path, doc["start"].GetInt64(), doc["length"].GetInt64(), 0, 0), 0);
  const auto itemOf = [](const decodedDocument& d) {
    for (const documentLine& l : d.lines)
      if (l.type == kRecItem) return l.text;
    return wxString("(none)");
  };
  EXPECT_EQ(itemOf(whole.documents.at(1)), wxJoin(tail, '\n', 0) + "\n" + ownText);
  EXPECT_EQ(itemOf(one.documents.at(0)), ownText);
}

// Each damage switch of the generator and what decoding the damaged day
// gives: the result code and how many of the day's documents come out
// (those completed before the damage; the one in progress is dropped).
TEST(DecoderMedia, DamageSwitchesEndDecodingWithTheirCodes) {
  // Day 7 of mixed.json: receipts at 15, 614 and 934 (a bitmap at 944), the
  // daily report at 1350 with its summary at 2729 and its time stamp at 2865.
  struct Case {
    const char* damage;
    int code;
    size_t kept;
  };
  const Case cases[] = {
      {"cut-stream:7", 2005, 3},             // inside the last time stamp
      {"cut-stream:7:2754", 2013, 3},        // inside the summary's rates
      {"cut-stream:7:1353", 2007, 3},        // inside the daily report's 'D' time
      {"unknown-record:7", 1006, 0},         // 'I' before the second document
      {"unknown-record:7:0x80:3", 1006, 2},  // 0x80 before the daily report
      {"overlong-text:7:line", 2064, 0},     // the day's leading line
      {"overlong-text:7:item", 2003, 0},     // the first item label
      {"overlong-text:7:graphic", 2068, 2},  // the bitmap's name
      {"graphic-short:7", 2090, 2},          // R = 2
      {"graphic-short:7:0", 2090, 2},        // R = 0: must not loop
      {"flip-byte:day:7:614", 1006, 0},      // the second 'D' becomes 0xBB
      {"flip-byte:day:7:934", 1006, 1},      // the third 'D'
      {"truncate-file:day:7:700", 2065, 1},  // inside a text line of the second receipt
      {"truncate-file:day:7:0", 0, 0},       // empty file: nothing, no failure
      {"drop-day:7", kDecodeCannotOpen, 0},  // missing file
      {"upper-names", 0, 4},                 // 0007.DAY decodes the same
      {"wrong-key", 0, 4},                   // signatures are checked elsewhere
      {"truncate-sig:day:7", 0, 4},
  };
  const auto clean = Generate(MediaDir() + "/mixed.json");
  const Value& docs = clean->Day(7)["documents"];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    const auto m = Generate(MediaDir() + "/mixed.json", {c.damage});
    documentFileDecoder decoder;
    decoder.keepTextLines = true;
    wxLogNull quiet;
    EXPECT_EQ(decoder.DecodeFile(m->DayPath(7, clean.get()), -1, -1, m->DeviceCode(), 0), c.code);
    ASSERT_EQ(decoder.documents.size(), c.kept);
    for (rapidjson::SizeType i = 0; i < c.kept; ++i)
      ExpectDocument(decoder.documents[i], docs[i], LabelsStartTheirLines(docs[i]));
  }
}
