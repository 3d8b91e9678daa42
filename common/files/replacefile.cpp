// Temporary file and rename, with the test seam of SetReplaceFileFault.
#include "replacefile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>

namespace {

std::function<bool(ReplaceFileStep)>& Fault() {
  static std::function<bool(ReplaceFileStep)> fault;
  return fault;
}

bool Injected(ReplaceFileStep step) { return Fault() && Fault()(step); }

}  // namespace

void SetReplaceFileFault(std::function<bool(ReplaceFileStep)> fault) { Fault() = std::move(fault); }

ReplaceFileStatus ReplaceFile(const wxString& path, const std::string& bytes) {
  wxLogNull quiet;
  if (Injected(ReplaceFileStep::kCreate)) return ReplaceFileStatus::kCannotCreate;
  wxFile file;
  const wxString temp = wxFileName::CreateTempFileName(path + ".", &file);
  if (temp.empty() || !file.IsOpened()) {
    if (!temp.empty()) wxRemoveFile(temp);
    return ReplaceFileStatus::kCannotCreate;
  }
  bool ok = !Injected(ReplaceFileStep::kWrite) && file.Write(bytes.data(), bytes.size()) == bytes.size();
  ok = file.Flush() && ok;
  ok = file.Close() && ok;
  if (!ok) {
    wxRemoveFile(temp);
    return ReplaceFileStatus::kWriteFailed;
  }
  // rename(2) replaces the target in one step (no copy fallback); it would
  // also put a file in place of an empty directory, which is refused.
  if (wxDirExists(path) || Injected(ReplaceFileStep::kRename) ||
      std::rename(temp.fn_str(), path.fn_str()) != 0) {
    wxRemoveFile(temp);
    return ReplaceFileStatus::kCannotReplace;
  }
  return ReplaceFileStatus::kOk;
}

bool ReplaceFileContents(const wxString& path, const std::string& bytes) {
  return ReplaceFile(path, bytes) == ReplaceFileStatus::kOk;
}
