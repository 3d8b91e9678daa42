// Writing a file that the program rewrites: the new content goes to a
// temporary file beside the target, which is then renamed over it, so a
// failed write never loses the earlier file.
#pragma once

#include <wx/string.h>

#include <string>

// Replaces (or creates) `path` with `bytes`. False when the temporary file
// cannot be created, written or renamed; the earlier file is then untouched
// and the temporary file removed.
[[nodiscard]] bool ReplaceFileContents(const wxString& path, const std::string& bytes);
