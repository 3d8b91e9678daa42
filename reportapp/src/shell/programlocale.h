// The language of the periodic-report program's windows: the toolkit's
// locale for a language plus the program's message catalogue "dunmarro",
// looked up under "./locale" of the working directory
// (./locale/<lang>/LC_MESSAGES/dunmarro.mo or ./locale/<lang>/dunmarro.mo,
// <lang> as "pl_PL" or "pl"). Every text of the program is Polish already
// and passes through the catalogue only as a translation lookup, so neither
// a system without that locale nor a missing catalogue is an error: both
// are silent (no log message, no box) and the texts stay as written.
#pragma once

#include <wx/intl.h>

// A new locale object (owned by the caller) for `language` ("pl_PL"), or
// for the system's default language when the toolkit does not know the
// name, with the toolkit's own catalogue and "dunmarro" added.
wxLocale* CreateProgramLocale(const wxString& language);

// The catalogue's name and the directory searched for it.
extern const char kProgramCatalogue[];
extern const char kCatalogueDirectory[];
