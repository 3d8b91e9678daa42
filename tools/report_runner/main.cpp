// merak_report_runner: builds the periodic report of a data file as the
// report program does and prints the result code, the title (or the error
// text) and the report lines as UTF-8.
//
//   merak_report_runner --data FILE
//       (--class NAME [--flags FLAGS] | --catalog devices.jz --device NAME [--connection C])
//       (--numbers FROM TO | --dates YYYY-MM-DD YYYY-MM-DD) [--detailed]
//       [--now "YYYY-MM-DD HH:MM:SS"] [--time]
//
// --class names a device class (DevMurvaQT, DevOraviEJ, DevQuorinO, DevZelka)
// or a catalogue class name, looked up in --catalog or else in the demo
// catalogue. --time prints the time of the report operation alone
// ("build: N ms") to standard error.
//
// What the load said of the file (a header file left out) goes to standard
// error as "warning: <text>", and what a built report said of the data (damage
// it prints around) as "notice: <text>".
//
// Exit status: 0 when a report was built or refused (the result line says
// which), 2 for a wrong command line or a file that does not load.
#include "reportrunner.h"

#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

int Usage(const char* message) {
  std::fprintf(stderr, "merak_report_runner: %s\n", message);
  std::fprintf(
      stderr,
      "usage: merak_report_runner --data FILE (--class NAME [--flags FLAGS] | --catalog FILE --device NAME"
      " [--connection C]) (--numbers FROM TO | --dates FROM TO) [--detailed] [--now \"YYYY-MM-DD "
      "HH:MM:SS\"] [--time]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return 2;

  RunOptions options;
  wxString catalog, deviceName, connection, flagsText, now;
  wxString fromText, toText;
  bool byDates = false, byNumbers = false, detailed = false, timed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&](wxString& out) {
      if (i + 1 >= argc) return false;
      out = wxString::FromUTF8(argv[++i]);
      return true;
    };
    bool ok = true;
    if (arg == "--data") {
      ok = next(options.dataPath);
    } else if (arg == "--class") {
      ok = next(options.device.className);
    } else if (arg == "--flags") {
      ok = next(flagsText);
    } else if (arg == "--catalog") {
      ok = next(catalog);
    } else if (arg == "--device") {
      ok = next(deviceName);
    } else if (arg == "--connection") {
      ok = next(connection);
    } else if (arg == "--numbers" || arg == "--dates") {
      (arg == "--dates" ? byDates : byNumbers) = true;
      ok = next(fromText) && next(toText);
    } else if (arg == "--detailed") {
      detailed = true;
    } else if (arg == "--time") {
      timed = true;
    } else if (arg == "--now") {
      ok = next(now);
    } else {
      return Usage(("unknown argument " + arg).c_str());
    }
    if (!ok) return Usage(("missing value after " + arg).c_str());
  }
  if (options.dataPath.IsEmpty()) return Usage("no --data");
  if (byDates == byNumbers) return Usage("give one of --numbers and --dates");

  wxString error;
  options.catalogPath = catalog;
  if (!catalog.IsEmpty() && !deviceName.IsEmpty()) {
    if (!FindCatalogEntry(catalog, deviceName, connection, options.device, error))
      return Usage(error.utf8_str().data());
  } else if (options.device.className.IsEmpty()) {
    return Usage("give --class or --catalog with --device");
  }
  if (!flagsText.IsEmpty() && !ParseFlags(flagsText, options.device.flags))
    return Usage("unknown flag in --flags");
  if (byNumbers) {
    long from = 0, to = 0;
    if (!fromText.ToLong(&from) || !toText.ToLong(&to)) return Usage("--numbers takes two whole numbers");
    (void)RequestByNumbers(options.request, static_cast<int>(from), static_cast<int>(to), detailed);
  } else if (!RequestByDates(options.request, fromText, toText, detailed)) {
    return Usage("--dates takes two dates YYYY-MM-DD");
  }
  if (!now.IsEmpty()) {
    options.now = ParseNow(now);
    if (!options.now.IsValid()) return Usage("--now takes \"YYYY-MM-DD HH:MM:SS\"");
  }

  RunResult result;
  if (!RunReport(options, result, error)) return Usage(error.utf8_str().data());
  if (timed) std::cerr << "build: " << result.buildMs << " ms\n";
  if (!result.loadWarning.empty()) std::cerr << "warning: " << result.loadWarning.utf8_str().data() << "\n";
  if (!result.notice.empty()) std::cerr << "notice: " << result.notice.utf8_str().data() << "\n";
  std::cout << FormatRunResult(result);
  return 0;
}
