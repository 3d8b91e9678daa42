// Hand-written report rows (see copyreport_fixture.h).
#include "copyreport_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace copytest {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Shifts January and February into the previous year, so each year runs from March and a leap
  // day falls at its end.
  y -= m <= 2;
  // Floor division for negative years: y = -1 gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: March 1 gives (153*0+2)/5 + 0 = 0, and January 1 gives
  // (153*10+2)/5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Moves the count so that 1970-01-01 gives 0; callers subtract DaysFromCivil(2000, 1, 1) to
  // count from 2000.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::string Amount(int64_t grosze) {
  char text[16];
  // Zero-padded to 12 characters: 12300 grosze gives "000000012300"; the sign takes one of the 12
  // for negative amounts.
  std::snprintf(text, sizeof text, "%012lld", static_cast<long long>(grosze));
  return text;
}

std::string Block(const std::array<int64_t, 7>& to, int co, int cc, int64_t ca) {
  std::string out = "{\"TO\":[";
  // A comma goes before every amount but the first, giving seven quoted amounts.
  for (size_t i = 0; i < to.size(); ++i) out += (i ? ",\"" : "\"") + Amount(to[i]) + "\"";
  out +=
      "],\"CA\":\"" + Amount(ca) + "\",\"CO\":" + std::to_string(co) + ",\"CC\":" + std::to_string(cc) + "}";
  return out;
}

std::string Rates(const std::vector<std::string>& rates) {
  std::string out = "[";
  for (size_t i = 0; i < rates.size(); ++i) out += (i ? ",\"" : "\"") + rates[i] + "\"";
  return out + "]";
}

wxDateTime LocalTime(const std::string& when) {
  wxDateTime t;
  wxString::const_iterator end;
  const wxString text = wxString::FromUTF8(when);
  // Text that does not match the format gives wxDefaultDateTime, an invalid date, instead of a
  // partly set one.
  if (!t.ParseFormat(text, "%Y-%m-%d %H:%M", &end)) t = wxDefaultDateTime;
  return t;
}

}  // namespace

uint32_t DeviceSeconds(const std::string& when) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Fields sscanf cannot read stay 0, so "YYYY-MM-DD HH:MM" gets 0 seconds. For example,
  // "2000-01-02 00:01" gives 1 day and 86400 + 60 = 86460.
  std::sscanf(when.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  const int64_t days =
      DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - DaysFromCivil(2000, 1, 1);
  return static_cast<uint32_t>(days * 86400 + h * 3600 + mi * 60 + s);
}

std::string DailySummary(const Day& day) {
  std::string out = "JSON45{\"RT\":69,\"CU\":\"" + day.currency +
                    "\",\"DT\":0,\"VS\":0,\"TI\":" + std::to_string(DeviceSeconds(day.time)) +
                    ",\"NU\":" + std::to_string(day.number) + ",\"CH\":" + std::to_string(day.CH);
  // Empty rates leave out the "VA" member entirely rather than writing an empty array.
  if (!day.rates.empty()) out += ",\"VA\":" + Rates(day.rates);
  // With totals off, the FV, BI and PX blocks are all missing. CC and CA of FV are always 0.
  if (day.totals) {
    out += ",\"FV\":" + Block(day.fv, day.fvCO, 0, 0);
    out += ",\"BI\":" + Block(day.bi, day.biCO, day.biCC, day.biCA);
  }
  out += ",\"FA\":" + std::to_string(day.FA) + ",\"FX\":" + std::to_string(day.FX) +
         ",\"QU\":" + std::to_string(day.QU) + ",\"MO\":" + std::to_string(day.MO) + ",\"PA\":\"" +
         Amount(day.PA) + "\",\"RC\":" + std::to_string(day.RC);
  // PX carries only its TO amounts; CO, CC and CA are 0.
  if (day.totals) out += ",\"PX\":" + Block(day.px, 0, 0, 0);
  out += ",\"TX\":" + std::to_string(day.TX) + ",\"TT\":" + std::to_string(day.TT) +
         ",\"TW\":" + std::to_string(day.TW) + "}";
  return out;
}

std::string RateChangeSummary(const std::vector<std::string>& rates, const std::string& time) {
  // CU is empty, and NU and CH are fixed at 0 whatever the number passed.
  return "JSON46{\"RT\":70,\"CU\":\"\",\"DT\":0,\"VS\":0,\"TI\":" + std::to_string(DeviceSeconds(time)) +
         ",\"NU\":0,\"CH\":0,\"VA\":" + Rates(rates) + "}";
}

wxString Printed(const std::vector<std::string>& lines) {
  wxString out;
  // Every line, the last too, ends in "\n"; no lines give an empty text.
  for (const std::string& line : lines) out += wxString::FromUTF8(line) + "\n";
  return out;
}

NKEStorageDocDesc DailyRow(const Day& day, const std::vector<std::string>& printed) {
  NKEStorageDocDesc row;
  // The id is the report number, so two days with one number share an id.
  row.id = day.number;
  row.volumeid = 1;
  row.doctype = 3;
  row.subdoctype = 0;
  row.docnumber = day.number;
  // The row date is parsed as local time, while the summary's TI counts calendar seconds from the
  // same text.
  row.data = LocalTime(day.time);
  row.recdata = wxString::FromUTF8(DailySummary(day));
  row.rectxt = Printed(printed);
  return row;
}

NKEStorageDocDesc RateChangeRow(int number, const std::string& time, const std::vector<std::string>& rates) {
  NKEStorageDocDesc row;
  // The offsets 1000 and 2000 keep these ids apart from daily rows numbered below 1000.
  row.id = 1000 + number;
  row.volumeid = 1;
  row.doctype = 0;
  row.subdoctype = 1;
  row.docnumber = number;
  row.data = LocalTime(time);
  row.recdata = wxString::FromUTF8(RateChangeSummary(rates, time));
  row.rectxt = Printed({"NIEFISKALNY", "ZMIANA STAWEK PTU"});
  return row;
}

NKEStorageDocDesc RamResetRow(int number, const std::string& time) {
  NKEStorageDocDesc row;
  row.id = 2000 + number;
  row.volumeid = 1;
  row.doctype = 0;
  row.subdoctype = 2;
  row.docnumber = number;
  row.data = LocalTime(time);
  row.recdata = "JSON47{\"RT\":71,\"DT\":0}";
  row.rectxt = Printed({"ZEROWANIE RAM", "99"});
  return row;
}

NKEStorageVolDesc Volume(int id, int numfrom, int numto, int deviceCode, int isclosed,
                         const std::string& datefrom) {
  NKEStorageVolDesc v;
  v.uniqnum = "ABC1234567";
  v.volumeid = id;
  v.numfrom = numfrom;
  v.numto = numto;
  v.isclosed = isclosed;
  v.iscached = 1;
  // The device code travels in the volume's flags.
  v.flags = deviceCode;
  v.datefrom = LocalTime(datefrom);
  // The end date is fixed, whatever datefrom is.
  v.dateto = LocalTime("2024-12-31 21:00");
  return v;
}

std::vector<std::string> Utf8(const wxArrayString& lines) {
  std::vector<std::string> out;
  for (const wxString& line : lines) out.push_back(line.utf8_string());
  return out;
}

}  // namespace copytest
