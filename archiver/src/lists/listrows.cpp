// Texts of the list rows and the printed text of a stored report (see
// listrows.h).
#include "listrows.h"

#include "documentrecords.h"
#include "reportutils.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <climits>

namespace {

// The escape character that starts a printer control pair.
const wxUniChar kEsc(0x1b);

// `text` without any control pair ESC `code`. Pairs are read from the start
// (ESC and the character after it; an ESC that ends the text is a pair of
// its own), so "ESC ESC W" holds the pair ESC ESC and a plain "W".
wxString WithoutPair(const wxString& text, wxUniChar code) {
  wxString out;
  out.reserve(text.length());
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    if (*it != kEsc) {
      out += *it;
      continue;
    }
    wxString::const_iterator next = it + 1;
    // A lone ESC at the end of the text is kept and ends the scan.
    if (next == text.end()) {
      out += *it;
      break;
    }
    // A pair with another code is kept whole, and the iterator skips its second character. That
    // way an ESC in second place is never read as the start of a new pair.
    if (*next != code) {
      out += *it;
      out += *next;
    }
    it = next;
  }
  return out;
}

// The non-empty pieces of `text` between "\n".
wxArrayString Lines(const wxString& text) { return wxStringTokenize(text, "\n", wxTOKEN_STRTOK); }

}  // namespace

wxString LargeListQuestion(long long count) {
  // clang-format off
  return wxString::FromUTF8("UWAGA: Całkowita ilość pozycji do pokazania przekracza 100000. Czy na pewno wykonać tę operację (może trwać bardzo długo)! Jeśli chcesz tylko wykonać raport użyj klawisza Raportuj bez wcześniejszego podglądu. Ilość pozycji: ") +
         wxString::Format("%lld", count);
  // clang-format on
}

wxString LargeListCaption() { return wxString::FromUTF8("Ostrzeżenie/Pytanie"); }

wxString FetchErrorText(int code) {
  return wxString::Format(wxString::FromUTF8("Błąd pobierania danych - kod: %d. "), code);
}

wxString RowDateText(const wxDateTime& date) {
  if (!date.IsValid()) return wxString();
  // The time is cut from "HH:MM:SS" to "HH:MM".
  return date.Format("%Y-%m-%d") + " " + date.Format("%H:%M:%S").Left(5);
}

wxString RateLetter(int stawka) { return wxString::Format("%c", static_cast<char>('A' + stawka)); }

wxString ReceiptNumberText(const NKEStorageItemDesc& line) {
  // Receipt 17 of an invoice gives "F 17"; the same receipt without an invoice gives "17".
  return (line.isfv != 0 ? wxString("F ") : wxString()) + wxString::Format("%d", line.parnumber);
}

wxString SaleLineText(const wxString& parline) {
  wxString out;
  // Lines drops empty pieces, and a separator is added only after some text, so "A\n\nB" gives "A
  // | B". A piece that becomes empty after stripping adds no separator when nothing comes before
  // it.
  for (const wxString& line : Lines(parline)) {
    if (!out.empty()) out += " | ";
    out += StripControlChars(line);
  }
  return out;
}

int VolumeFromChoiceText(const wxString& text) {
  long value = 0;
  // ToLong fails on text such as "<dowolny>"; the bounds keep the long inside int before the cast.
  if (!text.ToLong(&value, 10) || value < INT_MIN || value > INT_MAX) return -1;
  return static_cast<int>(value);
}

wxString ReportKindText(const NKEDocTypes& types, const NKEStorageDocDesc& row) {
  // Document type 0 is shown by its subtype name.
  return row.doctype == 0 ? types.GetSubtypeName(row.subdoctype) : types.GetTypeName(row.doctype);
}

wxString ReportCurrencyText(const NKEStorageDocDesc& row) {
  if (row.doctype != 3) return wxString();
  documentLine summary;
  // Only type 3 carries a summary to parse; a non-zero result from FromSummary leaves the cell
  // empty.
  if (summary.FromSummary(row.recdata) != 0) return wxString();
  return summary.currency;
}

wxString DocumentCellText(const NKEDocTypes& types, const NKEStorageDocDesc& row, long column) {
  switch (column) {
    case 0:
      return RowDateText(row.data);
    case 1:
      return types.GetTypeName(row.doctype);
    case 2:
      return wxString::Format("%d", row.docnumber);
    case 3:
      return wxString::Format("%d", row.volumeid);
    default:
      return wxString();
  }
}

wxString ReportCellText(const NKEDocTypes& types, const NKEStorageDocDesc& row, long column) {
  switch (column) {
    case 1:
      // Only columns 1 and 4 differ from the documents list; every other column falls through to
      // DocumentCellText.
      return ReportKindText(types, row);
    case 4:
      return ReportCurrencyText(row);
    default:
      return DocumentCellText(types, row, column);
  }
}

wxString GoodsCellText(const NKEStoragePairDesc& goods, long column) {
  switch (column) {
    case 0:
      return goods.towar;
    case 1:
      return RateLetter(goods.stawka);
    case 2:
      return wxString::Format("%d", goods.ilosc);
    default:
      return wxString();
  }
}

wxString SaleLineCellText(const NKEStorageItemDesc& line, long column) {
  switch (column) {
    case 0:
      return RowDateText(line.data);
    case 1:
      return ReceiptNumberText(line);
    case 2:
      return RateLetter(line.stawka);
    case 3:
      return SaleLineText(line.parline);
    case 4:
      return wxString::Format("%d", line.volumeid);
    case 5:
      return line.towar;
    case 6:
      return line.parline;
    default:
      return wxString();
  }
}

// std::stable_sort keeps the order of equal keys. Sorting by rate after sorting by name therefore
// leaves each rate's goods in name order.
void SortGoods(std::vector<NKEStoragePairDesc>& goods, int column) {
  switch (column) {
    case 0:
      // wxString compares character codes one by one, a prefix first.
      std::stable_sort(goods.begin(), goods.end(),
                       [](const NKEStoragePairDesc& a, const NKEStoragePairDesc& b) {
                         return a.towar.compare(b.towar) < 0;
                       });
      break;
    case 1:
      std::stable_sort(
          goods.begin(), goods.end(),
          [](const NKEStoragePairDesc& a, const NKEStoragePairDesc& b) { return a.stawka < b.stawka; });
      break;
    case 2:
      std::stable_sort(
          goods.begin(), goods.end(),
          [](const NKEStoragePairDesc& a, const NKEStoragePairDesc& b) { return a.ilosc < b.ilosc; });
      break;
    default:
      break;
  }
}

bool NameFilterHasText(const wxString& filter) {
  wxString rest = filter;
  // The second trim removes blanks that stood between wildcards, so "% _ %" gives false while "
  // %ab% " gives true.
  rest.Trim(true).Trim(false);
  rest.Replace("%", wxString());
  rest.Replace("_", wxString());
  rest.Trim(true).Trim(false);
  return !rest.empty();
}

std::vector<ReportTextLine> ReportTextLines(const wxString& rectxt) {
  std::vector<ReportTextLine> out;
  for (wxString line : Lines(rectxt)) {
    bool noted = false;
    size_t column = 0;
    // Each code that is found sets the column, and a later code overwrites it. The column is
    // measured on the line as the earlier removals left it.
    for (wxUniChar code : {wxUniChar('W'), wxUniChar('B'), wxUniChar('E')}) {
      const size_t at = FindControlPair(line, code);
      if (at == wxString::npos) continue;
      noted = true;
      column = VisibleLength(line, at);
      line = WithoutPair(line, code);
    }
    // After the three pairs are gone, every remaining control pair is removed, for bold and plain
    // lines alike.
    line = StripEscCodes(line, true);
    ReportTextLine shown;
    shown.bold = noted;
    // Only lines that held one of the three codes are spaced out from the column on.
    shown.text = noted ? SpacedText(line, column) : line;
    out.push_back(shown);
  }
  return out;
}
