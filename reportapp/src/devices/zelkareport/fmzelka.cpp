// FM_Zelka: the record readers, the device's queries and the section walk
// (NextSection) of the periodic report.
#include "fmzelka.h"

#include "bcd.h"
#include "cp1250.h"
#include "devicedesc.h"
#include "reporttotals.h"

#include <cassert>
#include <string>

namespace {

constexpr int kDailyFieldCount = 12;
constexpr int kVatFieldCount = 8;
constexpr int kResetFieldCount = 3;

// The first three records (indexes 0 to 2) never start a section by dates.
constexpr int kFirstDateSectionAfter = 2;

int FieldInt(const FMRecord& record, size_t n) { return record.fields[n].ivalue; }

// An amount field of a daily report: digits in hundredths. A text that does
// not parse (not digits, too long) reads as zero.
BcdAmount12 Amount12(const FMRecord& record, size_t n) {
  BcdAmount12 amount{};
  const std::string text = StringToCp1250(AmountFromDigits(record.fields[n].svalue));
  uint8_t excess = 0;
  if (BcdFromText12(amount, excess, text.c_str(), 2) != 0 || excess != 0) BcdClear12(amount);
  return amount;
}

BcdAmount6 Amount6(const FMRecord& record, size_t n) {
  BcdAmount6 amount{};
  const std::string text = StringToCp1250(AmountFromDigits(record.fields[n].svalue));
  uint8_t excess = 0;
  if (BcdFromText6(amount, excess, text.c_str(), 2) != 0 || excess != 0) BcdClear6(amount);
  return amount;
}

enum class Phase { kBefore, kInside, kDone };

}  // namespace

wxString ZelkaNoDataText() { return wxString::FromUTF8("Brak danych w podanym okresie."); }

wxString ZelkaNoVatRecordText() {
  return wxString::FromUTF8("Błąd pamięci fiskalnej, brak rekordu stawek VAT");
}

wxString AmountFromDigits(const wxString& digits) {
  wxString text = digits;
  while (text.length() < 3) text.Prepend("0");
  return text.Left(text.length() - 2) + "," + text.Right(2);
}

FM_Zelka::FM_Zelka(const std::vector<FMRecord>* records, uint32_t flags, const wxString& uniqueNumber)
    : valid(true), records(records), uniqueNumber(uniqueNumber), flags(flags) {
  assert(records != nullptr);
}

FM_Zelka::~FM_Zelka() = default;

const FMRecord* FM_Zelka::RecordAt(int i) const {
  if (i < 0 || i >= RecordCount()) return nullptr;
  return &(*records)[static_cast<size_t>(i)];
}

int FM_Zelka::GetReportCount() const {
  int count = 0;
  for (const FMRecord& record : *records) {
    if (record.type == kZelkaDaily) ++count;
  }
  return count;
}

DateRecord FM_Zelka::GetFiscalisationDate() const {
  for (const FMRecord& record : *records) {
    if (record.type == kZelkaFiscalisation) return record.date;
  }
  DateRecord cleared;
  DateRecordClear(cleared);
  return cleared;
}

bool FM_Zelka::IsReadOnly() const {
  for (const FMRecord& record : *records) {
    if (record.type == kZelkaReadOnly) return true;
  }
  return false;
}

bool FM_Zelka::ReadIndexEntry(int i, DateRecord& date, int& number, int& index, int& kind) const {
  const FMRecord* record = RecordAt(i);
  if (record == nullptr) return false;
  kind = record->type;
  date = record->date;
  index = i;
  if (kind == kZelkaDaily || kind == kZelkaVatRates || kind == kZelkaRamReset) {
    if (!record->fields.empty()) number = FieldInt(*record, 0);
  } else {
    number = 0;
  }
  return true;
}

IndexEntry FM_Zelka::EntryAt(int i) const {
  IndexEntry entry;
  int kind = 0;
  entry.valid = ReadIndexEntry(i, entry.date, entry.number, entry.index, kind);
  entry.index = i;
  entry.dataOffset = i;
  entry.storedType = kind;
  return entry;
}

bool FM_Zelka::ReadDailyRecord(int i, DailyTotalsRecord& daily) const {
  const FMRecord* record = RecordAt(i);
  if (record == nullptr || record->fields.size() < kDailyFieldCount) return false;
  daily = DailyTotalsRecord{};
  daily.receiptCount = FieldInt(*record, 1);
  daily.cancelledCount = FieldInt(*record, 2);
  daily.goodsChanges = static_cast<uint32_t>(FieldInt(*record, 11));
  if ((flags & FLAG_KWITY_PARKING) != 0 && record->fields.size() > kDailyFieldCount) {
    daily.cancelledParkingCount = FieldInt(*record, 12);
  }
  for (size_t k = 0; k < 7; ++k) daily.grossByRate[k] = Amount12(*record, 3 + k);
  daily.cancelledAmount = Amount6(*record, 10);
  daily.linkIndex = 0xFFFF;
  for (int j = i - 1; j >= 0; --j) {
    if ((*records)[static_cast<size_t>(j)].type == kZelkaDaily) {
      daily.linkIndex = static_cast<uint16_t>(j);
      break;
    }
  }
  return true;
}

bool FM_Zelka::ReadVatRates(int i, uint16_t rates[7]) const {
  const FMRecord* record = RecordAt(i);
  if (record == nullptr || record->fields.size() < kVatFieldCount) return false;
  for (size_t k = 0; k < 7; ++k) rates[k] = static_cast<uint16_t>(FieldInt(*record, 1 + k) & 0xFFFF);
  return true;
}

bool FM_Zelka::DecodeRamReset(int i, int& code, int& second, wxString& status) const {
  const FMRecord* record = RecordAt(i);
  if (record == nullptr || record->fields.size() < kResetFieldCount) return false;
  code = FieldInt(*record, 1);
  second = FieldInt(*record, 2);
  if ((code & 0x800) != 0 && code != 0xFFFF) status += "P";
  status += (code != 0 || second != 0) ? "W" : "Z";
  return true;
}

bool FM_Zelka::GetFirstText(int i, wxString& out) const {
  const FMRecord* record = RecordAt(i);
  if (record == nullptr) return false;
  for (const FMField& field : record->fields) {
    if (field.type == 'S') {
      out = field.svalue;
      return true;
    }
  }
  return false;
}

bool FM_Zelka::IsResetStarred(int j) const {
  constexpr int kLookAhead = 1999;
  for (int i = j + 1; i <= j + kLookAhead && i < RecordCount(); ++i) {
    const int kind = (*records)[static_cast<size_t>(i)].type;
    if (kind == kZelkaResetMark) return true;
    if (kind == kZelkaRamReset || kind == kZelkaDaily) return false;
  }
  return false;
}

// Phases: BEFORE (records replayed into C.totals) -> INSIDE (the section's
// records, applied later by the section writer) -> DONE (passed over).
// Replaying: a daily report is added to the totals, a VAT-rate record sets
// C.vatRecordIndex and the totals' rates, a currency record sets
// C.currencyText.
int FM_Zelka::NextSection(ReportRequest& R, ReportRequest& C, wxString& error) const {
  assert(C.totals != nullptr);
  ReportTotals& totals = *C.totals;
  const bool byDates = C.kind == 1;
  const int startAfter = C.resumeIndex != -1 ? C.resumeIndex : kFirstDateSectionAfter;

  C.hasData = 0;
  C.vatRecordIndex = -1;
  C.sectionFirst = -1;
  C.resumeIndex = -1;
  if (byDates) {
    DateRecordClear(C.from);
    C.to = R.to;
  } else {
    C.fromNumber = R.fromNumber;
    C.toNumber = R.toNumber;
  }

  auto fail = [&error]() {
    error = ZelkaNoVatRecordText();
    return -1;
  };
  auto replay = [&](int i, int kind) {
    if (kind == kZelkaDaily) {
      DailyTotalsRecord day;
      (void)ReadDailyRecord(i, day);  // too few fields: an empty day
      totals.AddDailyTotals(day);
    } else if (kind == kZelkaVatRates) {
      C.vatRecordIndex = i;
      uint16_t rates[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
      if (ReadVatRates(i, rates)) totals.SetVatRates(rates);
    } else if (kind == kZelkaCurrency) {
      wxString text;
      (void)GetFirstText(i, text);
      C.currencyText = PolishUpper(text);
    }
  };

  Phase phase = Phase::kBefore;
  int n = 0;
  int lastDaily = -1;  // by numbers: the last daily report inside the section
  DateRecord lastDailyDate;
  DateRecord date;
  int number = 0, index = 0, kind = 0;
  for (int i = 0; ReadIndexEntry(i, date, number, index, kind); ++i) {
    if (phase == Phase::kDone) break;
    if (!byDates) {
      if (phase == Phase::kBefore) {
        if (kind == kZelkaDaily && ++n == R.fromNumber) {
          if (C.vatRecordIndex == -1) return fail();
          C.from = date;
          C.sectionFirst = C.sectionLast = i;
          C.hasData = 1;
          lastDaily = i;
          lastDailyDate = date;
          if (n == R.toNumber) {
            C.to = date;
            phase = Phase::kDone;
          } else {
            phase = Phase::kInside;
          }
        } else {
          replay(i, kind);
        }
      } else if (kind == kZelkaDaily) {
        ++n;
        lastDaily = i;
        lastDailyDate = date;
        if (n == R.toNumber) {
          C.to = date;
          C.sectionLast = i;
          phase = Phase::kDone;
        }
      } else if (kind == kZelkaCurrency) {
        C.resumeIndex = i;
        R.fromNumber = n + 1;
        C.to = date;
        C.sectionLast = i;
        C.toNumber = n;
        phase = Phase::kDone;
      }
      continue;
    }

    if (phase == Phase::kBefore) {
      if (date.seconds >= R.from.seconds && i > startAfter) {
        C.sectionFirst = C.sectionLast = i;
        C.fromNumber = C.toNumber = n + 1;
        phase = Phase::kInside;
      } else {
        if (kind == kZelkaDaily) ++n;
        replay(i, kind);
        continue;
      }
    }
    // Inside. A record dated after the range ends the section before
    // anything else is looked at: a currency change after the range must not
    // move "to" past the requested end nor start another section.
    if (date.seconds > R.to.seconds) {
      phase = Phase::kDone;
      continue;
    }
    if (!C.from.IsSet()) C.from = date;
    if (kind == kZelkaCurrency) {
      C.to = date;
      C.resumeIndex = i;
      C.toNumber = n;
      C.sectionLast = i;
      phase = Phase::kDone;
    }
    if (kind == kZelkaDaily) {
      C.toNumber = ++n;
      C.sectionLast = i;
      C.hasData = 1;
    } else if (kind == kZelkaVatRates) {
      if (C.vatRecordIndex == -1) return fail();
      C.sectionLast = i;
    } else if (kind == kZelkaRamReset || kind == kZelkaResetMark) {
      C.sectionLast = i;
    }
  }

  // By numbers, a "to" number above the daily reports present ends the
  // section at the last daily report, with its number and date.
  if (!byDates && phase == Phase::kInside) {
    C.to = lastDailyDate;
    C.sectionLast = lastDaily;
    C.toNumber = n;
  }
  if (C.vatRecordIndex == -1) return fail();
  return 0;
}
