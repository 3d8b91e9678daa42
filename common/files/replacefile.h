// Writing a file that the program rewrites: the new content goes to a
// temporary file beside the target, which is then renamed over it, so a
// failed write never loses the earlier file.
//
// Test seam: SetReplaceFileFault makes a chosen step fail as a real failure
// would (file-permission bits do not stop a test run as root).
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>

enum class ReplaceFileStatus {
  kOk = 0,
  kCannotCreate,   // no temporary file could be made beside the target
  kWriteFailed,    // writing, flushing or closing the temporary file failed
  kCannotReplace,  // the temporary file could not be renamed over the target
};

// Replaces (or creates) `path` with `bytes`. On any failure the earlier file
// is untouched and the temporary file removed.
[[nodiscard]] ReplaceFileStatus ReplaceFile(const wxString& path, const std::string& bytes);
// The same, true for kOk.
[[nodiscard]] bool ReplaceFileContents(const wxString& path, const std::string& bytes);

// The steps of ReplaceFile, in order.
enum class ReplaceFileStep { kCreate, kWrite, kRename };
// When set, asked before every step; true makes that step fail. An empty
// function (the default) injects nothing. For tests only; not thread-safe.
void SetReplaceFileFault(std::function<bool(ReplaceFileStep)> fault);
