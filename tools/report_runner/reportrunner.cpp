// The report runner (see reportrunner.h).
#include "reportrunner.h"

#include "clock.h"
#include "datafile.h"
#include "daterecord.h"
#include "devicecatalog.h"
#include "devicefactory.h"
#include "utf8text.h"

#include <wx/ffile.h>
#include <wx/tokenzr.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// A catalogue file: devices.jz, or the JSON source when the name ends in
// ".json".
bool ReadCatalogue(const wxString& path, DeviceCatalog& catalog) {
  if (!path.Lower().EndsWith(".json")) return catalog.ReadDeviceCatalog(path);
  wxFFile file(path, "rb");
  wxString text;
  return file.IsOpened() && file.ReadAll(&text, wxConvUTF8) &&
         catalog.ParseDeviceCatalog(text.utf8_str().data());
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

bool ParseDay(const wxString& text, CalendarDay& day) {
  long y = 0, m = 0, d = 0;
  wxStringTokenizer parts(text, "-");
  if (parts.CountTokens() != 3) return false;
  if (!parts.GetNextToken().ToLong(&y) || !parts.GetNextToken().ToLong(&m) ||
      !parts.GetNextToken().ToLong(&d))
    return false;
  day = CalendarDay{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
  return true;
}

// The catalogue `catalogPath` names (empty: the demo catalogue) into
// `catalog`, and the device class its groups give the catalogue className
// `className`; false with `error` when it cannot be read or no group holds
// the className.
bool ResolveInCatalogue(const wxString& className, const wxString& catalogPath, DeviceCatalog& catalog,
                        wxString& deviceClass, wxString& error) {
  const wxString path = catalogPath.empty() ? wxString(MERAK_DEMO_CATALOGUE) : catalogPath;
  if (!ReadCatalogue(path, catalog)) {
    error = "cannot read the catalogue " + path;
    return false;
  }
  deviceClass = DeviceClassInCatalogue(catalog.m_catalogue, className);
  if (deviceClass.empty()) {
    error = "no device class for \"" + className + "\" in the catalogue " + path;
    return false;
  }
  return true;
}

}  // namespace

bool ResolveDeviceClass(const wxString& className, const wxString& catalogPath, wxString& deviceClass,
                        wxString& error) {
  if (IsDeviceClass(className)) {
    deviceClass = className;
    return true;
  }
  DeviceCatalog catalog;
  return ResolveInCatalogue(className, catalogPath, catalog, deviceClass, error);
}

bool RunReport(RunOptions options, RunResult& result, wxString& error) {
  // A bare device class names a device of no catalogue, whose dumps carry
  // that class name. A catalogue className gives a device that knows the
  // catalogue's classes: the dumps of the other families in it, and those
  // of no family, are refused, as in the program.
  std::unique_ptr<BaseDevice> device;
  if (IsDeviceClass(options.device.className)) {
    device = CreateDevice(options.device.className, options.device, DeviceMode::kFile, error);
  } else {
    DeviceCatalog catalog;
    wxString deviceClass;
    if (!ResolveInCatalogue(options.device.className, options.catalogPath, catalog, deviceClass, error))
      return false;
    device = CreateCatalogueDevice(catalog.m_catalogue, options.device, DeviceMode::kFile, error);
  }
  if (!device) return false;
  SavedDataLoad load;
  if (!LoadDataFile(*device, options.device, options.dataPath, load, error)) return false;
  const FixedClock clock(options.now);
  result = RunResult();
  result.uniqueNumber = load.uniqueNumber;
  result.loadWarning = load.warning;
  const uint64_t start = TickCountMs();
  const auto started = std::chrono::steady_clock::now();
  result.code = device->BuildReport(&result.lines, &options.request);
  result.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  result.buildMs = TickCountMs() - start;
  if (result.code == 0) {
    result.title = options.request.title;
    result.notice = options.request.damageNotice;
  } else {
    result.errorText = device->GetErrorText();
  }
  return true;
}

namespace {

// Appends `text` in UTF-8 and a "\n"; false for a character that has no
// UTF-8 form (a surrogate or a value beyond U+10FFFF).
bool AppendUtf8Line(std::string& out, const wxString& text) {
  std::string line;
  if (!ToUtf8(text, line)) return false;
  out += line;
  out += '\n';
  return true;
}

// The same text through the toolkit's converter (which gives nothing at all
// for a text with a character that has no UTF-8 form).
std::string FormatThroughToolkit(const RunResult& result) {
  wxString text = wxString::Format("result: %d\n", result.code);
  if (result.code == 0)
    text += "title: " + result.title + "\n";
  else
    text += "error: " + result.errorText + "\n";
  for (const wxString& line : result.lines) text += line + "\n";
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

}  // namespace

std::string FormatRunResult(const RunResult& result) {
  // Encoded line by line straight into the output: a full memory's report
  // is some 100000 lines.
  size_t size = 64;
  for (const wxString& line : result.lines) size += line.length() + 1;
  std::string out;
  out.reserve(size + size / 4);
  out += "result: " + std::to_string(result.code) + "\n";
  out += result.code == 0 ? "title: " : "error: ";
  bool encoded = AppendUtf8Line(out, result.code == 0 ? result.title : result.errorText);
  for (size_t i = 0; encoded && i < result.lines.GetCount(); ++i)
    encoded = AppendUtf8Line(out, result.lines[i]);
  return encoded ? out : FormatThroughToolkit(result);
}

bool RequestByNumbers(ReportRequest& request, int from, int to, bool detailed) {
  request = ::RequestByNumbers(from, to, detailed);
  return true;
}

bool RequestByDates(ReportRequest& request, const wxString& from, const wxString& to, bool detailed) {
  CalendarDay first, last;
  return ParseDay(from, first) && ParseDay(to, last) && ::RequestByDates(request, first, last, detailed);
}

wxDateTime ParseNow(const wxString& text) {
  wxDateTime when;
  wxString::const_iterator end;
  if (!when.ParseFormat(text, "%Y-%m-%d %H:%M:%S", &end) || end != text.end()) return wxDateTime();
  return when;
}

bool ParseFlags(const wxString& text, uint32_t& flags) { return DeviceFlagsFromText(text, flags); }

bool FindCatalogEntry(const wxString& catalogPath, const wxString& name, const wxString& connection,
                      DeviceDesc& entry, wxString& error) {
  DeviceCatalog catalog;
  if (!ReadCatalogue(catalogPath, catalog)) {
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

RunArguments::Take RunArguments::TakeArgument(int argc, char** argv, int& i) {
  const std::string arg = argv[i];
  int at = i;
  const auto next = [&](wxString& out) {
    if (at + 1 >= argc) return false;
    out = wxString::FromUTF8(argv[++at]);
    return true;
  };
  bool ok = true;
  if (arg == "--data") {
    ok = next(dataPath_);
  } else if (arg == "--class") {
    ok = next(className_);
  } else if (arg == "--flags") {
    ok = next(flagsText_);
  } else if (arg == "--catalog") {
    ok = next(catalog_);
  } else if (arg == "--device") {
    ok = next(deviceName_);
  } else if (arg == "--connection") {
    ok = next(connection_);
  } else if (arg == "--numbers" || arg == "--dates") {
    (arg == "--dates" ? byDates_ : byNumbers_) = true;
    ok = next(fromText_) && next(toText_);
  } else if (arg == "--detailed") {
    detailed_ = true;
  } else if (arg == "--now") {
    ok = next(now_);
  } else {
    return Take::kNotMine;
  }
  if (!ok) return Take::kMissingValue;
  i = at;
  return Take::kTaken;
}

bool RunArguments::Complete(RunOptions& options, std::string& error) const {
  const auto refuse = [&error](const std::string& text) {
    error = text;
    return false;
  };
  if (dataPath_.IsEmpty()) return refuse("no --data");
  if (byDates_ == byNumbers_) return refuse("give one of --numbers and --dates");
  options.dataPath = dataPath_;
  options.device.className = className_;
  options.catalogPath = catalog_;
  wxString found;
  if (!catalog_.IsEmpty() && !deviceName_.IsEmpty()) {
    if (!FindCatalogEntry(catalog_, deviceName_, connection_, options.device, found))
      return refuse(found.utf8_str().data());
  } else if (className_.IsEmpty()) {
    return refuse("give --class or --catalog with --device");
  }
  if (!flagsText_.IsEmpty() && !ParseFlags(flagsText_, options.device.flags))
    return refuse("unknown flag in --flags");
  if (byNumbers_) {
    long from = 0, to = 0;
    if (!fromText_.ToLong(&from) || !toText_.ToLong(&to)) return refuse("--numbers takes two whole numbers");
    (void)RequestByNumbers(options.request, static_cast<int>(from), static_cast<int>(to), detailed_);
  } else if (!RequestByDates(options.request, fromText_, toText_, detailed_)) {
    return refuse("--dates takes two dates YYYY-MM-DD");
  }
  if (!now_.IsEmpty()) {
    options.now = ParseNow(now_);
    if (!options.now.IsValid()) return refuse("--now takes \"YYYY-MM-DD HH:MM:SS\"");
  }
  return true;
}
