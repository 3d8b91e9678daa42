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
#include "daterecord.h"
#include "devicedesc.h"
#include "fmquorinqt.h"
#include "imagereportutil.h"
#include "reportrequest.h"
#include "reporttotals.h"
#include "uwtreporttext.h"

#include <memory>

using imagereport::NoDataText;
using imagereport::NoVatRecordText;

namespace {

enum class Phase { kBefore, kInside, kDone };

// DropMarkerLines in one pass: a full memory's detailed report holds a
// marker per daily report among some 100000 lines, and removing them one
// at a time moves the array's tail each time.
void DropMarkers(wxArrayString& lines) {
  wxArrayString kept;
  kept.Alloc(lines.GetCount());
  for (const wxString& line : lines)
    if (line.find(kMarkerText) == wxString::npos) kept.Add(line);
  lines.swap(kept);
}

// What one index entry is, as the section walk sees it.
struct WalkEntry {
  int index = 0;
  DateRecord date;
  int dataOffset = -1;
  int type = -1;
};

}  // namespace

wxString FM_QuorinQT::BuildReport(wxArrayString& lines, ReportRequest& request) const {
  BcdSetDecimalSeparator(',');
  if (!valid) return NoDataText();
  lines.Alloc(lines.GetCount() + 50000);
  if (request.kind == 1) {
    request.from.SetStartOfDay();
    request.to.SetEndOfDay();
  }
  ReportRequest section(request);
  bool noData = true;
  wxString error;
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
      noData = false;
      if (flags & FLAG_DATA_STARTSTOP)
        (void)WriteSectionStartStop(lines, section, error);
      else
        (void)WriteSection(lines, section, error);
    }
    section.totals = nullptr;
  } while (section.resumeIndex != -1);

  if (noData) return NoDataText();
  DropMarkers(lines);
  request.title = section.title;
  return error;
}

int FM_QuorinQT::NextSection(ReportRequest& request, ReportRequest& section, wxString& error) const {
  const int dailyType = StoredRecordType(kDailyReport);
  const int vatType = StoredRecordType(kVatRates);
  const int currencyType = StoredRecordType(kCurrency);
  const int resetType = StoredRecordType(kRamReset);
  const int afterResetType = StoredRecordType(kAfterRamReset);
  ReportTotals& totals = *section.totals;

  auto fail = [&error]() {
    error = NoVatRecordText();
    return -1;
  };
  // Replays one entry before the section. VAT-rate and currency records
  // without a payload change nothing.
  auto replay = [&](const WalkEntry& e) {
    if (e.type == dailyType) {
      DailyTotalsRecord record;
      if (imagereport::ReadDailyPayload(*this, e.dataOffset, record)) totals.AddDailyTotals(record);
    } else if (e.type == vatType) {
      uint16_t rates[7];
      if (ReadVatRates(e.dataOffset, rates)) {
        section.vatRecordIndex = e.index;
        totals.SetVatRates(rates);
      }
    } else if (e.type == currencyType) {
      wxString code;
      if (imagereport::ReadCurrency(*this, e.dataOffset, code)) {
        section.currencyText = code;
        if (flags & FLAG_ID_SET2) totals.ResetAmounts();
      }
    }
  };
  auto hasPayload = [&](const WalkEntry& e) {
    if (e.type == vatType) {
      uint16_t rates[7];
      return ReadVatRates(e.dataOffset, rates);
    }
    if (e.type == currencyType) {
      wxString code;
      return ReadCurrencyCode(e.dataOffset, code);
    }
    return true;
  };

  section.hasData = 0;
  Phase phase = Phase::kBefore;
  int n = 0;
  WalkEntry e;

  if (request.kind != 1) {
    // By numbers.
    section.vatRecordIndex = -1;
    section.sectionFirst = -1;
    section.resumeIndex = -1;
    section.fromNumber = request.fromNumber;
    section.toNumber = request.toNumber;
    int lastDaily = -1;  // the section's last daily report so far
    DateRecord lastDailyDate;
    for (e.index = 0; ReadIndexEntry(e.index, &e.date, nullptr, &e.dataOffset, &e.type); ++e.index) {
      if (phase == Phase::kBefore) {
        if (e.type == dailyType) {
          ++n;
          if (n == request.fromNumber) {
            if (section.vatRecordIndex == -1) return fail();
            section.from = e.date;
            section.sectionFirst = section.sectionLast = e.index;
            section.hasData = 1;
            lastDaily = e.index;
            lastDailyDate = e.date;
            if (n == request.toNumber) {
              section.to = e.date;
              phase = Phase::kDone;
            } else {
              phase = Phase::kInside;
            }
            continue;
          }
        }
        replay(e);
      } else if (phase == Phase::kInside) {
        if (e.type == currencyType && hasPayload(e)) {
          section.to = e.date;
          section.resumeIndex = e.index;
          request.fromNumber = n + 1;
          section.sectionLast = e.index;
          section.toNumber = n;
          if (flags & FLAG_ID_SET2) {
            // The last daily report before the currency record.
            int k = e.index - 1;
            for (; k > 0; --k) {
              int type = -1;
              if (!ReadIndexEntry(k, nullptr, nullptr, nullptr, &type) || type == dailyType) break;
            }
            section.sectionLast = k < 0 ? 0 : k;
          }
          phase = Phase::kDone;
        } else if (e.type == dailyType) {
          ++n;
          lastDaily = e.index;
          lastDailyDate = e.date;
          if (n == request.toNumber) {
            section.to = e.date;
            section.sectionLast = e.index;
            phase = Phase::kDone;
          }
        }
      }
    }
    if (phase == Phase::kInside) {
      // A "to" number above the daily reports of the index: the section ends
      // at the last daily report.
      section.to = lastDailyDate;
      section.sectionLast = lastDaily;
      section.toNumber = n;
    }
  } else {
    // By dates.
    const int startAfter = section.resumeIndex != -1 ? section.resumeIndex : 2;
    section.vatRecordIndex = -1;
    section.sectionFirst = -1;
    section.resumeIndex = -1;
    section.hasData = 0;
    DateRecordClear(section.from);
    section.to = request.to;
    for (e.index = 0; ReadIndexEntry(e.index, &e.date, nullptr, &e.dataOffset, &e.type); ++e.index) {
      if (phase == Phase::kBefore) {
        if (e.date.seconds >= request.from.seconds && e.index > startAfter) {
          section.sectionFirst = section.sectionLast = e.index;
          section.fromNumber = section.toNumber = n + 1;
          phase = Phase::kInside;
        } else {
          if (e.type == dailyType) ++n;
          replay(e);
          continue;
        }
      }
      if (phase != Phase::kInside) continue;
      if (!section.from.IsSet()) section.from = e.date;
      // An entry dated after the range ends the section and is ignored, a
      // currency record too: the section's "to" never passes the range, and
      // a RAM reset after the range's last daily report is not handed on to
      // a section beyond the range.
      if (e.date.seconds > request.to.seconds) {
        phase = Phase::kDone;
        continue;
      }
      if (e.type == currencyType && hasPayload(e)) {
        section.to = e.date;
        section.resumeIndex = e.index;
        section.toNumber = n;
        section.sectionLast = e.index;
        phase = Phase::kDone;
      } else if (e.type == dailyType) {
        ++n;
        section.toNumber = n;
        section.sectionLast = e.index;
        section.hasData = 1;
      } else if (e.type == vatType) {
        if (hasPayload(e)) {
          if (section.vatRecordIndex == -1) return fail();
          section.sectionLast = e.index;
        }
      } else if (e.type == resetType || e.type == afterResetType) {
        section.sectionLast = e.index;
      }
    }
  }
  if (section.vatRecordIndex == -1) return fail();
  return 0;
}
