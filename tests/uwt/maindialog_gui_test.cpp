// The main dialog under Xvfb: what its start puts into the controls (ports,
// devices filtered by caps.jz, title, version label), the start checks that
// end the program, the controls kept in step with the chosen device,
// connection and report kind, the TCP port field and its spin button, the
// host-address check and closing.
#include "gtkfocus.h"
#include "uwt_fixture.h"

#include "builddate.h"
#include "fileversion.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <functional>

using namespace uwttest;

namespace {

// Three groups; BETA comes before ALFA in the file, DELTA is not allowed by
// caps.jz. Alfa allows stop bits on RS232 only, Beta has 8 data bits only
// on RS232 and lists TCP/IP first, Gamma has TCP/IP only.
const char kCatalogue[] = R"({"catalog":[
 {"type":"zelka","devices":[
  {"className":"BETA","devName":"Beta","connection":"TCP/IP","protocolType":"PROTO_CASH"},
  {"className":"BETA","devName":"Beta","connection":"RS232","protocolType":"PROTO_CASH","flags":["FLAG_ALWAYS_8_BIT"]}]},
 {"type":"tv","devices":[
  {"className":"ALFA","devName":"Alfa","connection":"RS232","protocolType":"PROTO_DUNMAR","flags":["FLAG_ENABLE_STOP_BITS"]},
  {"className":"ALFA","devName":"Alfa","connection":"TCP/IP","protocolType":"PROTO_DUNMAR"},
  {"className":"DELTA","devName":"Delta","connection":"RS232","protocolType":"PROTO_DUNMAR"}]},
 {"type":"quorin","devices":[
  {"className":"GAMMA","devName":"Gamma","connection":"TCP/IP","protocolType":"PROTO_QUORIN"}]}]})";
const char kCaps[] = R"({"version":"2.5","brand":"Xyz","devices":["GAMMA","ALFA","BETA"]})";

std::vector<std::string> Entries(wxChoice* choice) {
  std::vector<std::string> out;
  for (unsigned int i = 0; i < choice->GetCount(); ++i) out.push_back(Utf8(choice->GetString(i)));
  return out;
}

// The dialog shown (which initialises it) and destroyed at the end of the
// scope.
class ShownDialog {
 public:
  explicit ShownDialog(Prompt& prompt, uint32_t fileVersionMS = 0x00010000,
                       uint32_t fileVersionLS = 0x00010832)
      : dialog(new TestMainDialog(prompt, fileVersionMS, fileVersionLS)) {
    dialog->Show();
    SettleWindows();
  }
  ~ShownDialog() {
    if (dialog != nullptr) dialog->Destroy();
    SettleWindows();
  }
  TestMainDialog* operator->() { return dialog; }
  TestMainDialog* dialog;
};

class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanSign()) GTEST_SKIP() << "no installation private key in this build";
  }
};

}  // namespace

TEST_F(MainDialogTest, StartFillsPortsDevicesTitleAndVersion) {
  Installation install;
  install.WriteSigned("devices", kCatalogue);
  install.WriteSigned("caps", kCaps);
  FixedPorts ports({"/dev/ttyUSB0", "/dev/ttyS2", "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS10"}, {"/dev/ttyS1"});
  RecordingPrompt prompt;
  ShownDialog d(prompt);

  EXPECT_EQ(d->endedWith, -1);
  EXPECT_TRUE(prompt.Asked().empty());
  EXPECT_EQ(Entries(d->m_portChoice),
            (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0"}));
  EXPECT_EQ(d->m_portChoice->GetSelection(), 0);
  // Only the classes caps.jz allows, each name once, by name.
  EXPECT_EQ(Entries(d->m_deviceChoice), (std::vector<std::string>{"Alfa", "Beta", "Gamma"}));
  EXPECT_EQ(d->m_deviceChoice->GetSelection(), 0);
  EXPECT_EQ(d->m_catalog.m_deviceList.size(), 5u);
  EXPECT_EQ(Utf8(d->GetTitle()), "Xyz UWT");
  EXPECT_EQ(Utf8(d->m_versionLabel->GetLabel()), "Wersja: 2.5 (Build 2098, " + Utf8(FormatBuildDate()) + ")");
  EXPECT_TRUE(d->m_dumpKey.IsUsable());
  EXPECT_EQ(d->m_state, 0);
  EXPECT_EQ(d->m_device, nullptr);
  EXPECT_EQ(Utf8(d->m_workDir), install.path());
  // The dialog cannot change size and is at least as large as designed.
  const wxSize size = d->GetSize();
  EXPECT_GE(size.x, 670);
  EXPECT_GE(size.y, 570);
  EXPECT_EQ(d->GetMinSize(), size);
  EXPECT_EQ(d->GetMaxSize(), size);
  // Print settings: A4, margins 15 mm.
  ASSERT_NE(d->m_printData, nullptr);
  EXPECT_EQ(d->m_printData->GetPaperId(), wxPAPER_A4);
  EXPECT_EQ(d->m_pageSetupData->GetMarginTopLeft(), wxPoint(15, 15));
  EXPECT_EQ(d->m_pageSetupData->GetMarginBottomRight(), wxPoint(15, 15));
}

// Variations of caps.jz and of the machine that still start the program.
TEST_F(MainDialogTest, StartVariants) {
  struct Case {
    const char* story;
    const char* caps;
    std::vector<wxString> ports;
    const char* title;
    const char* version;  // prefix of the version label
    std::vector<std::string> devices;
    bool dumpKeyUsable;
  };
  const Case cases[] = {
      {"empty brand: DUNMAR",
       R"({"version":"2.5","brand":"","devices":["ALFA"]})",
       {"/dev/ttyS0"},
       "DUNMAR UWT",
       "Wersja: 2.5 (Build 2098, ",
       {"Alfa"},
       true},
      {"empty version: the program file's version",
       R"({"version":"","brand":"Xyz","devices":["ALFA"]})",
       {"/dev/ttyS0"},
       "Xyz UWT",
       "Wersja: 1.01 (Build 2098, ",
       {"Alfa"},
       true},
      {"no serial port opens",
       R"({"version":"1","brand":"Xyz","devices":["ALFA"]})",
       {},
       "Xyz UWT",
       "Wersja: 1 (",
       {"Alfa"},
       true},
      {"no device allowed",
       R"({"version":"1","brand":"Xyz","devices":["OMEGA"]})",
       {"/dev/ttyS0"},
       "Xyz UWT",
       "Wersja: 1 (",
       {},
       true},
      {"malformed dump key: dumps refused, the start goes on",
       R"({"version":"1","brand":"Xyz","devices":["ALFA"],"dumpKey":"0123"})",
       {"/dev/ttyS0"},
       "Xyz UWT",
       "Wersja: 1 (",
       {"Alfa"},
       false},
      {"dump key of 32 hex digits",
       R"({"version":"1","brand":"Xyz","devices":["ALFA"],"dumpKey":"00112233445566778899AABBCCDDEEFF"})",
       {"/dev/ttyS0"},
       "Xyz UWT",
       "Wersja: 1 (",
       {"Alfa"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Installation install;
    install.WriteSigned("devices", kCatalogue);
    install.WriteSigned("caps", c.caps);
    FixedPorts ports(c.ports);
    RecordingPrompt prompt;
    ShownDialog d(prompt);
    EXPECT_EQ(d->endedWith, -1);
    EXPECT_TRUE(prompt.Asked().empty());
    EXPECT_EQ(Utf8(d->GetTitle()), c.title);
    EXPECT_EQ(Utf8(d->m_versionLabel->GetLabel()).rfind(c.version, 0), 0u)
        << Utf8(d->m_versionLabel->GetLabel());
    EXPECT_EQ(Entries(d->m_deviceChoice), c.devices);
    EXPECT_EQ(d->m_dumpKey.IsUsable(), c.dumpKeyUsable);
    EXPECT_EQ(d->m_portChoice->GetCount(), c.ports.size());
    EXPECT_EQ(d->m_portChoice->GetSelection(), c.ports.empty() ? wxNOT_FOUND : 0);
    if (c.devices.empty()) {
      EXPECT_EQ(d->m_deviceChoice->GetSelection(), wxNOT_FOUND);
      EXPECT_EQ(d->m_connectionChoice->GetCount(), 0u);
      EXPECT_FALSE(d->m_serialPanel->IsThisEnabled());
      EXPECT_FALSE(d->m_tcpPanel->IsThisEnabled());
    }
  }
}

// The version label with the program's own version words, as the
// application reads them: the build number is a real one.
TEST_F(MainDialogTest, VersionLabelCarriesTheBuildNumber) {
  uint32_t ms = 0, ls = 0;
  ASSERT_EQ(ReadFileVersion("merak_uwt", &ms, &ls), 0);
  const int build = SplitFileVersion(ms, ls).build;
  EXPECT_GE(build, 1);
  for (const char* version : {"", "2.5"}) {
    SCOPED_TRACE(version);
    Installation install;
    install.WriteSigned("devices", kCatalogue);
    install.WriteSigned("caps",
                        std::string(R"({"version":")") + version + R"(","brand":"Xyz","devices":[]})");
    FixedPorts ports({});
    RecordingPrompt prompt;
    ShownDialog d(prompt, ms, ls);
    const std::string label = Utf8(d->m_versionLabel->GetLabel());
    EXPECT_NE(label.find("(Build " + std::to_string(build) + ", " + Utf8(FormatBuildDate()) + ")"),
              std::string::npos)
        << label;
    EXPECT_EQ(label.find("Build 0,"), std::string::npos) << label;
  }
}

namespace {

// A failed start check's box comes while no window of the program is shown.
class BoxOverNothingPrompt : public RecordingPrompt {
 public:
  void Tell(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon) override {
    for (wxWindow* window : wxTopLevelWindows)
      if (window->IsShown()) shownUnderBox.push_back(Utf8(window->GetLabel()));
    RecordingPrompt::Tell(parent, message, caption, icon);
  }
  std::vector<std::string> shownUnderBox;
};

}  // namespace

// A failed check shows its "Błąd krytyczny" box without a parent, before
// the dialog appears, and ends the program with its code before anything
// else is set up; the unfilled dialog is never shown.
TEST_F(MainDialogTest, FailedStartChecks) {
  const std::string badSignature =
      u8"Błąd krytyczny instalacji - niepoprawne podpisy cyfrowe plików instalacji. Prosimy zainstalować "
      u8"aplikację ponownie.";
  const std::string badData =
      u8"Błąd krytyczny instalacji - niepoprawne pliki danych aplikacji. Prosimy zainstalować aplikację "
      u8"ponownie.";
  struct Case {
    const char* story;
    std::function<void(Installation&)> damage;
    int code;
    const std::string& message;
  };
  const Case cases[] = {
      {"a byte of devices.jz changed", [](Installation& i) { FlipByte(i / "devices.jz", 30); }, 18,
       badSignature},
      {"devices.sign missing", [](Installation& i) { std::remove((i / "devices.sign").c_str()); }, 18,
       badSignature},
      {"a byte of caps.sign changed", [](Installation& i) { FlipByte(i / "caps.sign", 7); }, 18,
       badSignature},
      {"caps.jz missing", [](Installation& i) { std::remove((i / "caps.jz").c_str()); }, 18, badSignature},
      {"signed devices.jz that is not JSON",
       [](Installation& i) { i.WriteSigned("devices", "{\"catalog\":["); }, 19, badData},
      {"signed devices.jz without a catalog", [](Installation& i) { i.WriteSigned("devices", "{}"); }, 19,
       badData},
      {"signed caps.jz without brand",
       [](Installation& i) { i.WriteSigned("caps", R"({"version":"1","devices":["ALFA"]})"); }, 19, badData},
      {"signed caps.jz whose version is a number",
       [](Installation& i) { i.WriteSigned("caps", R"({"version":1,"brand":"X","devices":[]})"); }, 19,
       badData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Installation install;
    c.damage(install);
    FixedPorts ports({"/dev/ttyS0"});
    BoxOverNothingPrompt prompt;
    prompt.ExpectNotice(wxString::FromUTF8(c.message));
    ShownDialog d(prompt);
    prompt.ExpectAllAsked();
    EXPECT_EQ(prompt.shownUnderBox, std::vector<std::string>{});
    EXPECT_FALSE(d->IsShown());
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].parent, nullptr);
    EXPECT_EQ(Utf8(prompt.Asked()[0].caption), u8"Błąd krytyczny");
    EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::kError);
    EXPECT_EQ(d->endedWith, c.code);
    EXPECT_EQ(d->m_deviceChoice->GetCount(), 0u);
    EXPECT_EQ(Utf8(d->GetTitle()), "DUNMAR UWT");
  }
}

namespace {

// Every window inside `window`, depth first.
void Descendants(wxWindow* window, std::vector<wxWindow*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    out.push_back(child);
    Descendants(child, out);
  }
}

}  // namespace

// Nothing the dialog shows touches its border: a margin on every side. The
// user starts with the device choice, not with the read-only protocol
// field.
TEST_F(MainDialogTest, MarginsAndFirstFocus) {
  const int kMargin = 5;
  Installation install;
  install.WriteSigned("devices", kCatalogue);
  install.WriteSigned("caps", kCaps);
  FixedPorts ports({"/dev/ttyS0"});
  RecordingPrompt prompt;
  ShownDialog d(prompt);
  ASSERT_TRUE(d->IsShown());
  SettleWindows();

  std::vector<wxWindow*> windows;
  Descendants(d.dialog, windows);
  ASSERT_GT(windows.size(), 40u);
  const wxSize client = d->GetClientSize();
  for (wxWindow* w : windows) {
    if (!w->IsShownOnScreen()) continue;
    const wxRect r(d->ScreenToClient(w->GetScreenPosition()), w->GetSize());
    SCOPED_TRACE(w->GetClassInfo()->GetClassName() + wxString(" \"") + w->GetLabel() + "\"");
    EXPECT_GE(r.x, kMargin);
    EXPECT_GE(r.y, kMargin);
    EXPECT_GE(client.x - (r.x + r.width), kMargin);
    EXPECT_GE(client.y - (r.y + r.height), kMargin);
  }

  wxWindow* focus = wxWindow::FindFocus();
  while (focus != nullptr && focus != d->m_deviceChoice) focus = focus->GetParent();
  EXPECT_EQ(focus, d->m_deviceChoice) << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "none");

  // Tab goes from the device choice to the connection choice: the
  // read-only protocol field between them takes no Tab stop.
  const int device = FocusChainPosition(d.dialog, d->m_deviceChoice);
  ASSERT_GE(device, 0);
  EXPECT_EQ(FocusChainPosition(d.dialog, d->m_connectionChoice), device + 1);
  EXPECT_EQ(FocusChainPosition(d.dialog, d->m_protocolText), -1);
}

namespace {

// The connection and line controls in one line: the connections with the
// selected one starred, the protocol, and which panel is usable; on RS232
// the stop-bits and data-bits choices, "(off)" when disabled.
std::string Describe(TestMainDialog& d) {
  std::string text;
  for (unsigned int i = 0; i < d.m_connectionChoice->GetCount(); ++i) {
    text += (i == 0 ? "" : "|") + Utf8(d.m_connectionChoice->GetString(i));
    if (static_cast<int>(i) == d.m_connectionChoice->GetSelection()) text += "*";
  }
  text += "; " + Utf8(d.m_protocolText->GetValue()) + "; ";
  auto choice = [](wxChoice* c) {
    return Utf8(c->GetStringSelection()) + (c->IsThisEnabled() ? "" : " (off)");
  };
  if (d.m_serialPanel->IsThisEnabled()) {
    text += "serial, stop " + choice(d.m_stopChoice) + ", bits " + choice(d.m_bitsChoice);
    if (!d.m_parityChoice->IsThisEnabled() || !d.m_flowChoice->IsThisEnabled())
      text += ", parity or flow off";
  }
  if (d.m_tcpPanel->IsThisEnabled()) text += "tcp";
  return text;
}

}  // namespace

// The connection choice, protocol and line settings follow the device and
// connection chosen, step by step.
TEST_F(MainDialogTest, ControlsFollowDeviceAndConnection) {
  Installation install;
  install.WriteSigned("devices", kCatalogue);
  install.WriteSigned("caps", kCaps);
  FixedPorts ports({"/dev/ttyS0"});
  RecordingPrompt prompt;
  ShownDialog d(prompt);
  TestMainDialog& dlg = *d.dialog;

  struct Step {
    const char* story;
    std::function<void()> act;
    const char* controls;
  };
  const Step steps[] = {
      {"start: Alfa on RS232, stop bits allowed", [] {},
       "RS232*|TCP/IP; Drukarkowy DUNMAR; serial, stop 1, bits 8"},
      {"stop bits 2 chosen", [&] { dlg.m_stopChoice->SetSelection(1); },
       "RS232*|TCP/IP; Drukarkowy DUNMAR; serial, stop 2, bits 8"},
      {"report kind changed: stop bits 1 again", [&] { Choose(dlg.m_reportKindRadio, 1); },
       "RS232*|TCP/IP; Drukarkowy DUNMAR; serial, stop 1, bits 8"},
      {"TCP/IP chosen", [&] { Choose(dlg.m_connectionChoice, 1); }, "RS232|TCP/IP*; Drukarkowy DUNMAR; tcp"},
      {"Beta keeps TCP/IP", [&] { Choose(dlg.m_deviceChoice, 1); }, "TCP/IP*|RS232; Kasowy; tcp"},
      {"Beta on RS232: 8 data bits only, no stop bits",
       [&] {
         dlg.m_bitsChoice->SetSelection(1);
         Choose(dlg.m_connectionChoice, 1);
       },
       "TCP/IP|RS232*; Kasowy; serial, stop 1 (off), bits 8 (off)"},
      {"Gamma offers TCP/IP only", [&] { Choose(dlg.m_deviceChoice, 2); }, "TCP/IP*; Drukarkowy QUORIN; tcp"},
      {"Alfa keeps TCP/IP", [&] { Choose(dlg.m_deviceChoice, 0); }, "RS232|TCP/IP*; Drukarkowy DUNMAR; tcp"},
      {"Alfa on RS232: data bits free again", [&] { Choose(dlg.m_connectionChoice, 0); },
       "RS232*|TCP/IP; Drukarkowy DUNMAR; serial, stop 1, bits 8"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.story);
    s.act();
    EXPECT_EQ(Describe(dlg), s.controls);
  }
  EXPECT_TRUE(prompt.Asked().empty());
}

// The report panel needs accepted data, the output panel a built report;
// the report kind chooses between the dates and the numbers.
TEST_F(MainDialogTest, PanelsFollowStateAndReportKind) {
  Installation install;
  FixedPorts ports({});
  RecordingPrompt prompt;
  ShownDialog d(prompt);
  EXPECT_FALSE(d->m_reportPanel->IsThisEnabled());
  EXPECT_FALSE(d->m_outputPanel->IsThisEnabled());
  EXPECT_FALSE(d->m_datesPanel->IsThisEnabled());
  EXPECT_TRUE(d->m_numbersPanel->IsThisEnabled());

  d->m_state = 2;
  d->UpdateControls();
  EXPECT_TRUE(d->m_reportPanel->IsThisEnabled());
  EXPECT_TRUE(d->m_outputPanel->IsThisEnabled());
  Choose(d->m_reportKindRadio, 1);
  EXPECT_TRUE(d->m_datesPanel->IsThisEnabled());
  EXPECT_FALSE(d->m_numbersPanel->IsThisEnabled());

  d->m_state = 1;  // no device object: no report
  d->UpdateControls();
  EXPECT_FALSE(d->m_reportPanel->IsThisEnabled());
  EXPECT_FALSE(d->m_outputPanel->IsThisEnabled());
  Choose(d->m_reportKindRadio, 0);
  EXPECT_FALSE(d->m_datesPanel->IsThisEnabled());
  EXPECT_TRUE(d->m_numbersPanel->IsThisEnabled());
}

TEST_F(MainDialogTest, PortFieldAndSpinButtonInStep) {
  Installation install;
  FixedPorts ports({});
  RecordingPrompt prompt;
  ShownDialog d(prompt);
  EXPECT_EQ(Utf8(d->m_tcpPortText->GetValue()), "1000");
  EXPECT_EQ(d->m_tcpPortSpin->GetValue(), 1000);
  EXPECT_EQ(d->m_tcpPortSpin->GetMin(), 1);
  EXPECT_EQ(d->m_tcpPortSpin->GetMax(), 65535);

  d->m_tcpPortSpin->SetValue(2345);
  wxSpinEvent spin(wxEVT_SPIN, kIdTcpPortSpin);
  spin.SetEventObject(d->m_tcpPortSpin);
  spin.SetPosition(2345);
  d->m_tcpPortSpin->GetEventHandler()->ProcessEvent(spin);
  EXPECT_EQ(Utf8(d->m_tcpPortText->GetValue()), "2345");

  d->m_tcpPortText->SetValue("1234");
  EXPECT_EQ(d->m_tcpPortSpin->GetValue(), 1234);
}

TEST_F(MainDialogTest, HostAddressCheck) {
  Installation install;
  FixedPorts ports({});
  RecordingPrompt prompt;
  ShownDialog d(prompt);
  struct Case {
    const char* text;
    bool usable;
  };
  const Case cases[] = {{"192.168.1.100", true}, {"127.0.0.1", true}, {"localhost", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    d->m_ipText->ChangeValue(c.text);
    EXPECT_EQ(d->CheckHostAddress(), c.usable);
  }
}

// No keeps everything as it was; Yes (here after "Zamknij") releases the
// print settings and destroys the dialog.
TEST_F(MainDialogTest, ClosingAsksFirst) {
  Installation install;
  FixedPorts ports({});
  RecordingPrompt prompt;
  ShownDialog d(prompt);

  prompt.ExpectQuestion(false, u8"Czy zamknąć aplikację?");
  EXPECT_FALSE(d->Close(false));
  SettleWindows();
  prompt.ExpectAllAsked();
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].parent, d.dialog);
  EXPECT_EQ(Utf8(prompt.Asked()[0].caption), "Pytanie");
  EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::kQuestion);
  EXPECT_TRUE(d->IsShown());
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(d.dialog));
  EXPECT_NE(d->m_printData, nullptr);

  prompt.ExpectQuestion(true, u8"Czy zamknąć aplikację?");
  wxCommandEvent click(wxEVT_BUTTON, kIdCloseButton);
  wxWindow* closeButton = d->FindWindow(kIdCloseButton);
  ASSERT_NE(closeButton, nullptr);
  click.SetEventObject(closeButton);
  closeButton->GetEventHandler()->ProcessEvent(click);
  prompt.ExpectAllAsked();
  EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(d.dialog));
  EXPECT_EQ(d->m_printData, nullptr);
  EXPECT_EQ(d->m_pageSetupData, nullptr);
  TestMainDialog* closed = d.dialog;
  d.dialog = nullptr;
  SettleWindows();
  for (wxWindow* w : wxTopLevelWindows) EXPECT_NE(w, closed);
}
