// The detailed report's block of one daily report (WriteCounters) and the
// block of one RAM reset (WriteRamResets) of the record-based report.
#include "fmzelka.h"

#include "bcd.h"
#include "cp1250.h"
#include "devicedesc.h"
#include "reporttotals.h"
#include "reportutils.h"
#include "uwtreporttext.h"
#include "zelkatext.h"

using zelka::Amount;
using zelka::Count;
using zelka::DateText;
using zelka::Pair;
using zelka::Separator;
using zelka::TimeText;

namespace {

bool IsRealRate(uint16_t rate) { return rate != kVatRateUnused && rate != kVatRateExempt; }

wxString Letter(int k) { return wxString(static_cast<wxChar>('A' + k)); }

// A cumulative-counter label: the pattern filled with the letter and a blank.
wxString SlotLabel(const wxString& pattern, int k) { return wxString::Format(pattern, 'A' + k, ' '); }

}  // namespace

// Order: the day's date and number; net sales per real rate; exempt sales;
// VAT per real non-zero rate; day totals and currency; the cumulative
// counters (without FLAG_NO_EJ); goods changes, cancelled parking tickets and
// cancelled receipts when present; the receipt count; the RAM resets before
// the day; the currency changes since the previous daily report, newest
// first.
void FM_Zelka::WriteCounters(wxArrayString& lines, const ReportRequest& request, const DailyTotalsRecord& day,
                             wxArrayString ramResetLines, const IndexEntry& entry,
                             const VatRateHistory& history) const {
  const VatRates& r = history.current;
  Pair(lines, DateText(entry.date), Count(entry.number));
  Separator(lines);

  BcdAmount12 vat[7] = {};
  BcdAmount12 net[7] = {};
  for (size_t k = 0; k < 7; ++k) (void)VatFromGross12(&vat[k], &net[k], day.grossByRate[k], r[k]);

  for (int k = 0; k < 7; ++k) {
    if (IsRealRate(r[k]))
      Pair(lines, wxString::FromUTF8("SPRZEDAŻ OPODATK. PTU ") + Letter(k), Amount(net[k]));
  }
  for (int k = 0; k < 7; ++k) {
    if (r[k] == kVatRateExempt)
      Pair(lines, wxString::FromUTF8("SPRZEDAŻ ZWOLN. ") + Letter(k), Amount(day.grossByRate[k]));
  }
  BcdAmount12 dayVat{};
  BcdAmount12 dayGross{};
  for (int k = 0; k < 7; ++k) {
    if (IsRealRate(r[k]) && r[k] != 0) {
      Pair(lines, "KWOTA PTU " + Letter(k), Amount(vat[k]));
      (void)BcdAdd12(dayVat, vat[k]);
    }
    (void)BcdAdd12(dayGross, day.grossByRate[k]);
  }
  Pair(lines, wxString::FromUTF8("ŁĄCZNA KWOTA PTU"), Amount(dayVat));
  Pair(lines, wxString::FromUTF8("ŁĄCZNA NALEŻNOŚĆ"), Amount(dayGross));
  Pair(lines, "EWIDENCJA", request.currencyText);

  if ((flags & FLAG_NO_EJ) == 0 && request.totals != nullptr) {
    const bool sekcja = (flags & FLAG_HEAD_SEKCJA) != 0;
    const ReportTotals& totals = *request.totals;
    Separator(lines);
    lines.Add(CentreText(sekcja ? wxString::FromUTF8("SEKCJA LICZNIKÓW NARASTAJĄCYCH")
                                : wxString::FromUTF8("TOTALIZERY STAWEK VAT (NARASTAJĄCO)"),
                         zelka::kWidth));
    auto slotLines = [&](int firstSlot, const char* counter, const char* exempt, const char* vatLabel) {
      for (int k = 0; k < 7; ++k) {
        const TotalsSlot& slot = totals.slots[firstSlot + k];
        const char* pattern = sekcja ? counter : (slot.exempt ? exempt : vatLabel);
        Pair(lines, SlotLabel(wxString::FromUTF8(pattern), k), Amount(slot.amount));
      }
    };
    slotLines(0, "LICZNIK %c%c", u8"SPRZEDAŻ ZWOLN. %c%c", "KWOTA PTU %c%c");
    slotLines(ReportTotals::kInvoiceSlots, "LICZNIK %cFV%c", u8"SPRZEDAŻ ZWOLN. %cFV%c", "KWOTA PTU %cFV%c");
    AddLabelValueLines(
        lines,
        sekcja ? wxString::FromUTF8("LICZNIKI NARASTAJĄCE BRUTTO") : wxString::FromUTF8("ŁĄCZNA NALEŻNOŚĆ"),
        Amount(totals.slots[ReportTotals::kGrossCounterSlot].amount), zelka::kWidth);
  }

  if (day.goodsChanges != 0) {
    Separator(lines);
    Pair(lines, "ZMIANY W BAZIE TOWAROWEJ", Count(static_cast<long>(day.goodsChanges)));
  }
  if ((flags & FLAG_KWITY_PARKING) != 0 && day.cancelledParkingCount != 0) {
    Separator(lines);
    Pair(lines, wxString::FromUTF8("ILOŚĆ ANULOWANYCH KWITÓW"), Count(day.cancelledParkingCount));
  }
  if (day.cancelledCount > 0) {
    Separator(lines);
    Pair(lines, wxString::FromUTF8("ILOŚĆ ANULOWANYCH PARAGONÓW"), Count(day.cancelledCount));
    Pair(lines, wxString::FromUTF8("KWOTA ANULOWANYCH PARAGONÓW"), Amount(day.cancelledAmount));
  }
  Separator(lines);
  Pair(lines, wxString::FromUTF8("ILOŚĆ PARAGONÓW"), Count(day.receiptCount));
  Separator(lines);

  if (!ramResetLines.empty()) AppendLines(lines, ramResetLines);

  // Currency changes since the previous daily report; record 0 is never
  // examined.
  DateRecord date;
  int number = 0, index = 0, kind = 0;
  for (int j = entry.index - 1; j >= 1; --j) {
    if (!ReadIndexEntry(j, date, number, index, kind) || kind == kZelkaDaily) break;
    if (kind != kZelkaCurrency) continue;
    wxString text;
    (void)GetFirstText(j, text);
    Pair(lines, wxString::FromUTF8("ROZPOCZĘTO PROWADZENIE EWIDENCJI"), PolishUpper(text));
    Pair(lines, DateText(date), TimeText(date));
    Separator(lines);
  }
}

void FM_Zelka::WriteRamResets(wxArrayString& lines, const ReportRequest& /*request*/, int /*code*/,
                              int /*second*/, bool starred, const IndexEntry& entry,
                              const wxString& status) const {
  const wxString label = wxString("ZEROWANIE RAM ") + (starred ? "*" : " ") + status;
  Pair(lines, label, DateText(entry.date));
  Pair(lines, Count(entry.number), TimeText(entry.date));
  Separator(lines);
}

wxArrayString FM_Zelka::RamResetBlock(const ReportRequest& request, int i) const {
  int code = 0, second = 0;
  wxString status;
  (void)DecodeRamReset(i, code, second, status);
  wxArrayString block;
  WriteRamResets(block, request, code, second, IsResetStarred(i), EntryAt(i), status);
  return block;
}
