// The runner's source for the memory-image device classes (DevMurvaQT,
// DevOraviEJ, DevQuorinO): the data file is loaded by a device object of the
// class itself (ImageDevice::Load: an encrypted dump file under the default
// dump key, or a plain image, each with its ".hdr" beside it) and the report
// is built by that object's report operation (BaseDevice::BuildReport), as
// the report program does after "load from file".
//
// Loading a plain image makes the device save an encrypted copy of it beside
// the file it loaded. The runner must not write beside the files it is given,
// so the file and its ".hdr" are copied into a private temporary directory
// (removed with the source) and loaded from there. A file that is missing,
// unreadable or longer than any dump file is handed to the device as it is:
// the device refuses it before reading, so nothing is written.
#include "devicedesc.h"
#include "devmurvaqt.h"
#include "devoraviej.h"
#include "devquorino.h"
#include "dumpfile.h"
#include "reportrunner.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>
#include <memory>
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

std::unique_ptr<ImageDevice> MakeImageDevice(const DeviceDesc& entry) {
  // File mode 1: the device binds no maker library.
  if (entry.className == "DevMurvaQT") return std::unique_ptr<ImageDevice>(new DevMurvaQT(entry, 1));
  if (entry.className == "DevOraviEJ") return std::unique_ptr<ImageDevice>(new DevOraviEJ(entry, 1));
  if (entry.className == "DevQuorinO") return std::unique_ptr<ImageDevice>(new DevQuorinO(entry, 1));
  return nullptr;
}

class ImageFileSource : public ReportSource {
 public:
  explicit ImageFileSource(const DeviceDesc& device) : device_(MakeImageDevice(device)) {}

  bool Load(const wxString& path, wxString& error) override {
    if (!device_) {
      error = "not a memory-image device class";
      return false;
    }
    wxLogNull quiet;
    const wxFileName given(path);
    wxString loadPath = path;
    bool copied = false;
    if (Copyable(given)) {
      if (dir_.path().empty()) {
        error = "cannot make a temporary directory for " + path;
        return false;
      }
      const wxFileName copy(dir_.path(), given.GetFullName());
      copied = wxCopyFile(given.GetFullPath(), copy.GetFullPath(), false);
      if (!copied) {
        error = "cannot copy " + path + " into " + dir_.path();
        return false;
      }
      wxFileName header(given);
      header.SetExt("hdr");
      // A header that cannot be copied is absent for the device, which is
      // also what it makes of one it cannot read.
      if (Copyable(header))
        (void)wxCopyFile(header.GetFullPath(), wxFileName(dir_.path(), header.GetFullName()).GetFullPath(),
                         false);
      loadPath = copy.GetFullPath();
    }
    const signed char result = device_->Load(loadPath);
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

  int BuildReport(wxArrayString& lines, ReportRequest& request, wxString& errorText) override {
    const signed char result = device_->BuildReport(&lines, &request);
    if (result != 0) errorText = device_->GetErrorText();
    return result;
  }

 private:
  std::unique_ptr<ImageDevice> device_;
  PrivateDir dir_;
};

}  // namespace

std::unique_ptr<ReportSource> MakeImageFileSource(const DeviceDesc& device) {
  return std::unique_ptr<ReportSource>(new ImageFileSource(device));
}
