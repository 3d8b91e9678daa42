// Daily-report passages for the periodic report from the electronic copy
// (see dailylines.h).
#include "dailylines.h"

#include "linepattern.h"

#include "bcd.h"
#include "daterecord.h"
#include "reportutils.h"

#include <climits>

namespace {

// The patterns of both walkers.
struct Patterns {
  LinePattern fiscalReport{".*RAPORT FISKALNY.*"};
  LinePattern daily{".*DOBOWY.*"};
  LinePattern dailyTitle{"^RAPORT DOBOWY.*"};
  LinePattern separator{"^- - -.*"};
  LinePattern amount{".*KWOTA.*"};
  LinePattern sales{wxString::FromUTF8(u8".*SPRZEDAŻ.*")};
  LinePattern invoiceVat{".*KWOTA PTU.*FV.*"};
  LinePattern invoiceExempt{wxString::FromUTF8(u8".*SPRZEDAŻ ZWOLNIONA.*FV.*")};
  LinePattern invoiceExemptShort{wxString::FromUTF8(u8".*SPRZEDAŻ ZWOLN.*FV.*")};
  LinePattern totalizers{wxString::FromUTF8(u8".*TOTALIZERY NARASTAJĄCE.*")};
  LinePattern ramReset{"^ZEROWANIE RAM.*"};
  LinePattern vatLine{"^PTU.*"};
  LinePattern exemptLine{".*SP.ZW.$"};
  LinePattern itemCount{wxString::FromUTF8(u8".*ILOŚĆ POZYCJI.*")};
  LinePattern sha1{".*SHA-1.*"};
};

const Patterns& Pattern() {
  static const Patterns patterns;
  return patterns;
}

// The RAM-reset step of both walkers, fed with each line (its control pairs
// removed) as its state handling left it. A line the handling dropped counts
// for nothing; any other line, also one that held only control pairs and is
// empty now, is the line after a "ZEROWANIE RAM" line when it follows one
// (its number is then 0).
class RamResetTracker {
 public:
  void Line(const wxString& line, bool dropped, int& ramResetCount, int& highestRamReset) {
    if (dropped) return;
    if (afterReset_) {
      const int32_t number = LeadingWordNumber(line);
      if (number > highestRamReset) highestRamReset = number;
      afterReset_ = false;
    }
    if (Pattern().ramReset.Matches(line)) {
      afterReset_ = true;
      ++ramResetCount;
    }
  }

 private:
  bool afterReset_ = false;
};

wxString IsoDate(const wxDateTime& date) { return date.IsValid() ? date.FormatISODate() : wxString(); }
wxString IsoTimeHHMM(const wxDateTime& date) {
  return date.IsValid() ? date.FormatISOTime().Left(5) : wxString();
}

// States of CopyDailyReportLines.
enum CopyState {
  kBeforeReport,     // looking for "RAPORT FISKALNY"
  kBeforeTitle,      // looking for the daily-report title ("DOBOWY")
  kSales,            // the sales part, up to the cumulative totalizers
  kTotalizers,       // the cumulative totalizers, up to a separator
  kAfterTotalizers,  // valuations and medium lines; anything else skips on
  kSkipping,         // up to the next separator
  kSeekingUniqnum,   // up to the line naming the unique number
  kAfterUniqnum,     // the first line after it is copied
};

// The column of the report's date and time in its title line, and their
// width ("YYYY-MM-DD HH:MM").
constexpr size_t kTitleStampColumn = 14;
constexpr size_t kTitleStampWidth = 16;

// One line of the sales part. `part`: 0 before the first separator, 1
// inside the leaving-out of the VAT-rate lines, 2 after it. Returns false
// when the line is dropped.
bool HandleSalesLine(wxString& line, bool includeRates, int& part, CopyState& state, int& invoiceFlag,
                     uint32_t reportTime, ReportTextBuffer& body) {
  const Patterns& p = Pattern();
  if (p.dailyTitle.Matches(line)) {
    // A title shorter than the stamp's column is padded up to it, so the
    // date and time always follow the title.
    if (line.length() < kTitleStampColumn) line.Pad(kTitleStampColumn - line.length());
    const DateRecord stamp(reportTime);
    const wxString rest = line.length() > kTitleStampColumn + kTitleStampWidth
                              ? line.Mid(kTitleStampColumn + kTitleStampWidth)
                              : wxString();
    line = line.Left(kTitleStampColumn) + stamp.DateText() + " " + stamp.TimeText() + rest;
  }
  const bool separator = p.separator.Matches(line);
  bool leaveOutTest = false;
  if (part == 0 && separator) {
    part = includeRates ? 2 : 1;
    leaveOutTest = !includeRates;
  } else if (part == 1 && separator) {
    part = 2;
  } else if (part == 1) {
    leaveOutTest = true;
  }
  if (leaveOutTest) {
    if (!p.amount.Matches(line) && !p.sales.Matches(line)) return false;
    body.AddSeparator(false);
    part = 2;
  }
  if (p.invoiceVat.Matches(line) || p.invoiceExempt.Matches(line)) invoiceFlag = 1;
  if (p.totalizers.Matches(line)) state = kTotalizers;
  return true;
}

// The state after a line dropped in kAfterTotalizers: the first of the
// following stored lines (to the end of the text) that starts with the
// separator leads to kSkipping, one naming the unique number first to
// kSeekingUniqnum; neither found: kSkipping.
CopyState StateAfterDroppedLine(const wxArrayString& stored, size_t next, const wxString& separator,
                                const wxString& uniqnumText) {
  for (size_t i = next; i < stored.size(); ++i) {
    if (stored[i].StartsWith(separator)) return kSkipping;
    if (stored[i].Contains(uniqnumText)) return kSeekingUniqnum;
  }
  return kSkipping;
}

}  // namespace

wxArrayString SplitPrintedText(const wxString& text) {
  wxArrayString lines;
  size_t start = 0;
  while (start <= text.length()) {
    size_t end = text.find('\n', start);
    if (end == wxString::npos) end = text.length();
    if (end > start) lines.Add(text.Mid(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool HasControlPair(const wxString& text, wxUniChar code) {
  return FindControlPair(text, code) != wxString::npos;
}

int32_t LeadingWordNumber(const wxString& line) {
  size_t i = 0;
  while (i < line.length() && (line[i] == ' ' || line[i] == '\t')) ++i;
  int64_t value = 0;
  for (; i < line.length() && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i].GetValue() - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

void AppendVatRatesBlock(ReportTextBuffer& body, const VatRates& rates, const wxDateTime& date) {
  body.AddSeparator(false);
  body.AddLabelValue(IsoDate(date), IsoTimeHHMM(date));
  body.AddSeparator(false);
  for (int i = 0; i < kVatRateCount; ++i) {
    const wxUniChar letter(static_cast<wxUniChar::value_type>('A' + i));
    if (rates[i] == kVatRateUnused) {
      body.AddLabelValue(wxString("PTU ") + letter, "NIEAKTYWNA");
    } else if (rates[i] == kVatRateExempt) {
      body.AddLabelValue(wxString(letter), "SPRZED.ZW.PTU");
    } else {
      BcdAmount6 percent;
      RateToBcd6(percent, rates[i]);
      char text[kBcdTextSize6];
      BcdToText6(text, percent, 2);
      body.AddLabelValue(wxString("PTU ") + letter, wxString::FromAscii(text) + " %");
    }
  }
}

void CopyDailyReportLines(ReportTextBuffer& body, const wxString& text, bool includeRates, int& ramResetCount,
                          int& highestRamReset, int& invoiceFlag, const wxString& uniqnumText,
                          uint32_t reportTime) {
  invoiceFlag = 0;
  const Patterns& p = Pattern();
  const wxString separator = SeparatorLine(40);
  const wxArrayString stored = SplitPrintedText(text);
  CopyState state = kBeforeReport;
  int part = 0;
  int linesAfterUniqnum = 0;
  RamResetTracker ram;
  // The last line is never examined.
  for (size_t i = 0; i + 1 < stored.size(); ++i) {
    if (HasControlPair(stored[i], '!')) body.SetWidth(ReportTextBuffer::kWideWidth);
    wxString line = StripEscCodes(stored[i], true);
    const CopyState handledIn = state;
    bool kept = true;
    switch (state) {
      case kBeforeReport:
        if (p.fiscalReport.Matches(line)) state = kBeforeTitle;
        break;
      case kBeforeTitle:
        if (p.daily.Matches(line)) {
          body.AddSeparator(false);
          part = 0;
          state = kSales;
        }
        break;
      case kSales:
        kept = HandleSalesLine(line, includeRates, part, state, invoiceFlag, reportTime, body);
        break;
      case kTotalizers:
        if (line.StartsWith(separator)) state = kAfterTotalizers;
        break;
      case kAfterTotalizers:
        if (line.StartsWith(wxString::FromUTF8(u8"ILOŚĆ WYCEN")) ||
            line.Contains(wxString::FromUTF8(u8"ZAMKNIĘCIE NOŚNIKA")) ||
            line.StartsWith(wxString::FromUTF8(u8"ROZPOCZĘTO PROWADZENIE"))) {
          state = kTotalizers;
        } else {
          kept = false;
          state = StateAfterDroppedLine(stored, i + 1, separator, uniqnumText);
        }
        break;
      case kSkipping:
        if (line.StartsWith(separator)) {
          kept = false;  // dropped like the lines before it
          state = kSeekingUniqnum;
        }
        break;
      case kSeekingUniqnum:
        if (line.Contains(uniqnumText)) {
          state = kAfterUniqnum;
          linesAfterUniqnum = 0;
        }
        break;
      case kAfterUniqnum:
        ++linesAfterUniqnum;
        break;
    }
    if (!kept) line.clear();
    ram.Line(line, !kept, ramResetCount, highestRamReset);
    switch (handledIn) {
      case kSales:
      case kTotalizers:
      case kAfterTotalizers:
        if (!line.empty()) body.AddLine(line);
        break;
      case kAfterUniqnum:
        if (linesAfterUniqnum == 1) body.AddLine(line);
        break;
      default:
        break;
    }
  }
}

wxArrayString CopyDailyReportSummaryLines(const wxString& text, bool includeRates, int& ramResetCount,
                                          int& highestRamReset, int& invoiceFlag) {
  // States: 0 before the VAT lines, 1 VAT lines, 2 sums, 3 after the sums,
  // 4 the SHA-1 line and the one after it, 5 the end.
  invoiceFlag = 0;
  const Patterns& p = Pattern();
  wxArrayString result;
  int width = ReportTextBuffer::kNarrowWidth;
  int state = 0;
  int sha1Lines = 0;
  RamResetTracker ram;
  for (const wxString& stored : SplitPrintedText(text)) {
    if (HasControlPair(stored, '!')) width = ReportTextBuffer::kWideWidth;
    const wxString line = StripEscCodes(stored, true);
    switch (state) {
      case 0:
        if (p.vatLine.Matches(line) || p.exemptLine.Matches(line)) {
          if (includeRates) AddSeparatorLine(result, width);
          state = 1;
        }
        break;
      case 1:
        if (p.separator.Matches(line)) state = 2;
        break;
      case 2:
        if (p.invoiceVat.Matches(line) || p.invoiceExemptShort.Matches(line)) invoiceFlag = 1;
        if (p.itemCount.Matches(line)) {
          result.Add(LabelValueLine(wxString::FromUTF8(u8"ILOŚĆ POZYCJI"),
                                    wxString::Format("%d", CountNonSeparatorLines(result)), width));
          AddSeparatorLine(result, width);
          state = 3;
        }
        break;
      case 3:
        if (p.sha1.Matches(line)) {
          sha1Lines = 0;
          state = 4;
        }
        break;
      case 4:
        if (sha1Lines > 0) state = 5;
        ++sha1Lines;
        break;
      default:
        break;
    }
    ram.Line(line, false, ramResetCount, highestRamReset);
    if (state == 2 || state == 4 || (state == 1 && includeRates)) result.Add(line);
  }
  return result;
}
