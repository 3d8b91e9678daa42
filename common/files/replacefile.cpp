// Temporary file and rename, with the test seam of SetReplaceFileFault.
#include "replacefile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <random>

#ifdef __UNIX__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::function<bool(ReplaceFileStep)>& Fault() {
  static std::function<bool(ReplaceFileStep)> fault;
  return fault;
}

bool Injected(ReplaceFileStep step) { return Fault() && Fault()(step); }

}  // namespace

void SetReplaceFileFault(std::function<bool(ReplaceFileStep)> fault) { Fault() = std::move(fault); }

wxString CreateReplacementFile(const wxString& target, wxFile* file) {
  const wxString prefix = target + ".";
#ifdef __UNIX__
  // Created with 0666 so that the system applies the umask (and a default
  // ACL of the directory) exactly as to any new file; mkstemp's 0600 would
  // hide the file from everyone else once it is renamed into place.
  struct stat existing;
  const bool exists = stat(target.fn_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device entropy;
  std::mt19937 pick(entropy());
  std::uniform_int_distribution<int> index(0, sizeof kChars - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    wxString name = prefix;
    for (int i = 0; i < 6; ++i) name += kChars[index(pick)];
    const bool refused = Injected(ReplaceFileStep::kCreate);
    const int fd = refused ? -1 : open(name.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (!refused && errno == EEXIST) continue;
      return wxString();
    }
    if (exists && (Injected(ReplaceFileStep::kSetMode) || fchmod(fd, existing.st_mode & 07777) != 0)) {
      close(fd);
      unlink(name.fn_str());
      return wxString();
    }
    file->Attach(fd);
    return name;
  }
  return wxString();
#else
  return wxFileName::CreateTempFileName(prefix, file);
#endif
}

ReplaceFileStatus ReplaceFile(const wxString& path, const std::string& bytes) {
  wxLogNull quiet;
  wxFile file;
  const wxString temp = CreateReplacementFile(path, &file);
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
