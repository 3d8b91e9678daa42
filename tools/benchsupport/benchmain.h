// The start and end of a benchmark that drives windows: its wxApp made,
// the toolkit started without command-line options of its own, the log
// written to standard error, `run` called with the benchmark's own
// arguments, and the toolkit closed. Returns run's status, or 1 when the
// toolkit does not start (no display).
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

namespace bench {

template <typename App, typename Run>
int RunWindows(const char* name, int argc, char** argv, Run run) {
  wxApp::SetInstance(new App);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) {
    std::fprintf(stderr, "%s: the toolkit did not start (no display?)\n", name);
    return 1;
  }
  wxTheApp->CallOnInit();
  delete wxLog::SetActiveTarget(new wxLogStderr);
  const int rc = run(argc, argv);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}

}  // namespace bench
