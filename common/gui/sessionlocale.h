// The locale of the desktop session, for a program that chooses no
// language of its own: the toolkit's texts (file selectors, print dialog,
// print preview, calendars) and its date forms follow the session's
// LANG / LC_* / LANGUAGE as every other program of the desktop does, with
// the toolkit's message catalogue in that language. Where the system lacks
// the session's locale nothing changes (the C locale, the toolkit's English
// texts), silently: no log message, no box.
//
// In either case the C library's number conversions stay in the C locale:
// numbers that a program writes with printf-style formatting into HTML,
// PDF or report text never get a decimal comma.
#pragma once

#include <wx/string.h>

// Returns whether the session's locale was taken.
bool UseSessionLocale();

class wxLocale;

// The locale of a program whose texts are all in one language (`language`,
// as "pl_PL"): the toolkit's texts and date forms in that language whatever
// the session's, so that no window shows two languages, where the system
// has the language's locale (the toolkit's message catalogue with it, and
// the language first in the environment's LANGUAGE, from which GLib takes
// the language of the texts it looks up itself, such as the file
// selector's names of file types); the C library's number conversions stay
// in the C locale. Null, with nothing
// changed, where the system lacks it (silently). The caller keeps the
// object for the program's life.
wxLocale* UseProgramLanguage(const wxString& language);
