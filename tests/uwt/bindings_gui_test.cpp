// The generated main dialog's bindings: each of the fifteen events reaches
// its own handler and no other, and a handler that is not overridden lets
// its event pass on.
#include "maindialog.h"
#include "uwt_fixture.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <functional>

using namespace uwttest;

namespace {

// Every handler overridden: records its name and consumes the event.
class RecordingDialog : public MainDialog {
 public:
  // The dialog is built without a parent, so it is a top-level window that each test must destroy
  // itself.
  RecordingDialog() : MainDialog(nullptr) {}
  // Handler names in the order they ran; the tests clear it before each event, so exactly one
  // entry means exactly one handler fired.
  std::vector<std::string> calls;

 protected:
  void OnClose(wxCloseEvent&) override { calls.push_back("OnClose"); }
  void OnInitDialog(wxInitDialogEvent&) override { calls.push_back("OnInitDialog"); }
  void OnSize(wxSizeEvent&) override { calls.push_back("OnSize"); }
  void OnDeviceSelected(wxCommandEvent&) override { calls.push_back("OnDeviceSelected"); }
  void OnConnectionSelected(wxCommandEvent&) override { calls.push_back("OnConnectionSelected"); }
  void OnPortTextChanged(wxCommandEvent&) override { calls.push_back("OnPortTextChanged"); }
  void OnPortSpin(wxSpinEvent&) override { calls.push_back("OnPortSpin"); }
  void OnReadDeviceClicked(wxCommandEvent&) override { calls.push_back("OnReadDeviceClicked"); }
  void OnLoadFileClicked(wxCommandEvent&) override { calls.push_back("OnLoadFileClicked"); }
  void OnRunReportClicked(wxCommandEvent&) override { calls.push_back("OnRunReportClicked"); }
  void OnReportKindSelected(wxCommandEvent&) override { calls.push_back("OnReportKindSelected"); }
  void OnPreviewClicked(wxCommandEvent&) override { calls.push_back("OnPreviewClicked"); }
  void OnPrintClicked(wxCommandEvent&) override { calls.push_back("OnPrintClicked"); }
  void OnSaveToFileClicked(wxCommandEvent&) override { calls.push_back("OnSaveToFileClicked"); }
  void OnCloseClicked(wxCommandEvent&) override { calls.push_back("OnCloseClicked"); }
};

// No handler overridden; what passes on reaches the catch-alls: the
// dialog's own events its event table, the controls' events a handler
// bound on the dialog (where they arrive after their control).
class PassOnDialog : public MainDialog {
 public:
  PassOnDialog() : MainDialog(nullptr) {
    // Command events travel up from a control to its parent, so one handler bound on the dialog
    // sees every control event that was not consumed on the way; it records the control's id.
    auto record = [this](wxCommandEvent& e) { passed.push_back(e.GetId()); };
    Bind(wxEVT_CHOICE, record);
    Bind(wxEVT_TEXT, record);
    Bind(wxEVT_BUTTON, record);
    Bind(wxEVT_RADIOBOX, record);
    // The spin event gets its own lambda, typed on wxSpinEvent, to match the event class
    // SendCommand builds.
    Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { passed.push_back(e.GetId()); });
  }
  std::vector<int> passed;

 private:
  // The negated event type stands for a dialog event, so it cannot be mistaken for a control id,
  // which is positive in the table.
  void CatchClose(wxCloseEvent& e) { passed.push_back(-wxEVT_CLOSE_WINDOW); }
  void CatchInit(wxInitDialogEvent& e) { passed.push_back(-wxEVT_INIT_DIALOG); }
  void CatchSize(wxSizeEvent& e) { passed.push_back(-wxEVT_SIZE); }
  wxDECLARE_EVENT_TABLE();
};

// MainDialog is named as the base class, so its table stays reachable behind these three entries.
wxBEGIN_EVENT_TABLE(PassOnDialog, MainDialog) EVT_CLOSE(PassOnDialog::CatchClose)
    EVT_INIT_DIALOG(PassOnDialog::CatchInit) EVT_SIZE(PassOnDialog::CatchSize) wxEND_EVENT_TABLE()

        void SendCommand(wxWindow& dialog, wxEventType type, int id) {
  // The control is looked up among the dialog's descendants by id; the ASSERT leaves this void
  // helper early when the id is missing.
  wxWindow* control = dialog.FindWindow(id);
  ASSERT_NE(control, nullptr) << "no control " << id;
  // A spin event needs the wxSpinEvent class; every other control event in the table is a plain
  // wxCommandEvent.
  if (type == wxEVT_SPIN) {
    wxSpinEvent event(type, id);
    event.SetEventObject(control);
    // Processing starts at the control's own handler, so the event follows the path a real click
    // or change would take.
    control->GetEventHandler()->ProcessEvent(event);
    return;
  }
  wxCommandEvent event(type, id);
  event.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(event);
}

struct Binding {
  const char* handler;
  int id;  // control id; 0 for the dialog's own events
  wxEventType type;
};

// One row for each of the fifteen overridden handlers, sent in this order by both binding tests.
const Binding kBindings[] = {
    {"OnClose", 0, wxEVT_CLOSE_WINDOW},
    {"OnInitDialog", 0, wxEVT_INIT_DIALOG},
    {"OnSize", 0, wxEVT_SIZE},
    {"OnDeviceSelected", kIdDeviceChoice, wxEVT_CHOICE},
    {"OnConnectionSelected", kIdConnectionChoice, wxEVT_CHOICE},
    {"OnPortTextChanged", kIdTcpPortText, wxEVT_TEXT},
    {"OnPortSpin", kIdTcpPortSpin, wxEVT_SPIN},
    {"OnReadDeviceClicked", kIdReadButton, wxEVT_BUTTON},
    {"OnLoadFileClicked", kIdLoadButton, wxEVT_BUTTON},
    {"OnRunReportClicked", kIdRunReportButton, wxEVT_BUTTON},
    {"OnReportKindSelected", kIdReportKindRadio, wxEVT_RADIOBOX},
    {"OnPreviewClicked", kIdPreviewButton, wxEVT_BUTTON},
    {"OnPrintClicked", kIdPrintButton, wxEVT_BUTTON},
    {"OnSaveToFileClicked", kIdSaveButton, wxEVT_BUTTON},
    {"OnCloseClicked", kIdCloseButton, wxEVT_BUTTON},
};

// The dialog's own events are built around the dialog's id and sent to the dialog itself; control
// events go through SendCommand.
void Send(wxWindow& dialog, const Binding& b) {
  if (b.type == wxEVT_CLOSE_WINDOW) {
    wxCloseEvent event(wxEVT_CLOSE_WINDOW, dialog.GetId());
    event.SetEventObject(&dialog);
    // A vetoable close is like one the user asks for, not a forced one.
    event.SetCanVeto(true);
    dialog.GetEventHandler()->ProcessEvent(event);
  } else if (b.type == wxEVT_INIT_DIALOG) {
    wxInitDialogEvent event(dialog.GetId());
    event.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(event);
  } else if (b.type == wxEVT_SIZE) {
    // The event carries the current size, so nothing is actually resized.
    wxSizeEvent event(dialog.GetSize(), dialog.GetId());
    event.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(event);
  } else {
    SendCommand(dialog, b.type, b.id);
  }
}

}  // namespace

TEST(MainDialogBindings, EveryEventReachesItsOwnHandler) {
  RecordingDialog* dialog = new RecordingDialog;
  SettleWindows();
  for (const Binding& b : kBindings) {
    SCOPED_TRACE(b.handler);
    dialog->calls.clear();
    Send(*dialog, b);
    // Comparing against a single-name vector fails on a missing call, a doubled call and a wrong
    // handler alike.
    EXPECT_EQ(dialog->calls, std::vector<std::string>{b.handler});
  }
  // Destroy only schedules a top-level window for deletion; SettleWindows afterwards lets that
  // happen.
  dialog->Destroy();
  SettleWindows();
}

TEST(MainDialogBindings, BaseHandlersPassTheEventOn) {
  PassOnDialog* dialog = new PassOnDialog;
  SettleWindows();
  for (const Binding& b : kBindings) {
    SCOPED_TRACE(b.handler);
    dialog->passed.clear();
    Send(*dialog, b);
    // For example, the OnSize row has id 0, so the catch-all must have recorded -wxEVT_SIZE; the
    // OnReadDeviceClicked row expects kIdReadButton.
    EXPECT_EQ(dialog->passed, std::vector<int>{b.id != 0 ? b.id : -static_cast<int>(b.type)});
  }
  dialog->Destroy();
  SettleWindows();
}

// Every control of the table exists with its id, on its parent panel.
TEST(MainDialogBindings, ControlsCarryTheirIds) {
  RecordingDialog* dialog = new RecordingDialog;
  struct Placed {
    int id;
    int parent;  // id of the parent panel; 0 for the dialog
  };
  const Placed placed[] = {
      {kIdDeviceChoice, 0},
      {kIdConnectionChoice, 0},
      {kIdSerialPanel, 0},
      {kIdPortChoice, kIdSerialPanel},
      {kIdSpeedChoice, kIdSerialPanel},
      {kIdBitsChoice, kIdSerialPanel},
      {kIdParityChoice, kIdSerialPanel},
      {kIdStopChoice, kIdSerialPanel},
      {kIdFlowChoice, kIdSerialPanel},
      {kIdTcpPanel, 0},
      {kIdIpText, kIdTcpPanel},
      {kIdTcpPortText, kIdTcpPanel},
      {kIdTcpPortSpin, kIdTcpPanel},
      {kIdReadButton, 0},
      {kIdLoadButton, 0},
      {kIdDateFromPicker, kIdDatesPanel},
      {kIdDateToPicker, kIdDatesPanel},
      {kIdNumberFromText, kIdNumbersPanel},
      {kIdNumberToText, kIdNumbersPanel},
      {kIdCloseButton, 0},
      {kIdVersionLabel, 0},
  };
  // Parent 0 in the table means the dialog, so the dialog must carry kIdMainDialog for the parent
  // check below.
  EXPECT_EQ(dialog->GetId(), kIdMainDialog);
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.id);
    wxWindow* control = dialog->FindWindow(p.id);
    // The ASSERT stops the test here, because the next line dereferences the control.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetParent()->GetId(), p.parent == 0 ? kIdMainDialog : p.parent);
  }
  dialog->Destroy();
  SettleWindows();
}
