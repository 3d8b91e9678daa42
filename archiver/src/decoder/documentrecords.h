// In-memory form of the electronic copy: one decoded document
// (`decodedDocument`), each of its records (`documentLine`) and the per-rate
// totals blocks of a report summary (`documentTotals`).
//
// The record stream decoder (filedecoder.h) fills them; the document summary,
// cache building and the document views read them. Every record owns what it
// points to (rates, totals blocks, bitmap bytes, code data), so copies are deep
// and independent of their source.
#pragma once

#include "bcd.h"

#include <rapidjson/fwd.h>
#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class summaryTokenReader;

// One block of per-rate totals. In the record stream its fields come in the
// order TO, CO, CC, CA (52 bytes); in memory the order is TO, CA, CO, CC.
// Value-initialised (`documentTotals t{}`) it holds zero amounts and counters.
struct documentTotals {
  // Document summary forms of the block (documentsummary.h). ToJson fills
  // `object` (made an object) with TO, CA, CO and CC; FromJson and FromTokens
  // read the JSON and the older comma-separated form and return 0 or 1010
  // (malformed).
  void ToJson(rapidjson::Value& object,
              rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator) const;
  [[nodiscard]] int FromJson(const rapidjson::Value& object);
  [[nodiscard]] int FromTokens(summaryTokenReader& tokens);

  BcdAmount6 TO[7];  // one total per VAT rate A to G
  BcdAmount6 CA;     // a further amount of the block
  uint16_t CO;       // first counter
  uint16_t CC;       // second counter
};

// A bitmap turned into pixels, owned by the caller. Rows top to bottom, three
// bytes (R, G, B) per pixel, no padding: `rgb.size() == width * height * 3`.
// The windows turn it into a toolkit image; the engine links no GUI.
struct documentImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// The record bytes that introduce the records of the stream; a record's type
// is its record byte.
enum : uint8_t {
  kRecText = 0x0A,
  kRecItem = 'A',
  kRecTime = 'B',
  kRecCancel = 'C',
  kRecDocument = 'D',
  kRecSummary = 'E',
  kRecRates = 'F',
  kRecContinued = 'G',
  kRecReceiptNumber = 'H',
  kRecCode = 'b',
  kRecBitmap = 'i',
  kRecBitmapRef = 'l',
};

// One decoded record. Which fields a record sets depends on its type:
//   10   text (the printed line)
//   'A'  vatIndex, label, text (the item's printed line or lines), continuationState
//   'B'  time            'C' time (a cancellation)
//   'D'  attribute (document kind), time, number
//   'E'  number, time, currency, rates, the three totals blocks, closingValue,
//        extraValue1/2, FA, FX, QU, PA, MO, RC, TX, TT, TW
//   'F'  rates           'G' number        'H' number (receipt number)
//   'b'  graphicName, codeKind, moduleSize, eccLevel, columns, rowHeight, rotation, codeData
//   'i'  graphicName, bitmapWidth, bitmapHeight, bitmapBytes
//   'l'  graphicName, refValue1, refValue2, refOffset
// Every record sets `type` and `offset`.
class documentLine {
 public:
  documentLine() = default;
  documentLine(const documentLine& other) { CopyFrom(other); }
  documentLine& operator=(const documentLine& other) {
    CopyFrom(other);
    return *this;
  }
  documentLine(documentLine&&) noexcept = default;
  documentLine& operator=(documentLine&&) noexcept = default;
  ~documentLine() = default;

  // Deep copy of every field; the totals blocks are duplicated (all three when
  // the source has them). Copying a record onto itself changes nothing.
  void CopyFrom(const documentLine& other);

  // Gives the record three new zeroed totals blocks (receipt, invoice, third),
  // replacing any it had. The three exist together or not at all.
  void AllocTotals();
  bool HasTotals() const { return receiptTotals != nullptr; }

  // For a record of type 'i': fills `out` with the bitmap, a set bit black
  // (0,0,0), a clear bit white (255,255,255), resampled by nearest neighbour
  // to (width * scale, height * scale), each truncated. Returns false and
  // leaves `out` untouched for every other record type, and for a scale that
  // is not a positive finite number or that would make the image larger than
  // kMaxImagePixels.
  [[nodiscard]] bool ToImage(documentImage& out, double scale) const;
  static constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

  // The record's document summary ("JSON", the type as two upper-case hex
  // digits, one compact JSON object) and its reader, which also takes the
  // older comma-separated form. FromSummary returns 0, or 1010 when the text
  // is malformed and then leaves the record unchanged. A record read from a
  // summary always has its seven rates: those of "VA", or all inactive
  // (0xFFFF) when the text has none (documentsummary.h).
  wxString ToSummary() const;
  [[nodiscard]] int FromSummary(const wxString& text);

  // Pixel (x, y) of an 'i' record: true for black. A bit whose byte lies
  // beyond the bitmap bytes reads as white. Bit n = y * rowBytes * 8 + x, byte
  // n / 8, bit n % 8 counted from the most significant bit.
  bool BitmapPixel(uint32_t x, uint32_t y) const;

  uint8_t type = 0;
  uint8_t attribute = 0;  // 'D': document kind
  int64_t offset = 0;     // file position of the record byte
  uint32_t time = 0;      // seconds since 2000-01-01 00:00 of the device clock
  int32_t number = 0;
  int32_t closingValue = 0;       // CH
  int32_t continuationState = 1;  // 'A': 1 open, 2 took a continuation line, 0 complete
  wxString text;
  wxString label;
  std::optional<std::array<uint16_t, 7>> rates;   // 'E', 'F'
  wxString currency;                              // 'E': upper case
  int8_t vatIndex = 0;                            // 'A': 0..6 = A..G as stored
  std::unique_ptr<documentTotals> receiptTotals;  // BI
  std::unique_ptr<documentTotals> invoiceTotals;  // FV
  int32_t extraValue1 = -1;
  int32_t extraValue2 = -1;
  int32_t FA = 0;
  int32_t FX = 0;
  int32_t QU = 0;
  BcdAmount6 PA = {};
  std::unique_ptr<documentTotals> thirdTotals;  // PX
  int32_t MO = 0;
  int32_t RC = 0;
  int32_t TX = 0;
  int32_t TT = 0;
  int32_t TW = 0;

  wxString graphicName;
  uint32_t bitmapWidth = 0;
  uint32_t bitmapHeight = 0;
  // 1-bit rows, each padded to whole bytes, most significant bit first, a set
  // bit black. Its size is the bitmap byte count, ceil(width / 8) * height.
  std::vector<uint8_t> bitmapBytes;
  int32_t refValue1 = 0;
  int32_t refValue2 = 0;
  uint32_t refOffset = 0;         // 'l': where in the same file the bitmap is decoded from
  int32_t codeKind = 0;           // 'b': 1 Aztec, 2 QR, 3 PDF417, 4 Data Matrix, 0 and 5 Code 128
  std::vector<uint8_t> codeData;  // 'b': the encoded text; its size is the data length
  int32_t moduleSize = 0;
  int32_t eccLevel = 0;
  int32_t columns = 0;
  int32_t rotation = 0;
  int32_t rowHeight = 0;
};

// One document of the electronic copy with its records in stream order.
class decodedDocument {
 public:
  decodedDocument() = default;
  decodedDocument(const decodedDocument&) = default;
  decodedDocument& operator=(const decodedDocument&) = default;
  decodedDocument(decodedDocument&&) noexcept = default;
  decodedDocument& operator=(decodedDocument&&) noexcept = default;

  // Fields back to -1 (type, number) and 0, no lines.
  void Reset();

  // Appends, for every text record (type 10) in order, the pieces of its text
  // split at "\n", leaving out empty pieces.
  void GetTextLines(wxArrayString& out) const;

  bool HasLineType(uint8_t recordType) const;

  // True when a text record (type 10) holds the control pair ESC '!' (a
  // double-width line; the document then needs 56 columns instead of 40),
  // the text read in pairs from its start (FindControlPair). Other records
  // do not count.
  bool HasWideText() const;

  int32_t type = -1;  // 0 administrative, 1 receipt, 2 invoice, 3 daily report
  int32_t number = -1;
  int64_t start = 0;   // file position of the 'D' (or 'G') that opened it
  int64_t length = 0;  // bytes of the document in the file
  uint32_t time = 0;
  int32_t cancelled = 0;
  int32_t open = 0;       // decoder state: being collected
  int32_t continued = 0;  // decoder state: a 'G' asked the next 'D' to continue it
  std::vector<documentLine> lines;
};
