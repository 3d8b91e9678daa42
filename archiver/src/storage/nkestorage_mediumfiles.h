// Listing and naming of medium files, shared by the storage sources.
//
// Paths are kept as native byte strings (the file-name encoding of the
// system) while the medium is walked, so that a name that does not convert
// to text is still listed and sorted; they become text only at the storage's
// interface. Letter case is compared in ASCII: medium file names are ASCII.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

namespace nkemedium {

// Text path to the native byte form; empty when it cannot be converted.
std::string NativePath(const wxString& path);
// Native bytes to text; empty when they cannot be converted.
wxString TextPath(const std::string& native);

std::string UpperAscii(std::string text);

// Every regular file whose name ends in ".day" (any letter case) in `dir`
// and, recursively, in its subdirectories, hidden ones included, as full
// native paths in the order the directory listing gives them. Symbolic
// links to directories are not followed (no loops); unreadable directories
// are passed over.
std::vector<std::string> ListDayFiles(const std::string& dir);

// The native path of `name` in `dir`: the exact name when it exists, else
// the entry whose name equals it ignoring ASCII case (the smallest such name
// when there are several). Empty when there is none.
std::string FindNoCase(const std::string& dir, const std::string& name);

// `path` with its extension (after the last '.' of the last component)
// replaced by "sig", found ignoring case; empty when there is none.
std::string SignaturePathOf(const std::string& path);

}  // namespace nkemedium
