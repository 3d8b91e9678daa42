// The program's language and its one fatal box outside the dialog: every
// label of the windows goes through the message catalogue (a catalogue that
// marks every translation shows no unmarked label), the staged catalogue is
// found in ./locale without a Polish system locale, nothing is logged (no
// warning box) when the locale or the catalogue is missing, and a maker
// library that cannot be bound shows its "Błąd" box and ends the program
// with exit code 1.
#include "dunmarroprogressdlg.h"
#include "makerbinding.h"
#include "makerlibbox.h"
#include "programlocale.h"
#include "uitext.h"
#include "uwt_fixture.h"

#include "dynlib.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/testing.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace uwttest;

namespace {

// A window text and where it was found.
struct Label {
  std::string where;
  wxString text;
};

// The texts the windows' code set from the catalogue: static texts,
// buttons, check boxes, radio boxes with their entries, and the entries of
// the choices that have fixed ones. Texts that hold data (the version, the
// ports, devices and connections, the protocol, the port number) are left
// out, and so are the date pickers' own parts (the toolkit's month names).
void CollectLabels(wxWindow* window, std::vector<Label>& out) {
  for (wxWindow* child : window->GetChildren()) {
    // The date pickers' own parts (month names, year) are the toolkit's.
    if (dynamic_cast<wxDatePickerCtrl*>(child) != nullptr) continue;
    const std::string where =
        "control " + std::to_string(child->GetId()) + " in " + std::to_string(window->GetId());
    if (auto* text = dynamic_cast<wxStaticText*>(child)) {
      if (child->GetId() != kIdVersionLabel) out.push_back({where, text->GetLabel()});
    } else if (auto* button = dynamic_cast<wxButton*>(child)) {
      out.push_back({where, button->GetLabel()});
    } else if (auto* check = dynamic_cast<wxCheckBox*>(child)) {
      out.push_back({where, check->GetLabel()});
    } else if (auto* radio = dynamic_cast<wxRadioBox*>(child)) {
      out.push_back({where, radio->GetLabel()});
      for (unsigned int i = 0; i < radio->GetCount(); ++i) out.push_back({where, radio->GetString(i)});
    } else if (auto* choice = dynamic_cast<wxChoice*>(child)) {
      const int id = child->GetId();
      if (id != kIdDeviceChoice && id != kIdConnectionChoice && id != kIdPortChoice)
        for (unsigned int i = 0; i < choice->GetCount(); ++i) out.push_back({where, choice->GetString(i)});
    }
    CollectLabels(child, out);
  }
}

bool Marked(const wxString& text) { return text.StartsWith("[[") && text.EndsWith("]]"); }

// Records what reaches the log at warning level or above.
class RecordingLog : public wxLog {
 public:
  std::vector<wxString> messages;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) messages.push_back(msg);
  }
};

class LogInUse {
 public:
  explicit LogInUse(wxLog* log) : previous_(wxLog::SetActiveTarget(log)) {}
  ~LogInUse() { wxLog::SetActiveTarget(previous_); }

 private:
  wxLog* previous_;
};

}  // namespace

TEST(MessageCatalogue, EveryLabelGoesThroughTheCatalogue) {
  const char* pseudo = std::getenv("MERAK_PSEUDO_CATALOGUE");
  ASSERT_NE(pseudo, nullptr);
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "locale/pl/LC_MESSAGES");
  std::filesystem::copy_file(pseudo, dir / "locale/pl/LC_MESSAGES/dunmarro.mo");
  const wxString previous = wxGetCwd();
  wxSetWorkingDirectory(wxString::FromUTF8(dir.path()));
  std::unique_ptr<wxLocale> locale(CreateProgramLocale("pl_PL"));

  RecordingPrompt prompt;
  TestMainDialog* dialog = new TestMainDialog(prompt);
  DunmarROProgressDlg* progress = new DunmarROProgressDlg(dialog);
  std::vector<Label> labels;
  labels.push_back({"main dialog title", dialog->GetTitle()});
  CollectLabels(dialog, labels);
  labels.push_back({"progress window title", progress->GetTitle()});
  CollectLabels(progress, labels);
  labels.push_back({"IP field", dialog->m_ipText->GetValue()});

  EXPECT_EQ(Utf8(dialog->GetTitle()), "[[DUNMAR UWT]]");
  EXPECT_EQ(Utf8(progress->m_cancelButton->GetLabel()), "[[Anuluj]]");
  EXPECT_GE(labels.size(), 50u);  // the walk reached the panels' controls
  for (const Label& label : labels)
    EXPECT_TRUE(Marked(label.text)) << label.where << ": " << Utf8(label.text);

  progress->Destroy();
  dialog->Destroy();
  SettleWindows();
  locale.reset();
  wxSetWorkingDirectory(previous);
}

// The staged catalogue is found in ./locale, whether or not the system
// knows the Polish locale; without ./locale the texts stay as written.
TEST(MessageCatalogue, FoundInTheWorkingDirectory) {
  if (!CanSign()) GTEST_SKIP() << "no staged installation data in this build";
  const wxString text = wxString::FromUTF8("Rodzaj urządzenia");
  {
    Installation install;
    install.CopyStagedLocale();
    std::unique_ptr<wxLocale> locale(CreateProgramLocale("pl_PL"));
    EXPECT_NE(wxTranslations::Get()->GetTranslatedString(text, kProgramCatalogue), nullptr);
    EXPECT_EQ(TR(L"Rodzaj urządzenia"), text);
  }
  {
    Installation install;
    std::unique_ptr<wxLocale> locale(CreateProgramLocale("pl_PL"));
    EXPECT_EQ(wxTranslations::Get()->GetTranslatedString(text, kProgramCatalogue), nullptr);
    EXPECT_EQ(TR(L"Rodzaj urządzenia"), text);
  }
}

// Neither a language the system lacks nor a missing catalogue reaches the
// log, whose warnings the program would show in a box.
TEST(MessageCatalogue, MissingLocaleOrCatalogueIsSilent) {
  testsupport::TempDir dir;
  const wxString previous = wxGetCwd();
  wxSetWorkingDirectory(wxString::FromUTF8(dir.path()));
  RecordingLog* log = new RecordingLog;
  {
    LogInUse use(log);
    for (const char* language : {"pl_PL", "xx_YY"}) {
      std::unique_ptr<wxLocale> locale(CreateProgramLocale(language));
      wxLog::FlushActive();
    }
  }
  for (const wxString& m : log->messages) ADD_FAILURE() << "logged: " << Utf8(m);
  delete log;
  wxSetWorkingDirectory(previous);
}

namespace {

// Answers the box and tells the parent test process what it showed.
class ReportedBox : public wxExpectModal<wxMessageDialog> {
 public:
  ReportedBox() : wxExpectModal<wxMessageDialog>(wxID_OK) {}

 protected:
  int OnInvoked(wxMessageDialog* box) const override {
    const bool error = (box->GetMessageDialogStyle() & wxICON_ERROR) != 0;
    const bool ok = (box->GetMessageDialogStyle() & wxOK) != 0;
    std::fprintf(stderr, "box caption=[%s] icon=%s button=%s parent=%s message=[%s]\n",
                 box->GetTitle() == wxString::FromUTF8("Błąd") ? "Blad" : "other", error ? "error" : "other",
                 ok ? "ok" : "other", box->GetParent() == nullptr ? "none" : "some",
                 static_cast<const char*>(box->GetMessage().utf8_str()));
    return wxID_OK;
  }
};

class NoLibraries : public DynLibLoader {
 public:
  void* Open(const wxString&) override { return nullptr; }
  void* Symbol(void*, const char*) override { return nullptr; }
};

}  // namespace

TEST(MakerLibraryBox, ShownThenTheProgramEndsWithCode1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        NoLibraries loader;
        SetDynLibLoader(&loader);
        SetMakerLibraryFatalReporter(ShowMakerLibraryFatalBox);
        wxTEST_DIALOG(BindMakerLibraryForDevice(MakerLibrary::Dunmar, 0), ReportedBox());
      },
      ::testing::ExitedWithCode(1),
      "box caption=\\[Blad\\] icon=error button=ok parent=none message=\\[B.* krytyczny .*adowania "
      "biblioteki "
      "libdunmar\\.so, aplikacja nie mo.*e kontynuowa.* pracy\\]");
}
