// Loading a data file of the memory-image device classes (DevMurvaQT,
// DevOraviEJ, DevQuorinO) for the report runner: ImageDevice::Load reads an
// encrypted dump file under the default dump key, or a plain image, each
// with its ".hdr" beside it, as the report program does after "load from
// file".
//
// Loading a plain image makes the device save an encrypted copy of it beside
// the file it loaded. The runner must not write beside the files it is given,
// so the file and its ".hdr" are copied into a private temporary directory
// (removed after the load; the device keeps the image in memory) and loaded
// from there. A file that is missing, unreadable or longer than any dump
// file is handed to the device as it is: the device refuses it before
// reading, so nothing is written.
#include "datafile.h"

#include "dumpfile.h"
#include "imagedevice.h"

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

bool LoadImageDataFile(ImageDevice& device, const wxString& path, wxString& error) {
  wxLogNull quiet;
  const PrivateDir dir;
  const wxFileName given(path);
  wxString loadPath = path;
  bool copied = false;
  if (Copyable(given)) {
    if (dir.path().empty()) {
      error = "cannot make a temporary directory for " + path;
      return false;
    }
    const wxFileName copy(dir.path(), given.GetFullName());
    copied = wxCopyFile(given.GetFullPath(), copy.GetFullPath(), false);
    if (!copied) {
      error = "cannot copy " + path + " into " + dir.path();
      return false;
    }
    wxFileName header(given);
    header.SetExt("hdr");
    // The header whatever its size: the device tells of one that is no
    // header. One that cannot be copied is absent for the device.
    if (header.FileExists())
      (void)wxCopyFile(header.GetFullPath(), wxFileName(dir.path(), header.GetFullName()).GetFullPath(),
                       false);
    loadPath = copy.GetFullPath();
  }
  const signed char result = device.Load(loadPath);
  switch (result) {
    case kImageLoadOk:
      return true;
    case kImageLoadCannotOpen:  // also kImageLoadNoMemorySize (DevMurvaQT, plain image)
      error = copied ? "no memory of a known size in the image " + path : "cannot open " + path;
      return false;
    case kImageLoadShortRead:
      error = "short read or a dump file without an image: " + path;
      return false;
    case kImageLoadTooLarge:
      error = "longer than any image: " + path;
      return false;
    default:
      error = wxString::Format("the device refused the file (%d): ", static_cast<int>(result)) + path;
      return false;
  }
}
