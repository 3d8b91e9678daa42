// The report runner: builds the periodic report of a data file through the
// device's report operation, with "now" fixed, for developers. The device
// object comes from the report program's device factory and loads the file
// through the program's own load (LoadDataFile, datafile.h), which refuses
// what "Wczytaj dane z pliku" refuses, with its text.
//
// Output (FormatRunResult): "result: <code>", then "title: <title>" after a
// built report or "error: <text>" after a refused one, then the report lines;
// UTF-8, one line per "\n".
#pragma once

#include "devicedesc.h"
#include "reportrequest.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <string>

// The device class that reports for `className`: a device class
// (DevMurvaQT, DevOraviEJ, DevQuorinO, DevZelka) is its own; any other name
// is a catalogue className, whose group in the catalogue `catalogPath`
// decides (devices.jz, or a catalogue's JSON source when the path ends in
// ".json"; empty: the demo catalogue, stage/data/devices.json of the source
// tree). False with `error` when no group holds it or the catalogue cannot
// be read.
[[nodiscard]] bool ResolveDeviceClass(const wxString& className, const wxString& catalogPath,
                                      wxString& deviceClass, wxString& error);

struct RunOptions {
  wxString dataPath;
  DeviceDesc device;      // its className names the device class (ResolveDeviceClass)
  wxString catalogPath;   // the catalogue for ResolveDeviceClass; empty: the demo catalogue
  ReportRequest request;  // kind, detailed, dates or numbers as the dialog fills them
  wxDateTime now;         // fixed "now"; invalid leaves the clock alone
};

struct RunResult {
  int code = 0;  // the report operation's result: 0 or -9
  wxString errorText;
  wxString title;
  wxArrayString lines;
  wxString uniqueNumber;      // the device's after the load
  wxString loadWarning;       // what the load said of the file it loaded
  wxString notice;            // what a built report said of the data
  uint64_t buildMs = 0;       // time of the report operation alone
  double buildSeconds = 0.0;  // the same, from a steady clock
};

// Creates the device (DeviceMode::kFile, through the device factory), loads
// the file and builds the report. False (with `error`) when the run could
// not start: no device class for the class name, or the program would not
// take the file (`error` is then the program's message).
[[nodiscard]] bool RunReport(RunOptions options, RunResult& result, wxString& error);

// The printed form of a result.
std::string FormatRunResult(const RunResult& result);

// Helpers of the command line and the tests.
// A request by numbers (kind 0) or by dates "YYYY-MM-DD" (kind 1, from at
// 00:00:00, to at 23:59:59, reportrequest.h); false for a date that is not
// one.
[[nodiscard]] bool RequestByNumbers(ReportRequest& request, int from, int to, bool detailed);
[[nodiscard]] bool RequestByDates(ReportRequest& request, const wxString& from, const wxString& to,
                                  bool detailed);
// "YYYY-MM-DD HH:MM:SS" local time; invalid when it is not one.
wxDateTime ParseNow(const wxString& text);
// Flags: a number (decimal or 0x...) or FLAG_ names joined by "," or "|";
// false for an unknown name.
[[nodiscard]] bool ParseFlags(const wxString& text, uint32_t& flags);
// The entry of a catalogue (devices.jz, not verified here, or a ".json"
// source) whose devName is `name` (and whose connection is `connection`
// when not empty).
[[nodiscard]] bool FindCatalogEntry(const wxString& catalogPath, const wxString& name,
                                    const wxString& connection, DeviceDesc& entry, wxString& error);

// The command line's choice of data file, device and report, shared by the
// development tools that run reports:
//   --data FILE (--class NAME [--flags FLAGS] | --catalog FILE --device NAME
//   [--connection C]) (--numbers FROM TO | --dates FROM TO) [--detailed]
//   [--now "YYYY-MM-DD HH:MM:SS"]
class RunArguments {
 public:
  enum class Take { kTaken, kNotMine, kMissingValue };
  // Takes argv[i], and the values after it (advancing i past them), when it
  // is one of the options above; kNotMine leaves i as it was.
  Take TakeArgument(int argc, char** argv, int& i);
  // The run the taken options ask for; false with `error`, a usage text,
  // when they do not make one.
  [[nodiscard]] bool Complete(RunOptions& options, std::string& error) const;

 private:
  wxString dataPath_, className_, catalog_, deviceName_, connection_, flagsText_, now_;
  wxString fromText_, toText_;
  bool byDates_ = false, byNumbers_ = false, detailed_ = false;
};
