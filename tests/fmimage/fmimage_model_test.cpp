// Image model behaviour: recognition, flags from the work mode, unique
// numbers, index bounds, record types, linked daily reports, RAM resets,
// the fixed tables and markers, the accumulations, and damaged images.
#include "fmimage_fixture.h"
#include "fmquorinqt.h"
#include "devicedesc.h"
#include "vattotals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using fmtest::Amount12;
using fmtest::Amount6;
using fmtest::Generate;
using fmtest::Generated;
using fmtest::HexOf;

namespace {

// The three memory sizes the detector tries.
constexpr int k256K = 256 * 1024;
constexpr int k512K = 512 * 1024;
constexpr int k1M = 1024 * 1024;

// A plain image with the signatures at both ends of `memory` bytes, erased
// (0xFF) elsewhere, `total` bytes long.
void SignedBlob(FMBlob& blob, int memory, int total, uint32_t recordBase) {
  // `total` may exceed `memory`: the end signature goes at the end of `memory`, and any bytes
  // after it stay erased. The start signature runs 255 down to 0 and the end signature runs 0 up
  // to 255.
  blob.Resize(total);
  std::memset(blob.data, 0xFF, total);
  for (int i = 0; i < 256; ++i) {
    blob.data[i] = static_cast<uint8_t>(255 - i);
    blob.data[memory - 256 + i] = static_cast<uint8_t>(i);
  }
  // The record-base word is big-endian at offset 512; for example, 0xAA10 is stored as 00 00 AA
  // 10.
  for (int i = 0; i < 4; ++i) blob.data[512 + i] = static_cast<uint8_t>(recordBase >> (24 - 8 * i));
}

// Builds a description from a memory-size name, a JSON flag list and the record list. `more` is
// appended as further top-level members.
std::string Describe(const std::string& memory, const std::string& flags, const std::string& records,
                     const std::string& more = "") {
  return R"({"memory": ")" + memory + R"(", "flags": )" + flags + R"(, "records": [)" + records + "]" +
         (more.empty() ? "" : ", " + more) + "}";
}

TEST(ImageRecognition, SizeSignatureAndRecordBase) {
  {
    SCOPED_TRACE("1 MB signed inside a 1.25 MB image: recognised as 1 MB, only that copied");
    FMBlob blob;
    SignedBlob(blob, k1M, k1M + k256K, 0xAA10);
    // A 256 KB candidate does not match either: its end is erased.
    EXPECT_EQ(FM_QuorinQT::DetectMemorySize(blob), k1M);
    FM_QuorinQT m(blob, 0);
    EXPECT_TRUE(m.IsValid());
    EXPECT_EQ(m.GetMemorySize(), k1M);
  }
  {
    SCOPED_TRACE("largest candidate first: signatures for 256 KB and 512 KB");
    FMBlob blob;
    SignedBlob(blob, k512K, k512K, 0xAA10);
    // Also writes a 256 KB end signature inside the 512 KB image. Detection must still pick 512
    // KB, showing that larger sizes are tried first.
    for (int i = 0; i < 256; ++i) blob.data[k256K - 256 + i] = static_cast<uint8_t>(i);
    EXPECT_EQ(FM_QuorinQT::DetectMemorySize(blob), k512K);
  }
  // Each case signs a memory, optionally flips one bit at `poke`, optionally cuts the image to
  // `total`, and checks validity.
  struct Case {
    const char* story;
    int memory, total;
    int poke;       // offset to flip, -1 none
    uint32_t base;  // stored record-base word
    uint32_t flags;
    bool valid;
  } cases[] = {
      {"plain 256 KB", k256K, k256K, -1, 0xAA10, 0, true},
      {"end signature wrong for every size", k256K, k256K, k256K - 1, 0xAA10, 0, false},
      {"start signature wrong", k512K, k512K, 17, 0xAA10, 0, false},
      {"image shorter than the smallest memory", k256K, k256K - 1, -1, 0xAA10, 0, false},
      {"record base equal to the memory size", k256K, k256K, -1, k256K, 0, true},
      {"record base beyond the memory", k256K, k256K, -1, k256K + 1, 0, false},
      {"1 MB start: word 0x100000 above the offset", k256K, k256K, -1, 0x10AA10, FLAG_FM_START_1MEG, true},
      {"1 MB start: word below 0x100000 wraps high", k256K, k256K, -1, 0xAA10, FLAG_FM_START_1MEG, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    FMBlob blob;
    SignedBlob(blob, c.memory, c.memory, c.base);
    if (c.poke >= 0) blob.data[c.poke] ^= 1;
    // Copies only the first `total` bytes to make an image shorter than the signed memory.
    if (c.total < c.memory) {
      FMBlob cut;
      cut.Resize(c.total);
      std::memcpy(cut.data, blob.data, c.total);
      blob = std::move(cut);
    }
    FM_QuorinQT m(blob, c.flags);
    EXPECT_EQ(m.IsValid(), c.valid);
    // With FLAG_FM_START_1MEG the stored word 0x10AA10 yields a record base of 0xAA10, that is,
    // 0x100000 is taken off. A word below 0x100000 wraps high and is rejected.
    if (c.valid && (c.flags & FLAG_FM_START_1MEG)) {
      EXPECT_EQ(m.GetRecordBase(), 0xAA10u);
    }
  }
  // An empty blob is neither valid nor of any detected size (-1).
  FMBlob empty;
  EXPECT_FALSE(FM_QuorinQT(empty, 0).IsValid());
  EXPECT_EQ(FM_QuorinQT::DetectMemorySize(empty), -1);
}

// Work-mode pairs start at byte 758: a mode byte followed by its bitwise complement (5 with 0xFA,
// 8 with 0xF7). From these cases, the mode is the one in the last valid pair before the first
// invalid pair, and 0 when the first pair is invalid.
TEST(ImageWorkMode, PairsAndFlagAdjustment) {
  struct Case {
    const char* story;
    std::vector<std::pair<int, int>> pairs;
    int mode;
  } cases[] = {
      {"third pair not valid", {{5, 0xFA}, {8, 0xF7}, {3, 0x11}}, 8},
      {"second pair not valid", {{5, 0xFA}, {8, 0x07}}, 5},
      {"first pair not valid", {{5, 0x05}, {8, 0xF7}}, 0},
      {"all five valid", {{1, 0xFE}, {2, 0xFD}, {3, 0xFC}, {0, 0xFF}, {2, 0xFD}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    FMBlob blob;
    SignedBlob(blob, k256K, k256K, 0xAA10);
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      // Pair i occupies bytes 758 + 2i and 759 + 2i.
      blob.data[758 + 2 * i] = static_cast<uint8_t>(c.pairs[i].first);
      blob.data[759 + 2 * i] = static_cast<uint8_t>(c.pairs[i].second);
    }
    EXPECT_EQ(FM_QuorinQT(blob, 0).GetWorkMode(), c.mode);
  }

  // With FLAG_MULTIMODE the model adjusts the flags from the mode. The pharmacy flags survive only
  // in mode 1, and FLAG_NO_FV_PRN is set in modes 1 and 2.
  const uint32_t pharmacy = FLAG_APTEKA | FLAG_APTEKA_EXT;
  struct ModeCase {
    int mode;
    bool keepsPharmacy, noInvoicePrint;
  } modes[] = {{0, false, false}, {1, true, true},   {2, false, true},
               {3, false, false}, {5, false, false}, {8, false, false}};
  for (const ModeCase& c : modes) {
    SCOPED_TRACE("work mode " + std::to_string(c.mode));
    FMBlob blob;
    SignedBlob(blob, k256K, k256K, 0xAA10);
    blob.data[758] = static_cast<uint8_t>(c.mode);
    // Writes a valid pair for c.mode: the byte and its complement.
    blob.data[759] = static_cast<uint8_t>(~c.mode);
    const uint32_t flags = FM_QuorinQT(blob, FLAG_MULTIMODE | pharmacy).GetFlags();
    EXPECT_EQ((flags & pharmacy) == pharmacy, c.keepsPharmacy);
    EXPECT_EQ((flags & FLAG_NO_FV_PRN) != 0, c.noInvoicePrint);
    // Without FLAG_MULTIMODE the flags stay as given.
    EXPECT_EQ(FM_QuorinQT(blob, pharmacy).GetFlags(), pharmacy);
  }
  // Modes 3 and 8 are ticket modes; modes 0 and 5 are standard modes.
  EXPECT_TRUE(IsTicketWorkMode(3) && IsTicketWorkMode(8) && !IsTicketWorkMode(0) && !IsTicketWorkMode(5));
  EXPECT_TRUE(IsStandardWorkMode(0) && IsStandardWorkMode(5) && !IsStandardWorkMode(1) &&
              !IsStandardWorkMode(3));
}

// Slot 2 starts with 0xFF and reads as unwritten. Slot 3 lies after it and is reachable only by
// its index. Slot 7 does not exist and falls back to the same value as -1.
TEST(ImageUniqueNumber, SlotsAndTheLastWrittenOne) {
  Generated g;
  ASSERT_TRUE(Generate(Describe("256K", "[]", "", R"("uniqueSlots": [
      "XYABC1234", "", {"hex": "FF00"}, "ZZSHOULDNOTBESEEN", "AB"])"),
                       g))
      << g.error;
  FM_QuorinQT m(g.blob, 0);
  // Each shown value longer than two characters loses its first two, so "XYABC1234" reads as
  // "ABC1234".
  EXPECT_EQ(m.GetUniqueNumber(-1), "ABC1234");  // slot 2 is unwritten and ends the list
  EXPECT_EQ(m.GetUniqueNumber(0), "ABC1234");
  EXPECT_EQ(m.GetUniqueNumber(1), "");
  EXPECT_EQ(m.GetUniqueNumber(3), "SHOULDNOTBESEEN");
  EXPECT_EQ(m.GetUniqueNumber(4), "AB");  // two characters or fewer: unchanged
  EXPECT_EQ(m.GetUniqueNumber(7), "ABC1234");

  // A slot with no terminating zero: at most 31 characters are taken.
  Generated full;
  // 64 hex digits give 32 bytes of '4'-'4' = 0x44 with no zero. At most 31 are taken and two are
  // dropped, which leaves 29 'D'.
  ASSERT_TRUE(
      Generate(Describe("256K", "[]", "",
                        R"("uniqueSlots": [{"hex": ")" + std::string(64, '4') + R"("}, {"hex": "FF"}])"),
               full))
      << full.error;
  EXPECT_EQ(FM_QuorinQT(full.blob, 0).GetUniqueNumber(-1), wxString('D', 29));
}

// The index holds exactly kMaxIndexEntries (4276) entries without payload. The entry just past
// them is poked with nonzero bytes to show that the bound, not the contents, ends the index.
TEST(ImageIndex, BoundsAndEntriesWithoutPayload) {
  // 4276 entries; entry 4276 would lie at 43528 and is never read, whatever
  // its bytes.
  std::string records;
  for (int i = 0; i < FM_QuorinQT::kMaxIndexEntries; ++i)
    records +=
        std::string(i ? "," : "") + R"({"type": "ramreset", "date": 100, "number": 1, "noPayload": true})";
  Generated g;
  // A record base of 45000 lies above the full index area.
  ASSERT_TRUE(Generate(Describe("256K", "[]", records, R"("recordBase": 45000)"), g,
                       {"--damage", "poke:43528:00000001000100000300"}))
      << g.error;
  FM_QuorinQT m(g.blob, 0);
  int offset = 0;
  // The last entry inside the bound still reads; it has no payload, so its offset is -1.
  EXPECT_TRUE(m.ReadIndexEntry(4275, nullptr, nullptr, &offset, nullptr));
  EXPECT_EQ(offset, -1);
  EXPECT_FALSE(m.ReadIndexEntry(4276, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(m.ReadIndexEntry(0xFFFF, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(m.ReadIndexEntry(-1, nullptr, nullptr, nullptr, nullptr));
  // For an entry without payload RecordData gives 0, not -1.
  EXPECT_EQ(m.RecordData(4275), 0);
  // RecordData has no index bound: entry 4276's poked pointer 0x0000 gives the base.
  EXPECT_EQ(m.RecordData(4276), 45000);
  IndexEntry e;
  // On failure GetIndexEntry still records the index asked for and leaves valid false.
  EXPECT_FALSE(m.GetIndexEntry(4276, e));
  EXPECT_FALSE(e.valid);
  EXPECT_EQ(e.index, 4276);

  // Readers given "no payload" (0 or -1) decode nothing.
  uint16_t rates[7] = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_FALSE(m.ReadVatRates(0, rates));
  EXPECT_EQ(rates[0], 1);
  int code = 99;
  EXPECT_FALSE(m.DecodeRamReset(0, &code, nullptr, nullptr));
  EXPECT_EQ(code, 99);
  wxString currency = "PLN";
  EXPECT_FALSE(m.ReadCurrencyCode(-1, currency));
  EXPECT_EQ(currency, "PLN");
  DailyTotalsRecord r;
  r.receiptCount = 5;
  EXPECT_FALSE(m.ReadDailyRecord(0, r));
  // ReadDailyRecord is the exception: it clears the record even though it returns false.
  EXPECT_EQ(r.receiptCount, 0);  // a report without payload counts as all zero
}

// Under FLAG_ID_SET2 logical types 4 and 7 have no stored byte, and types 5, 6 and 8 map to 4, 5
// and 7. The daily record stored as 6 therefore matches no type here, so it counts neither as a
// report nor as read-only. Without the flag the map is the identity, and stored 6 reads as
// read-only.
TEST(ImageRecordTypes, SecondIdSetMapsTheStoredBytes) {
  const std::string records = R"(
    {"type": "vat", "date": 10, "number": 1, "rates": [8960, 2048, 65535, 65535, 65535, 65535, 65535]},
    {"type": "currency", "date": 20, "number": 1, "code": "EUR"},
    {"type": "daily", "date": 40, "number": 1, "storedType": 6})";
  Generated g;
  ASSERT_TRUE(Generate(Describe("256K", R"(["FLAG_ID_SET2"])", records), g)) << g.error;
  FM_QuorinQT m(g.blob, FLAG_ID_SET2);
  const int expected[] = {0, 1, 2, 3, -1, 4, 5, -1, 7};
  for (int t = 0; t <= 8; ++t) EXPECT_EQ(m.StoredRecordType(t), expected[t]) << t;
  int type = -1;
  ASSERT_TRUE(m.ReadIndexEntry(0, nullptr, nullptr, nullptr, &type));
  EXPECT_EQ(type, 4);  // VAT rates
  ASSERT_TRUE(m.ReadIndexEntry(1, nullptr, nullptr, nullptr, &type));
  EXPECT_EQ(type, 7);            // currency change
  EXPECT_FALSE(m.IsReadOnly());  // stored 6 is no record type here
  EXPECT_EQ(m.GetReportCount(), 0);
  FM_QuorinQT plain(g.blob, 0);
  for (int t = 0; t <= 8; ++t) EXPECT_EQ(plain.StoredRecordType(t), t);
  EXPECT_TRUE(plain.IsReadOnly());
}

// Daily reports for the link, accumulation and counter tests. Entry 12 is
// the report whose sales the last one subtracts.
std::string LinkedRecords(int linkIndex) {
  std::string records = R"({"type": "vat", "date": 1000, "number": 1,
      "rates": ["0x2300", "0x0800", "0xEEEE", "0xFFFF", "0xFFFF", "0xFFFF", "0xFFFF"]})";
  for (int i = 1; i < 12; ++i)
    records += R"(, {"type": "ramreset", "date": )" + std::to_string(1000 + i) +
               R"(, "number": 1, "noPayload": true})";
  records += R"(,
    {"type": "daily", "date": 2000, "number": 1, "receiptCount": 5, "cancelledCount": 1,
     "grossByRate": [12300, 1000, 500, 0, 0, 0, 0], "invoiceGrossByRate": [2460, 0, 0, 0, 0, 0, 1],
     "cancelledAmount": 200, "goodsChanges": 2, "invoiceCount": 1, "grossCounter": 50000},
    {"type": "currency", "date": 2500, "number": 1, "code": "eur"},
    {"type": "daily", "date": 3000, "number": 2, "receiptCount": 7,
     "grossByRate": [24600, 1000, 700, 0, 0, 0, 0], "invoiceGrossByRate": [4920, 0, 0, 0, 0, 0, 0],
     "cancelledAmount": 100, "goodsChanges": 0, "invoiceCount": 2, "grossCounter": 0, "linkIndex": )" +
             std::to_string(linkIndex) + "}";
  return records;
}

// Entry 14 minus entry 12, letter by letter: A 24600-12300=12300, B 1000-1000=0, C 700-500=200.
// The invoice amounts give 4920-2460=2460, and letter G gives 0-1=-1 as a ten's-complement value.
TEST(ImageDailyLink, LinkedSalesAreSubtractedPerLetter) {
  Generated g;
  ASSERT_TRUE(Generate(Describe("256K", "[]", LinkedRecords(12)), g)) << g.error;
  FM_QuorinQT m(g.blob, 0);
  DailyTotalsRecord r;
  ASSERT_TRUE(m.ReadDailyRecord(m.RecordData(14), r));
  EXPECT_EQ(HexOf(r.grossByRate[0]), HexOf(Amount12(12300)));
  EXPECT_EQ(HexOf(r.grossByRate[1]), HexOf(Amount12(0)));
  EXPECT_EQ(HexOf(r.grossByRate[2]), HexOf(Amount12(200)));
  EXPECT_EQ(HexOf(r.invoiceGrossByRate[0]), HexOf(Amount12(2460)));
  EXPECT_EQ(HexOf(r.invoiceGrossByRate[6]), HexOf(Amount12(-1)));  // wraps below zero
  // Everything else as decoded from its own payload.
  EXPECT_EQ(r.receiptCount, 7);
  EXPECT_EQ(r.invoiceCount, 2);
  EXPECT_EQ(HexOf(r.cancelledAmount), HexOf(Amount6(100)));
  EXPECT_EQ(r.linkIndex, 12);

  // Each link must fail: entry 5 has no payload, 15 is past the 15 entries, 0xFFFF is the erased
  // value, and 5000 is past kMaxIndexEntries.
  struct Case {
    const char* story;
    int link;
  } failing[] = {{"link to an entry without payload", 5},
                 {"link beyond the index", 15},
                 {"link 0xFFFF", 0xFFFF},
                 {"link beyond the index area", 5000}};
  for (const Case& c : failing) {
    SCOPED_TRACE(c.story);
    Generated bad;
    ASSERT_TRUE(Generate(Describe("256K", "[]", LinkedRecords(c.link)), bad)) << bad.error;
    FM_QuorinQT bm(bad.blob, 0);
    DailyTotalsRecord own;
    EXPECT_FALSE(bm.ReadDailyRecord(bm.RecordData(14), own));
    // A failed link leaves the report's own decoded values in place, unsubtracted.
    EXPECT_EQ(HexOf(own.grossByRate[0]), HexOf(Amount12(24600)));  // its own values stay
  }
}

// Status letters by stored code and second: 0x0800 gives "P"; 0xFFFF, or code 0 with a nonzero
// second, gives "W"; 0 with 0 gives "Z". A bad check byte fails and leaves the status string
// empty.
TEST(ImageRamReset, StatusLettersAndCheckByte) {
  struct Case {
    const char* record;
    bool ok;
    const char* status;
  } cases[] = {
      {R"("code": "0x0800", "second": 0)", true, "P"},
      {R"("code": "0xFFFF", "second": 0)", true, "W"},
      {R"("code": 0, "second": 1)", true, "W"},
      {R"("code": 0, "second": 0)", true, "Z"},
      {R"("code": "0x0800", "second": 0, "badCheck": true)", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Generated g;
    ASSERT_TRUE(
        Generate(Describe("256K", "[]",
                          std::string(R"({"type": "ramreset", "date": 5, "number": 3, )") + c.record + "}"),
                 g))
        << g.error;
    FM_QuorinQT m(g.blob, 0);
    wxString status;
    EXPECT_EQ(m.DecodeRamReset(m.RecordData(0), nullptr, nullptr, &status), c.ok);
    EXPECT_EQ(status, c.status);
  }
}

// Digest entries are addressed by report number and read by index number minus one, so report 1 is
// index 0 and report 1831 is index 1830. Report 2 has a bad check byte, so index 1 reads empty.
// Media slot 1 also has a bad check byte.
TEST(ImageTables, DigestsMediaBytesAndMarkers) {
  const std::string tables = R"(
    "sha1": [{"report": 1, "digest": "00112233445566778899AABBCCDDEEFF01234567", "head": 7, "tail": 9},
             {"report": 1831, "digest": "FFEEDDCCBBAA99887766554433221100FEDCBA98"},
             {"report": 2, "digest": "00112233445566778899AABBCCDDEEFF01234567", "badCheck": true}],
    "dailyBytes": {"0": 17, "1830": 255},
    "media": [{"slot": 0, "lastReport": 12, "second": 3, "date": 86400,
               "digest": "0102030405060708090A0B0C0D0E0F1011121314", "status": 15},
              {"slot": 1, "lastReport": 20, "status": 12, "badCheck": true}],
    "markers": {"ramResets": [1, 200], "dailyReports": [2, 1830]})";
  // The daily report numbered 2, the RAM reset numbered 7 and a read-only record feed
  // IsLastRecordMarked.
  const std::string records = R"(
    {"type": "daily", "date": 1, "number": 2, "noPayload": true},
    {"type": "ramreset", "date": 2, "number": 7, "noPayload": true},
    {"type": "readonly", "date": 3, "number": 1})";
  struct Layout {
    const char* memory;
    const char* flags;
    uint32_t flagBits;
  } layouts[] = {{"512K", "[]", 0},
                 {"1M", R"(["FLAG_FM_1MEG"])", FLAG_FM_1MEG},
                 {"512K", R"(["FLAG_FM_512K_2015"])", FLAG_FM_512K_2015}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.flags);
    Generated g;
    ASSERT_TRUE(Generate(Describe(l.memory, l.flags, records, tables), g)) << g.error;
    FM_QuorinQT m(g.blob, l.flagBits);
    EXPECT_EQ(m.DailySha1Text(0), "00112233445566778899AABBCCDDEEFF01234567");
    EXPECT_EQ(m.DailySha1Text(1830), "FFEEDDCCBBAA99887766554433221100FEDCBA98");
    EXPECT_EQ(m.DailySha1Text(1), "");     // failed check byte
    EXPECT_EQ(m.DailySha1Text(2), "");     // erased
    EXPECT_EQ(m.DailySha1Text(1831), "");  // beyond the table
    EXPECT_EQ(m.DailyReportByte(0), 17);
    EXPECT_EQ(m.DailyReportByte(1830), 255);
    EXPECT_EQ(m.DailyReportByte(1831), 0);

    int last = 0, second = 0, status = 0;
    wxString sha;
    DateRecord date;
    ASSERT_TRUE(m.GetMediumRecord(0, &last, &second, &sha, &date, &status));
    EXPECT_EQ(last, 12);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(sha, "0102030405060708090A0B0C0D0E0F1011121314");
    EXPECT_EQ(date.seconds, 86400u);
    EXPECT_EQ(status, 15);
    // Every output pointer may be null.
    EXPECT_TRUE(m.GetMediumRecord(0, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(m.GetMediumRecord(1, &last, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(last, 12);  // untouched
    EXPECT_FALSE(m.GetMediumRecord(1831, nullptr, nullptr, nullptr, nullptr, nullptr));

    EXPECT_TRUE(m.RamResetMarked(1));
    EXPECT_TRUE(m.RamResetMarked(200));
    EXPECT_FALSE(m.RamResetMarked(7));
    // Numbers past either marker table count as marked.
    EXPECT_TRUE(m.RamResetMarked(201));  // beyond the table counts as marked
    EXPECT_TRUE(m.DailyReportMarked(2));
    EXPECT_TRUE(m.DailyReportMarked(1830));
    EXPECT_FALSE(m.DailyReportMarked(1));
    EXPECT_TRUE(m.DailyReportMarked(1831));
    // The last daily report or RAM reset decides: the RAM reset number 7 is
    // not marked; below it, daily report 2 is.
    EXPECT_FALSE(m.IsLastRecordMarked(3));
    EXPECT_TRUE(m.IsLastRecordMarked(1));
    // With no entries considered there is no last report or reset, so the answer is false.
    EXPECT_FALSE(m.IsLastRecordMarked(0));
  }
}

TEST(ImageTables, AreasBeyondASmallerMemoryAreAbsent) {
  // 256 KB: the digest, byte and medium areas (0x60000 on) lie beyond it; so
  // does the marker table without FLAG_FM_256K. The generator cannot even
  // place them, so the areas are read over an erased memory.
  FMBlob blob;
  // A 256 KB memory is built without the generator, since the generator refuses to place these
  // areas in it.
  SignedBlob(blob, k256K, k256K, 0xAA10);
  FM_QuorinQT m(blob, 0);
  EXPECT_EQ(m.DailySha1Text(0), "");
  EXPECT_EQ(m.DailyReportByte(0), 0);
  EXPECT_FALSE(m.GetMediumRecord(0, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(m.RamResetMarked(1));
  EXPECT_FALSE(m.DailyReportMarked(1830));
  // With FLAG_FM_256K the markers lie at 0x3C001, inside 256 KB.
  Generated g;
  ASSERT_TRUE(
      Generate(Describe("256K", R"(["FLAG_FM_256K"])", "", R"("markers": {"dailyReports": [1830]})"), g))
      << g.error;
  FM_QuorinQT small(g.blob, FLAG_FM_256K);
  EXPECT_TRUE(small.DailyReportMarked(1830));
  EXPECT_FALSE(small.DailyReportMarked(1829));
  Generated refused;
  // Without FLAG_FM_256K the generator refuses to place markers in a 256 KB image.
  EXPECT_FALSE(Generate(Describe("256K", "[]", "", R"("markers": {"dailyReports": [1]})"), refused));
}

// Under the pharmacy flags the fees are accumulated too. The first daily report is read once and
// added twice, so every sum is doubled.
TEST(ImageAccumulation, PeriodSumsReportTotalsAndGrossCounter) {
  Generated g;
  ASSERT_TRUE(Generate(Describe("256K", R"(["FLAG_APTEKA", "FLAG_APTEKA_EXT"])", R"(
    {"type": "vat", "date": 10, "number": 1,
     "rates": ["0x2300", "0x0800", "0xEEEE", "0xFFFF", "0xFFFF", "0xFFFF", "0xFFFF"]},
    {"type": "daily", "date": 20, "number": 1, "receiptCount": 5, "cancelledCount": 2,
     "grossByRate": [12300, 10800, 5000, 0, 0, 0, 0], "cancelledAmount": 150, "goodsChanges": 9,
     "valuationCount": 3, "feeByRate": [246, 0, 100, 0, 0, 0, 0], "grossCounter": 28100},
    {"type": "currency", "date": 30, "number": 1, "code": "EUR"},
    {"type": "vat", "date": 40, "number": 2,
     "rates": ["0x2200", "0x0800", "0xEEEE", "0xFFFF", "0xFFFF", "0xFFFF", "0xFFFF"]},
    {"type": "daily", "date": 50, "number": 2, "receiptCount": 1,
     "grossByRate": [12200, 0, 0, 0, 0, 0, 0], "grossCounter": 0},
    {"type": "daily", "date": 60, "number": 3, "noPayload": true},
    {"type": "vat", "date": 70, "number": 3, "noPayload": true},
    {"type": "currency", "date": 80, "number": 2, "code": "PLN"})"),
                       g))
      << g.error;
  FM_QuorinQT m(g.blob, FLAG_APTEKA | FLAG_APTEKA_EXT);

  VatRateHistory history;
  ASSERT_TRUE(m.ReadVatRates(m.RecordData(0), history.current.data()));
  DailyTotalsRecord d;
  ASSERT_TRUE(m.ReadDailyRecord(m.RecordData(1), d));
  PeriodTotals p;
  // VAT is taken out of the gross at the current rate. A: 12300·23/123 = 2300, twice 4600. B:
  // 10800·8/108 = 800, twice 1600. Letter C (0xEEEE) goes to exempt: 2·5000 = 10000.
  m.AccumulateImageDaily(p, d, history);
  m.AccumulateImageDaily(p, d, history);
  EXPECT_EQ(HexOf(p.sales.grossByRate[0]), HexOf(Amount12(24600)));
  EXPECT_EQ(HexOf(p.sales.vatByRate[0]), HexOf(Amount12(4600)));
  EXPECT_EQ(HexOf(p.sales.vatByRate[1]), HexOf(Amount12(1600)));
  EXPECT_EQ(HexOf(p.sales.grossByRate[2]), HexOf(Amount12(0)));  // exempt letter
  EXPECT_EQ(HexOf(p.sales.exempt), HexOf(Amount12(10000)));
  EXPECT_EQ(HexOf(p.sales.cancelledAmount), HexOf(Amount12(300)));
  EXPECT_EQ(p.sales.documentCount, 10);
  EXPECT_EQ(p.sales.cancelledCount, 4);
  // goodsChanges counts days with a nonzero change count (9, twice), not the 18 changes.
  EXPECT_EQ(p.goodsChanges, 2);  // without FLAG_HOMOL_2015: days with changes
  EXPECT_EQ(p.valuationCount, 6);
  // Fees: A 2·246 = 492 with VAT 2·46 = 92; C 2·100 = 200, exempt.
  EXPECT_EQ(HexOf(p.fees.grossByRate[0]), HexOf(Amount12(492)));
  EXPECT_EQ(HexOf(p.fees.vatByRate[0]), HexOf(Amount12(92)));
  EXPECT_EQ(HexOf(p.fees.exempt), HexOf(Amount12(200)));
  EXPECT_EQ(p.invoices.documentCount, 0);

  ReportTotals upToFirst;
  m.AccumulateTotalsUpTo(upToFirst, 1);
  // Slot 0 holds A's VAT of the first report (2300); slot 14 holds 46, which equals 246·23/123.
  EXPECT_EQ(HexOf(upToFirst.slots[0].amount), HexOf(Amount12(2300)));
  EXPECT_EQ(HexOf(upToFirst.slots[14].amount), HexOf(Amount12(46)));
  ReportTotals all;
  m.AccumulateTotalsUpTo(all, -1);
  // The second report adds A 12200·22/122 = 2200 at the new rate 0x2200, giving a total of 4500.
  EXPECT_EQ(HexOf(all.slots[0].amount), HexOf(Amount12(4500)));  // 23,00 + 22,00 at 22 %
  EXPECT_EQ(all.slots[0].rate, 0x2200);  // the VAT record without payload changed nothing
  // The gross-counter slot holds 28100, the counter of the first daily report; the second report's
  // counter is 0.
  EXPECT_EQ(HexOf(all.slots[ReportTotals::kGrossCounterSlot].amount), HexOf(Amount12(28100)));

  BcdAmount12 counter = Amount12(7);
  // Entries 0 and 1 hold no currency change, so the counter keeps its incoming value of 7.
  m.GrossCounterAtCurrencyChange(2, counter);
  EXPECT_EQ(HexOf(counter), HexOf(Amount12(7)));  // no currency record among entries 0-1
  // With eight entries both currency changes are in range, and the counter becomes the first
  // report's 28100.
  m.GrossCounterAtCurrencyChange(8, counter);
  EXPECT_EQ(HexOf(counter), HexOf(Amount12(28100)));
}

// Damaged images: each gives "no data" or a failure, never a read beyond
// the image (the sanitizer build checks the latter).
TEST(ImageDamage, DamagedImagesReadAsNoData) {
  // Fiscal, VAT, two daily, RAM-reset and currency records. The second daily report links to entry
  // 2.
  const std::string records = R"(
    {"type": "fiscal", "date": 5, "number": 1, "text": "NIP"},
    {"type": "vat", "date": 10, "number": 1, "rates": [8960, 2048, 65535, 65535, 65535, 65535, 65535]},
    {"type": "daily", "date": 20, "number": 1, "grossByRate": [12300, 0, 0, 0, 0, 0, 0], "grossCounter": 12300},
    {"type": "ramreset", "date": 25, "number": 1, "code": 0, "second": 0},
    {"type": "currency", "date": 30, "number": 1, "code": "EUR"},
    {"type": "daily", "date": 40, "number": 2, "grossByRate": [100, 0, 0, 0, 0, 0, 0], "linkIndex": 2})";
  // Per damage: whether the image is still recognised, and whether the payloads still read.
  struct Case {
    const char* story;
    std::vector<std::string> damage;
    bool valid;
    bool payloadsRead;
  } cases[] = {
      {"truncated by one byte", {"truncate:262143"}, false, false},
      {"truncated to the header", {"truncate:600"}, false, false},
      {"start signature", {"start-signature"}, false, false},
      {"end signature", {"end-signature"}, false, false},
      {"record base beyond the memory", {"record-base:0x40001"}, false, false},
      {"pointers beyond the memory", {"pointers:0xFFFE"}, true, false},
      {"record base at the very end", {"record-base:0x40000"}, true, false},
      {"links beyond the index", {"links:0x2000"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    std::vector<std::string> args;
    for (const std::string& d : c.damage) {
      args.push_back("--damage");
      args.push_back(d);
    }
    Generated g;
    ASSERT_TRUE(Generate(Describe("256K", "[]", records, R"("uniqueSlots": ["ABCDE"])"), g, args)) << g.error;
    FM_QuorinQT m(g.blob, 0);
    ASSERT_EQ(m.IsValid(), c.valid);
    if (!c.valid) continue;
    // The index and unique slot still read under damage: two reports, and "ABCDE" without its
    // first two characters.
    EXPECT_EQ(m.GetReportCount(), 2);
    EXPECT_EQ(m.GetUniqueNumber(-1), "CDE");
    uint16_t rates[7] = {};
    EXPECT_EQ(m.ReadVatRates(m.RecordData(1), rates), c.payloadsRead);
    DailyTotalsRecord d;
    (void)m.ReadDailyRecord(m.RecordData(2), d);
    EXPECT_EQ(HexOf(d.grossByRate[0]), HexOf(Amount12(c.payloadsRead ? 12300 : 0)));
    wxString text;
    EXPECT_EQ(m.DecodeRamReset(m.RecordData(3), nullptr, nullptr, &text), c.payloadsRead);
    EXPECT_EQ(m.ReadCurrencyCode(m.RecordData(4), text), c.payloadsRead);
    EXPECT_EQ(m.ReadFiscalisationText(m.RecordData(0), text), c.payloadsRead);
    EXPECT_EQ(m.ReadDailyRecord(m.RecordData(5), d), false);  // the link cannot be followed
    ReportTotals totals;
    m.AccumulateTotalsUpTo(totals, -1);
    // When the rate payload is not read, slot 0 keeps the rate 0xFFFF.
    EXPECT_EQ(totals.slots[0].rate, c.payloadsRead ? 0x2300 : 0xFFFF);
  }

  // A payload that starts inside the memory but runs past its end.
  Generated g;
  ASSERT_TRUE(Generate(Describe("256K", "[]", records), g)) << g.error;
  FM_QuorinQT m(g.blob, 0);
  DailyTotalsRecord d;
  EXPECT_FALSE(m.DecodeDailyRecord(k256K - 10, d));
  uint16_t rates[7];
  // Seven 2-byte rates need 14 bytes: they fit at 14 bytes before the end, but not at 13.
  EXPECT_FALSE(m.ReadVatRates(k256K - 13, rates));
  EXPECT_TRUE(m.ReadVatRates(k256K - 14, rates));
  wxString text;
  EXPECT_FALSE(m.ReadCurrencyCode(k256K - 2, text));
  // Payloads that would cross the end of the memory fail instead of being read short.
  EXPECT_FALSE(m.DecodeRamReset(k256K - 5, nullptr, nullptr, nullptr));
}

}  // namespace
