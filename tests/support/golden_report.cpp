// Golden reports through the device factory (see golden_report.h).
#include "golden_report.h"

#include "clock.h"
#include "golden_support.h"
#include "test_support.h"

#include <cstdio>

namespace goldentest {

BuiltReport BuildReportAt(BaseDevice& device, const ReportRequest& request, const wxDateTime& now) {
  // BuildReport may change the request (its title), so it works on a copy and the caller's request
  // stays as given.
  ReportRequest copy(request);
  BuiltReport built;
  // The clock is fixed only around the call and reset right after, so code after this sees the
  // real time.
  ClockSetFixed(now);
  built.code = device.BuildReport(&built.lines, &copy);
  ClockReset();
  // After a success the title the device set is kept; after a refusal, the device's error text
  // read right after the call.
  if (built.code == 0)
    built.title = copy.title;
  else
    built.errorText = device.GetErrorText();
  return built;
}

bool ParseDay(const std::string& text, CalendarDay& day) {
  return std::sscanf(text.c_str(), "%d-%d-%d", &day.year, &day.month, &day.day) == 3;
}

wxDateTime ParseLocalTime(const std::string& text) {
  const wxString t = wxString::FromUTF8(text.c_str());
  wxDateTime when;
  wxString::const_iterator end;
  // end must reach the text's end, so trailing characters after the seconds give an invalid
  // wxDateTime.
  if (!when.ParseFormat(t, "%Y-%m-%d %H:%M:%S", &end) || end != t.end()) return wxDateTime();
  return when;
}

DeviceCatalogue DemoCatalogue() {
  DeviceCatalog catalog;
  if (!catalog.ParseDeviceCatalog(ReadText(testsupport::SourceDir() + "/stage/data/devices.json").c_str()))
    return DeviceCatalogue();
  return catalog.m_catalogue;
}

}  // namespace goldentest
