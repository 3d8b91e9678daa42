// The report runner (see reportrunner.h).
#include "reportrunner.h"

#include "clock.h"
#include "daterecord.h"
#include "devicecatalog.h"

#include <wx/tokenzr.h>

#include <map>

std::unique_ptr<ReportSource> MakeImageFileSource(const DeviceDesc& device);
std::unique_ptr<ReportSource> MakeRecordFileSource(const DeviceDesc& device);

namespace {

std::map<wxString, ReportSourceFactory>& Sources() {
  static std::map<wxString, ReportSourceFactory> sources{
      {"DevMurvaQT", MakeImageFileSource},
      {"DevOraviEJ", MakeImageFileSource},
      {"DevQuorinO", MakeImageFileSource},
      // The record-reading device, by its class and its catalogue name.
      {"DevZelka", MakeRecordFileSource},
      {"ZELKA_K10", MakeRecordFileSource},
  };
  return sources;
}

// Restores the clock when the run ends.
struct FixedClock {
  explicit FixedClock(const wxDateTime& now) : fixed(now.IsValid()) {
    if (fixed) ClockSetFixed(now);
  }
  ~FixedClock() {
    if (fixed) ClockReset();
  }
  bool fixed;
};

bool ParseDay(const wxString& text, int& year, int& month, int& day) {
  long y = 0, m = 0, d = 0;
  wxStringTokenizer parts(text, "-");
  if (parts.CountTokens() != 3) return false;
  if (!parts.GetNextToken().ToLong(&y) || !parts.GetNextToken().ToLong(&m) ||
      !parts.GetNextToken().ToLong(&d))
    return false;
  year = static_cast<int>(y);
  month = static_cast<int>(m);
  day = static_cast<int>(d);
  return true;
}

}  // namespace

void RegisterReportSource(const wxString& className, ReportSourceFactory factory) {
  Sources()[className] = std::move(factory);
}

std::unique_ptr<ReportSource> MakeReportSource(const DeviceDesc& device) {
  const auto found = Sources().find(device.className);
  if (found == Sources().end()) return nullptr;
  return found->second(device);
}

bool RunReport(RunOptions options, RunResult& result, wxString& error) {
  std::unique_ptr<ReportSource> source = MakeReportSource(options.device);
  if (!source) {
    error = "no report source for the device class \"" + options.device.className + "\"";
    return false;
  }
  if (!source->Load(options.dataPath, error)) return false;
  const FixedClock clock(options.now);
  result = RunResult();
  const uint64_t start = TickCountMs();
  result.code = source->BuildReport(result.lines, options.request, result.errorText);
  result.buildMs = TickCountMs() - start;
  if (result.code == 0) result.title = options.request.title;
  return true;
}

std::string FormatRunResult(const RunResult& result) {
  wxString text = wxString::Format("result: %d\n", result.code);
  if (result.code == 0)
    text += "title: " + result.title + "\n";
  else
    text += "error: " + result.errorText + "\n";
  for (const wxString& line : result.lines) text += line + "\n";
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

bool RequestByNumbers(ReportRequest& request, int from, int to, bool detailed) {
  request = ReportRequest();
  request.kind = 0;
  request.detailed = detailed ? 1 : 0;
  request.fromNumber = from;
  request.toNumber = to;
  return true;
}

bool RequestByDates(ReportRequest& request, const wxString& from, const wxString& to, bool detailed) {
  request = ReportRequest();
  request.kind = 1;
  request.detailed = detailed ? 1 : 0;
  int y = 0, m = 0, d = 0;
  if (!ParseDay(from, y, m, d) || !request.from.SetFields(y, m - 1, d, 0, 0, 0)) return false;
  if (!ParseDay(to, y, m, d) || !request.to.SetFields(y, m - 1, d, 23, 59, 59)) return false;
  return true;
}

wxDateTime ParseNow(const wxString& text) {
  wxDateTime when;
  wxString::const_iterator end;
  if (!when.ParseFormat(text, "%Y-%m-%d %H:%M:%S", &end) || end != text.end()) return wxDateTime();
  return when;
}

bool ParseFlags(const wxString& text, uint32_t& flags) {
  flags = 0;
  unsigned long number = 0;
  if (text.ToULong(&number, 0)) {
    flags = static_cast<uint32_t>(number);
    return true;
  }
  wxStringTokenizer names(text, ",| ", wxTOKEN_STRTOK);
  while (names.HasMoreTokens()) {
    const uint32_t bit = DeviceFlagFromName(std::string(names.GetNextToken().utf8_str()));
    if (bit == 0) return false;
    flags |= bit;
  }
  return true;
}

bool FindCatalogEntry(const wxString& catalogPath, const wxString& name, const wxString& connection,
                      DeviceDesc& entry, wxString& error) {
  DeviceCatalog catalog;
  if (!catalog.ReadDeviceCatalog(catalogPath)) {
    error = "cannot read the catalogue " + catalogPath;
    return false;
  }
  for (const auto& group : catalog.m_catalogue) {
    for (const DeviceDesc& device : group.second) {
      if (device.devName != name) continue;
      if (!connection.IsEmpty() && device.connection != connection) continue;
      entry = device;
      return true;
    }
  }
  error = "no catalogue entry \"" + name + "\"";
  return false;
}
