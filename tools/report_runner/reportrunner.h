// The command-line report runner's engine (a development tool, not part of
// the programs): it opens a data file through one of the registered input
// kinds as a device object, builds the periodic report through the device's
// own report operation (BaseDevice::BuildReport) with "now" fixed, and gives
// the result code, the title and the lines (marker lines already removed by
// the builders), or the device's error text.
//
// Request file (JSON, any member order; unknown members ignored):
//   "kindValue"     0 by numbers, 1 by dates (or "kind": "numbers"|"dates")
//   "detailedValue" bit 0: detailed (or "detailed": true|false)
//   "fromNumber", "toNumber"  integers (-1 when unused)
//   "from", "to"    "YYYY-MM-DD HH:MM:SS" (absent, null or empty: cleared)
//   "className"     catalogue class name of the device
//   "flagsValue"    FLAG_ bits as "0x..." text or an integer
//   "now"           "YYYY-MM-DD HH:MM:SS", local time
#pragma once

#include "basedevice.h"
#include "devicedesc.h"
#include "reportrequest.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

namespace runner {

// One kind of data file the runner can open.
class ReportInput {
 public:
  virtual ~ReportInput() = default;
  // A short name ("records", ...) for --input.
  virtual wxString Name() const = 0;
  // True when the file looks like this input's kind (by name or content).
  virtual bool Accepts(const wxString& path) const = 0;
  // The device object with the file loaded, or null with `error` set.
  virtual std::unique_ptr<BaseDevice> Open(const wxString& path, const DeviceDesc& entry,
                                           wxString& error) const = 0;
};

// Registered inputs, in the order they are tried.
std::vector<const ReportInput*>& Inputs();
const ReportInput* FindInput(const wxString& name);
const ReportInput* InputFor(const wxString& path);

struct RunnerRequest {
  ReportRequest request;
  DeviceDesc entry;
  wxDateTime now;  // invalid: the clock is not fixed
};

// Parses a request file's text. false with `error` set when it is not a JSON
// object or a member has the wrong type or form.
[[nodiscard]] bool ParseRequest(const std::string& json, RunnerRequest& out, wxString& error);
// "YYYY-MM-DD HH:MM:SS" as a device date; false when it is not one.
[[nodiscard]] bool ParseDateText(const wxString& text, DateRecord& out);

struct RunResult {
  int code = 0;         // BaseDevice::BuildReport's result, or -100 when no device could be opened
  wxString title;       // the request's title after the run
  wxString error;       // the device's error text when code is not 0
  wxArrayString lines;  // the report lines
};

// Builds the report of `device` for a fresh copy of `request` with "now"
// fixed (when valid); the clock is reset afterwards.
RunResult RunReport(BaseDevice& device, const RunnerRequest& request);

// Opens `path` with `input` (or the first input that accepts it) and runs.
RunResult RunFile(const wxString& path, const RunnerRequest& request, const ReportInput* input = nullptr);

// The printed form: "RESULT <code>", "TITLE <title>", "ERROR <text>" when the
// code is not 0, then "LINES <n>" and the lines, each ended by "\n"; UTF-8.
std::string FormatResult(const RunResult& result);

}  // namespace runner
