// The standard layout of the image periodic report: one section as
// finished 40-column lines appended to the report (WriteSection) and the
// block of one daily report (WriteBodyB).
//
// Output of one section:
//   title block; marker V
//   detailed: the starting VAT rates, separator
//   detailed: per record of the section in order: a VAT-rate block (type 5),
//     a standalone RAM reset (type 3, when no later daily report or currency
//     change within the range lists it), or the daily group: the daily block
//     with the RAM resets made since the previous daily report, "ILOŚĆ
//     POZYCJI" (lines since the last marker, separators not counted),
//     separator, SHA-1 heading and digest, separator, marker R
//   detailed: the summary header
//   summary rows; medium counts; RAM-reset limit; read-only moment; footer
// The driver drops the marker lines when the report is complete.
#include "daterecord.h"
#include "devicedesc.h"
#include "fmquorinqt.h"
#include "imagereportutil.h"
#include "imagesectioncommon.h"
#include "reportblocks.h"
#include "reportrequest.h"
#include "reporttotals.h"
#include "reportutils.h"
#include "uwtreporttext.h"
#include "vattotals.h"

#include <vector>

using imagereport::Amount;
using imagereport::Count;
using imagereport::ExemptLetters;
using imagereport::FormatLetter;
using imagereport::kWidth;
using imagereport::LetterOf;
using imagereport::PairWriter;
using imagereport::Time5;
using imagereport::U8;

namespace {

// Bounds the star scan: at most this many entries after a RAM reset are read, and a scan that
// meets no entry of type 4, 3 or 1 within them gives no star.
constexpr int kStarLookAhead = 43518;  // entries read at most after a RAM reset

// Builds one kWidth-wide label/value line and moves it onto the end of `lines`.
void Pair(wxArrayString& lines, const wxString& label, const wxString& value) {
  AddLineMoved(lines, LabelValueLine(label, value, kWidth));
}

// The writer holds `lines` by reference, so it must not outlive the array; the shared row helpers
// write through it in this layout's line format.
PairWriter PairsTo(wxArrayString& lines) {
  return [&lines](const wxString& label, const wxString& value) { Pair(lines, label, value); };
}

}  // namespace

// Writes straight into `lines`, so separators, markers and counts land in the report as they are
// produced; the return is always 0 and `error` is never set.
int FM_QuorinQT::WriteSection(wxArrayString& lines, ReportRequest& request, wxString& /*error*/) const {
  // Stored types are looked up once; the star scan and the RAM-reset limit compare entry types
  // against them.
  const int dailyType = StoredRecordType(kDailyReport);
  const int resetType = StoredRecordType(kRamReset);
  const int afterResetType = StoredRecordType(kAfterRamReset);
  const bool detailed = imagereport::IsDetailed(request);
  const bool noFv = (flags & FLAG_NO_FV_PRN) != 0;
  const PairWriter pair = PairsTo(lines);

  // The star of a RAM reset at entry k: the first later entry of type 4, 3
  // or 1 is of type 4.
  auto star = [&](int k) {
    // Stops at the first unreadable entry (no star), the first after-reset entry (star) or the
    // first later reset or daily report (no star); e.g. reset at 10, entry 11 of another type,
    // entry 12 after-reset: star.
    for (int j = k + 1; j <= k + kStarLookAhead; ++j) {
      int type = -1;
      if (!ReadIndexEntry(j, nullptr, nullptr, nullptr, &type)) return false;
      if (type == afterResetType) return true;
      if (type == resetType || type == dailyType) return false;
    }
    return false;
  };
  // The block of the RAM reset at entry k.
  auto resetBlock = [&](wxArrayString& out, int k) {
    const imagereport::RamResetEntry reset = imagereport::ReadRamResetEntry(*this, k);
    // The star is worked out per reset at print time, so each printed reset costs its own forward
    // scan of the index.
    WriteRamResetsB(*this, out, request, reset.code, reset.second, star(k), reset.entry, reset.status);
  };

  // Opening.
  PeriodTotals period;
  WriteHeaderB(*this, lines, request);
  VatRateHistory history;
  // Marker V sits after the title, so the first daily block's item count starts here and includes
  // the starting rate table of a detailed report.
  AddMarkerLine(lines, true);
  // Must precede both the table below and the walk: the walk computes each daily report's split at
  // the rates of history.current.
  imagereport::StartingVatRates(*this, request, history);
  if (detailed) {
    WriteVatRateTable(lines, request, history.current.data(), nullptr);
    CloseBlock(lines, true);
  }

  // Record walk.
  imagereport::SectionPrinter printer;
  printer.daily = [&](const IndexEntry& entry, const DailyTotalsRecord& record,
                      const std::vector<int>& resets) {
    // The RAM resets since the previous daily report, in record order.
    wxArrayString resetLines;
    // `resets` come newest first; each older block is put ahead of those already gathered, so
    // resets {9, 4} come out as 4 then 9.
    for (int k : resets) {
      wxArrayString block;
      resetBlock(block, k);
      AppendLines(block, resetLines);
      resetLines = block;
    }
    // Runs after the walk added this report to *request.totals, so the cumulative rows of the
    // block include this report.
    WriteBodyB(lines, request, record, resetLines, entry, history);
    // Counts every non-separator line written since the previous marker, so VAT-rate blocks and
    // standalone resets printed between two daily reports are counted with the later one.
    Pair(lines, wxString::FromUTF8("ILOŚĆ POZYCJI"), Count(CountLinesSinceMarker(lines, false)));
    CloseBlock(lines, true);
    if (!(flags & FLAG_NO_EJ)) {
      AddLineMoved(lines, CentreText40(L"SHA-1 DANYCH DOBOWYCH"));
      // The digest is asked for by report number less one, so report 1 asks for digest 0.
      AddLineMoved(lines, DailySha1Text(entry.number - 1));
      CloseBlock(lines, true);
    }
    // Marker R ends the daily group; the next group's item count starts after it.
    AddMarkerLine(lines, false);
  };
  printer.vatRates = [&](const IndexEntry& entry, const uint16_t set[7]) {
    // Passing the entry ties the table to its record; the starting table passes null instead.
    WriteVatRateTable(lines, request, set, &entry);
    CloseBlock(lines, true);
  };
  // Printed here only when no later daily report or currency change within
  // the range lists it.
  printer.ramReset = [&](int i) { resetBlock(lines, i); };
  // The three callbacks run only for a detailed request; a summary walk still fills `period` and
  // `history`, which the summary below relies on.
  imagereport::WalkSection(*this, request, period, history, printer);

  // Section summary.
  if (detailed) WriteSummaryHeader(lines, request);
  // Sales and invoices share grossTotal and vatTotal; fees keep their own pair and never reach the
  // total due.
  BcdAmount12 grossTotal{};
  BcdAmount12 vatTotal{};
  BcdAmount12 feeGrossTotal{};
  BcdAmount12 feeVatTotal{};
  PeriodTotalsBlock& S = period.sales;
  PeriodTotalsBlock& F = period.invoices;
  PeriodTotalsBlock& P = period.fees;
  const bool apteka = (flags & FLAG_APTEKA) != 0;
  const bool aptekaExt = apteka && (flags & FLAG_APTEKA_EXT) != 0;
  // SummaryNetRows overwrites the block's per-letter gross with net, so it must run once per
  // block; AddUnratedGross then adds the gross of letters outside history.active, which no row
  // shows.
  auto netRows = [&](PeriodTotalsBlock& block, const char* format, BcdAmount12& total) {
    imagereport::SummaryNetRows(block, history.active, format, total, pair);
    imagereport::AddUnratedGross(block, history.active, total);
  };
  auto vatRows = [&](PeriodTotalsBlock& block, const char* format, BcdAmount12& total) {
    // Only letters with a non-zero rate seen get a VAT row, with '+' on those whose rate changed
    // within the section.
    imagereport::SummaryVatRows(block, history.nonZero, history.changed, format, total, pair);
  };
  netRows(S, u8"SPRZED. OPODATK. PTU %c", grossTotal);
  if (!noFv) netRows(F, u8"SPRZED. OPODATK. PTU %cFV", grossTotal);
  // Exempt rows appear only when some letter was exempt in the history; their gross is added so
  // the total due covers exempt sales too.
  if (history.exempt != 0) {
    Pair(lines, L"SPRZED. ZWOLN. " + ExemptLetters(history.exempt, ""), Amount(S.exempt));
    BcdAdd12(grossTotal, S.exempt);
    if (!noFv) {
      Pair(lines, L"SPRZED. ZWOLN. " + ExemptLetters(history.exempt, "FV"), Amount(F.exempt));
      BcdAdd12(grossTotal, F.exempt);
    }
  }
  vatRows(S, u8"KWOTA PTU %c%c", vatTotal);
  if (!noFv) vatRows(F, u8"KWOTA PTU %cFV%c", vatTotal);
  Pair(lines, wxString::FromUTF8("ŁĄCZNA KWOTA PTU"), Amount(vatTotal));
  Pair(lines, wxString::FromUTF8("ŁĄCZNA NALEŻNOŚĆ"), Amount(grossTotal));
  Pair(lines, L"EWIDENCJA", request.currencyText);
  // This layout prints these counts only when non-zero.
  if (period.ramResetCount > 0) Pair(lines, L"ZEROWANIE RAM", Count(period.ramResetCount));
  if (period.goodsChanges > 0) Pair(lines, L"ZMIANY W BAZIE TOWAROWEJ", Count(period.goodsChanges));
  Pair(lines, wxString::FromUTF8("ILOŚĆ PARAGONÓW"), Count(S.documentCount));
  if (S.cancelledCount > 0) {
    Pair(lines, wxString::FromUTF8("ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(S.cancelledCount));
    AddLabelValueLines(lines, wxString::FromUTF8("KWOTA PARAGONÓW ANULOWANYCH"), Amount(S.cancelledAmount),
                       kWidth);
  }
  if ((flags & FLAG_KWITY_PARKING) && period.cancelledParkingCount > 0)
    Pair(lines, wxString::FromUTF8("ILOŚĆ ANULOWANYCH KWITÓW"), Count(period.cancelledParkingCount));
  if (!noFv && F.documentCount > 0) Pair(lines, wxString::FromUTF8("ILOŚĆ FAKTUR"), Count(F.documentCount));
  if (apteka && period.valuationCount > 0)
    Pair(lines, wxString::FromUTF8("ILOŚĆ WYCEN"), Count(period.valuationCount));
  // Plain pharmacy mode shows one fee amount; the extended mode instead prints per-letter fee rows
  // with their own totals.
  if (apteka && !aptekaExt) Pair(lines, wxString::FromUTF8("OPŁATA"), Amount(period.feeAmount));
  if (aptekaExt) {
    netRows(P, u8"OPŁATA OPODATK. PTU %c", feeGrossTotal);
    if (history.exempt != 0) {
      Pair(lines, wxString::FromUTF8("OPŁATA ZWOLN. ") + ExemptLetters(history.exempt, ""), Amount(P.exempt));
      BcdAdd12(feeGrossTotal, P.exempt);
    }
    vatRows(P, u8"OPŁATA KWOTA PTU %c%c", feeVatTotal);
    Pair(lines, wxString::FromUTF8("OPŁATA ŁĄCZNA KWOTA PTU"), Amount(feeVatTotal));
    Pair(lines, wxString::FromUTF8("OPŁATA ŁĄCZNE"), Amount(feeGrossTotal));
  }

  // Electronic-copy media; an open medium is looked for at the last daily
  // report's byte only.
  if (!(flags & FLAG_NO_EJ)) {
    // Only the section's last daily report's byte is checked for an open medium when the image has
    // no medium record.
    const imagereport::MediaCounts media =
        imagereport::CountSectionMedia(*this, request, imagereport::OpenMediumCheck::kLastReport);
    Pair(lines, wxString::FromUTF8("ILOŚĆ El. NOŚNIKÓW DANYCH"), Count(media.media));
    Pair(lines, wxString::FromUTF8("ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH"), Count(media.damaged));
  }

  // RAM-reset limit.
  int resetEntries = 0;
  {
    // Counts RAM resets over the whole index from entry 0 up to the first unreadable entry, not
    // just the section, so 10 resets anywhere print the limit row.
    int type = -1;
    for (int i = 0; ReadIndexEntry(i, nullptr, nullptr, nullptr, &type); ++i)
      if (type == resetType) ++resetEntries;
  }
  if (resetEntries >= 10) {
    CloseBlock(lines, true);
    Pair(lines, wxString::FromUTF8("PRZEKROCZONO LIMIT ZEROWAŃ RAM"), wxString());
  }
  // Closes the summary block whether or not the limit row was added.
  CloseBlock(lines, true);

  // Read-only state.
  if (IsReadOnly()) {
    DateRecord date;
    // The separator at 381 closes the block even when no read-only record is found.
    if (imagereport::FindReadOnlyMoment(*this, date)) {
      AddLineMoved(lines, wxString::FromUTF8("Data i czas przejścia w stan"));
      Pair(lines, L"TYLKO DO ODCZYTU", DateRecordDateText(date) + L"," + Time5(date));
    }
    CloseBlock(lines, true);
  }

  WriteFooterB(*this, lines, request);
  return 0;
}

// Writes one daily block at the rates of history.current; resetLines arrive already ordered oldest
// first, and *request.totals already include this report.
void FM_QuorinQT::WriteBodyB(wxArrayString& lines, const ReportRequest& request,
                             const DailyTotalsRecord& record, wxArrayString resetLines,
                             const IndexEntry& entry, const VatRateHistory& history) const {
  const bool noFv = (flags & FLAG_NO_FV_PRN) != 0;
  const VatRates& r = history.current;
  const ReportTotals& totals = *request.totals;
  const PairWriter pair = PairsTo(lines);

  // Day totals gather both sales and invoice rows.
  BcdAmount12 dayVat{};
  BcdAmount12 dayGross{};

  // 1. Date and number.
  Pair(lines, DateRecordDateText(entry.date), Count(entry.number));
  CloseBlock(lines, true);

  // 2-5. Net per letter with a rate, exempt gross.
  auto netLines = [&](const BcdAmount12* gross, const char* format) {
    imagereport::NetLines(r, gross, format, pair);
  };
  auto exemptLines = [&](const BcdAmount12* gross, const char* format) {
    imagereport::ExemptLines(r, gross, format, pair);
  };
  netLines(record.grossByRate, u8"SPRZEDAŻ OPODATK. PTU %c");
  if (!noFv) netLines(record.invoiceGrossByRate, u8"SPRZEDAŻ OPODATK. PTU %cFV");
  exemptLines(record.grossByRate, u8"SPRZEDAŻ ZWOLN. %c");
  if (!noFv) exemptLines(record.invoiceGrossByRate, u8"SPRZEDAŻ ZWOLN. %cFV");

  // 6-8. VAT per letter with a non-zero rate; the day's totals.
  auto vatLines = [&](const BcdAmount12* gross, const char* format, BcdAmount12& vatTotal,
                      BcdAmount12& grossTotal) {
    // With zeroRates false a letter at 0 % gets no VAT row, yet its gross still goes into the
    // day's gross total.
    imagereport::VatLines(r, gross, format, /*zeroRates=*/false, vatTotal, grossTotal, pair);
  };
  vatLines(record.grossByRate, u8"KWOTA PTU %c", dayVat, dayGross);
  if (!noFv) vatLines(record.invoiceGrossByRate, u8"KWOTA PTU %cFV", dayVat, dayGross);
  Pair(lines, wxString::FromUTF8("ŁĄCZNA KWOTA PTU"), Amount(dayVat));
  Pair(lines, wxString::FromUTF8("ŁĄCZNA NALEŻNOŚĆ"), Amount(dayGross));
  Pair(lines, L"EWIDENCJA", request.currencyText);

  // 9. Cumulative totals.
  if (!(flags & FLAG_NO_EJ)) {
    // FLAG_HEAD_SEKCJA switches both the heading and every slot label to the counter wording.
    const bool sekcja = (flags & FLAG_HEAD_SEKCJA) != 0;
    CloseBlock(lines, true);
    AddLineMoved(lines, CentreText(U8(sekcja ? u8"SEKCJA LICZNIKÓW NARASTAJĄCYCH"
                                             : u8"TOTALIZERY STAWEK VAT (NARASTAJĄCO)"),
                                   kWidth));
    auto slotLines = [&](int base, const char* sekcjaFormat, const char* exemptFormat,
                         const char* vatFormat) {
      // One row per rate letter; under FLAG_ONLY_ACTIVE_TOTALS a slot whose rate is unset is
      // skipped, and the mark is always blank.
      for (int j = 0; j < kVatRateCount; ++j) {
        const TotalsSlot& slot = totals.slots[base + j];
        if ((flags & FLAG_ONLY_ACTIVE_TOTALS) && slot.rateUnset) continue;
        const char* format = sekcja ? sekcjaFormat : (slot.exempt ? exemptFormat : vatFormat);
        Pair(lines, FormatLetter(format, LetterOf(j), ' '), Amount(slot.amount));
      }
    };
    slotLines(0, u8"LICZNIK %c%c", u8"SPRZEDAŻ ZWOLN. %c%c", u8"KWOTA PTU %c%c");
    // Invoice slots start at kInvoiceSlots, one per letter after the sales slots.
    if (!noFv)
      slotLines(ReportTotals::kInvoiceSlots, u8"LICZNIK %cFV%c", u8"SPRZEDAŻ ZWOLN. %cFV%c",
                u8"KWOTA PTU %cFV%c");
    // The cumulative gross comes from its own counter slot, not from a sum of the rows above.
    AddLabelValueLines(lines, U8(sekcja ? u8"LICZNIKI NARASTAJĄCE BRUTTO" : u8"ŁĄCZNA NALEŻNOŚĆ"),
                       Amount(totals.slots[ReportTotals::kGrossCounterSlot].amount), kWidth);
  }

  // 10. Fees per letter.
  if (flags & FLAG_APTEKA_EXT) {
    CloseBlock(lines, true);
    AddLineMoved(lines, CentreText(wxString::FromUTF8("OPŁATY WEDŁUG STAWEK VAT"), kWidth));
    netLines(record.feeByRate, u8"OPŁATA OPODATK. PTU %c");
    exemptLines(record.feeByRate, u8"OPŁATA ZWOLN. %c");
    BcdAmount12 feeVat{};
    BcdAmount12 feeGross{};
    vatLines(record.feeByRate, u8"OPŁATA KWOTA PTU %c", feeVat, feeGross);
    Pair(lines, wxString::FromUTF8("OPŁATA ŁĄCZNA KWOTA PTU"), Amount(feeVat));
    Pair(lines, wxString::FromUTF8("OPŁATA ŁĄCZNIE"), Amount(feeGross));
  }

  // 11-17. Counts.
  if (record.goodsChanges != 0) {
    CloseBlock(lines, true);
    Pair(lines, L"ZMIANY W BAZIE TOWAROWEJ", Count(record.goodsChanges));
  }
  if ((flags & FLAG_KWITY_PARKING) && record.cancelledParkingCount != 0) {
    CloseBlock(lines, true);
    Pair(lines, wxString::FromUTF8("ILOŚĆ ANULOWANYCH KWITÓW"), Count(record.cancelledParkingCount));
  }
  if (record.cancelledCount > 0) {
    CloseBlock(lines, true);
    Pair(lines, wxString::FromUTF8("ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(record.cancelledCount));
    AddLabelValueLines(lines, wxString::FromUTF8("KWOTA PARAGONÓW ANULOWANYCH"),
                       Amount(record.cancelledAmount), kWidth);
  }
  // Valuations are printed here only in the extended pharmacy mode; plain pharmacy mode prints
  // them in the next block with the single fee amount.
  if ((flags & FLAG_APTEKA) && (flags & FLAG_APTEKA_EXT) && record.valuationCount != 0) {
    CloseBlock(lines, true);
    Pair(lines, wxString::FromUTF8("ILOŚĆ WYCEN"), Count(record.valuationCount));
  }
  if ((flags & FLAG_APTEKA) && !(flags & FLAG_APTEKA_EXT)) {
    CloseBlock(lines, true);
    if (record.valuationCount != 0)
      Pair(lines, wxString::FromUTF8("ILOŚĆ WYCEN"), Count(record.valuationCount));
    Pair(lines, wxString::FromUTF8("OPŁATA"), Amount(record.feeAmount));
  }
  CloseBlock(lines, true);
  Pair(lines, wxString::FromUTF8("ILOŚĆ PARAGONÓW"), Count(record.receiptCount));
  if (!noFv) {
    CloseBlock(lines, true);
    Pair(lines, wxString::FromUTF8("ILOŚĆ FAKTUR"), Count(record.invoiceCount));
  }

  // 18. The RAM resets since the previous daily report.
  CloseBlock(lines, true);
  // The reset blocks go after the counts, each already holding its own lines.
  AppendLines(lines, resetLines);

  // 19. Closures of electronic-copy media recorded just before this report.
  if (!(flags & FLAG_NO_EJ)) {
    const bool shortDate = (flags & FLAG_CLOSURE_SHORT_DATE) != 0;
    // A report number not found in the index prints nothing; with the short date the number joins
    // the label and only the date follows, otherwise the number is the value and date and time
    // take a second line.
    auto reportLines = [&](const char* word, int number) {
      IndexEntry found;
      if (!imagereport::FindDailyReport(*this, number, found)) return;
      const wxString label = wxString::Format("%s RAPORTU DOBOWEGO", word);
      if (shortDate) {
        Pair(lines, label + wxString::Format(" %d", number), DateRecordDateText(found.date));
      } else {
        Pair(lines, label, Count(number));
        Pair(lines, DateRecordDateText(found.date), Time5(found.date));
      }
    };
    // Media whose second word equals this report's number less one, in medium order.
    for (const imagereport::MediumClosure& closure : imagereport::ClosuresBefore(*this, entry.number)) {
      AddLineMoved(lines, CentreText(wxString::FromUTF8("ZAMKNIĘCIE NOŚNIKA KOPII ELEKTRONICZNEJ"), kWidth));
      Pair(lines, wxString::FromUTF8("ZAMKNIĘTY"),
           imagereport::IsNormalClosure(closure.status) ? L"POPRAWNIE" : L"AWARYJNIE");
      Pair(lines, wxString::FromUTF8("DATA ZAMKNIĘCIA"), DateRecordDateText(closure.closed));
      reportLines("OD", closure.fromReport);
      reportLines("DO", closure.toReport);
      // The digest is added as it stands, not fitted to a label/value line.
      lines.Add(closure.sha1);
      CloseBlock(lines, true);
    }
  }

  // 20. Currency changes since the previous daily report, newest first.
  for (const imagereport::CurrencyChange& change : imagereport::CurrencyChangesBefore(*this, entry)) {
    Pair(lines, wxString::FromUTF8("ROZPOCZĘTO PROWADZENIE EWIDENCJI"), change.code);
    Pair(lines, DateRecordDateText(change.date), Time5(change.date));
    CloseBlock(lines, true);
  }
}
