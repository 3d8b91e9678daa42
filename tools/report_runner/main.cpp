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
// --help (or -h) prints the usage to standard output and exits with 0.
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

const char kUsage[] =
    "usage: merak_report_runner --data FILE (--class NAME [--flags FLAGS] | --catalog FILE --device NAME"
    " [--connection C]) (--numbers FROM TO | --dates FROM TO) [--detailed] [--now \"YYYY-MM-DD "
    "HH:MM:SS\"] [--time]\n";

int Usage(const char* message) {
  std::fprintf(stderr, "merak_report_runner: %s\n", message);
  std::fputs(kUsage, stderr);
  return 2;
}

// The usage with what each option means, asked for with --help.
int Help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\n"
      "Builds the periodic report of a saved data file as the report program does and prints\n"
      "\"result: N\", the title or the error, and the report lines (UTF-8).\n"
      "\n"
      "  --data FILE          a dump, a plain memory image or a record file, with its .hdr beside it\n"
      "  --class NAME         a device class (DevMurvaQT, DevOraviEJ, DevQuorinO, DevZelka) or a\n"
      "                       catalogue class name (ZELKA_K10, MURVA_QT, ...)\n"
      "  --flags FLAGS        a number (0x800) or FLAG_ names joined by , or |\n"
      "  --catalog FILE       the catalogue (devices.jz or its .json source); the demo one without it\n"
      "  --device NAME        with --catalog: the model by its display name\n"
      "  --connection C       with --device: RS232 or TCP/IP\n"
      "  --numbers FROM TO    the daily reports FROM to TO\n"
      "  --dates FROM TO      the days FROM to TO (YYYY-MM-DD)\n"
      "  --detailed           the detailed (fiscal) report instead of the summary\n"
      "  --now \"YYYY-MM-DD HH:MM:SS\"  the computer's clock for the report (local time)\n"
      "  --time               the time of the report operation on standard error\n"
      "  --help, -h           this text\n"
      "\n"
      "Exit status: 0 when a report was built or refused, 2 for a wrong command line or a file the\n"
      "program does not take (its message on standard error).\n",
      stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return 2;

  RunArguments arguments;
  bool timed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Help();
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
