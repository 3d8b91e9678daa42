// Start-up of the periodic-report program (see droapp.h).
#include "droapp.h"

#include "dunmarromaindialog.h"
#include "fileversion.h"
#include "makerbinding.h"
#include "makerlibbox.h"
#include "programlocale.h"
#include "programlog.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

wxIMPLEMENT_APP_NO_MAIN(DunmarROApp);

bool DunmarROApp::OnInit() {
  // The version of the program file; when it cannot be read the words stay
  // 0 and the version label shows 0.00 (Build 0, ...) without a caps version.
  (void)ReadFileVersion(wxStandardPaths::Get().GetExecutablePath(), &m_fileVersionMS, &m_fileVersionLS);

  // Only errors and warnings may reach a box; every lesser log message goes
  // to standard error.
  delete wxLog::SetActiveTarget(new ProgramLog(new wxLogGui, stderr));

  m_locale = nullptr;
  SetLanguage("pl_PL");
  wxInitAllImageHandlers();

  // A maker library that cannot be bound is told in a box before the
  // binding ends the program.
  SetMakerLibraryFatalReporter(ShowMakerLibraryFatalBox);

  DunmarROMainDialog* dialog = new DunmarROMainDialog(nullptr, m_prompt, m_fileVersionMS, m_fileVersionLS);
  dialog->Show();
  return true;
}

int DunmarROApp::OnExit() {
  const int code = wxApp::OnExit();
  delete m_locale;
  m_locale = nullptr;
  return code;
}

void DunmarROApp::SetLanguage(const wxString& language) {
  delete m_locale;
  m_locale = CreateProgramLocale(language);
}
