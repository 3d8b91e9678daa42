// documentFileDecoder: the record stream of a daily-report file to documents.
//
// Decoding state: the current document (reset at the start, open from the 'D'
// or 'G' that opened it until the next one that is not joined to it), the
// recent text lines (oldest first; emptied only when an item takes them) and
// the last text line. Records read while no document is open are collected
// but never completed into `documents`.
//
// Summary record 'E', by layout (device codes in SummaryLayout):
//   head (27): number (2), 4 bytes not kept, time (4), currency (3), 7 rates (2 each)
//   totals block (52): 7 x TO (6), CO (2), CC (2), CA (6)
//   0: head, receipt block, invoice block, CH (4)                        135 bytes
//   1: head, receipt block, CH (4), QU (2), PA (6); FA := 1               91
//   2: head, receipt block, CH (4), RC (2); MO := 1                       85
//   3: head, receipt block, CH (4), QU (2), third TO (42); FA, FX := 1   127
//   4: head, receipt block, invoice block, CH (4), extra 1 (4), extra 2 (4)  143
//   5: head, receipt block, invoice block, CH (4), then
//        codes 22, 26, 31: TW (2), TT (2), 40 bytes skipped; TX := 1
//        other codes:      QU (2), third TO (42)
//      then extra 1 (4), extra 2 (4); codes 15 and 18: FA, FX := 1      187
//
// Field codes (a field cut short by the end of the data, or a text length
// above 128):
//   'A' 2001 VAT index, 2002 label length, 2003 length > 128, 2004 label
//   'B'/'C' 2005;  'D' 2006 kind, 2007 time, 2008 number
//   'E' layouts 0, 4, 5: head 2009..2013, receipt block 2014..2017,
//       invoice block 2018..2021, CH 2022; layouts 4, 5: extras 2023, 2024;
//       layout 5: QU 2056, third TO 2057, TW 2107, TT 2108
//   'E' layout 1: head 2023..2027, receipt 2028..2031, CH 2032, QU 2033, PA 2034
//   'E' layout 2: head 2035..2039, receipt 2040..2043, CH 2044, RC 2045
//   'E' layout 3: head 2046..2050, receipt 2051..2054, CH 2055, QU 2056, third TO 2057
//   'F' 2058;  'G' 2059 number, 2060, 2061;  'H' 2062
//   text 2063 length, 2064 length > 128, 2065 bytes
//   graphic 2066 R, 2067 name length, 2068 > 128, 2069 name
//   'i' 2070 width, 2071 height, 2072 bitmap bytes
//   'l' 2073, 2074, 2075 reference offset
//   'b' 2076 kind; kinds 1, 2: 2077..2079; kind 4: 2080, 2081; kind 3: 2082..2087;
//       2088 data length, 2089 data
//   2090 a graphic whose length R is below 3: the next record would start on
//        its record byte or inside R
#include "filedecoder.h"

#include "cp1250.h"

#include <wx/file.h>
#include <wx/log.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Text lines are examined as the Windows-1250 bytes they are stored as and
// converted only where their text is kept. The conversion maps each byte to
// one character, one to one, with ESC and the line end mapping to
// themselves, and Cp1250UpperByte is PolishUpper on a byte: so comparing,
// searching, upper-casing and stripping control pairs from the bytes gives
// what the same on the converted text gives.
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kNewLine = '\n';

const wxString kLineEnd(L"\n");

// A text as it stands in the decoded bytes: `size` bytes of Windows-1250.
struct ByteText {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

bool StartsWith(const ByteText& text, const char* start) {
  const size_t n = std::strlen(start);
  return text.size >= n && std::memcmp(text.data, start, n) == 0;
}

// True when the upper-cased text holds `word` (upper case) at `at`.
bool UpperAt(const ByteText& text, size_t at, const char* word) {
  for (; *word; ++word, ++at)
    if (at >= text.size || Cp1250UpperByte(text.data[at]) != static_cast<uint8_t>(*word)) return false;
  return true;
}

// True when the upper-cased text names a discount or a mark-up: holds
// "RABAT" or "NARZUT".
bool NamesDiscountOrSurcharge(const ByteText& text) {
  for (size_t at = 0; at < text.size; ++at) {
    const uint8_t c = Cp1250UpperByte(text.data[at]);
    if (c == 'R' && UpperAt(text, at, "RABAT")) return true;
    if (c == 'N' && UpperAt(text, at, "NARZUT")) return true;
  }
  return false;
}

// Appends `text` to `out`, converted. Texts are converted into the record
// that keeps them: a wxString is copied even when it is moved.
void AppendText(wxString& out, const ByteText& text) {
  wchar_t chars[256];
  for (size_t from = 0; from < text.size; from += sizeof chars / sizeof chars[0]) {
    const size_t n = std::min(text.size - from, sizeof chars / sizeof chars[0]);
    for (size_t i = 0; i < n; ++i) chars[i] = Cp1250ToUnicode(text.data[from + i]);
    out.append(chars, n);
  }
}

// Appends `text` to `out` with its control pairs left out (StripEscCodes
// keeping line ends: every ESC goes with the byte after it, a lone ESC at the
// end too).
void AppendStripped(wxString& out, const ByteText& text) {
  wchar_t chars[256];
  size_t n = 0;
  for (size_t i = 0; i < text.size; ++i) {
    if (text.data[i] == kEsc) {
      ++i;
      continue;
    }
    chars[n++] = Cp1250ToUnicode(text.data[i]);
    if (n == sizeof chars / sizeof chars[0]) {
      out.append(chars, n);
      n = 0;
    }
  }
  out.append(chars, n);
}

// Bounds-checked big-endian reads over the decoded bytes. A failed read
// consumes nothing. The position may be moved beyond the end; reads there fail.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size, size_t pos) : data_(data), size_(size), pos_(pos) {}

  size_t pos() const { return pos_; }
  size_t size() const { return size_; }
  size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
  void Seek(size_t pos) { pos_ = pos; }

  bool U8(uint8_t& v) {
    if (remaining() < 1) return false;
    v = data_[pos_++];
    return true;
  }
  bool U16(uint16_t& v) {
    if (remaining() < 2) return false;
    v = static_cast<uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    if (remaining() < 4) return false;
    v = uint32_t(data_[pos_]) << 24 | uint32_t(data_[pos_ + 1]) << 16 | uint32_t(data_[pos_ + 2]) << 8 |
        uint32_t(data_[pos_ + 3]);
    pos_ += 4;
    return true;
  }
  bool Bytes(size_t n, const uint8_t*& p) {
    if (remaining() < n) return false;
    p = data_ + pos_;
    pos_ += n;
    return true;
  }
  bool Skip(size_t n) {
    const uint8_t* p;
    return Bytes(n, p);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_;
};

// Field codes of one summary layout's head, receipt block and CH.
struct HeadCodes {
  int number, value, time, currency, rates;
};
struct BlockCodes {
  int to, co, cc, ca;
};

class StreamDecoder {
 public:
  StreamDecoder(std::vector<decodedDocument>& out, bool keepText, int deviceCode, bool stop)
      : out_(out), keepText_(keepText), deviceCode_(deviceCode), stop_(stop) {}

  int Run(const uint8_t* data, size_t size, size_t start, int64_t rangeEnd);

 private:
  int Text(wxString& out, int codeLength, int codeTooLong, int codeBytes);
  int TextBytes(ByteText& out, int codeLength, int codeTooLong, int codeBytes);
  int Head(documentLine& rec, const HeadCodes& c);
  int Block(documentTotals& t, const BlockCodes& c);
  int ThirdTo(documentTotals& t, int code);
  int Summary(documentLine& rec, int layout);
  int Graphic(documentLine& rec, uint8_t recordByte, size_t p, bool& done);
  int Item(size_t p);
  void TextLine(const ByteText& line, size_t p);
  void Continuation(const ByteText& line);
  void LookBack(const wxString& label, const ByteText& labelBytes, wxString& text);

  void Open(size_t p) {
    doc_.open = 1;
    doc_.start = static_cast<int64_t>(p);
  }
  void Complete(size_t e) {
    doc_.length = static_cast<int64_t>(e) - doc_.start;
    lastLineCount_ = doc_.lines.size();
    out_.push_back(std::move(doc_));
    ResetDoc();
  }
  void ResetDoc() {
    doc_.Reset();
    // Room for as many records as the last document had (up to a bound):
    // documents of a file tend to be alike, and a record is large to move.
    doc_.lines.reserve(std::min(lastLineCount_, kReservedLines));
    lastItem_ = -1;
    cancelledAfterItem_ = false;
  }
  bool OutOfRange(size_t p) const { return rangeEnd_ >= 0 && static_cast<int64_t>(p) + 1 >= rangeEnd_; }

  std::vector<decodedDocument>& out_;
  const bool keepText_;
  const int deviceCode_;
  const bool stop_;
  Reader r_{nullptr, 0, 0};
  size_t decodeStart_ = 0;
  int64_t rangeEnd_ = -1;
  decodedDocument doc_;
  size_t lastLineCount_ = 0;  // records of the document completed last
  static constexpr size_t kReservedLines = 256;
  // The recent text lines, oldest first, and the last text line, as they
  // stand in the decoded bytes (valid for the whole run).
  std::vector<ByteText> recent_;
  ByteText lastText_;
  // Work buffers of the look-back, kept for their capacity.
  std::string labelUpper_;
  std::string prefix_;
  std::string accumulated_;
  // Index in doc_.lines of its last 'A' record (-1: none), and whether a 'C'
  // record follows it; so a text line finds its item without a search.
  long lastItem_ = -1;
  bool cancelledAfterItem_ = false;
};

int StreamDecoder::Text(wxString& out, int codeLength, int codeTooLong, int codeBytes) {
  ByteText bytes;
  const int rc = TextBytes(bytes, codeLength, codeTooLong, codeBytes);
  if (rc == 0) out = Cp1250ToString(reinterpret_cast<const char*>(bytes.data), bytes.size);
  return rc;
}

int StreamDecoder::TextBytes(ByteText& out, int codeLength, int codeTooLong, int codeBytes) {
  uint8_t len;
  if (!r_.U8(len)) return codeLength;
  if (len > 128) return codeTooLong;
  const uint8_t* p;
  if (!r_.Bytes(len, p)) return codeBytes;
  out.data = p;
  out.size = len;
  return 0;
}

int StreamDecoder::Head(documentLine& rec, const HeadCodes& c) {
  uint16_t number;
  uint32_t value, time;
  const uint8_t* p;
  if (!r_.U16(number)) return c.number;
  if (!r_.U32(value)) return c.value;
  if (!r_.U32(time)) return c.time;
  if (!r_.Bytes(3, p)) return c.currency;
  const size_t len = std::find(p, p + 3, 0) - p;
  rec.currency = PolishUpper(Cp1250ToString(reinterpret_cast<const char*>(p), len));
  std::array<uint16_t, 7> rates;
  for (uint16_t& rate : rates)
    if (!r_.U16(rate)) return c.rates;
  rec.number = number;
  rec.time = time;
  rec.rates = rates;
  return 0;
}

int StreamDecoder::Block(documentTotals& t, const BlockCodes& c) {
  const uint8_t* p;
  for (auto& to : t.TO) {
    if (!r_.Bytes(6, p)) return c.to;
    std::memcpy(to.data(), p, 6);
  }
  if (!r_.U16(t.CO)) return c.co;
  if (!r_.U16(t.CC)) return c.cc;
  if (!r_.Bytes(6, p)) return c.ca;
  std::memcpy(t.CA.data(), p, 6);
  return 0;
}

int StreamDecoder::ThirdTo(documentTotals& t, int code) {
  const uint8_t* p;
  for (auto& to : t.TO) {
    if (!r_.Bytes(6, p)) return code;
    std::memcpy(to.data(), p, 6);
  }
  return 0;
}

int StreamDecoder::Summary(documentLine& rec, int layout) {
  rec.AllocTotals();
  uint32_t ch;
  uint16_t v16;
  int rc;
  switch (layout) {
    case 0:
    case 4:
    case 5: {
      if ((rc = Head(rec, {2009, 2010, 2011, 2012, 2013}))) return rc;
      if ((rc = Block(*rec.receiptTotals, {2014, 2015, 2016, 2017}))) return rc;
      if ((rc = Block(*rec.invoiceTotals, {2018, 2019, 2020, 2021}))) return rc;
      if (!r_.U32(ch)) return 2022;
      rec.closingValue = static_cast<int32_t>(ch);
      if (layout == 0) return 0;
      if (layout == 5) {
        if (deviceCode_ == 22 || deviceCode_ == 26 || deviceCode_ == 31) {
          if (!r_.U16(v16)) return 2107;
          rec.TW = v16;
          if (!r_.U16(v16)) return 2108;
          rec.TT = v16;
          // 40 bytes are passed over, not read: cut short, they end in the
          // failed read of extra value 1.
          r_.Seek(r_.pos() + 40);
          rec.TX = 1;
        } else {
          if (!r_.U16(v16)) return 2056;
          rec.QU = v16;
          if ((rc = ThirdTo(*rec.thirdTotals, 2057))) return rc;
        }
      }
      uint32_t extra;
      if (!r_.U32(extra)) return 2023;
      rec.extraValue1 = static_cast<int32_t>(extra);
      if (!r_.U32(extra)) return 2024;
      rec.extraValue2 = static_cast<int32_t>(extra);
      if (layout == 5 && (deviceCode_ == 15 || deviceCode_ == 18)) rec.FA = rec.FX = 1;
      return 0;
    }
    case 1: {
      if ((rc = Head(rec, {2023, 2024, 2025, 2026, 2027}))) return rc;
      if ((rc = Block(*rec.receiptTotals, {2028, 2029, 2030, 2031}))) return rc;
      if (!r_.U32(ch)) return 2032;
      rec.closingValue = static_cast<int32_t>(ch);
      if (!r_.U16(v16)) return 2033;
      rec.QU = v16;
      const uint8_t* p;
      if (!r_.Bytes(6, p)) return 2034;
      std::memcpy(rec.PA.data(), p, 6);
      rec.FA = 1;
      return 0;
    }
    case 2: {
      if ((rc = Head(rec, {2035, 2036, 2037, 2038, 2039}))) return rc;
      if ((rc = Block(*rec.receiptTotals, {2040, 2041, 2042, 2043}))) return rc;
      if (!r_.U32(ch)) return 2044;
      rec.closingValue = static_cast<int32_t>(ch);
      if (!r_.U16(v16)) return 2045;
      rec.RC = v16;
      rec.MO = 1;
      return 0;
    }
    case 3: {
      if ((rc = Head(rec, {2046, 2047, 2048, 2049, 2050}))) return rc;
      if ((rc = Block(*rec.receiptTotals, {2051, 2052, 2053, 2054}))) return rc;
      if (!r_.U32(ch)) return 2055;
      rec.closingValue = static_cast<int32_t>(ch);
      if (!r_.U16(v16)) return 2056;
      rec.QU = v16;
      if ((rc = ThirdTo(*rec.thirdTotals, 2057))) return rc;
      rec.FA = rec.FX = 1;
      return 0;
    }
    default:
      assert(false);
      return 0;
  }
}

// Graphic records: R (2), L, name, then the part of the kind. `done` is set
// when the stop-after-graphic rule ended decoding.
int StreamDecoder::Graphic(documentLine& rec, uint8_t recordByte, size_t p, bool& done) {
  uint16_t recordLength;
  if (!r_.U16(recordLength)) return 2066;
  int rc;
  if ((rc = Text(rec.graphicName, 2067, 2068, 2069))) return rc;
  uint8_t b;
  uint16_t v16;
  uint32_t v32;
  const uint8_t* bytes;
  switch (recordByte) {
    case kRecBitmap: {
      if (!r_.U16(v16)) return 2070;
      rec.bitmapWidth = v16;
      if (!r_.U16(v16)) return 2071;
      rec.bitmapHeight = v16;
      // Checked against the bytes present before anything is allocated.
      const size_t count = (size_t(rec.bitmapWidth) + 7) / 8 * rec.bitmapHeight;
      if (!r_.Bytes(count, bytes)) return 2072;
      rec.bitmapBytes.assign(bytes, bytes + count);
      break;
    }
    case kRecBitmapRef:
      if (!r_.U8(b)) return 2073;
      rec.refValue1 = b;
      if (!r_.U8(b)) return 2074;
      rec.refValue2 = b;
      if (!r_.U32(v32)) return 2075;
      rec.refOffset = v32;
      break;
    case kRecCode: {
      if (!r_.U8(b)) return 2076;
      rec.codeKind = b;
      if (rec.codeKind == 1 || rec.codeKind == 2) {
        if (!r_.U8(b)) return 2077;
        rec.moduleSize = b;
        if (!r_.U8(b)) return 2078;
        rec.eccLevel = b;
        if (!r_.Skip(1)) return 2079;
      } else if (rec.codeKind == 3) {
        if (!r_.U8(b)) return 2082;
        rec.moduleSize = b;
        if (!r_.U8(b)) return 2083;
        rec.eccLevel = b;
        if (!r_.Skip(1)) return 2084;
        if (!r_.U8(b)) return 2085;
        rec.columns = b;
        if (!r_.U8(b)) return 2086;
        rec.rowHeight = b;
        if (!r_.U8(b)) return 2087;
        rec.rotation = b;
      } else if (rec.codeKind == 4) {
        if (!r_.U8(b)) return 2080;
        rec.moduleSize = b;
        if (!r_.Skip(1)) return 2081;
      }
      if (!r_.U16(v16)) return 2088;
      if (!r_.Bytes(v16, bytes)) return 2089;
      rec.codeData.assign(bytes, bytes + v16);
      break;
    }
    default:
      assert(false);
  }
  if (stop_) {
    // The record is fetched on its own: complete what was collected, opened
    // by a 'D' or 'G' or not.
    if (!doc_.open) doc_.start = static_cast<int64_t>(decodeStart_);
    doc_.open = 1;
    Complete(r_.pos());
    done = true;
    return 0;
  }
  // The next record starts R bytes after the record byte, whatever the parts
  // used up: a shorter R reads part of this record again as records, a longer
  // one passes over the bytes between. R below 3 would start the next record
  // inside R itself or on this record byte (R = 0: for ever).
  if (recordLength < kGraphicMinLength) return kDecodeGraphicMove;
  r_.Seek(p + recordLength);
  return 0;
}

void StreamDecoder::Continuation(const ByteText& line) {
  if (lastItem_ < 0 || cancelledAfterItem_) return;
  documentLine& item = doc_.lines[static_cast<size_t>(lastItem_)];
  bool continues;
  if (item.continuationState == 1) {
    continues = StartsWith(line, " ") || StartsWith(line, "\x1B! ");
    if (!continues) continues = NamesDiscountOrSurcharge(line);
  } else if (item.continuationState == 2) {
    continues = StartsWith(line, "  ") || StartsWith(line, "\x1B!  ");
  } else {
    return;
  }
  if (continues) {
    // The item's text holds no ESC (it was stripped), so stripping the joined
    // text only strips the new line.
    item.text += kLineEnd;
    AppendStripped(item.text, line);
    item.continuationState = 2;
  } else {
    item.continuationState = 0;
  }
}

void StreamDecoder::TextLine(const ByteText& line, size_t p) {
  lastText_ = line;
  recent_.push_back(line);
  Continuation(line);
  if (keepText_) {
    documentLine& rec = doc_.lines.emplace_back();
    rec.type = kRecText;
    rec.offset = static_cast<int64_t>(p);
    AppendText(rec.text, line);
  }
}

// The printed line(s) of an item: walking the recent lines from the newest,
// the text accumulated so far is "line\nolder-accumulated"; the walk stops at
// the first line that starts with the label, or where the accumulated text
// without control codes and line ends starts with it (upper case on both
// sides). Without a match all recent lines are taken.
//
// Linear in the lines walked: stripping ESC pairs and line ends from
// "line\nrest" gives strip(line) + strip(rest), so only the first
// label-length characters of the stripped text are carried along, and the
// accumulated text is joined once at the end. The result goes to `text`
// (empty).
void StreamDecoder::LookBack(const wxString& label, const ByteText& labelBytes, wxString& text) {
  const size_t n = labelBytes.size;
  labelUpper_.resize(n);
  for (size_t k = 0; k < n; ++k) labelUpper_[k] = static_cast<char>(Cp1250UpperByte(labelBytes.data[k]));
  // The upper-cased start of the stripped accumulated text, at most n bytes.
  prefix_.clear();
  char visible[256];  // a label is at most 128 bytes
  size_t first = 0;
  // Upper-casing keeps every byte in its place and never makes or unmakes an
  // ESC or a line end, so the lines are upper-cased byte by byte as they are
  // compared.
  for (size_t i = recent_.size(); i-- > 0;) {
    const ByteText& line = recent_[i];
    first = i;
    if (line.size >= n) {
      size_t k = 0;
      while (k < n && Cp1250UpperByte(line.data[k]) == static_cast<uint8_t>(labelUpper_[k])) ++k;
      if (k == n) break;
    }
    // The line's first n characters without control pairs and line ends go
    // before the prefix, which keeps its first n.
    size_t got = 0;
    for (size_t k = 0; k < line.size && got < n; ++k) {
      const uint8_t c = Cp1250UpperByte(line.data[k]);
      if (c == kEsc) {
        ++k;  // the pair's second character
        continue;
      }
      if (c == kNewLine) continue;
      visible[got++] = static_cast<char>(c);
    }
    prefix_.insert(0, visible, got);
    if (prefix_.size() > n) prefix_.resize(n);
    if (prefix_.size() == n && prefix_ == labelUpper_) break;
  }
  // Trailing empty lines add nothing: "line\n" is only added before text
  // accumulated so far that is not empty.
  size_t last = recent_.size();
  while (last > first && recent_[last - 1].size == 0) --last;
  accumulated_.clear();
  for (size_t i = first; i < last; ++i) {
    if (i > first) accumulated_ += static_cast<char>(kNewLine);
    accumulated_.append(reinterpret_cast<const char*>(recent_[i].data), recent_[i].size);
  }
  if (accumulated_.empty()) {
    wxLogWarning("Nie znaleziono linii startowej dla %s", label);
    accumulated_.assign(reinterpret_cast<const char*>(lastText_.data), lastText_.size);
  }
  recent_.clear();
  // Control pairs are stripped from the joined text: an ESC that ends a line
  // takes the line end after it.
  text.reserve(accumulated_.size());
  AppendStripped(text, ByteText{reinterpret_cast<const uint8_t*>(accumulated_.data()), accumulated_.size()});
}

// The item record is made in place once its fields have been read: its
// texts are converted straight into it.
int StreamDecoder::Item(size_t p) {
  uint8_t index;
  if (!r_.U8(index)) return 2001;
  int rc;
  ByteText label;
  if ((rc = TextBytes(label, 2002, 2003, 2004))) return rc;
  lastItem_ = static_cast<long>(doc_.lines.size());
  cancelledAfterItem_ = false;
  documentLine& rec = doc_.lines.emplace_back();
  rec.type = kRecItem;
  rec.offset = static_cast<int64_t>(p);
  rec.vatIndex = static_cast<int8_t>(index);
  AppendText(rec.label, label);
  LookBack(rec.label, label, rec.text);
  rec.continuationState = 1;
  return 0;
}

int StreamDecoder::Run(const uint8_t* data, size_t size, size_t start, int64_t rangeEnd) {
  r_ = Reader(data, size, start);
  decodeStart_ = start;
  rangeEnd_ = rangeEnd;
  ResetDoc();
  recent_.clear();
  lastText_ = ByteText();
  const int layout = documentFileDecoder::SummaryLayout(deviceCode_);

  for (;;) {
    const size_t p = std::min(r_.pos(), size);
    uint8_t recordByte;
    if (!r_.U8(recordByte)) break;
    if (recordByte == kRecText) {
      // The most frequent record: kept only as text, and only when asked.
      ByteText line;
      const int rc = TextBytes(line, 2063, 2064, 2065);
      if (rc) return rc;
      TextLine(line, p);
      continue;
    }
    if (recordByte == kRecItem) {
      const int rc = Item(p);
      if (rc) return rc;
      continue;
    }
    // Every other record is made in place in the document once the document
    // it belongs to is the current one; a record cut short ends decoding,
    // and the document in progress is dropped with it.
    const auto newRecord = [this, recordByte, p]() -> documentLine& {
      documentLine& rec = doc_.lines.emplace_back();
      rec.type = recordByte;
      rec.offset = static_cast<int64_t>(p);
      return rec;
    };
    int rc = 0;
    uint8_t b;
    uint16_t v16;
    uint32_t v32;
    switch (recordByte) {
      case kRecTime:
      case kRecCancel: {
        if (!r_.U32(v32)) return 2005;
        newRecord().time = v32;
        doc_.time = v32;
        if (recordByte == kRecCancel) {
          doc_.cancelled = 1;
          if (lastItem_ >= 0) cancelledAfterItem_ = true;
        }
        break;
      }
      case kRecDocument: {
        if (doc_.continued) {
          doc_.continued = 0;
        } else {
          if (doc_.open) Complete(p);
          ResetDoc();
          if (OutOfRange(p)) return 0;
          Open(p);
        }
        documentLine& rec = newRecord();
        if (!r_.U8(b)) return 2006;
        rec.attribute = b;
        if (!r_.U32(v32)) return 2007;
        rec.time = v32;
        if (!r_.U32(v32)) return 2008;
        rec.number = static_cast<int32_t>(v32);
        doc_.type = rec.attribute;
        doc_.number = rec.number;
        doc_.time = rec.time;
        break;
      }
      case kRecContinued: {
        if (doc_.open) Complete(p);
        ResetDoc();
        if (OutOfRange(p)) return 0;
        Open(p);
        doc_.continued = 1;
        documentLine& rec = newRecord();
        if (!r_.U16(v16)) return 2059;
        rec.number = v16;
        if (!r_.Skip(4)) return 2060;
        if (!r_.Skip(1)) return 2061;
        break;
      }
      case kRecReceiptNumber:
        if (!r_.U32(v32)) return 2062;
        newRecord().number = static_cast<int32_t>(v32);
        doc_.number = static_cast<int32_t>(v32);
        break;
      case kRecRates: {
        std::array<uint16_t, 7> rates;
        for (uint16_t& rate : rates)
          if (!r_.U16(rate)) return 2058;
        newRecord().rates = rates;
        break;
      }
      case kRecSummary: {
        if (layout < 0) break;  // no layout: the record is its record byte alone
        documentLine& rec = newRecord();
        if ((rc = Summary(rec, layout))) return rc;
        doc_.number = rec.number;
        break;
      }
      case kRecCode:
      case kRecBitmap:
      case kRecBitmapRef: {
        bool done = false;
        if ((rc = Graphic(newRecord(), recordByte, p, done))) return rc;
        if (done) return 0;
        break;
      }
      default:
        return kDecodeBadRecord;
    }
  }
  if (doc_.open) Complete(std::min(r_.pos(), size));
  return 0;
}

// Reads the bytes of the file from `start` to its end at once; the positions
// before it are never looked at. 0, 1005 (cannot open or read) or 1009 (the
// start lies beyond the end). File errors are result codes, not log lines.
int ReadTail(const wxString& path, int64_t start, std::vector<uint8_t>& bytes) {
  wxLogNull quiet;
  wxFile file;
  if (!wxFile::Exists(path) || !file.Open(path, wxFile::read)) return kDecodeCannotOpen;
  const wxFileOffset fileSize = file.Length();
  if (fileSize < 0) return kDecodeCannotOpen;
  if (start > fileSize) return kDecodeBadOffset;
  if (file.Seek(start) != start) return kDecodeBadOffset;
  const size_t tail = static_cast<size_t>(fileSize - start);
  bytes.resize(tail);
  size_t got = 0;
  while (got < tail) {
    const ssize_t n = file.Read(bytes.data() + got, tail - got);
    if (n == wxInvalidOffset) return kDecodeCannotOpen;
    if (n == 0) break;  // the file shrank since its length was taken
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return 0;
}

}  // namespace

int documentFileDecoder::SummaryLayout(int deviceCode) {
  switch (deviceCode) {
    case -1:
    case 0:
      return 0;
    case 1:
      return 1;
    case 3:
    case 9:
      return 2;
    case 4:
      return 3;
    case 12:
    case 13:
    case 20:
    case 23:
    case 24:
    case 28:
    case 29:
    case 34:
    case 38:
      return 4;
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 21:
    case 22:
    case 25:
    case 26:
    case 30:
    case 31:
    case 32:
    case 33:
      return 5;
    default:
      return -1;
  }
}

int documentFileDecoder::DecodeBuffer(const uint8_t* data, size_t size, int64_t offset, int64_t length,
                                      int deviceCode, int stopAfterGraphic) {
  const int64_t start = offset < 1 ? 0 : offset;
  if (static_cast<uint64_t>(start) > size) return kDecodeBadOffset;
  int64_t rangeEnd = -1;
  if (length > 0) rangeEnd = length > std::numeric_limits<int64_t>::max() - start ? -1 : start + length;
  StreamDecoder decoder(documents, keepTextLines, deviceCode, stopAfterGraphic != 0);
  return decoder.Run(data, size, static_cast<size_t>(start), rangeEnd);
}

int documentFileDecoder::DecodeFile(const wxString& path, int64_t offset, int64_t length, int deviceCode,
                                    int stopAfterGraphic) {
  const int64_t start = offset < 1 ? 0 : offset;
  std::vector<uint8_t> bytes;
  const int rc = ReadTail(path, start, bytes);
  if (rc) return rc;

  // Decode the tail as if it were the whole file, then move the positions
  // back to file positions.
  const size_t before = documents.size();
  const int result = DecodeBuffer(bytes.data(), bytes.size(), 0, length, deviceCode, stopAfterGraphic);
  for (size_t i = before; i < documents.size(); ++i) {
    documents[i].start += start;
    for (documentLine& line : documents[i].lines) line.offset += start;
  }
  return result;
}
