// The check a unique number read from a medium, a device or a data file
// passes before it names a file or a directory. Real unique numbers hold
// letters, digits, blanks and dots ("ABC1234567", "ABC.XY"), up to 31
// characters. "registry" is reserved: the archive's registry is
// cache/registry.sq3 beside the registers' cache/<unique number>.sq1 to .sq3,
// so a register of that name would write into the registry and deleting it
// would delete the registry.
#pragma once

#include <wx/string.h>

#include <cstddef>

// Longest unique number accepted as a file name.
constexpr size_t kMaxUniqueNumberLength = 31;
// The name no unique number may take, in any letter case.
constexpr const char* kReservedUniqueNumber = "registry";

// False for an empty text, more than 31 characters, a path separator ('/',
// '\\') or a drive colon, "..", a leading '.', a control character (below
// 0x20, or 0x7F to 0x9F), or the reserved name in any letter case.
[[nodiscard]] bool IsSafeUniqueNumber(const wxString& uniqueNumber);
