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
// which), 2 for a wrong command line or a file that the program does not
// take, whose message (the program's) goes to standard error.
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

  RunArguments arguments;
  bool timed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    switch (arguments.TakeArgument(argc, argv, i)) {
      case RunArguments::Take::kTaken:
        continue;
      case RunArguments::Take::kMissingValue:
        return Usage(("missing value after " + arg).c_str());
      case RunArguments::Take::kNotMine:
        break;
    }
    if (arg == "--time") {
      timed = true;
    } else {
      return Usage(("unknown argument " + arg).c_str());
    }
  }
  RunOptions options;
  std::string usage;
  if (!arguments.Complete(options, usage)) return Usage(usage.c_str());

  wxString error;
  RunResult result;
  if (!RunReport(options, result, error)) {
    // No usage text: the command line was right, the data were refused.
    std::fprintf(stderr, "merak_report_runner: %s\n", error.utf8_str().data());
    return 2;
  }
  if (timed) std::cerr << "build: " << result.buildMs << " ms\n";
  if (!result.loadWarning.empty()) std::cerr << "warning: " << result.loadWarning.utf8_str().data() << "\n";
  if (!result.notice.empty()) std::cerr << "notice: " << result.notice.utf8_str().data() << "\n";
  std::cout << FormatRunResult(result);
  return 0;
}
