// The two layouts of the periodic report from the electronic copy. Each
// section of the report (a run of daily reports kept in one currency) gets
// a header, the printed passages of its daily reports, the period's totals
// and a footer:
//   first layout (device codes 12 to 26, 28 to 34 and 38): a body buffer
//     (BuildPeriodicTotals), a header buffer of the body's width put in
//     front of it (AddPeriodicHeader), the footer (AddPeriodicFooter); the
//     body is 56 columns wide when a daily report of the section holds a
//     double-width line;
//   second layout (every other code): 40-column lines appended straight to
//     the report (AddPeriodicHeaderShort, BuildPeriodicTotalsShort,
//     AddPeriodicFooterShort).
// A section is the range [firstDaily, sectionEnd) of the chosen report rows:
// its daily reports (doctype 3) and every other row between them or after
// the last of them. Everything comes from the rows' stored summaries
// (`recdata`) and printed texts (`rectxt`); the medium is never read.
// "Now" (header date, footer date and time) is the platform clock's.
//
// The builders show nothing: a summary that does not parse appends an error
// message to the run's messages and ends the builder at once (the lines
// already written stay), and the caller goes on.
#pragma once

#include "nkestorage_records.h"
#include "reporttextbuffer.h"
#include "vattotals.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

class documentLine;

using CopyReportRows = std::vector<NKEStorageDocDesc>;
using CopyReportRow = CopyReportRows::const_iterator;

// A message box the report command shows, in the order of the run: a notice
// (caption "Informacja", OK, information icon) or an error ("Błąd", OK,
// error icon). The text is shown as it stands.
struct CopyReportMessage {
  enum Kind { kInformation, kError };
  Kind kind = kInformation;
  wxString caption;
  wxString text;
};

// True for the device codes of the first layout: 12 to 26, 28 to 34, 38.
bool UsesFirstPeriodicLayout(int deviceCode);

// The volumes of the period: those whose numbers numfrom..numto hold
// `firstNumber` or `lastNumber` or lie inside the two; damaged: of those,
// the ones closed after a failure (isclosed 2).
struct PeriodMediaCount {
  int volumes = 0;
  int damaged = 0;
};
PeriodMediaCount CountPeriodMedia(const std::vector<NKEStorageVolDesc>& volumes, int firstNumber,
                                  int lastNumber);

// One daily report's totals from its parsed summary: BI, FV and PX per-rate
// amounts widened, BI counts and cancelled amount, FV count, CH, PA, QU, RC
// (low 16 bits) and, with `withTickets`, TT and TW. Without totals blocks
// the amounts and block counts are zero.
DailySummaryTotals DailyTotalsFromSummary(const documentLine& summary, bool withTickets);

// The builders of one report: the register's device code, its volume rows
// (for the media counts) and the run's message list.
class PeriodicCopyLayouts {
 public:
  PeriodicCopyLayouts(int deviceCode, const std::vector<NKEStorageVolDesc>& volumes,
                      std::vector<CopyReportMessage>& messages);

  // ---- First layout ----

  // The section's body: every daily report's printed passages (the first
  // rate set's lines in full), a VAT-rates block for each rate change met
  // after the first rate set (for device codes of 25 and above only when a
  // daily report of the section follows it), then the period's totals.
  void BuildPeriodicTotals(ReportTextBuffer& body, CopyReportRow firstDaily, CopyReportRow sectionEnd,
                           const wxDateTime& firstDate, const wxDateTime& lastDate, int firstNumber,
                           int lastNumber, const wxString& currency, const wxString& uniqnum);
  // The section's header, at the width `head` was given.
  void AddPeriodicHeader(ReportTextBuffer& head, const wxString& nip, const wxDateTime& firstDate,
                         const wxDateTime& lastDate, int firstNumber, int lastNumber);
  // The incomplete-data notice when `complete` is 0, the date and time, the
  // unique number, five blank lines.
  void AddPeriodicFooter(ReportTextBuffer& body, const wxString& uniqnum, int complete);

  // ---- Second layout ----

  void AddPeriodicHeaderShort(wxArrayString& lines, const wxString& nip, const wxDateTime& fiscalisationDate,
                              const wxDateTime& firstDate, const wxDateTime& lastDate, int firstNumber,
                              int lastNumber);
  // Every daily report's VAT lines (with a separator before them when its
  // rates differ from the previous report's), item count and SHA-1 lines,
  // then the period's totals; the RAM-reset limit line when `lastRamReset`
  // is above 10.
  void BuildPeriodicTotalsShort(wxArrayString& lines, CopyReportRow firstDaily, CopyReportRow sectionEnd,
                                const wxDateTime& firstDate, const wxDateTime& lastDate, int firstNumber,
                                int lastNumber, int lastRamReset, const wxString& currency);
  void AddPeriodicFooterShort(wxArrayString& lines, const wxString& uniqnum, int complete);

 private:
  void DecodeError(const char* textUtf8, int number);

  int m_deviceCode;
  std::vector<NKEStorageVolDesc> m_volumes;
  std::vector<CopyReportMessage>& m_messages;
};
