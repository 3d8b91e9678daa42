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
#include "reportblocks.h"
#include "reportrequest.h"
#include "reporttotals.h"
#include "reportutils.h"
#include "uwtreportbuffer.h"
#include "vattotals.h"

#include <algorithm>
#include <memory>

using imagereport::Amount;
using imagereport::Count;
using imagereport::kWidth;
using imagereport::LetterOf;
using imagereport::Time5;
using imagereport::U8;

namespace {

bool IsReal(uint16_t rate) { return rate != kVatRateUnused && rate != kVatRateExempt; }

wxString Fmt(const char* utf8Format, wxChar letter) {
  return wxString::Format(wxString::FromUTF8(utf8Format), letter);
}
wxString Fmt(const char* utf8Format, wxChar letter, wxChar mark) {
  return wxString::Format(wxString::FromUTF8(utf8Format), letter, mark);
}

wxString ExemptLetters(uint32_t mask, const char* suffix) {
  wxString text;
  for (int k = 0; k < kVatRateCount; ++k) {
    if (!(mask & (1u << k))) continue;
    if (!text.IsEmpty()) text += ",";
    text += wxString(LetterOf(k)) + suffix;
  }
  return text;
}

void VatNet(const BcdAmount12& gross, uint16_t rate, BcdAmount6* vat, BcdAmount6* net) {
  (void)VatFromGross(vat, net, gross, rate);  // a refused split leaves both zero
}

// "YYYY-MM-DD HH:MM" of a moment in seconds since 2000; the dashes of an
// unset moment (0).
wxString SaleMoment(uint32_t seconds) {
  if (seconds == 0) return "---------- --:--";
  const DateRecord date(seconds);
  return DateRecordDateText(date) + " " + DateRecordTimeText(date);
}

}  // namespace

int FM_QuorinQT::WriteSectionStartStop(wxArrayString& lines, ReportRequest& request,
                                       wxString& /*error*/) const {
  const int dailyType = StoredRecordType(kDailyReport);
  const int vatType = StoredRecordType(kVatRates);
  const int currencyType = StoredRecordType(kCurrency);
  const int resetType = StoredRecordType(kRamReset);
  const int readOnlyType = StoredRecordType(kReadOnly);
  const bool detailed = imagereport::IsDetailed(request);
  const bool noFv = (flags & FLAG_NO_FV_PRN) != 0;
  const bool homol = (flags & FLAG_HOMOL_2015) != 0;
  ReportTotals& totals = *request.totals;

  auto resetBlock = [&](uwt::ReportTextBuffer& out, int k) {
    IndexEntry entry;
    GetIndexEntry(k, entry);
    int code = 0;
    int second = 0;
    wxString status;
    imagereport::ReadRamReset(*this, entry.dataOffset, code, second, status);
    WriteRamResetsA(*this, out, request, code, second, IsLastRecordMarked(k), entry, status);
  };

  // Opening.
  uwt::ReportTextBuffer buffer;
  PeriodTotals period;
  WriteHeaderA(*this, buffer, request);
  VatRateHistory history;
  uint16_t rates[7] = {kVatRateUnused, kVatRateUnused, kVatRateUnused, kVatRateUnused,
                       kVatRateUnused, kVatRateUnused, kVatRateUnused};
  (void)ReadVatRates(RecordData(request.vatRecordIndex), rates);  // found by the walk
  VatRates current;
  std::copy(rates, rates + 7, current.begin());
  TrackVatRateChanges(current, history);
  BcdAmount12 counterBase{};
  GrossCounterAtCurrencyChange(request.sectionFirst, counterBase);
  int blockCounter = 0;
  TotalsReplay replay(*this, (flags & FLAG_FREE_IS_ZERO) != 0);

  // Record walk.
  DailyTotalsRecord record;
  for (int i = request.sectionFirst; i <= request.sectionLast; ++i) {
    int number = 0;
    int dataOffset = -1;
    int type = -1;
    if (!ReadIndexEntry(i, nullptr, &number, &dataOffset, &type)) break;
    if (type == currencyType) {
      wxString code;
      if (ReadCurrencyCode(dataOffset, code)) break;
    } else if (type == dailyType) {
      record.linkIndex = 0;
      record.cancelledParkingCount = 0;
      record.spareWord = 0;
      record.foreignTicketCount = 0;
      record.ticketCount = 0;
      if (imagereport::ReadDailyPayload(*this, dataOffset, record)) {
        totals.AddDailyTotals(record);
        if (detailed) {
          uwt::ReportTextBuffer resets;
          int resetCount = 0;
          for (int k = i - 1; k >= 0; --k) {
            int kType = -1;
            int kOffset = -1;
            if (!ReadIndexEntry(k, nullptr, nullptr, &kOffset, &kType)) break;
            if (kType == resetType) {
              uwt::ReportTextBuffer block;
              resetBlock(block, k);
              resets.Prepend(block, true);
              ++resetCount;
            }
            if (imagereport::IsPrintedDaily(*this, kType, kOffset)) break;
          }
          IndexEntry entry;
          GetIndexEntry(i, entry);
          WriteBodyA(buffer, request, record, resets, entry, history, blockCounter, resetCount, counterBase,
                     &replay);
          if (!(flags & FLAG_NO_EJ)) {
            buffer.AddSeparator(false);
            buffer.AddCentred(DailySha1Text(number - 1), kWidth);
          }
          buffer.AddSeparator(false);
          period.ramResetCount += resetCount;
        }
        AccumulateImageDaily(period, record, history);
      }
      if (i >= request.sectionLast) break;
    } else if (type == vatType) {
      if (ReadVatRates(dataOffset, rates)) {
        totals.SetVatRates(rates);
        if (detailed) {
          IndexEntry entry;
          GetIndexEntry(i, entry);
          (void)WriteVatRatesA(*this, buffer, request, rates, &entry);
          buffer.AddSeparator(false);
        }
        std::copy(rates, rates + 7, current.begin());
        TrackVatRateChanges(current, history);
      }
    } else if (type == resetType) {
      if (!detailed) {
        ++period.ramResetCount;
      } else {
        bool listedLater = false;
        for (int j = i + 1; !listedLater; ++j) {
          int jType = -1;
          int jOffset = -1;
          DateRecord jDate;
          if (!ReadIndexEntry(j, &jDate, nullptr, &jOffset, &jType)) break;
          if (jDate.seconds > request.to.seconds) continue;
          wxString code;
          listedLater = imagereport::IsPrintedDaily(*this, jType, jOffset) ||
                        (jType == currencyType && ReadCurrencyCode(jOffset, code));
        }
        if (!listedLater) {
          resetBlock(buffer, i);
          ++period.ramResetCount;
        }
      }
    }
  }

  // Section summary.
  WriteSummaryHeaderA(*this, buffer, request);
  auto pair = [&buffer](const wxString& label, const wxString& value) {
    buffer.AddLabelValue(label, value, kWidth);
  };
  BcdAmount12 grossTotal{};
  BcdAmount12 vatTotal{};
  BcdAmount12 feeGrossTotal{};
  BcdAmount12 feeVatTotal{};
  PeriodTotalsBlock& S = period.sales;
  PeriodTotalsBlock& F = period.invoices;
  PeriodTotalsBlock& P = period.fees;
  const bool aptekaExt = (flags & FLAG_APTEKA_EXT) != 0;
  auto netRows = [&](PeriodTotalsBlock& block, const char* format, BcdAmount12& total) {
    for (int k = 0; k < kVatRateCount; ++k) {
      if (!(history.active & (1u << k))) continue;
      BcdAdd12(total, block.grossByRate[k]);
      BcdSubtract12(block.grossByRate[k], block.vatByRate[k]);
      pair(Fmt(format, LetterOf(k)), Amount(block.grossByRate[k]));
    }
  };
  auto vatRows = [&](PeriodTotalsBlock& block, const char* format, BcdAmount12& total, bool activeWithHomol) {
    for (int k = 0; k < kVatRateCount; ++k) {
      const uint32_t bit = 1u << k;
      const bool shown = IsReal(history.current[k]) || (history.nonZero & bit) ||
                         (activeWithHomol && homol && (history.active & bit));
      if (!shown) continue;
      const wxChar mark = (history.changed & bit) ? '+' : ' ';
      pair(Fmt(format, LetterOf(k), mark), Amount(block.vatByRate[k]));
      BcdAdd12(total, block.vatByRate[k]);
    }
  };
  netRows(S, u8"SPRZEDAŻ OPODATKOWANA PTU %c", grossTotal);
  if (!noFv) netRows(F, u8"SPRZEDAŻ OPODATKOWANA PTU %cFV", grossTotal);
  if (history.exempt != 0) {
    pair(U8(u8"SPRZEDAŻ ZWOLNIONA ") + ExemptLetters(history.exempt, ""), Amount(S.exempt));
    BcdAdd12(grossTotal, S.exempt);
    if (!noFv) {
      pair(U8(u8"SPRZEDAŻ ZWOLNIONA ") + ExemptLetters(history.exempt, "FV"), Amount(F.exempt));
      BcdAdd12(grossTotal, F.exempt);
    }
  }
  vatRows(S, u8"KWOTA PTU %c%c", vatTotal, true);
  if (!noFv) vatRows(F, u8"KWOTA PTU %cFV%c", vatTotal, true);
  pair(U8(u8"ŁĄCZNA KWOTA PTU"), Amount(vatTotal));
  pair(U8(u8"ŁĄCZNA NALEŻNOŚĆ"), Amount(grossTotal));
  pair("WALUTA EWIDENCYJNA", request.currencyText);
  pair("WYKONANO ZMIANY W BAZIE TOWAROWEJ", Count(period.goodsChanges));
  pair(U8(u8"ILOŚĆ ZEROWAŃ RAM"), Count(period.ramResetCount));
  pair(U8(u8"ILOŚĆ PARAGONÓW"), Count(S.documentCount));
  if (S.cancelledCount > 0 || homol) {
    pair(U8(u8"ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(S.cancelledCount));
    pair(U8(u8"KWOTA PARAGONÓW ANULOWANYCH"), Amount(S.cancelledAmount));
  }
  if (flags & FLAG_KWITY_PARKING) pair(U8(u8"ILOŚĆ ANULOWANYCH KWITÓW"), Count(period.cancelledParkingCount));
  if (!noFv && (F.documentCount > 0 || homol)) pair(U8(u8"ILOŚĆ FAKTUR"), Count(F.documentCount));
  if ((flags & FLAG_BILET_2015) && IsTicketWorkMode(GetWorkMode())) {
    pair(U8(u8"ILOŚĆ BILETÓW"), Count(period.ticketCount));
    pair(U8(u8"ILOŚĆ BILETÓW ZAGRANICZNYCH"), Count(period.foreignTicketCount));
  }
  if (aptekaExt) {
    if (period.valuationCount > 0 || homol) pair(U8(u8"ILOŚĆ WYCEN"), Count(period.valuationCount));
    netRows(P, u8"OPŁATA OPODATKOWANA PTU %c", feeGrossTotal);
    if (history.exempt != 0) {
      pair(U8(u8"OPŁATA ZWOLNIONA ") + ExemptLetters(history.exempt, ""), Amount(P.exempt));
      BcdAdd12(feeGrossTotal, P.exempt);
    }
    vatRows(P, u8"OPŁATA KWOTA PTU %c%c", feeVatTotal, false);
    pair(U8(u8"OPŁATA ŁĄCZNA KWOTA PTU"), Amount(feeVatTotal));
    pair(U8(u8"OPŁATA"), Amount(feeGrossTotal));
  }

  // Electronic-copy media.
  if (!(flags & FLAG_NO_EJ)) {
    int first = -1;
    int last = -1;
    for (int i = request.sectionFirst; i <= request.sectionLast; ++i) {
      IndexEntry entry;
      if (!GetIndexEntry(i, entry)) break;
      if (entry.storedType != dailyType) continue;
      if (first == -1) first = entry.number;
      if (entry.number > last) last = entry.number;
    }
    int media = 0;
    int damaged = 0;
    int j = 0;
    bool open = false;
    for (; j < 1830; ++j) {
      int m = 0;
      int s = 0;
      int status = 0;
      if (!GetMediumRecord(j, &m, &s, nullptr, nullptr, &status)) {
        open = true;
        break;
      }
      if (m >= first && last - 1 >= m - s) {
        ++media;
        if (status != 15 && status != 12) ++damaged;
      }
      if (last - 1 < m) break;
    }
    if (open) {
      if (j > 0) {
        int m = 0;
        (void)GetMediumRecord(j - 1, &m, nullptr, nullptr, nullptr, nullptr);
        IndexEntry entry;
        for (int i = 0; GetIndexEntry(i, entry); ++i) {
          if (entry.storedType == dailyType && entry.number > m && DailyReportByte(entry.number - 1) < 16) {
            ++media;
            break;
          }
        }
      } else if (last >= 1) {
        for (int number = std::max(first, 1); number <= last; ++number) {
          if (DailyReportByte(number - 1) < 16) {
            ++media;
            break;
          }
        }
      }
    }
    pair(U8((flags & FLAG_RO_SHORT_ELEKTR) ? u8"ILOŚĆ EL. NOŚNIKÓW DANYCH"
                                           : u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH"),
         Count(media));
    pair(U8(u8"ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH"), Count(damaged));
  }

  // Closing.
  buffer.AddSeparator(false);
  if (IsReadOnly()) {
    DateRecord date;
    int type = -1;
    for (int i = 0; ReadIndexEntry(i, &date, nullptr, nullptr, &type); ++i) {
      if (type != readOnlyType) continue;
      buffer.AddLine(U8(u8"Data i czas przejścia w stan"), true);
      pair("TYLKO DO ODCZYTU", DateRecordDateText(date) + " " + Time5(date));
      break;
    }
  }
  buffer.AddSeparator(false);
  WriteFooterA(*this, buffer, request);
  buffer.CopyLines(lines);
  return 0;
}

void FM_QuorinQT::WriteBodyA(uwt::ReportTextBuffer& buffer, const ReportRequest& request,
                             const DailyTotalsRecord& record, const uwt::ReportTextBuffer& resets,
                             const IndexEntry& entry, const VatRateHistory& history, int& blockCounter,
                             int resetCount, const BcdAmount12& counterBase, TotalsReplay* replay) const {
  const bool noFv = (flags & FLAG_NO_FV_PRN) != 0;
  const bool homol = (flags & FLAG_HOMOL_2015) != 0;
  const VatRates& r = history.current;
  const int dailyType = StoredRecordType(kDailyReport);
  const int currencyType = StoredRecordType(kCurrency);
  auto pair = [&buffer](const wxString& label, const wxString& value) {
    buffer.AddLabelValue(label, value, kWidth);
  };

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
  pair(U8(u8"ROZPOCZĘCIE SPRZEDAŻY:"), SaleMoment(record.saleStart));
  pair(U8(u8"ZAKOŃCZENIE SPRZEDAŻY:"), SaleMoment(record.saleEnd));
  pair("RAPORT DOBOWY " + DateRecordDateText(entry.date) + " " + DateRecordTimeText(entry.date),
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
    for (int j = 0; j < kVatRateCount; ++j) {
      if (!IsReal(r[j])) continue;
      BcdAmount6 net{};
      VatNet(gross[j], r[j], nullptr, &net);
      pair(Fmt(format, LetterOf(j)), Amount(net));
    }
  };
  auto exemptLines = [&](const BcdAmount12* gross, const char* format) {
    for (int j = 0; j < kVatRateCount; ++j)
      if (r[j] == kVatRateExempt) pair(Fmt(format, LetterOf(j)), Amount(gross[j]));
  };
  BcdAmount6 vatSum{};
  BcdAmount12 grossSum{};
  auto vatLines = [&](const BcdAmount12* gross, const char* format, BcdAmount6& vatTotal,
                      BcdAmount12& grossTotal) {
    for (int j = 0; j < kVatRateCount; ++j) {
      if (IsReal(r[j])) {
        BcdAmount6 part{};
        VatNet(gross[j], r[j], &part, nullptr);
        pair(Fmt(format, LetterOf(j)), Amount(part));
        BcdAdd6(vatTotal, part);
      }
      BcdAdd12(grossTotal, gross[j]);
    }
  };
  netLines(record.grossByRate, u8"SPRZEDAŻ OPODATKOWANA PTU %c");
  if (!noFv) netLines(record.invoiceGrossByRate, u8"SPRZEDAŻ OPODATKOWANA PTU %cFV");
  exemptLines(record.grossByRate, u8"SPRZEDAŻ ZWOLNIONA %c");
  if (!noFv) exemptLines(record.invoiceGrossByRate, u8"SPRZEDAŻ ZWOLNIONA %cFV");
  vatLines(record.grossByRate, u8"KWOTA PTU %c", vatSum, grossSum);
  if (!noFv) vatLines(record.invoiceGrossByRate, u8"KWOTA PTU %cFV", vatSum, grossSum);
  pair(U8(u8"ŁĄCZNA KWOTA PTU"), Amount(vatSum));
  pair(U8(u8"ŁĄCZNA NALEŻNOŚĆ"), Amount(grossSum));

  // 13-14. RAM resets since the previous daily report.
  buffer.AddSeparator(false);
  pair(U8(u8"ILOŚĆ ZEROWAŃ RAM"), Count(resetCount));
  buffer.AddSeparator(false);
  if (resets.GetTotalCount() != 0) buffer.Append(resets, true);

  // 15-20. Counts.
  pair("WYKONANO ZMIANY W BAZIE TOWAROWEJ", Count(static_cast<int32_t>(record.goodsChanges)));
  buffer.AddSeparator(false);
  pair(U8(u8"ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(record.cancelledCount));
  pair(U8(u8"KWOTA PARAGONÓW ANULOWANYCH"), Amount(record.cancelledAmount));
  buffer.AddSeparator(false);
  pair(U8(u8"ILOŚĆ PARAGONÓW"), Count(record.receiptCount));
  if (flags & FLAG_KWITY_PARKING) pair(U8(u8"ILOŚĆ ANULOWANYCH KWITÓW"), Count(record.cancelledParkingCount));
  if (!noFv) pair(U8(u8"ILOŚĆ FAKTUR"), Count(record.invoiceCount));
  if ((flags & FLAG_BILET_2015) && IsTicketWorkMode(GetWorkMode())) {
    pair(U8(u8"ILOŚĆ BILETÓW"), Count(record.ticketCount));
    pair(U8(u8"ILOŚĆ BILETÓW ZAGRANICZNYCH"), Count(record.foreignTicketCount));
  }

  // 21-22. Items of the block (this line included); the currency.
  buffer.AddSeparator(false);
  pair(U8(u8"ŁĄCZNA ILOŚĆ POZYCJI"), Count(static_cast<int64_t>(buffer.GetTotalCount()) + 1));
  buffer.AddSeparator(false);
  pair("WALUTA EWIDENCYJNA", request.currencyText);

  if (!(flags & FLAG_NO_EJ)) {
    // 24. Cumulative totals.
    const ReportTotals& totals = *request.totals;
    buffer.AddSeparator(false);
    buffer.AddCentred(U8(u8"TOTALIZERY NARASTAJĄCE"), kWidth);
    auto slotLines = [&](int base, const char* format) {
      for (int j = 0; j < kVatRateCount; ++j) {
        const wxString value =
            local.slots[base + j].rateUnset ? wxString("NIEAKTYWNA") : Amount(totals.slots[base + j].amount);
        pair(Fmt(format, LetterOf(j), ' '), value);
      }
    };
    slotLines(0, u8"KWOTA PTU %c%c");
    if (!noFv) slotLines(ReportTotals::kInvoiceSlots, u8"KWOTA PTU %cFV%c");
    BcdAmount12 counter = totals.slots[ReportTotals::kGrossCounterSlot].amount;
    BcdSubtract12(counter, counterBase);
    pair(U8(u8"ŁĄCZNA NALEŻNOŚĆ"), Amount(counter));

    // 25. Fees per letter.
    if (flags & FLAG_APTEKA_EXT) {
      buffer.AddSeparator(false);
      pair(U8(u8"ILOŚĆ WYCEN"), Count(record.valuationCount));
      netLines(record.feeByRate, u8"OPŁATA OPODATKOWANA PTU %c");
      exemptLines(record.feeByRate, u8"OPŁATA ZWOLNIONA %c");
      BcdAmount6 feeVat{};
      BcdAmount12 feeGross{};
      vatLines(record.feeByRate, u8"OPŁATA KWOTA PTU %c", feeVat, feeGross);
      pair(U8(u8"OPŁATA ŁĄCZNA KWOTA PTU"), Amount(feeVat));
      pair(U8(u8"OPŁATA"), Amount(feeGross));
    }

    // 26. Closings of electronic-copy media recorded just before this report.
    for (int j = 0; j < 1830; ++j) {
      int m = 0;
      int s = 0;
      int status = 0;
      wxString sha1;
      DateRecord closed;
      if (!GetMediumRecord(j, &m, &s, nullptr, nullptr, &status)) break;
      if (s != entry.number - 1) continue;
      (void)GetMediumRecord(j, nullptr, nullptr, &sha1, &closed, nullptr);  // read just above
      const bool normal = status == 15 || status == 12;
      buffer.AddSeparator(false);
      buffer.AddCentred(U8(u8"ZAMKNIĘCIE NOŚNIKA KOPII ELEKTRONICZNEJ"), kWidth);
      pair(U8(u8"ZAMKNIĘTY"), normal ? "POPRAWNIE" : "AWARYJNIE");
      pair(U8(u8"DATA ZAMKNIĘCIA"), DateRecordDateText(closed));
      int from = 1;
      int previousLast = 0;
      if (j > 0 && GetMediumRecord(j - 1, &previousLast, nullptr, nullptr, nullptr, nullptr))
        from = previousLast + 1;
      const bool withTime = !(flags & FLAG_CLOSURE_SHORT_DATE) && (normal || homol);
      auto reportLine = [&](const char* label, int number) {
        IndexEntry found;
        for (int i = 0; GetIndexEntry(i, found); ++i) {
          if (found.storedType != dailyType || found.number != number) continue;
          wxString text = DateRecordDateText(found.date);
          if (withTime) text += " " + DateRecordTimeText(found.date);
          pair(wxString::Format("%s%d", label, number), text);
          return;
        }
      };
      reportLine("OD RAPORTU DOBOWEGO NR ", from);
      reportLine("DO RAPORTU DOBOWEGO NR ", m);
      buffer.AddLine(sha1, true);
    }
  }

  // 27. Currency changes since the previous daily report, newest first.
  if (entry.number > 1) {
    for (int k = entry.index - 1; k >= 1; --k) {
      IndexEntry before;
      if (!GetIndexEntry(k, before)) break;
      if (imagereport::IsPrintedDaily(*this, before.storedType, before.dataOffset)) break;
      if (before.storedType != currencyType) continue;
      wxString code;
      if (!imagereport::ReadCurrency(*this, before.dataOffset, code)) continue;
      buffer.AddSeparator(false);
      pair(U8(u8"ROZPOCZĘTO PROWADZENIE EWIDENCJI"), code);
      pair(DateRecordDateText(before.date), DateRecordTimeText(before.date));
    }
  }
}
