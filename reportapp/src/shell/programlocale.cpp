// Locale and message catalogue of the periodic-report program.
#include "programlocale.h"

#include <wx/log.h>

const char kProgramCatalogue[] = "dunmarro";
const char kCatalogueDirectory[] = "./locale";

wxLocale* CreateProgramLocale(const wxString& language) {
  wxLocale* locale = new wxLocale;
  // The toolkit warns when the system lacks the language's locale and when
  // a catalogue is missing; neither concerns the user here.
  wxLogNull quiet;
  const wxLanguageInfo* info = wxLocale::FindLanguageInfo(language);
  if (info != nullptr) {
    (void)locale->Init(info->Language, wxLOCALE_LOAD_DEFAULT);
    wxLogDebug("Setting language to: %s", info->CanonicalName);
  } else {
    (void)locale->Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
  }
  wxLocale::AddCatalogLookupPathPrefix(kCatalogueDirectory);
  (void)locale->AddCatalog(kProgramCatalogue);
  return locale;
}
