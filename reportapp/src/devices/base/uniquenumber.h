// The check a device's unique number passes before it names a file or a
// directory. Real unique numbers hold letters, digits, blanks and dots
// ("ABC1234567", "ABC.XY"), up to 31 characters.
#pragma once

#include <wx/string.h>

// Longest unique number accepted as a file name.
constexpr size_t kMaxUniqueNumberLength = 31;

// False for an empty text, more than 31 characters, a path separator ('/',
// '\\') or a drive colon, "..", a leading '.', or a control character
// (below 0x20, or 0x7F to 0x9F).
[[nodiscard]] bool IsSafeUniqueNumber(const wxString& uniqueNumber);
