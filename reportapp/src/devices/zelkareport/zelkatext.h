// Small text helpers shared by the writers of the record-based report: the
// 40-column label-and-value line, amounts with two decimals and the date and
// time texts of a device date.
#pragma once

#include "bcd.h"
#include "daterecord.h"

#include <wx/arrstr.h>
#include <wx/string.h>

namespace zelka {

constexpr int kWidth = 40;

wxString Amount(const BcdAmount12& amount);
wxString Amount(const BcdAmount6& amount);
wxString Count(long value);
// "YYYY-MM-DD".
wxString DateText(const DateRecord& date);
// "HH:MM": the first five characters of the time with seconds.
wxString TimeText(const DateRecord& date);
// LabelValueLine(label, value, 40) appended.
void Pair(wxArrayString& lines, const wxString& label, const wxString& value);
// A separator unless the block is already closed.
void Separator(wxArrayString& lines);

}  // namespace zelka
