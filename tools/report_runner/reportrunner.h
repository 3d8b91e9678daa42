// The report runner: builds the periodic report of a data file through the
// device's report operation, with "now" fixed, for developers and for the
// golden-report tests. Data files come in through ReportSource: one source
// per kind of device class, chosen by the class name of the catalogue entry,
// so further kinds (record files) plug in with RegisterReportSource.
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

#include <functional>
#include <memory>
#include <string>

// One loaded data file of one device class.
class ReportSource {
 public:
  virtual ~ReportSource() = default;
  // Loads the file (and what lies beside it); false with `error` set.
  [[nodiscard]] virtual bool Load(const wxString& path, wxString& error) = 0;
  // The device's report operation: 0 with `lines` replaced by the report,
  // or -9 with `errorText` set.
  [[nodiscard]] virtual int BuildReport(wxArrayString& lines, ReportRequest& request,
                                        wxString& errorText) = 0;
};

using ReportSourceFactory = std::function<std::unique_ptr<ReportSource>(const DeviceDesc& device)>;

// Makes `factory` serve the catalogue class `className` (replacing an
// earlier one). The image classes DevMurvaQT, DevOraviEJ and DevQuorinO and
// the record-reading classes DevZelka and ZELKA_K10 (record files, .fm) are
// registered from the start.
void RegisterReportSource(const wxString& className, ReportSourceFactory factory);
// The source of a device class; null for a class no source serves.
std::unique_ptr<ReportSource> MakeReportSource(const DeviceDesc& device);

struct RunOptions {
  wxString dataPath;
  DeviceDesc device;
  ReportRequest request;  // kind, detailed, dates or numbers as the dialog fills them
  wxDateTime now;         // fixed "now"; invalid leaves the clock alone
};

struct RunResult {
  int code = 0;  // the report operation's result: 0 or -9
  wxString errorText;
  wxString title;
  wxArrayString lines;
  uint64_t buildMs = 0;  // time of the report operation alone
};

// Loads the file and builds the report. False (with `error`) when the run
// could not start: no source for the class, or the file did not load.
[[nodiscard]] bool RunReport(RunOptions options, RunResult& result, wxString& error);

// The printed form of a result.
std::string FormatRunResult(const RunResult& result);

// Helpers of the command line and the tests.
// A request by numbers (kind 0) or by dates "YYYY-MM-DD" (kind 1, from at
// 00:00:00, to at 23:59:59); false for a date that is not one.
[[nodiscard]] bool RequestByNumbers(ReportRequest& request, int from, int to, bool detailed);
[[nodiscard]] bool RequestByDates(ReportRequest& request, const wxString& from, const wxString& to,
                                  bool detailed);
// "YYYY-MM-DD HH:MM:SS" local time; invalid when it is not one.
wxDateTime ParseNow(const wxString& text);
// Flags: a number (decimal or 0x...) or FLAG_ names joined by "," or "|";
// false for an unknown name.
[[nodiscard]] bool ParseFlags(const wxString& text, uint32_t& flags);
// The entry of a signed catalogue (devices.jz, not verified here) whose
// devName is `name` (and whose connection is `connection` when not empty).
[[nodiscard]] bool FindCatalogEntry(const wxString& catalogPath, const wxString& name,
                                    const wxString& connection, DeviceDesc& entry, wxString& error);
