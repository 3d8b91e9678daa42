// The start/stop layout of the image periodic report: one section built in
// a report text buffer and appended to the report at the end
// (WriteSectionStartStop), and the block of one daily report (WriteBodyA).
//
// Output of one section:
//   title block
//   detailed: per record of the section in order: a VAT-rate block and
//     separator (type 5), a standalone RAM reset (type 3, when no later daily
//     report or currency change within the range lists it), or the daily
//     block with the RAM resets made since the previous daily report, then
//     (without FLAG_NO_EJ) a separator and the SHA-1 digest centred, then a
//     separator
//   summary header (detailed), summary rows, medium counts, separator,
//   read-only moment, separator, footer
// The buffer's count is reset at the start of every daily block, so it
// counts that block's lines ("ŁĄCZNA ILOŚĆ POZYCJI"); only the section's
// first daily block shows the rates in force, every block counts them.
#include "daterecord.h"
#include "devicedesc.h"
#include "fmquorinqt.h"
#include "imagereportutil.h"
#include "imagesectioncommon.h"
#include "reportblocks.h"
#include "reportrequest.h"
#include "reporttotals.h"
#include "reportutils.h"
#include "uwtreportbuffer.h"
#include "vattotals.h"

#include <memory>
#include <utility>
#include <vector>

using imagereport::Amount;
using imagereport::Count;
using imagereport::ExemptLetters;
using imagereport::FormatLetter;
using imagereport::IsRealRate;
using imagereport::kWidth;
using imagereport::LetterOf;
using imagereport::PairWriter;
using imagereport::Time5;
using imagereport::U8;

namespace {

// "YYYY-MM-DD HH:MM" of a moment in seconds since 2000; the dashes of an
// unset moment (0).
wxString SaleMoment(uint32_t seconds) {
  if (seconds == 0) return L"---------- --:--";
  const DateRecord date(seconds);
  return DateRecordDateText(date) + L" " + DateRecordTimeText(date);
}

PairWriter PairsTo(uwt::ReportTextBuffer& buffer) {
  return
      [&buffer](const wxString& label, const wxString& value) { buffer.AddLabelValue(label, value, kWidth); };
}

}  // namespace

int FM_QuorinQT::WriteSectionStartStop(wxArrayString& lines, ReportRequest& request,
                                       wxString& /*error*/) const {
  const bool noFv = (flags & FLAG_NO_FV_PRN) != 0;
  const bool homol = (flags & FLAG_HOMOL_2015) != 0;

  auto resetBlock = [&](uwt::ReportTextBuffer& out, int k) {
    const imagereport::RamResetEntry reset = imagereport::ReadRamResetEntry(*this, k);
    WriteRamResetsA(*this, out, request, reset.code, reset.second, IsLastRecordMarked(k), reset.entry,
                    reset.status);
  };

  // Opening.
  uwt::ReportTextBuffer buffer;
  buffer.lines.Alloc(imagereport::ExpectedReportLines(*this, request));
  PeriodTotals period;
  WriteHeaderA(*this, buffer, request);
  VatRateHistory history;
  imagereport::StartingVatRates(*this, request, history);
  BcdAmount12 counterBase{};
  GrossCounterAtCurrencyChange(request.sectionFirst, counterBase);
  int blockCounter = 0;
  TotalsReplay replay(*this, (flags & FLAG_FREE_IS_ZERO) != 0);

  // Record walk.
  imagereport::SectionPrinter printer;
  printer.daily = [&](const IndexEntry& entry, const DailyTotalsRecord& record,
                      const std::vector<int>& resets) {
    uwt::ReportTextBuffer resetBlocks;
    for (int k : resets) {
      uwt::ReportTextBuffer block;
      resetBlock(block, k);
      resetBlocks.Prepend(block, true);
    }
    WriteBodyA(buffer, request, record, resetBlocks, entry, history, blockCounter,
               static_cast<int>(resets.size()), counterBase, &replay);
    if (!(flags & FLAG_NO_EJ)) {
      buffer.AddSeparator(false);
      buffer.AddCentred(DailySha1Text(entry.number - 1), kWidth);
    }
    buffer.AddSeparator(false);
  };
  printer.vatRates = [&](const IndexEntry& entry, const uint16_t set[7]) {
    (void)WriteVatRatesA(*this, buffer, request, set, &entry);
    buffer.AddSeparator(false);
  };
  printer.ramReset = [&](int i) { resetBlock(buffer, i); };
  imagereport::WalkSection(*this, request, period, history, printer);

  // Section summary.
  WriteSummaryHeaderA(*this, buffer, request);
  const PairWriter pair = PairsTo(buffer);
  BcdAmount12 grossTotal{};
  BcdAmount12 vatTotal{};
  BcdAmount12 feeGrossTotal{};
  BcdAmount12 feeVatTotal{};
  PeriodTotalsBlock& S = period.sales;
  PeriodTotalsBlock& F = period.invoices;
  PeriodTotalsBlock& P = period.fees;
  const bool aptekaExt = (flags & FLAG_APTEKA_EXT) != 0;
  auto netRows = [&](PeriodTotalsBlock& block, const char* format, BcdAmount12& total) {
    imagereport::SummaryNetRows(block, history.active, format, total, pair);
    imagereport::AddUnratedGross(block, history.active, total);
  };
  // A letter's VAT row: a real rate in force, a non-zero rate seen, or (with
  // `activeWithHomol` under FLAG_HOMOL_2015) any rate seen.
  auto vatRows = [&](PeriodTotalsBlock& block, const char* format, BcdAmount12& total, bool activeWithHomol) {
    uint32_t shown = history.nonZero;
    if (activeWithHomol && homol) shown |= history.active;
    for (int k = 0; k < kVatRateCount; ++k)
      if (IsRealRate(history.current[k])) shown |= 1u << k;
    imagereport::SummaryVatRows(block, shown, history.changed, format, total, pair);
  };
  netRows(S, u8"SPRZEDAŻ OPODATKOWANA PTU %c", grossTotal);
  if (!noFv) netRows(F, u8"SPRZEDAŻ OPODATKOWANA PTU %cFV", grossTotal);
  if (history.exempt != 0) {
    pair(wxString::FromUTF8("SPRZEDAŻ ZWOLNIONA ") + ExemptLetters(history.exempt, ""), Amount(S.exempt));
    BcdAdd12(grossTotal, S.exempt);
    if (!noFv) {
      pair(wxString::FromUTF8("SPRZEDAŻ ZWOLNIONA ") + ExemptLetters(history.exempt, "FV"), Amount(F.exempt));
      BcdAdd12(grossTotal, F.exempt);
    }
  }
  vatRows(S, u8"KWOTA PTU %c%c", vatTotal, true);
  if (!noFv) vatRows(F, u8"KWOTA PTU %cFV%c", vatTotal, true);
  pair(wxString::FromUTF8("ŁĄCZNA KWOTA PTU"), Amount(vatTotal));
  pair(wxString::FromUTF8("ŁĄCZNA NALEŻNOŚĆ"), Amount(grossTotal));
  pair(L"WALUTA EWIDENCYJNA", request.currencyText);
  pair(L"WYKONANO ZMIANY W BAZIE TOWAROWEJ", Count(period.goodsChanges));
  pair(wxString::FromUTF8("ILOŚĆ ZEROWAŃ RAM"), Count(period.ramResetCount));
  pair(wxString::FromUTF8("ILOŚĆ PARAGONÓW"), Count(S.documentCount));
  if (S.cancelledCount > 0 || homol) {
    pair(wxString::FromUTF8("ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(S.cancelledCount));
    pair(wxString::FromUTF8("KWOTA PARAGONÓW ANULOWANYCH"), Amount(S.cancelledAmount));
  }
  if (flags & FLAG_KWITY_PARKING)
    pair(wxString::FromUTF8("ILOŚĆ ANULOWANYCH KWITÓW"), Count(period.cancelledParkingCount));
  if (!noFv && (F.documentCount > 0 || homol))
    pair(wxString::FromUTF8("ILOŚĆ FAKTUR"), Count(F.documentCount));
  if ((flags & FLAG_BILET_2015) && IsTicketWorkMode(GetWorkMode())) {
    pair(wxString::FromUTF8("ILOŚĆ BILETÓW"), Count(period.ticketCount));
    pair(wxString::FromUTF8("ILOŚĆ BILETÓW ZAGRANICZNYCH"), Count(period.foreignTicketCount));
  }
  if (aptekaExt) {
    if (period.valuationCount > 0 || homol)
      pair(wxString::FromUTF8("ILOŚĆ WYCEN"), Count(period.valuationCount));
    netRows(P, u8"OPŁATA OPODATKOWANA PTU %c", feeGrossTotal);
    if (history.exempt != 0) {
      pair(wxString::FromUTF8("OPŁATA ZWOLNIONA ") + ExemptLetters(history.exempt, ""), Amount(P.exempt));
      BcdAdd12(feeGrossTotal, P.exempt);
    }
    vatRows(P, u8"OPŁATA KWOTA PTU %c%c", feeVatTotal, false);
    pair(wxString::FromUTF8("OPŁATA ŁĄCZNA KWOTA PTU"), Amount(feeVatTotal));
    pair(wxString::FromUTF8("OPŁATA"), Amount(feeGrossTotal));
  }

  // Electronic-copy media; an open medium is looked for at the bytes of
  // every daily report of the section.
  if (!(flags & FLAG_NO_EJ)) {
    const imagereport::MediaCounts media =
        imagereport::CountSectionMedia(*this, request, imagereport::OpenMediumCheck::kAnyReport);
    pair(U8((flags & FLAG_RO_SHORT_ELEKTR) ? u8"ILOŚĆ EL. NOŚNIKÓW DANYCH"
                                           : u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH"),
         Count(media.media));
    pair(wxString::FromUTF8("ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH"), Count(media.damaged));
  }

  // Closing.
  buffer.AddSeparator(false);
  DateRecord readOnly;
  if (IsReadOnly() && imagereport::FindReadOnlyMoment(*this, readOnly)) {
    buffer.AddLine(wxString::FromUTF8("Data i czas przejścia w stan"), true);
    pair(L"TYLKO DO ODCZYTU", DateRecordDateText(readOnly) + L" " + Time5(readOnly));
  }
  buffer.AddSeparator(false);
  WriteFooterA(*this, buffer, request);
  // The section's lines moved to the report.
  for (wxString& line : buffer.lines) AddLineMoved(lines, std::move(line));
  return 0;
}

void FM_QuorinQT::WriteBodyA(uwt::ReportTextBuffer& buffer, const ReportRequest& request,
                             const DailyTotalsRecord& record, const uwt::ReportTextBuffer& resets,
                             const IndexEntry& entry, const VatRateHistory& history, int& blockCounter,
                             int resetCount, const BcdAmount12& counterBase, TotalsReplay* replay) const {
  const bool noFv = (flags & FLAG_NO_FV_PRN) != 0;
  const bool homol = (flags & FLAG_HOMOL_2015) != 0;
  const VatRates& r = history.current;
  const PairWriter pair = PairsTo(buffer);

  // 1. The totals from entry 0 up to and including this daily report.
  std::unique_ptr<TotalsReplay> own;
  if (replay == nullptr) {
    own.reset(new TotalsReplay(*this, (flags & FLAG_FREE_IS_ZERO) != 0));
    replay = own.get();
  }
  const ReportTotals& local = replay->UpTo(entry.index);

  // 2-6. Start and end of sales, the report.
  buffer.AddSeparator(false);
  buffer.ResetCounts();
  pair(wxString::FromUTF8("ROZPOCZĘCIE SPRZEDAŻY:"), SaleMoment(record.saleStart));
  pair(wxString::FromUTF8("ZAKOŃCZENIE SPRZEDAŻY:"), SaleMoment(record.saleEnd));
  pair(L"RAPORT DOBOWY " + DateRecordDateText(entry.date) + L" " + DateRecordTimeText(entry.date),
       Count(entry.number));
  buffer.AddSeparator(false);

  // 7. The rates in force: shown in the section's first block, counted in all.
  uwt::ReportTextBuffer vat;
  (void)WriteVatRatesA(*this, vat, request, r.data(), nullptr);
  vat.AddSeparator(false);
  if (blockCounter == 0)
    buffer.Append(vat, true);
  else
    buffer.AddCounts(vat);
  ++blockCounter;

  // 8-12. Net, exempt and VAT per letter; the day's sums.
  auto netLines = [&](const BcdAmount12* gross, const char* format) {
    imagereport::NetLines(r, gross, format, pair);
  };
  auto exemptLines = [&](const BcdAmount12* gross, const char* format) {
    imagereport::ExemptLines(r, gross, format, pair);
  };
  BcdAmount12 vatSum{};
  BcdAmount12 grossSum{};
  // Every letter with a real rate, 0 % included.
  auto vatLines = [&](const BcdAmount12* gross, const char* format, BcdAmount12& vatTotal,
                      BcdAmount12& grossTotal) {
    imagereport::VatLines(r, gross, format, /*zeroRates=*/true, vatTotal, grossTotal, pair);
  };
  netLines(record.grossByRate, u8"SPRZEDAŻ OPODATKOWANA PTU %c");
  if (!noFv) netLines(record.invoiceGrossByRate, u8"SPRZEDAŻ OPODATKOWANA PTU %cFV");
  exemptLines(record.grossByRate, u8"SPRZEDAŻ ZWOLNIONA %c");
  if (!noFv) exemptLines(record.invoiceGrossByRate, u8"SPRZEDAŻ ZWOLNIONA %cFV");
  vatLines(record.grossByRate, u8"KWOTA PTU %c", vatSum, grossSum);
  if (!noFv) vatLines(record.invoiceGrossByRate, u8"KWOTA PTU %cFV", vatSum, grossSum);
  pair(wxString::FromUTF8("ŁĄCZNA KWOTA PTU"), Amount(vatSum));
  pair(wxString::FromUTF8("ŁĄCZNA NALEŻNOŚĆ"), Amount(grossSum));

  // 13-14. RAM resets since the previous daily report.
  buffer.AddSeparator(false);
  pair(wxString::FromUTF8("ILOŚĆ ZEROWAŃ RAM"), Count(resetCount));
  buffer.AddSeparator(false);
  if (resets.GetTotalCount() != 0) buffer.Append(resets, true);

  // 15-20. Counts.
  pair(L"WYKONANO ZMIANY W BAZIE TOWAROWEJ", Count(record.goodsChanges));
  buffer.AddSeparator(false);
  pair(wxString::FromUTF8("ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(record.cancelledCount));
  pair(wxString::FromUTF8("KWOTA PARAGONÓW ANULOWANYCH"), Amount(record.cancelledAmount));
  buffer.AddSeparator(false);
  pair(wxString::FromUTF8("ILOŚĆ PARAGONÓW"), Count(record.receiptCount));
  if (flags & FLAG_KWITY_PARKING)
    pair(wxString::FromUTF8("ILOŚĆ ANULOWANYCH KWITÓW"), Count(record.cancelledParkingCount));
  if (!noFv) pair(wxString::FromUTF8("ILOŚĆ FAKTUR"), Count(record.invoiceCount));
  if ((flags & FLAG_BILET_2015) && IsTicketWorkMode(GetWorkMode())) {
    pair(wxString::FromUTF8("ILOŚĆ BILETÓW"), Count(record.ticketCount));
    pair(wxString::FromUTF8("ILOŚĆ BILETÓW ZAGRANICZNYCH"), Count(record.foreignTicketCount));
  }

  // 21-22. Items of the block (this line included); the currency.
  buffer.AddSeparator(false);
  pair(wxString::FromUTF8("ŁĄCZNA ILOŚĆ POZYCJI"), Count(static_cast<int64_t>(buffer.GetTotalCount()) + 1));
  buffer.AddSeparator(false);
  pair(L"WALUTA EWIDENCYJNA", request.currencyText);

  if (!(flags & FLAG_NO_EJ)) {
    // 24. Cumulative totals.
    const ReportTotals& totals = *request.totals;
    buffer.AddSeparator(false);
    buffer.AddCentred(wxString::FromUTF8("TOTALIZERY NARASTAJĄCE"), kWidth);
    auto slotLines = [&](int base, const char* format) {
      for (int j = 0; j < kVatRateCount; ++j) {
        const wxString value =
            local.slots[base + j].rateUnset ? wxString(L"NIEAKTYWNA") : Amount(totals.slots[base + j].amount);
        pair(FormatLetter(format, LetterOf(j), ' '), value);
      }
    };
    slotLines(0, u8"KWOTA PTU %c%c");
    if (!noFv) slotLines(ReportTotals::kInvoiceSlots, u8"KWOTA PTU %cFV%c");
    BcdAmount12 counter = totals.slots[ReportTotals::kGrossCounterSlot].amount;
    BcdSubtract12(counter, counterBase);
    pair(wxString::FromUTF8("ŁĄCZNA NALEŻNOŚĆ"), Amount(counter));

    // 25. Fees per letter.
    if (flags & FLAG_APTEKA_EXT) {
      buffer.AddSeparator(false);
      pair(wxString::FromUTF8("ILOŚĆ WYCEN"), Count(record.valuationCount));
      netLines(record.feeByRate, u8"OPŁATA OPODATKOWANA PTU %c");
      exemptLines(record.feeByRate, u8"OPŁATA ZWOLNIONA %c");
      BcdAmount12 feeVat{};
      BcdAmount12 feeGross{};
      vatLines(record.feeByRate, u8"OPŁATA KWOTA PTU %c", feeVat, feeGross);
      pair(wxString::FromUTF8("OPŁATA ŁĄCZNA KWOTA PTU"), Amount(feeVat));
      pair(wxString::FromUTF8("OPŁATA"), Amount(feeGross));
    }

    // 26. Closings of electronic-copy media recorded just before this report.
    for (const imagereport::MediumClosure& closure : imagereport::ClosuresBefore(*this, entry.number)) {
      const bool normal = imagereport::IsNormalClosure(closure.status);
      buffer.AddSeparator(false);
      buffer.AddCentred(wxString::FromUTF8("ZAMKNIĘCIE NOŚNIKA KOPII ELEKTRONICZNEJ"), kWidth);
      pair(wxString::FromUTF8("ZAMKNIĘTY"), normal ? L"POPRAWNIE" : L"AWARYJNIE");
      pair(wxString::FromUTF8("DATA ZAMKNIĘCIA"), DateRecordDateText(closure.closed));
      const bool withTime = !(flags & FLAG_CLOSURE_SHORT_DATE) && (normal || homol);
      auto reportLine = [&](const char* label, int number) {
        IndexEntry found;
        if (!imagereport::FindDailyReport(*this, number, found)) return;
        wxString text = DateRecordDateText(found.date);
        if (withTime) text += L" " + DateRecordTimeText(found.date);
        pair(wxString::Format("%s%d", label, number), text);
      };
      reportLine("OD RAPORTU DOBOWEGO NR ", closure.fromReport);
      reportLine("DO RAPORTU DOBOWEGO NR ", closure.toReport);
      buffer.AddLine(closure.sha1, true);
    }
  }

  // 27. Currency changes since the previous daily report, newest first.
  for (const imagereport::CurrencyChange& change : imagereport::CurrencyChangesBefore(*this, entry)) {
    buffer.AddSeparator(false);
    pair(wxString::FromUTF8("ROZPOCZĘTO PROWADZENIE EWIDENCJI"), change.code);
    pair(DateRecordDateText(change.date), DateRecordTimeText(change.date));
  }
}
