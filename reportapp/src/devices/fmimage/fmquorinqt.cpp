// Decoding of a fiscal-memory image: recognition, the record index, the
// typed payloads, the fixed tables, and the accumulations built on them.
#include "fmquorinqt.h"

#include "cp1250.h"
#include "devicedesc.h"
#include "vattotals.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int kSignatureLength = 256;
constexpr int kUniqueSlots = 256;
constexpr int kRecordBaseWord = 512;
constexpr int kWorkModePairs = 758;
constexpr int kIndexStart = 768;
constexpr int kIndexEntryLength = 10;
// (43519 - 768 + 9) / 10 = 4276 entries can be read: entry 4275 lies at 43518, which is below the
// limit, and entry 4276 at 43528 is refused.
constexpr int kIndexLimit = 43519;  // an entry is read only when its offset is below
constexpr uint32_t kStart1MegShift = 0x100000;
// The marker table holds 200 RAM-reset bytes followed by 1830 daily-report bytes, 2030 in all.
constexpr int kRamResetMarkers = 200;
constexpr int kDailyMarkers = 1830;
// Payload lengths: seven rate words; code, second word, check part and
// check byte; three characters; a text of at most 31 bytes and its zero.
constexpr int kVatPayloadLength = 14;
constexpr int kRamResetPayloadLength = 6;
constexpr int kCurrencyPayloadLength = 3;
constexpr int kFiscalPayloadLength = 32;

// Largest first, so the first candidate whose signature matches is taken; a candidate above the
// image size is skipped.
const int kCandidateSizes[] = {4 * 1024 * 1024, 2 * 1024 * 1024, 1024 * 1024, 512 * 1024, 256 * 1024};

// Big-endian: the bytes 0x12 0x34 give 0x1234.
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Sum-of-bytes check used by the RAM-reset payloads, the SHA-1 entries and
// the medium records: the last byte equals (sum of the others - 19) mod 256.
bool CheckByteOk(const uint8_t* p, int length) {
  // The sum is unsigned, and the cast below keeps it mod 256. For bytes 10, 20, 30, 40, 50 the sum
  // is 150, so the last byte must be 131.
  unsigned sum = 0;
  for (int i = 0; i < length - 1; ++i) sum += p[i];
  return static_cast<uint8_t>(sum - 19) == p[length - 1];
}

wxString HexText(const uint8_t* p, int length) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  wchar_t digits[64];
  wxString text;
  // Whole blocks of bytes through the buffer; the callers pass 20.
  for (int done = 0; done < length;) {
    // The 64-character buffer holds two digits for each of at most 32 bytes. The 20 bytes the
    // callers pass make one block of 40 digits; a byte 0xA7 gives "A7".
    const int n = std::min(length - done, 32);
    for (int i = 0; i < n; ++i) {
      digits[2 * i] = kHex[p[done + i] >> 4];
      digits[2 * i + 1] = kHex[p[done + i] & 0x0F];
    }
    text.append(digits, static_cast<size_t>(2 * n));
    done += n;
  }
  return text;
}

// 8-bit text of at most `limit` bytes, ended early by a zero byte.
wxString ZeroEndedText(const uint8_t* p, int limit) {
  // With no zero byte within `limit`, all `limit` bytes become text.
  int n = 0;
  while (n < limit && p[n] != 0) ++n;
  return Cp1250ToString(reinterpret_cast<const char*>(p), n);
}

// Sequential reader over an inverted daily-report payload. Every field is
// complemented as it is taken; the caller has checked the whole length.
class InvertedReader {
 public:
  explicit InvertedReader(const uint8_t* p) : p_(p) {}
  uint32_t Word(int bytes) {
    uint32_t v = 0;
    // Each byte is complemented, then shifted in big-endian order, so the stored bytes 0xFF 0xFE
    // read as 1.
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<uint8_t>(~p_[i]);
    p_ += bytes;
    return v;
  }
  // An 8-byte amount fills the low 8 bytes of a 12-byte amount.
  void Amount8(BcdAmount12& out) {
    // The upper four bytes of the 12-byte amount stay zero.
    out.fill(0);
    for (int i = 0; i < 8; ++i) out[4 + i] = static_cast<uint8_t>(~p_[i]);
    p_ += 8;
  }
  void Amount6(BcdAmount6& out) {
    for (int i = 0; i < 6; ++i) out[i] = static_cast<uint8_t>(~p_[i]);
    p_ += 6;
  }
  void Amount6Widened(BcdAmount12& out) {
    BcdAmount6 narrow;
    Amount6(narrow);
    BcdWiden6To12(out, narrow);
  }
  const uint8_t* Position() const { return p_; }

 private:
  const uint8_t* p_;
};

// Payload length of the daily-report variant chosen by the flags, the
// trailing link index included.
int DailyPayloadLength(uint32_t f) {
  // The fields every variant has add up to 70 bytes: two counts, seven 8-byte gross amounts, the
  // 6-byte cancelled amount and the 4-byte goods word. In the last branch, with neither
  // FLAG_NO_FV_MF nor FLAG_DATA_STARTSTOP set, 70 + 58 + 8 gives 136, and the link makes it 138.
  int n = 2 + 2 + 7 * 8 + 6 + 4;
  const bool noFv = f & FLAG_NO_FV_MF;
  // The branch order and the field sizes must match those in DecodeDailyRecord; otherwise the
  // assert there fails and the link index is read from the wrong bytes.
  if ((f & FLAG_MULTIMODE) && !(f & FLAG_BILET_2015)) {
    n += (noFv ? 0 : 7 * 8) + 2 + 2 + 7 * 6 + 8 + 4 + 4 + 4;
  } else if (f & FLAG_MULTIMODE) {
    n += (noFv ? 0 : 7 * 8) + 2 + 8 + 4 + 4 + 4 + 2 + 2;
  } else if (f & FLAG_APTEKA) {
    n += 2 + ((f & FLAG_APTEKA_EXT) ? 7 * 6 : 6) + 8;
  } else if (f & FLAG_KWITY_PARKING) {
    n += 8 + ((f & FLAG_HOMOL_2015) ? 12 : 0) + 2;
  } else {
    n += (noFv ? 0 : 7 * 8 + 2) + 8 + ((f & FLAG_DATA_STARTSTOP) ? 12 : 0);
  }
  return n + 2;
}

// Adds `gross` to a block's letter k at `rate`: exempt gross for 0xEEEE,
// else gross and its VAT part. A zero amount is skipped.
void AddToBlock(PeriodTotalsBlock& block, int k, const BcdAmount12& gross, uint16_t rate) {
  if (BcdIsZero12(gross)) return;
  if (rate == kVatRateExempt) {
    BcdAdd12(block.exempt, gross);
    return;
  }
  BcdAdd12(block.grossByRate[k], gross);
  BcdAmount12 vat;
  // The gross has already been added; the VAT part is added only when VatFromGross12 returns 0.
  if (VatFromGross12(&vat, nullptr, gross, rate) == 0) BcdAdd12(block.vatByRate[k], vat);
}

}  // namespace

bool IsTicketWorkMode(int mode) { return mode == 3 || mode == 8; }
bool IsStandardWorkMode(int mode) { return mode == 0 || mode == 5; }

FM_QuorinQT::FM_QuorinQT(const FMBlob& blob, uint32_t deviceFlags) : flags(deviceFlags) {
  if (blob.size <= 0 || blob.data == nullptr) return;
  // The size found is never above blob.size, so the copy stays inside the blob. A blob larger than
  // the recognised memory loses its trailing bytes.
  const int size = DetectMemorySize(blob);
  if (size < 0) return;
  memorySize = size;
  // The image must be in place before anything goes through Bytes, since Bytes returns null while
  // image is null.
  image = new uint8_t[memorySize];
  std::memcpy(image, blob.data, memorySize);

  recordBase = Be32(image + kRecordBaseWord);
  if (flags & FLAG_FM_START_1MEG) recordBase -= kStart1MegShift;  // unsigned: a small word wraps high
  // With the shift, a word of 0x00080000 wraps to 0xFFF80000. That is above any memory size, so
  // the object stays invalid but keeps its copy.
  if (recordBase > static_cast<uint32_t>(memorySize)) return;
  valid = true;

  // The work mode is read only once the image is known to be valid; the adjusted flags then steer
  // every later payload length and decode.
  if (flags & FLAG_MULTIMODE) {
    const int mode = GetWorkMode();
    if (mode != 1) flags &= ~(FLAG_APTEKA | FLAG_APTEKA_EXT);
    if (!IsStandardWorkMode(mode) && !IsTicketWorkMode(mode)) flags |= FLAG_NO_FV_PRN;
  }
}

FM_QuorinQT::~FM_QuorinQT() { delete[] image; }

const uint8_t* FM_QuorinQT::Bytes(int64_t offset, int64_t length) const {
  // The length is compared with the room left instead of computing offset + length, so large
  // values cannot overflow. With a memory of 1048576 bytes, offset 1048570 and length 10, the test
  // is 10 > 6, so the result is null.
  if (image == nullptr || offset < 0 || length < 0 || offset > memorySize || length > memorySize - offset)
    return nullptr;
  return image + offset;
}

int FM_QuorinQT::DetectMemorySize(const FMBlob& blob) { return DetectMemorySize(blob.data, blob.size); }

int FM_QuorinQT::DetectMemorySize(const uint8_t* data, int size) {
  if (data == nullptr) return -1;
  for (int candidate : kCandidateSizes) {
    if (candidate > size) continue;
    // Both ends together, from the outside in.
    const uint8_t* end = data + candidate - kSignatureLength;
    bool match = true;
    for (int i = 0; i < kSignatureLength && match; ++i)
      match = data[i] == 255 - i && end[kSignatureLength - 1 - i] == 255 - i;
    if (match) return candidate;
  }
  return -1;
}

wxString FM_QuorinQT::GetUniqueNumber(int slot) const {
  wxString text;
  // Slot s starts at 256 + 32 * s, so slot 4 covers 384 to 415.
  auto slotText = [this](int s) -> const uint8_t* { return Bytes(kUniqueSlots + 32 * s, 32); };
  if (slot >= 0 && slot <= 4) {
    if (const uint8_t* p = slotText(slot)) text = ZeroEndedText(p, 31);
  } else {
    for (int s = 0; s < 5; ++s) {
      const uint8_t* p = slotText(s);
      // An unwritten slot ends the search and an empty slot is passed over, so the text kept is
      // that of the last written slot before it.
      if (p == nullptr || p[0] == 0xFF) break;
      if (p[0] != 0) text = ZeroEndedText(p, 31);
    }
  }
  // For example, "AB1234" becomes "1234"; a text of two characters or fewer is returned whole.
  if (text.length() > 2) text = text.Mid(2);
  return text;
}

int FM_QuorinQT::GetWorkMode() const {
  int mode = 0;
  for (int i = 0; i < 5; ++i) {
    const uint8_t* p = Bytes(kWorkModePairs + 2 * i, 2);
    // The pairs (1, 0xFE), (3, 0xFC), (0xFF, 0xFF) give mode 3. The erased pair fails because
    // ~0xFF is 0, not 0xFF.
    if (p == nullptr || p[1] != static_cast<uint8_t>(~p[0])) break;
    mode = p[0];
  }
  return mode;
}

int FM_QuorinQT::StoredRecordType(int logicalType) const {
  if (!(flags & FLAG_ID_SET2)) return logicalType;
  // Under FLAG_ID_SET2 the stored set is 0 to 5 and 7. Logical 5 is stored as 4, so a caller must
  // always convert, never compare logical values with stored bytes.
  switch (logicalType) {
    case 0:
    case 1:
    case 2:
    case 3:
      return logicalType;
    case 5:
      return 4;
    case 6:
      return 5;
    case 8:
      return 7;
    default:
      return -1;
  }
}

// With base 0x10000, pointer 0x0100 and unit 4, the payload lies at 0x10400.
int FM_QuorinQT::Unit() const { return (flags & (FLAG_FM_1MEG | FLAG_FM_512K_2015)) ? 8 : 4; }

bool FM_QuorinQT::ReadIndexEntrySeconds(int i, uint32_t* seconds, int* number, int* dataOffset,
                                        int* storedType) const {
  // A link word of 0xFFFF, as erased memory reads, is refused here as well.
  if (i < 0 || i == 0xFFFF) return false;
  const int64_t offset = kIndexStart + int64_t{kIndexEntryLength} * i;
  if (offset >= kIndexLimit) return false;
  const uint8_t* p = Bytes(offset, kIndexEntryLength);
  if (p == nullptr) return false;
  const uint32_t when = Be32(p);
  // Every caller loops until this returns false, so the first unwritten entry ends the index for
  // all of them.
  if (when == 0xFFFFFFFFu) return false;
  if (seconds) *seconds = when;
  if (number) *number = Be16(p + 4);
  if (dataOffset) {
    const uint16_t pointer = Be16(p + 6);
    *dataOffset = pointer == 0xFFFF ? -1 : static_cast<int>(recordBase + uint32_t{pointer} * Unit());
  }
  // Byte 9 of the entry is not read.
  if (storedType) *storedType = p[8];
  return true;
}

bool FM_QuorinQT::ReadIndexEntry(int i, DateRecord* date, int* number, int* dataOffset,
                                 int* storedType) const {
  uint32_t when = 0;
  if (!ReadIndexEntrySeconds(i, &when, number, dataOffset, storedType)) return false;
  if (date) *date = DateRecord(when);
  return true;
}

bool FM_QuorinQT::GetIndexEntry(int i, IndexEntry& entry) const {
  entry.index = i;
  entry.valid = ReadIndexEntry(i, &entry.date, &entry.number, &entry.dataOffset, &entry.storedType);
  return entry.valid;
}

int FM_QuorinQT::RecordData(int i) const {
  // RecordData returns 0, not -1, for no payload; the readers' offset > 0 test treats both the
  // same. It does not look at the date word.
  if (i < 0) return 0;
  const uint8_t* p = Bytes(kIndexStart + int64_t{kIndexEntryLength} * i, kIndexEntryLength);
  if (p == nullptr) return 0;
  const uint16_t pointer = Be16(p + 6);
  if (pointer == 0xFFFF) return 0;
  return static_cast<int>(recordBase + uint32_t{pointer} * Unit());
}

int FM_QuorinQT::EntryType(int i) const {
  int type = -1;
  // Returning -1 on failure lets the counting loops stop at the first entry that cannot be read.
  return ReadIndexEntry(i, nullptr, nullptr, nullptr, &type) ? type : -1;
}

bool FM_QuorinQT::ReadVatRates(int offset, uint16_t rates[7]) const {
  const uint8_t* p = offset > 0 ? Bytes(offset, kVatPayloadLength) : nullptr;
  if (p == nullptr) return false;
  // A stored word of 0xFF37 reads as 0x00C8, that is 200.
  for (int k = 0; k < 7; ++k) rates[k] = static_cast<uint16_t>(~Be16(p + 2 * k));
  return true;
}

bool FM_QuorinQT::DecodeRamReset(int offset, int* code, int* second, wxString* status) const {
  const uint8_t* p = offset > 0 ? Bytes(offset, kRamResetPayloadLength) : nullptr;
  if (p == nullptr || !CheckByteOk(p, kRamResetPayloadLength)) return false;
  const int c = Be16(p);
  const int s = Be16(p + 2);
  if (code) *code = c;
  if (second) *second = s;
  if (status) {
    // The code 0x0801 gives "P". 0xFFFF has bit 0x800 set but gives "W", as does any other
    // non-zero code or second. Zero for both gives "Z".
    if ((c & 0x800) && c != 0xFFFF)
      *status = "P";
    else if (c != 0 || s != 0)
      *status = "W";
    else
      *status = "Z";
  }
  return true;
}

bool FM_QuorinQT::ReadCurrencyCode(int offset, wxString& code) const {
  const uint8_t* p = offset > 0 ? Bytes(offset, kCurrencyPayloadLength) : nullptr;
  if (p == nullptr) return false;
  code = ZeroEndedText(p, kCurrencyPayloadLength);
  return true;
}

bool FM_QuorinQT::ReadFiscalisationText(int offset, wxString& text) const {
  if (offset <= 0) return false;
  std::string bytes;
  // Bytes are taken one at a time so that a text near the memory end is checked byte by byte. A
  // text with no zero byte within 31 bytes still succeeds, with 31 characters.
  for (int i = 0; i < 31; ++i) {
    const uint8_t* p = Bytes(int64_t{offset} + i, 1);
    if (p == nullptr) return false;  // the text runs off the end of the memory
    if (*p == 0) break;
    bytes += static_cast<char>(*p);
  }
  text = Cp1250ToString(bytes);
  return true;
}

bool FM_QuorinQT::FiscalisationTextEnded(int offset) const {
  if (offset <= 0) return false;
  // Unlike ReadFiscalisationText, this also looks at byte 31, the place of the terminating zero.
  for (int i = 0; i < kFiscalPayloadLength; ++i) {
    const uint8_t* p = Bytes(int64_t{offset} + i, 1);
    if (p == nullptr) return false;
    if (*p == 0) return true;
  }
  return false;
}

bool FM_QuorinQT::IsKnownStoredType(int storedType) const {
  // With FLAG_ID_SET2 the stored bytes 6 and 8 are not known; without it, 0 to 8 all are.
  for (int logical = 0; logical <= 8; ++logical)
    if (StoredRecordType(logical) == storedType) return true;
  return false;
}

bool FM_QuorinQT::DecodeDailyRecord(int offset, DailyTotalsRecord& r) const {
  // The record is zeroed first, so an absent payload leaves an all-zero day that
  // AccumulateTotalsUpTo can add without effect.
  r = DailyTotalsRecord();
  const int length = DailyPayloadLength(flags);
  // The whole variant length is checked once here; the reader below then runs without bounds
  // checks.
  const uint8_t* p = offset > 0 ? Bytes(offset, length) : nullptr;
  if (p == nullptr) return false;

  InvertedReader in(p);
  // The order of the reads is the payload layout: moving one read shifts every field after it.
  r.receiptCount = static_cast<int>(in.Word(2));
  r.cancelledCount = static_cast<int>(in.Word(2));
  for (BcdAmount12& a : r.grossByRate) in.Amount8(a);
  in.Amount6(r.cancelledAmount);
  r.goodsChanges = in.Word(4);

  const bool noFv = flags & FLAG_NO_FV_MF;
  if ((flags & FLAG_MULTIMODE) && !(flags & FLAG_BILET_2015)) {
    if (!noFv)
      for (BcdAmount12& a : r.invoiceGrossByRate) in.Amount8(a);
    r.invoiceCount = static_cast<int16_t>(in.Word(2));
    r.valuationCount = static_cast<int16_t>(in.Word(2));
    for (BcdAmount12& a : r.feeByRate) in.Amount6Widened(a);
    in.Amount8(r.grossCounter);
    r.spareWord = static_cast<int32_t>(in.Word(4));
    r.saleStart = in.Word(4);
    r.saleEnd = in.Word(4);
  } else if (flags & FLAG_MULTIMODE) {
    if (!noFv)
      for (BcdAmount12& a : r.invoiceGrossByRate) in.Amount8(a);
    r.invoiceCount = static_cast<int16_t>(in.Word(2));
    in.Amount8(r.grossCounter);
    r.spareWord = static_cast<int32_t>(in.Word(4));
    r.saleStart = in.Word(4);
    r.saleEnd = in.Word(4);
    r.foreignTicketCount = static_cast<uint16_t>(in.Word(2));
    r.ticketCount = static_cast<uint16_t>(in.Word(2));
  } else if (flags & FLAG_APTEKA) {
    r.valuationCount = static_cast<int16_t>(in.Word(2));
    if (flags & FLAG_APTEKA_EXT) {
      for (BcdAmount12& a : r.feeByRate) in.Amount6Widened(a);
    } else {
      in.Amount6(r.feeAmount);
    }
    in.Amount8(r.grossCounter);
  } else if (flags & FLAG_KWITY_PARKING) {
    in.Amount8(r.grossCounter);
    if (flags & FLAG_HOMOL_2015) {
      r.spareWord = static_cast<int32_t>(in.Word(4));
      r.saleStart = in.Word(4);
      r.saleEnd = in.Word(4);
    }
    r.cancelledParkingCount = static_cast<int32_t>(in.Word(2));
  } else {
    if (!noFv) {
      for (BcdAmount12& a : r.invoiceGrossByRate) in.Amount8(a);
      r.invoiceCount = static_cast<int16_t>(in.Word(2));
    }
    // With FLAG_FM_512K_2015 the gross counter comes after the start/stop words instead of before
    // them; it is 8 bytes either way, so the length does not change.
    if (!(flags & FLAG_FM_512K_2015)) in.Amount8(r.grossCounter);
    if (flags & FLAG_DATA_STARTSTOP) {
      r.spareWord = static_cast<int32_t>(in.Word(4));
      r.saleStart = in.Word(4);
      r.saleEnd = in.Word(4);
    }
    if (flags & FLAG_FM_512K_2015) in.Amount8(r.grossCounter);
  }
  // The link index is the one field stored as it is.
  const uint8_t* link = in.Position();
  assert(link + 2 == p + length);
  r.linkIndex = Be16(link);
  return true;
}

bool FM_QuorinQT::PayloadErased(int offset, int length) const {
  const uint8_t* p = offset > 0 ? Bytes(offset, length) : nullptr;
  return p != nullptr && std::all_of(p, p + length, [](uint8_t b) { return b == 0xFF; });
}

bool FM_QuorinQT::DailyPayloadErased(int offset) const {
  return PayloadErased(offset, DailyPayloadLength(flags));
}

bool FM_QuorinQT::VatRatesErased(int offset) const { return PayloadErased(offset, kVatPayloadLength); }

bool FM_QuorinQT::FollowLink(uint16_t link, DailyTotalsRecord& linked) const {
  int linkedOffset = -1;
  // The link is an index entry number, not an offset. An entry without a payload yields -1, which
  // DecodeDailyRecord refuses.
  return link != 0 && ReadIndexEntry(link, nullptr, nullptr, &linkedOffset, nullptr) &&
         DecodeDailyRecord(linkedOffset, linked);
}

bool FM_QuorinQT::ReadDailyRecord(int offset, DailyTotalsRecord& record) const {
  if (!DecodeDailyRecord(offset, record)) return false;
  if (record.linkIndex == 0) return true;
  DailyTotalsRecord linked;
  // On failure `record` keeps the values DecodeDailyRecord gave it; only the local `linked` is
  // dropped.
  if (!FollowLink(record.linkIndex, linked)) return false;
  SubtractLinkedSales(record, linked);
  return true;
}

void FM_QuorinQT::SubtractLinkedSales(DailyTotalsRecord& record, const DailyTotalsRecord& linked) {
  // Only the gross and invoice amounts per letter are reduced; counts, fees and the gross counter
  // keep the record's own values.
  for (int k = 0; k < 7; ++k) {
    BcdSubtract12(record.grossByRate[k], linked.grossByRate[k]);
    BcdSubtract12(record.invoiceGrossByRate[k], linked.invoiceGrossByRate[k]);
  }
}

// The tables lie one after another: the SHA-1 table takes 26 * 1831 = 0xB9F6 bytes and ends at
// 0x6B9F6, below the byte table at 0x6C000. On a 256 KB memory these 0x6.... areas lie outside it,
// so Bytes makes every table read absent.
int FM_QuorinQT::Sha1Area() const { return (flags & FLAG_FM_1MEG) ? 0xE0000 : 0x60000; }
int FM_QuorinQT::DailyByteArea() const { return (flags & FLAG_FM_1MEG) ? 0xEC000 : 0x6C000; }
int FM_QuorinQT::MediumArea() const { return (flags & FLAG_FM_1MEG) ? 0xED000 : 0x6D000; }
int FM_QuorinQT::MarkerArea() const {
  if (flags & FLAG_FM_1MEG) return 0xFC000;
  if (flags & FLAG_FM_512K_2015) return 0x7C000;
  // The 2030 marker bytes from 0x3C001 end at 0x3C7EF, inside a 256 KB memory and before its end
  // signature.
  if (flags & FLAG_FM_256K) return 0x3C001;
  return 0x5F000;
}

wxString FM_QuorinQT::DailySha1Text(int i) const {
  if (i < 0 || i >= kMaxDailyReports) return wxString();
  // Entry 2 starts at 0x60034. Bytes 0 to 3 are not shown, bytes 4 to 23 are the digest and byte
  // 25 is the check byte.
  const uint8_t* p = Bytes(Sha1Area() + int64_t{26} * i, 26);
  if (p == nullptr || !CheckByteOk(p, 26)) return wxString();
  return HexText(p + 4, 20);
}

int FM_QuorinQT::DailyReportByte(int i) const {
  if (i < 0 || i >= kMaxDailyReports) return 0;
  const uint8_t* p = Bytes(DailyByteArea() + int64_t{i}, 1);
  return p ? *p : 0;
}

bool FM_QuorinQT::GetMediumRecord(int i, int* lastReport, int* second, wxString* sha1Hex, DateRecord* date,
                                  int* status) const {
  if (i < 0 || i >= kMaxDailyReports) return false;
  // Record layout: [0..1] last report, [2..3] second word, [4..7] date, [8..27] digest, [28]
  // status, [29] check byte.
  const uint8_t* p = Bytes(MediumArea() + int64_t{30} * i, 30);
  if (p == nullptr || !CheckByteOk(p, 30)) return false;
  if (lastReport) *lastReport = Be16(p);
  if (second) *second = Be16(p + 2);
  if (date) *date = DateRecord(Be32(p + 4));
  if (sha1Hex) *sha1Hex = HexText(p + 8, 20);
  if (status) *status = p[28];
  return true;
}

const std::vector<FM_QuorinQT::IndexKey>& FM_QuorinQT::IndexKeys() const {
  if (!indexKeysRead_) {
    indexKeys_.clear();
    // ReadIndexEntry writes its outputs only on success, so each pushed key holds that entry's
    // values.
    IndexKey key{0, -1};
    for (int i = 0; ReadIndexEntry(i, nullptr, &key.number, nullptr, &key.storedType); ++i)
      indexKeys_.push_back(key);
    indexKeysRead_ = true;
  }
  return indexKeys_;
}

const std::vector<int>& FM_QuorinQT::MediumSeconds() const {
  if (!mediumSecondsRead_) {
    mediumSeconds_.clear();
    int second = 0;
    // The first record that fails its check or lies outside the memory ends the list, even if
    // later records would pass.
    for (int j = 0; GetMediumRecord(j, nullptr, &second, nullptr, nullptr, nullptr); ++j)
      mediumSeconds_.push_back(second);
    mediumSecondsRead_ = true;
  }
  return mediumSeconds_;
}

int64_t FM_QuorinQT::FiscalPayloadLength(int offset) const {
  for (int64_t n = 0; n < kFiscalPayloadLength; ++n) {
    const uint8_t* p = Bytes(int64_t{offset} + n, 1);
    if (p == nullptr) break;
    // The length includes the zero byte: "ABC" followed by a zero gives 4.
    if (*p == 0) return n + 1;
  }
  return 1;
}

int FM_QuorinQT::MisplacedPayload(int i) const {
  // The flag is set before the scan, so later calls, AnyMisplacedPayload's included, reuse the
  // result.
  if (!misplacedRead_) {
    misplacedRead_ = true;
    FindMisplacedPayloads();
  }
  return i >= 0 && static_cast<size_t>(i) < misplaced_.size() ? misplaced_[static_cast<size_t>(i)] : -1;
}

void FM_QuorinQT::FindMisplacedPayloads() const {
  // The bytes each stored type's reader reads; 0: none (types 4 and 6, and
  // those the format does not have); kText: the fiscalisation text.
  constexpr int64_t kText = -1;
  // The table is indexed by the stored type byte; zero-initialised entries mark types whose
  // payload is passed over.
  std::array<int64_t, 256> lengths{};
  const std::pair<int, int64_t> read[] = {{kDailyReport, DailyPayloadLength(flags)},
                                          {kVatRates, kVatPayloadLength},
                                          {kRamReset, kRamResetPayloadLength},
                                          {kCurrency, kCurrencyPayloadLength},
                                          {kFiscalisation, kText}};
  for (const auto& [logical, length] : read) {
    const int stored = StoredRecordType(logical);
    // Under FLAG_ID_SET2 a missing type gives -1, which this test leaves out.
    if (stored >= 0 && stored < 256) lengths[static_cast<size_t>(stored)] = length;
  }
  // The entries ReadIndexEntry may read, read here in place: this runs
  // over the whole index for every report.
  const int64_t readable =
      std::min<int64_t>((kIndexLimit - kIndexStart + kIndexEntryLength - 1) / kIndexEntryLength,
                        (int64_t{memorySize} - kIndexStart) / kIndexEntryLength);
  misplaced_.assign(static_cast<size_t>(std::max<int64_t>(readable, 0)), -1);
  anyMisplaced_ = false;
  const int64_t unit = Unit();
  struct Payload {
    int64_t start, end;
    int entry;
  };
  std::vector<Payload> payloads;
  int k = 0;
  for (; k < readable; ++k) {
    const uint8_t* p = image + kIndexStart + int64_t{kIndexEntryLength} * k;
    if (Be32(p) == 0xFFFFFFFFu) break;
    const uint16_t pointer = Be16(p + 6);
    int64_t length = lengths[p[8]];
    if (pointer == 0xFFFF || length == 0) continue;
    const int64_t dataOffset = int64_t{recordBase} + int64_t{pointer} * unit;
    // This matches the readers' offset > 0 test, so a payload no reader would read is not judged.
    if (dataOffset <= 0) continue;  // the readers read no payload at 0
    if (length == kText) length = FiscalPayloadLength(static_cast<int>(dataOffset));
    // A payload running beyond the memory names its own entry and takes no part in the overlap
    // test.
    if (dataOffset + length > memorySize) {
      misplaced_[static_cast<size_t>(k)] = k;
      anyMisplaced_ = true;
      continue;
    }
    payloads.push_back({dataOffset, dataOffset + length, k});
  }
  // Trimmed to the entries scanned, so indices past the first unwritten entry get -1 from
  // MisplacedPayload.
  misplaced_.resize(static_cast<size_t>(k));
  // In the order of the memory: a payload that starts before the furthest
  // end of those before it shares bytes with the one that ends there.
  std::sort(payloads.begin(), payloads.end(), [](const Payload& a, const Payload& b) {
    // Ties on start go by entry number, so the pairing does not depend on sort stability.
    return a.start != b.start ? a.start < b.start : a.entry < b.entry;
  });
  const Payload* furthest = nullptr;
  for (const Payload& payload : payloads) {
    // Payload [100, 238) of entry 3 and payload [200, 206) of entry 7 overlap because 200 < 238:
    // entry 7 gets 3 and entry 3 gets 7. Each entry keeps the first partner found.
    if (furthest != nullptr && payload.start < furthest->end) {
      const auto one = static_cast<size_t>(payload.entry);
      const auto other = static_cast<size_t>(furthest->entry);
      if (misplaced_[one] == -1) misplaced_[one] = furthest->entry;
      if (misplaced_[other] == -1) misplaced_[other] = payload.entry;
      anyMisplaced_ = true;
    }
    // `payloads` is not changed during the loop, so the pointer into it stays valid.
    if (furthest == nullptr || payload.end > furthest->end) furthest = &payload;
  }
}

bool FM_QuorinQT::AnyMisplacedPayload() const {
  (void)MisplacedPayload(0);
  return anyMisplaced_;
}

bool FM_QuorinQT::MarkerWritten(int64_t offset) const {
  const uint8_t* p = Bytes(offset, 1);
  return p != nullptr && *p != 0xFF;
}

bool FM_QuorinQT::RamResetMarked(int number) const {
  // Number 5 reads the byte at MarkerArea() + 4; number 201 counts as marked without a read.
  if (number > kRamResetMarkers) return true;
  if (number < 1) return false;
  return MarkerWritten(MarkerArea() + int64_t{number} - 1);
}

bool FM_QuorinQT::DailyReportMarked(int number) const {
  if (number > kDailyMarkers) return true;
  if (number < 1) return false;
  // Daily number 1 reads the byte at MarkerArea() + 200.
  return MarkerWritten(MarkerArea() + kRamResetMarkers + int64_t{number} - 1);
}

bool FM_QuorinQT::IsLastRecordMarked(int count) const {
  const int daily = StoredRecordType(kDailyReport);
  const int reset = StoredRecordType(kRamReset);
  // Unreadable entries are skipped rather than ending the scan, so a count above the index size
  // still reaches the real entries.
  for (int i = count - 1; i >= 0; --i) {
    int number = 0;
    int type = -1;
    if (!ReadIndexEntry(i, nullptr, &number, nullptr, &type)) continue;
    if (type == daily) return DailyReportMarked(number);
    if (type == reset) return RamResetMarked(number);
  }
  return false;
}

DateRecord FM_QuorinQT::GetFiscalisationDate() const {
  const int fiscal = StoredRecordType(kFiscalisation);
  DateRecord date;
  int type = -1;
  // The first fiscalisation entry in index order wins; with none, the date is cleared.
  for (int i = 0; ReadIndexEntry(i, &date, nullptr, nullptr, &type); ++i)
    if (type == fiscal) return date;
  DateRecordClear(date);
  return date;
}

int FM_QuorinQT::GetReportCount() const {
  const int daily = StoredRecordType(kDailyReport);
  int count = 0;
  for (int i = 0, type = -1; (type = EntryType(i)) >= 0; ++i)
    if (type == daily) ++count;
  return count;
}

bool FM_QuorinQT::IsReadOnly() const {
  const int readOnly = StoredRecordType(kReadOnly);
  for (int i = 0, type = -1; (type = EntryType(i)) >= 0; ++i)
    if (type == readOnly) return true;
  return false;
}

void FM_QuorinQT::AccumulateImageDaily(PeriodTotals& t, const DailyTotalsRecord& d,
                                       const VatRateHistory& history) const {
  // With FLAG_HOMOL_2015 the goods words are summed: days of 3 and 0 give 3. Otherwise each day
  // with a non-zero word counts once, so the same days give 1.
  if (flags & FLAG_HOMOL_2015)
    t.goodsChanges += d.goodsChanges;
  else if (d.goodsChanges != 0)
    t.goodsChanges += 1;
  AddCount(t.cancelledParkingCount, d.cancelledParkingCount);
  AddCount(t.ticketCount, d.ticketCount);
  AddCount(t.foreignTicketCount, d.foreignTicketCount);

  // Every letter is taken at history.current, not at the rates of the day's own time.
  for (int k = 0; k < 7; ++k) AddToBlock(t.sales, k, d.grossByRate[k], history.current[k]);
  AddCount(t.sales.documentCount, d.receiptCount);
  AddCount(t.sales.cancelledCount, d.cancelledCount);

  if (flags & FLAG_APTEKA) {
    AddCount(t.valuationCount, d.valuationCount);
    // The single fee amount is added under FLAG_APTEKA whatever FLAG_APTEKA_EXT says; the
    // per-letter fees come only with it.
    BcdAdd6To12(t.feeAmount, d.feeAmount);
    if (flags & FLAG_APTEKA_EXT)
      for (int k = 0; k < 7; ++k) AddToBlock(t.fees, k, d.feeByRate[k], history.current[k]);
  }

  BcdAdd6To12(t.sales.cancelledAmount, d.cancelledAmount);

  for (int k = 0; k < 7; ++k) AddToBlock(t.invoices, k, d.invoiceGrossByRate[k], history.current[k]);
  AddCount(t.invoices.documentCount, d.invoiceCount);
}

void FM_QuorinQT::AccumulateTotalsUpTo(ReportTotals& totals, int last) const {
  const int daily = StoredRecordType(kDailyReport);
  const int vat = StoredRecordType(kVatRates);
  int dataOffset = -1;
  int type = -1;
  // Entry `last` is processed before the test at 806, so it is included: last = 0 replays entry 0
  // alone. A negative `last` replays up to the first unreadable entry.
  for (int i = 0; ReadIndexEntry(i, nullptr, nullptr, &dataOffset, &type); ++i) {
    if (type == daily) {
      // A report without payload decodes as all zero and adds nothing; one
      // whose link cannot be followed counts with its own amounts.
      DailyTotalsRecord record;
      (void)ReadDailyRecord(dataOffset, record);
      totals.AddDailyTotals(record);
    } else if (type == vat) {
      uint16_t rates[7];
      // A VAT record that cannot be read leaves the totals' rates as they were.
      if (ReadVatRates(dataOffset, rates)) totals.SetVatRates(rates);
    }
    if (last >= 0 && i >= last) break;
  }
}

void FM_QuorinQT::GrossCounterAtCurrencyChange(int count, BcdAmount12& out) const {
  const int daily = StoredRecordType(kDailyReport);
  const int currency = StoredRecordType(kCurrency);
  BcdAmount12 running;
  BcdClear12(running);
  int dataOffset = -1;
  int type = -1;
  for (int i = 0; i < count && ReadIndexEntry(i, nullptr, nullptr, &dataOffset, &type); ++i) {
    if (type == daily) {
      DailyTotalsRecord record;
      (void)ReadDailyRecord(dataOffset, record);
      // A day with a zero counter keeps the earlier value. For a day at 500, a currency record,
      // then a day at 700, `out` is 500.
      if (!BcdIsZero12(record.grossCounter)) running = record.grossCounter;
    } else if (type == currency && !BcdIsZero12(running)) {
      out = running;
    }
  }
}
