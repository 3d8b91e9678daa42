// The runner's source for the memory-image device classes: a plain image
// file with its ".hdr" header text beside it, loaded as the image devices
// load a plain image (the DevMurvaQT 1 MB shift with FLAG_FM_START_1MEG, the
// memory size detected), and reported through their report operation.
// Encrypted dump files are read by the image devices themselves.
#include "devicedesc.h"
#include "fmblob.h"
#include "fmquorinqt.h"
#include "imagereportutil.h"
#include "reportrunner.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/textfile.h>

#include <cstring>

namespace {

constexpr wxFileOffset kMegabyte = 0x100000;

class ImageFileSource : public ReportSource {
 public:
  explicit ImageFileSource(const DeviceDesc& device) : device_(device) {}

  bool Load(const wxString& path, wxString& error) override {
    wxFFile file(path, "rb");
    if (!file.IsOpened()) {
      error = "cannot open " + path;
      return false;
    }
    const wxFileOffset length = file.Length();
    if (length <= 0 || length > 0x10000000) {
      error = "not an image file: " + path;
      return false;
    }
    if (length % 65536 == 128) {
      error = "encrypted dump files are loaded by the image devices: " + path;
      return false;
    }
    blob_.Resize(static_cast<int>(length));
    if (blob_.data == nullptr || file.Read(blob_.data, length) != static_cast<size_t>(length)) {
      error = "short read: " + path;
      return false;
    }
    if (device_.className == "DevMurvaQT" && (device_.flags & FLAG_FM_START_1MEG) && length > kMegabyte) {
      // The device's memory starts 1 MB into its address space.
      const int rest = static_cast<int>(length - kMegabyte);
      std::memmove(blob_.data, blob_.data + kMegabyte, rest);
      blob_.size = rest;
    }
    const int size = FM_QuorinQT::DetectMemorySize(blob_);
    if (size == -1) {
      error = "no memory signature: " + path;
      return false;
    }
    blob_.size = size;
    header_ = ReadHeader(path);
    return true;
  }

  int BuildReport(wxArrayString& lines, ReportRequest& request, wxString& errorText) override {
    return BuildImageDeviceReport(blob_, device_.flags, header_, lines, request, errorText);
  }

 private:
  // The ".hdr" beside the file: every line followed by "\n"; empty when
  // there is none.
  static wxString ReadHeader(const wxString& path) {
    wxFileName name(path);
    name.SetExt("hdr");
    wxString header;
    if (!name.FileExists()) return header;
    wxTextFile text;
    if (!text.Open(name.GetFullPath(), wxConvUTF8)) return header;
    for (size_t i = 0; i < text.GetLineCount(); ++i) header += text.GetLine(i) + "\n";
    return header;
  }

  DeviceDesc device_;
  FMBlob blob_;
  wxString header_;
};

}  // namespace

std::unique_ptr<ReportSource> MakeImageFileSource(const DeviceDesc& device) {
  return std::unique_ptr<ReportSource>(new ImageFileSource(device));
}
