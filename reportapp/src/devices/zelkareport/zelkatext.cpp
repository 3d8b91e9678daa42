// Text helpers of the record-based report.
#include "zelkatext.h"

#include "reportutils.h"
#include "uwtreporttext.h"

namespace zelka {

// Two decimals, with the decimal mark that BuildReport sets through BcdSetDecimalSeparator before
// any section is written.
wxString Amount(const BcdAmount12& amount) {
  char text[kBcdTextSize12];
  (void)BcdToText12(text, amount, 2);
  return wxString::FromAscii(text);
}

wxString Amount(const BcdAmount6& amount) {
  char text[kBcdTextSize6];
  (void)BcdToText6(text, amount, 2);
  return wxString::FromAscii(text);
}

// Plain decimal with no grouping: 1234 prints as "1234".
wxString Count(long value) { return wxString::Format("%ld", value); }

wxString DateText(const DateRecord& date) { return DateRecordDateText(date); }

// The seconds are cut off, not rounded: 12:34:59 shows as 12:34.
wxString TimeText(const DateRecord& date) { return DateRecordTimeTextSeconds(date).Left(5); }

void Pair(wxArrayString& lines, const wxString& label, const wxString& value) {
  lines.Add(LabelValueLine(label, value, kWidth));
}

void Separator(wxArrayString& lines) { CloseBlock(lines, true); }

}  // namespace zelka
