// Building a golden scenario's report the way the report program does:
// a device object from the device factory (devicefactory.h), its own load,
// and its report operation with "now" fixed. Also the days and times as the
// scenarios' request.json files write them, and the demo catalogue whose
// groups name the device classes.
#pragma once

#include "basedevice.h"
#include "devicecatalog.h"
#include "reportrequest.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <string>

namespace goldentest {

struct BuiltReport {
  int code = 0;        // BaseDevice::BuildReport: 0 or -9
  wxString errorText;  // the device's error text after a refusal
  wxString title;      // the request's title after a built report
  wxArrayString lines;
};

// device.BuildReport over a copy of `request`, with the clock fixed at `now`
// for the call.
BuiltReport BuildReportAt(BaseDevice& device, const ReportRequest& request, const wxDateTime& now);

// "YYYY-MM-DD"; false when it is not three numbers.
[[nodiscard]] bool ParseDay(const std::string& text, CalendarDay& day);
// "YYYY-MM-DD HH:MM:SS" in local time; invalid when it is not one.
wxDateTime ParseLocalTime(const std::string& text);

// The groups of the demo catalogue (stage/data/devices.json of the source
// tree); empty when it cannot be read.
DeviceCatalogue DemoCatalogue();

}  // namespace goldentest
