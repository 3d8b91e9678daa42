// The archiver's application object. It lives for the whole run and hands
// the main window the brand, the configuration object (which it keeps
// owning) and the prompt, then the version text for the about box.
//
// States: not started -> log open (or the toolkit's default logging) ->
// language taken (Polish, or the session's) ->
// installation data checked -> configuration open -> main window shown ->
// event loop -> OnExit (log closed, configuration written and deleted).
// A failed check of the installation data ends the process at once with
// exit code 18 (signature) or 19 (content), after a "Błąd krytyczny" box.
#pragma once

#include "guiprompt.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <cstdio>
#include <memory>

// Exit codes of a failed start.
constexpr int kExitBadSignature = 18;
constexpr int kExitBadInstallData = 19;

class DunmarNKEApp : public wxApp {
 public:
  DunmarNKEApp() = default;
  ~DunmarNKEApp() override;

  // The start-up sequence; true when the main window is up. Does not return
  // when the installation data fail their checks.
  bool OnInit() override;
  // Closes the log file and deletes the configuration object (which writes
  // pending changes to its file), then the toolkit's default exit.
  int OnExit() override;

  // Reads caps.jz of the working directory into `version` and `brand`.
  [[nodiscard]] bool ReadCapsFile();

  // The configuration file's name for a brand: the brand in lower case
  // followed by "nke.cfg"; a path separator in the brand becomes "_" so the
  // file always lies in the working directory.
  static wxString ConfigFileName(const wxString& brand);

  FILE* logFile = nullptr;           // ./applog.log, truncated at start; null when it did not open
  wxFileConfig* config = nullptr;    // owned; null until created
  wxString version;                  // "version" of caps.jz
  wxString brand;                    // "brand" of caps.jz; "DUNMAR" when that is empty
  GuiPrompt prompt;                  // the boxes and selectors of every window
  std::unique_ptr<wxLocale> locale;  // the Polish locale; null where the system lacks it
};

wxDECLARE_APP(DunmarNKEApp);
