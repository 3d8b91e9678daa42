// The images compiled into the periodic-report program, looked up by the
// resource names its windows ask for: "frameicon" (32 x 32) and "aaaaaaaaa"
// (16 x 16), the main dialog's window icons.
#pragma once

#include <wx/icon.h>

// The icon of that name; false (and `icon` unchanged) for a name the program
// does not carry.
[[nodiscard]] bool LoadProgramIcon(const char* name, wxIcon* icon);
