// A count with the form of the words that agree with it in Polish: one form
// for 1 ("1 anulowany paragon"), one for 2, 3 and 4 and for every number
// whose last two digits are 22-24, 32-34, ... ("3 anulowane paragony",
// "22 bajty"), and one for all others, 0, 5-21 and the teens 12-14 among
// them ("5 anulowanych paragonów", "12 bajtów", "21 bajtów"). Negative
// counts take the form of their absolute value.
#pragma once

#include <wx/string.h>

// The form of the words for `count`: `one`, `few` or `many` (see above).
const wxString& PolishCountForm(long long count, const wxString& one, const wxString& few,
                                const wxString& many);

// The count in "%lld", a blank and PolishCountForm.
wxString PolishCount(long long count, const wxString& one, const wxString& few, const wxString& many);
