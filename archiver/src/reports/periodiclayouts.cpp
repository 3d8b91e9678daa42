// The two layouts of the periodic report from the electronic copy (see
// periodiclayouts.h).
//
// Totals of a section, from its daily reports in order:
//   - a daily report whose summary carries a rate set different from the
//     previous one (seven zero rates before the first) folds it into the
//     VAT-rate history; its amounts are split at the history's current
//     rates (AccumulateDailyTotals);
//   - the fee (FA), fee-per-rate (FX), tickets (TX, first layout) and
//     vouchers (MO, second layout) flags are set by any daily report of the
//     section and never cleared; so is the invoice flag, set by any daily
//     report whose printed text shows invoice lines, which decides whether
//     the invoice lines and amounts are written;
//   - the RAM resets are the "ZEROWANIE RAM" lines the walkers met.
#include "periodiclayouts.h"

#include "dailylines.h"
#include "documentsummary.h"
#include "clock.h"
#include "reportutils.h"

#include <algorithm>
#include <functional>

namespace {

// Row doctype of a daily report. Each walker treats only these rows as daily reports, whatever
// else lies in the section.
constexpr int kDailyReport = 3;
// Row doctype that the first layout checks for a stored rate-set record (kRecRates). Other rows of
// this type are passed over.
constexpr int kAdministrative = 0;

using LineSink = std::function<void(const wxString& label, const wxString& value)>;

// An invalid date gives an empty string, so a label such as "Od " is printed with nothing after
// it.
wxString IsoDate(const wxDateTime& date) { return date.IsValid() ? date.FormatISODate() : wxString(); }

wxString IsoTimeHHMM(const wxDateTime& time) {
  // FormatISOTime gives HH:MM:SS, and Left(5) keeps HH:MM; for example, 14:07:59 becomes 14:07.
  return time.IsValid() ? time.FormatISOTime().Left(5) : wxString();
}

// The BCD amount is written with two decimal places into a stack buffer of kBcdTextSize12
// characters, and that ASCII text becomes the wxString.
wxString Amount(const BcdAmount12& amount) {
  char text[kBcdTextSize12];
  BcdToText12(text, amount, 2);
  return wxString::FromAscii(text);
}

wxString Count(long value) { return wxString::Format("%ld", value); }

// Turns a rate index into its letter: 0 gives 'A' and 3 gives 'D'.
wxUniChar Letter(int rate) { return wxUniChar(static_cast<wxUniChar::value_type>('A' + rate)); }

// The exempt marker and the unused marker are the two rate values that carry no VAT. Any other
// value counts as a tax rate.
bool IsTaxRate(uint16_t rate) { return rate != kVatRateExempt && rate != kVatRateUnused; }

// Tests bit `rate` of the mask; for example, mask 0b101 holds rates 0 and 2, which are letters A
// and C.
bool HasBit(uint32_t mask, int rate) { return (mask & (uint32_t(1) << rate)) != 0; }

// The letters of the rates in `mask`, A to G, joined by ","; each followed
// by `suffix` ("FV" for the invoice form).
wxString MaskLetters(uint32_t mask, const wxString& suffix) {
  wxString out;
  // Letters are joined in index order. Mask 0b101 with suffix "FV" gives "AFV,CFV", and an empty
  // mask gives an empty string.
  for (int i = 0; i < kVatRateCount; ++i) {
    if (!HasBit(mask, i)) continue;
    if (!out.empty()) out += ',';
    out += Letter(i);
    out += suffix;
  }
  return out;
}

// The VAT label's mark: '+' for a letter whose rate changed in the period.
wxString ChangeMark(const VatRateHistory& history, int rate) {
  // The unchanged mark is a space rather than nothing, so the labels of changed and unchanged
  // letters have the same length.
  return HasBit(history.changed, rate) ? "+" : " ";
}

// The wording and rules that differ between the two layouts' totals.
struct TotalsWording {
  wxString taxed;      // + letter [+ "FV"]
  wxString exempt;     // + exempt letters
  wxString feeTaxed;   // + letter
  wxString feeExempt;  // + exempt letters
  wxString feeTotal;
  // VAT lines also for letters whose current rate is a tax rate (first
  // layout); otherwise only for letters seen with a non-zero rate.
  bool vatOfCurrentRates = false;
  // Feature bit 0 of the device code (first layout only): the extended
  // lines.
  bool extended = false;
};

// Sales, VAT and their two totals. Each taxed letter's gross becomes its net
// amount in `totals`.
void WriteSalesTotals(const LineSink& line, PeriodicReportTotals& totals, const VatRateHistory& history,
                      bool invoices, const TotalsWording& wording) {
  // `sales` gathers the gross of every active letter plus the exempt amounts. `vat` gathers only
  // the VAT of the letters whose VAT line is printed.
  BcdAmount12 sales{};
  BcdAmount12 vat{};
  // Each active letter's gross is added to sales before its VAT is subtracted in place, so the
  // printed line is net. For example, gross 123.00 with VAT 23.00 prints 100.00 and adds 123.00 to
  // sales. The block keeps the net value afterwards, so it must be written only once.
  auto taxed = [&](PeriodicReportTotals::Block& block, const wxString& suffix) {
    for (int i = 0; i < kVatRateCount; ++i) {
      if (!HasBit(history.active, i)) continue;
      BcdAdd12(sales, block.gross[i]);
      BcdSubtract12(block.gross[i], block.vat[i]);
      line(wording.taxed + Letter(i) + suffix, Amount(block.gross[i]));
    }
  };
  taxed(totals.bi, "");
  // Invoice letters are written, and their gross added to sales, only when some daily report's
  // printed text showed invoice lines.
  if (invoices) taxed(totals.fv, "FV");
  // Each block has one exempt figure, labelled with every exempt letter; if D and E are exempt,
  // the label ends with "D,E".
  if (history.exempt != 0) {
    line(wording.exempt + MaskLetters(history.exempt, ""), Amount(totals.bi.exempt));
    BcdAdd12(sales, totals.bi.exempt);
    if (invoices) {
      line(wording.exempt + MaskLetters(history.exempt, "FV"), Amount(totals.fv.exempt));
      BcdAdd12(sales, totals.fv.exempt);
    }
  }
  // A letter gets a VAT line in three cases: the layout asks for current rates and the letter's
  // current rate is a tax rate; the letter was seen with a non-zero rate; or extended lines are on
  // and the letter is set in history.active.
  auto shown = [&](int i) {
    return (wording.vatOfCurrentRates && IsTaxRate(history.current[i])) || HasBit(history.nonZero, i) ||
           (wording.extended && HasBit(history.active, i));
  };
  auto vatLines = [&](const PeriodicReportTotals::Block& block, const wxString& suffix) {
    for (int i = 0; i < kVatRateCount; ++i) {
      if (!shown(i)) continue;
      // With the suffix and the mark, the label reads, for example, "KWOTA PTU BFV+" for invoice
      // letter B whose rate changed, and "KWOTA PTU B " when it did not change.
      line("KWOTA PTU " + wxString(Letter(i)) + suffix + ChangeMark(history, i), Amount(block.vat[i]));
      BcdAdd12(vat, block.vat[i]);
    }
  };
  vatLines(totals.bi, "");
  if (invoices) vatLines(totals.fv, "FV");
  // The VAT total is written before the gross total. Both sums also cover the invoice block when
  // invoices were shown.
  line(wxString::FromUTF8(u8"ŁĄCZNA KWOTA PTU"), Amount(vat));
  line(wxString::FromUTF8(u8"ŁĄCZNA NALEŻNOŚĆ"), Amount(sales));
}

// The fee lines, for a section whose daily reports carried fees.
void WriteFeeTotals(const LineSink& line, PeriodicReportTotals& totals, const VatRateHistory& history,
                    bool feePerRate, const TotalsWording& wording) {
  // The QU count is printed when it is non-zero or when extended lines are on. Without per-rate
  // fees, only the PA amount follows.
  if (totals.qu > 0 || wording.extended) line(wxString::FromUTF8(u8"ILOŚĆ WYCEN"), Count(totals.qu));
  if (!feePerRate) {
    line(wxString::FromUTF8(u8"OPŁATA"), Amount(totals.pa));
    return;
  }
  BcdAmount12 fee{};
  BcdAmount12 feeVat{};
  PeriodicReportTotals::Block& px = totals.px;
  // The px block goes through the same gross-to-net conversion in place as the sales letters:
  // `fee` gathers the gross, and each line shows the net.
  for (int i = 0; i < kVatRateCount; ++i) {
    if (!HasBit(history.active, i)) continue;
    BcdAdd12(fee, px.gross[i]);
    BcdSubtract12(px.gross[i], px.vat[i]);
    line(wording.feeTaxed + Letter(i), Amount(px.gross[i]));
  }
  if (history.exempt != 0) {
    line(wording.feeExempt + MaskLetters(history.exempt, ""), Amount(px.exempt));
    BcdAdd12(fee, px.exempt);
  }
  // Unlike the sales VAT lines, extended lines add no letters here. Only current tax rates (first
  // layout) or letters seen with a non-zero rate are listed.
  for (int i = 0; i < kVatRateCount; ++i) {
    if (!(wording.vatOfCurrentRates && IsTaxRate(history.current[i])) && !HasBit(history.nonZero, i))
      continue;
    line(wxString::FromUTF8(u8"OPŁATA KWOTA PTU ") + Letter(i) + ChangeMark(history, i), Amount(px.vat[i]));
    BcdAdd12(feeVat, px.vat[i]);
  }
  line(wxString::FromUTF8(u8"OPŁATA ŁĄCZNA KWOTA PTU"), Amount(feeVat));
  // The fee total is the gross of every active letter plus the exempt fee amount.
  line(wording.feeTotal, Amount(fee));
}

// The rate set a daily report brings: true when its summary has rates that
// differ from `previous`, which then takes them.
bool TakeRateSet(const documentLine& summary, VatRates& previous) {
  // A summary without rates leaves `previous` as it is. `previous` starts all zero, so the first
  // summary that carries any non-zero rate counts as a change.
  if (!summary.rates) return false;
  const VatRates rates = *summary.rates;
  if (rates == previous) return false;
  previous = rates;
  return true;
}

// What a section's walk gathers besides the totals.
struct SectionFlags {
  bool fees = false;
  bool feePerRate = false;
  bool tickets = false;   // first layout
  bool vouchers = false;  // second layout
  bool invoices = false;
};

// Flags only ever go from false to true. A single daily report with a non-zero FA therefore marks
// the whole section as having fees.
void NoteSummaryFlags(const documentLine& summary, SectionFlags& flags) {
  if (summary.FA != 0) flags.fees = true;
  if (summary.FX != 0) flags.feePerRate = true;
  if (summary.TX != 0) flags.tickets = true;
  if (summary.MO != 0) flags.vouchers = true;
}

}  // namespace

bool UsesFirstPeriodicLayout(int deviceCode) {
  // Codes 27 and 35 to 37, like every code outside these ranges, fall to the second layout.
  return (deviceCode >= 12 && deviceCode <= 26) || (deviceCode >= 28 && deviceCode <= 34) || deviceCode == 38;
}

PeriodMediaCount CountPeriodMedia(const std::vector<NKEStorageVolDesc>& volumes, int firstNumber,
                                  int lastNumber) {
  PeriodMediaCount count;
  for (const NKEStorageVolDesc& v : volumes) {
    // A volume counts when its numfrom..numto range holds either end of the period or lies
    // strictly between them. For the period 5..20, volumes 1..7, 8..12 and 18..30 count, but
    // 21..30 does not.
    const bool holdsFirst = firstNumber >= v.numfrom && firstNumber <= v.numto;
    const bool holdsLast = lastNumber >= v.numfrom && lastNumber <= v.numto;
    const bool inside = firstNumber < v.numfrom && lastNumber > v.numto;
    if (!holdsFirst && !holdsLast && !inside) continue;
    ++count.volumes;
    // A damaged volume is also counted in `volumes`, so `damaged` never exceeds `volumes`.
    if (v.isclosed == 2) ++count.damaged;
  }
  return count;
}

DailySummaryTotals DailyTotalsFromSummary(const documentLine& summary, bool withTickets) {
  DailySummaryTotals day;
  // The three totals blocks are dereferenced only inside this check. The scalar fields below are
  // copied whether or not it passes.
  if (summary.HasTotals()) {
    const documentTotals& bi = *summary.receiptTotals;
    const documentTotals& fv = *summary.invoiceTotals;
    const documentTotals& px = *summary.thirdTotals;
    for (int i = 0; i < kVatRateCount; ++i) {
      // Each per-rate amount is widened to the BcdAmount12 form in which the period's sums are
      // kept.
      BcdWiden6To12(day.bi[i], bi.TO[i]);
      BcdWiden6To12(day.fv[i], fv.TO[i]);
      BcdWiden6To12(day.px[i], px.TO[i]);
    }
    day.biCO = bi.CO;
    day.biCC = bi.CC;
    day.biCA = bi.CA;
    day.fvCO = fv.CO;
  }
  day.ch = summary.closingValue;
  day.pa = summary.PA;
  day.qu = summary.QU;
  // The cast keeps only the low 16 bits; for example, 65537 becomes 1.
  day.rc = static_cast<uint16_t>(summary.RC);
  // Only the first layout asks for tickets. The second leaves tt and tw as the DailySummaryTotals
  // default gives them.
  if (withTickets) {
    day.tt = summary.TT;
    day.tw = summary.TW;
  }
  return day;
}

// The volume rows are copied into the object. The message list is held by reference, so it must
// outlive the builders.
PeriodicCopyLayouts::PeriodicCopyLayouts(int deviceCode, const std::vector<NKEStorageVolDesc>& volumes,
                                         std::vector<CopyReportMessage>& messages)
    : m_deviceCode(deviceCode), m_volumes(volumes), m_messages(messages) {}

void PeriodicCopyLayouts::DecodeError(const char* textUtf8, int number) {
  CopyReportMessage message;
  message.kind = CopyReportMessage::kError;
  message.caption = wxString::FromUTF8(u8"Błąd");
  // `textUtf8` serves as the format, with one %d for the document number; number 17 gives "... nr
  // 17.".
  message.text = wxString::Format(wxString::FromUTF8(textUtf8), number);
  m_messages.push_back(message);
}

// ---- First layout ----

void PeriodicCopyLayouts::BuildPeriodicTotals(ReportTextBuffer& body, CopyReportRow firstDaily,
                                              CopyReportRow sectionEnd, const wxDateTime& firstDate,
                                              const wxDateTime& lastDate, int firstNumber, int lastNumber,
                                              const wxString& currency, const wxString& uniqnum) {
  const unsigned features = DeviceCodeReportFlags(m_deviceCode);
  // In a first pass, a daily report whose printed text holds a '!' control pair widens the body
  // before anything is written. This way every line of the body shares one width.
  for (CopyReportRow it = firstDaily; it != sectionEnd; ++it) {
    if (it->doctype == kDailyReport && HasControlPair(it->rectxt, '!')) {
      body.SetWidth(ReportTextBuffer::kWideWidth);
      break;
    }
  }

  PeriodicReportTotals totals{};
  VatRateHistory history;
  VatRates previous{};
  int rateSets = 0;
  int ramResets = 0;
  SectionFlags flags;
  const wxString uniqnumText = UniqnumDisplayText(uniqnum, m_deviceCode);
  for (CopyReportRow it = firstDaily; it != sectionEnd; ++it) {
    // A stored rate-set record met before any daily report has brought a rate set is skipped,
    // because that first set is printed in full inside the daily report's own passage.
    if (it->doctype == kAdministrative && GetSummaryRecordType(it->recdata) == kRecRates) {
      if (rateSets == 0) continue;
      documentLine change;
      if (change.FromSummary(it->recdata) != 0) {
        DecodeError(u8"Błąd dekodowania danych dokumentu nr %d.", it->docnumber);
        return;
      }
      // The search runs to the end of the section. The block is written together with it->data,
      // the row's stored date text.
      const bool dailyFollows = std::any_of(
          it + 1, sectionEnd, [](const NKEStorageDocDesc& row) { return row.doctype == kDailyReport; });
      if (m_deviceCode >= 25 && !dailyFollows) continue;
      if (change.rates) AppendVatRatesBlock(body, *change.rates, it->data);
      continue;
    }
    if (it->doctype != kDailyReport) continue;

    documentLine summary;
    if (summary.FromSummary(it->recdata) != 0) {
      DecodeError(u8"Błąd dekodowania danych raportu dobowego nr %d.", it->docnumber);
      return;
    }
    NoteSummaryFlags(summary, flags);
    bool includeRates = false;
    // Only the first rate set of the section sets includeRates. Later changes show through the
    // VAT-rate blocks of the administrative rows. The history is updated before this report's
    // amounts are split.
    if (TakeRateSet(summary, previous)) {
      includeRates = rateSets == 0;
      ++rateSets;
      TrackVatRateChanges(previous, history);
    }
    int dayResets = 0;
    int highestReset = 0;
    int invoiceShown = 0;
    // The passage is appended to the body. The call reports the RAM resets it met in dayResets,
    // and in invoiceShown whether it printed invoice lines.
    CopyDailyReportLines(body, it->rectxt, includeRates, dayResets, highestReset, invoiceShown, uniqnumText,
                         summary.time);
    ramResets += dayResets;
    if (invoiceShown) flags.invoices = true;
    // A VAT that cannot be computed leaves the gross in the totals; the
    // daily reports' amounts always fit.
    (void)AccumulateDailyTotals(totals, DailyTotalsFromSummary(summary, true), history, m_deviceCode);
  }

  // Codes that print the "PODSUMOWANIE" title. The other first-layout codes, 12 to 23, print
  // "ŁĄCZNY RAPORT OKRESOWY".
  static const int kSummaryTitleCodes[] = {24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 38};
  const bool summaryTitle = std::find(std::begin(kSummaryTitleCodes), std::end(kSummaryTitleCodes),
                                      m_deviceCode) != std::end(kSummaryTitleCodes);
  // Every totals line goes through this sink, so WriteSalesTotals and WriteFeeTotals serve both
  // layouts. Here each line becomes a label-value line at the body's width.
  const LineSink line = [&body](const wxString& label, const wxString& value) {
    body.AddLabelValue(label, value);
  };
  body.AddSeparator(false);
  body.AddCentred(summaryTitle ? wxString("RAPORT OKRESOWY PODSUMOWANIE")
                               : wxString::FromUTF8(u8"ŁĄCZNY RAPORT OKRESOWY"));
  line("Od " + IsoDate(firstDate), "Do " + IsoDate(lastDate));
  line(wxString::Format("Od raportu %d", firstNumber), wxString::Format("Do raportu %d", lastNumber));
  body.AddSeparator(false);

  TotalsWording wording;
  wording.taxed = wxString::FromUTF8(u8"SPRZEDAŻ OPODATKOWANA PTU ");
  wording.exempt = wxString::FromUTF8(u8"SPRZEDAŻ ZWOLNIONA ");
  wording.feeTaxed = wxString::FromUTF8(u8"OPŁATA OPODATKOWANA PTU ");
  wording.feeExempt = wxString::FromUTF8(u8"OPŁATA ZWOLNIONA ");
  wording.feeTotal = wxString::FromUTF8(u8"OPŁATA");
  wording.vatOfCurrentRates = true;
  // Further feature bits choose wording below: bit 1 for the label of the second ticket count, and
  // bit 2 for the media label.
  wording.extended = (features & 1) != 0;
  WriteSalesTotals(line, totals, history, flags.invoices, wording);

  line("WALUTA EWIDENCYJNA", currency);
  line("WYKONANO ZMIANY W BAZIE TOWAROWEJ", Count(totals.ch));
  // The count of RAM resets comes from the walked passages, not from the summaries.
  line(wxString::FromUTF8(u8"ILOŚĆ ZEROWAŃ RAM"), Count(ramResets));
  line(wxString::FromUTF8(u8"ILOŚĆ PARAGONÓW"), Count(totals.biCO));
  // Cancelled receipts are listed only when there were some, unless extended lines are on.
  if (totals.biCC > 0 || wording.extended) {
    line(wxString::FromUTF8(u8"ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(totals.biCC));
    line(wxString::FromUTF8(u8"KWOTA PARAGONÓW ANULOWANYCH"), Amount(totals.biCA));
  }
  // The invoice count also needs some passage to have shown invoice lines, even with extended
  // lines.
  if ((totals.fvCO > 0 || wording.extended) && flags.invoices)
    line(wxString::FromUTF8(u8"ILOŚĆ FAKTUR"), Count(totals.fvCO));
  // Ticket counts need both extended lines and a TX flag in some daily report.
  if (wording.extended && flags.tickets) {
    line(wxString::FromUTF8(u8"ILOŚĆ BILETÓW"), Count(totals.tt));
    line((features & 2) != 0 ? wxString::FromUTF8(u8"ILOŚĆ BILETÓW ZAGRANICZNYCH")
                             : wxString::FromUTF8(u8"ILOŚĆ BILETÓW MIĘDZYNARODOWYCH"),
         Count(totals.tw));
  }
  // Fee lines need an FA flag. WriteFeeTotals then uses the FX flag to choose between the single
  // amount and the per-rate form.
  if (flags.fees) WriteFeeTotals(line, totals, history, flags.feePerRate, wording);

  // Media are counted from the volume rows given at construction, over the whole section's report
  // numbers.
  const PeriodMediaCount media = CountPeriodMedia(m_volumes, firstNumber, lastNumber);
  line((features & 4) != 0 ? wxString::FromUTF8(u8"ILOŚĆ EL. NOŚNIKÓW DANYCH")
                           : wxString::FromUTF8(u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH"),
       Count(media.volumes));
  line(wxString::FromUTF8(u8"ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH"), Count(media.damaged));
  body.AddSeparator(false);
}

void PeriodicCopyLayouts::AddPeriodicHeader(ReportTextBuffer& head, const wxString& nip,
                                            const wxDateTime& firstDate, const wxDateTime& lastDate,
                                            int firstNumber, int lastNumber) {
  head.AddCentred(nip);
  // This is today's date from ClockNow, not a date of the period, and it is printed without
  // centring.
  head.AddLine(ClockNow().FormatISODate());
  head.AddCentred("RAPORT OKRESOWY Z KOPII ELEKTRONICZNEJ");
  head.AddLabelValue("Od: " + IsoDate(firstDate), "Do: " + IsoDate(lastDate));
  head.AddLabelValue(wxString::Format("Od raportu %d", firstNumber),
                     wxString::Format("Do raportu %d", lastNumber));
}

namespace {

// The four centred lines of a report whose daily reports have a gap.
void AddIncompleteNotice(const std::function<void(const wxString&)>& centred) {
  // Forty asterisks frame the notice. The callback lets both layouts share its text, each with its
  // own centring.
  const wxString stars(wxUniChar('*'), 40);
  centred(stars);
  centred("We wskazanym zestawie danych nie ma");
  centred(wxString::FromUTF8(u8"wszystkich kolejnych raportów dobowych"));
  centred(stars);
}

constexpr int kFooterBlankLines = 5;

}  // namespace

void PeriodicCopyLayouts::AddPeriodicFooter(ReportTextBuffer& body, const wxString& uniqnum, int complete) {
  // A value of 0 means the section's daily reports have a gap. Any other value leaves the notice
  // out.
  if (complete == 0) AddIncompleteNotice([&body](const wxString& text) { body.AddCentred(text); });
  const wxDateTime now = ClockNow();
  // With an empty label, the date and the HH:MM time take the value's place on the line.
  body.AddLabelValue(wxString(), IsoDate(now) + " " + IsoTimeHHMM(now));
  body.AddCentred("PL " + UniqnumDisplayText(uniqnum, m_deviceCode));
  for (int i = 0; i < kFooterBlankLines; ++i) body.AddLine(" ");
}

// ---- Second layout ----

namespace {

// Every line of the second layout is fitted or centred to this number of columns.
constexpr int kShortWidth = 40;

void AddShortLine(wxArrayString& lines, const wxString& label, const wxString& value) {
  lines.Add(LabelValueLine(label, value, kShortWidth));
}

}  // namespace

void PeriodicCopyLayouts::AddPeriodicHeaderShort(wxArrayString& lines, const wxString& nip,
                                                 const wxDateTime& fiscalisationDate,
                                                 const wxDateTime& firstDate, const wxDateTime& lastDate,
                                                 int firstNumber, int lastNumber) {
  lines.Add(CentreText(nip, kShortWidth));
  // Today's date, without centring. Unlike the first layout's header, each bound gets a line of
  // its own, and the fiscalisation date follows.
  lines.Add(ClockNow().FormatISODate());
  lines.Add(CentreText("RAPORT OKRESOWY Z KOPII ELEKTRONICZNEJ", kShortWidth));
  AddShortLine(lines, "Od:", IsoDate(firstDate));
  AddShortLine(lines, "Do:", IsoDate(lastDate));
  AddShortLine(lines, "Od raportu:", Count(firstNumber));
  AddShortLine(lines, "Do raportu:", Count(lastNumber));
  AddShortLine(lines, "DATA FISKALIZACJI", IsoDate(fiscalisationDate));
}

void PeriodicCopyLayouts::BuildPeriodicTotalsShort(wxArrayString& lines, CopyReportRow firstDaily,
                                                   CopyReportRow sectionEnd, const wxDateTime& firstDate,
                                                   const wxDateTime& lastDate, int firstNumber,
                                                   int lastNumber, int lastRamReset,
                                                   const wxString& currency) {
  PeriodicReportTotals totals{};
  VatRateHistory history;
  VatRates previous{};
  int ramResets = 0;
  SectionFlags flags;
  // Unlike the first layout, administrative rows are ignored. Each rate change shows inside the
  // lines of the daily report that brings it.
  for (CopyReportRow it = firstDaily; it != sectionEnd; ++it) {
    if (it->doctype != kDailyReport) continue;
    documentLine summary;
    if (summary.FromSummary(it->recdata) != 0) {
      DecodeError(u8"Błąd dekodowania danych raportu dobowego nr %d.", it->docnumber);
      return;
    }
    NoteSummaryFlags(summary, flags);
    // This is true for every report whose rates differ from the previous one's, including the
    // first report that carries rates.
    const bool includeRates = TakeRateSet(summary, previous);
    if (includeRates) TrackVatRateChanges(previous, history);
    int dayResets = 0;
    int highestReset = 0;
    int invoiceShown = 0;
    // The report's lines are returned rather than written to a buffer, and they are appended in
    // walk order.
    AppendLines(lines,
                CopyDailyReportSummaryLines(it->rectxt, includeRates, dayResets, highestReset, invoiceShown));
    ramResets += dayResets;
    if (invoiceShown) flags.invoices = true;
    // Device code 0: the goods changes count the days with a change.
    (void)AccumulateDailyTotals(totals, DailyTotalsFromSummary(summary, false), history, 0);
  }

  // Each totals line becomes a 40-column label-value line.
  const LineSink line = [&lines](const wxString& label, const wxString& value) {
    AddShortLine(lines, label, value);
  };
  AddSeparatorLine(lines, kShortWidth);
  lines.Add(CentreText(wxString::FromUTF8(u8"ŁĄCZNY RAPORT OKRESOWY"), kShortWidth));
  line("Od:", IsoDate(firstDate));
  line("Do:", IsoDate(lastDate));
  line("Od raportu:", Count(firstNumber));
  line("Do raportu:", Count(lastNumber));
  AddSeparatorLine(lines, kShortWidth);

  // vatOfCurrentRates and extended stay false. Only letters seen with a non-zero rate get VAT
  // lines, and zero counts are left out.
  TotalsWording wording;
  wording.taxed = "SPRZED. OPODATK. PTU ";
  wording.exempt = "SPRZED. ZWOLN. ";
  wording.feeTaxed = wxString::FromUTF8(u8"OPŁATA OPODATK. PTU ");
  wording.feeExempt = wxString::FromUTF8(u8"OPŁATA ZWOLN. ");
  wording.feeTotal = wxString::FromUTF8(u8"OPŁATA ŁĄCZNE");
  WriteSalesTotals(line, totals, history, flags.invoices, wording);

  line("EWIDENCJA", currency);
  // RAM resets and goods changes are printed only when non-zero.
  if (ramResets > 0) line("ZEROWANIE RAM", Count(ramResets));
  if (totals.ch > 0) line("ZMIANY W BAZIE TOWAROWEJ", Count(totals.ch));
  line(wxString::FromUTF8(u8"ILOŚĆ PARAGONÓW"), Count(totals.biCO));
  if (totals.biCC > 0) {
    line(wxString::FromUTF8(u8"ILOŚĆ PARAGONÓW ANULOWANYCH"), Count(totals.biCC));
    line(wxString::FromUTF8(u8"KWOTA PARAGONÓW ANULOWANYCH"), Amount(totals.biCA));
  }
  if (flags.fees) WriteFeeTotals(line, totals, history, flags.feePerRate, wording);
  // Cancelled vouchers need an MO flag in some daily report and a non-zero RC sum.
  if (flags.vouchers && totals.rc > 0)
    line(wxString::FromUTF8(u8"ILOŚĆ ANULOWANYCH KWITÓW"), Count(totals.rc));
  // In this layout the invoice count comes after the fees, and it is printed only when non-zero.
  if (totals.fvCO > 0 && flags.invoices) line(wxString::FromUTF8(u8"ILOŚĆ FAKTUR"), Count(totals.fvCO));
  const PeriodMediaCount media = CountPeriodMedia(m_volumes, firstNumber, lastNumber);
  line(wxString::FromUTF8(u8"ILOŚĆ El. NOŚNIKÓW DANYCH"), Count(media.volumes));
  line(wxString::FromUTF8(u8"ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH"), Count(media.damaged));
  // `lastRamReset` is the caller's figure, separate from the ramResets counted above. A value of
  // 11 prints the limit line, while 10 does not.
  if (lastRamReset > 10) {
    AddSeparatorLine(lines, kShortWidth);
    line(wxString::FromUTF8(u8"PRZEKROCZONO LIMIT ZEROWAŃ RAM"), Count(lastRamReset));
  }
  AddSeparatorLine(lines, kShortWidth);
}

void PeriodicCopyLayouts::AddPeriodicFooterShort(wxArrayString& lines, const wxString& uniqnum,
                                                 int complete) {
  if (complete == 0)
    AddIncompleteNotice([&lines](const wxString& text) { lines.Add(CentreText(text, kShortWidth)); });
  // Only the time is printed, with no date, unlike the first layout's footer.
  AddShortLine(lines, wxString(), IsoTimeHHMM(ClockNow()));
  lines.Add(CentreText("PL " + UniqnumDisplayText(uniqnum, m_deviceCode), kShortWidth));
  for (int i = 0; i < kFooterBlankLines; ++i) lines.Add(" ");
}
