// merak_archive_report: the command-line entry (see archivereport.h).
#include "archivereport.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) {
    std::fprintf(stderr, "merak_archive_report: wxWidgets did not start\n");
    return kUsageError;
  }
  // Log messages go to standard error; the replaced target is returned by SetActiveTarget and
  // deleted here.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  // Skips argv[0], since RunArchiveReport takes the arguments without the program name.
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ArchiveReportRun run = RunArchiveReport(args);
  // Nothing is printed until the run ends; the report goes to stdout, then the messages to stderr.
  std::fwrite(run.out.data(), 1, run.out.size(), stdout);
  std::fwrite(run.err.data(), 1, run.err.size(), stderr);
  return run.exitCode;
}
