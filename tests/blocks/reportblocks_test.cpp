// The periodic report blocks in both layouts, against lines written out by
// hand: labels, centring, columns, which lines appear under which flags and
// requests, and the counts of the start/stop layout. The images are small
// 256 KB memories built here from the image format: signatures at both ends,
// the record base, one unique-number slot, and an index holding a RAM reset
// and (optionally) a fiscalisation record with its text.
#include "reportblocks.h"

#include "bcd.h"
#include "clock.h"
#include "devicedesc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The separator exactly as the blocks write it: twenty "- " pairs, 40 columns including the
// trailing blank, so expected lines compare byte for byte.
const std::string kSep = "- - - - - - - - - - - - - - - - - - - - ";

// Blanks spelled out in expected lines; the pieces of a full line add up to 40, e.g. "Od:" + B(27)
// + "2017-03-01" is 3 + 27 + 10.
std::string B(size_t n) { return std::string(n, ' '); }

// Turns wx lines into UTF-8 std::strings so whole vectors compare with EXPECT_EQ and a failure
// prints readable text, Polish letters included.
Lines Dump(const wxArrayString& lines) {
  Lines out;
  for (const wxString& l : lines) out.push_back(std::string(l.utf8_str()));
  return out;
}

// Only the buffer's lines; its count is checked on its own through GetTotalCount.
Lines Dump(const uwt::ReportTextBuffer& buffer) { return Dump(buffer.lines); }

// ---- A 256 KB memory image ------------------------------------------------

constexpr int kImageSize = 256 * 1024;
// Start of the record area: its value is written at offset 512 and the fiscalisation text is
// copied here, so entry 1 with pointer 0 has its text at this address.
constexpr uint32_t kRecordBase = 0x10000;

// The parts of a test image that vary between cases; signatures, record base and the RAM reset
// entry are written the same way every time.
struct ImageSpec {
  std::string uniqueSlot;  // slot 0 as stored (two leading characters); empty: unwritten
  bool fiscal = true;      // index entry 1 is a fiscalisation record
  uint32_t fiscalDate = 0;
  std::string fiscalText;  // its payload (8-bit text)
  // Not stored in the image: Image hands it to the model's constructor.
  uint32_t flags = 0;
};

// Big-endian, most significant byte first, so 0x10000 is stored as 00 01 00 00.
void Put32(std::vector<uint8_t>& img, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) img[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
}
void Put16(std::vector<uint8_t>& img, size_t at, uint16_t v) {
  img[at] = static_cast<uint8_t>(v >> 8);
  img[at + 1] = static_cast<uint8_t>(v);
}

// Index entry: [0..3] date, [4..5] number, [6..7] pointer in 4-byte units
// (0xFFFF none), [8] stored type.
void PutEntry(std::vector<uint8_t>& img, int i, uint32_t date, uint16_t number, uint16_t pointer,
              uint8_t type) {
  // The index starts at offset 768 with 10 bytes per entry, so entry 1 sits at 778; byte 9 is
  // cleared.
  const size_t at = 768 + 10 * static_cast<size_t>(i);
  Put32(img, at, date);
  Put16(img, at + 4, number);
  Put16(img, at + 6, pointer);
  img[at + 8] = type;
  img[at + 9] = 0;
}

std::vector<uint8_t> BuildImage(const ImageSpec& desc) {
  // Starting from all 0xFF means every slot and index entry not written below reads as unwritten:
  // entry 2 onward and, for NoFiscalImage, entry 1 and the unique-number slot.
  std::vector<uint8_t> img(kImageSize, 0xFF);  // unwritten slots and index entries
  // The two signatures: the first 256 bytes count down from 255 to 0, the last 256 count up from 0
  // to 255.
  for (int i = 0; i < 256; ++i) {
    img[i] = static_cast<uint8_t>(255 - i);
    img[kImageSize - 256 + i] = static_cast<uint8_t>(i);
  }
  // Record base at offset 512, after the unique-number slot at 256 and before the index at 768.
  Put32(img, 512, kRecordBase);
  // The slot text gets a zero terminator after it and must end before offset 512; the strings used
  // here have at most 14 characters.
  if (!desc.uniqueSlot.empty()) {
    std::memcpy(&img[256], desc.uniqueSlot.data(), desc.uniqueSlot.size());
    img[256 + desc.uniqueSlot.size()] = 0;
  }
  PutEntry(img, 0, 100, 1, 0xFFFF, 3);  // a RAM reset first: the scan passes over it
  // Without fiscalisation, entry 1 stays all 0xFF and nothing is written at the record base.
  if (desc.fiscal) {
    PutEntry(img, 1, desc.fiscalDate, 0, 0, 2);
    // The text ends with a zero byte; entry 1 carries number 0, pointer 0 and stored type 2.
    std::memcpy(&img[kRecordBase], desc.fiscalText.data(), desc.fiscalText.size());
    img[kRecordBase + desc.fiscalText.size()] = 0;
  }
  return img;
}

// Keeps the blob alive as long as the model built on it. blob_ is declared before model_, so it is
// constructed first and Fill can write into it inside model_'s initialiser; swapping the two
// declarations would hand Fill an unconstructed blob.
class Image {
 public:
  // Fill sizes and loads the blob before the model constructor runs; the spec's flags go to the
  // model, not into the bytes.
  explicit Image(const ImageSpec& desc) : blob_(), model_(Fill(blob_, BuildImage(desc)), desc.flags) {}
  const FM_QuorinQT& model() const { return model_; }

 private:
  // Returns the blob it filled so the call can sit in the model's constructor argument list.
  static const FMBlob& Fill(FMBlob& blob, const std::vector<uint8_t>& bytes) {
    blob.Resize(static_cast<int>(bytes.size()));
    std::memcpy(blob.data, bytes.data(), bytes.size());
    return blob;
  }
  FMBlob blob_;
  FM_QuorinQT model_;
};

// Midnight of a calendar date in the record's seconds; SetFields takes a month counted from 0,
// hence month - 1. A rejected date fails the test, but a value is still returned.
uint32_t Seconds(int year, int month, int day) {
  DateRecord d;
  EXPECT_TRUE(d.SetFields(year, month - 1, day, 0, 0, 0));
  return static_cast<uint32_t>(d.seconds);
}

// Same month convention; seconds default to 0, and the blocks tested here never print them.
DateRecord Date(int year, int month, int day, int hour, int minute, int second = 0) {
  DateRecord d;
  EXPECT_TRUE(d.SetFields(year, month - 1, day, hour, minute, second));
  return d;
}

// A request for 2017-03-01 to 2017-03-31, daily reports `from` to `to`
// (-1: by dates).
ReportRequest Request(bool detailed, int from, int to, const std::string& header = "") {
  // The range is fixed from 2017-03-01 00:00:00 to 2017-03-31 23:59:59, so every header prints
  // these two dates.
  ReportRequest r;
  r.detailed = detailed ? 1 : 0;
  r.from = Date(2017, 3, 1, 0, 0, 0);
  r.to = Date(2017, 3, 31, 23, 59, 59);
  r.fromNumber = from;
  r.toNumber = to;
  // An empty header gives no device header lines in the title block.
  r.deviceHeader = wxString::FromUTF8(header.c_str());
  return r;
}

// Fixes the clock and the decimal comma so printed times and rates are the same in every run.
class ReportBlocks : public ::testing::Test {
 protected:
  // Now: 2024-05-06 07:08:09 (the seconds must never show).
  void SetUp() override {
    // wxDateTime takes day, month, year, hour, minute, second; the A title shows "2024-05-06
    // 07:08", the B title only the date and the B footer only "07:08".
    ClockSetFixed(wxDateTime(6, wxDateTime::May, 2024, 7, 8, 9));
    (void)BcdSetDecimalSeparator(',');
  }
  // Restores the real clock so the fixed time does not leak into other tests.
  void TearDown() override { ClockReset(); }
};

// (40 - 17) / 2 is 11.5, rounded down to the 11 blanks of fiscalLine.
const char* const kFiscalText = "NIP 526-000-00-00";  // 17 characters: 11 blanks in front

// No unique-number slot and no fiscalisation record: only the RAM reset entry exists.
ImageSpec NoFiscalImage() {
  ImageSpec s;
  s.fiscal = false;
  return s;
}

// The slot starts with two characters the footer drops, leaving "ABC 12345678".
ImageSpec FiscalImage(uint32_t fiscalDate) {
  ImageSpec s;
  s.uniqueSlot = "01ABC 12345678";
  s.fiscalDate = fiscalDate;
  s.fiscalText = kFiscalText;
  return s;
}

}  // namespace

// ---- Title block ------------------------------------------------------------

TEST_F(ReportBlocks, TitleBlocks) {
  // Centred in 40 columns with the odd blank dropped: 15 characters get (40 - 15) / 2 = 12 blanks,
  // 21 and 22 characters get 9.
  const std::string fiscalLine = B(11) + kFiscalText;
  const std::string fiscalTitle1 = B(12) + "F I S K A L N Y";
  const std::string fiscalTitle2 = B(12) + "RAPORT OKRESOWY";
  const std::string nonFiscal1 = B(9) + "N I E F I S K A L N Y";
  const std::string nonFiscal2 = B(9) + u8"ŁĄCZNY RAPORT OKRESOWY";
  const std::string wide25 = "x x x x x x x x x x x x x x x x x x x x x x x x x";  // 49 columns, not centred
  // a and b are layout A's and B's lines, countA the count A's buffer reports, and title the text
  // both layouts store in the request.
  struct Case {
    const char* story;
    ImageSpec image;
    ReportRequest request;
    Lines a;
    int countA;
    Lines b;
    const char* title;
  };
  // In every case countA is one less than A's lines, as the closing separator is not counted.
  // Across the cases the fiscalisation date line appears when the request starts from report 1 or
  // the fiscalisation falls on or after the range's first day, and the number lines need both
  // numbers set. Without a fiscalisation record the text line becomes 20 blanks, an empty line
  // centred.
  const Case cases[] = {
      {"detailed from report 1: two header lines (CR LF, a trailing LF), fiscalisation date before the range",
       FiscalImage(Seconds(2016, 12, 15)),
       Request(true, 1, 3, "SKLEP\r\n&c&wAB\r\n"),
       {"SKLEP", B(18) + "A B", fiscalLine, "2024-05-06 07:08", fiscalTitle1, fiscalTitle2,
        "Od: 2017-03-01" + B(12) + "Do: 2017-03-31", "Od raportu 1" + B(16) + "Do raportu 3",
        "DATA FISKALIZACJI:" + B(12) + "2016-12-15", kSep},
       9,
       {"SKLEP", B(18) + "A B", fiscalLine, "2024-05-06", fiscalTitle1, fiscalTitle2,
        "Od:" + B(27) + "2017-03-01", "Do:" + B(27) + "2017-03-31", "Od raportu:" + B(28) + "1",
        "Do raportu:" + B(28) + "3", "DATA FISKALIZACJI" + B(13) + "2016-12-15", kSep},
       "FISKALNY RAPORT OKRESOWY"},
      {"summary by dates: empty middle header line kept, no numbers, fiscalisation date before the range",
       FiscalImage(Seconds(2016, 12, 15)),
       Request(false, -1, -1, "A\n\nB"),
       {"A", "", "B", fiscalLine, "2024-05-06 07:08", nonFiscal1, nonFiscal2,
        "Od: 2017-03-01" + B(12) + "Do: 2017-03-31", kSep},
       8,
       {"A", "", "B", fiscalLine, "2024-05-06", nonFiscal1, nonFiscal2, "Od:" + B(27) + "2017-03-01",
        "Do:" + B(27) + "2017-03-31", kSep},
       u8"NIEFISKALNY ŁĄCZNY RAPORT OKRESOWY"},
      {"fiscalisation on the first day of the range, from report 2; trailing line feeds give no lines",
       FiscalImage(Seconds(2017, 3, 1)),
       Request(true, 2, 2, "&w" + std::string(25, 'x') + "\n\n\n"),
       {wide25, fiscalLine, "2024-05-06 07:08", fiscalTitle1, fiscalTitle2,
        "Od: 2017-03-01" + B(12) + "Do: 2017-03-31", "Od raportu 2" + B(16) + "Do raportu 2",
        "DATA FISKALIZACJI:" + B(12) + "2017-03-01", kSep},
       8,
       {wide25, fiscalLine, "2024-05-06", fiscalTitle1, fiscalTitle2, "Od:" + B(27) + "2017-03-01",
        "Do:" + B(27) + "2017-03-31", "Od raportu:" + B(28) + "2", "Do raportu:" + B(28) + "2",
        "DATA FISKALIZACJI" + B(13) + "2017-03-01", kSep},
       "FISKALNY RAPORT OKRESOWY"},
      {"no fiscalisation record, from report 2: empty centred line, no fiscalisation date",
       NoFiscalImage(),
       Request(true, 2, 4),
       {B(20), "2024-05-06 07:08", fiscalTitle1, fiscalTitle2, "Od: 2017-03-01" + B(12) + "Do: 2017-03-31",
        "Od raportu 2" + B(16) + "Do raportu 4", kSep},
       6,
       {B(20), "2024-05-06", fiscalTitle1, fiscalTitle2, "Od:" + B(27) + "2017-03-01",
        "Do:" + B(27) + "2017-03-31", "Od raportu:" + B(28) + "2", "Do raportu:" + B(28) + "4", kSep},
       "FISKALNY RAPORT OKRESOWY"},
      {"no fiscalisation record, from report 1: the cleared date is printed",
       NoFiscalImage(),
       Request(true, 1, 1),
       {B(20), "2024-05-06 07:08", fiscalTitle1, fiscalTitle2, "Od: 2017-03-01" + B(12) + "Do: 2017-03-31",
        "Od raportu 1" + B(16) + "Do raportu 1", "DATA FISKALIZACJI:" + B(12) + "1900-01-00", kSep},
       7,
       {B(20), "2024-05-06", fiscalTitle1, fiscalTitle2, "Od:" + B(27) + "2017-03-01",
        "Do:" + B(27) + "2017-03-31", "Od raportu:" + B(28) + "1", "Do raportu:" + B(28) + "1",
        "DATA FISKALIZACJI" + B(13) + "1900-01-00", kSep},
       "FISKALNY RAPORT OKRESOWY"},
      {"one number unset: no number lines; fiscalisation after the start of the range",
       FiscalImage(Seconds(2017, 3, 2)),
       Request(true, 3, -1),
       {fiscalLine, "2024-05-06 07:08", fiscalTitle1, fiscalTitle2,
        "Od: 2017-03-01" + B(12) + "Do: 2017-03-31", "DATA FISKALIZACJI:" + B(12) + "2017-03-02", kSep},
       6,
       {fiscalLine, "2024-05-06", fiscalTitle1, fiscalTitle2, "Od:" + B(27) + "2017-03-01",
        "Do:" + B(27) + "2017-03-31", "DATA FISKALIZACJI" + B(13) + "2017-03-02", kSep},
       "FISKALNY RAPORT OKRESOWY"},
  };
  // SCOPED_TRACE tags any failure below with the case's story.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const Image image(c.image);
    // A rejected image stops the whole test here, since every expected line below would fail for
    // the same reason.
    ASSERT_TRUE(image.model().IsValid());

    // Each layout gets its own copy of the request, so a title written by A cannot satisfy B's
    // check.
    ReportRequest ra = c.request;
    uwt::ReportTextBuffer buffer;
    WriteHeaderA(image.model(), buffer, ra);
    EXPECT_EQ(Dump(buffer), c.a);
    EXPECT_EQ(buffer.GetTotalCount(), c.countA);
    EXPECT_EQ(std::string(ra.title.utf8_str()), c.title);

    ReportRequest rb = c.request;
    wxArrayString lines;
    // B writes into a plain array, which keeps no count.
    WriteHeaderB(image.model(), lines, rb);
    EXPECT_EQ(Dump(lines), c.b);
    EXPECT_EQ(std::string(rb.title.utf8_str()), c.title);
  }
}

// ---- Summary header -------------------------------------------------------

TEST_F(ReportBlocks, SummaryHeaders) {
  struct Case {
    const char* story;
    ReportRequest request;
    Lines a;
    Lines b;
  };
  // 28 characters get (40 - 28) / 2 = 6 blanks and 22 get 9. A puts "Od 2017-03-01" and "Do
  // 2017-03-31", 13 characters each, on one line with 14 blanks between; B right-aligns each value
  // on its own line.
  const std::string titleA = B(6) + "RAPORT OKRESOWY PODSUMOWANIE";
  const std::string titleB = B(9) + u8"ŁĄCZNY RAPORT OKRESOWY";
  const Case cases[] = {
      {"detailed by numbers",
       Request(true, 4, 12),
       {titleA, "Od 2017-03-01" + B(14) + "Do 2017-03-31", "Od raportu 4" + B(15) + "Do raportu 12", kSep},
       {titleB, "Od:" + B(27) + "2017-03-01", "Do:" + B(27) + "2017-03-31", "Od raportu:" + B(28) + "4",
        "Do raportu:" + B(27) + "12", kSep}},
      {"detailed by dates",
       Request(true, -1, -1),
       {titleA, "Od 2017-03-01" + B(14) + "Do 2017-03-31", kSep},
       {titleB, "Od:" + B(27) + "2017-03-01", "Do:" + B(27) + "2017-03-31", kSep}},
      {"summary report: nothing", Request(false, 4, 12), {}, {}},
  };
  // The image does not shape these lines; WriteSummaryHeader, the B form, takes no model at all.
  const Image image(FiscalImage(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    uwt::ReportTextBuffer buffer;
    WriteSummaryHeaderA(image.model(), buffer, c.request);
    EXPECT_EQ(Dump(buffer), c.a);
    // Every line but the closing separator counts; a summary report writes nothing and counts 0.
    EXPECT_EQ(buffer.GetTotalCount(), c.a.empty() ? 0 : static_cast<int>(c.a.size()) - 1);
    wxArrayString lines;
    WriteSummaryHeader(lines, c.request);
    EXPECT_EQ(Dump(lines), c.b);
  }
}

// ---- VAT rates ----------------------------------------------------------------

TEST_F(ReportBlocks, VatRateBlocks) {
  // One 16-bit word per letter A to G. The expected lines show the hex digits printed as a
  // percentage with two decimals (0x2300 as 23,00 %, 0x1234 as 12,34 %, 0 as 0,00 %), 0xEEEE as
  // the exempt line under the bare letter, and 0xFFFF left out, except that A writes NIEAKTYWNA
  // for it when an entry is given.
  const uint16_t usual[7] = {0x2300, 0x0800, 0x0500, 0xEEEE, 0xFFFF, 0xFFFF, 0xFFFF};
  const uint16_t odd[7] = {0xFFFF, 0x0000, 0x1234, 0xFFFF, 0xEEEE, 0xFFFF, 0x9999};
  IndexEntry entry;
  entry.valid = true;
  entry.date = Date(2018, 7, 1, 0, 5);
  // Each rate line fills 40 columns: 5 + 28 + 7 for "23,00 %", 5 + 29 + 6 for "8,00 %".
  const std::string ptu = "PTU A" + B(28) + "23,00 %";
  const std::string ptuB = "PTU B" + B(29) + "8,00 %";
  const std::string ptuC = "PTU C" + B(29) + "5,00 %";
  // countA is both what WriteVatRatesA returns and what it adds to the buffer's count: the lines
  // without separators, so the entry case's 10 lines with two separators count 8.
  struct Case {
    const char* story;
    const uint16_t* rates;
    const IndexEntry* entry;
    Lines a;
    int countA;
    Lines b;
  };
  const Case cases[] = {
      {"usual rates without an entry",
       usual,
       nullptr,
       {ptu, ptuB, ptuC, "D" + B(26) + "SPRZED.ZW.PTU", kSep},
       4,
       {ptu, ptuB, ptuC, "D" + B(33) + "SP.ZW."}},
      {"usual rates with an entry",
       usual,
       &entry,
       {"2018-07-01" + B(25) + "00:05", kSep, ptu, ptuB, ptuC, "D" + B(26) + "SPRZED.ZW.PTU",
        "PTU E" + B(25) + "NIEAKTYWNA", "PTU F" + B(25) + "NIEAKTYWNA", "PTU G" + B(25) + "NIEAKTYWNA", kSep},
       8,
       {"2018-07-01", kSep, ptu, ptuB, ptuC, "D" + B(33) + "SP.ZW."}},
      {"zero, four-digit and exempt-at-E rates",
       odd,
       nullptr,
       {"PTU B" + B(29) + "0,00 %", "PTU C" + B(28) + "12,34 %", "E" + B(26) + "SPRZED.ZW.PTU",
        "PTU G" + B(28) + "99,99 %", kSep},
       4,
       {"PTU B" + B(29) + "0,00 %", "PTU C" + B(28) + "12,34 %", "E" + B(33) + "SP.ZW.",
        "PTU G" + B(28) + "99,99 %"}},
  };
  const Image image(FiscalImage(0));
  const ReportRequest request = Request(true, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // The block is appended to what the caller's buffer holds, with its count.
    uwt::ReportTextBuffer buffer;
    // A counted line already in the buffer shows the block is appended after it and its count
    // added to the existing 1.
    buffer.AddLine("before", true);
    EXPECT_EQ(WriteVatRatesA(image.model(), buffer, request, c.rates, c.entry), c.countA);
    Lines expectedA{"before"};
    expectedA.insert(expectedA.end(), c.a.begin(), c.a.end());
    EXPECT_EQ(Dump(buffer), expectedA);
    EXPECT_EQ(buffer.GetTotalCount(), 1 + c.countA);

    wxArrayString lines;
    // B never writes NIEAKTYWNA or a closing separator, and with an entry shows the date without
    // the time.
    WriteVatRateTable(lines, request, c.rates, c.entry);
    EXPECT_EQ(Dump(lines), c.b);
  }
}

TEST_F(ReportBlocks, VatRatesAfterAClosedBlock) {
  // The date line opens a block of its own, so it is closed even when the
  // lines before it already end with a separator.
  const uint16_t rates[7] = {0x2300, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  IndexEntry entry;
  entry.date = Date(2018, 7, 1, 0, 5);
  wxArrayString lines;
  lines.Add(kSep);
  WriteVatRateTable(lines, Request(true, 1, 1), rates, &entry);
  // The existing kSep stays, the date line gets its own separator, and the table itself ends
  // without one.
  EXPECT_EQ(Dump(lines), (Lines{kSep, "2018-07-01", kSep, "PTU A" + B(28) + "23,00 %"}));
}

// ---- RAM reset -----------------------------------------------------------------

TEST_F(ReportBlocks, RamResetBlocks) {
  IndexEntry entry;
  entry.valid = true;
  entry.number = 17;
  entry.date = Date(2020, 2, 3, 4, 5, 59);
  struct Case {
    const char* story;
    int code, second;
    bool star;
    const char* status;
    uint32_t flags;
    Lines a;
    Lines b;
  };
  // The code and second words form one hex number with the second as the high half: 0x0001 and
  // 0x0800 give 0x10800, zeros give 0x0 without leading zeros. The star puts "*" before the status
  // letter, otherwise a blank. A always prints the code line; B adds KOD ZEROWANIA only under
  // FLAG_KOD_ZEROWANIA.
  const Case cases[] = {
      {"starred P reset with the code flag",
       0x0800,
       0x0001,
       true,
       "P",
       FLAG_KOD_ZEROWANIA,
       {"ZEROWANIE RAM *P" + B(8) + "2020-02-03 04:05", "kod: 0x10800" + B(26) + "17", kSep},
       {"ZEROWANIE RAM *P" + B(14) + "2020-02-03", "17" + B(33) + "04:05",
        "KOD ZEROWANIA" + B(20) + "0x10800", kSep}},
      {"without the code flag",
       0x0800,
       0x0001,
       true,
       "P",
       0,
       {"ZEROWANIE RAM *P" + B(8) + "2020-02-03 04:05", "kod: 0x10800" + B(26) + "17", kSep},
       {"ZEROWANIE RAM *P" + B(14) + "2020-02-03", "17" + B(33) + "04:05", kSep}},
      {"no star, zero code",
       0,
       0,
       false,
       "Z",
       FLAG_KOD_ZEROWANIA,
       {"ZEROWANIE RAM  Z" + B(8) + "2020-02-03 04:05", "kod: 0x0" + B(30) + "17", kSep},
       {"ZEROWANIE RAM  Z" + B(14) + "2020-02-03", "17" + B(33) + "04:05", "KOD ZEROWANIA" + B(24) + "0x0",
        kSep}},
      {"both words all ones",
       0xFFFF,
       0xFFFF,
       false,
       "W",
       FLAG_KOD_ZEROWANIA,
       {"ZEROWANIE RAM  W" + B(8) + "2020-02-03 04:05", "kod: 0xFFFFFFFF" + B(23) + "17", kSep},
       {"ZEROWANIE RAM  W" + B(14) + "2020-02-03", "17" + B(33) + "04:05",
        "KOD ZEROWANIA" + B(17) + "0xFFFFFFFF", kSep}},
  };
  const ReportRequest request = Request(true, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ImageSpec desc = FiscalImage(0);
    desc.flags = c.flags;
    // A new image per case, because the flags reach the model only through its constructor.
    const Image image(desc);
    uwt::ReportTextBuffer buffer;
    WriteRamResetsA(image.model(), buffer, request, c.code, c.second, c.star, entry, c.status);
    EXPECT_EQ(Dump(buffer), c.a);
    // Always 2: both text lines count, the separator does not; the entry's 59 seconds never show.
    EXPECT_EQ(buffer.GetTotalCount(), 2);
    wxArrayString lines;
    WriteRamResetsB(image.model(), lines, request, c.code, c.second, c.star, entry, c.status);
    EXPECT_EQ(Dump(lines), c.b);
  }
}

// ---- Closing block -----------------------------------------------------------------

TEST_F(ReportBlocks, ClosingBlocks) {
  // A right-aligns date and time to 40 columns, 24 + 16; B shows the time alone, 35 + 5.
  const std::string nowA = B(24) + "2024-05-06 07:08";
  const std::string nowB = B(35) + "07:08";
  // Both footers end with five lines holding one blank each.
  const Lines blanks(5, " ");
  struct Case {
    const char* story;
    std::string slot;  // stored slot text; the number drops its first two characters
    bool detailed;
    uint32_t flags;
    Lines a;  // before the five blank lines
    Lines b;
  };
  // The slot loses its first two characters. Detailed reports centre "PL " plus the rest: 15
  // characters get 12 blanks, "PL " alone 18. Summaries split the rest at blanks and print only
  // the second part after five blanks, e.g. "     12345678", 13 characters, centred at 13; with
  // one part there is no line. FLAG_HOMOL_2015 changes A only: the NIEFISKALNY line first and, in
  // summaries, the whole number.
  const Case cases[] = {
      {"detailed",
       "01ABC 12345678",
       true,
       0,
       {nowA, B(12) + "PL ABC 12345678"},
       {nowB, B(12) + "PL ABC 12345678"}},
      {"detailed, homologation 2015",
       "01ABC 12345678",
       true,
       FLAG_HOMOL_2015,
       {B(9) + "N I E F I S K A L N Y", nowA, B(12) + "PL ABC 12345678"},
       {nowB, B(12) + "PL ABC 12345678"}},
      {"summary, two parts: the second after five blanks",
       "01ABC 12345678",
       false,
       0,
       {nowA, B(13) + "     12345678"},
       {nowB, B(13) + "     12345678"}},
      {"summary, homologation 2015: A prints the whole number, B the split form",
       "01ABC 12345678",
       false,
       FLAG_HOMOL_2015,
       {B(9) + "N I E F I S K A L N Y", nowA, B(14) + "ABC 12345678"},
       {nowB, B(13) + "     12345678"}},
      {"summary, a single part: no number line", "01ABC1234567", false, 0, {nowA}, {nowB}},
      {"summary, three parts: only the second",
       "01ABC 12 XY",
       false,
       0,
       {nowA, B(16) + "     12"},
       {nowB, B(16) + "     12"}},
      {"no unique number, detailed", "", true, 0, {nowA, B(18) + "PL "}, {nowB, B(18) + "PL "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ImageSpec desc = FiscalImage(0);
    desc.uniqueSlot = c.slot;
    desc.flags = c.flags;
    const Image image(desc);
    const ReportRequest request = Request(c.detailed, 1, 1);

    uwt::ReportTextBuffer buffer;
    WriteFooterA(image.model(), buffer, request);
    Lines expectedA = c.a;
    expectedA.insert(expectedA.end(), blanks.begin(), blanks.end());
    EXPECT_EQ(Dump(buffer), expectedA);
    // Every footer line counts, the five blanks included.
    EXPECT_EQ(buffer.GetTotalCount(), static_cast<int>(expectedA.size()));

    wxArrayString lines;
    WriteFooterB(image.model(), lines, request);
    Lines expectedB = c.b;
    expectedB.insert(expectedB.end(), blanks.begin(), blanks.end());
    EXPECT_EQ(Dump(lines), expectedB);
  }
}
