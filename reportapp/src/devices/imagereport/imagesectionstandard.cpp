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
#include "reportblocks.h"
#include "reportrequest.h"
#include "reporttotals.h"
#include "reportutils.h"
#include "uwtreporttext.h"
#include "vattotals.h"

using imagereport::Amount;
using imagereport::Count;
using imagereport::kWidth;
using imagereport::LetterOf;
using imagereport::Time5;
using imagereport::U8;

namespace {

constexpr int kStarLookAhead = 43518;  // entries read at most after a RAM reset

bool IsReal(uint16_t rate) { return rate != kVatRateUnused && rate != kVatRateExempt; }

void Pair(wxArrayString& lines, const wxString& label, const wxString& value) {
  lines.Add(LabelValueLine(label, value, kWidth));
}

wxString Fmt(const char* utf8Format, wxChar letter) {
  return wxString::Format(wxString::FromUTF8(utf8Format), letter);
}
wxString Fmt(const char* utf8Format, wxChar letter, wxChar mark) {
  return wxString::Format(wxString::FromUTF8(utf8Format), letter, mark);
}

// The exempt letters of a mask, A to G, joined by "," ("E,G"), each followed
// by `suffix`.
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
  // A refused split leaves both parts zero.
  (void)VatFromGross(vat, net, gross, rate);
}

}  // namespace

int FM_QuorinQT::WriteSection(wxArrayString& lines, ReportRequest& request, wxString& /*error*/) const {
  const int dailyType = StoredRecordType(kDailyReport);
  const int vatType = StoredRecordType(kVatRates);
  const int currencyType = StoredRecordType(kCurrency);
  const int resetType = StoredRecordType(kRamReset);
  const int afterResetType = StoredRecordType(kAfterRamReset);
  const int readOnlyType = StoredRecordType(kReadOnly);
  const bool detailed = imagereport::IsDetailed(request);
  const bool noFv = (flags & FLAG_NO_FV_PRN) != 0;
  ReportTotals& totals = *request.totals;

  // The star of a RAM reset at entry k: the first later entry of type 4, 3
  // or 1 is of type 4.
  auto star = [&](int k) {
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
    IndexEntry entry;
    GetIndexEntry(k, entry);
    int code = 0;
    int second = 0;
    wxString status;
    imagereport::ReadRamReset(*this, entry.dataOffset, code, second, status);
    WriteRamResetsB(*this, out, request, code, second, star(k), entry, status);
  };

  // Opening.
  PeriodTotals period;
  WriteHeaderB(*this, lines, request);
  VatRateHistory history;
  AddMarkerLine(lines, true);
  uint16_t rates[7] = {kVatRateUnused, kVatRateUnused, kVatRateUnused, kVatRateUnused,
                       kVatRateUnused, kVatRateUnused, kVatRateUnused};
  (void)ReadVatRates(RecordData(request.vatRecordIndex), rates);  // found by the walk
  if (detailed) {
    WriteVatRateTable(lines, request, rates, nullptr);
    CloseBlock(lines, true);
  }
  VatRates current;
  std::copy(rates, rates + 7, current.begin());
  TrackVatRateChanges(current, history);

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
          // The RAM resets since the previous daily report, in record order.
          wxArrayString resetLines;
          int resets = 0;
          for (int k = i - 1; k >= 0; --k) {
            int kType = -1;
            int kOffset = -1;
            if (!ReadIndexEntry(k, nullptr, nullptr, &kOffset, &kType)) break;
            if (kType == resetType) {
              wxArrayString block;
              resetBlock(block, k);
              AppendLines(block, resetLines);
              resetLines = block;
              ++resets;
            }
            if (imagereport::IsPrintedDaily(*this, kType, kOffset)) break;
          }
          IndexEntry entry;
          GetIndexEntry(i, entry);
          WriteBodyB(lines, request, record, resetLines, entry, history);
          Pair(lines, U8(u8"ILOŚĆ POZYCJI"), Count(CountLinesSinceMarker(lines, false)));
          CloseBlock(lines, true);
          if (!(flags & FLAG_NO_EJ)) {
            lines.Add(CentreText40("SHA-1 DANYCH DOBOWYCH"));
            lines.Add(DailySha1Text(number - 1));
            CloseBlock(lines, true);
          }
          AddMarkerLine(lines, false);
          period.ramResetCount += resets;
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
          WriteVatRateTable(lines, request, rates, &entry);
          CloseBlock(lines, true);
        }
        std::copy(rates, rates + 7, current.begin());
        TrackVatRateChanges(current, history);
      }
    } else if (type == resetType) {
      if (!detailed) {
        ++period.ramResetCount;
      } else {
        // Printed here only when no later daily report or currency change
        // within the range lists it.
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
          resetBlock(lines, i);
          ++period.ramResetCount;
        }
      }
    }
  }

  // Section summary.
  if (detailed) WriteSummaryHeader(lines, request);
  BcdAmount12 grossTotal{};
  BcdAmount12 vatTotal{};
  BcdAmount12 feeGrossTotal{};
  BcdAmount12 feeVatTotal{};
  PeriodTotalsBlock& S = period.sales;
  PeriodTotalsBlock& F = period.invoices;
  PeriodTotalsBlock& P = period.fees;
  const bool apteka = (flags & FLAG_APTEKA) != 0;
  const bool aptekaExt = apteka && (flags & FLAG_APTEKA_EXT) != 0;
  auto netRows = [&](PeriodTotalsBlock& block, const char* format, BcdAmount12& total) {
    for (int k = 0; k < kVatRateCount; ++k) {
      if (!(history.active & (1u << k))) continue;
      BcdAdd12(total, block.grossByRate[k]);
      BcdSubtract12(block.grossByRate[k], block.vatByRate[k]);
      Pair(lines, Fmt(format, LetterOf(k)), Amount(block.grossByRate[k]));
    }
  };
  auto vatRows = [&](PeriodTotalsBlock& block, const char* format, BcdAmount12& total) {
    for (int k = 0; k < kVatRateCount; ++k) {
      if (!(history.nonZero & (1u << k))) continue;
      const wxChar mark = (history.changed & (1u << k)) ? '+' : ' ';
      Pair(lines, Fmt(format, LetterOf(k), mark), Amount(block.vatByRate[k]));
      BcdAdd12(total, block.vatByRate[k]);
    }
  };
  netRows(S, u8"SPRZED. OPODATK. PTU %c", grossTotal);
  if (!noFv) netRows(F, u8"SPRZED. OPODATK. PTU %cFV", grossTotal);
  if (history.exempt != 0) {
    Pair(lines, "SPRZED. ZWOLN. " + ExemptLetters(history.exempt, ""), Amount(S.exempt));
    BcdAdd12(grossTotal, S.exempt);
    if (!noFv) {
      Pair(lines, "SPRZED. ZWOLN. " + ExemptLetters(history.exempt, "FV"), Amount(F.exempt));
      BcdAdd12(grossTotal, F.exempt);
    }
  }
  vatRows(S, u8"KWOTA PTU %c%c", vatTotal);
  if (!noFv) vatRows(F, u8"KWOTA PTU %cFV%c", vatTotal);
  Pair(lines, U8(u8"ŁĄCZNA KWOTA PTU"), Amount(vatTotal));
  Pair(lines, U8(u8"ŁĄCZNA NALEŻNOŚĆ"), Amount(grossTotal));
  Pair(lines, "EWIDENCJA", request.currencyText);
  if (period.ramResetCount > 0) Pair(lines, "ZEROWANIE RAM", Count(period.ramResetCount));
  if (period.goodsChanges > 0) Pair(lines, "ZMIANY W BAZIE TOWAROWEJ", Count(period.goodsChanges));
  Pair(lines, U8(u8"ILOŚĆ PARAGONÓW"), Count(S.documentCount));
  if (S.cancelledCount > 0) {
    Pair(lines, U8(u8"ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(S.cancelledCount));
    AddLabelValueLines(lines, U8(u8"KWOTA PARAGONÓW ANULOWANYCH"), Amount(S.cancelledAmount), kWidth);
  }
  if ((flags & FLAG_KWITY_PARKING) && period.cancelledParkingCount > 0)
    Pair(lines, U8(u8"ILOŚĆ ANULOWANYCH KWITÓW"), Count(period.cancelledParkingCount));
  if (!noFv && F.documentCount > 0) Pair(lines, U8(u8"ILOŚĆ FAKTUR"), Count(F.documentCount));
  if (apteka && period.valuationCount > 0) Pair(lines, U8(u8"ILOŚĆ WYCEN"), Count(period.valuationCount));
  if (apteka && !aptekaExt) Pair(lines, U8(u8"OPŁATA"), Amount(period.feeAmount));
  if (aptekaExt) {
    netRows(P, u8"OPŁATA OPODATK. PTU %c", feeGrossTotal);
    if (history.exempt != 0) {
      Pair(lines, U8(u8"OPŁATA ZWOLN. ") + ExemptLetters(history.exempt, ""), Amount(P.exempt));
      BcdAdd12(feeGrossTotal, P.exempt);
    }
    vatRows(P, u8"OPŁATA KWOTA PTU %c%c", feeVatTotal);
    Pair(lines, U8(u8"OPŁATA ŁĄCZNA KWOTA PTU"), Amount(feeVatTotal));
    Pair(lines, U8(u8"OPŁATA ŁĄCZNE"), Amount(feeGrossTotal));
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
      } else if (last >= 1 && DailyReportByte(last - 1) < 16) {
        ++media;
      }
    }
    Pair(lines, U8(u8"ILOŚĆ El. NOŚNIKÓW DANYCH"), Count(media));
    Pair(lines, U8(u8"ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH"), Count(damaged));
  }

  // RAM-reset limit.
  int resetEntries = 0;
  {
    int type = -1;
    for (int i = 0; ReadIndexEntry(i, nullptr, nullptr, nullptr, &type); ++i)
      if (type == resetType) ++resetEntries;
  }
  if (resetEntries >= 10) {
    CloseBlock(lines, true);
    Pair(lines, U8(u8"PRZEKROCZONO LIMIT ZEROWAŃ RAM"), wxString());
  }
  CloseBlock(lines, true);

  // Read-only state.
  if (IsReadOnly()) {
    DateRecord date;
    int type = -1;
    for (int i = 0; ReadIndexEntry(i, &date, nullptr, nullptr, &type); ++i) {
      if (type != readOnlyType) continue;
      lines.Add(U8(u8"Data i czas przejścia w stan"));
      Pair(lines, "TYLKO DO ODCZYTU", DateRecordDateText(date) + "," + Time5(date));
      break;
    }
    CloseBlock(lines, true);
  }

  WriteFooterB(*this, lines, request);
  return 0;
}

void FM_QuorinQT::WriteBodyB(wxArrayString& lines, const ReportRequest& request,
                             const DailyTotalsRecord& record, wxArrayString resetLines,
                             const IndexEntry& entry, const VatRateHistory& history) const {
  const bool noFv = (flags & FLAG_NO_FV_PRN) != 0;
  const VatRates& r = history.current;
  const ReportTotals& totals = *request.totals;
  const int dailyType = StoredRecordType(kDailyReport);
  const int currencyType = StoredRecordType(kCurrency);

  BcdAmount6 dayVat{};
  BcdAmount12 dayGross{};

  // 1. Date and number.
  Pair(lines, DateRecordDateText(entry.date), Count(entry.number));
  CloseBlock(lines, true);

  // 2-5. Net per letter with a rate, exempt gross.
  auto netLines = [&](const BcdAmount12* gross, const char* format) {
    for (int j = 0; j < kVatRateCount; ++j) {
      if (!IsReal(r[j])) continue;
      BcdAmount6 net{};
      VatNet(gross[j], r[j], nullptr, &net);
      Pair(lines, Fmt(format, LetterOf(j)), Amount(net));
    }
  };
  auto exemptLines = [&](const BcdAmount12* gross, const char* format) {
    for (int j = 0; j < kVatRateCount; ++j)
      if (r[j] == kVatRateExempt) Pair(lines, Fmt(format, LetterOf(j)), Amount(gross[j]));
  };
  netLines(record.grossByRate, u8"SPRZEDAŻ OPODATK. PTU %c");
  if (!noFv) netLines(record.invoiceGrossByRate, u8"SPRZEDAŻ OPODATK. PTU %cFV");
  exemptLines(record.grossByRate, u8"SPRZEDAŻ ZWOLN. %c");
  if (!noFv) exemptLines(record.invoiceGrossByRate, u8"SPRZEDAŻ ZWOLN. %cFV");

  // 6-8. VAT per letter with a non-zero rate; the day's totals.
  auto vatLines = [&](const BcdAmount12* gross, const char* format) {
    for (int j = 0; j < kVatRateCount; ++j) {
      if (IsReal(r[j]) && r[j] != 0) {
        BcdAmount6 vat{};
        VatNet(gross[j], r[j], &vat, nullptr);
        Pair(lines, Fmt(format, LetterOf(j)), Amount(vat));
        BcdAdd6(dayVat, vat);
      }
      BcdAdd12(dayGross, gross[j]);
    }
  };
  vatLines(record.grossByRate, u8"KWOTA PTU %c");
  if (!noFv) vatLines(record.invoiceGrossByRate, u8"KWOTA PTU %cFV");
  Pair(lines, U8(u8"ŁĄCZNA KWOTA PTU"), Amount(dayVat));
  Pair(lines, U8(u8"ŁĄCZNA NALEŻNOŚĆ"), Amount(dayGross));
  Pair(lines, "EWIDENCJA", request.currencyText);

  // 9. Cumulative totals.
  if (!(flags & FLAG_NO_EJ)) {
    const bool sekcja = (flags & FLAG_HEAD_SEKCJA) != 0;
    CloseBlock(lines, true);
    lines.Add(CentreText(
        U8(sekcja ? u8"SEKCJA LICZNIKÓW NARASTAJĄCYCH" : u8"TOTALIZERY STAWEK VAT (NARASTAJĄCO)"), kWidth));
    auto slotLines = [&](int base, const char* sekcjaFormat, const char* exemptFormat,
                         const char* vatFormat) {
      for (int j = 0; j < kVatRateCount; ++j) {
        const TotalsSlot& slot = totals.slots[base + j];
        if ((flags & FLAG_ONLY_ACTIVE_TOTALS) && slot.rateUnset) continue;
        const char* format = sekcja ? sekcjaFormat : (slot.exempt ? exemptFormat : vatFormat);
        Pair(lines, Fmt(format, LetterOf(j), ' '), Amount(slot.amount));
      }
    };
    slotLines(0, u8"LICZNIK %c%c", u8"SPRZEDAŻ ZWOLN. %c%c", u8"KWOTA PTU %c%c");
    if (!noFv)
      slotLines(ReportTotals::kInvoiceSlots, u8"LICZNIK %cFV%c", u8"SPRZEDAŻ ZWOLN. %cFV%c",
                u8"KWOTA PTU %cFV%c");
    AddLabelValueLines(lines, U8(sekcja ? u8"LICZNIKI NARASTAJĄCE BRUTTO" : u8"ŁĄCZNA NALEŻNOŚĆ"),
                       Amount(totals.slots[ReportTotals::kGrossCounterSlot].amount), kWidth);
  }

  // 10. Fees per letter.
  if (flags & FLAG_APTEKA_EXT) {
    CloseBlock(lines, true);
    lines.Add(CentreText(U8(u8"OPŁATY WEDŁUG STAWEK VAT"), kWidth));
    netLines(record.feeByRate, u8"OPŁATA OPODATK. PTU %c");
    exemptLines(record.feeByRate, u8"OPŁATA ZWOLN. %c");
    BcdAmount6 feeVat{};
    BcdAmount12 feeGross{};
    for (int j = 0; j < kVatRateCount; ++j) {
      if (IsReal(r[j]) && r[j] != 0) {
        BcdAmount6 vat{};
        VatNet(record.feeByRate[j], r[j], &vat, nullptr);
        Pair(lines, Fmt(u8"OPŁATA KWOTA PTU %c", LetterOf(j)), Amount(vat));
        BcdAdd6(feeVat, vat);
      }
      BcdAdd12(feeGross, record.feeByRate[j]);
    }
    Pair(lines, U8(u8"OPŁATA ŁĄCZNA KWOTA PTU"), Amount(feeVat));
    Pair(lines, U8(u8"OPŁATA ŁĄCZNIE"), Amount(feeGross));
  }

  // 11-17. Counts.
  if (record.goodsChanges != 0) {
    CloseBlock(lines, true);
    Pair(lines, "ZMIANY W BAZIE TOWAROWEJ", Count(static_cast<int32_t>(record.goodsChanges)));
  }
  if ((flags & FLAG_KWITY_PARKING) && record.cancelledParkingCount != 0) {
    CloseBlock(lines, true);
    Pair(lines, U8(u8"ILOŚĆ ANULOWANYCH KWITÓW"), Count(record.cancelledParkingCount));
  }
  if (record.cancelledCount > 0) {
    CloseBlock(lines, true);
    Pair(lines, U8(u8"ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(record.cancelledCount));
    AddLabelValueLines(lines, U8(u8"KWOTA PARAGONÓW ANULOWANYCH"), Amount(record.cancelledAmount), kWidth);
  }
  if ((flags & FLAG_APTEKA) && (flags & FLAG_APTEKA_EXT) && record.valuationCount != 0) {
    CloseBlock(lines, true);
    Pair(lines, U8(u8"ILOŚĆ WYCEN"), Count(record.valuationCount));
  }
  if ((flags & FLAG_APTEKA) && !(flags & FLAG_APTEKA_EXT)) {
    CloseBlock(lines, true);
    if (record.valuationCount != 0) Pair(lines, U8(u8"ILOŚĆ WYCEN"), Count(record.valuationCount));
    Pair(lines, U8(u8"OPŁATA"), Amount(record.feeAmount));
  }
  CloseBlock(lines, true);
  Pair(lines, U8(u8"ILOŚĆ PARAGONÓW"), Count(record.receiptCount));
  if (!noFv) {
    CloseBlock(lines, true);
    Pair(lines, U8(u8"ILOŚĆ FAKTUR"), Count(record.invoiceCount));
  }

  // 18. The RAM resets since the previous daily report.
  CloseBlock(lines, true);
  AppendLines(lines, resetLines);

  // 19. Closures of electronic-copy media recorded just before this report.
  if (!(flags & FLAG_NO_EJ)) {
    const bool shortDate = (flags & FLAG_CLOSURE_SHORT_DATE) != 0;
    // The first daily report of the index with a stored number.
    auto findReport = [&](int wanted, IndexEntry& found) {
      for (int i = 0; GetIndexEntry(i, found); ++i)
        if (found.storedType == dailyType && found.number == wanted) return true;
      return false;
    };
    auto reportLines = [&](const char* word, int number) {
      IndexEntry found;
      if (!findReport(number, found)) return;
      const wxString label = wxString::Format("%s RAPORTU DOBOWEGO", word);
      if (shortDate) {
        Pair(lines, label + wxString::Format(" %d", number), DateRecordDateText(found.date));
      } else {
        Pair(lines, label, Count(number));
        Pair(lines, DateRecordDateText(found.date), Time5(found.date));
      }
    };
    for (int j = 0; j < 1830; ++j) {
      int m = 0;
      int s = 0;
      int status = 0;
      wxString sha1;
      DateRecord closed;
      if (!GetMediumRecord(j, &m, &s, nullptr, nullptr, &status)) break;
      if (s != entry.number - 1) continue;
      (void)GetMediumRecord(j, nullptr, nullptr, &sha1, &closed, nullptr);  // read just above
      lines.Add(CentreText(U8(u8"ZAMKNIĘCIE NOŚNIKA KOPII ELEKTRONICZNEJ"), kWidth));
      Pair(lines, U8(u8"ZAMKNIĘTY"), (status == 15 || status == 12) ? "POPRAWNIE" : "AWARYJNIE");
      Pair(lines, U8(u8"DATA ZAMKNIĘCIA"), DateRecordDateText(closed));
      int firstReport = 1;
      int previousLast = 0;
      if (j > 0 && GetMediumRecord(j - 1, &previousLast, nullptr, nullptr, nullptr, nullptr))
        firstReport = previousLast + 1;
      reportLines("OD", firstReport);
      reportLines("DO", m);
      lines.Add(sha1);
      CloseBlock(lines, true);
    }
  }

  // 20. Currency changes since the previous daily report, newest first.
  if (entry.number > 1) {
    for (int k = entry.index - 1; k >= 1; --k) {
      IndexEntry before;
      if (!GetIndexEntry(k, before)) break;
      if (imagereport::IsPrintedDaily(*this, before.storedType, before.dataOffset)) break;
      if (before.storedType != currencyType) continue;
      wxString code;
      if (!imagereport::ReadCurrency(*this, before.dataOffset, code)) continue;
      Pair(lines, U8(u8"ROZPOCZĘTO PROWADZENIE EWIDENCJI"), code);
      Pair(lines, DateRecordDateText(before.date), Time5(before.date));
      CloseBlock(lines, true);
    }
  }
}
