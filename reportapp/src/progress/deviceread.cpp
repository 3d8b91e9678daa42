// BaseDevice::Read: the read cycle shown in the progress window, with the
// device's questions asked in message boxes.
#include "basedevice.h"
#include "dunmarroprogressdlg.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

// ReadMonitor of the program: the progress window, created on Started and
// destroyed on Finished, both on the GUI thread.
class ProgressWindowMonitor : public ReadMonitor {
 public:
  explicit ProgressWindowMonitor(wxWindow* parent) : parent_(parent) {}
  ~ProgressWindowMonitor() override { Finished(); }

  void Started() override {
    dialog_ = new DunmarROProgressDlg(parent_);
    dialog_->Show();
  }
  void Progress(int percent) override {
    if (dialog_ != nullptr) dialog_->gauge->SetValue(percent < 0 ? 0 : percent > 100 ? 100 : percent);
    if (wxTheApp != nullptr) wxTheApp->Yield(true);
  }
  bool Cancelled() override { return dialog_ != nullptr && dialog_->cancelled == 1; }
  void Finished() override {
    if (dialog_ != nullptr) dialog_->Destroy();
    dialog_ = nullptr;
  }
  bool AskYesNo(const wxString& question) override {
    return wxMessageBox(question, wxString::FromUTF8("Pytanie"), wxYES_NO | wxICON_QUESTION, nullptr) ==
           wxYES;
  }

 private:
  wxWindow* parent_;
  DunmarROProgressDlg* dialog_ = nullptr;
};

}  // namespace

int BaseDevice::Read(wxWindow* parent, const DeviceDesc& entry) {
  ProgressWindowMonitor monitor(parent);
  return ReadWith(entry, monitor);
}
