// The record stream decoder over hand-built streams: document boundaries,
// byte ranges, summary layouts, every field cut short, item look-back and
// continuation, graphics, and the file interface.
#include "cp1250.h"
#include "filedecoder.h"
#include "stream_builder.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>

namespace {

// ESC byte that starts a control code in printed text lines.
const std::string kEsc = "\x1b";

struct Result {
  int rc = -1;
  std::vector<decodedDocument> docs;
};

// Each call uses a new decoder, because DecodeBuffer appends to documents from earlier calls.
// Offset and length of -1 decode the whole buffer; device code -1 selects summary layout 0.
Result Decode(const std::vector<uint8_t>& bytes, int deviceCode = -1, int64_t offset = -1,
              int64_t length = -1, int stop = 0, bool keepText = true) {
  documentFileDecoder decoder;
  decoder.keepTextLines = keepText;
  Result r;
  r.rc = decoder.DecodeBuffer(bytes.data(), bytes.size(), offset, length, deviceCode, stop);
  r.docs = std::move(decoder.documents);
  return r;
}

// First n bytes of the stream; n must not exceed its size.
std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t n) {
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + n);
}

// Records every log message while alive.
class CaptureLog : public wxLog {
 public:
  // Becomes the active log target while alive and puts the previous target back on destruction, so
  // warnings from a decode can be counted and read.
  CaptureLog() { old_ = wxLog::SetActiveTarget(this); }
  ~CaptureLog() override { wxLog::SetActiveTarget(old_); }
  std::vector<std::pair<wxLogLevel, wxString>> messages;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    messages.emplace_back(level, msg);
  }

 private:
  wxLog* old_;
};

// Returns the nth record of the given type, counting from 0: each match decrements nth, so with
// nth 1 the first match leaves 0 and the second match is returned.
const documentLine* FindType(const decodedDocument& doc, uint8_t type, int nth = 0) {
  for (const documentLine& l : doc.lines)
    if (l.type == type && nth-- == 0) return &l;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Document boundaries

TEST(FileDecoder, EachDocumentRunsFromItsStartToTheNextStart) {
  StreamBuilder s;
  s.Doc(1, 1000, 7).Line("PARAGON FISKALNY").Line("CHLEB 1 x 3,50").Item(0, "CHLEB").Time(1005);
  // Byte size so far, which is where the second document's 'D' starts.
  const size_t second = s.size();
  s.Doc(3, 2000, 8).Line("RAPORT DOBOWY");
  const Result r = Decode(s.bytes());
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.docs.size(), 2u);
  const decodedDocument& a = r.docs[0];
  EXPECT_EQ(a.type, 1);
  EXPECT_EQ(a.number, 7);
  EXPECT_EQ(a.time, 1005u);  // the 'B' replaces the time of the 'D'
  EXPECT_EQ(a.start, 0);
  EXPECT_EQ(a.length, static_cast<int64_t>(second));
  // 'D', two text lines, the item and the 'B' time stamp make five records.
  ASSERT_EQ(a.lines.size(), 5u);
  EXPECT_EQ(a.lines[0].type, kRecDocument);
  EXPECT_EQ(a.lines[0].attribute, 1);
  EXPECT_EQ(a.lines[1].type, kRecText);
  EXPECT_EQ(a.lines[1].offset, 10);
  EXPECT_EQ(a.lines[3].type, kRecItem);
  EXPECT_EQ(a.lines[4].time, 1005u);
  // The last document runs to the end of the data.
  EXPECT_EQ(r.docs[1].start, static_cast<int64_t>(second));
  EXPECT_EQ(r.docs[1].length, static_cast<int64_t>(s.size() - second));
  EXPECT_EQ(r.docs[1].type, 3);
}

// "before" is a text record of 2 + 6 = 8 bytes, so the 'G' starts the document at offset 8 and the
// text before it belongs to no document. The 'D' that follows gives the type and time, and the 'H'
// replaces the 'D' number.
TEST(FileDecoder, ContinuedDocumentStartsAtItsGAndTakesTheFollowingD) {
  StreamBuilder s;
  s.Line("before");
  s.Cont(5).Line("RAM").Doc(0, 3000, 44).Line("ZEROWANIE").Receipt(45);
  s.Doc(1, 3100, 46);
  const Result r = Decode(s.bytes());
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.docs.size(), 2u);
  const decodedDocument& g = r.docs[0];
  EXPECT_EQ(g.start, 8);
  EXPECT_EQ(g.lines.front().type, kRecContinued);
  EXPECT_EQ(g.lines.front().number, 5);
  EXPECT_EQ(g.type, 0);
  EXPECT_EQ(g.number, 45);  // 'D' number, then the 'H'
  EXPECT_EQ(g.time, 3000u);
  EXPECT_TRUE(g.HasLineType(kRecDocument));
  EXPECT_EQ(g.continued, 0);
  EXPECT_EQ(r.docs[1].number, 46);
}

// Records with no 'D' or 'G' before them are read but never make a document, and an empty buffer
// decodes with result 0.
TEST(FileDecoder, RecordsOutsideADocumentAreNeverADocument) {
  StreamBuilder s;
  s.Line("A").Line("B").Item(0, "A").Time(5);
  const Result r = Decode(s.bytes());
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(r.docs.empty());
  EXPECT_EQ(Decode({}).rc, 0);
}

TEST(FileDecoder, KeepTextLinesOffLeavesTextRecordsOut) {
  StreamBuilder s;
  s.Doc(1, 0, 1).Line("CHLEB 3,50").Item(0, "CHLEB");
  // With keepTextLines off only the 'D' and the item remain, yet the item's text is still built
  // from the text line, so look-back sees text records even when they are not kept.
  const Result r = Decode(s.bytes(), -1, -1, -1, 0, /*keepText=*/false);
  ASSERT_EQ(r.docs.size(), 1u);
  ASSERT_EQ(r.docs[0].lines.size(), 2u);
  EXPECT_EQ(r.docs[0].lines[1].text, "CHLEB 3,50");  // the item still finds its line
}

// ---------------------------------------------------------------------------
// Byte ranges

TEST(FileDecoder, RangeOfOneDocumentGivesThatDocument) {
  StreamBuilder s;
  s.Doc(1, 10, 1).Line("PIERWSZY").Line("MLEKO 2,00").Item(1, "MLEKO");
  const size_t second = s.size();
  s.Doc(1, 20, 2).Line("DRUGI").Line("MASLO 6,00").Item(0, "MASLO").Line(" RABAT -1,00");
  const size_t third = s.size();
  s.Cont(9).Doc(0, 30, 3).Line("TRZECI");
  const size_t end = s.size();
  const Result whole = Decode(s.bytes());
  ASSERT_EQ(whole.docs.size(), 3u);

  struct Case {
    size_t start, length, index;
  };
  // Each case is the byte range of one document from the whole decode; decoding that range alone
  // must give the same boundaries, number, and types, offsets and texts of its records.
  for (const Case& c : {Case{0, second, 0}, Case{second, third - second, 1}, Case{third, end - third, 2}}) {
    SCOPED_TRACE(c.index);
    const Result one = Decode(s.bytes(), -1, c.start, c.length);
    ASSERT_EQ(one.rc, 0);
    ASSERT_EQ(one.docs.size(), 1u);
    const decodedDocument& a = one.docs[0];
    const decodedDocument& b = whole.docs[c.index];
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.length, b.length);
    EXPECT_EQ(a.number, b.number);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t i = 0; i < a.lines.size(); ++i) {
      EXPECT_EQ(a.lines[i].type, b.lines[i].type);
      EXPECT_EQ(a.lines[i].offset, b.lines[i].offset);
      EXPECT_EQ(a.lines[i].text, b.lines[i].text);
    }
  }
  // A range ending inside the second document still gives it whole: only a
  // document start at or beyond the range's end stops decoding.
  const Result part = Decode(s.bytes(), -1, second, 3);
  ASSERT_EQ(part.docs.size(), 1u);
  EXPECT_EQ(part.docs[0].length, static_cast<int64_t>(third - second));
}

TEST(FileDecoder, LookBackAcrossDocumentsDiffersInARangeDecode) {
  // The first document prints the item's name; the item record only comes in
  // the second document. Decoding the whole file joins the lines of both;
  // decoding the second alone sees only its own.
  StreamBuilder s;
  s.Doc(1, 10, 1).Line("SER ZOLTY");
  const size_t second = s.size();
  s.Doc(1, 20, 2).Line("  0,25 x 30,00").Item(0, "SER ZOLTY");
  const Result whole = Decode(s.bytes());
  ASSERT_EQ(whole.docs.size(), 2u);
  // The whole decode joins the first document's last line and the second's line with a newline
  // into the item's text.
  EXPECT_EQ(FindType(whole.docs[1], kRecItem)->text, "SER ZOLTY\n  0,25 x 30,00");
  const Result one = Decode(s.bytes(), -1, second, s.size() - second);
  ASSERT_EQ(one.docs.size(), 1u);
  EXPECT_EQ(FindType(one.docs[0], kRecItem)->text, "  0,25 x 30,00");
}

// ---------------------------------------------------------------------------
// Record bytes outside the table, failures

TEST(FileDecoder, UnknownRecordByteEndsWith1006KeepingCompletedDocuments) {
  // None of these bytes is a record type; 0x09 and 0x0B sit on either side of 0x0A, the text-line
  // byte used further down.
  for (unsigned bad : {unsigned('I'), 0x00u, 0x09u, 0x0Bu, 0x80u, 0xFFu}) {
    SCOPED_TRACE(bad);
    StreamBuilder s;
    s.Doc(1, 0, 1).Line("ONE").Doc(1, 0, 2).Line("TWO").U8(bad).Line("never");
    const Result r = Decode(s.bytes());
    EXPECT_EQ(r.rc, kDecodeBadRecord);
    ASSERT_EQ(r.docs.size(), 1u);  // the second was in progress: dropped
    EXPECT_EQ(r.docs[0].number, 1);
  }
}

// The second call adds its document to the one from the first call, so a caller that wants only
// new results needs a fresh decoder.
TEST(FileDecoder, DecodingAppendsToTheDocumentsOfEarlierCalls) {
  StreamBuilder s;
  s.Doc(1, 0, 1);
  documentFileDecoder decoder;
  ASSERT_EQ(decoder.DecodeBuffer(s.bytes().data(), s.size(), -1, -1, -1, 0), 0);
  ASSERT_EQ(decoder.DecodeBuffer(s.bytes().data(), s.size(), -1, -1, -1, 0), 0);
  EXPECT_EQ(decoder.documents.size(), 2u);
}

// Every record cut at every byte: the code names the field that was cut.
TEST(FileDecoder, EveryFieldCutShortHasItsCode) {
  // Width in bytes of one field of a record, and the result code when the stream ends inside that
  // field.
  struct Field {
    size_t width;
    int code;
  };
  using Fields = std::vector<Field>;
  // Summary header: 2-byte number, a 4-byte value, 4-byte time, 3-byte currency and 14 bytes of
  // rates, each with its own code.
  const Fields head0 = {{2, 2009}, {4, 2010}, {4, 2011}, {3, 2012}, {14, 2013}};
  const Fields receipt0 = {{42, 2014}, {2, 2015}, {2, 2016}, {6, 2017}};
  const Fields invoice0 = {{42, 2018}, {2, 2019}, {2, 2020}, {6, 2021}};
  auto join = [](std::initializer_list<Fields> parts) {
    Fields all;
    for (const Fields& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // Header and block of the same widths, numbered from a base so that layouts 1 to 3 report their
  // own codes.
  auto head = [](int base) {
    return Fields{{2, base}, {4, base + 1}, {4, base + 2}, {3, base + 3}, {14, base + 4}};
  };
  // Totals block: 42 bytes of seven 6-byte TO amounts, CO, CC and the 6-byte CA.
  auto block = [](int base) { return Fields{{42, base}, {2, base + 1}, {2, base + 2}, {6, base + 3}}; };

  struct Case {
    const char* name;
    std::vector<uint8_t> record;  // a whole record; only its length matters for 'E'
    int deviceCode;
    Fields fields;  // after the record byte
  };
  // Record byte 'E' and the summed field widths of filler: only the length matters for the cut
  // tests.
  auto summary = [&](const Fields& f) {
    size_t n = 0;
    for (const Field& x : f) n += x.width;
    StreamBuilder b;
    b.U8('E').Fill(n, 0x11);
    return b.bytes();
  };
  // Layout 0 has 27 header bytes, the receipt and invoice blocks of 52 each and the 4-byte CH: 135
  // bytes after the 'E'.
  const Fields layout0 = join({head0, receipt0, invoice0, {{4, 2022}}});
  // Layout 4 adds two 4-byte extra values; layout 5 puts the 2-byte RC and a 42-byte TO block of
  // the third totals between CH and those values.
  const Fields layout4 = join({layout0, {{4, 2023}, {4, 2024}}});
  const Fields layout5 = join({layout0, {{2, 2056}, {42, 2057}, {4, 2023}, {4, 2024}}});
  // Codes 22, 26, 31: the 40 bytes after TT are passed over, not read, so a
  // cut there shows as the failed read of extra value 1.
  const Fields layout5t = join({layout0, {{2, 2107}, {2, 2108}, {40, 2023}, {4, 2023}, {4, 2024}}});
  // Layout 1 has no invoice block: after the receipt block come CH, RC and a 6-byte PA. Layouts 2
  // and 3 end in CH and RC, and layout 3 adds the third block's TO.
  const Fields layout1 = join({head(2023), block(2028), {{4, 2032}, {2, 2033}, {6, 2034}}});
  const Fields layout2 = join({head(2035), block(2040), {{4, 2044}, {2, 2045}}});
  const Fields layout3 = join({head(2046), block(2051), {{4, 2055}, {2, 2056}, {42, 2057}}});

  // After the record byte: a text line has a length byte and text; an item has a VAT byte, a
  // length byte and a label. Time stamp and cancellation share 2005. Graphics start with the
  // 2-byte R (2066), the name length (2067) and the name (2069). Bitmaps then have width, height
  // and rows; references have two bytes and a 4-byte offset; codes have a kind byte, parameters
  // that depend on the kind, a 2-byte data length and the data.
  const std::vector<Case> cases = {
      {"text line", StreamBuilder().Line("ABC").bytes(), -1, {{1, 2063}, {3, 2065}}},
      {"item", StreamBuilder().Item(2, "CHLEB").bytes(), -1, {{1, 2001}, {1, 2002}, {5, 2004}}},
      {"time stamp", StreamBuilder().Time(77).bytes(), -1, {{4, 2005}}},
      {"cancellation", StreamBuilder().Cancel(77).bytes(), -1, {{4, 2005}}},
      {"document", StreamBuilder().Doc(1, 2, 3).bytes(), -1, {{1, 2006}, {4, 2007}, {4, 2008}}},
      {"rates", StreamBuilder().Rates({1, 2, 3, 4, 5, 6, 7}).bytes(), -1, {{14, 2058}}},
      {"continued", StreamBuilder().Cont(4).bytes(), -1, {{2, 2059}, {4, 2060}, {1, 2061}}},
      {"receipt number", StreamBuilder().Receipt(4).bytes(), -1, {{4, 2062}}},
      {"bitmap",
       StreamBuilder().Bitmap("LOGO", 10, 2, {1, 2, 3, 4}).bytes(),
       -1,
       {{2, 2066}, {1, 2067}, {4, 2069}, {2, 2070}, {2, 2071}, {4, 2072}}},
      {"bitmap reference",
       StreamBuilder().BitmapRef("LOGO", 1, 2, 300).bytes(),
       -1,
       {{2, 2066}, {1, 2067}, {4, 2069}, {1, 2073}, {1, 2074}, {4, 2075}}},
      {"code kind 2 (QR)",
       StreamBuilder().Code("QR", 2, {4, 1, 0}, "https://e.pl").bytes(),
       -1,
       {{2, 2066}, {1, 2067}, {2, 2069}, {1, 2076}, {1, 2077}, {1, 2078}, {1, 2079}, {2, 2088}, {12, 2089}}},
      {"code kind 1 (Aztec)",
       StreamBuilder().Code("AZ", 1, {4, 1, 0}, "x").bytes(),
       -1,
       {{2, 2066}, {1, 2067}, {2, 2069}, {1, 2076}, {1, 2077}, {1, 2078}, {1, 2079}, {2, 2088}, {1, 2089}}},
      {"code kind 3 (PDF417)",
       StreamBuilder().Code("P4", 3, {2, 3, 0, 5, 4, 1}, "abc").bytes(),
       -1,
       {{2, 2066},
        {1, 2067},
        {2, 2069},
        {1, 2076},
        {1, 2082},
        {1, 2083},
        {1, 2084},
        {1, 2085},
        {1, 2086},
        {1, 2087},
        {2, 2088},
        {3, 2089}}},
      {"code kind 4 (Data Matrix)",
       StreamBuilder().Code("DM", 4, {3, 0}, "abc").bytes(),
       -1,
       {{2, 2066}, {1, 2067}, {2, 2069}, {1, 2076}, {1, 2080}, {1, 2081}, {2, 2088}, {3, 2089}}},
      {"code kind 5 (Code 128)",
       StreamBuilder().Code("C128", 5, {}, "12345").bytes(),
       -1,
       {{2, 2066}, {1, 2067}, {4, 2069}, {1, 2076}, {2, 2088}, {5, 2089}}},
      {"summary layout 0 (code -1)", summary(layout0), -1, layout0},
      {"summary layout 0 (code 0)", summary(layout0), 0, layout0},
      {"summary layout 1 (code 1)", summary(layout1), 1, layout1},
      {"summary layout 2 (code 3)", summary(layout2), 3, layout2},
      {"summary layout 2 (code 9)", summary(layout2), 9, layout2},
      {"summary layout 3 (code 4)", summary(layout3), 4, layout3},
      {"summary layout 4 (code 12)", summary(layout4), 12, layout4},
      {"summary layout 4 (code 38)", summary(layout4), 38, layout4},
      {"summary layout 5 (code 14)", summary(layout5), 14, layout5},
      {"summary layout 5 (code 33)", summary(layout5), 33, layout5},
      {"summary layout 5 (code 22)", summary(layout5t), 22, layout5t},
      {"summary layout 5 (code 26)", summary(layout5t), 26, layout5t},
      {"summary layout 5 (code 31)", summary(layout5t), 31, layout5t},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Total starts at 1 for the record byte; the assert makes sure the widths in the table add up
    // to what the builder produced.
    size_t total = 1;
    for (const Field& f : c.fields) total += f.width;
    ASSERT_EQ(total, c.record.size()) << "fixture fields do not add up";
    // Whole: decodes, and the next record starts right after it.
    std::vector<uint8_t> whole = c.record;
    const std::vector<uint8_t> tail = StreamBuilder().Time(99).bytes();
    whole.insert(whole.end(), tail.begin(), tail.end());
    // Framed is a 10-byte 'D', the record and a time stamp, so the time stamp found at offset 10 +
    // record size proves that the decoder read exactly the record's bytes.
    std::vector<uint8_t> framed = StreamBuilder().Doc(0, 0, 1).bytes();
    framed.insert(framed.end(), whole.begin(), whole.end());
    const Result ok = Decode(framed, c.deviceCode);
    ASSERT_EQ(ok.rc, 0);
    ASSERT_FALSE(ok.docs.empty());
    EXPECT_EQ(ok.docs.back().lines.back().type, 'B');
    EXPECT_EQ(ok.docs.back().lines.back().offset, static_cast<int64_t>(10 + c.record.size()));
    // Cut after every byte of it.
    size_t at = 1;
    for (const Field& f : c.fields) {
      for (size_t k = 0; k < f.width; ++k) {
        const Result cut = Decode(Cut(c.record, at + k), c.deviceCode);
        EXPECT_EQ(cut.rc, f.code) << "cut after " << at + k << " bytes";
      }
      at += f.width;
    }
  }
}

TEST(FileDecoder, TextLengthsUpTo128AreRead) {
  const std::string t128(128, 'x'), t129(129, 'x');
  struct Case {
    const char* name;
    std::vector<uint8_t> ok, tooLong;
    int code;
  };
  // 128 bytes is the longest text, label or graphic name that is read; 129 fails with the field's
  // own code. The label case puts a text line first so that the item's look-back finds one. The
  // too-long graphic name is built byte by byte with R 200.
  const Case cases[] = {
      {"text line", StreamBuilder().Line(t128).bytes(), StreamBuilder().Line(t129).bytes(), 2064},
      {"item label", StreamBuilder().Line("x").Item(0, t128).bytes(), StreamBuilder().Item(0, t129).bytes(),
       2003},
      {"graphic name", StreamBuilder().BitmapRef(t128, 0, 0, 0).bytes(),
       StreamBuilder().U8('l').U16(200).Str(t129).Fill(6, 0).bytes(), 2068},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.ok).rc, 0);
    EXPECT_EQ(Decode(c.tooLong).rc, c.code);
  }
}

// ---------------------------------------------------------------------------
// Summary records

namespace {

// A summary body with recognisable values: number 0x0102, time 0x11223344,
// currency "pln", rates 23,00 8,00 5,00 0 exempt inactive inactive; receipt
// block TO[i] = i+1 (0,0i), CO 5, CC 1, CA 9,99; invoice block TO[0] 1,00,
// CO 2; CH 0x01020304; then the layout's tail.
std::vector<uint8_t> SummaryRecord(int layout, int code) {
  StreamBuilder b;
  // 'E', number 0x0102, a 4-byte value that no test checks, time 0x11223344 and lower-case "pln",
  // which comes back upper-cased.
  b.U8('E').U16(0x0102).U32(0xAABBCCDD).U32(0x11223344).Raw("pln");
  for (unsigned r : {0x2300u, 0x0800u, 0x0500u, 0u, 0xEEEEu, 0xFFFFu, 0xFFFFu}) b.U16(r);
  // Seven 6-byte amounts whose last byte is i + 1, so TO[i][5] == i + 1.
  for (int i = 0; i < 7; ++i) b.Fill(5, 0).U8(i + 1);
  b.U16(5).U16(1).Raw(std::string("\0\0\0\0\x09\x99", 6));
  // Only layouts 0, 4 and 5 have the invoice block: TO[0] = 00 00 00 00 01 00 (1,00), then CO 2,
  // CC 0 and a zero CA.
  if (layout == 0 || layout >= 4) {
    b.Fill(4, 0).U8(1).U8(0).Fill(36, 0);
    b.U16(2).U16(0).Fill(6, 0);
  }
  b.U32(0x01020304);
  // Device codes 22, 26 and 31 read layout 5 with the ticket tail: two 2-byte values and 40 bytes
  // that are passed over.
  const bool ticket = code == 22 || code == 26 || code == 31;
  switch (layout) {
    case 1:
      b.U16(40).Raw(std::string("\0\0\0\0\x01\x50", 6));
      break;
    case 2:
      b.U16(6);
      break;
    case 3:
      b.U16(41).Fill(5, 0).U8(0x33).Fill(36, 0);
      break;
    case 4:
      b.U32(100).U32(200);
      break;
    case 5:
      if (ticket)
        b.U16(3).U16(12).Fill(40, 0xEE);
      else
        b.U16(42).Fill(5, 0).U8(0x44).Fill(36, 0);
      // 0xFFFFFFFE comes back as extraValue2 -2, so the value is read as a signed 32-bit number.
      b.U32(300).U32(0xFFFFFFFE);
      break;
  }
  return b.bytes();
}

}  // namespace

TEST(FileDecoder, SummaryLayoutsReadTheirFields) {
  struct Case {
    int code, layout;
    int FA, FX, MO, TX, QU, RC, TT, TW, extra1, extra2, invoiceCO;
    uint8_t thirdTo0, pa5;
  };
  // FA, FX, MO and TX are not in the bytes: codes 14 and 15 give identical records yet FA and FX
  // differ. They follow from the device code alone, and extra values a layout lacks stay -1.
  const Case cases[] = {
      // code layout FA FX MO TX  QU RC TT TW  extra1 extra2 FV.CO third PA
      {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 2, 0, 0},
      {1, 1, 1, 0, 0, 0, 40, 0, 0, 0, -1, -1, 0, 0, 0x50},
      {3, 2, 0, 0, 1, 0, 0, 6, 0, 0, -1, -1, 0, 0, 0},
      {4, 3, 1, 1, 0, 0, 41, 0, 0, 0, -1, -1, 0, 0x33, 0},
      {20, 4, 0, 0, 0, 0, 0, 0, 0, 0, 100, 200, 2, 0, 0},
      {14, 5, 0, 0, 0, 0, 42, 0, 0, 0, 300, -2, 2, 0x44, 0},
      {15, 5, 1, 1, 0, 0, 42, 0, 0, 0, 300, -2, 2, 0x44, 0},
      {18, 5, 1, 1, 0, 0, 42, 0, 0, 0, 300, -2, 2, 0x44, 0},
      {22, 5, 0, 0, 0, 1, 0, 0, 12, 3, 300, -2, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_EQ(documentFileDecoder::SummaryLayout(c.code), c.layout);
    StreamBuilder s;
    s.Doc(3, 500, 77).Append(SummaryRecord(c.layout, c.code));
    const Result r = Decode(s.bytes(), c.code);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.docs.size(), 1u);
    EXPECT_EQ(r.docs[0].number, 0x0102);  // the report number replaces the 'D' number
    EXPECT_EQ(r.docs[0].time, 500u);      // but not its time
    EXPECT_EQ(r.docs[0].length, static_cast<int64_t>(s.size()));
    const documentLine* e = FindType(r.docs[0], kRecSummary);
    ASSERT_NE(e, nullptr);
    // The summary follows the 10-byte 'D', so it sits at offset 10.
    EXPECT_EQ(e->offset, 10);
    EXPECT_EQ(e->number, 0x0102);
    EXPECT_EQ(e->time, 0x11223344u);
    EXPECT_EQ(e->currency, "PLN");
    ASSERT_TRUE(e->rates.has_value());
    EXPECT_EQ((*e->rates)[0], 0x2300);
    EXPECT_EQ((*e->rates)[4], 0xEEEE);
    EXPECT_EQ(e->closingValue, 0x01020304);
    ASSERT_TRUE(e->receiptTotals && e->invoiceTotals && e->thirdTotals);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(e->receiptTotals->TO[i][5], i + 1);
    EXPECT_EQ(e->receiptTotals->CO, 5);
    EXPECT_EQ(e->receiptTotals->CC, 1);
    EXPECT_EQ(e->receiptTotals->CA, (BcdAmount6{0, 0, 0, 0, 0x09, 0x99}));
    EXPECT_EQ(e->invoiceTotals->CO, c.invoiceCO);
    EXPECT_EQ(e->invoiceTotals->TO[0][4], c.invoiceCO ? 1 : 0);
    EXPECT_EQ(e->thirdTotals->TO[0][5], c.thirdTo0);
    EXPECT_EQ(e->thirdTotals->CO, 0);
    EXPECT_EQ(e->FA, c.FA);
    EXPECT_EQ(e->FX, c.FX);
    EXPECT_EQ(e->MO, c.MO);
    EXPECT_EQ(e->TX, c.TX);
    EXPECT_EQ(e->QU, c.QU);
    EXPECT_EQ(e->RC, c.RC);
    EXPECT_EQ(e->TT, c.TT);
    EXPECT_EQ(e->TW, c.TW);
    EXPECT_EQ(e->extraValue1, c.extra1);
    EXPECT_EQ(e->extraValue2, c.extra2);
    EXPECT_EQ(e->PA[5], c.pa5);
  }
}

// With no layout for the code, the summary is only its record byte, so the next byte starts the
// time stamp at 10 + 1 = 11 and the 'D' number 9 stays.
TEST(FileDecoder, SummaryWithoutALayoutIsItsRecordByteAlone) {
  for (int code : {2, 5, 8, 10, 11, 27, 35, 37, 39, 256, -2, -100}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(documentFileDecoder::SummaryLayout(code), -1);
    StreamBuilder s;
    s.Doc(3, 0, 9).U8('E').Time(12345);
    const Result r = Decode(s.bytes(), code);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.docs.size(), 1u);
    EXPECT_EQ(FindType(r.docs[0], kRecSummary), nullptr);
    EXPECT_EQ(r.docs[0].lines.back().type, 'B');
    EXPECT_EQ(r.docs[0].lines.back().offset, 11);
    EXPECT_EQ(r.docs[0].number, 9);
  }
}

// The currency is bytes 11 to 13 after 'E', number, 4-byte value and time; the zero at 13 ends it,
// and "eu" comes back upper-cased as "EU".
TEST(FileDecoder, CurrencyEndsAtAZeroByte) {
  std::vector<uint8_t> rec = SummaryRecord(2, 3);
  rec[11] = 'e';
  rec[12] = 'u';
  rec[13] = 0;
  const Result f = Decode(StreamBuilder().Doc(3, 0, 1).Append(rec).bytes(), 3);
  ASSERT_EQ(f.docs.size(), 1u);
  EXPECT_EQ(FindType(f.docs[0], kRecSummary)->currency, "EU");
}

// ---------------------------------------------------------------------------
// Items: look-back and continuation

TEST(FileDecoder, ItemTakesTheLinesFromTheOneThatStartsWithItsLabel) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string label;
    std::string text;
  };
  // The label is matched without regard to case, including Windows-1250 letters, and control codes
  // before the name are skipped. An ESC at the end of a line takes the line end, so "SER" and the
  // next line join without a newline. Empty lines at the end are dropped, empty lines in between
  // are kept, and with no match the item takes all the recent lines.
  const Case cases[] = {
      {"newest line", {"HEADER", "Chleb 1 x 3,50  3,50 A"}, "CHLEB", "Chleb 1 x 3,50  3,50 A"},
      {"second newest and newest",
       {"HEADER", "Mleko 3,2%", "  1 x 2,50  2,50 B"},
       "mleko",
       "Mleko 3,2%\n  1 x 2,50  2,50 B"},
      {"control codes before the name", {"X", kEsc + "!" + "SER", "  1 x 9"}, "SER", "SER\n  1 x 9"},
      {"control code ending a line takes the line end", {"X", "SER" + kEsc, "  1 x 9"}, "SER", "SER  1 x 9"},
      {"label split over two lines",
       {"X", "WODA MINE", "RALNA 1,5L"},
       "WODA MINERALNA",
       "WODA MINE\nRALNA 1,5L"},
      {"no line matches: all recent lines", {"AAA", "BBB"}, "ZZZ", "AAA\nBBB"},
      {"empty newest lines are dropped", {"ROGAL 1,20", "", ""}, "ROGAL", "ROGAL 1,20"},
      {"empty line in between is kept", {"BULKA", "", "  2 x 0,60"}, "BULKA", "BULKA\n\n  2 x 0,60"},
      {"Polish letters upper-cased",
       {"X", StringToCp1250(wxString::FromUTF8("żółty ser"))},
       StringToCp1250(wxString::FromUTF8("ŻÓŁTY")),
       StringToCp1250(wxString::FromUTF8("żółty ser"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamBuilder s;
    s.Doc(1, 0, 1);
    for (const std::string& l : c.lines) s.Line(l);
    s.Item(3, c.label);
    const Result r = Decode(s.bytes());
    ASSERT_EQ(r.rc, 0);
    const documentLine* item = FindType(r.docs.at(0), kRecItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, Cp1250ToString(c.text));
    EXPECT_EQ(item->label, Cp1250ToString(c.label));
    EXPECT_EQ(item->vatIndex, 3);
    // The label keeps its own case, the item keeps its VAT index and it starts in continuation
    // state 1.
    EXPECT_EQ(item->continuationState, 1);
  }
}

TEST(FileDecoder, ItemWithoutANewLineWarnsAndTakesTheLastLine) {
  StreamBuilder s;
  // The second item has no new text line since the first, so the decoder logs one warning with its
  // label and uses the last line again.
  s.Doc(1, 0, 1).Line("JAJKA 10 x 0,80").Item(0, "JAJKA").Item(0, "JAJKA M");
  CaptureLog log;
  const Result r = Decode(s.bytes());
  ASSERT_EQ(r.rc, 0);
  const documentLine* second = FindType(r.docs[0], kRecItem, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->text, "JAJKA 10 x 0,80");
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].first, wxLOG_Warning);
  EXPECT_EQ(log.messages[0].second, "Nie znaleziono linii startowej dla JAJKA M");
}

TEST(FileDecoder, ContinuationLinesAttachToTheItemUntilOneDoesNot) {
  StreamBuilder s;
  s.Doc(1, 0, 1).Line("KAWA 1 x 20,00").Item(0, "KAWA");
  // " RABAT 10%" joins in state 1 and "  -2,00" in state 2. The ESC codes are taken out of the
  // third line, leaving "  wide", which is indented and joins. "NEXT" ends the continuation with
  // state 0, so "  late" stays out.
  s.Line(" RABAT 10%").Line("  -2,00").Line(kEsc + "!  " + kEsc + "Bwide").Line("NEXT").Line("  late");
  const Result r = Decode(s.bytes());
  const documentLine* item = FindType(r.docs.at(0), kRecItem);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text, "KAWA 1 x 20,00\n RABAT 10%\n  -2,00\n  wide");
  EXPECT_EQ(item->continuationState, 0);

  // State 1 takes lines naming a discount or a mark-up wherever the word
  // stands; state 2 takes only lines indented by two blanks.
  struct Case {
    std::vector<std::string> after;
    std::string text;
  };
  // In state 1 a line starting with one blank, or naming "rabat" or "narzut" in any case, joins;
  // after that only two-blank indents join, so " B" and the second "rabat" stay out.
  const Case cases[] = {
      {{"narzut 5%"}, "KAWA\nnarzut 5%"},
      {{kEsc + "! X"}, "KAWA\n X"},
      {{" A", " B"}, "KAWA\n A"},
      {{"Rabat", "  x", "rabat"}, "KAWA\nRabat\n  x"},
      {{"SUMA"}, "KAWA"},
  };
  for (const Case& c : cases) {
    StreamBuilder t;
    t.Doc(1, 0, 1).Line("KAWA").Item(0, "KAWA");
    for (const std::string& l : c.after) t.Line(l);
    EXPECT_EQ(FindType(Decode(t.bytes()).docs.at(0), kRecItem)->text, Cp1250ToString(c.text));
  }
}

TEST(FileDecoder, CancellationEndsTheItemsContinuation) {
  StreamBuilder s;
  // The cancellation stops the continuation, so "  ANULOWANO" does not join. It sets cancelled to
  // 1 and its 4-byte value, 9, becomes the document time.
  s.Doc(1, 0, 1).Line("KAWA").Item(0, "KAWA").Cancel(9).Line("  ANULOWANO");
  const Result r = Decode(s.bytes());
  EXPECT_EQ(FindType(r.docs.at(0), kRecItem)->text, "KAWA");
  EXPECT_EQ(r.docs[0].cancelled, 1);
  EXPECT_EQ(r.docs[0].time, 9u);
  // A later item takes continuation lines again.
  StreamBuilder t;
  t.Doc(1, 0, 1).Line("KAWA").Item(0, "KAWA").Cancel(9).Line("HERBATA").Item(0, "HERBATA").Line(" RABAT");
  EXPECT_EQ(FindType(Decode(t.bytes()).docs.at(0), kRecItem, 1)->text, "HERBATA\n RABAT");
}

TEST(FileDecoder, UndefinedWindows1250BytesAreKept) {
  // 0x81 and 0x98 have no character in Windows-1250; they must not empty the
  // text they stand in.
  StreamBuilder s;
  s.Doc(1, 0, 1)
      .Line(
          "A\x81"
          "B\x98")
      .Item(0, "A\x81");
  const Result r = Decode(s.bytes());
  ASSERT_EQ(r.rc, 0);
  const documentLine* item = FindType(r.docs[0], kRecItem);
  // Two characters of label and four of text: each undefined byte maps to one character and
  // converts back to the same byte.
  EXPECT_EQ(item->label.length(), 2u);
  EXPECT_EQ(item->text.length(), 4u);
  EXPECT_EQ(StringToCp1250(item->text),
            "A\x81"
            "B\x98");
}

// Long runs stay linear: with a quadratic look-back or continuation these
// take minutes instead of milliseconds and the test times out.
TEST(FileDecoder, LongRunsOfTextLinesDecodeInOnePass) {
  const int n = 60000;
  StreamBuilder s;
  s.Doc(1, 0, 1);
  // No line holds the first item's label, so it takes all n lines of the document (n - 1
  // newlines). The second item matches "KONIEC" and takes the n indented lines that follow (n
  // newlines), ending in state 2.
  for (int i = 0; i < n; ++i) s.Line("LINIA OPISU TOWARU NUMER " + std::to_string(i));
  s.Item(0, "NIE MA TAKIEJ LINII");
  s.Line("KONIEC").Item(0, "KONIEC");
  for (int i = 0; i < n; ++i) s.Line("  DALSZY CIAG OPISU " + std::to_string(i));
  const Result r = Decode(s.bytes(), -1, -1, -1, 0, /*keepText=*/false);
  ASSERT_EQ(r.rc, 0);
  const documentLine* first = FindType(r.docs.at(0), kRecItem);
  EXPECT_EQ(std::count(first->text.begin(), first->text.end(), '\n'), n - 1);
  const documentLine* second = FindType(r.docs[0], kRecItem, 1);
  EXPECT_EQ(std::count(second->text.begin(), second->text.end(), '\n'), n);
  EXPECT_EQ(second->continuationState, 2);
}

// ---------------------------------------------------------------------------
// Graphics

TEST(FileDecoder, GraphicsReadTheirPartsAndTheNextRecordFollowsR) {
  StreamBuilder s;
  s.Doc(1, 0, 1);
  // 10 x 2 with 2 bytes per row: row 0 (0xFF, 0xC0) sets columns 0 to 9, and row 1 (0x00, 0x40)
  // sets only column 9.
  s.Bitmap("LOGO", 10, 2, {0xFF, 0xC0, 0x00, 0x40});
  s.BitmapRef("LOGO", 3, 4, 0x01020304);
  // QR parameters are module 5 and ECC 2; for PDF417 they are module 2, ECC 1, then columns 6, row
  // height 3 and rotation 1. The 0xAA parts are not checked.
  s.Code("QR", 2, {5, 2, 0xAA}, "https://example.pl");
  s.Code("PDF", 3, {2, 1, 0xAA, 6, 3, 1}, "abc");
  s.Code("DM", 4, {7, 0xAA}, "dm");
  s.Code("C128", 0, {}, "");
  // R larger than the parts: the bytes in between are passed over.
  s.U8('l').U16(1 + 2 + 1 + 1 + 6 + 5).Str("X").U8(1).U8(2).U32(3).Raw("\xff\xff\xff\xff\xff");
  s.Time(42);
  const Result r = Decode(s.bytes());
  ASSERT_EQ(r.rc, 0);
  const auto& lines = r.docs.at(0).lines;
  ASSERT_EQ(lines.size(), 9u);
  const documentLine& bmp = lines[1];
  EXPECT_EQ(bmp.type, kRecBitmap);
  EXPECT_EQ(bmp.graphicName, "LOGO");
  EXPECT_EQ(bmp.bitmapWidth, 10u);
  EXPECT_EQ(bmp.bitmapHeight, 2u);
  EXPECT_EQ(bmp.bitmapBytes, (std::vector<uint8_t>{0xFF, 0xC0, 0x00, 0x40}));
  EXPECT_TRUE(bmp.BitmapPixel(9, 0));
  EXPECT_TRUE(bmp.BitmapPixel(9, 1));
  EXPECT_FALSE(bmp.BitmapPixel(8, 1));
  const documentLine& ref = lines[2];
  EXPECT_EQ(ref.refValue1, 3);
  EXPECT_EQ(ref.refValue2, 4);
  EXPECT_EQ(ref.refOffset, 0x01020304u);
  const documentLine& qr = lines[3];
  EXPECT_EQ(qr.codeKind, 2);
  EXPECT_EQ(qr.moduleSize, 5);
  EXPECT_EQ(qr.eccLevel, 2);
  EXPECT_EQ(std::string(qr.codeData.begin(), qr.codeData.end()), "https://example.pl");
  const documentLine& pdf = lines[4];
  EXPECT_EQ(pdf.codeKind, 3);
  EXPECT_EQ(pdf.moduleSize, 2);
  EXPECT_EQ(pdf.eccLevel, 1);
  EXPECT_EQ(pdf.columns, 6);
  EXPECT_EQ(pdf.rowHeight, 3);
  EXPECT_EQ(pdf.rotation, 1);
  EXPECT_EQ(lines[5].codeKind, 4);
  EXPECT_EQ(lines[5].moduleSize, 7);
  // For Data Matrix the second parameter, 0xAA, does not become the ECC level, which stays 0.
  EXPECT_EQ(lines[5].eccLevel, 0);
  EXPECT_EQ(lines[6].codeKind, 0);
  EXPECT_TRUE(lines[6].codeData.empty());
  EXPECT_EQ(lines[8].type, 'B');
  EXPECT_EQ(lines[8].time, 42u);
}

TEST(FileDecoder, TheRecordAfterAGraphicStartsRBytesAfterItsRecordByte) {
  // Whatever the name and the part used up: an R that ends inside the record
  // makes the decoder read the rest of it again as records.
  struct Case {
    const char* story;
    StreamBuilder graphic;       // the graphic record and what it holds
    std::vector<uint8_t> types;  // record types of the document after its 'D'
  };
  // R = 3: the name length byte 'B' (66) is read again as a time record, the
  // name and the 'l' part as 31 + 3 empty text lines.
  StreamBuilder r3;
  // The name length byte is 'B' (66): U32(7) and 31 pairs give the 4 + 62 name bytes, and three
  // more pairs give the 6 bytes of parts. Read again, these are a time stamp of 7 and 34 empty
  // text lines.
  r3.U8('l').U16(3).U8('B').U32(7);
  for (int i = 0; i < 31; ++i) r3.U8(0x0A).U8(0);
  r3.U8(0x0A).U8(0).U8(0x0A).U8(0).U8(0x0A).U8(0);
  // R up to the code data: the code data are read again as a receipt number.
  StreamBuilder data;
  // R = 9 covers record byte, R, name length, "QR", kind 5 and the data length, so the 5 data
  // bytes ('H' and U32 99) are read again as a receipt number.
  data.U8('b').U16(1 + 2 + 1 + 2 + 1 + 2).Str("QR").U8(5).U16(5).U8('H').U32(99);
  // R inside a bitmap's rows: they hold a cancellation.
  StreamBuilder rows;
  // Width 48 makes a 6-byte row: 0x01, 'C' and U32 5. R = 10 lands on the 'C', which is read again
  // as a cancellation.
  rows.U8('i').U16(1 + 2 + 1 + 1 + 4 + 1).Str("L").U16(48).U16(1).U8(0x01).U8('C').U32(5);
  const Case cases[] = {
      {"R = 3 reads the name length again", r3,
       [] {
         std::vector<uint8_t> t{kRecBitmapRef, kRecTime};
         t.insert(t.end(), 34, kRecText);
         return t;
       }()},
      {"R ends where the code data begin", data, {kRecCode, kRecReceiptNumber}},
      {"R ends inside the bitmap rows", rows, {kRecBitmap, kRecCancel}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    StreamBuilder s;
    s.Doc(1, 0, 1).Append(c.graphic.bytes()).Time(42);
    const Result r = Decode(s.bytes());
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.docs.size(), 1u);
    const auto& lines = r.docs[0].lines;
    std::vector<uint8_t> types;
    for (size_t i = 1; i + 1 < lines.size(); ++i) types.push_back(lines[i].type);
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(lines.back().type, kRecTime);
    EXPECT_EQ(lines.back().time, 42u);
    // Graphics and re-read records stay inside the one document, which runs to the end of the
    // stream.
    EXPECT_EQ(r.docs[0].length, static_cast<int64_t>(s.size()));
  }
  // The graphic itself is read in full from its own bytes.
  StreamBuilder s;
  s.Doc(1, 0, 1).Append(data.bytes());
  const Result r = Decode(s.bytes());
  ASSERT_EQ(r.rc, 0);
  const documentLine* code = FindType(r.docs.at(0), kRecCode);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->graphicName, "QR");
  // The code data hold 'H' then 0, 0, 0, 99, so the builder writes U32 values most significant
  // byte first and the receipt number reads them the same way.
  EXPECT_EQ(code->codeData, (std::vector<uint8_t>{'H', 0, 0, 0, 99}));
  EXPECT_EQ(FindType(r.docs[0], kRecReceiptNumber)->number, 99);
}

TEST(FileDecoder, GraphicOfRBelow3EndsWith2090) {
  // R below 3 would start the next record on the record byte (R = 0: for
  // ever) or inside R.
  for (unsigned r : {0u, 1u, 2u}) {
    SCOPED_TRACE(r);
    StreamBuilder s;
    // The graphic is read, then R below 3 ends decoding with kDecodeGraphicMove, and the
    // unfinished second document is dropped.
    s.Doc(1, 0, 1).Line("x").Doc(1, 0, 2).U8('l').U16(r).Str("AB").U8(0).U8(0).U32(0);
    const Result res = Decode(s.bytes());
    EXPECT_EQ(res.rc, kDecodeGraphicMove);
    EXPECT_EQ(res.docs.size(), 1u);
  }
  // A part that runs past the data still ends decoding with its own code.
  StreamBuilder s;
  // Width 8 and height 4 need 4 row bytes but only 1 follows, so 2072 is reported before R = 2 is
  // checked.
  s.Doc(1, 0, 1).U8('i').U16(2).Str("AB").U16(8).U16(4).U8(0);
  EXPECT_EQ(Decode(s.bytes()).rc, 2072);
}

TEST(FileDecoder, GraphicRunningPastTheEndCompletesTheDocumentAtTheEnd) {
  StreamBuilder s;
  // R 60000 points beyond the data; the document is completed at the end of the stream with result
  // 0.
  s.Doc(1, 0, 1).U8('l').U16(60000).Str("A").U8(0).U8(0).U32(0);
  const Result r = Decode(s.bytes());
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.docs.size(), 1u);
  EXPECT_EQ(r.docs[0].length, static_cast<int64_t>(s.size()));
}

TEST(FileDecoder, BitmapLargerThanTheBytesPresentIsRefusedBeforeAllocating) {
  // 65535 x 65535 would be half a gigabyte of bitmap; only four bytes follow.
  StreamBuilder s;
  // Rows of 65535 pixels take 8192 bytes, times 65535 rows; with four bytes present the bitmap
  // fails with 2072.
  s.U8('i').U16(100).Str("BIG").U16(65535).U16(65535).Fill(4, 0xFF);
  EXPECT_EQ(Decode(s.bytes()).rc, 2072);
  StreamBuilder empty;
  // Width 0 gives (0 + 7) / 8 = 0 bytes per row, so no rows are read, and R = 9 lands on the time
  // stamp.
  empty.U8('i').U16(9).Str("Z").U16(0).U16(500).Time(1);  // width 0: no bytes
  EXPECT_EQ(Decode(empty.bytes()).rc, 0);
}

TEST(FileDecoder, StopAfterGraphicReturnsTheRecordAsADocument) {
  StreamBuilder s;
  s.Doc(1, 0, 1).Line("LOGO:");
  const size_t at = s.size();
  s.Bitmap("LOGO", 8, 2, {0x81, 0x42});
  const size_t after = s.size();
  s.Line("more").Doc(1, 0, 2);

  // From the bitmap's own offset: no 'D' before it.
  const Result r = Decode(s.bytes(), -1, at, -1, 1, false);
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.docs.size(), 1u);
  ASSERT_GE(r.docs[0].lines.size(), 1u);
  EXPECT_EQ(r.docs[0].lines[0].type, kRecBitmap);
  EXPECT_EQ(r.docs[0].lines[0].bitmapBytes, (std::vector<uint8_t>{0x81, 0x42}));
  EXPECT_EQ(r.docs[0].start, static_cast<int64_t>(at));
  EXPECT_EQ(r.docs[0].length, static_cast<int64_t>(after - at));

  // From the document start: the document ends after its first graphic.
  const Result d = Decode(s.bytes(), -1, -1, -1, 1, true);
  ASSERT_EQ(d.docs.size(), 1u);
  EXPECT_EQ(d.docs[0].start, 0);
  EXPECT_EQ(d.docs[0].length, static_cast<int64_t>(after));
  EXPECT_EQ(d.docs[0].lines.back().type, kRecBitmap);
}

// ---------------------------------------------------------------------------
// The file interface

TEST(FileDecoder, DecodeFileReportsPositionsInTheFile) {
  testsupport::TempDir dir;
  StreamBuilder s;
  s.Doc(1, 0, 1).Line("one");
  const size_t second = s.size();
  s.Doc(2, 0, 2).Line("two").Item(0, "two");
  const size_t third = s.size();
  s.Doc(3, 0, 3);
  testsupport::WriteFileBytes(dir / "0001.day", s.bytes());

  documentFileDecoder decoder;
  decoder.keepTextLines = true;
  // Offsets and lengths are in file positions, so the first text record of the second document is
  // at second + 10.
  ASSERT_EQ(decoder.DecodeFile(dir / "0001.day", second, third - second, -1, 0), 0);
  ASSERT_EQ(decoder.documents.size(), 1u);
  const decodedDocument& d = decoder.documents[0];
  EXPECT_EQ(d.number, 2);
  EXPECT_EQ(d.start, static_cast<int64_t>(second));
  EXPECT_EQ(d.length, static_cast<int64_t>(third - second));
  EXPECT_EQ(d.lines[1].offset, static_cast<int64_t>(second + 10));

  documentFileDecoder whole;
  ASSERT_EQ(whole.DecodeFile(dir / "0001.day", -1, -1, -1, 0), 0);
  ASSERT_EQ(whole.documents.size(), 3u);
  EXPECT_EQ(whole.documents[2].length, static_cast<int64_t>(s.size() - third));
}

TEST(FileDecoder, DecodeFileFailures) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "0002.day", StreamBuilder().Doc(1, 0, 1).bytes());
  struct Case {
    const char* name;
    std::string path;
    int64_t offset;
    int code;
    size_t docs;
  };
  // A directory cannot be opened like a missing file. The file is 10 bytes, so offset 11 is
  // refused, offset 10 decodes nothing with result 0, and offset 0 decodes the one document.
  const Case cases[] = {
      {"missing file", dir / "0003.day", -1, kDecodeCannotOpen, 0},
      {"directory", dir.path(), -1, kDecodeCannotOpen, 0},
      {"offset beyond the end", dir / "0002.day", 11, kDecodeBadOffset, 0},
      {"offset at the end: nothing to decode", dir / "0002.day", 10, 0, 0},
      {"offset 0 is the start", dir / "0002.day", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    documentFileDecoder decoder;
    EXPECT_EQ(decoder.DecodeFile(c.path, c.offset, -1, -1, 0), c.code);
    EXPECT_EQ(decoder.documents.size(), c.docs);
  }
}
