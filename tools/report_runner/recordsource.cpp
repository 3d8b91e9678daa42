// Record-file source of the report runner (see recordsource.h). The file is
// loaded exactly as the report program loads it; a load result other than 0
// (101 cannot open, 102 not a record file) refuses the run.
#include "recordsource.h"

#include "devzelka.h"

namespace {

class RecordFileSource : public ReportSource {
 public:
  explicit RecordFileSource(const DeviceDesc& device) : device_(new DevZelka(device, 1)) {}

  bool Load(const wxString& path, wxString& error) override {
    const signed char loaded = device_->Load(path);
    if (loaded == 0) return true;
    error = wxString::Format("the record file does not load (%d): ", static_cast<int>(loaded)) + path;
    return false;
  }

  int BuildReport(wxArrayString& lines, ReportRequest& request, wxString& errorText) override {
    return BuildDeviceReport(*device_, lines, request, errorText);
  }

 private:
  std::unique_ptr<DevZelka> device_;
};

}  // namespace

int BuildDeviceReport(BaseDevice& device, wxArrayString& lines, ReportRequest& request, wxString& errorText) {
  const int result = device.BuildReport(&lines, &request);
  if (result != 0) errorText = device.GetErrorText();
  return result;
}

std::unique_ptr<ReportSource> MakeRecordFileSource(const DeviceDesc& device) {
  return std::unique_ptr<ReportSource>(new RecordFileSource(device));
}
