// The add monitor of the main window (see addprogress.h).
#include "addprogress.h"

#include "nkeprogressbar.h"
#include "prompt.h"

#include <wx/app.h>

NKEProgressAddMonitor::NKEProgressAddMonitor(wxWindow* parent, Prompt& prompt, std::function<bool()> closing)
    : parent_(parent), prompt_(prompt), closing_(std::move(closing)) {}

NKEProgressAddMonitor::~NKEProgressAddMonitor() { CloseDialog(); }

void NKEProgressAddMonitor::Started() {
  dialog_ = new NKEProgressBar(parent_);
  dialog_->Show();
  dialog_->Pulse();
  wxTheApp->Yield(true);
}

void NKEProgressAddMonitor::Progress(const NKEAddProgress&) {
  // The import reports files, but the dialog has only an activity gauge.
  if (dialog_ != nullptr) dialog_->Pulse();
  wxTheApp->Yield(true);
}

bool NKEProgressAddMonitor::Cancelled() {
  return (dialog_ != nullptr && dialog_->IsCancelled()) || (closing_ && closing_());
}

void NKEProgressAddMonitor::Finished(const NKEAddOutcome& outcome) {
  CloseDialog();
  if (closing_ && closing_()) return;
  ShowOutcome(parent_, prompt_, outcome);
}

void NKEProgressAddMonitor::CloseDialog() {
  if (dialog_ == nullptr) return;
  dialog_->Hide();
  dialog_->Destroy();
  dialog_ = nullptr;
}

void NKEProgressAddMonitor::ShowOutcome(wxWindow* parent, Prompt& prompt, const NKEAddOutcome& outcome) {
  if (outcome.result == 0 && outcome.messages.empty()) return;
  wxString description;
  for (const wxString& message : outcome.messages) description += message + "\n";
  if (outcome.result != 0) {
    prompt.ShowError(
        parent, wxString::Format(
                    wxString::FromUTF8("Dodawanie nośnika zakończyło się niepowodzeniem - kod: %d. Opis: "),
                    outcome.result) +
                    description);
  } else {
    prompt.ShowWarning(
        parent, wxString::FromUTF8("Dodawanie nośnika zakończyło się z ostrzeżeniami. Opis: ") + description);
  }
}
