// The sales page's reports (see salesreports.h).
#include "salesreports.h"

#include "reportblocks.h"
#include "reportutils.h"

#include <wx/tokenzr.h>

namespace {

wxString IsoDateOrEmpty(const wxDateTime& date) { return date.IsValid() ? date.FormatISODate() : wxString(); }

// A sale line's date and time keep their columns when the stored date did
// not parse.
wxString SaleDate(const wxDateTime& date) {
  // The ten blanks keep the width of "YYYY-MM-DD", so the columns after the date stay in place.
  return date.IsValid() ? date.FormatISODate() : wxString(' ', 10);
}
wxString SaleTime(const wxDateTime& date) {
  // FormatISOTime gives "HH:MM:SS" and Left(5) keeps "HH:MM"; the five blanks take the same width
  // when the date is not valid.
  return date.IsValid() ? date.FormatISOTime().Left(5) : wxString(' ', 5);
}

// Gives the character 'A' + rate, for example 2 gives 'C' and 6 gives 'G'.
wxUniChar RateLetter(int rate) { return wxUniChar(static_cast<unsigned>('A' + rate)); }

enum class Kind { kGoods, kSaleLines };

wxString Dashes() { return wxString('-', 40); }

// The head of both reports; sets the title.
void AddHead(Kind kind, const SalesReportQuery& query, bool allRows, int deviceCode,
             const wxArrayString& mediaBlock, SalesReport& report) {
  wxArrayString& lines = report.lines;
  const wxString uniqnum = UniqnumDisplayText(query.uniqnum, deviceCode);
  lines.Add(CentreText40(wxString::FromUTF8("ZESTAWIENIE TOWARÓW W STAWKACH")));
  if (kind == Kind::kSaleLines) lines.Add(CentreText40("LISTA POZYCJI"));
  // Any non-zero search kind takes this branch, so the rate line is printed only for kind 0.
  if (query.searchKind != 0) {
    lines.Add(CentreText40(wxString::FromUTF8("Stawki VAT dla towarów")));
    report.title = wxString::FromUTF8("Raport stawek VAT dla towarów. Nr.Unik. ") + uniqnum;
  } else {
    lines.Add(CentreText40(wxString::FromUTF8("Sprzedaż w stawce VAT")));
    lines.Add(wxString("Stawka VAT: ") + RateLetter(query.rate));
    report.title = wxString::FromUTF8("Raport sprzedaży w stawce VAT: '") + RateLetter(query.rate) +
                   "'. Nr.Unik. " + uniqnum;
  }
  // The filter is printed as the user typed it, with no trimming.
  if (!query.nameFilter.empty()) lines.Add("Filtr: '" + query.nameFilter + "'");
  if (query.useDates)
    lines.Add("Za okres: " + IsoDateOrEmpty(query.dateFrom) + " - " + IsoDateOrEmpty(query.dateTo));
  lines.Add("Numer unikatowy: " + uniqnum);
  if (query.includeCancelled) lines.Add(CentreText40("Z DOKUMENTAMI ANULOWANYMI"));
  if (!allRows) lines.Add(CentreText40("WYBRANE POZYCJE"));
  // An empty media block adds nothing, so the banner then follows the head lines directly.
  AppendLines(lines, mediaBlock);
  AddIncompleteDataBanner(query.complete, lines);
  lines.Add(Dashes());
}

}  // namespace

// A non-empty selection is returned as it stands, with its order and any repeated index. Otherwise
// the result is 0..count-1; count 3 gives {0, 1, 2}, and count 0 gives an empty vector with
// allRows still true. allRows may be null.
std::vector<int> ChosenReportRows(const std::vector<int>& selected, size_t count, bool* allRows) {
  if (!selected.empty()) {
    if (allRows != nullptr) *allRows = false;
    return selected;
  }
  if (allRows != nullptr) *allRows = true;
  std::vector<int> all;
  all.reserve(count);
  for (size_t i = 0; i < count; ++i) all.push_back(static_cast<int>(i));
  return all;
}

wxString PrintAllRowsQuestion() { return wxString::FromUTF8("Czy wydrukować wszystkie pozycje?"); }

wxString NoRowsToPrintText() { return "Brak pozycji do wydrukowania"; }

SalesReport BuildGoodsSummaryReport(const SalesReportQuery& query,
                                    const std::vector<NKEStoragePairDesc>& goods,
                                    const std::vector<int>& chosen, bool allRows, int deviceCode,
                                    const wxArrayString& mediaBlock) {
  SalesReport report;
  AddHead(Kind::kGoods, query, allRows, deviceCode, mediaBlock, report);
  wxArrayString& lines = report.lines;
  lines.Add("Nazwa towaru             VAT     Pozycji");
  lines.Add(Dashes());
  for (int index : chosen) {
    // Indexes outside the rows are passed over without a line.
    if (index < 0 || static_cast<size_t>(index) >= goods.size()) continue;
    const NKEStoragePairDesc& group = goods[static_cast<size_t>(index)];
    // The value is 14 characters: the rate letter, a blank, and the count padded to 12. For
    // example, rate 0 and count 12 give "A" followed by 11 blanks and "12". That leaves 26 columns
    // of 40 for the name, so a name of at most 25 keeps a blank before the value, and a longer one
    // goes on a line of its own.
    const wxString value = wxString::Format("%c %12d", static_cast<int>('A' + group.stawka), group.ilosc);
    if (group.towar.length() <= 25) {
      lines.Add(LabelValueLine(group.towar, value, 40));
    } else {
      lines.Add(group.towar);
      lines.Add(LabelValueLine("", value, 40));
    }
  }
  return report;
}

SalesReport BuildSaleLinesReport(const SalesReportQuery& query,
                                 const std::vector<NKEStorageItemDesc>& saleLines,
                                 const std::vector<int>& chosen, bool allRows, int deviceCode,
                                 const wxArrayString& mediaBlock) {
  SalesReport report;
  AddHead(Kind::kSaleLines, query, allRows, deviceCode, mediaBlock, report);
  wxArrayString& lines = report.lines;
  lines.Add(wxString::FromUTF8("Data               Nośnik Nr.Par.PTU F,A"));
  lines.Add("Linia paragonu                          ");
  lines.Add(Dashes());
  for (int index : chosen) {
    if (index < 0 || static_cast<size_t>(index) >= saleLines.size()) continue;
    const NKEStorageItemDesc& sale = saleLines[static_cast<size_t>(index)];
    // 10 for the date, 1 blank, 5 for the time and 1 blank make 17. "%5d %7d " adds 14, giving 31.
    // The rate letter sits at index 31, "f" or a blank at 34 and "a" or a blank at 36, so the line
    // is 37 characters long.
    wxString first = SaleDate(sale.data) + " " + SaleTime(sale.data) + " " +
                     wxString::Format("%5d %7d ", sale.volumeid, sale.parnumber) + RateLetter(sale.stawka) +
                     "  " + (sale.isfv != 0 ? "f" : " ") + " " + (sale.cancelled != 0 ? "a" : " ");
    lines.Add(first);
    // wxTOKEN_STRTOK drops empty pieces, so blank lines and a trailing "\n" of the printed text
    // add no report lines.
    wxStringTokenizer pieces(sale.parline, "\n", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens()) lines.Add(pieces.GetNextToken());
  }
  return report;
}
