// The program's reporter for a maker library that cannot be bound: the
// binding (makerbinding.h) calls it with "Błąd krytyczny ładowania
// biblioteki <file>, aplikacja nie może kontynuować pracy" and then ends
// the process with exit code 1.
#pragma once

#include <wx/string.h>

// Shows `message` in a box titled "Błąd" with an OK button and the error
// icon, without a parent window, and returns when it is closed.
void ShowMakerLibraryFatalBox(const wxString& message);
