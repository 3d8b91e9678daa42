// Record-file input: a file whose name ends in ".fm" (any case), or any file
// named explicitly with --input records.
#include "recordinput.h"

#include "devzelka.h"

#include <wx/filename.h>

namespace runner {
namespace {

class RecordInput : public ReportInput {
 public:
  wxString Name() const override { return "records"; }
  bool Accepts(const wxString& path) const override { return wxFileName(path).GetExt().Lower() == "fm"; }
  std::unique_ptr<BaseDevice> Open(const wxString& path, const DeviceDesc& entry,
                                   wxString& error) const override {
    auto device = std::make_unique<DevZelka>(entry, 1);
    const signed char loaded = device->Load(path);
    if (loaded != 0) {
      error = wxString::Format("record file not loaded (%d): ", static_cast<int>(loaded)) + path;
      return nullptr;
    }
    return device;
  }
};

}  // namespace

const ReportInput& RecordFileInput() {
  static const RecordInput input;
  return input;
}

}  // namespace runner
