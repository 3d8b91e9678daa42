// The image report driver: cuts the requested range into sections at every
// currency change and has the layout of the device write each section as a
// complete report.
//
// Section walk (NextSection), over the record index from entry 0 to the first
// entry that cannot be read, in three phases:
//   BEFORE -> INSIDE -> DONE
// BEFORE: every entry is replayed into the section's totals (daily reports
//   added, VAT rates set, currency records taken as the section's currency
//   and, with FLAG_ID_SET2, resetting the amounts); the entry that opens the
//   section moves to INSIDE without being replayed.
// INSIDE: entries belong to the section and are left to the layout, which
//   applies them while it writes; a currency record or the end of the range
//   moves to DONE.
// DONE: entries are passed over.
// Numbers are positions among the daily reports of the index, counted from
// 1; the numbers stored in the entries are not used. A currency change by
// numbers moves the caller's fromNumber past it, by dates the next walk
// starts after the currency record (resumeIndex).
//
// One MemoryCheck (memorydamage.h) walks the index once for the whole run:
// before a section is written, the entries up to its last are checked, and
// damage that the section would print, or carry on in its totals, ends the
// run with the message naming the damaged record, and no report. After the
// last section the check's notices (an entry dated after the computer's
// clock, the rules on how a device counts and keeps its clock that a day of
// the report, or an earlier day it carries on, breaks) go into the
// request's damageNotice; so do the daily digests and RAM resets that fail
// their check, which print as empty lines and as resets without a code, as
// the layouts have it. A run without data by dates adds to its "Brak danych
// w podanym okresie." why the range's daily reports are in no section.
#include "daterecord.h"
#include "devicedesc.h"
#include "fmquorinqt.h"
#include "imagereportutil.h"
#include "imagesectioncommon.h"
#include "memorydamage.h"
#include "reportrequest.h"
#include "reporttotals.h"
#include "uwtreporttext.h"

#include <memory>
#include <vector>

using imagereport::NoDataText;
using imagereport::NoVatRecordText;

namespace {

enum class Phase { kBefore, kInside, kDone };

// What one index entry is, as the section walk sees it.
struct WalkEntry {
  int index = 0;
  uint32_t seconds = 0;  // its date, decoded (Date) only where the section keeps it
  int dataOffset = -1;
  int type = -1;
  DateRecord Date() const { return DateRecord(seconds); }
};

// What an entry inside the section does to the walk.
enum class Step { kGoOn, kEnd, kNoVatRecord };

// One NextSection walk over the index: the caller's request (`request`,
// whose fromNumber moves on at a currency change by numbers) and the
// section being found (`section`, with a fresh section.totals). Numbers
// count the daily reports of the index from 1 (dailyCount_).
class SectionWalk {
 public:
  SectionWalk(const FM_QuorinQT& image, ReportRequest& request, ReportRequest& section)
      : image_(image),
        request_(request),
        section_(section),
        totals_(*section.totals),
        flags_(image.GetFlags()),
        dailyType_(image.StoredRecordType(FM_QuorinQT::kDailyReport)),
        vatType_(image.StoredRecordType(FM_QuorinQT::kVatRates)),
        currencyType_(image.StoredRecordType(FM_QuorinQT::kCurrency)),
        resetType_(image.StoredRecordType(FM_QuorinQT::kRamReset)),
        afterResetType_(image.StoredRecordType(FM_QuorinQT::kAfterRamReset)) {}

  // The walks; false when the section's first daily report has no VAT-rate
  // record before it.
  [[nodiscard]] bool ByNumbers();
  [[nodiscard]] bool ByDates();

 private:
  bool Read(WalkEntry& e) const {
    return image_.ReadIndexEntrySeconds(e.index, &e.seconds, nullptr, &e.dataOffset, &e.type);
  }
  // An entry before the section into the totals (see the file comment).
  void Replay(const WalkEntry& e);
  // VAT-rate and currency records without a payload change nothing.
  bool HasPayload(const WalkEntry& e) const;
  bool IsCurrencyChange(const WalkEntry& e) const { return e.type == currencyType_ && HasPayload(e); }
  // The index of the last daily report before `index` (0 when none).
  int LastDailyBefore(int index) const;

  // By numbers.
  void StartByNumbers();
  // The daily report numbered request.fromNumber opens the section; true
  // when it ends it as well.
  bool OpenAtNumber(const WalkEntry& e);
  Step StepByNumbers(const WalkEntry& e);
  void EndAtCurrencyByNumbers(const WalkEntry& e);
  // A "to" number above the daily reports of the index: the section ends
  // at the last daily report.
  void EndAtLastDaily();

  // By dates. The index after which a section may start: the currency
  // record that ended the previous section, else 2.
  int StartByDates();
  bool OpensDateSection(const WalkEntry& e, int startAfter) const {
    return e.seconds >= request_.from.seconds && e.index > startAfter;
  }
  void OpenAtDate(const WalkEntry& e);
  Step StepByDates(const WalkEntry& e);

  const FM_QuorinQT& image_;
  ReportRequest& request_;
  ReportRequest& section_;
  ReportTotals& totals_;
  const uint32_t flags_;
  const int dailyType_, vatType_, currencyType_, resetType_, afterResetType_;
  int dailyCount_ = 0;
  int lastDaily_ = -1;             // by numbers: the section's last daily report so far
  uint32_t lastDailySeconds_ = 0;  // its date
};

void SectionWalk::Replay(const WalkEntry& e) {
  if (e.type == dailyType_) {
    DailyTotalsRecord record;
    if (imagereport::ReadDailyPayload(image_, e.dataOffset, record)) totals_.AddDailyTotals(record);
  } else if (e.type == vatType_) {
    uint16_t rates[7];
    if (image_.ReadVatRates(e.dataOffset, rates)) {
      section_.vatRecordIndex = e.index;
      totals_.SetVatRates(rates);
    }
  } else if (e.type == currencyType_) {
    wxString code;
    if (imagereport::ReadCurrency(image_, e.dataOffset, code)) {
      section_.currencyText = code;
      if (flags_ & FLAG_ID_SET2) totals_.ResetAmounts();
    }
  }
}

bool SectionWalk::HasPayload(const WalkEntry& e) const {
  if (e.type == vatType_) {
    uint16_t rates[7];
    return image_.ReadVatRates(e.dataOffset, rates);
  }
  if (e.type == currencyType_) {
    wxString code;
    return image_.ReadCurrencyCode(e.dataOffset, code);
  }
  return true;
}

int SectionWalk::LastDailyBefore(int index) const {
  int k = index - 1;
  for (; k > 0; --k) {
    int type = -1;
    if (!image_.ReadIndexEntry(k, nullptr, nullptr, nullptr, &type) || type == dailyType_) break;
  }
  return k < 0 ? 0 : k;
}

bool SectionWalk::ByNumbers() {
  StartByNumbers();
  Phase phase = Phase::kBefore;
  WalkEntry e;
  for (e.index = 0; phase != Phase::kDone && Read(e); ++e.index) {
    if (phase == Phase::kInside) {
      phase = StepByNumbers(e) == Step::kEnd ? Phase::kDone : Phase::kInside;
    } else if (e.type == dailyType_ && ++dailyCount_ == request_.fromNumber) {
      if (section_.vatRecordIndex == -1) return false;
      phase = OpenAtNumber(e) ? Phase::kDone : Phase::kInside;
    } else {
      Replay(e);
    }
  }
  if (phase == Phase::kInside) EndAtLastDaily();
  return true;
}

void SectionWalk::StartByNumbers() {
  section_.vatRecordIndex = -1;
  section_.sectionFirst = -1;
  section_.resumeIndex = -1;
  section_.fromNumber = request_.fromNumber;
  section_.toNumber = request_.toNumber;
}

bool SectionWalk::OpenAtNumber(const WalkEntry& e) {
  section_.from = e.Date();
  section_.sectionFirst = section_.sectionLast = e.index;
  section_.hasData = 1;
  lastDaily_ = e.index;
  lastDailySeconds_ = e.seconds;
  if (dailyCount_ != request_.toNumber) return false;
  section_.to = section_.from;
  return true;
}

Step SectionWalk::StepByNumbers(const WalkEntry& e) {
  if (IsCurrencyChange(e)) {
    EndAtCurrencyByNumbers(e);
    return Step::kEnd;
  }
  if (e.type != dailyType_) return Step::kGoOn;
  ++dailyCount_;
  lastDaily_ = e.index;
  lastDailySeconds_ = e.seconds;
  if (dailyCount_ != request_.toNumber) return Step::kGoOn;
  section_.to = e.Date();
  section_.sectionLast = e.index;
  return Step::kEnd;
}

void SectionWalk::EndAtCurrencyByNumbers(const WalkEntry& e) {
  section_.to = e.Date();
  section_.resumeIndex = e.index;
  request_.fromNumber = dailyCount_ + 1;
  section_.sectionLast = e.index;
  section_.toNumber = dailyCount_;
  if (flags_ & FLAG_ID_SET2) section_.sectionLast = LastDailyBefore(e.index);
}

void SectionWalk::EndAtLastDaily() {
  section_.to = DateRecord(lastDailySeconds_);
  section_.sectionLast = lastDaily_;
  section_.toNumber = dailyCount_;
}

bool SectionWalk::ByDates() {
  const int startAfter = StartByDates();
  Phase phase = Phase::kBefore;
  WalkEntry e;
  for (e.index = 0; phase != Phase::kDone && Read(e); ++e.index) {
    if (phase == Phase::kBefore) {
      if (!OpensDateSection(e, startAfter)) {
        if (e.type == dailyType_) ++dailyCount_;
        Replay(e);
        continue;
      }
      OpenAtDate(e);
      phase = Phase::kInside;
    }
    const Step step = StepByDates(e);
    if (step == Step::kNoVatRecord) return false;
    if (step == Step::kEnd) phase = Phase::kDone;
  }
  return true;
}

int SectionWalk::StartByDates() {
  const int startAfter = section_.resumeIndex != -1 ? section_.resumeIndex : 2;
  section_.vatRecordIndex = -1;
  section_.sectionFirst = -1;
  section_.resumeIndex = -1;
  section_.hasData = 0;
  DateRecordClear(section_.from);
  section_.to = request_.to;
  return startAfter;
}

void SectionWalk::OpenAtDate(const WalkEntry& e) {
  section_.sectionFirst = section_.sectionLast = e.index;
  section_.fromNumber = section_.toNumber = dailyCount_ + 1;
}

// An entry dated after the range ends the section and is ignored, a
// currency record too: the section's "to" never passes the range, and a RAM
// reset after the range's last daily report is not handed on to a section
// beyond the range.
Step SectionWalk::StepByDates(const WalkEntry& e) {
  if (!section_.from.IsSet()) section_.from = e.Date();
  if (e.seconds > request_.to.seconds) return Step::kEnd;
  if (IsCurrencyChange(e)) {
    section_.to = e.Date();
    section_.resumeIndex = e.index;
    section_.toNumber = dailyCount_;
    section_.sectionLast = e.index;
    return Step::kEnd;
  }
  if (e.type == dailyType_) {
    section_.toNumber = ++dailyCount_;
    section_.sectionLast = e.index;
    section_.hasData = 1;
  } else if (e.type == vatType_) {
    if (HasPayload(e)) {
      if (section_.vatRecordIndex == -1) return Step::kNoVatRecord;
      section_.sectionLast = e.index;
    }
  } else if (e.type == resetType_ || e.type == afterResetType_) {
    section_.sectionLast = e.index;
  }
  return Step::kGoOn;
}

}  // namespace

wxString FM_QuorinQT::BuildReport(wxArrayString& lines, ReportRequest& request) const {
  BcdSetDecimalSeparator(',');
  if (!valid) return NoDataText();
  lines.Alloc(lines.GetCount() + imagereport::ExpectedReportLines(*this, request));
  if (request.kind == 1) {
    request.from.SetStartOfDay();
    request.to.SetEndOfDay();
  }
  ReportRequest section(request);
  bool noData = true;
  wxString error;
  MemoryCheck check(imagereport::CheckedRecords(*this), imagereport::CheckFacts(*this, request));
  std::vector<int> failedDigests;
  std::vector<IndexEntry> failedResets;
  do {
    // One totals object per section walk, freed after the section is written
    // or the walk has failed.
    std::unique_ptr<ReportTotals> totals(new ReportTotals());
    totals->SetExemptFlags((flags & FLAG_FREE_IS_ZERO) != 0);
    section.totals = totals.get();
    const int walked = NextSection(request, section, error);
    if (walked == -1) {
      section.totals = nullptr;
      break;
    }
    if (section.hasData == 1) {
      // Damage reads as figures; the report stops before it prints one.
      const wxString damage = check.Section(section.sectionFirst, section.sectionLast);
      if (!damage.empty()) return damage;
      if (imagereport::IsDetailed(request)) {
        const std::vector<int> failed =
            imagereport::FailedDigests(*this, section.sectionFirst, section.sectionLast);
        failedDigests.insert(failedDigests.end(), failed.begin(), failed.end());
        const std::vector<IndexEntry> resets =
            imagereport::FailedRamResets(*this, section.sectionFirst, section.sectionLast);
        failedResets.insert(failedResets.end(), resets.begin(), resets.end());
      }
      noData = false;
      if (flags & FLAG_DATA_STARTSTOP)
        (void)WriteSectionStartStop(lines, section, error);
      else
        (void)WriteSection(lines, section, error);
    }
    section.totals = nullptr;
  } while (section.resumeIndex != -1);

  // By dates the check may say why daily reports of the range are in no
  // section.
  if (noData) {
    wxString text = NoDataText();
    AddReportNotice(text, check.NoDataNotice());
    return text;
  }
  DropMarkerLines(lines);
  request.title = section.title;
  request.damageNotice.clear();
  AddReportNotice(request.damageNotice, check.Notices());
  AddReportNotice(request.damageNotice, imagereport::FailedDigestsNotice(failedDigests));
  AddReportNotice(request.damageNotice, imagereport::FailedRamResetsNotice(failedResets));
  return error;
}

int FM_QuorinQT::NextSection(ReportRequest& request, ReportRequest& section, wxString& error) const {
  section.hasData = 0;
  SectionWalk walk(*this, request, section);
  const bool walked = request.kind != 1 ? walk.ByNumbers() : walk.ByDates();
  if (!walked || section.vatRecordIndex == -1) {
    error = NoVatRecordText();
    return -1;
  }
  return 0;
}
