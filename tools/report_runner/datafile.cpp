// Loading a data file for the report runner (datafile.h): the program's own
// load (LoadSavedData) of an encrypted dump file (under the default dump
// key), a plain image or a record file, each with its ".hdr" beside it.
//
// Loading a plain image makes the device save an encrypted copy of it beside
// the file it loaded. The runner must not write beside the files it is given,
// so the file and its ".hdr" are copied into a private temporary directory
// (removed after the load; the device keeps its data in memory) and loaded
// from there. A file that is missing, unreadable or longer than any dump
// file is handed to the program's load as it is: the device refuses it
// before reading, so nothing is written.
#include "datafile.h"

#include "dumpfile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>
#include <string>
#include <vector>
namespace {

// Files copied into the temporary directory are at most this long.
constexpr unsigned long long kLongestCopied = kMaxImageLength + kDumpHeaderLength;

// A directory made with mkdtemp, removed with everything in it.
class PrivateDir {
 public:
  PrivateDir() {
    const std::string pattern((wxFileName::GetTempDir() + "/merak_report_runner.XXXXXX").fn_str());
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) path_ = wxString(name.data(), *wxConvFileName);
  }
  ~PrivateDir() {
    if (!path_.empty()) (void)wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
  }
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;
  const wxString& path() const { return path_; }

 private:
  wxString path_;
};

// A regular file of at most kLongestCopied bytes.
bool Copyable(const wxFileName& name) {
  if (!name.FileExists()) return false;
  const wxULongLong size = name.GetSize();
  return size != wxInvalidSize && size.GetValue() <= kLongestCopied;
}

}  // namespace

bool LoadDataFile(BaseDevice& device, const DeviceDesc& entry, const wxString& path, SavedDataLoad& load,
                  wxString& error) {
  wxLogNull quiet;
  const PrivateDir dir;
  const wxFileName given(path);
  wxString loadPath = path;
  if (Copyable(given)) {
    if (dir.path().empty()) {
      error = "cannot make a temporary directory for " + path;
      return false;
    }
    // The program loads the chosen name with the extension "fm" and its
    // header with "hdr": so named, the copies are what it would load.
    const wxFileName copy(dir.path(), given.GetName(), "fm");
    if (!wxCopyFile(given.GetFullPath(), copy.GetFullPath(), false)) {
      error = "cannot copy " + path + " into " + dir.path();
      return false;
    }
    wxFileName header(given);
    header.SetExt("hdr");
    // The header whatever its size: the device tells of one that is no
    // header. One that cannot be copied is absent for the device.
    if (header.FileExists())
      (void)wxCopyFile(header.GetFullPath(), wxFileName(dir.path(), given.GetName(), "hdr").GetFullPath(),
                       false);
    loadPath = copy.GetFullPath();
  }
  load = LoadSavedData(device, entry, loadPath);
  if (load.usable) return true;
  error = load.refusal;
  return false;
}
