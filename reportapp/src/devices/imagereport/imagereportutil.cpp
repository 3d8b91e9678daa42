// Shared pieces of the image periodic report (see imagereportutil.h).
#include "imagereportutil.h"

#include "cp1250.h"
#include "daterecord.h"
#include "devicedesc.h"
#include "memorydamage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>

namespace imagereport {

wxString NoDataText() { return "Brak danych w podanym okresie."; }
wxString NoVatRecordText() { return wxString::FromUTF8("Błąd pamięci fiskalnej, brak rekordu stawek VAT"); }

namespace {

// ASCII text (NUL-terminated) as a wxString, widened character by character.
wxString Widened(const char* text) {
  wchar_t wide[kBcdTextSize12];
  size_t n = 0;
  for (; text[n] != '\0' && n < kBcdTextSize12; ++n) wide[n] = static_cast<unsigned char>(text[n]);
  return wxString(wide, n);
}

// Reads one UTF-8 sequence of one to three bytes at `p` into `c`; the bytes
// used, or 0 when the sequence is not one of those.
int Utf8Char(const unsigned char* p, wchar_t& c) {
  if (p[0] < 0x80) {
    c = p[0];
    return 1;
  }
  if ((p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80 && p[0] >= 0xC2) {
    c = static_cast<wchar_t>((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
    return 2;
  }
  if ((p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
    const wchar_t v = static_cast<wchar_t>((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    c = v;
    return 3;
  }
  return 0;
}

// The literal converted, each "%c" replaced by the next of `letters`
// (`count` of them); false when the literal is longer than the buffer or
// holds a sequence Utf8Char does not read (the caller then converts it
// through the toolkit).
bool ConvertLiteral(const char* text, const wchar_t* letters, int count, wxString& out) {
  constexpr size_t kMax = 128;
  wchar_t wide[kMax];
  size_t n = 0;
  int used = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    if (n == kMax) return false;
    if (p[0] == '%' && p[1] == 'c' && used < count) {
      wide[n++] = letters[used++];
      p += 2;
      continue;
    }
    if (p[0] == '%') return false;  // a conversion the toolkit must do
    wchar_t c = 0;
    const int length = Utf8Char(p, c);
    if (length == 0) return false;
    wide[n++] = c;
    p += length;
  }
  out = wxString(wide, n);
  return true;
}

}  // namespace

wxString U8(const char* text) {
  wxString out;
  if (ConvertLiteral(text, nullptr, 0, out)) return out;
  return wxString::FromUTF8(text);
}

namespace {

wxString ConvertWithLetters(const char* format, wxChar first, wxChar second) {
  const wchar_t letters[2] = {first, second};
  wxString out;
  if (ConvertLiteral(format, letters, second != 0 ? 2 : 1, out)) return out;
  return second != 0 ? wxString::Format(wxString::FromUTF8(format), first, second)
                     : wxString::Format(wxString::FromUTF8(format), first);
}

}  // namespace

wxString U8WithLetters(const char* format, wxChar first, wxChar second) {
  // A report asks for the same few captions (a literal and a rate letter)
  // thousands of times: each is converted once per thread and copied after.
  // An entry is found by the literal's address and letters and checked
  // against the literal's bytes, so any text, literal or not, gives its own
  // caption.
  struct Entry {
    const char* format = nullptr;
    wxChar first = 0;
    wxChar second = 0;
    std::string bytes;
    wxString text;
  };
  constexpr size_t kSlots = 256;
  thread_local std::array<Entry, kSlots> cache;
  const uint64_t key = (reinterpret_cast<uintptr_t>(format) * 31u + static_cast<uint64_t>(first)) * 31u +
                       static_cast<uint64_t>(second);
  Entry& entry = cache[(key * 0x9E3779B97F4A7C15ull) >> 56];
  if (entry.format == format && entry.first == first && entry.second == second && entry.bytes == format)
    return entry.text;
  wxString text = ConvertWithLetters(format, first, second);
  entry.format = format;
  entry.first = first;
  entry.second = second;
  entry.bytes = format;
  entry.text = text;
  return text;
}

wxString Amount(const BcdAmount12& amount) {
  char text[kBcdTextSize12];
  (void)BcdToText12(text, amount, 2);  // the buffer holds every amount
  return Widened(text);
}

wxString Amount(const BcdAmount6& amount) {
  char text[kBcdTextSize6];
  (void)BcdToText6(text, amount, 2);
  return Widened(text);
}

wxString Count(int64_t value) {
  // The digits from the last; the magnitude in unsigned arithmetic, so the
  // most negative value has one too.
  wchar_t digits[24];
  size_t start = sizeof digits / sizeof digits[0];
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[--start] = static_cast<wchar_t>(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[--start] = L'-';
  return wxString(digits + start, sizeof digits / sizeof digits[0] - start);
}

wxChar LetterOf(int k) { return static_cast<wxChar>('A' + k); }

wxString Time5(const DateRecord& date) { return DateRecordTimeTextSeconds(date).Left(5); }

bool ReadDailyPayload(const FM_QuorinQT& image, int offset, DailyTotalsRecord& record) {
  // ReadDailyRecord zeroes the record first and fails either for an absent
  // payload (link index then 0) or for a link it cannot follow (the decoded
  // link index is kept, and is not 0).
  return image.ReadDailyRecord(offset, record) || record.linkIndex != 0;
}

void ReadRamReset(const FM_QuorinQT& image, int offset, int& code, int& second, wxString& status) {
  code = 0;
  second = 0;
  status.clear();
  if (!image.DecodeRamReset(offset, &code, &second, &status)) {
    code = 0;
    second = 0;
    status.clear();
  }
}

bool ReadCurrency(const FM_QuorinQT& image, int offset, wxString& code) {
  wxString text;
  if (!image.ReadCurrencyCode(offset, text)) return false;
  code = PolishUpper(text);
  return true;
}

bool IsPrintedDaily(const FM_QuorinQT& image, int storedType, int dataOffset) {
  if (storedType != image.StoredRecordType(FM_QuorinQT::kDailyReport)) return false;
  DailyTotalsRecord record;
  return image.DecodeDailyRecord(dataOffset, record);
}

namespace {

// Its stored digits: the decoder fills the four bytes above an 8-byte
// amount with zeros, and those above a 6-byte one with its sign (00 or 99).
bool AmountPacked(const BcdAmount12& amount) { return IsPackedBcd(amount.data() + 4, 8); }

// Whether the gross and invoice gross of every letter are packed BCD.
bool SalesPacked(const DailyTotalsRecord& day) {
  for (int k = 0; k < 7; ++k)
    if (!AmountPacked(day.grossByRate[k]) || !AmountPacked(day.invoiceGrossByRate[k])) return false;
  return true;
}

// Whether the amounts other than the sales and the counter are.
bool OtherAmountsPacked(const DailyTotalsRecord& day) {
  for (int k = 0; k < 7; ++k)
    if (!AmountPacked(day.feeByRate[k])) return false;
  return IsPackedBcd(day.cancelledAmount.data(), day.cancelledAmount.size()) &&
         IsPackedBcd(day.feeAmount.data(), day.feeAmount.size());
}

// `sum` += `amount`; false, and nothing added, when it is zero. This runs
// for every amount of every daily report the check reads: a zero amount
// costs a comparison, and a first amount into a zero sum is copied.
bool AddAmount(BcdAmount12& sum, const BcdAmount12& amount) {
  if (IsZeroBytes(amount)) return false;
  if (IsZeroBytes(sum))
    sum = amount;
  else
    BcdAdd12(sum, amount);
  return true;
}

// Daily report `index` with its payload at `dataOffset` into `r`, as
// ReadDailyRecord reads it: the sales less those of the linked daily
// report; a link word of 0xFFFF, or one that cannot be followed, leaves the
// day's own sales. Each payload is decoded once.
void ReadCheckedDaily(const FM_QuorinQT& image, int dailyType, int index, int dataOffset, CheckedRecord& r) {
  DailyTotalsRecord day;
  if (!image.DecodeDailyRecord(dataOffset, day)) return;  // no payload: the report passes it over
  r.figures = true;
  r.erased = day.linkIndex == kNoLinkWord && image.DailyPayloadErased(dataOffset);
  r.salesDamaged = !SalesPacked(day);
  r.counterDamaged = !AmountPacked(day.grossCounter);
  r.otherDamaged = !OtherAmountsPacked(day);
  r.link = day.linkIndex;
  if (r.link != 0 && r.link != kNoLinkWord) {
    // A link reads only as an earlier daily report; one without a payload
    // leaves the day its own sales, as the report does.
    int type = -1;
    r.linkBroken = r.link >= index || !image.ReadIndexEntry(r.link, nullptr, nullptr, nullptr, &type) ||
                   type != dailyType;
    DailyTotalsRecord linked;
    if (!r.linkBroken && image.FollowLink(day.linkIndex, linked)) {
      r.salesDamaged = r.salesDamaged || !SalesPacked(linked);
      FM_QuorinQT::SubtractLinkedSales(day, linked);
    }
  }
  r.saleStart = day.saleStart;
  r.saleEnd = day.saleEnd;
  for (int k = 0; k < 7; ++k) {
    const bool gross = AddAmount(r.receiptSales, day.grossByRate[k]);
    const bool invoice = AddAmount(r.invoiceSales, day.invoiceGrossByRate[k]);
    const bool fee = AddAmount(r.fees, day.feeByRate[k]);
    if (gross || invoice || fee) r.lettersSold = static_cast<uint8_t>(r.lettersSold | 1u << k);
  }
  if (day.feeAmount != BcdAmount6{}) BcdAdd6To12(r.fees, day.feeAmount);
  r.grossCounter = day.grossCounter;
  // The counts and amounts as the layouts print them under the flags.
  const uint32_t flags = image.GetFlags();
  r.receiptCount = day.receiptCount;
  r.cancelledCount = day.cancelledCount;
  BcdWiden6To12(r.cancelledAmount, day.cancelledAmount);
  if ((flags & FLAG_NO_FV_PRN) == 0) r.invoiceCount = day.invoiceCount;
  if ((flags & FLAG_KWITY_PARKING) != 0) r.cancelledParkingCount = day.cancelledParkingCount;
  if ((flags & (FLAG_APTEKA | FLAG_APTEKA_EXT)) != 0) {
    r.valuationCount = day.valuationCount;
    std::copy(std::begin(day.feeByRate), std::end(day.feeByRate), std::begin(r.feeByRate));
    BcdWiden6To12(r.feeAmount, day.feeAmount);
  }
}

// Record i's payload sharing bytes with another's or beyond the memory
// (FM_QuorinQT::MisplacedPayload), or that of the daily report a daily
// report's figures subtract.
void Misplaced(const FM_QuorinQT& image, int i, CheckedRecord& r) {
  const int with = image.MisplacedPayload(i);
  if (with != -1) {
    r.misplacedRecord = i;
    r.misplacedWith = with;
  } else if (r.kind == CheckedRecord::Kind::kDaily && r.figures && !r.linkBroken && r.link != 0 &&
             r.link != kNoLinkWord) {
    const int linkedWith = image.MisplacedPayload(r.link);
    if (linkedWith != -1) {
      r.misplacedRecord = r.link;
      r.misplacedWith = linkedWith;
    }
  }
}

}  // namespace

CheckedRecordReader CheckedRecords(const FM_QuorinQT& image) {
  const int dailyType = image.StoredRecordType(FM_QuorinQT::kDailyReport);
  const int vatType = image.StoredRecordType(FM_QuorinQT::kVatRates);
  const int fiscalType = image.StoredRecordType(FM_QuorinQT::kFiscalisation);
  const int resetType = image.StoredRecordType(FM_QuorinQT::kRamReset);
  const int currencyType = image.StoredRecordType(FM_QuorinQT::kCurrency);
  // Payloads that share bytes are looked for once, for the whole index.
  const bool anyMisplaced = image.AnyMisplacedPayload();
  return [&image, dailyType, vatType, fiscalType, resetType, currencyType, anyMisplaced](
             int i, CheckedRecord& r, bool figures) {
    int dataOffset = -1;
    int type = -1;
    uint32_t seconds = 0;
    // The date's seconds alone: the check decodes a date only for a text.
    if (!image.ReadIndexEntrySeconds(i, &seconds, &r.number, &dataOffset, &type)) return false;
    r.date.seconds = seconds;
    if (type == dailyType) {
      r.kind = CheckedRecord::Kind::kDaily;
      if (figures) ReadCheckedDaily(image, dailyType, i, dataOffset, r);
    } else if (!figures) {
      return true;
    } else if (type == vatType) {
      r.kind = CheckedRecord::Kind::kVatRates;
      r.ratesRead = image.ReadVatRates(dataOffset, r.rates);
      r.ratesDamaged = r.ratesRead && !std::all_of(r.rates, r.rates + 7, IsVatRateCode);
      r.erased = r.ratesRead && image.VatRatesErased(dataOffset);
    } else if (type == fiscalType) {
      r.kind = CheckedRecord::Kind::kFiscalisation;
      // No payload: no text to print.
      if (image.ReadFiscalisationText(dataOffset, r.text))
        r.textEnded = image.FiscalisationTextEnded(dataOffset);
    } else if (type == resetType) {
      r.restartsCounter = true;
      r.ramReset = true;
    } else if (type == currencyType) {
      // A currency record without a payload changes no currency.
      wxString code;
      r.currencyChange = image.ReadCurrencyCode(dataOffset, code);
      r.codeDamaged = r.currencyChange && !IsCurrencyCodeText(code);
      r.restartsCounter = r.currencyChange;
    } else if (!image.IsKnownStoredType(type)) {
      r.unknownType = true;
      r.type = type;
    }
    if (figures && anyMisplaced) Misplaced(image, i, r);
    return true;
  };
}

MemoryFacts CheckFacts(const FM_QuorinQT& image, const ReportRequest& request) {
  MemoryFacts facts;
  facts.uniqueNumber = image.GetUniqueNumber(-1);
  facts.byDates = request.kind == 1;
  if (facts.byDates) {
    facts.rangeFrom = request.from.seconds;
    facts.rangeEnd = request.to.seconds;
  }
  const uint32_t flags = image.GetFlags();
  facts.detailed = IsDetailed(request);
  facts.runningTotalsPrinted = facts.detailed && (flags & FLAG_NO_EJ) == 0;
  facts.counterBaseAtCurrency = (flags & FLAG_DATA_STARTSTOP) != 0;
  facts.now = DateRecordNow();
  return facts;
}

std::vector<int> FailedDigests(const FM_QuorinQT& image, int first, int last) {
  std::vector<int> numbers;
  if ((image.GetFlags() & FLAG_NO_EJ) != 0) return numbers;
  const int dailyType = image.StoredRecordType(FM_QuorinQT::kDailyReport);
  for (int i = std::max(first, 0); i <= last; ++i) {
    int number = 0;
    int type = -1;
    if (!image.ReadIndexEntry(i, nullptr, &number, nullptr, &type)) break;
    if (type == dailyType && image.DailySha1Text(number - 1).empty()) numbers.push_back(number);
  }
  return numbers;
}

wxString FailedDigestsNotice(const std::vector<int>& numbers) {
  if (numbers.empty()) return wxString();
  wxString list;
  for (size_t k = 0; k < numbers.size(); ++k) list << (k == 0 ? "" : ", ") << numbers[k];
  return wxString::Format(
      wxString::FromUTF8(u8"Uszkodzona pamięć fiskalna: zapis SHA-1 danych dobowych %s nr "
                         u8"%s nie przechodzi kontroli - pod nagłówkiem \"SHA-1 DANYCH "
                         u8"DOBOWYCH\" w raporcie zostaje pusty wiersz. %s"),
      numbers.size() == 1 ? wxString::FromUTF8("raportu dobowego") : wxString::FromUTF8("raportów dobowych"),
      list, ReadAgainAdvice());
}

std::vector<IndexEntry> FailedRamResets(const FM_QuorinQT& image, int first, int last) {
  std::vector<IndexEntry> resets;
  const int dailyType = image.StoredRecordType(FM_QuorinQT::kDailyReport);
  const int resetType = image.StoredRecordType(FM_QuorinQT::kRamReset);
  int from = std::max(first, 0);
  for (int type = -1; from > 0; --from)
    if (!image.ReadIndexEntry(from - 1, nullptr, nullptr, nullptr, &type) || type == dailyType) break;
  for (int i = from; i <= last; ++i) {
    IndexEntry e;
    if (!image.GetIndexEntry(i, e)) break;
    if (e.storedType == resetType && e.dataOffset > 0 &&
        !image.DecodeRamReset(e.dataOffset, nullptr, nullptr, nullptr))
      resets.push_back(e);
  }
  return resets;
}

wxString FailedRamResetsNotice(const std::vector<IndexEntry>& resets) {
  if (resets.empty()) return wxString();
  wxString list;
  for (size_t k = 0; k < resets.size(); ++k)
    list << (k == 0 ? "" : ", ") << resets[k].number << " (" << resets[k].date.DateText() << ")";
  return wxString::Format(
      wxString::FromUTF8(u8"Uszkodzona pamięć fiskalna: zapis zerowania RAM nr %s nie przechodzi kontroli "
                         u8"- raport podaje go bez kodu zerowania. %s"),
      list, ReadAgainAdvice());
}

}  // namespace imagereport

TotalsReplay::TotalsReplay(const FM_QuorinQT& image, bool freeIsZero)
    : image_(image), freeIsZero_(freeIsZero) {
  Restart();
}

void TotalsReplay::Restart() {
  totals_ = ReportTotals();
  totals_.SetExemptFlags(freeIsZero_);
  next_ = 0;
  ended_ = false;
}

const ReportTotals& TotalsReplay::UpTo(int last) {
  if (last + 1 < next_) Restart();
  const int daily = image_.StoredRecordType(FM_QuorinQT::kDailyReport);
  const int vat = image_.StoredRecordType(FM_QuorinQT::kVatRates);
  while (!ended_ && next_ <= last) {
    int dataOffset = -1;
    int type = -1;
    if (!image_.ReadIndexEntry(next_, nullptr, nullptr, &dataOffset, &type)) {
      ended_ = true;
      break;
    }
    if (type == daily) {
      DailyTotalsRecord record;
      if (imagereport::ReadDailyPayload(image_, dataOffset, record)) totals_.AddDailyTotals(record);
    } else if (type == vat) {
      uint16_t rates[7];
      if (image_.ReadVatRates(dataOffset, rates)) totals_.SetVatRates(rates);
    }
    ++next_;
  }
  return totals_;
}

int BuildImageDeviceReport(const FMBlob& image, uint32_t catalogFlags, const wxString& headerText,
                           wxArrayString& lines, ReportRequest& request, wxString& errorText) {
  request.deviceHeader = headerText;
  const FM_QuorinQT model(image, catalogFlags);
  wxArrayString report;
  const wxString error = model.BuildReport(report, request);
  if (!error.IsEmpty()) {
    errorText = error;
    return -9;
  }
  lines.swap(report);  // the finished lines, moved
  return 0;
}
