// The periodic report from fiscal-memory records: the driver (BuildReport),
// the section writer with its totals, the header and the footer. A run cuts
// the range into sections at currency records; every section is a complete
// report in the same lines. Widths are 40 columns. One MemoryCheck
// (memorydamage.h) walks the records once for the whole run: before a
// section is written, the records up to its last are checked, and damage
// that would print as figures, or enter the section's running totals, ends
// the run with its message and no report; after the last section its
// notices go into the request's damageNotice (without a section, by dates,
// into the no-data message).
#include "fmzelka.h"

#include "bcd.h"
#include "devicedesc.h"
#include "reportblocks.h"
#include "reporttotals.h"
#include "reportutils.h"
#include "uwtreporttext.h"
#include "zelkatext.h"

#include <wx/tokenzr.h>

#include <memory>

using zelka::Amount;
using zelka::Count;
using zelka::DateText;
using zelka::Pair;
using zelka::Separator;
using zelka::TimeText;

namespace {

VatRates ToVatRates(const uint16_t rates[7]) {
  VatRates out{};
  for (size_t k = 0; k < 7; ++k) out[k] = rates[k];
  return out;
}

wxString Letter(int k) { return wxString(static_cast<wxChar>('A' + k)); }

// "BRAK RAPORTÓW DOBOWYCH NR:" and the missing numbers ("8, 18, 30-32"),
// as many to a line as fit the width.
void WriteMissingNumbers(wxArrayString& lines, const FM_Zelka::SectionNumbers& numbers) {
  if (numbers.missing.empty()) return;
  lines.Add(wxString::FromUTF8("BRAK RAPORTÓW DOBOWYCH NR:"));
  wxString line;
  for (size_t k = 0; k < numbers.missing.size(); ++k) {
    const auto& [first, last] = numbers.missing[k];
    wxString piece = Count(first);
    if (last != first) piece << "-" << Count(last);
    if (k + 1 < numbers.missing.size()) piece << ",";
    if (!line.empty() && line.length() + 1 + piece.length() > static_cast<size_t>(zelka::kWidth)) {
      lines.Add(line);
      line.clear();
    }
    if (!line.empty()) line << " ";
    line << piece;
  }
  lines.Add(line);
}

}  // namespace

// The decimal comma is set before any amount is formatted, so every section prints with it. For
// request kind 1 the range is widened to whole days: from moves to the start of its day, and to
// moves to the end of its day.
wxString FM_Zelka::BuildReport(wxArrayString& lines, ReportRequest& request) const {
  (void)BcdSetDecimalSeparator(',');
  if (request.kind == 1) {
    request.from.SetStartOfDay();
    request.to.SetEndOfDay();
  }
  // section starts as a copy of the request, and each NextSection call fills in the next section's
  // range and data flag. The loop runs while section.resumeIndex is not -1.
  ReportRequest section(request);
  wxString error;
  MemoryCheck check(CheckedRecords(), CheckFacts(request));
  bool written = false;
  do {
    // Each pass gets a fresh ReportTotals, which the writers reach through section.totals. The
    // pointer is cleared at the end of the pass, before the unique_ptr frees the object.
    auto totals = std::make_unique<ReportTotals>();
    section.totals = totals.get();
    const int walk = NextSection(request, section, error);
    // Only a successful walk with data is checked and written. A nonzero walk writes nothing and
    // ends the loop, and error keeps what NextSection put there.
    if (walk == 0 && section.hasData == 1) {
      // Damage reads as figures; the report stops before it prints one.
      const wxString damage = check.Section(section.sectionFirst, section.sectionLast);
      if (!damage.empty()) return damage;
      WriteSection(lines, section, error);
      written = true;
    }
    section.totals = nullptr;
    if (walk != 0) break;
  } while (section.resumeIndex != -1);

  if (!written) {
    // By dates the check may say why daily reports of the range are in no
    // section.
    wxString text = ZelkaNoDataText();
    AddReportNotice(text, check.NoDataNotice());
    return text;
  }
  // The marker lines that WriteSection and WriteDailyBlock add for CountLinesSinceMarker go
  // through DropMarkerLines before the lines are handed back.
  DropMarkerLines(lines);
  request.title = section.title;
  request.damageNotice.clear();
  AddReportNotice(request.damageNotice, check.Notices());
  return error;
}

// Writes one section in a fixed order: header and marker, starting rates, records, the summary
// header (detailed only), period totals, counts, read-only moment and footer. Bit 0 of
// section.detailed selects the detailed report throughout.
void FM_Zelka::WriteSection(wxArrayString& lines, ReportRequest& section, wxString& /*error*/) const {
  const bool detailed = (section.detailed & 1) != 0;
  PeriodTotals sums;
  VatRateHistory history;
  WriteHeader(lines, section);
  AddMarkerLine(lines, true);

  // A rate record without its eight fields leaves the letters unset.
  uint16_t rates[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  (void)ReadVatRates(section.vatRecordIndex < RecordCount() ? section.vatRecordIndex : 0, rates);
  // The starting rates come from the record at vatRecordIndex, or from record 0 when that index is
  // past the last record. Only the detailed report prints them.
  if (detailed) {
    WriteVatRateTable(lines, section, rates, nullptr);
    Separator(lines);
  }
  // history is seeded before the walk, and each rate record met changes rates and history in
  // place. Each day is therefore taxed at the rates in force at its position.
  TrackVatRateChanges(ToVatRates(rates), history);

  WriteSectionRecords(lines, section, rates, sums, history);
  if (detailed) {
    // The summary names the daily reports the section holds, as its header.
    ReportRequest summary(section);
    const SectionNumbers numbers = NumbersOfSection(section);
    // The summary takes the section's actual first and last daily numbers only when both requested
    // numbers are set and the section holds a daily report.
    if (numbers.first != -1 && section.fromNumber != -1 && section.toNumber != -1) {
      summary.fromNumber = numbers.first;
      summary.toNumber = numbers.last;
    }
    WriteSummaryHeader(lines, summary);
  }
  WriteTaxTotals(lines, sums, history);
  WriteSectionCounts(lines, section, sums);
  WriteReadOnlyMoment(lines);
  WriteFooter(lines, section);
}

// Dispatches each record of the section by kind. A currency record ends the walk, since the range
// is cut into sections there, and an unreadable index entry also ends it. Other kinds are passed
// over.
void FM_Zelka::WriteSectionRecords(wxArrayString& lines, ReportRequest& section, uint16_t rates[7],
                                   PeriodTotals& sums, VatRateHistory& history) const {
  DateRecord date;
  int number = 0, index = 0, kind = 0;
  for (int i = section.sectionFirst;
       i >= 0 && i <= section.sectionLast && ReadIndexEntry(i, date, number, index, kind); ++i) {
    if (kind == kZelkaCurrency) break;
    if (kind == kZelkaDaily) {
      WriteSectionDaily(lines, section, i, sums, history);
    } else if (kind == kZelkaVatRates) {
      WriteVatRateChange(lines, section, i, rates, history);
    } else if (kind == kZelkaRamReset) {
      WriteSectionRamReset(lines, section, i, sums);
    }
  }
}

// The day enters section.totals before its block is written, so the cumulative counters
// WriteCounters prints include it. In the detailed report, the resets printed in the block are
// counted through WriteDailyBlock's return value.
void FM_Zelka::WriteSectionDaily(wxArrayString& lines, ReportRequest& section, int i, PeriodTotals& sums,
                                 const VatRateHistory& history) const {
  // A daily record with too few fields counts as an empty day.
  DailyTotalsRecord day;
  (void)ReadDailyRecord(i, day);
  section.totals->AddDailyTotals(day);
  if ((section.detailed & 1) != 0) sums.ramResetCount += WriteDailyBlock(lines, section, i, day, history);
  AccumulateRecordDaily(sums, day, history);
}

int FM_Zelka::WriteDailyBlock(wxArrayString& lines, const ReportRequest& section, int i,
                              const DailyTotalsRecord& day, const VatRateHistory& history) const {
  const IndexEntry entry = EntryAt(i);
  int resets = 0;
  const wxArrayString resetLines = RamResetsBefore(section, i, resets);
  WriteCounters(lines, section, day, resetLines, entry, history);
  // The position count depends on the marker lines: for the first day it is the one after the
  // header, and later the one closing the previous daily block. Adding lines or moving a marker
  // changes this figure.
  Pair(lines, wxString::FromUTF8("ILOŚĆ POZYCJI"), Count(CountLinesSinceMarker(lines, false)));
  Separator(lines);
  if ((flags & FLAG_NO_EJ) == 0) {
    lines.Add(CentreText40("SHA-1 DANYCH DOBOWYCH"));
    lines.Add(wxString());  // records carry no digest
    Separator(lines);
  }
  AddMarkerLine(lines, false);
  return resets;
}

// Walks back from the record before i until a daily or missing record, passing the section's start
// and any currency record. Each reset's block goes in front of those already found, so resets at 5
// and 6 before a daily at 7 give 5's block, then 6's, with resets 2.
wxArrayString FM_Zelka::RamResetsBefore(const ReportRequest& section, int i, int& resets) const {
  wxArrayString resetLines;
  for (int j = i - 1; j >= 0; --j) {
    const FMRecord* before = RecordAt(j);
    if (before == nullptr || before->type == kZelkaDaily) break;
    if (before->type != kZelkaRamReset) continue;
    wxArrayString block = RamResetBlock(section, j);
    AppendLines(block, resetLines);
    resetLines = block;
    ++resets;
  }
  return resetLines;
}

// The new rates are read into the caller's array first, so the totals, the printed table and
// history all see the same values.
void FM_Zelka::WriteVatRateChange(wxArrayString& lines, ReportRequest& section, int i, uint16_t rates[7],
                                  VatRateHistory& history) const {
  const IndexEntry entry = EntryAt(i);
  (void)ReadVatRates(i, rates);
  section.totals->SetVatRates(rates);
  if ((section.detailed & 1) != 0) {
    WriteVatRateTable(lines, section, rates, &entry);
    Separator(lines);
  }
  TrackVatRateChanges(ToVatRates(rates), history);
}

// Outside the detailed report a reset is only counted. In the detailed report, a reset followed by
// a daily or currency record dated no later than the section's end is skipped here; otherwise it
// is printed and counted now.
void FM_Zelka::WriteSectionRamReset(wxArrayString& lines, const ReportRequest& section, int i,
                                    PeriodTotals& sums) const {
  if ((section.detailed & 1) == 0) {
    sums.ramResetCount += 1;
    return;
  }
  if (ResetListedLater(i, section.to)) return;
  AppendLines(lines, RamResetBlock(section, i));
  sums.ramResetCount += 1;
}

// Scans every later record to the end of memory, not only the section, comparing whole seconds. A
// record dated exactly at to.seconds counts.
bool FM_Zelka::ResetListedLater(int i, const DateRecord& to) const {
  for (int k = i + 1; k < RecordCount(); ++k) {
    const FMRecord& next = (*records)[static_cast<size_t>(k)];
    if ((next.type == kZelkaDaily || next.type == kZelkaCurrency) && next.date.seconds <= to.seconds)
      return true;
  }
  return false;
}

// Every letter's gross goes into the total, but only letters with a bit in history.active get a
// net row, where net is gross less the summed VAT. Exempt bits 0b101 give the label "SPRZED.
// ZWOLN. A,C". VAT rows follow history.nonZero and are marked "+" where history.changed has the
// letter's bit.
void FM_Zelka::WriteTaxTotals(wxArrayString& lines, const PeriodTotals& sums,
                              const VatRateHistory& history) const {
  BcdAmount12 grossTotal{};
  BcdAmount12 vatTotal{};
  for (int k = 0; k < 7; ++k) {
    // A letter sold under no rate in force has no row, and its gross is in
    // the total as in each day's.
    (void)BcdAdd12(grossTotal, sums.sales.grossByRate[k]);
    if ((history.active & (1u << k)) == 0) continue;
    BcdAmount12 net = sums.sales.grossByRate[k];
    (void)BcdSubtract12(net, sums.sales.vatByRate[k]);
    Pair(lines, "SPRZED. OPODATK. PTU " + Letter(k), Amount(net));
  }
  if (history.exempt != 0) {
    wxString label = "SPRZED. ZWOLN. ";
    bool first = true;
    for (int k = 0; k < 7; ++k) {
      if ((history.exempt & (1u << k)) == 0) continue;
      if (!first) label += ",";
      label += Letter(k);
      first = false;
    }
    Pair(lines, label, Amount(sums.sales.exempt));
    (void)BcdAdd12(grossTotal, sums.sales.exempt);
    (void)BcdAdd12(grossTotal, sums.invoices.exempt);
  }
  for (int k = 0; k < 7; ++k) {
    if ((history.nonZero & (1u << k)) == 0) continue;
    const wxString mark = (history.changed & (1u << k)) != 0 ? "+" : " ";
    Pair(lines, "KWOTA PTU " + Letter(k) + mark, Amount(sums.sales.vatByRate[k]));
    (void)BcdAdd12(vatTotal, sums.sales.vatByRate[k]);
  }
  Pair(lines, wxString::FromUTF8("ŁĄCZNA KWOTA PTU"), Amount(vatTotal));
  Pair(lines, wxString::FromUTF8("ŁĄCZNA NALEŻNOŚĆ"), Amount(grossTotal));
}

void FM_Zelka::WriteSectionCounts(wxArrayString& lines, const ReportRequest& section,
                                  const PeriodTotals& sums) const {
  Pair(lines, "EWIDENCJA", section.currencyText);
  if (sums.ramResetCount > 0) Pair(lines, "ZEROWANIE RAM", Count(sums.ramResetCount));
  if (sums.goodsChanges > 0) Pair(lines, "ZMIANY W BAZIE TOWAROWEJ", Count(sums.goodsChanges));
  Pair(lines, wxString::FromUTF8("ILOŚĆ PARAGONÓW"), Count(sums.sales.documentCount));
  if (sums.sales.cancelledCount > 0) {
    Pair(lines, wxString::FromUTF8("ILOŚĆ ANULOWANYCH PARAGONÓW"), Count(sums.sales.cancelledCount));
    Pair(lines, wxString::FromUTF8("KWOTA ANULOWANYCH PARAGONÓW"), Amount(sums.sales.cancelledAmount));
  }
  if ((flags & FLAG_KWITY_PARKING) != 0 && sums.cancelledParkingCount > 0) {
    Pair(lines, wxString::FromUTF8("ILOŚĆ ANULOWANYCH KWITÓW"), Count(sums.cancelledParkingCount));
  }
  if ((flags & FLAG_NO_EJ) == 0) {
    Pair(lines, wxString::FromUTF8("ILOŚĆ El. NOŚNIKÓW DANYCH"), "1");
    Pair(lines, wxString::FromUTF8("ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH"), "0");
  }

  // The limit counts RAM resets in the whole memory, not just the section, and its notice shows
  // from ten on.
  int resetsInMemory = 0;
  for (const FMRecord& record : *records) {
    if (record.type == kZelkaRamReset) ++resetsInMemory;
  }
  if (resetsInMemory >= 10) {
    Separator(lines);
    Pair(lines, wxString::FromUTF8("PRZEKROCZONO LIMIT ZEROWAŃ RAM"), "");
  }
  Separator(lines);
}

void FM_Zelka::WriteReadOnlyMoment(wxArrayString& lines) const {
  if (!IsReadOnly()) return;
  DateRecord readOnly;
  for (const FMRecord& record : *records) {
    if (record.type == kZelkaReadOnly) {
      readOnly = record.date;
      break;
    }
  }
  lines.Add(wxString::FromUTF8("Data i czas przejścia w stan"));
  Pair(lines, "TYLKO DO ODCZYTU", DateText(readOnly) + "," + TimeText(readOnly));
  Separator(lines);
}

// goodsChanges grows by one per day with changes, whatever the day's figure. Each non-zero gross
// is taxed at history.current as it stands when the walk reaches the day. Exempt gross goes to
// exempt; other gross goes to its letter, whose VAT is added only when VatFromGross12 returns 0.
void FM_Zelka::AccumulateRecordDaily(PeriodTotals& sums, const DailyTotalsRecord& day,
                                     const VatRateHistory& history) const {
  if (day.goodsChanges != 0) sums.goodsChanges += 1;
  AddCount(sums.cancelledParkingCount, day.cancelledParkingCount);
  auto addBlock = [&history](PeriodTotalsBlock& block, const BcdAmount12* gross) {
    for (size_t k = 0; k < 7; ++k) {
      if (BcdIsZero12(gross[k])) continue;
      const uint16_t rate = history.current[k];
      if (rate == kVatRateExempt) {
        (void)BcdAdd12(block.exempt, gross[k]);
        continue;
      }
      (void)BcdAdd12(block.grossByRate[k], gross[k]);
      BcdAmount12 vat{};
      if (VatFromGross12(&vat, nullptr, gross[k], rate) == 0) (void)BcdAdd12(block.vatByRate[k], vat);
    }
  };
  addBlock(sums.sales, day.grossByRate);
  AddCount(sums.sales.documentCount, day.receiptCount);
  AddCount(sums.sales.cancelledCount, day.cancelledCount);
  (void)BcdAdd6To12(sums.sales.cancelledAmount, day.cancelledAmount);
  addBlock(sums.invoices, day.invoiceGrossByRate);
  AddCount(sums.invoices.documentCount, day.invoiceCount);
}

// The fiscalisation date and text come from the first fiscalisation record; with none, the date is
// cleared and the text stays empty. The detailed bit also sets section.title.
void FM_Zelka::WriteHeader(wxArrayString& lines, ReportRequest& section) const {
  DateRecord fiscalDate;
  DateRecordClear(fiscalDate);
  wxString fiscalText;
  for (const FMRecord& record : *records) {
    if (record.type != kZelkaFiscalisation) continue;
    fiscalDate = record.date;
    if (!record.fields.empty()) fiscalText = record.fields[0].svalue;
    break;
  }

  // wxTOKEN_STRTOK drops empty tokens, and a last header line that formats to empty is left out.
  const wxArrayString pieces = wxStringTokenize(section.deviceHeader, "\n", wxTOKEN_STRTOK);
  for (size_t p = 0; p < pieces.size(); ++p) {
    const wxString line = FormatHeaderLine(pieces[p]);
    if (p + 1 == pieces.size() && line.empty()) break;
    lines.Add(line);
  }
  lines.Add(CentreText(fiscalText, zelka::kWidth));
  lines.Add(DateText(DateRecordNow()));

  const bool detailed = (section.detailed & 1) != 0;
  if (detailed) {
    lines.Add(CentreText("F I S K A L N Y", zelka::kWidth));
    lines.Add(CentreText("RAPORT OKRESOWY", zelka::kWidth));
    section.title = "FISKALNY RAPORT OKRESOWY";
  } else {
    lines.Add(CentreText("N I E F I S K A L N Y", zelka::kWidth));
    lines.Add(CentreText(wxString::FromUTF8("ŁĄCZNY RAPORT OKRESOWY"), zelka::kWidth));
    section.title = wxString::FromUTF8("NIEFISKALNY ŁĄCZNY RAPORT OKRESOWY");
  }
  Pair(lines, "Od:", DateText(section.from));
  Pair(lines, "Do:", DateText(section.to));
  if (section.fromNumber != -1 && section.toNumber != -1) {
    // The numbers of the daily reports the section holds, which the daily
    // blocks print; they differ from the positions of the range where the
    // register left daily reports out as damaged.
    const SectionNumbers numbers = NumbersOfSection(section);
    Pair(lines, "Od raportu:", Count(numbers.first != -1 ? numbers.first : section.fromNumber));
    Pair(lines, "Do raportu:", Count(numbers.last != -1 ? numbers.last : section.toNumber));
    WriteMissingNumbers(lines, numbers);
  }
  // Shown when the range starts at report 1 or the fiscalisation falls at or after the range's
  // start.
  if (section.fromNumber == 1 || fiscalDate.seconds >= section.from.seconds) {
    Pair(lines, "DATA FISKALIZACJI", DateText(fiscalDate));
  }
  Separator(lines);
}

// The footer's time is the current time. The detailed footer centres "PL " and all of
// uniqueNumber; the other prints only its second space-separated word, or nothing if there are
// fewer than two. Five single-space lines end every section.
void FM_Zelka::WriteFooter(wxArrayString& lines, const ReportRequest& section) const {
  Pair(lines, "", TimeText(DateRecordNow()));
  if ((section.detailed & 1) != 0) {
    lines.Add(CentreText("PL " + uniqueNumber, zelka::kWidth));
  } else {
    const wxArrayString pieces = wxStringTokenize(uniqueNumber, " ", wxTOKEN_STRTOK);
    if (pieces.size() >= 2) lines.Add(CentreText("     " + pieces[1], zelka::kWidth));
  }
  for (int i = 0; i < 5; ++i) lines.Add(" ");
}
