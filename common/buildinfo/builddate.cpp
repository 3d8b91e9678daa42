// Build date of the programs (see builddate.h). The date is the compiler's
// __DATE__ of this file, so it is fixed when the program is built.
#include "builddate.h"

#include "cp1250.h"

#include <wx/tokenzr.h>

namespace {

// English and Polish abbreviations, month 1 first.
struct MonthNames {
  const char* english;
  const char* polishUtf8;
};
constexpr MonthNames kMonths[12] = {
    {"JAN", "STY"}, {"FEB", "LUT"}, {"MAR", "MAR"}, {"APR", "KWI"},        {"MAY", "MAJ"}, {"JUN", "CZE"},
    {"JUL", "LIP"}, {"AUG", "SIE"}, {"SEP", "WRZ"}, {"OCT", "PA\xC5\xB9"}, {"NOV", "LIS"}, {"DEC", "GRU"},
};

int MonthNumber(const wxString& token) {
  const wxString upper = PolishUpper(token);
  for (int i = 0; i < 12; ++i)
    if (upper == kMonths[i].english || upper == wxString::FromUTF8(kMonths[i].polishUtf8)) return i + 1;
  return 0;
}

int Number(const wxString& token) {
  long value = 0;
  return token.ToLong(&value, 10) ? static_cast<int>(value) : 0;
}

}  // namespace

wxString FormatBuildDateText(const wxString& dateText) {
  wxStringTokenizer tokens(dateText, " ", wxTOKEN_STRTOK);
  const wxString month = tokens.GetNextToken();
  const wxString day = tokens.GetNextToken();
  const wxString year = tokens.GetNextToken();
  return wxString::Format("%04d-%02d-%02d", Number(year), MonthNumber(month), Number(day));
}

wxString FormatBuildDate() { return FormatBuildDateText(__DATE__); }
