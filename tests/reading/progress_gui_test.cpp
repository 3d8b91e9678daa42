// ReadWithProgressWindow under Xvfb: the window appears with its title,
// size and gauge while the worker runs, its button "Anuluj" stops the read
// with -4, it is gone when the read returns, and the damaged-record
// question comes through the prompt (as a message box with the program's
// prompt).
#include "dunmarroprogressdlg.h"
#include "guiprompt.h"
#include "readwithprogress.h"
#include "reading_fixture.h"
#include "recording_prompt.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/timer.h>

using namespace readingtest;

namespace {

DunmarROProgressDlg* FindProgressWindow() {
  for (wxWindow* w : wxTopLevelWindows) {
    if (auto* d = dynamic_cast<DunmarROProgressDlg*>(w)) {
      if (!d->IsBeingDeleted()) return d;
    }
  }
  return nullptr;
}

// One record, and a damaged answer for record 2: the read ends with the
// damaged-record question.
const char kDamagedRecordScenario[] =
    "{\"device\": {\"uniqueNumber\": \"ZEL0001\"}, \"records\": [{\"index\": 1, \"type\": 2, \"date\": "
    "\"2024-01-02 21:05\"}], \"faults\": [{\"command\": 405, \"key\": 2, \"status\": \"0x430033\"}], "
    "\"latencyMs\": 5}";

ReadTiming PollEvery10Ms() {
  ReadTiming timing;
  timing.pollMs = 10;
  timing.passSleepMs = 0;
  return timing;
}

void SettleWindows() {
  for (int i = 0; i < 5; ++i) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
}

}  // namespace

TEST(ProgressWindow, CancelButtonStopsTheRead) {
  // Index 50 never answers: the read runs until it is cancelled.
  SimSession session(
      "{\"device\": {\"uniqueNumber\": \"ZEL0001\"}, \"records\": [{\"index\": 1, \"type\": 2, \"date\": "
      "\"2024-01-02 21:05\"}], \"faults\": [{\"command\": 405, \"key\": 50, \"hang\": true}], \"latencyMs\": "
      "5, "
      "\"idleStepMs\": 1}");
  UseStagedLibraries();
  DevZelka device(SerialEntry(), 0);
  ReadTiming timing;
  timing.pollMs = 20;
  timing.passSleepMs = 1;
  device.SetReadTiming(timing);

  wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "Odczyt");
  parent->Show();

  wxString title;
  wxSize size;
  int range = 0;
  bool shown = false;
  wxWindow* owner = nullptr;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    DunmarROProgressDlg* dialog = FindProgressWindow();
    if (dialog == nullptr) return;
    timer.Stop();
    title = dialog->GetTitle();
    size = dialog->GetSize();
    range = dialog->m_gauge->GetRange();
    shown = dialog->IsShown();
    owner = dialog->GetParent();
    wxCommandEvent click(wxEVT_BUTTON, dialog->m_cancelButton->GetId());
    click.SetEventObject(dialog->m_cancelButton);
    dialog->m_cancelButton->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog->m_cancelled, 1);
  });
  timer.Start(30);

  GuiPrompt prompt;
  const int rc = ReadWithProgressWindow(device, parent, SerialEntry(), prompt);
  timer.Stop();
  EXPECT_EQ(rc, -4);
  EXPECT_EQ(Utf8(device.GetErrorText()), u8"Przerwano na życzenie użytkownika.");
  EXPECT_EQ(Utf8(title), u8"Postęp");
  EXPECT_EQ(size, wxSize(502, 101));
  EXPECT_EQ(range, 100);
  EXPECT_TRUE(shown);
  EXPECT_EQ(owner, parent);
  SettleWindows();
  EXPECT_EQ(FindProgressWindow(), nullptr);
  ExpectNoLeak(session);
  parent->Destroy();
  SettleWindows();
}

TEST(ProgressWindow, DamagedRecordQuestionAnsweredNo) {
  SimSession session(kDamagedRecordScenario);
  UseStagedLibraries();
  DevZelka device(SerialEntry(), 0);
  device.SetReadTiming(PollEvery10Ms());
  int rc = 0;
  GuiPrompt prompt;
  wxTEST_DIALOG(rc = ReadWithProgressWindow(device, nullptr, SerialEntry(), prompt),
                wxExpectModal<wxMessageDialog>(wxNO).Describe("the damaged-record question"));
  EXPECT_EQ(rc, -4);
  EXPECT_EQ(device.GetDamagedCount(), 1);
  EXPECT_EQ(device.GetRecords().size(), 1u);
  SettleWindows();
  EXPECT_EQ(FindProgressWindow(), nullptr);
}

// Yes to the damaged-record question keeps the read: the question is asked
// once, without a parent, as "Pytanie" with the question icon.
TEST(ProgressWindow, DamagedRecordQuestionAnsweredYesThroughThePrompt) {
  SimSession session(kDamagedRecordScenario);
  UseStagedLibraries();
  DevZelka device(SerialEntry(), 0);
  device.SetReadTiming(PollEvery10Ms());
  wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "Odczyt");
  RecordingPrompt prompt;
  prompt.ExpectQuestion(
      true,
      u8"W trakcie odczytu danych napotkano 1 uszkodzone/ych rekordów w pamięci fiskalnej. Czy kontynuować?");
  EXPECT_EQ(ReadWithProgressWindow(device, parent, SerialEntry(), prompt), 0);
  prompt.ExpectAllAsked();
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].parent, nullptr);
  EXPECT_EQ(prompt.Asked()[0].caption, "Pytanie");
  EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::kQuestion);
  EXPECT_EQ(device.GetDamagedCount(), 1);
  SettleWindows();
  EXPECT_EQ(FindProgressWindow(), nullptr);
  parent->Destroy();
  SettleWindows();
}
