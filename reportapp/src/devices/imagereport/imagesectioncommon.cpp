// The computations both layouts of the image periodic report share (see
// imagesectioncommon.h).
#include "imagesectioncommon.h"

#include "imagereportutil.h"
#include "reporttotals.h"

#include <algorithm>

namespace imagereport {

namespace {

// Caps the scan of second words in ClosuresBefore and the record loop of CountSectionMedia;
// reaching this cap in CountSectionMedia with every record read leaves no medium open.
constexpr int kMediumRecords = 1830;  // medium records read at most

}  // namespace

// A rate of 0 passes this test, so VatLines filters zero rates separately through its zeroRates
// flag.
bool IsRealRate(uint16_t rate) { return rate != kVatRateUnused && rate != kVatRateExempt; }

wxString FormatLetter(const char* utf8Format, wxChar letter) { return U8WithLetters(utf8Format, letter); }

wxString FormatLetter(const char* utf8Format, wxChar letter, wxChar mark) {
  // A mark 0 would end the converted text early in the toolkit's format.
  if (mark == 0) return wxString::Format(wxString::FromUTF8(utf8Format), letter, mark);
  return U8WithLetters(utf8Format, letter, mark);
}

// Joins the letters of the set bits in ascending order, each followed by `suffix`: mask 5 (bits 0
// and 2) with suffix "*" gives "A*,C*". A zero mask gives empty text, and bits at or above
// kVatRateCount are ignored.
wxString ExemptLetters(uint32_t mask, const char* suffix) {
  wxString text;
  for (int k = 0; k < kVatRateCount; ++k) {
    if (!(mask & (1u << k))) continue;
    if (!text.IsEmpty()) text += ",";
    text += wxString(LetterOf(k)) + suffix;
  }
  return text;
}

// Callers want one half only: they pass nullptr for the other and start the wanted amount at zero.
void VatNet(const BcdAmount12& gross, uint16_t rate, BcdAmount12* vat, BcdAmount12* net) {
  (void)VatFromGross12(vat, net, gross, rate);  // a refused split leaves both zero
}

// Prints one pair per rate that is neither unused nor exempt, with the net part of that rate's
// gross; `gross` must hold kVatRateCount amounts.
void NetLines(const VatRates& rates, const BcdAmount12* gross, const char* format, const PairWriter& pair) {
  for (int j = 0; j < kVatRateCount; ++j) {
    if (!IsRealRate(rates[j])) continue;
    BcdAmount12 net{};
    VatNet(gross[j], rates[j], nullptr, &net);
    pair(FormatLetter(format, LetterOf(j)), Amount(net));
  }
}

// An exempt rate prints its whole gross, since no VAT is split from it.
void ExemptLines(const VatRates& rates, const BcdAmount12* gross, const char* format,
                 const PairWriter& pair) {
  for (int j = 0; j < kVatRateCount; ++j)
    if (rates[j] == kVatRateExempt) pair(FormatLetter(format, LetterOf(j)), Amount(gross[j]));
}

// Both totals are added to, never reset. grossTotal gains every rate's gross, including unused and
// exempt ones. vatTotal gains only the printed VAT amounts. A rate of 0 prints a line only when
// zeroRates is set.
void VatLines(const VatRates& rates, const BcdAmount12* gross, const char* format, bool zeroRates,
              BcdAmount12& vatTotal, BcdAmount12& grossTotal, const PairWriter& pair) {
  for (int j = 0; j < kVatRateCount; ++j) {
    if (IsRealRate(rates[j]) && (zeroRates || rates[j] != 0)) {
      BcdAmount12 vat{};
      VatNet(gross[j], rates[j], &vat, nullptr);
      pair(FormatLetter(format, LetterOf(j)), Amount(vat));
      BcdAdd12(vatTotal, vat);
    }
    BcdAdd12(grossTotal, gross[j]);
  }
}

// Changes `block` in place: for each active rate the gross is first added to `total`, then turned
// into net (gross less VAT) and printed. Calling this twice on one block would subtract the VAT
// twice.
void SummaryNetRows(PeriodTotalsBlock& block, uint32_t active, const char* format, BcdAmount12& total,
                    const PairWriter& pair) {
  for (int k = 0; k < kVatRateCount; ++k) {
    if (!(active & (1u << k))) continue;
    BcdAdd12(total, block.grossByRate[k]);
    BcdSubtract12(block.grossByRate[k], block.vatByRate[k]);
    pair(FormatLetter(format, LetterOf(k)), Amount(block.grossByRate[k]));
  }
}

// Covers exactly the rates that SummaryNetRows skips, so together the two add each rate's gross to
// `total` once.
void AddUnratedGross(const PeriodTotalsBlock& block, uint32_t active, BcdAmount12& total) {
  for (int k = 0; k < kVatRateCount; ++k)
    if (!(active & (1u << k))) BcdAdd12(total, block.grossByRate[k]);
}

// A rate in `changed` but not in `shown` prints nothing. The mark is '+' or ' ' and never 0, so
// FormatLetter takes its U8WithLetters path here.
void SummaryVatRows(const PeriodTotalsBlock& block, uint32_t shown, uint32_t changed, const char* format,
                    BcdAmount12& total, const PairWriter& pair) {
  for (int k = 0; k < kVatRateCount; ++k) {
    const uint32_t bit = 1u << k;
    if (!(shown & bit)) continue;
    const wxChar mark = (changed & bit) ? '+' : ' ';
    pair(FormatLetter(format, LetterOf(k), mark), Amount(block.vatByRate[k]));
    BcdAdd12(total, block.vatByRate[k]);
  }
}

// The payload is read at whatever dataOffset GetIndexEntry left in the entry; the result of that
// read is not checked.
RamResetEntry ReadRamResetEntry(const FM_QuorinQT& image, int index) {
  RamResetEntry reset;
  image.GetIndexEntry(index, reset.entry);
  ReadRamReset(image, reset.entry.dataOffset, reset.code, reset.second, reset.status);
  return reset;
}

namespace {

// Only the first seven elements of `current` are taken from `rates`.
void MakeCurrent(const uint16_t rates[7], VatRateHistory& history) {
  VatRates current;
  std::copy(rates, rates + 7, current.begin());
  TrackVatRateChanges(current, history);
}

// The RAM resets among the entries before `daily` back to the previous
// printed daily report (or the first entry that cannot be read), newest
// first.
std::vector<int> ResetsBefore(const FM_QuorinQT& image, int daily) {
  // Walks backwards and collects resets newest first. A daily report without a payload does not
  // stop the walk, so resets before it are also collected: with a printed daily report at 3,
  // resets at 4 and 6 and a payload-less daily report at 5, ResetsBefore(7) gives {6, 4}.
  const int resetType = image.StoredRecordType(FM_QuorinQT::kRamReset);
  std::vector<int> resets;
  for (int k = daily - 1; k >= 0; --k) {
    int type = -1;
    int offset = -1;
    if (!image.ReadIndexEntry(k, nullptr, nullptr, &offset, &type)) break;
    if (type == resetType) resets.push_back(k);
    if (IsPrintedDaily(image, type, offset)) break;
  }
  return resets;
}

// A printed daily report or a readable currency change dated up to `to`
// follows the RAM reset at `reset` (the walk ends at the first entry that
// cannot be read).
bool ListedLater(const FM_QuorinQT& image, int reset, const DateRecord& to) {
  // Entries dated after `to` are passed over without ending the walk; only an unreadable entry
  // ends it, with false. A currency change counts only when its code reads.
  const int currencyType = image.StoredRecordType(FM_QuorinQT::kCurrency);
  for (int j = reset + 1;; ++j) {
    int type = -1;
    int offset = -1;
    DateRecord date;
    if (!image.ReadIndexEntry(j, &date, nullptr, &offset, &type)) return false;
    if (date.seconds > to.seconds) continue;
    wxString code;
    if (IsPrintedDaily(image, type, offset) || (type == currencyType && image.ReadCurrencyCode(offset, code)))
      return true;
  }
}

}  // namespace

// All seven rates start as unused, and whatever ReadVatRates leaves in them becomes the history's
// current rates.
void StartingVatRates(const FM_QuorinQT& image, const ReportRequest& request, VatRateHistory& history) {
  uint16_t rates[7] = {kVatRateUnused, kVatRateUnused, kVatRateUnused, kVatRateUnused,
                       kVatRateUnused, kVatRateUnused, kVatRateUnused};
  (void)image.ReadVatRates(image.RecordData(request.vatRecordIndex), rates);  // found by the walk
  MakeCurrent(rates, history);
}

// Walks sectionFirst..sectionLast and stops at the first unreadable entry or at a currency change
// whose code reads. request.totals must point to the running totals, and history.current seeds the
// rates that VAT-rate records then replace.
void WalkSection(const FM_QuorinQT& image, const ReportRequest& request, PeriodTotals& period,
                 VatRateHistory& history, const SectionPrinter& printer) {
  const int dailyType = image.StoredRecordType(FM_QuorinQT::kDailyReport);
  const int vatType = image.StoredRecordType(FM_QuorinQT::kVatRates);
  const int currencyType = image.StoredRecordType(FM_QuorinQT::kCurrency);
  const int resetType = image.StoredRecordType(FM_QuorinQT::kRamReset);
  const bool detailed = IsDetailed(request);
  ReportTotals& totals = *request.totals;

  uint16_t rates[7];
  std::copy(history.current.begin(), history.current.end(), rates);
  DailyTotalsRecord record;
  for (int i = request.sectionFirst; i <= request.sectionLast; ++i) {
    int dataOffset = -1;
    int type = -1;
    if (!image.ReadIndexEntry(i, nullptr, nullptr, &dataOffset, &type)) break;
    if (type == currencyType) {
      wxString code;
      if (image.ReadCurrencyCode(dataOffset, code)) break;
    } else if (type == dailyType) {
      record.linkIndex = 0;
      record.cancelledParkingCount = 0;
      record.spareWord = 0;
      record.foreignTicketCount = 0;
      record.ticketCount = 0;
      // A daily report without a payload adds nothing here, although it still counts as a daily
      // report of the section.
      if (ReadDailyPayload(image, dataOffset, record)) {
        totals.AddDailyTotals(record);
        if (detailed) {
          const std::vector<int> resets = ResetsBefore(image, i);
          IndexEntry entry;
          image.GetIndexEntry(i, entry);
          printer.daily(entry, record, resets);
          // Resets printed with this daily report are counted here, in addition to those counted
          // at their own entries.
          period.ramResetCount += static_cast<int>(resets.size());
        }
        // Runs for every daily report with a payload, in both summary and detailed mode.
        image.AccumulateImageDaily(period, record, history);
      }
      if (i >= request.sectionLast) break;
    } else if (type == vatType) {
      if (image.ReadVatRates(dataOffset, rates)) {
        totals.SetVatRates(rates);
        if (detailed) {
          IndexEntry entry;
          image.GetIndexEntry(i, entry);
          printer.vatRates(entry, rates);
        }
        MakeCurrent(rates, history);
      }
    } else if (type == resetType) {
      // In summary mode every reset counts. In detailed mode a reset is printed here only when no
      // printed daily report or readable currency change dated up to request.to follows it. A
      // printed daily report that follows lists the reset through ResetsBefore instead.
      if (!detailed) {
        ++period.ramResetCount;
      } else if (!ListedLater(image, i, request.to)) {
        printer.ramReset(i);
        ++period.ramResetCount;
      }
    }
  }
}

// A summary report expects a fixed 4096 lines. A detailed one counts every index key, not only
// those of the section: 10 daily reports and 5 other keys give 1024 + 640 + 40 = 1704.
size_t ExpectedReportLines(const FM_QuorinQT& image, const ReportRequest& request) {
  if (!IsDetailed(request)) return 4096;
  const int dailyType = image.StoredRecordType(FM_QuorinQT::kDailyReport);
  size_t expected = 1024;
  for (const FM_QuorinQT::IndexKey& key : image.IndexKeys()) expected += key.storedType == dailyType ? 64 : 8;
  return expected;
}

// CountSectionMedia counts a medium with any other status as damaged.
bool IsNormalClosure(int status) { return status == 15 || status == 12; }

// Takes the medium records whose second word is number - 1; for number 5 these are the records
// with 4. fromReport stays at its default for record 0 or when the previous record cannot be read.
std::vector<MediumClosure> ClosuresBefore(const FM_QuorinQT& image, int number) {
  std::vector<MediumClosure> closures;
  // The second words of the readable records, read once per image: this
  // runs for every daily report.
  const std::vector<int>& seconds = image.MediumSeconds();
  const int readable = static_cast<int>(std::min<size_t>(seconds.size(), kMediumRecords));
  for (int j = 0; j < readable; ++j) {
    if (seconds[static_cast<size_t>(j)] != number - 1) continue;
    int last = 0;
    int status = 0;
    (void)image.GetMediumRecord(j, &last, nullptr, nullptr, nullptr, &status);  // readable, see above
    MediumClosure closure;
    closure.toReport = last;
    closure.status = status;
    (void)image.GetMediumRecord(j, nullptr, nullptr, &closure.sha1, &closure.closed, nullptr);  // read above
    int previousLast = 0;
    if (j > 0 && image.GetMediumRecord(j - 1, &previousLast, nullptr, nullptr, nullptr, nullptr))
      closure.fromReport = previousLast + 1;
    closures.push_back(closure);
  }
  return closures;
}

// With duplicate numbers the lowest index wins. The fallback reads the entry just past the kept
// keys.
bool FindDailyReport(const FM_QuorinQT& image, int number, IndexEntry& found) {
  const int dailyType = image.StoredRecordType(FM_QuorinQT::kDailyReport);
  // Numbers and types from the image's kept keys (this runs twice per
  // closed medium); the whole entry, its date decoded, only for the one
  // found, or the first that cannot be read.
  const std::vector<FM_QuorinQT::IndexKey>& keys = image.IndexKeys();
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].storedType == dailyType && keys[i].number == number)
      return image.GetIndexEntry(static_cast<int>(i), found);
  return image.GetIndexEntry(static_cast<int>(keys.size()), found);
}

// first is the number of the section's first daily report and last the highest number; both stay
// -1 when the section has none.
MediaCounts CountSectionMedia(const FM_QuorinQT& image, const ReportRequest& request, OpenMediumCheck check) {
  const int dailyType = image.StoredRecordType(FM_QuorinQT::kDailyReport);
  // The numbers of the section's daily reports.
  int first = -1;
  int last = -1;
  for (int i = request.sectionFirst; i <= request.sectionLast; ++i) {
    IndexEntry entry;
    if (!image.GetIndexEntry(i, entry)) break;
    if (entry.storedType != dailyType) continue;
    if (first == -1) first = entry.number;
    if (entry.number > last) last = entry.number;
  }
  // The medium records up to the first whose reports pass the section's
  // last; running out of records (a failed one ends them) leaves a medium
  // open after the last record read.
  MediaCounts counts;
  int j = 0;
  bool open = false;
  for (; j < kMediumRecords; ++j) {
    int m = 0;
    int s = 0;
    int status = 0;
    if (!image.GetMediumRecord(j, &m, &s, nullptr, nullptr, &status)) {
      open = true;
      break;
    }
    // Counts a record when its first word reaches first and its first word less its second does
    // not pass last - 1. For first 10 and last 20, a record with 15 and 8 counts, since 15 >= 10
    // and 19 >= 7.
    if (m >= first && last - 1 >= m - s) {
      ++counts.media;
      if (!IsNormalClosure(status)) ++counts.damaged;
    }
    // The record whose first word reaches `last` is still counted before the walk stops.
    if (last - 1 < m) break;
  }
  if (!open) return counts;
  // After at least one record was read, one more medium is counted when any daily report numbered
  // past the last record's first word has its daily report byte below 16.
  if (j > 0) {
    int m = 0;
    (void)image.GetMediumRecord(j - 1, &m, nullptr, nullptr, nullptr, nullptr);
    IndexEntry entry;
    for (int i = 0; image.GetIndexEntry(i, entry); ++i) {
      if (entry.storedType == dailyType && entry.number > m && image.DailyReportByte(entry.number - 1) < 16) {
        ++counts.media;
        break;
      }
    }
  } else if (last >= 1) {
    const int from = check == OpenMediumCheck::kLastReport ? last : std::max(first, 1);
    for (int number = from; number <= last; ++number) {
      if (image.DailyReportByte(number - 1) < 16) {
        ++counts.media;
        break;
      }
    }
  }
  return counts;
}

// Collects readable currency changes newest first, walking back from the entry before `entry` to
// the previous printed daily report. Index 0 is never examined, and a daily report numbered 1 or
// less gets none.
std::vector<CurrencyChange> CurrencyChangesBefore(const FM_QuorinQT& image, const IndexEntry& entry) {
  const int currencyType = image.StoredRecordType(FM_QuorinQT::kCurrency);
  std::vector<CurrencyChange> changes;
  if (entry.number <= 1) return changes;
  for (int k = entry.index - 1; k >= 1; --k) {
    IndexEntry before;
    if (!image.GetIndexEntry(k, before)) break;
    if (IsPrintedDaily(image, before.storedType, before.dataOffset)) break;
    if (before.storedType != currencyType) continue;
    CurrencyChange change;
    if (!ReadCurrency(image, before.dataOffset, change.code)) continue;
    change.date = before.date;
    changes.push_back(change);
  }
  return changes;
}

// `date` is written by each read, so on true it holds the first read-only entry's date. On false
// it holds what the reads left, and callers should use it only on true.
bool FindReadOnlyMoment(const FM_QuorinQT& image, DateRecord& date) {
  const int readOnlyType = image.StoredRecordType(FM_QuorinQT::kReadOnly);
  int type = -1;
  for (int i = 0; image.ReadIndexEntry(i, &date, nullptr, nullptr, &type); ++i)
    if (type == readOnlyType) return true;
  return false;
}

}  // namespace imagereport
