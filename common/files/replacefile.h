// Writing a file that the program rewrites: the new content goes to a
// temporary file beside the target, which is then renamed over it, so a
// failed write never loses the earlier file. The file in place keeps the
// permission bits the target had; a new target gets those of any newly
// created file (0666 less the umask), so a report saved for others stays
// readable by them.
//
// Test seam: SetReplaceFileFault makes a chosen step fail as a real failure
// would (file-permission bits do not stop a test run as root).
#pragma once

#include <wx/string.h>

class wxFile;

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

// The temporary file of ReplaceFile: a new, empty file to be renamed over
// `target` once written, named `target` + "." + six random letters and
// digits, created exclusively and open for writing in `file`. Its
// permission bits are those of `target` when it exists, otherwise those of
// a newly created file. The path, or "" when no file could be made (nothing
// is left behind).
wxString CreateReplacementFile(const wxString& target, wxFile* file);

// The steps of ReplaceFile, in order: creating the temporary file, giving
// it the mode of the file it replaces (only when there is one), writing it,
// renaming it over the target.
enum class ReplaceFileStep { kCreate, kSetMode, kWrite, kRename };
// When set, asked before every step that is taken (kCreate at each attempt
// to create the temporary file); true makes that step fail as the system
// call would. An empty
// function (the default) injects nothing. For tests only; not thread-safe.
void SetReplaceFileFault(std::function<bool(ReplaceFileStep)> fault);
