// The periodic-report program's application object. Its start is short: the
// program file's version, the Polish message catalogue, the image handlers,
// the box for a maker library that cannot be bound, and the main dialog,
// shown modeless; the dialog's initialisation then checks and reads the
// signed installation data. No log file (lesser log messages go to standard
// error, programlog.h), no configuration, no arguments.
//
// The run ends when the main dialog, the only top-level window, is
// destroyed after a confirmed close (exit code 0); earlier ends are the
// dialog's start checks (18, 19) and a maker library that cannot be bound
// (1).
#pragma once

#include "guiprompt.h"

#include <wx/app.h>
#include <wx/intl.h>

#include <cstdint>

class DunmarROApp : public wxApp {
 public:
  // The start sequence; always true (a failed start check ends the process
  // from the dialog).
  bool OnInit() override;
  // The toolkit's default exit, then the locale object is released.
  int OnExit() override;

  // Replaces m_locale by a new locale for `language` ("pl_PL") with the
  // program's catalogue (programlocale.h).
  void SetLanguage(const wxString& language);

  wxLocale* m_locale = nullptr;  // owned; null before the first SetLanguage
  // The program file's version: first part in the high and second in the
  // low 16 bits of the most significant word, third and fourth (the build)
  // in the least significant word. 0 until read.
  uint32_t m_fileVersionMS = 0;
  uint32_t m_fileVersionLS = 0;

 private:
  // Every box of the main dialog; lives as long as the application.
  GuiPrompt m_prompt;
};

wxDECLARE_APP(DunmarROApp);
