// The two reports of the sales page, without a window: the goods summary
// (name groups with their number of sale lines) and the sale lines (each
// with its printed receipt text), built as 40-column report lines from the
// rows of the last sales search and the parameters that produced them.
//
// Head, in order (each line only in its case):
//   "ZESTAWIENIE TOWARÓW W STAWKACH" centred
//   "LISTA POZYCJI" centred                       sale-line report
//   "Stawki VAT dla towarów" centred              search by name (kind 1)
//   "Sprzedaż w stawce VAT" centred,              search by rate (kind 0)
//   "Stawka VAT: <A..G>"
//   "Filtr: '<name filter>'"                      a filter was given
//   "Za okres: <from> - <to>"                     the dates applied
//   "Numer unikatowy: <unique number as printed>"
//   "Z DOKUMENTAMI ANULOWANYMI" centred           cancelled included
//   "WYBRANE POZYCJE" centred                     rows from the selection
//   the media block (as the window got it; may be empty)
//   the incomplete-data banner                    incomplete search
//   40 "-"
// Goods body: the column heads "Nazwa towaru … VAT … Pozycji", 40 "-", and
// per group its name with "<rate letter> <count in 12>" ending at column 39;
// a name over 25 characters stands alone on its line, the value on the next
// after 26 blanks. Sale-line body: two head lines and 40 "-", then per sale
// line a 37-character line (date 0-9, time 11-15, medium 17-21, receipt
// number 23-29, rate letter 31, "f" for an invoice at 34, "a" for a
// cancelled document at 36) followed by every non-empty line of its printed
// text, unchanged.
#pragma once

#include "nkestorage_records.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

// The parameters of the sales search whose rows are reported.
struct SalesReportQuery {
  wxString uniqnum;     // the register searched
  wxDateTime dateFrom;  // the date range, when useDates
  wxDateTime dateTo;
  bool useDates = false;  // the range was applied
  bool includeCancelled = false;
  int searchKind = 0;    // 0 sales at one VAT rate, 1 VAT rates of goods by name
  wxString nameFilter;   // as the user typed it; may be empty
  int rate = 0;          // 0..6 for A..G (search kind 0)
  bool complete = true;  // false: the archive did not cover the whole range
};

struct SalesReport {
  wxArrayString lines;
  // The page header of printouts and PDF files (text files leave it out).
  wxString title;
};

// The rows to report: `selected` (indexes of the list's rows, top to
// bottom) when not empty, else every index of a list of `count` rows, in
// order. `allRows` tells which it was.
std::vector<int> ChosenReportRows(const std::vector<int>& selected, size_t count, bool* allRows);

// The question when no row is selected, and the notice when there is none
// to report.
wxString PrintAllRowsQuestion();
wxString NoRowsToPrintText();

// The reports. `chosen`: indexes into the rows (others are passed over);
// `allRows`: the rows were all taken instead of a selection; `deviceCode`:
// the register's device code (for its printed unique number);
// `mediaBlock`: the register's media block, empty when it could not be
// read.
SalesReport BuildGoodsSummaryReport(const SalesReportQuery& query,
                                    const std::vector<NKEStoragePairDesc>& goods,
                                    const std::vector<int>& chosen, bool allRows, int deviceCode,
                                    const wxArrayString& mediaBlock);
SalesReport BuildSaleLinesReport(const SalesReportQuery& query,
                                 const std::vector<NKEStorageItemDesc>& saleLines,
                                 const std::vector<int>& chosen, bool allRows, int deviceCode,
                                 const wxArrayString& mediaBlock);
