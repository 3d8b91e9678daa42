// Passages of a daily report's printed text copied into the periodic report
// from the electronic copy, and the VAT-rates block of a rate change.
//
// The printed text is the report's stored `rectxt`: its printout lines
// joined by "\n". It is split at "\n" with empty pieces dropped. A line may
// hold printer control pairs (ESC and one character); a line holding the
// pair ESC '!' is printed double-width, which makes the report 56 columns
// wide. Every pair is removed from a line before it is tested or copied.
// Lines are recognised by patterns compiled as LineMatches compiles them
// (advanced syntax, case-insensitive, matching anywhere unless anchored) and
// by case-sensitive prefix and substring tests.
//
// Both walkers count the lines "ZEROWANIE RAM..." into `ramResetCount` and
// raise `highestRamReset` to the number that starts the first word of the
// line after such a line (a line that held only control pairs is that line,
// with the number 0; the first walker passes over the lines it drops);
// neither counter is reset by a walk. `invoiceFlag`
// is set to 0 at the start of each walk and to 1 when the walked text shows
// invoice VAT or invoice exempt sales.
#pragma once

#include "reporttextbuffer.h"
#include "vattotals.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>

// Lines of the rate set `rates` in force from `date` (local time) on: a
// separator (not repeated), the date and time HH:MM, a separator, then one
// label-and-value line per letter A to G: "PTU A" with "23,00 %",
// "NIEAKTYWNA" for an unused letter, the letter alone with "SPRZED.ZW.PTU"
// for the exempt one. An invalid date gives empty date and time texts.
void AppendVatRatesBlock(ReportTextBuffer& body, const VatRates& rates, const wxDateTime& date);

// Copies the sales part, the cumulative totalizers and the passages after
// them (valuations, medium closures, the line after the unique-number line)
// of one daily report's printed text into `body`; `includeRates` keeps the
// VAT-rate lines at the head of the sales part, otherwise a separator
// stands in for them. The title line "RAPORT DOBOWY..." gets the report's
// date and time (`reportTime`, seconds since 2000-01-01) at column 14.
// `uniqnumText` is the register's unique number as printed. The last line
// of the text is never examined. A line holding ESC '!' sets the body's
// width to 56.
void CopyDailyReportLines(ReportTextBuffer& body, const wxString& text, bool includeRates, int& ramResetCount,
                          int& highestRamReset, int& invoiceFlag, const wxString& uniqnumText,
                          uint32_t reportTime);

// The VAT lines of one daily report's printed text (with a separator before
// them when `includeRates`, otherwise from the line after them), its sums up
// to the device's item count, replaced by an "ILOŚĆ POZYCJI" line counting
// the lines taken so far, and the SHA-1 line with the line after it. Lines
// are 40 columns wide, 56 from the first line holding ESC '!' on.
wxArrayString CopyDailyReportSummaryLines(const wxString& text, bool includeRates, int& ramResetCount,
                                          int& highestRamReset, int& invoiceFlag);

// ---- Helpers shared with the periodic report ----

// The printed text's lines: split at "\n", empty pieces dropped.
wxArrayString SplitPrintedText(const wxString& text);

// True when the text holds the control pair ESC `code` (pairs read from the
// start, an ESC and the character after it forming one pair).
bool HasControlPair(const wxString& text, wxUniChar code);

// The decimal number at the start of the line's first blank-separated word;
// 0 when the word does not begin with a digit. Values above INT32_MAX read as
// INT32_MAX.
int32_t LeadingWordNumber(const wxString& line);
