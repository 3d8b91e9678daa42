// The desktop session's locale for the toolkit (see sessionlocale.h).
#include "sessionlocale.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>
#include <wx/uilocale.h>
#include <wx/utils.h>

#include <clocale>

bool UseSessionLocale() {
  wxLogNull quiet;
  if (!wxUILocale::UseDefault()) return false;
  // The language of the toolkit's catalogue comes from the same session
  // variables; the translations object is the toolkit's to delete.
  wxTranslations* translations = new wxTranslations;
  wxTranslations::Set(translations);
  (void)translations->AddStdCatalog();
  std::setlocale(LC_NUMERIC, "C");
  return true;
}

wxLocale* UseProgramLanguage(const wxString& language) {
  wxLogNull quiet;
  const wxLanguageInfo* info = wxLocale::FindLanguageInfo(language);
  if (info == nullptr) return nullptr;
  wxLocale* locale = new wxLocale;
  if (!locale->Init(info->Language, wxLOCALE_LOAD_DEFAULT)) {
    // Deleting it puts back the locale it found.
    delete locale;
    return nullptr;
  }
  // GLib takes its list of languages from the environment (LANGUAGE,
  // LC_ALL, LC_MESSAGES, LANG), not from the process's locale, and through
  // it the texts it finds by language: the file selector's names of file
  // types ("Nieznany typ") come from the system's file-type database so.
  // Without it they follow the session ("unknown" in the C locale) beside
  // the toolkit's Polish. gettext reads LANGUAGE too: it names the
  // locale's own language, so the catalogues stay as they are.
  wxSetEnv("LANGUAGE", info->CanonicalName);
  std::setlocale(LC_NUMERIC, "C");
  return locale;
}
