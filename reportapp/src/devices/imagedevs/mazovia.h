// Text in the Mazovia code page, as the second protocol family's devices
// send their header.
#pragma once

#include <wx/string.h>

// NUL-terminated Mazovia text to a toolkit string: bytes below 0x80 are
// taken unchanged, the 18 Polish letters of Mazovia are mapped to their
// Windows-1250 codes, and every byte of 0x80 or above is then read as
// Windows-1250. A null text gives the empty string.
wxString MazoviaToText(const char* text);
