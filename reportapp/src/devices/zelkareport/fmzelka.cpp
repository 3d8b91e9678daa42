// FM_Zelka: the record readers, the device's queries and the section walk
// (NextSection, RecordSectionWalk) of the periodic report.
#include "fmzelka.h"

#include "bcd.h"
#include "cp1250.h"
#include "devicedesc.h"
#include "memorydamage.h"
#include "reporttotals.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace {

constexpr int kDailyFieldCount = 12;
constexpr int kVatFieldCount = 8;
constexpr int kResetFieldCount = 3;

// The first three records (indexes 0 to 2) never start a section by dates.
constexpr int kFirstDateSectionAfter = 2;

int FieldInt(const FMRecord& record, size_t n) { return record.fields[n].ivalue; }

// An amount field of a daily report: digits in hundredths. False, `amount`
// zero, for a text that does not parse (not digits, too long).
bool ParseAmount12(const FMRecord& record, size_t n, BcdAmount12& amount) {
  const std::string text = StringToCp1250(AmountFromDigits(record.fields[n].svalue));
  uint8_t excess = 0;
  if (BcdFromText12(amount, excess, text.c_str(), 2) == 0 && excess == 0) return true;
  BcdClear12(amount);
  return false;
}

// ParseAmount12, a text that does not parse reading as zero.
BcdAmount12 Amount12(const FMRecord& record, size_t n) {
  BcdAmount12 amount{};
  (void)ParseAmount12(record, n, amount);
  return amount;
}

// A six-byte amount field; false, `amount` zero, for a text that does not
// parse or does not fit six bytes.
bool ParseAmount6(const FMRecord& record, size_t n, BcdAmount6& amount) {
  const std::string text = StringToCp1250(AmountFromDigits(record.fields[n].svalue));
  uint8_t excess = 0;
  if (BcdFromText6(amount, excess, text.c_str(), 2) == 0 && excess == 0) return true;
  BcdClear6(amount);
  return false;
}

bool FitsAmount6(const FMRecord& record, size_t n) {
  BcdAmount6 amount{};
  return ParseAmount6(record, n, amount);
}

BcdAmount6 Amount6(const FMRecord& record, size_t n) {
  BcdAmount6 amount{};
  (void)ParseAmount6(record, n, amount);
  return amount;
}

enum class Phase { kBefore, kInside, kDone };

// What a record inside the section does to the walk.
enum class Step { kGoOn, kEnd, kNoVatRecord };

struct WalkRecord {
  int index = 0;
  DateRecord date;
  int kind = 0;
};

// One NextSection walk over the records (see there): the caller's request
// (`request`, whose fromNumber moves on at a currency record by numbers)
// and the section being found (`section`, with a fresh section.totals).
// Numbers count the daily reports from 1 (dailyCount_).
class RecordSectionWalk {
 public:
  RecordSectionWalk(const FM_Zelka& view, ReportRequest& request, ReportRequest& section)
      : view_(view),
        request_(request),
        section_(section),
        totals_(*section.totals),
        startAfter_(section.resumeIndex != -1 ? section.resumeIndex : kFirstDateSectionAfter) {
    StartSection();
  }

  // The walks; false when the section's first daily report has no VAT-rate
  // record before it.
  [[nodiscard]] bool ByNumbers();
  [[nodiscard]] bool ByDates();

 private:
  bool Read(WalkRecord& r) const {
    int number = 0, index = 0;
    return view_.ReadIndexEntry(r.index, r.date, number, index, r.kind);
  }
  void StartSection();
  void Replay(const WalkRecord& r);

  // By numbers.
  // The daily report numbered request.fromNumber opens the section; true
  // when it ends it as well.
  bool OpenAtNumber(const WalkRecord& r);
  Step StepByNumbers(const WalkRecord& r);
  // A "to" number above the daily reports present ends the section at the
  // last daily report, with its number and date.
  void EndAtLastDaily();

  // By dates.
  bool OpensDateSection(const WalkRecord& r) const {
    return r.date.seconds >= request_.from.seconds && r.index > startAfter_;
  }
  void OpenAtDate(const WalkRecord& r);
  Step StepByDates(const WalkRecord& r);

  const FM_Zelka& view_;
  ReportRequest& request_;
  ReportRequest& section_;
  ReportTotals& totals_;
  const int startAfter_;  // by dates: the currency record that ended the previous section
  int dailyCount_ = 0;
  int lastDaily_ = -1;  // by numbers: the last daily report inside the section
  DateRecord lastDailyDate_;
};

void RecordSectionWalk::StartSection() {
  section_.hasData = 0;
  section_.vatRecordIndex = -1;
  section_.sectionFirst = -1;
  section_.resumeIndex = -1;
  if (section_.kind == 1) {
    DateRecordClear(section_.from);
    section_.to = request_.to;
  } else {
    section_.fromNumber = request_.fromNumber;
    section_.toNumber = request_.toNumber;
  }
}

void RecordSectionWalk::Replay(const WalkRecord& r) {
  if (r.kind == kZelkaDaily) {
    DailyTotalsRecord day;
    (void)view_.ReadDailyRecord(r.index, day);  // too few fields: an empty day
    totals_.AddDailyTotals(day);
  } else if (r.kind == kZelkaVatRates) {
    section_.vatRecordIndex = r.index;
    uint16_t rates[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    if (view_.ReadVatRates(r.index, rates)) totals_.SetVatRates(rates);
  } else if (r.kind == kZelkaCurrency) {
    wxString text;
    (void)view_.GetFirstText(r.index, text);
    section_.currencyText = PolishUpper(text);
  }
}

bool RecordSectionWalk::ByNumbers() {
  Phase phase = Phase::kBefore;
  WalkRecord r;
  for (r.index = 0; phase != Phase::kDone && Read(r); ++r.index) {
    if (phase == Phase::kInside) {
      phase = StepByNumbers(r) == Step::kEnd ? Phase::kDone : Phase::kInside;
    } else if (r.kind == kZelkaDaily && ++dailyCount_ == request_.fromNumber) {
      if (section_.vatRecordIndex == -1) return false;
      phase = OpenAtNumber(r) ? Phase::kDone : Phase::kInside;
    } else {
      Replay(r);
    }
  }
  if (phase == Phase::kInside) EndAtLastDaily();
  return true;
}

bool RecordSectionWalk::OpenAtNumber(const WalkRecord& r) {
  section_.from = r.date;
  section_.sectionFirst = section_.sectionLast = r.index;
  section_.hasData = 1;
  lastDaily_ = r.index;
  lastDailyDate_ = r.date;
  if (dailyCount_ != request_.toNumber) return false;
  section_.to = r.date;
  return true;
}

Step RecordSectionWalk::StepByNumbers(const WalkRecord& r) {
  if (r.kind == kZelkaDaily) {
    ++dailyCount_;
    lastDaily_ = r.index;
    lastDailyDate_ = r.date;
    if (dailyCount_ != request_.toNumber) return Step::kGoOn;
    section_.to = r.date;
    section_.sectionLast = r.index;
    return Step::kEnd;
  }
  if (r.kind != kZelkaCurrency) return Step::kGoOn;
  section_.resumeIndex = r.index;
  request_.fromNumber = dailyCount_ + 1;
  section_.to = r.date;
  section_.sectionLast = r.index;
  section_.toNumber = dailyCount_;
  return Step::kEnd;
}

void RecordSectionWalk::EndAtLastDaily() {
  section_.to = lastDailyDate_;
  section_.sectionLast = lastDaily_;
  section_.toNumber = dailyCount_;
}

bool RecordSectionWalk::ByDates() {
  Phase phase = Phase::kBefore;
  WalkRecord r;
  for (r.index = 0; phase != Phase::kDone && Read(r); ++r.index) {
    if (phase == Phase::kBefore) {
      if (!OpensDateSection(r)) {
        if (r.kind == kZelkaDaily) ++dailyCount_;
        Replay(r);
        continue;
      }
      OpenAtDate(r);
      phase = Phase::kInside;
    }
    const Step step = StepByDates(r);
    if (step == Step::kNoVatRecord) return false;
    if (step == Step::kEnd) phase = Phase::kDone;
  }
  return true;
}

void RecordSectionWalk::OpenAtDate(const WalkRecord& r) {
  section_.sectionFirst = section_.sectionLast = r.index;
  section_.fromNumber = section_.toNumber = dailyCount_ + 1;
}

// A record dated after the range ends the section before anything else is
// looked at: a currency change after the range must not move "to" past the
// requested end nor start another section.
Step RecordSectionWalk::StepByDates(const WalkRecord& r) {
  if (r.date.seconds > request_.to.seconds) return Step::kEnd;
  if (!section_.from.IsSet()) section_.from = r.date;
  switch (r.kind) {
    case kZelkaCurrency:
      section_.to = r.date;
      section_.resumeIndex = r.index;
      section_.toNumber = dailyCount_;
      section_.sectionLast = r.index;
      return Step::kEnd;
    case kZelkaDaily:
      section_.toNumber = ++dailyCount_;
      section_.sectionLast = r.index;
      section_.hasData = 1;
      return Step::kGoOn;
    case kZelkaVatRates:
      if (section_.vatRecordIndex == -1) return Step::kNoVatRecord;
      section_.sectionLast = r.index;
      return Step::kGoOn;
    case kZelkaRamReset:
    case kZelkaResetMark:
      section_.sectionLast = r.index;
      return Step::kGoOn;
    default:
      return Step::kGoOn;
  }
}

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

namespace {

// The number of a daily report: field 0, or its position when it has none.
int DailyNumber(const FMRecord& record, int position) {
  return record.fields.empty() ? position : record.fields[0].ivalue;
}

}  // namespace

CheckedRecordReader FM_Zelka::CheckedRecords() const {
  // The records are read in order from record 0, each time from there.
  int position = 0;  // of the daily report read last
  return [this, position](int i, CheckedRecord& c, bool figures) mutable {
    if (i >= RecordCount()) return false;
    if (i == 0) position = 0;
    const FMRecord& r = (*records)[static_cast<size_t>(i)];
    c.date = r.date;
    if (r.type == kZelkaDaily) {
      c.kind = CheckedRecord::Kind::kDaily;
      c.number = DailyNumber(r, ++position);
      c.numberStored = !r.fields.empty();
      if (figures && r.fields.size() >= kDailyFieldCount) {
        // Gross A-G (fields 3 to 9) are the sales; the amount of cancelled
        // receipts (field 10) is held in six bytes, as in the memory images:
        // one beyond them is none the register can have made.
        for (size_t n = 3; n <= 10; ++n) {
          BcdAmount12 amount;
          if (ParseAmount12(r, n, amount) && (n != 10 || FitsAmount6(r, n))) continue;
          bool& damaged = n == 10 ? c.otherDamaged : c.salesDamaged;
          if (!c.salesDamaged && !c.otherDamaged) c.amountText = r.fields[n].svalue;
          damaged = true;
        }
        // The register keeps no gross counter; its gross per letter holds
        // the invoices too.
        c.figures = true;
        for (size_t k = 0; k < 7; ++k) {
          const BcdAmount12 gross = Amount12(r, 3 + k);
          if (!BcdIsZero12(gross)) c.lettersSold = static_cast<uint8_t>(c.lettersSold | 1u << k);
          BcdAdd12(c.receiptSales, gross);
        }
        c.receiptCount = FieldInt(r, 1);
        c.cancelledCount = FieldInt(r, 2);
        c.cancelledAmount = Amount12(r, 10);
        if ((flags & FLAG_KWITY_PARKING) != 0 && r.fields.size() > kDailyFieldCount)
          c.cancelledParkingCount = FieldInt(r, 12);
      }
    } else if (r.type == kZelkaVatRates) {
      c.kind = CheckedRecord::Kind::kVatRates;
      uint16_t rates[7] = {kVatRateUnused, kVatRateUnused, kVatRateUnused, kVatRateUnused,
                           kVatRateUnused, kVatRateUnused, kVatRateUnused};
      c.ratesRead = ReadVatRates(i, rates);
      for (const uint16_t rate : rates) c.ratesDamaged = c.ratesDamaged || !IsVatRateCode(rate);
      std::copy(rates, rates + 7, c.rates);
    } else if (r.type == kZelkaFiscalisation) {
      c.kind = CheckedRecord::Kind::kFiscalisation;
      if (!r.fields.empty()) c.text = r.fields[0].svalue;
    } else if (r.type == kZelkaRamReset) {
      c.restartsCounter = true;
      c.ramReset = true;
      c.numberStored = !r.fields.empty();
      if (c.numberStored) c.number = FieldInt(r, 0);
    } else if (r.type == kZelkaCurrency) {
      c.restartsCounter = true;
      c.currencyChange = true;
      wxString code;
      (void)GetFirstText(i, code);  // none: an empty code
      c.codeDamaged = !IsCurrencyCodeText(code);
    }
    return true;
  };
}

MemoryFacts FM_Zelka::CheckFacts(const ReportRequest& request) const {
  MemoryFacts facts;
  facts.uniqueNumber = uniqueNumber;
  facts.numbersConsecutive = false;
  facts.byDates = request.kind == 1;
  if (facts.byDates) {
    facts.rangeFrom = request.from.seconds;
    facts.rangeEnd = request.to.seconds;
  }
  facts.detailed = (request.detailed & 1) != 0;
  facts.runningTotalsPrinted = facts.detailed && (flags & FLAG_NO_EJ) == 0;
  facts.now = DateRecordNow();
  return facts;
}

FM_Zelka::SectionNumbers FM_Zelka::NumbersOfSection(const ReportRequest& section) const {
  SectionNumbers out;
  if (section.sectionFirst < 0) return out;
  int position = section.fromNumber;  // of the section's next daily report
  int previous = 0;
  for (int j = section.sectionFirst - 1; j >= 0 && j < RecordCount(); --j) {
    const FMRecord& r = (*records)[static_cast<size_t>(j)];
    if (r.type != kZelkaDaily) continue;
    previous = DailyNumber(r, position - 1);
    break;
  }
  for (int i = section.sectionFirst; i <= section.sectionLast && i < RecordCount(); ++i) {
    const FMRecord& r = (*records)[static_cast<size_t>(i)];
    if (r.type == kZelkaCurrency) break;
    if (r.type != kZelkaDaily) continue;
    const int number = DailyNumber(r, position++);
    if (out.first == -1) out.first = number;
    out.last = number;
    if (int64_t{number} > int64_t{previous} + 1) out.missing.emplace_back(previous + 1, number - 1);
    previous = number;
  }
  return out;
}

// Phases: BEFORE (records replayed into section.totals) -> INSIDE (the
// section's records, applied later by the section writer) -> DONE (passed
// over). Replaying: a daily report is added to the totals, a VAT-rate record
// sets section.vatRecordIndex and the totals' rates, a currency record sets
// section.currencyText.
int FM_Zelka::NextSection(ReportRequest& request, ReportRequest& section, wxString& error) const {
  assert(section.totals != nullptr);
  RecordSectionWalk walk(*this, request, section);
  const bool walked = section.kind == 1 ? walk.ByDates() : walk.ByNumbers();
  if (!walked || section.vatRecordIndex == -1) {
    error = ZelkaNoVatRecordText();
    return -1;
  }
  return 0;
}
