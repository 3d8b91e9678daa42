// The build date shown in the about box and beside the version, as a
// year-month-day text.
#pragma once

#include <wx/string.h>

// The compiler's date text of this build ("Nov 12 2017") as "2017-11-12".
wxString FormatBuildDate();

// The conversion itself: `dateText` is split at blanks (runs of blanks count
// as one, so the compiler's padded "Mar  5 2018" works); the first token,
// upper-cased, is the month (English or Polish three-letter abbreviation),
// the second the day and the third the year, both decimal. A month that is
// not recognised, or a field that is missing or not a number, becomes 0.
// The result is "%04d-%02d-%02d" of year, month, day.
wxString FormatBuildDateText(const wxString& dateText);
