// What the two layouts of the image periodic report (standard and
// start/stop) compute alike and print each in its own way: the record walk
// of a section, the per-letter rows of a daily block and of the section
// summary, the media closed before a daily report, the currency changes
// before it, the counts of electronic-copy media and the read-only moment.
// The layouts keep their own texts, conditions and line layout; where they
// differ on purpose the difference is a parameter here.
#pragma once

#include "bcd.h"
#include "daterecord.h"
#include "fmquorinqt.h"
#include "reportrecords.h"
#include "reportrequest.h"
#include "vattotals.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace imagereport {

// How a layout prints one label with its value.
using PairWriter = std::function<void(const wxString& label, const wxString& value)>;

// ---- Letters and amounts ----------------------------------------------------

// A rate with a percentage: neither unused (0xFFFF) nor exempt (0xEEEE).
bool IsRealRate(uint16_t rate);
// A UTF-8 format with "%c" for the letter (and a second "%c" for the mark).
wxString FormatLetter(const char* utf8Format, wxChar letter);
wxString FormatLetter(const char* utf8Format, wxChar letter, wxChar mark);
// The letters of a mask, A to G, each followed by `suffix`, joined by ","
// ("E,G").
wxString ExemptLetters(uint32_t mask, const char* suffix);
// VatFromGross12 (every amount a memory holds); a refused split leaves both
// parts zero. Either may be null.
void VatNet(const BcdAmount12& gross, uint16_t rate, BcdAmount12* vat, BcdAmount12* net);

// ---- Rows of one daily report, at the rates in force ------------------------

// The net of every letter with a real rate.
void NetLines(const VatRates& rates, const BcdAmount12* gross, const char* format, const PairWriter& pair);
// The gross of every exempt letter.
void ExemptLines(const VatRates& rates, const BcdAmount12* gross, const char* format, const PairWriter& pair);
// The VAT of every letter with a real rate (with `zeroRates` false, only
// those above 0 %), added to `vatTotal`; the gross of every letter is added
// to `grossTotal`.
void VatLines(const VatRates& rates, const BcdAmount12* gross, const char* format, bool zeroRates,
              BcdAmount12& vatTotal, BcdAmount12& grossTotal, const PairWriter& pair);

// ---- Rows of the section summary ----------------------------------------------

// For every letter of `active`: its gross is added to `total` and the
// block's gross of that letter becomes its net (gross less VAT), printed.
void SummaryNetRows(PeriodTotalsBlock& block, uint32_t active, const char* format, BcdAmount12& total,
                    const PairWriter& pair);
// The gross of every letter not in `active` (sold under no rate in force,
// which no row shows) added to `total`: the period's total holds every
// letter's gross, as each day's does.
void AddUnratedGross(const PeriodTotalsBlock& block, uint32_t active, BcdAmount12& total);
// For every letter of `shown`: its VAT, marked '+' when the letter is in
// `changed` (else ' '), printed and added to `total`.
void SummaryVatRows(const PeriodTotalsBlock& block, uint32_t shown, uint32_t changed, const char* format,
                    BcdAmount12& total, const PairWriter& pair);

// ---- The record walk of a section ---------------------------------------------

// A RAM reset as the layouts print it: its index entry and the payload read
// by ReadRamReset.
struct RamResetEntry {
  IndexEntry entry;
  int code = 0;
  int second = 0;
  wxString status;
};
RamResetEntry ReadRamResetEntry(const FM_QuorinQT& image, int index);

// What a detailed walk prints, at the point of the walk where it is called.
struct SectionPrinter {
  // A daily report with a payload, after its totals went into the report
  // totals and before it goes into the section sums; `resets`: the RAM
  // resets since the previous printed daily report, newest first.
  std::function<void(const IndexEntry& entry, const DailyTotalsRecord& record,
                     const std::vector<int>& resets)>
      daily;
  // A readable VAT-rate record, after its rates went into the report totals
  // and before they become the current set of the history.
  std::function<void(const IndexEntry& entry, const uint16_t rates[7])> vatRates;
  // A RAM reset that no later daily report or currency change within the
  // range lists.
  std::function<void(int index)> ramReset;
};

// The rates of the section's VAT-rate record (request.vatRecordIndex; all
// unused when it cannot be read) made the current set of `history`.
void StartingVatRates(const FM_QuorinQT& image, const ReportRequest& request, VatRateHistory& history);

// Walks entries request.sectionFirst..sectionLast, up to the first that
// cannot be read, the first readable currency change, or the daily report
// at sectionLast: daily reports go into *request.totals and `period` at the
// current rates of `history`, VAT-rate records into *request.totals and
// `history`, RAM resets are counted in period.ramResetCount. A detailed
// request (bit 0) calls `printer`; a detailed walk counts only the RAM
// resets it prints (standalone or with their daily report).
void WalkSection(const FM_QuorinQT& image, const ReportRequest& request, PeriodTotals& period,
                 VatRateHistory& history, const SectionPrinter& printer);

// ---- Electronic-copy media ------------------------------------------------------

// A medium record's status of a normal closure (15 or 12).
bool IsNormalClosure(int status);

// A medium closed just before a daily report: the reports it holds (from
// the previous medium record's last report + 1, else 1, to its own last
// report), its status, digest and closing date.
struct MediumClosure {
  int fromReport = 1;
  int toReport = 0;
  int status = 0;
  wxString sha1;
  DateRecord closed;
};
// The medium records whose second word is `number - 1` (the media closed
// just before daily report `number`), in medium order, up to the first
// record that cannot be read.
std::vector<MediumClosure> ClosuresBefore(const FM_QuorinQT& image, int number);

// The number of lines to reserve for a report of the image: the line array
// grows by a few thousand lines at a time beyond its reserve, copying every
// line each time. A detailed report writes some 30 to 60 lines per daily
// report and a few per other entry (a full memory's some 100000 lines fit);
// a summary 4096.
size_t ExpectedReportLines(const FM_QuorinQT& image, const ReportRequest& request);

// The first daily report of the index with the stored number `number`.
bool FindDailyReport(const FM_QuorinQT& image, int number, IndexEntry& found);

// Where the count of media looks for an open medium when the image has no
// medium record at all: only at the byte of the section's last daily
// report, or at the bytes of every report from the section's first to its
// last.
enum class OpenMediumCheck { kLastReport, kAnyReport };

struct MediaCounts {
  int media = 0;    // media holding a daily report of the section
  int damaged = 0;  // of them, closed other than normally
};
// The media of the daily reports of the section: every medium record whose
// reports meet the section's, and an open medium (after the last record)
// when a daily report after that record has its byte below 16.
MediaCounts CountSectionMedia(const FM_QuorinQT& image, const ReportRequest& request, OpenMediumCheck check);

// ---- Other records ---------------------------------------------------------------

// A currency change: the upper-cased code and the record's date.
struct CurrencyChange {
  wxString code;
  DateRecord date;
};
// The currency changes with a payload between the previous printed daily
// report and daily report `entry`, newest first; none for report 1.
std::vector<CurrencyChange> CurrencyChangesBefore(const FM_QuorinQT& image, const IndexEntry& entry);

// The date of the first read-only record of the index; false when none.
bool FindReadOnlyMoment(const FM_QuorinQT& image, DateRecord& date);

}  // namespace imagereport
