// Pieces of the report output window tests (see output_fixture.h).
#include "output_fixture.h"

#include "mypreviewframe.h"
#include "nkepreviewreport.h"
#include "nkesposobraportu.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>

#include <vector>

namespace outputtest {

namespace {

// Period, in milliseconds, at which the OptionsAnswer and ViewAnswer timers look for their modal
// dialog.
constexpr int kPollMs = 30;

// Gives the first top-level window of type Dialog that is currently modal, or null; a shown but
// modeless one of that type is passed over.
template <typename Dialog>
Dialog* ShownModal() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<Dialog*>(window);
    if (dialog != nullptr && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

// Maps an answer to the id of the options dialog button that gives it; kCloseBox has no button and
// gets wxID_NONE, but Poll closes the dialog before it would look that id up.
int ButtonId(Answer answer) {
  switch (answer) {
    case Answer::kSaveToFile:
      return 1117;
    case Answer::kPrint:
      return 1118;
    case Answer::kPreview:
      return 1119;
    case Answer::kCancel:
      return 1120;
    case Answer::kCloseBox:
      break;
  }
  return wxID_NONE;
}

}  // namespace

OptionsAnswer::OptionsAnswer(Answer answer, bool tickNoGraphics)
    : answer_(answer), tick_(tickNoGraphics), claim_([this](const wxDialog* shown) {
        // Before answering, any shown options dialog is claimed; afterwards only the one answered,
        // so a second options dialog falls to the test's guard.
        return shown == dialog_ || (!answered_ && dynamic_cast<const NKESposobRaportu*>(shown) != nullptr);
      }) {
  timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
  timer_.Start(kPollMs);
}

OptionsAnswer::~OptionsAnswer() { timer_.Stop(); }

void OptionsAnswer::Poll() {
  NKESposobRaportu* dialog = ShownModal<NKESposobRaportu>();
  // Does nothing until a modal options dialog appears; answered_ makes it act only once even if a
  // tick is already queued.
  if (dialog == nullptr || answered_) return;
  answered_ = true;
  dialog_ = dialog;
  timer_.Stop();
  // Kept so a test can check which window the dialog was shown over.
  parent_ = dialog->GetParent();
  auto* preview = dynamic_cast<wxButton*>(dialog->FindWindow(1119));
  previewEnabled_ = preview != nullptr && preview->IsEnabled();
  if (tick_) {
    // Ticks every checkbox among the dialog's direct children, not only the graphics box.
    for (wxWindow* child : dialog->GetChildren()) {
      if (auto* box = dynamic_cast<wxCheckBox*>(child)) box->SetValue(true);
    }
  }
  if (answer_ == Answer::kCloseBox) {
    guitest::RequestClose(dialog);
    return;
  }
  auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(ButtonId(answer_)));
  // A missing or disabled button fails the test and ends the modal loop, so the call under test
  // returns instead of waiting.
  if (button == nullptr) {
    ADD_FAILURE() << "no button " << ButtonId(answer_);
    dialog->EndModal(guitest::kModalTimedOut);
    return;
  }
  if (!button->IsEnabled()) {
    ADD_FAILURE() << "the button to click is disabled";
    dialog->EndModal(guitest::kModalTimedOut);
    return;
  }
  guitest::Click(button);
}

ViewAnswer::ViewAnswer()
    : claim_([this](const wxDialog* shown) {
        return shown == view_ || (!answered_ && dynamic_cast<const NKEPreviewReport*>(shown) != nullptr);
      }) {
  timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
  timer_.Start(kPollMs);
}

ViewAnswer::~ViewAnswer() { timer_.Stop(); }

void ViewAnswer::Poll() {
  NKEPreviewReport* view = ShownModal<NKEPreviewReport>();
  if (view == nullptr || answered_) return;
  answered_ = true;
  view_ = view;
  timer_.Stop();
  // The shown lines are copied before the close click, while the view still exists.
  for (long i = 0; i < view->listCtrl->GetItemCount(); ++i) lines_.Add(view->listCtrl->OnGetItemText(i, 0));
  guitest::Click(view->closeButton);
}

myPreviewFrame* OpenPreview() {
  // Flush first lets pending events create or delete the preview; a frame being deleted counts as
  // none, and the last match wins.
  guitest::Flush();
  myPreviewFrame* found = nullptr;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* frame = dynamic_cast<myPreviewFrame*>(window);
    if (frame != nullptr && !frame->IsBeingDeleted()) found = frame;
  }
  return found;
}

std::string FileBytes(const std::string& path) {
  const std::vector<uint8_t> raw = testsupport::ReadFileBytes(path);
  return std::string(raw.begin(), raw.end());
}

std::string ExpectedFileBytes(const std::string& name) {
  return CrLfFileBytes(testsupport::SourceDir() + "/tests/archiver_output/expected/" + name);
}

// For example "a\nb\n" becomes "a\r\nb\r\n".
std::string CrLfFileBytes(const std::string& path) {
  const std::string raw = FileBytes(path);
  std::string bytes;
  for (char c : raw) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

std::string Shell(const std::string& command) {
  std::string out;
  testsupport::RunCommand(command, &out);
  return out;
}

}  // namespace outputtest
