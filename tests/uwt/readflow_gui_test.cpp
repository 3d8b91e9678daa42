// The main dialog's read, load and report flows under Xvfb, end to end with
// the staged device simulator and the staged demo memories: every device
// family read, saved, loaded again and reported by numbers and by dates,
// with the report lines equal to merak_report_runner's for the saved file;
// the overwrite question, also after a read that left damaged records out;
// cancelling a read; failing devices and answers that cannot be used;
// registers that left damaged records out; a work-mode mismatch; files of
// another device or family or damaged; header files whatever they hold; and
// the refusals of the range and of the builder.
#include "dunmarroprogressdlg.h"
#include "imagedevice.h"
#include "uwt_fixture.h"

#include "clock.h"
#include "reading_fixture.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

using namespace uwttest;

namespace {

const char kReadNotice[] = "Dane odczytane, numer unikatowy: ";
const char kReportReady[] = "Raport przygotowany";
const char kNow[] = "2026-12-14 10:30:45";

std::string StagedDevsim(const std::string& name) { return testsupport::StageDir() + "/devsim/" + name; }

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string ReadFileText(const std::string& path) {
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// A device family of the demo installation: its catalogue name, the staged
// scenario of its library, the unique number of its demo memory, and a
// scenario serving the same memory with `faults` added.
struct Family {
  const char* story;
  const char* devName;
  const char* scenario;
  const char* unique;
};

const Family kFamilies[] = {
    {"record-reading register", u8"Żelka K10", "dunmar.json", "ZEL1234567"},
    {"memory-image register", "Oravi EJ", "dunmar.json", "ORV 1000001"},
    {"memory-image printer", "Murva QT", "vextal.json", "MRV 2000002"},
    {"second-family printer", "Quorin O", "QuorinServiceLibrary.json", "QRN 3000003"},
};

// The demo memory of `family` (or the image file `memory`) served with
// `faults` (JSON objects, comma separated) and further scenario members.
std::string FaultScenario(const Family& family, const std::string& faults, const std::string& extra = "",
                          std::string memory = "") {
  if (memory.empty() && std::string(family.devName) == "Oravi EJ") memory = StagedDevsim("demo-oravi.bin");
  if (memory.empty() && std::string(family.devName) == "Murva QT") memory = StagedDevsim("demo-murva.bin");
  if (memory.empty() && std::string(family.devName) == "Quorin O") memory = StagedDevsim("demo-quorin.bin");
  std::string s =
      u8"{\"device\": {\"uniqueNumber\": \"ZEL1234567\", \"modelCode\": 17, \"header\": [\"Sklep\"]}, ";
  if (memory.empty())
    s += "\"recordsFile\": \"" + StagedDevsim("demo-zelka-records.json") + "\", ";
  else
    s += "\"memory\": {\"file\": \"" + memory + "\", \"fill\": 255}, ";
  return s + u8"\"errors\": {\"0x123456\": \"Błąd testowy\"}, \"latencyMs\": 5, " + extra + "\"faults\": [" +
         faults + "]}";
}

// The simulator follows a scenario file while the object lives; its call
// log goes to a fresh directory.
class Scenario {
 public:
  // The staged scenario of the demo installation.
  static Scenario Staged(const Family& family) { return Scenario(StagedDevsim(family.scenario), ""); }
  // A scenario of its own.
  static Scenario Own(const std::string& json) { return Scenario("", json); }
  ~Scenario() {
    unsetenv("DEVSIM_SCENARIO");
    unsetenv("DEVSIM_LOG");
  }

 private:
  Scenario(const std::string& path, const std::string& json) {
    std::string file = path;
    if (file.empty()) {
      file = dir_ / "scenario.json";
      testsupport::WriteFileText(file, json);
    }
    setenv("DEVSIM_SCENARIO", file.c_str(), 1);
    setenv("DEVSIM_LOG", (dir_ / "calls.log").c_str(), 1);
  }
  testsupport::TempDir dir_;
};

// The dialog shown (which initialises it) and destroyed at the end of the
// scope, with the device of `devName` on RS232 chosen.
class ShownDialog {
 public:
  ShownDialog(Prompt& prompt, const char* devName, const char* connection = "RS232")
      : dialog(new TestMainDialog(prompt)) {
    dialog->Show();
    SettleWindows();
    Select(devName, connection);
  }
  ~ShownDialog() {
    dialog->m_device.reset();
    dialog->Destroy();
    SettleWindows();
  }
  void Select(const char* devName, const char* connection = "RS232") {
    const int device = dialog->m_deviceChoice->FindString(wxString::FromUTF8(devName), true);
    ASSERT_NE(device, wxNOT_FOUND) << devName;
    Choose(dialog->m_deviceChoice, device);
    const int line = dialog->m_connectionChoice->FindString(connection, true);
    ASSERT_NE(line, wxNOT_FOUND) << connection;
    Choose(dialog->m_connectionChoice, line);
  }
  TestMainDialog* operator->() { return dialog; }
  TestMainDialog* dialog;
};

std::vector<std::string> Lines(const wxArrayString& lines) {
  std::vector<std::string> out;
  for (const wxString& line : lines) out.push_back(Utf8(line));
  return out;
}

// merak_report_runner over a saved data file, with the dialog's catalogue
// entry: the title and the report lines.
struct RunnerReport {
  std::string title;
  std::vector<std::string> lines;
};

RunnerReport Runner(const Installation& install, const std::string& dataFile, const char* devName,
                    const std::string& range) {
  RunnerReport report;
  const char* tool = std::getenv("MERAK_REPORT_RUNNER");
  EXPECT_NE(tool, nullptr);
  if (tool == nullptr) return report;
  std::string output;
  const int rc = testsupport::RunCommand(std::string(tool) + " --data " + Quote(dataFile) + " --catalog " +
                                             Quote(install / "devices.jz") + " --device " + Quote(devName) +
                                             " --connection RS232 " + range + " --now " + Quote(kNow),
                                         &output);
  EXPECT_EQ(rc, 0) << output;
  std::istringstream in(output);
  std::string line;
  EXPECT_TRUE(std::getline(in, line) && line == "result: 0") << output.substr(0, 300);
  if (std::getline(in, line) && line.rfind("title: ", 0) == 0) report.title = line.substr(7);
  while (std::getline(in, line)) report.lines.push_back(line);
  return report;
}

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    readingtest::UseStagedLibraries();
    wxDateTime now;
    ASSERT_TRUE(now.ParseISOCombined(wxString(kNow), ' '));
    ClockSetFixed(now);
  }
  void TearDown() override { ClockReset(); }
};

// Reads the chosen device (nothing saved before) and checks what the read
// leaves: data accepted, range preset, saved files.
void ReadFirstTime(ShownDialog& d, RecordingPrompt& prompt, const Installation& install,
                   const Family& family) {
  prompt.ExpectNotice((wxString::FromUTF8(kReadNotice) + wxString::FromUTF8(family.unique)));
  Click(d->m_readButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 1);
  ASSERT_NE(d->m_device, nullptr);
  EXPECT_TRUE(d->IsEnabled());
  EXPECT_TRUE(d->m_reportPanel->IsEnabled());
  EXPECT_FALSE(d->m_outputPanel->IsEnabled());
  EXPECT_EQ(Utf8(d->m_numberFromText->GetValue()), "1");
  EXPECT_EQ(Utf8(d->m_numberToText->GetValue()), std::to_string(d->m_device->GetReportCount()));
  EXPECT_TRUE(std::filesystem::exists(install / (std::string(family.unique) + ".fm")));
  EXPECT_TRUE(std::filesystem::exists(install / (std::string(family.unique) + ".hdr")));
}

// Saves the device's data into `install` as a first read from a fresh
// dialog does, and closes that dialog.
void SaveByAFirstRead(const Installation& install, const Family& family) {
  Scenario scenario = Scenario::Staged(family);
  RecordingPrompt prompt;
  ShownDialog d(prompt, family.devName);
  ReadFirstTime(d, prompt, install, family);
}

// Loads `path` of the chosen device through "Wczytaj z pliku" (nothing
// asked before) and checks that its data are accepted.
void LoadSavedFile(ShownDialog& d, RecordingPrompt& prompt, const std::string& path, const Family& family) {
  prompt.ExpectFileToOpen(wxString::FromUTF8(path));
  prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + wxString::FromUTF8(family.unique) + ".");
  Click(d->m_loadButton);
  prompt.ExpectAllAsked();
  ASSERT_EQ(d->m_state, 1);
  EXPECT_TRUE(d->m_reportPanel->IsEnabled());
}

void RunReport(ShownDialog& d, RecordingPrompt& prompt) {
  prompt.ExpectNotice(kReportReady);
  Click(d->m_runReportButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 2);
  EXPECT_TRUE(d->m_outputPanel->IsEnabled());
}

// "Raport przygotowany", then `notice` as a warning: the report is made
// and the memory named.
void RunReportWithNotice(ShownDialog& d, RecordingPrompt& prompt, const wxString& notice) {
  prompt.ExpectNotice(kReportReady);
  prompt.ExpectNotice(notice);
  Click(d->m_runReportButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 2);
  ASSERT_FALSE(prompt.Asked().empty());
  EXPECT_EQ(prompt.Asked().back().caption, wxString::FromUTF8("Ostrzeżenie"));
}

void ByNumbers(ShownDialog& d, const char* from, const char* to) {
  Choose(d->m_reportKindRadio, 0);
  d->m_numberFromText->SetValue(from);
  d->m_numberToText->SetValue(to);
}

void ByDates(ShownDialog& d, const wxDateTime& from, const wxDateTime& to) {
  Choose(d->m_reportKindRadio, 1);
  d->m_dateFromPicker->SetValue(from);
  d->m_dateToPicker->SetValue(to);
}

}  // namespace

TEST_F(FlowTest, EveryFamilyReadsSavesLoadsAndReportsAsTheRunner) {
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.story);
    Installation install;
    FixedPorts ports({"/dev/ttyS0"});
    const std::string dataFile = install / (std::string(family.unique) + ".fm");
    std::vector<std::string> readReport;
    {
      Scenario scenario = Scenario::Staged(family);
      RecordingPrompt prompt;
      ShownDialog d(prompt, family.devName);
      ReadFirstTime(d, prompt, install, family);
      const int count = d->m_device->GetReportCount();
      EXPECT_GT(count, 60) << "the demo memory holds some three months of daily reports";

      // By numbers, "to" left empty: the whole memory, detailed, and the
      // field shows the count.
      ByNumbers(d, "1", "");
      d->m_detailedCheck->SetValue(true);
      RunReport(d, prompt);
      EXPECT_EQ(Utf8(d->m_numberToText->GetValue()), std::to_string(count));
      const RunnerReport whole =
          Runner(install, dataFile, family.devName, "--numbers 1 " + std::to_string(count) + " --detailed");
      EXPECT_EQ(Lines(d->m_reportLines), whole.lines);
      EXPECT_GT(whole.lines.size(), 300u);
      EXPECT_EQ(Utf8(d->m_reportHeader), whole.title + " / " + family.unique);
      readReport = Lines(d->m_reportLines);

      // By numbers, a part over the VAT change, the summary report.
      ByNumbers(d, "20", "45");
      d->m_detailedCheck->SetValue(false);
      RunReport(d, prompt);
      const RunnerReport part = Runner(install, dataFile, family.devName, "--numbers 20 45");
      EXPECT_EQ(Lines(d->m_reportLines), part.lines);
      EXPECT_EQ(Utf8(d->m_reportHeader), part.title + " / " + family.unique);

      // By dates over the VAT change, the RAM reset and the change of
      // currency, detailed.
      ByDates(d, wxDateTime(25, wxDateTime::Sep, 2026), wxDateTime(10, wxDateTime::Nov, 2026));
      d->m_detailedCheck->SetValue(true);
      RunReport(d, prompt);
      EXPECT_EQ(Lines(d->m_reportLines),
                Runner(install, dataFile, family.devName, "--dates 2026-09-25 2026-11-10 --detailed").lines);
    }
    {
      // A new start loads the saved file of the same device and gives the
      // same report.
      RecordingPrompt prompt;
      ShownDialog d(prompt, family.devName);
      ASSERT_NO_FATAL_FAILURE(LoadSavedFile(d, prompt, dataFile, family));
      EXPECT_EQ(Utf8(d->m_numberFromText->GetValue()), "1");
      ByNumbers(d, "1", "");
      d->m_detailedCheck->SetValue(true);
      RunReport(d, prompt);
      EXPECT_EQ(Lines(d->m_reportLines), readReport);
      EXPECT_EQ(prompt.Asked()[0].wildcard, wxString::FromUTF8("Pliki modułów (*.fm)|*.fm"));
      EXPECT_EQ(prompt.Asked()[0].message, wxString::FromUTF8("Wybierz plik do załadowania"));
    }
  }
}

TEST_F(FlowTest, ReadingAgainAsksFirstAndBeforeOverwritingTheSavedFile) {
  const Family& family = kFamilies[0];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  Scenario scenario = Scenario::Staged(family);
  RecordingPrompt prompt;
  ShownDialog d(prompt, family.devName);
  ReadFirstTime(d, prompt, install, family);
  ByNumbers(d, "1", "");
  RunReport(d, prompt);
  const std::vector<std::string> report = Lines(d->m_reportLines);

  // No to discarding the data keeps data, report and panels.
  prompt.ExpectQuestion(
      false, u8"Poprzez ponowny odczyt zostaną usunięte poprzednie dane z pamięci! Czy kontynuować?");
  Click(d->m_readButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 2);
  EXPECT_EQ(Lines(d->m_reportLines), report);
  EXPECT_TRUE(d->m_outputPanel->IsEnabled());

  // Yes, then No to overwriting: the earlier file stays, the data read are
  // used.
  const std::string saved = install / (std::string(family.unique) + ".fm");
  testsupport::WriteFileText(saved, "earlier file");
  prompt.ExpectQuestion(
      true, u8"Poprzez ponowny odczyt zostaną usunięte poprzednie dane z pamięci! Czy kontynuować?");
  prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + family.unique);
  prompt.ExpectQuestion(false, u8"Dane dla tego urządzenia są już zapisane, czy nadpisać?");
  Click(d->m_readButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 1);
  EXPECT_FALSE(d->m_outputPanel->IsEnabled());
  EXPECT_EQ(ReadFileText(saved), "earlier file");

  // Yes to overwriting writes the file again.
  prompt.ExpectQuestion(true);
  prompt.ExpectNotice();
  prompt.ExpectQuestion(true, u8"Dane dla tego urządzenia są już zapisane, czy nadpisać?");
  Click(d->m_readButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 1);
  EXPECT_NE(ReadFileText(saved), "earlier file");

  // A TCP/IP read without an address is refused before the question.
  d.Select(family.devName, "TCP/IP");
  d->m_ipText->SetValue("");
  prompt.ExpectNotice(u8"Błąd w adresie IP");
  Click(d->m_readButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 1);
  EXPECT_EQ(prompt.Asked().back().caption, wxString::FromUTF8("Błąd"));
  EXPECT_EQ(prompt.Asked().back().icon, PromptIcon::kError);
}

TEST_F(FlowTest, CancelStopsTheReadAndKeepsNoData) {
  struct Case {
    const Family* family;
    const char* hang;  // a request that never completes
  } cases[] = {
      {&kFamilies[0], R"({"command": 405, "key": 50, "hang": true})"},
      {&kFamilies[2], R"({"command": "!peekmem", "key": 65536, "hang": true})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family->story);
    Installation install;
    FixedPorts ports({"/dev/ttyS0"});
    Scenario scenario = Scenario::Own(FaultScenario(*c.family, c.hang, "\"idleStepMs\": 1, "));
    RecordingPrompt prompt;
    ShownDialog d(prompt, c.family->devName);
    d->readTiming.pollMs = 20;
    d->readTiming.passSleepMs = 1;

    bool clicked = false;
    bool mainDisabled = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* progress = dynamic_cast<DunmarROProgressDlg*>(w);
        if (progress == nullptr || progress->IsBeingDeleted()) continue;
        timer.Stop();
        mainDisabled = !d->IsEnabled();
        EXPECT_EQ(progress->GetParent(), d.dialog);
        Click(progress->m_cancelButton);
        Click(progress->m_cancelButton);  // a second click changes nothing
        EXPECT_EQ(progress->m_cancelled, 1);
        clicked = true;
        return;
      }
    });
    timer.Start(30);
    // The user's own stop is told as information, not as an error.
    prompt.ExpectNotice(u8"Przerwano na życzenie użytkownika.");
    Click(d->m_readButton);
    timer.Stop();
    prompt.ExpectAllAsked();
    ASSERT_FALSE(prompt.Asked().empty());
    EXPECT_EQ(prompt.Asked().back().caption, wxString::FromUTF8("Informacja"));
    EXPECT_EQ(prompt.Asked().back().icon, PromptIcon::kInformation);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(mainDisabled) << "the dialog is disabled while the device reads";
    EXPECT_TRUE(d->IsEnabled());
    EXPECT_EQ(d->m_state, 0);
    EXPECT_NE(d->m_device, nullptr) << "the failed object stays until the next read";
    EXPECT_FALSE(d->m_reportPanel->IsEnabled());
    EXPECT_FALSE(std::filesystem::exists(install / (std::string(c.family->unique) + ".fm")));
    SettleWindows();
    for (wxWindow* w : wxTopLevelWindows) {
      auto* progress = dynamic_cast<DunmarROProgressDlg*>(w);
      EXPECT_TRUE(progress == nullptr || progress->IsBeingDeleted()) << "the progress window is gone";
    }
  }
}

// What a refusal of a file that is empty or cut short adds.
const std::string kChooseAnotherFile =
    u8" Wybierz plik, który program zapisał po odczycie urządzenia (nazwany jego numerem unikatowym), albo "
    u8"odczytaj dane z urządzenia ponownie.";

// What a failed read over RS232 adds to the device's text.
const char* const kCheckTheSerialLink =
    u8" Sprawdź, czy urządzenie jest włączone i zasilane, czy kabel łączy je z wybranym portem komputera, czy "
    u8"szybkość, bity, parzystość i kontrola przepływu są takie jak w urządzeniu oraz czy wybrano właściwy "
    u8"rodzaj urządzenia, i odczytaj dane ponownie.";

TEST_F(FlowTest, AFailingDeviceIsReportedAndTheNextReadAsksNothing) {
  struct Case {
    const Family* family;
    const char* fault;
    // The device's text as the message shows it, when it is one of the
    // program's own.
    const char* shownText;
  } cases[] = {
      {&kFamilies[0], R"({"function": "QEL_OpenDevice", "error": "0x123456"})", nullptr},
      // The model-code request never answers: the cash register's text,
      // with one blank between its words and one full stop.
      {&kFamilies[0], R"({"command": 501, "status": "0x123456"})",
       u8"Utrata komunikacji z urządzeniem lub błędny wybór urządzenia."},
      {&kFamilies[1], R"({"command": 5000, "key": 4096, "status": "0x123456"})", nullptr},
      {&kFamilies[2], R"({"function": "QEL_OpenDevice", "error": "0x123456"})", nullptr},
      {&kFamilies[3], R"({"function": "Port_Open", "error": 3})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family->story);
    Installation install;
    FixedPorts ports({"/dev/ttyS0"});
    RecordingPrompt prompt;
    ShownDialog d(prompt, c.family->devName);
    {
      Scenario scenario = Scenario::Own(FaultScenario(*c.family, c.fault));
      prompt.ExpectNotice();
      Click(d->m_readButton);
      prompt.ExpectAllAsked();
      ASSERT_NE(d->m_device, nullptr);
      ASSERT_FALSE(prompt.Asked().empty());
      const PromptRecord& shown = prompt.Asked().back();
      EXPECT_FALSE(d->m_device->GetErrorText().empty());
      // The device's text, then what the user can check.
      const std::string deviceText =
          c.shownText != nullptr ? c.shownText : Utf8(d->m_device->GetErrorText()) + ".";
      EXPECT_EQ(Utf8(shown.message), u8"Błąd odczytu danych fiskalnych: " + deviceText + kCheckTheSerialLink);
      EXPECT_EQ(shown.caption, wxString::FromUTF8("Błąd"));
      EXPECT_EQ(shown.parent, d.dialog);
      EXPECT_EQ(d->m_state, 0);
      EXPECT_TRUE(d->IsEnabled());
      EXPECT_FALSE(d->m_reportPanel->IsEnabled());
      EXPECT_FALSE(std::filesystem::exists(install / (std::string(c.family->unique) + ".fm")));
    }
    // The state is 0: the next read replaces the failed object unasked.
    Scenario scenario = Scenario::Staged(*c.family);
    ReadFirstTime(d, prompt, install, *c.family);
  }
}

// Clicks "Anuluj" of a read's progress window as soon as one shows, once
// started (the dialog then polls quickly).
class CancelWhenProgressShows {
 public:
  CancelWhenProgressShows() {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* progress = dynamic_cast<DunmarROProgressDlg*>(w);
        if (progress == nullptr || progress->IsBeingDeleted()) continue;
        timer_.Stop();
        Click(progress->m_cancelButton);
        return;
      }
    });
  }
  void Start(TestMainDialog* dialog) {
    dialog->readTiming.pollMs = 20;
    dialog->readTiming.passSleepMs = 1;
    timer_.Start(30);
  }
  void Stop() { timer_.Stop(); }

 private:
  wxTimer timer_;
};

// The prompt of the flows that looks, at each notice, at what the main
// dialog shows behind the box.
class PromptLookingBehind : public RecordingPrompt {
 public:
  std::function<void()> atNotice;
  void Tell(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon) override {
    if (atNotice) atNotice();
    RecordingPrompt::Tell(parent, message, caption, icon);
  }
};

// Whether GTK draws `control` as one that can be used.
bool DrawnEnabled(wxWindow* control) {
  return (gtk_widget_get_state_flags(control->GetHandle()) & GTK_STATE_FLAG_INSENSITIVE) == 0;
}

// After a report was built, a new read that ends without data (cancelled,
// or failing) tells how it ended in a box; behind the box the dialog is
// drawn as the user finds it when the box is closed: its report buttons
// ("Wykonaj raport okresowy", "Podgląd", "Wydruk", "Zapis raportu")
// disabled, the read button enabled, so the two are told apart.
TEST_F(FlowTest, TheBoxAfterAReadWithoutDataShowsTheReportButtonsDisabled) {
  const Family& family = kFamilies[2];
  const struct {
    const char* story;
    std::string scenario;
    bool cancel;  // "Anuluj" once the progress window shows
  } cases[] = {
      {"a read cancelled",
       FaultScenario(family, R"({"command": "!peekmem", "key": 65536, "hang": true})", "\"idleStepMs\": 1, "),
       true},
      {"a device that fails", FaultScenario(family, R"({"function": "QEL_OpenDevice", "error": "0x123456"})"),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    Installation install;
    FixedPorts ports({"/dev/ttyS0"});
    PromptLookingBehind prompt;
    ShownDialog d(prompt, family.devName);
    {
      Scenario scenario = Scenario::Staged(family);
      ReadFirstTime(d, prompt, install, family);
      RunReport(d, prompt);
    }
    SettleWindows();  // the first read's progress window gone
    wxButton* const outputs[] = {d->m_previewButton, d->m_printButton, d->m_saveButton};
    for (wxButton* button : outputs) ASSERT_TRUE(DrawnEnabled(button)) << Utf8(button->GetLabel());
    Scenario scenario = Scenario::Own(c.scenario);
    CancelWhenProgressShows canceller;
    if (c.cancel) canceller.Start(d.dialog);
    std::vector<std::string> drawnEnabled;
    bool readDrawnEnabled = false;
    int notices = 0;
    prompt.atNotice = [&] {
      ++notices;
      for (wxWindow* control :
           {static_cast<wxWindow*>(d->m_previewButton), static_cast<wxWindow*>(d->m_printButton),
            static_cast<wxWindow*>(d->m_saveButton), static_cast<wxWindow*>(d->m_runReportButton)}) {
        if (control->IsEnabled() || DrawnEnabled(control)) drawnEnabled.push_back(Utf8(control->GetLabel()));
      }
      readDrawnEnabled = d->m_readButton->IsEnabled() && DrawnEnabled(d->m_readButton);
    };
    prompt.ExpectQuestion(
        true, u8"Poprzez ponowny odczyt zostaną usunięte poprzednie dane z pamięci! Czy kontynuować?");
    prompt.ExpectNotice();  // how the read ended
    Click(d->m_readButton);
    canceller.Stop();
    prompt.ExpectAllAsked();
    EXPECT_EQ(notices, 1);
    std::string named;
    for (const std::string& label : drawnEnabled) named += " \"" + label + "\"";
    EXPECT_TRUE(drawnEnabled.empty()) << "drawn enabled behind the box:" << named;
    EXPECT_TRUE(readDrawnEnabled) << "the read button is drawn disabled behind the box";
    EXPECT_EQ(d->m_state, 0);
  }
}

// A new read that gives no usable data after the user let the data held go
// leaves "Numer od" and "Numer do" empty, as before any data: a device
// that fails, a read cancelled, data of another work mode.
TEST_F(FlowTest, ANewReadWithoutUsableDataClearsTheRangeOfTheDataBefore) {
  const Family& family = kFamilies[2];
  const struct {
    const char* story;
    const char* devName;
    std::string scenario;  // "": the staged one
    bool cancel;           // "Anuluj" once the progress window shows
    const char* told;      // how the read ended; null: any text
  } cases[] = {
      {"a device that fails", family.devName,
       FaultScenario(family, R"({"function": "QEL_OpenDevice", "error": "0x123456"})"), false, nullptr},
      {"a read cancelled", family.devName,
       FaultScenario(family, R"({"command": "!peekmem", "key": 65536, "hang": true})", "\"idleStepMs\": 1, "),
       true, u8"Przerwano na życzenie użytkownika."},
      {"data of another work mode", "Murva QT Apteka", "", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    Installation install;
    FixedPorts ports({"/dev/ttyS0"});
    RecordingPrompt prompt;
    ShownDialog d(prompt, family.devName);
    {
      Scenario scenario = Scenario::Staged(family);
      ReadFirstTime(d, prompt, install, family);
    }
    SettleWindows();  // the first read's progress window gone
    d.Select(c.devName);
    Scenario scenario = c.scenario.empty() ? Scenario::Staged(family) : Scenario::Own(c.scenario);
    CancelWhenProgressShows canceller;
    if (c.cancel) canceller.Start(d.dialog);
    prompt.ExpectQuestion(
        true, u8"Poprzez ponowny odczyt zostaną usunięte poprzednie dane z pamięci! Czy kontynuować?");
    if (c.scenario.empty()) {
      prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + family.unique);
      prompt.ExpectQuestion(false, u8"Dane dla tego urządzenia są już zapisane, czy nadpisać?");
    }
    if (c.told != nullptr)
      prompt.ExpectNotice(c.told);
    else
      prompt.ExpectNotice();  // the failure or the refusal
    Click(d->m_readButton);
    canceller.Stop();
    prompt.ExpectAllAsked();
    EXPECT_EQ(d->m_state, 0);
    EXPECT_FALSE(d->m_reportPanel->IsEnabled());
    EXPECT_EQ(Utf8(d->m_numberFromText->GetValue()), "");
    EXPECT_EQ(Utf8(d->m_numberToText->GetValue()), "");
  }
}

TEST_F(FlowTest, WorkModeMismatchRefusesTheDataButSavesThem) {
  // The demo printer's memory is in the standard mode; the pharmacy model of
  // the catalogue requires the pharmacy mode.
  const Family& family = kFamilies[2];
  const char* const kPharmacy = "Murva QT Apteka";
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  Scenario scenario = Scenario::Staged(family);
  RecordingPrompt prompt;
  ShownDialog d(prompt, kPharmacy);
  const std::string mismatch =
      u8"Wybrany rodzaj urządzenia jest nieprawidłowy (niezgodny tryb pracy). Oczekiwany tryb pracy urządzenia: Apteczny, odczytany tryb: Standardowy. ";
  const std::string kModesInWords =
      u8" Dane pochodzą z urządzenia pracującego w trybie standardowym, a wybrany rodzaj urządzenia pracuje w "
      u8"trybie aptecznym - wybierz w polu „Rodzaj urządzenia” model pracujący w trybie standardowym.";
  prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + family.unique);
  prompt.ExpectNotice(
      (mismatch +
       u8"Dane zostały zapisane, proszę wybrać poprawne urządzenie i wczytać dane fiskalne z pliku." +
       kModesInWords)
          .c_str());
  Click(d->m_readButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 0);
  EXPECT_FALSE(d->m_reportPanel->IsEnabled());
  const std::string saved = install / (std::string(family.unique) + ".fm");
  EXPECT_TRUE(std::filesystem::exists(saved));

  // Read again over the file saved before: the refusal says the data were
  // saved only when this read wrote its file. The refused data leave the
  // state at 0, so no question about discarding them comes first.
  const struct {
    const char* story;
    const char* workDir;  // "": the installation
    int overwrite;        // -1: not asked, else the answer
    bool written;
  } again[] = {
      {"No to overwriting: the earlier file stays, nothing was saved", "", 0, false},
      {"a working directory that is gone: the error, nothing was saved", "gone", -1, false},
      {"Yes: the file written again", "", 1, true},
  };
  const wxString workDir = d->m_workDir;
  for (const auto& c : again) {
    SCOPED_TRACE(c.story);
    testsupport::WriteFileText(saved, "earlier file");
    if (*c.workDir) d->m_workDir = wxString::FromUTF8(install / c.workDir);
    prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + family.unique);
    if (c.overwrite >= 0)
      prompt.ExpectQuestion(c.overwrite == 1, u8"Dane dla tego urządzenia są już zapisane, czy nadpisać?");
    else
      prompt.ExpectNotice();  // the failed save
    prompt.ExpectNotice(
        (mismatch +
         (c.written ? u8"Dane zostały zapisane, proszę wybrać poprawne urządzenie i wczytać dane "
                      u8"fiskalne z pliku."
                    : u8"Proszę wybrać poprawne urządzenie i wczytać dane ponownie.") +
         kModesInWords)
            .c_str());
    Click(d->m_readButton);
    d->m_workDir = workDir;
    prompt.ExpectAllAsked();
    if (c.overwrite < 0) {
      ASSERT_GE(prompt.Asked().size(), 2u);
      EXPECT_TRUE(prompt.Asked()[prompt.Asked().size() - 2].message.StartsWith(
          wxString::FromUTF8("Błąd zapisu danych fiskalnych (kod: ")));
    }
    EXPECT_EQ(d->m_state, 0);
    EXPECT_EQ(ReadFileText(saved) == "earlier file", !c.written);
  }

  // Loading it for the same model is refused with the sentence for a load,
  // before anything else is said.
  prompt.ExpectFileToOpen(wxString::FromUTF8(saved));
  prompt.ExpectNotice(
      (mismatch + u8"Proszę wybrać poprawne urządzenie i wczytać dane ponownie." + kModesInWords).c_str());
  Click(d->m_loadButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 0);

  // The right model takes the file.
  d.Select(family.devName);
  LoadSavedFile(d, prompt, saved, family);
}

TEST_F(FlowTest, RefusalsKeepStateLinesAndPanels) {
  const Family& family = kFamilies[0];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  RecordingPrompt prompt;
  ShownDialog d(prompt, family.devName);

  // No entry for the chosen connection.
  d->m_connectionChoice->SetSelection(wxNOT_FOUND);
  prompt.ExpectNotice(u8"Błąd wyboru urządzenia! (1)");
  Click(d->m_readButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_device, nullptr);
  d.Select(family.devName);

  // A memory without daily reports: the non-fiscal notice, range 1 to 0,
  // no report panel.
  {
    Scenario scenario = Scenario::Own(
        R"({"device": {"uniqueNumber": "ZEL0000009"}, "records": [{"index": 0, "type": 128, "date": "2026-09-01 08:00", "fields": [["S", "NIP 1"]]}], "latencyMs": 5})");
    prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + "ZEL0000009");
    prompt.ExpectNotice(
        u8"Odczytana pamięć fiskalna jest w trybie niefiskalnym. Wykonanie raportów nie jest możliwe.");
    Click(d->m_readButton);
    prompt.ExpectAllAsked();
    EXPECT_EQ(d->m_state, 1);
    EXPECT_EQ(Utf8(d->m_numberFromText->GetValue()), "1");
    EXPECT_EQ(Utf8(d->m_numberToText->GetValue()), "0");
    EXPECT_FALSE(d->m_reportPanel->IsEnabled());
  }

  // A file that is no record file: refused before anything is asked, the
  // data held kept. Then one without its header file.
  const std::string broken = install / "broken.fm";
  testsupport::WriteFileText(broken, "not a record file\n");
  testsupport::WriteFileText(install / "broken.hdr", "x\r\n");
  prompt.ExpectFileToOpen(wxString::FromUTF8(broken));
  prompt.ExpectNotice(
      u8"Błąd odczytu danych fiskalnych (kod: 102). Plik nie jest plikiem danych kasy (rekordów pamięci "
      u8"fiskalnej).");
  Click(d->m_loadButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 1);
  EXPECT_EQ(Utf8(d->m_device->GetUniqueNumber()), "ZEL0000009");

  {
    Scenario scenario = Scenario::Staged(family);
    prompt.ExpectQuestion(
        true, u8"Poprzez ponowny odczyt zostaną usunięte poprzednie dane z pamięci! Czy kontynuować?");
    ReadFirstTime(d, prompt, install, family);
  }
  const std::string saved = install / (std::string(family.unique) + ".fm");
  std::filesystem::remove(install / (std::string(family.unique) + ".hdr"));
  prompt.ExpectFileToOpen(wxString::FromUTF8(saved));
  prompt.ExpectNotice(u8"Brak odpowiedniego pliku nagłówka dla wybranego modułu - nagłówek zostanie pusty.");
  prompt.ExpectQuestion(true, u8"Odczyt z pliku usunie poprzednie dane z pamięci! Czy kontynuować?");
  prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + family.unique + ".");
  Click(d->m_loadButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 1);
  ByNumbers(d, "1", "");
  RunReport(d, prompt);
  const std::vector<std::string> report = Lines(d->m_reportLines);
  const wxString header = d->m_reportHeader;

  struct Case {
    const char* story;
    int kind;
    const char* from;
    const char* to;
    wxDateTime fromDay, toDay;
    const char* error;
  } cases[] = {
      {"5 to 3", 0, "5", "3", {}, {}, u8"Numer końcowy raportu niższy niż numer początkowy"},
      {"beyond the memory", 0, "5", "500", {}, {}, nullptr},
      {"dates reversed", 1, "", "", wxDateTime(2, wxDateTime::Oct, 2026),
       wxDateTime(1, wxDateTime::Oct, 2026), u8"Data końcowa raportu wcześniejsza niż data początkowa"},
      {"before the fiscalisation", 1, "", "", wxDateTime(1, wxDateTime::Aug, 2026),
       wxDateTime(31, wxDateTime::Aug, 2026), u8"Data końcowa raportu wcześniejsza niż data fiskalizacji"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    if (c.kind == 0)
      ByNumbers(d, c.from, c.to);
    else
      ByDates(d, c.fromDay, c.toDay);
    if (c.error != nullptr)
      prompt.ExpectNotice(c.error);
    else
      prompt.ExpectNotice(
          wxString::Format(wxString::FromUTF8("Przekroczony numer końcowy raportu - maksymalny to %d"),
                           d->m_device->GetReportCount()));
    Click(d->m_runReportButton);
    prompt.ExpectAllAsked();
    EXPECT_EQ(d->m_state, 2);
    EXPECT_TRUE(d->m_outputPanel->IsEnabled());
    EXPECT_EQ(Lines(d->m_reportLines), report);
  }

  // The builder finds nothing in the range: its message, the data kept, the
  // output closed, the last report's lines kept.
  ByDates(d, wxDateTime(1, wxDateTime::Dec, 2026), wxDateTime(10, wxDateTime::Dec, 2026));
  prompt.ExpectNotice(u8"Błąd wykonania raportu: Brak danych w podanym okresie.");
  Click(d->m_runReportButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 1);
  EXPECT_FALSE(d->m_outputPanel->IsEnabled());
  EXPECT_TRUE(d->m_reportPanel->IsEnabled());
  EXPECT_EQ(Lines(d->m_reportLines), report);
  EXPECT_EQ(d->m_reportHeader, header);
}

TEST_F(FlowTest, TheDeviceGetsTheConnectionOfTheControls) {
  {
    SCOPED_TRACE("RS232: the selected line settings, parity and flow as letters");
    const Family& family = kFamilies[2];
    Installation install;
    FixedPorts ports({"/dev/ttyS0", "/dev/ttyS1"});
    Scenario scenario = Scenario::Staged(family);
    RecordingPrompt prompt;
    ShownDialog d(prompt, family.devName);
    Choose(d->m_portChoice, 1);
    Choose(d->m_speedChoice, d->m_speedChoice->FindString("9600"));
    Choose(d->m_bitsChoice, d->m_bitsChoice->FindString("7"));
    Choose(d->m_parityChoice, 1);  // "Parz."
    Choose(d->m_stopChoice, 1);    // "2": this model allows stop bits
    Choose(d->m_flowChoice, 2);    // "XON/XOFF"
    ReadFirstTime(d, prompt, install, family);
    EXPECT_EQ(Utf8(d->m_device->GetConnectionEntry().defParams), "/dev/ttyS1,9600,7,E,2,S,");
    EXPECT_EQ(Utf8(d->m_device->GetCatalogEntry().defParams), "COM1,9600,8,N,1,H,")
        << "the device keeps the catalogue entry as it was";
  }
  {
    SCOPED_TRACE("TCP/IP: the address and the spin button's port, not the port field's text");
    const Family& family = kFamilies[0];
    Installation install;
    FixedPorts ports({});
    Scenario scenario = Scenario::Staged(family);
    RecordingPrompt prompt;
    ShownDialog d(prompt, family.devName, "TCP/IP");
    d->m_ipText->SetValue("127.0.0.1");
    d->m_tcpPortSpin->SetValue(6001);
    d->m_tcpPortText->ChangeValue("1234");
    ReadFirstTime(d, prompt, install, family);
    EXPECT_EQ(Utf8(d->m_device->GetConnectionEntry().defParams), "127.0.0.1:6001");
  }
}

namespace {

// Every box the dialog showed speaks Polish: none carries the devices'
// English notes on the answers they refused.
void ExpectNoEnglishNotes(const RecordingPrompt& prompt) {
  for (const PromptRecord& shown : prompt.Asked()) {
    EXPECT_EQ(shown.message.Find("Invalid"), wxNOT_FOUND) << Utf8(shown.message);
    EXPECT_EQ(shown.message.Find("record length"), wxNOT_FOUND) << Utf8(shown.message);
  }
}

}  // namespace

TEST_F(FlowTest, UnusableBlockAnswersAreTriedAgainOrFailTheReadKeepingTheSavedFile) {
  // The device answered: the message says its answers could not be used, not
  // that it was lost.
  const auto unusable = [](int offset) {
    return u8"Urządzenie odpowiada, ale jego odpowiedzi na odczyt bloku pamięci od adresu " +
           std::to_string(offset) +
           u8" nie dają się użyć (błędna długość, brak danych lub znaki inne niż cyfry szesnastkowe)";
  };
  const std::string murvaLost = unusable(65536);
  const std::string oraviLost = unusable(4096);
  struct Case {
    const char* story;
    const Family* family;
    const char* fault;
    std::string failure;  // the device's text; empty: the read succeeds
  } cases[] = {
      {"two short answers, then a good one", &kFamilies[2],
       R"({"command": "!peekmem", "key": 65536, "answer": "short", "count": 2})", ""},
      {"a pair that is not hex, twice", &kFamilies[2],
       R"({"command": "!peekmem", "key": 65536, "answer": "garbled", "pair": 3, "count": 2})", ""},
      {"short answers only", &kFamilies[2], R"({"command": "!peekmem", "key": 65536, "answer": "short"})",
       murvaLost},
      {"a pair that is not hex every time", &kFamilies[2],
       R"({"command": "!peekmem", "key": 65536, "answer": "garbled", "pair": 3})", murvaLost},
      {"126 digits, three times", &kFamilies[1],
       R"({"command": 5000, "key": 4096, "answer": "short", "count": 3})", ""},
      {"126 digits every time", &kFamilies[1], R"({"command": 5000, "key": 4096, "answer": "short"})",
       oraviLost},
      {"a pair that is not hex every time", &kFamilies[1],
       R"({"command": 5000, "key": 4096, "answer": "garbled", "pair": 7})", oraviLost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family->story) + ": " + c.story);
    Installation install;
    FixedPorts ports({"/dev/ttyS0"});
    Scenario scenario = Scenario::Own(FaultScenario(*c.family, c.fault, "\"idleStepMs\": 1, "));
    RecordingPrompt prompt;
    ShownDialog d(prompt, c.family->devName);
    const std::string saved = install / (std::string(c.family->unique) + ".fm");
    if (c.failure.empty()) {
      // The image read is the device's memory, byte for byte.
      prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + c.family->unique);
      Click(d->m_readButton);
      prompt.ExpectAllAsked();
      EXPECT_EQ(d->m_state, 1);
      const auto* image = dynamic_cast<ImageDevice*>(d->m_device.get());
      ASSERT_NE(image, nullptr);
      const std::string demo =
          std::string(c.family->devName) == "Murva QT" ? "demo-murva.bin" : "demo-oravi.bin";
      const FMBlob& got = image->GetImage();
      EXPECT_EQ(std::vector<uint8_t>(got.data, got.data + got.size),
                testsupport::ReadFileBytes(StagedDevsim(demo)));
      EXPECT_TRUE(std::filesystem::exists(saved));
    } else {
      // The earlier saved file of this device stays as it was, and no data
      // are offered for a report.
      testsupport::WriteFileText(saved, "earlier file");
      prompt.ExpectNotice(
          (u8"Błąd odczytu danych fiskalnych: " + c.failure + "." + kCheckTheSerialLink).c_str());
      Click(d->m_readButton);
      prompt.ExpectAllAsked();
      EXPECT_EQ(d->m_state, 0);
      EXPECT_FALSE(d->m_reportPanel->IsEnabled());
      EXPECT_EQ(ReadFileText(saved), "earlier file");
      EXPECT_FALSE(std::filesystem::exists(install / (std::string(c.family->unique) + ".hdr")));
    }
    ExpectNoEnglishNotes(prompt);
  }
}

TEST_F(FlowTest, DamagedRecordsAcceptedGiveHeadersOfTheReportsHeldAndNameTheMissingOnes) {
  // Records 10 and 20 of the demo register are its daily reports 8 and 18;
  // the currency changes after daily report 53 of 77.
  const Family& family = kFamilies[0];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  Scenario scenario = Scenario::Own(FaultScenario(
      family,
      R"({"command": 405, "key": 10, "status": "0x430033"}, {"command": 405, "key": 20, "status": "0x430033"})"));
  RecordingPrompt prompt;
  ShownDialog d(prompt, family.devName);
  prompt.ExpectQuestion(
      true,
      u8"W trakcie odczytu danych napotkano 2 uszkodzone/ych rekordów w pamięci fiskalnej. Czy kontynuować?");
  prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + family.unique);
  Click(d->m_readButton);
  prompt.ExpectAllAsked();
  ASSERT_EQ(d->m_state, 1);
  EXPECT_EQ(Utf8(d->m_numberToText->GetValue()), "75");

  for (const bool detailed : {true, false}) {
    SCOPED_TRACE(detailed ? "detailed" : "summary");
    ByNumbers(d, "1", "75");
    d->m_detailedCheck->SetValue(detailed);
    RunReport(d, prompt);
    const std::vector<std::string> lines = Lines(d->m_reportLines);
    std::vector<std::string> from, to;
    for (const std::string& line : lines) {
      if (line.rfind("Od raportu:", 0) == 0) from.push_back(line.substr(line.find_last_of(' ') + 1));
      if (line.rfind("Do raportu:", 0) == 0) to.push_back(line.substr(line.find_last_of(' ') + 1));
    }
    // A detailed section names its reports in its header and again in the
    // header of its summary.
    EXPECT_EQ(from, detailed ? (std::vector<std::string>{"1", "1", "54", "54"})
                             : (std::vector<std::string>{"1", "54"}));
    EXPECT_EQ(to, detailed ? (std::vector<std::string>{"53", "53", "77", "77"})
                           : (std::vector<std::string>{"53", "77"}));
    const auto note = std::find(lines.begin(), lines.end(), u8"BRAK RAPORTÓW DOBOWYCH NR:");
    ASSERT_NE(note, lines.end());
    ASSERT_NE(note + 1, lines.end());
    EXPECT_EQ(*(note + 1), "8, 18");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u8"BRAK RAPORTÓW DOBOWYCH NR:"), 1);
    if (detailed) {
      // The daily blocks print the same numbers as the headers.
      int blocks = 0;
      for (const std::string& line : lines)
        if (line.rfind("2026-", 0) == 0 && line.find_last_of(' ') != std::string::npos) {
          const std::string number = line.substr(line.find_last_of(' ') + 1);
          if (number == "8" || number == "18") ADD_FAILURE() << line;
          if (number == "53" || number == "54" || number == "77") ++blocks;
        }
      EXPECT_GE(blocks, 3);
    }
  }
}

TEST_F(FlowTest, LoadingAFileTheDeviceCannotTakeTellsWhatIsWrongWithIt) {
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  // A dump of the printer and the register's record file, saved by reads.
  {
    RecordingPrompt prompt;
    for (const Family* family : {&kFamilies[2], &kFamilies[0]}) {
      Scenario scenario = Scenario::Staged(*family);
      ShownDialog d(prompt, family->devName);
      ReadFirstTime(d, prompt, install, *family);
    }
  }
  const std::string dump = install / "MRV 2000002.fm";
  const std::string records = install / "ZEL1234567.fm";
  const std::vector<uint8_t> dumpBytes = testsupport::ReadFileBytes(dump);
  const std::string dir = install / "files";
  std::filesystem::create_directory(dir);
  const auto file = [&](const std::string& name, const std::vector<uint8_t>& bytes,
                        const std::string& header) {
    const std::string path = dir + "/" + name + ".fm";
    testsupport::WriteFileBytes(path, bytes);
    if (!header.empty()) testsupport::WriteFileText(dir + "/" + name + ".hdr", header);
    return path;
  };
  const std::vector<uint8_t> recordBytes = testsupport::ReadFileBytes(records);
  // A refused file gets its refusal alone, also when no header file lies
  // beside it.
  struct Case {
    const char* story;
    const char* devName;
    std::string path;
    std::string message;
  } cases[] = {
      {"an empty file without a header file", "Murva QT", file("empty", {}, ""),
       u8"Błąd odczytu danych fiskalnych (kod: -1). Plik jest pusty." + kChooseAnotherFile},
      {"a dump cut short", "Murva QT",
       file("cut", std::vector<uint8_t>(dumpBytes.begin(), dumpBytes.begin() + 300000), "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: -1). Plik zapisanego obrazu pamięci (urządzenie Murva QT) jest "
       u8"niepełny - ma 300000 bajtów." +
           kChooseAnotherFile},
      {"the register's record file", "Murva QT", file("records", recordBytes, "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: -1). Plik zawiera rekordy pamięci fiskalnej kasy innego rodzaju, "
       u8"a nie obraz pamięci - wybrano niewłaściwy rodzaj urządzenia."},
      {"the printer's dump", u8"Żelka K10", file("dump", dumpBytes, "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: 102). Plik zawiera zapisany obraz pamięci fiskalnej urządzenia "
       u8"innego rodzaju (Murva QT), a nie rekordy pamięci kasy - wybrano niewłaściwy rodzaj urządzenia."},
      // A file too short for any memory: the same code and text whichever
      // family is chosen.
      {"an empty file with the register chosen", "Oravi EJ", file("empty2", {}, "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: -1). Plik jest pusty." + kChooseAnotherFile},
      {"an empty file with the second-family printer chosen", "Quorin O", file("empty3", {}, "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: -1). Plik jest pusty." + kChooseAnotherFile},
      {"a few bytes with the second-family printer chosen", "Quorin O",
       file("few", std::vector<uint8_t>(22, 0x33), "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: -1). Plik jest za krótki na obraz pamięci fiskalnej (22 bajty)." +
           kChooseAnotherFile},
      {"a few bytes with the printer chosen", "Murva QT",
       file("few2", std::vector<uint8_t>(22, 0x33), "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: -1). Plik jest za krótki na obraz pamięci fiskalnej (22 bajty)." +
           kChooseAnotherFile},
      // The cash register of records takes no such file either, and says
      // so in the same words (its own code, 102).
      {"an empty file with the cash register chosen", u8"Żelka K10", file("empty4", {}, "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: 102). Plik jest pusty." + kChooseAnotherFile},
      {"a few bytes of no text with the cash register chosen", u8"Żelka K10",
       file("few3", {0x00, 0x9F, 0x07, 0xC3, 0x28, 0xFE, 0x12, 0x01, 0x80, 0x00}, "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: 102). Plik jest za krótki na obraz pamięci fiskalnej (10 "
       u8"bajtów)." +
           kChooseAnotherFile},
      // A dump cut short, or of its header alone: the printer's, not a text.
      {"a dump cut short with the cash register chosen", u8"Żelka K10",
       file("cut2", std::vector<uint8_t>(dumpBytes.begin(), dumpBytes.begin() + 300000), "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: 102). Plik zawiera zapisany obraz pamięci fiskalnej urządzenia "
       u8"innego rodzaju (Murva QT), a nie rekordy pamięci kasy - wybrano niewłaściwy rodzaj urządzenia."},
      {"a dump of its header alone with the cash register chosen", u8"Żelka K10",
       file("head2", std::vector<uint8_t>(dumpBytes.begin(), dumpBytes.begin() + 128), "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: 102). Plik zawiera zapisany obraz pamięci fiskalnej urządzenia "
       u8"innego rodzaju (Murva QT), a nie rekordy pamięci kasy - wybrano niewłaściwy rodzaj urządzenia."},
      {"a dump of its header alone", "Murva QT",
       file("head", std::vector<uint8_t>(dumpBytes.begin(), dumpBytes.begin() + 128), "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: -2). Plik zapisanego obrazu pamięci (Murva QT) jest za krótki na "
       u8"obraz pamięci fiskalnej (128 bajtów) - jest niepełny." +
           kChooseAnotherFile},
      // A dump cut short, with the register or the second-family printer
      // chosen: the code and the advice the printer's family gives.
      {"a dump cut short with the register chosen", "Oravi EJ",
       file("cut3", std::vector<uint8_t>(dumpBytes.begin(), dumpBytes.begin() + 300000), "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: -1). Plik zapisanego obrazu pamięci (urządzenie Murva QT) jest "
       u8"niepełny - ma 300000 bajtów." +
           kChooseAnotherFile},
      {"a dump cut short with the second-family printer chosen", "Quorin O",
       file("cut4", std::vector<uint8_t>(dumpBytes.begin(), dumpBytes.begin() + 300000), "&cSklep\r\n"),
       u8"Błąd odczytu danych fiskalnych (kod: -1). Plik zapisanego obrazu pamięci (urządzenie Murva QT) jest "
       u8"niepełny - ma 300000 bajtów." +
           kChooseAnotherFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    RecordingPrompt prompt;
    ShownDialog d(prompt, c.devName);
    prompt.ExpectFileToOpen(wxString::FromUTF8(c.path));
    prompt.ExpectNotice(c.message.c_str());
    Click(d->m_loadButton);
    prompt.ExpectAllAsked();
    EXPECT_EQ(d->m_state, 0);
    EXPECT_FALSE(d->m_reportPanel->IsEnabled());
  }
}

// A load that fails keeps the data held: the file is judged before the user
// is asked to give them up, a refused file is told alone, and the data held
// still report as before. A usable file the user does not let in changes
// nothing either.
TEST_F(FlowTest, AFailedLoadKeepsTheDataHeld) {
  const Family& printer = kFamilies[2];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  SaveByAFirstRead(install, printer);
  SaveByAFirstRead(install, kFamilies[1]);
  const std::string dump = install / (std::string(printer.unique) + ".fm");
  const std::string otherFamily = install / (std::string(kFamilies[1].unique) + ".fm");
  const std::string notes = install / "notes.fm";
  testsupport::WriteFileText(notes, "Kasa nr 2\n");
  const std::string empty = install / "empty.fm";
  testsupport::WriteFileText(empty, "");

  RecordingPrompt prompt;
  ShownDialog d(prompt, printer.devName);
  ASSERT_NO_FATAL_FAILURE(LoadSavedFile(d, prompt, dump, printer));
  ByNumbers(d, "1", "");
  RunReport(d, prompt);
  const std::vector<std::string> report = Lines(d->m_reportLines);
  const BaseDevice* held = d->m_device.get();
  const wxString from = d->m_numberFromText->GetValue(), to = d->m_numberToText->GetValue();

  const std::string load = u8"Błąd odczytu danych fiskalnych (kod: ";
  struct Case {
    const char* story;
    const char* devName;
    std::string path;
    std::string message;  // empty: the file loads and the question is answered No
  } cases[] = {
      {"a text file that is no dump, without a header file", printer.devName, notes,
       load + u8"-1). Plik jest za krótki na obraz pamięci fiskalnej (10 bajtów)." + kChooseAnotherFile},
      {"an empty file without a header file", printer.devName, empty,
       load + u8"-1). Plik jest pusty." + kChooseAnotherFile},
      {"the dump of another family", printer.devName, otherFamily,
       load + u8"-7). Plik zawiera zapisany obraz pamięci fiskalnej urządzenia innego rodzaju (Oravi EJ) - "
              u8"wybrano niewłaściwy rodzaj urządzenia."},
      {"a memory in a work mode the chosen model does not take", "Murva QT Apteka", dump,
       u8"Wybrany rodzaj urządzenia jest nieprawidłowy (niezgodny tryb pracy). Oczekiwany tryb pracy "
       u8"urządzenia: Apteczny, odczytany tryb: Standardowy. Proszę wybrać poprawne urządzenie i wczytać dane "
       u8"ponownie. Dane pochodzą z urządzenia pracującego w trybie standardowym, a wybrany rodzaj urządzenia "
       u8"pracuje w trybie aptecznym - wybierz w polu „Rodzaj urządzenia” model pracujący w trybie "
       u8"standardowym."},
      {"a usable file the user does not let replace the data", printer.devName, dump, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    d.Select(c.devName);
    prompt.ExpectFileToOpen(wxString::FromUTF8(c.path));
    if (c.message.empty())
      prompt.ExpectQuestion(false, u8"Odczyt z pliku usunie poprzednie dane z pamięci! Czy kontynuować?");
    else
      prompt.ExpectNotice(c.message.c_str());
    Click(d->m_loadButton);
    prompt.ExpectAllAsked();
    EXPECT_EQ(d->m_device.get(), held);
    EXPECT_EQ(d->m_numberFromText->GetValue(), from);
    EXPECT_EQ(d->m_numberToText->GetValue(), to);
    EXPECT_EQ(d->m_state, 2);
    EXPECT_TRUE(d->m_outputPanel->IsEnabled());
    EXPECT_EQ(Lines(d->m_reportLines), report);
    // The data held still report.
    ByNumbers(d, "1", "");
    RunReport(d, prompt);
    EXPECT_EQ(Lines(d->m_reportLines), report);
  }
}

// Daily report `n` of the demo printer's memory (standard layout, 4-byte
// units): its number and date from its index entry, and where its payload
// lies in the image; payload 0 when the memory holds fewer daily reports.
struct DemoDaily {
  int number = 0;
  DateRecord date;
  size_t payload = 0;
};
DemoDaily FindDemoDaily(const std::vector<uint8_t>& image, int n) {
  const auto be = [&](size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | image[at + static_cast<size_t>(k)];
    return v;
  };
  DemoDaily out;
  int daily = 0;
  for (size_t entry = 768; be(entry, 4) != 0xFFFFFFFFu; entry += 10) {
    if (image[entry + 8] != 1 || ++daily != n) continue;
    out.number = static_cast<int>(be(entry + 4, 2));
    out.date = DateRecord(be(entry, 4));
    out.payload = be(512, 4) + be(entry + 6, 2) * 4;
    break;
  }
  return out;
}

TEST_F(FlowTest, OneChangedByteOfASavedDumpStopsTheReportNamingTheDailyReport) {
  const Family& family = kFamilies[2];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  SaveByAFirstRead(install, family);
  // Daily report 30 of the demo memory (standard layout, 4-byte units):
  // its index entry gives its payload, whose gross amounts A-G (bytes 4-59)
  // hold a whole 16-byte cipher block. One changed byte of that block in
  // the dump turns the block's 16 bytes into noise when it is decrypted.
  const DemoDaily day = FindDemoDaily(testsupport::ReadFileBytes(StagedDevsim("demo-murva.bin")), 30);
  ASSERT_NE(day.payload, 0u);
  const size_t block = (day.payload + 4 + 15) / 16 * 16;
  ASSERT_LE(block + 16, day.payload + 60);
  const std::string dump = install / (std::string(family.unique) + ".fm");
  FlipByte(dump, 128 + block);

  RecordingPrompt prompt;
  ShownDialog d(prompt, family.devName);
  ASSERT_NO_FATAL_FAILURE(LoadSavedFile(d, prompt, dump, family));
  ByNumbers(d, "1", "");
  prompt.ExpectNotice(
      (u8"Błąd wykonania raportu: Uszkodzona pamięć fiskalna: raport dobowy nr " +
       std::to_string(day.number) + " z dnia " + Utf8(day.date.DateText()) +
       u8" zawiera niepoprawną kwotę. Raport nie może zostać wykonany. Odczytaj pamięć fiskalną "
       u8"z urządzenia jeszcze raz (zapisany plik mógł zostać uszkodzony); jeśli błąd się powtórzy, "
       u8"skontaktuj się z serwisem urządzenia.")
          .c_str());
  Click(d->m_runReportButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 1);
  EXPECT_TRUE(d->m_reportLines.empty());
  EXPECT_FALSE(d->m_outputPanel->IsEnabled());

  // A range that ends before the damaged report is still reported.
  ByNumbers(d, "1", "29");
  RunReport(d, prompt);
}

// A day whose figures break a rule that rests on how devices count (here one
// cancelled receipt of 0,00, which a device writes for a receipt cancelled
// before its first line) gives the report all the same, and the notice after
// "Raport przygotowany" names the day and says what to do; a report of the
// days after it gives none.
TEST_F(FlowTest, ADayThatBreaksARuleOnHowDevicesCountIsNamedWithTheReport) {
  const Family& family = kFamilies[2];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  // Daily report 30 of the demo memory (standard layout, 4-byte units), its
  // payload stored inverted: cancelled receipts at bytes 2-3, their amount
  // at bytes 60-65.
  std::vector<uint8_t> image = testsupport::ReadFileBytes(StagedDevsim("demo-murva.bin"));
  const DemoDaily day = FindDemoDaily(image, 30);
  ASSERT_NE(day.payload, 0u);
  image[day.payload + 2] = 0xFF;
  image[day.payload + 3] = 0xFE;
  for (size_t k = 60; k < 66; ++k) image[day.payload + k] = 0xFF;
  testsupport::TempDir dir;
  const std::string memory = dir / "memory.bin";
  testsupport::WriteFileBytes(memory, image);

  Scenario scenario = Scenario::Own(FaultScenario(family, "", "", memory));
  RecordingPrompt prompt;
  ShownDialog d(prompt, family.devName);
  ReadFirstTime(d, prompt, install, family);
  ByNumbers(d, "1", "");
  RunReportWithNotice(
      d, prompt,
      wxString::Format(
          wxString::FromUTF8(
              u8"Raport dobowy nr %d z dnia %s podaje 1 anulowany paragon o kwocie 0,00. Tak urządzenie "
              u8"zapisuje paragon anulowany przed pierwszą pozycją albo po usunięciu wszystkich "
              u8"pozycji, ale liczba albo kwota może też być uszkodzona. Porównaj te dane z raportem "
              u8"dobowym wydrukowanym przez urządzenie; jeśli się różnią, skontaktuj się z serwisem "
              u8"urządzenia."),
          day.number, day.date.DateText()));
  EXPECT_GT(d->m_reportLines.GetCount(), 300u);

  ByNumbers(d, "31", "");
  RunReport(d, prompt);
}

// A read that left damaged records out does not replace the fuller data
// saved earlier without saying so: the question tells both, and Enter
// (its default button) keeps the saved data.
TEST_F(FlowTest, DataReadWithDamagedRecordsDoNotReplaceFullerSavedDataUnasked) {
  const Family& family = kFamilies[0];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  RecordingPrompt prompt;
  ShownDialog d(prompt, family.devName);
  {
    Scenario scenario = Scenario::Staged(family);
    ReadFirstTime(d, prompt, install, family);
  }
  ASSERT_EQ(d->m_device->GetRecordCount(), 84);
  const std::string saved = install / (std::string(family.unique) + ".fm");
  const std::string complete = ReadFileText(saved);

  Scenario scenario = Scenario::Own(FaultScenario(
      family,
      R"({"command": 405, "key": 10, "status": "0x430033"}, {"command": 405, "key": 20, "status": "0x430033"})"));
  prompt.ExpectQuestion(
      true, u8"Poprzez ponowny odczyt zostaną usunięte poprzednie dane z pamięci! Czy kontynuować?");
  prompt.ExpectQuestion(
      true,
      u8"W trakcie odczytu danych napotkano 2 uszkodzone/ych rekordów w pamięci fiskalnej. Czy kontynuować?");
  prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + family.unique);
  prompt.ExpectQuestion(false,
                        u8"Odczytane dane zawierają mniej rekordów (82) niż dane tego urządzenia zapisane "
                        u8"wcześniej (84). W trakcie odczytu pominięto 2 uszkodzone rekordy pamięci "
                        u8"fiskalnej. Dane dla tego urządzenia są już zapisane, czy nadpisać?");
  Click(d->m_readButton);
  prompt.ExpectAllAsked();
  ASSERT_GE(prompt.Asked().size(), 1u);
  const PromptRecord& question = prompt.Asked().back();
  EXPECT_EQ(question.defaultButton, PromptDefault::kNo);
  EXPECT_EQ(question.caption, wxString::FromUTF8("Pytanie"));
  EXPECT_EQ(ReadFileText(saved), complete);
  // The data read are held for this session.
  EXPECT_EQ(d->m_state, 1);
  EXPECT_EQ(d->m_device->GetRecordCount(), 82);
}

// Every file the program saved loads again, whatever the device put in its
// header: printer codes and control bytes load and are not printed; a header
// file that is plainly none is left out with a warning, and the data load.
TEST_F(FlowTest, SavedDataLoadWhateverTheirHeaderFileHolds) {
  const Family& family = kFamilies[0];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  SaveByAFirstRead(install, family);
  const std::string data = install / (std::string(family.unique) + ".fm");
  const std::string header = install / (std::string(family.unique) + ".hdr");
  const auto hasControl = [](const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      for (const unsigned char c : line)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
  };

  {
    SCOPED_TRACE("an ESC attribute pair and a byte that is a C1 control, as the program writes them");
    testsupport::WriteFileText(header, "\x1b!\x10SKLEP \xC2\x81X\n&cNIP 1\r\n");
    RecordingPrompt prompt;
    ShownDialog d(prompt, family.devName);
    ASSERT_NO_FATAL_FAILURE(LoadSavedFile(d, prompt, data, family));
    ByNumbers(d, "1", "");
    RunReport(d, prompt);
    const std::vector<std::string> lines = Lines(d->m_reportLines);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "SKLEP X");
    EXPECT_EQ(lines[1], std::string(17, ' ') + "NIP 1");
    EXPECT_FALSE(hasControl(lines));
  }
  {
    SCOPED_TRACE("a header file of 20 MB in one line");
    testsupport::WriteFileText(header, std::string(20 << 20, 'x'));
    RecordingPrompt prompt;
    ShownDialog d(prompt, family.devName);
    prompt.ExpectFileToOpen(wxString::FromUTF8(data));
    prompt.ExpectNotice(
        u8"Plik nagłówka ZEL1234567.hdr nie jest nagłówkiem urządzenia (ma 20971520 bajtów, "
        u8"więcej niż 1048576) - pominięto go, dane wczytano bez nagłówka.");
    prompt.ExpectNotice(wxString::FromUTF8(kReadNotice) + family.unique + ".");
    Click(d->m_loadButton);
    prompt.ExpectAllAsked();
    ASSERT_EQ(d->m_state, 1);
    ASSERT_GE(prompt.Asked().size(), 2u);
    EXPECT_EQ(prompt.Asked()[1].caption, wxString::FromUTF8("Ostrzeżenie"));
    ByNumbers(d, "1", "");
    RunReport(d, prompt);
    const std::vector<std::string> lines = Lines(d->m_reportLines);
    ASSERT_FALSE(lines.empty());
    // No header lines: the report opens with the fiscalisation text.
    EXPECT_EQ(lines[0], std::string(11, ' ') + "NIP 123-456-78-90");
  }
}

// One changed byte of a saved dump that garbles the unique-number slots
// gives no device with a garbage number: the load says the memory is
// damaged and offers no data.
TEST_F(FlowTest, AChangedByteOfTheUniqueNumberSlotsGivesNoGarbageDevice) {
  const Family& family = kFamilies[2];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  SaveByAFirstRead(install, family);
  // Dump byte 400 is cipher byte 272 of the image: the 16 bytes after the
  // unique number's end in slot 0 turn into noise (read by nothing), and
  // the first byte of slot 1 (288, unwritten) changes, so slot 1 holds a
  // text of 0xFF bytes that the slots then give as the unique number.
  const std::string dump = install / (std::string(family.unique) + ".fm");
  FlipByte(dump, 400);
  RecordingPrompt prompt;
  ShownDialog d(prompt, family.devName);
  prompt.ExpectFileToOpen(wxString::FromUTF8(dump));
  prompt.ExpectNotice(
      u8"Błąd odczytu danych fiskalnych - błąd zawartości odczytanych danych. Uszkodzona "
      u8"pamięć fiskalna: numer unikatowy urządzenia zapisany w pamięci zawiera znaki, których "
      u8"numer unikatowy nie może zawierać. Odczytaj pamięć fiskalną z urządzenia jeszcze raz (zapisany plik "
      u8"mógł zostać uszkodzony); jeśli błąd się powtórzy, skontaktuj się z serwisem urządzenia.");
  Click(d->m_loadButton);
  prompt.ExpectAllAsked();
  EXPECT_EQ(d->m_state, 0);
  EXPECT_FALSE(d->m_reportPanel->IsEnabled());
}

// A dump names the device class that saved it: one of another family is
// refused with the wrong-device message naming the device as the catalogue
// lists it, as a record file is.
TEST_F(FlowTest, ADumpOfAnotherFamilyIsRefused) {
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  SaveByAFirstRead(install, kFamilies[1]);
  const std::string dump = install / (std::string(kFamilies[1].unique) + ".fm");
  for (const Family* other : {&kFamilies[3], &kFamilies[2]}) {
    SCOPED_TRACE(other->devName);
    RecordingPrompt prompt;
    ShownDialog d(prompt, other->devName);
    prompt.ExpectFileToOpen(wxString::FromUTF8(dump));
    prompt.ExpectNotice(
        u8"Błąd odczytu danych fiskalnych (kod: -7). Plik zawiera zapisany obraz pamięci "
        u8"fiskalnej urządzenia innego rodzaju (Oravi EJ) - wybrano niewłaściwy rodzaj "
        u8"urządzenia.");
    Click(d->m_loadButton);
    prompt.ExpectAllAsked();
    EXPECT_EQ(d->m_state, 0);
    EXPECT_FALSE(d->m_reportPanel->IsEnabled());
  }
  // Its own family loads it.
  RecordingPrompt prompt;
  ShownDialog d(prompt, kFamilies[1].devName);
  ASSERT_NO_FATAL_FAILURE(LoadSavedFile(d, prompt, dump, kFamilies[1]));
}

// A changed byte of the device class name a dump stores: a name that is
// still text names a device this installation does not list, and the dump
// is refused as that device's file, naming it; a name that is no text is
// damage, with -8 whichever device loads it, the record-reading register
// among them.
TEST_F(FlowTest, ADumpOfAnUnlistedDeviceIsRefusedAndOneOfAnUnreadableNameIsDamaged) {
  const Family& family = kFamilies[2];  // MURVA_QT, stored from dump byte 16 on
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  SaveByAFirstRead(install, family);
  const std::string dump = install / (std::string(family.unique) + ".fm");
  const std::vector<uint8_t> saved = testsupport::ReadFileBytes(dump);
  const std::string damaged =
      u8"Plik zapisanego obrazu pamięci jest uszkodzony: zapisana w nim nazwa urządzenia jest nieczytelna. "
      u8"Wczytaj inną, nieuszkodzoną kopię tego pliku albo odczytaj dane z urządzenia ponownie.";
  const auto unlisted = [](const char* name) {
    return std::string(u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia (") + name +
           u8"), którego ta instalacja programu nie obsługuje - nie ma go w katalogu urządzeń. Wczytaj plik w "
           u8"programie zainstalowanym dla tego urządzenia.";
  };
  struct Case {
    const char* story;
    size_t offset;
    uint8_t byte;
    std::string message;  // after the load error and its code
    int imageCode;
    int registerCode;
  } cases[] = {
      {"a letter changed", 20, '@', unlisted("MURV@_QT"), -7, 102},
      {"a byte that is no letter", 17, 0x01, damaged, -8, -8},
      {"cut short", 21, 0x00, unlisted("MURVA"), -7, 102},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = saved;
    bytes[c.offset] = c.byte;
    testsupport::WriteFileBytes(dump, bytes);
    for (const Family* device : {&kFamilies[3], &family, &kFamilies[0]}) {
      SCOPED_TRACE(std::string(c.story) + ", loaded as " + device->devName);
      RecordingPrompt prompt;
      ShownDialog d(prompt, device->devName);
      prompt.ExpectFileToOpen(wxString::FromUTF8(dump));
      const int code = device == &kFamilies[0] ? c.registerCode : c.imageCode;
      prompt.ExpectNotice(
          (u8"Błąd odczytu danych fiskalnych (kod: " + std::to_string(code) + "). " + c.message).c_str());
      Click(d->m_loadButton);
      prompt.ExpectAllAsked();
      EXPECT_EQ(d->m_state, 0);
      EXPECT_FALSE(d->m_reportPanel->IsEnabled());
    }
  }
}

// A daily digest of a saved dump that fails its check prints as an empty
// line, as the report has it; the report names it when it is made.
TEST_F(FlowTest, AFailedDailyDigestIsNamedWithTheReport) {
  const Family& family = kFamilies[2];
  Installation install;
  FixedPorts ports({"/dev/ttyS0"});
  SaveByAFirstRead(install, family);
  // Dump byte 128 + 0x5FFF4 is cipher byte 0x5FFF4 of the image: the block
  // before the daily digests (erased memory, read by nothing) turns into
  // noise, and digest byte 4 of daily report 1 (0x60004) changes by one bit,
  // so that its check byte no longer fits.
  const std::string dump = install / (std::string(family.unique) + ".fm");
  FlipByte(dump, 128 + 0x5FFF4);
  RecordingPrompt prompt;
  ShownDialog d(prompt, family.devName);
  ASSERT_NO_FATAL_FAILURE(LoadSavedFile(d, prompt, dump, family));
  ByNumbers(d, "1", "");
  RunReportWithNotice(
      d, prompt,
      wxString::FromUTF8(
          u8"Uszkodzona pamięć fiskalna: zapis SHA-1 danych dobowych raportu dobowego nr 1 nie "
          u8"przechodzi kontroli - pod nagłówkiem \"SHA-1 DANYCH DOBOWYCH\" w raporcie zostaje "
          u8"pusty wiersz. Odczytaj pamięć fiskalną z urządzenia jeszcze raz; jeśli zapis się nie "
          u8"zmieni, skontaktuj się z serwisem urządzenia."));
  const std::vector<std::string> lines = Lines(d->m_reportLines);
  const auto digest = std::find(lines.begin(), lines.end(), "         SHA-1 DANYCH DOBOWYCH");
  ASSERT_NE(digest, lines.end());
  ASSERT_NE(digest + 1, lines.end());
  EXPECT_EQ(*(digest + 1), "");
}

// A computer whose clock is behind the memory's last daily report builds the
// report all the same, and names the date after "Raport przygotowany" as a
// notice about the computer's clock.
TEST_F(FlowTest, AMemoryDatedAfterTheComputersClockIsReportedWithANotice) {
  wxDateTime behind;
  ASSERT_TRUE(behind.ParseISOCombined("2026-11-20T10:00:00"));
  ClockSetFixed(behind);  // the demo memories end with daily reports of 2026-11-28
  for (const Family* family : {&kFamilies[0], &kFamilies[2]}) {
    SCOPED_TRACE(family->story);
    Installation install;
    FixedPorts ports({"/dev/ttyS0"});
    Scenario scenario = Scenario::Staged(*family);
    RecordingPrompt prompt;
    ShownDialog d(prompt, family->devName);
    ReadFirstTime(d, prompt, install, *family);
    const int count = d->m_device->GetReportCount();
    ByNumbers(d, "1", "");
    RunReportWithNotice(
        d, prompt,
        wxString::Format(
            wxString::FromUTF8(
                u8"Zegar komputera wskazuje 2026-11-20 10:00, a raport dobowy nr %d w pamięci "
                u8"fiskalnej ma datę 2026-11-28 20:30 - zegar komputera jest prawdopodobnie "
                u8"cofnięty. Data wykonania raportu w jego nagłówku pochodzi z zegara komputera: "
                u8"sprawdź ustawienie daty i godziny komputera."),
            count));
    EXPECT_GT(d->m_reportLines.GetCount(), 300u);
  }
}
