// ReadWithProgressWindow: the read cycle shown in the progress window, with
// the device's questions asked through the prompt.
#include "readwithprogress.h"

#include "dunmarroprogressdlg.h"

#include <wx/app.h>

namespace {

// ReadMonitor of the program: the progress window, created on Started and
// destroyed on Finished, both on the GUI thread.
class ProgressWindowMonitor : public ReadMonitor {
 public:
  ProgressWindowMonitor(wxWindow* parent, Prompt& prompt) : parent_(parent), prompt_(prompt) {}
  ~ProgressWindowMonitor() override { Finished(); }

  void Started() override {
    dialog_ = new DunmarROProgressDlg(parent_);
    dialog_->Show();
  }
  void Progress(int percent) override {
    if (dialog_ != nullptr) dialog_->m_gauge->SetValue(percent < 0 ? 0 : percent > 100 ? 100 : percent);
    if (wxTheApp != nullptr) wxTheApp->Yield(true);
  }
  bool Cancelled() override { return dialog_ != nullptr && dialog_->m_cancelled == 1; }
  void Finished() override {
    if (dialog_ != nullptr) dialog_->Destroy();
    dialog_ = nullptr;
  }
  bool AskYesNo(const wxString& question) override { return prompt_.AskQuestion(nullptr, question); }

 private:
  wxWindow* parent_;
  Prompt& prompt_;
  DunmarROProgressDlg* dialog_ = nullptr;
};

}  // namespace

int ReadWithProgressWindow(BaseDevice& device, wxWindow* parent, const DeviceDesc& entry, Prompt& prompt) {
  ProgressWindowMonitor monitor(parent, prompt);
  return device.ReadWith(entry, monitor);
}
