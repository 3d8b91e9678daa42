// The texts of the main window's list rows, the ordering of the goods
// summary, the name filter rule of the goods search, and the printed text of
// a stored report as the reports page shows it. Nothing here touches a
// window; the list pages (archiver/mainframe/lists) put these texts into
// their controls.
#pragma once

#include "nkestorage_records.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

// A list asks before it loads more rows than this (the limit itself loads
// without a question).
constexpr long long kLargeListLimit = 100000;

// The question before loading `count` rows into a list.
wxString LargeListQuestion(long long count);
// Its caption, "Ostrzeżenie/Pytanie".
wxString LargeListCaption();
// A failed archive query: "Błąd pobierania danych - kod: <code>. ".
wxString FetchErrorText(int code);

// "YYYY-MM-DD HH:MM" in local time; empty for a date the archive could not
// parse (stored text that is not a date).
wxString RowDateText(const wxDateTime& date);

// The VAT-rate letter of a rate index: the character 'A' + index.
wxString RateLetter(int stawka);

// Column "Par." of a sale line: "F " for a line of an invoice, then the
// receipt number.
wxString ReceiptNumberText(const NKEStorageItemDesc& line);

// Column "Linia" of a sale line: the lines of `parline` (cut at "\n", empty
// ones skipped), each without its characters below 32, joined by " | "; the
// separator goes before a line only once the text so far is not empty.
wxString SaleLineText(const wxString& parline);

// The volume number of a "Nośnik" choice entry: the text read as a base-10
// integer, -1 when it is not one ("<dowolny>").
int VolumeFromChoiceText(const wxString& text);

// Column "Rodzaj" of the reports list: the subtype name for an
// administrative document (rate change, RAM reset, currency change), the
// type name otherwise.
wxString ReportKindText(const NKEDocTypes& types, const NKEStorageDocDesc& row);
// Column "Waluta" of the reports list: for a daily report the currency of
// its stored summary, empty when the summary does not parse; empty for every
// other report.
wxString ReportCurrencyText(const NKEStorageDocDesc& row);

// The cells of the main window's four lists, by column as the lists are
// set up; empty for a column a list does not have.
//   documents:  0 date text, 1 type name, 2 number, 3 volume
//   reports:    0 date text, 1 ReportKindText, 2 number, 3 volume,
//               4 ReportCurrencyText
//   goods:      0 name, 1 rate letter, 2 count of sale lines
//   sale lines: 0 date text, 1 ReceiptNumberText, 2 rate letter,
//               3 SaleLineText, 4 volume, 5 name, 6 the printed lines
//               unchanged
wxString DocumentCellText(const NKEDocTypes& types, const NKEStorageDocDesc& row, long column);
wxString ReportCellText(const NKEDocTypes& types, const NKEStorageDocDesc& row, long column);
wxString GoodsCellText(const NKEStoragePairDesc& goods, long column);
wxString SaleLineCellText(const NKEStorageItemDesc& line, long column);

// Sorts the goods summary ascending by one column, in place: 0 by name
// (character codes one by one, a name before the longer names it starts; no
// locale collation, so letters with diacritics follow Z), 1 by rate, 2 by
// the count of sale lines; any other column leaves it as it is. Rows with
// equal keys keep their order.
void SortGoods(std::vector<NKEStoragePairDesc>& goods, int column);

// Whether a goods-name filter names anything: something is left once the
// blanks at both ends, every "%" and every "_" are taken away.
bool NameFilterHasText(const wxString& filter);

// One line of a report's printed text as the reports page shows it.
struct ReportTextLine {
  wxString text;
  bool bold = false;
};

// The printed text of a report (`rectxt`) as lines to show: cut at "\n",
// empty lines skipped. A line holding ESC 'W', ESC 'B' or ESC 'E' is
// double-width print from the visible column of the first of these codes
// that it holds (taken in the order W, B, E; a later code's column replaces
// an earlier one): it is shown bold with a blank after every character from
// that column on. Every other control pair is dropped.
std::vector<ReportTextLine> ReportTextLines(const wxString& rectxt);
