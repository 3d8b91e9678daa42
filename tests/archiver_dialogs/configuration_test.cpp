// The configuration dialog: what "Zatwierdź" accepts (an existing
// directory, typed or chosen) and refuses with its error box, what the file
// selector is asked and puts into the field, and the main window's command:
// the accepted directory written to the configuration file, every other
// end leaving it as it was.
#include <gtest/gtest.h>

#include "gui_support.h"
#include "guiids.h"
#include "nkedialogkonfiguracji.h"
#include "recording_prompt.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

namespace {

struct DestroyWindow {
  void operator()(wxWindow* window) const { window->Destroy(); }
};
using OwnedDialog = std::unique_ptr<NKEDialogKonfiguracji, DestroyWindow>;

// A fresh directory for one test, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    path_ = wxFileName::CreateTempFileName("cfgtest");
    wxRemoveFile(path_);
    wxMkdir(path_);
  }
  ~TempDir() { wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE); }
  const wxString& Path() const { return path_; }
  wxString operator/(const wxString& name) const { return path_ + "/" + name; }

 private:
  wxString path_;
};

wxTextCtrl* PathField(wxWindow* dialog) {
  return wxDynamicCast(dialog->FindWindow(ID_CONFIG_PATH), wxTextCtrl);
}
wxButton* Button(wxWindow* dialog, int id) { return wxDynamicCast(dialog->FindWindow(id), wxButton); }

// The configuration dialog that `owner` holds (FindWindow passes over
// top-level children), or null.
NKEDialogKonfiguracji* OwnedDialogOf(wxWindow* owner) {
  for (wxWindow* child : owner->GetChildren())
    if (auto* dialog = dynamic_cast<NKEDialogKonfiguracji*>(child)) return dialog;
  return nullptr;
}

// Shows a dialog opened on `start`, types `typed` into the field (unless
// null), runs `during` and returns the end code (the dialog is ended with
// "Anuluj" when `during` left it open).
int Drive(NKEDialogKonfiguracji* dialog, const wxString& start, const wxString* typed,
          const std::function<void()>& during) {
  dialog->m_path = start;
  return guitest::ShowModalDoing(dialog, [&] {
    EXPECT_TRUE(guitest::WaitShown(dialog));
    if (typed != nullptr) PathField(dialog)->SetValue(*typed);
    during();
    if (dialog->IsModal()) guitest::Click(Button(dialog, wxID_CANCEL));
  });
}

}  // namespace

// The field opens with the owner's directory; "Zatwierdź" ends the dialog
// with 4 only for a directory that exists, and GetPath gives the field.
TEST(ConfigurationDialog, AcceptsOnlyAnExistingDirectory) {
  TempDir temp;
  wxMkdir(temp / "nosnik");
  wxFile(temp / "plik.dat", wxFile::write).Write("x", 1);
  struct Case {
    const char* story;
    wxString typed;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"a directory that exists", temp / "nosnik", true},
      {"one that does not", temp / "brak", false},
      {"an empty field", "", false},
      {"a file, not a directory", temp / "plik.dat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    RecordingPrompt prompt;
    if (!c.accepted) prompt.ExpectNotice(wxString::FromUTF8("Wskazana ścieżka nie istnieje"));
    OwnedDialog dialog(new NKEDialogKonfiguracji(nullptr, prompt));
    bool openAfterRefusal = false;
    const int code = Drive(dialog.get(), temp.Path(), &c.typed, [&] {
      guitest::Click(Button(dialog.get(), ID_CONFIG_ACCEPT));
      guitest::Flush();
      openAfterRefusal = dialog->IsModal();
    });
    EXPECT_EQ(code, c.accepted ? NKEDialogKonfiguracji::kAccepted : wxID_CANCEL);
    EXPECT_EQ(openAfterRefusal, !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(dialog->GetPath(), c.typed);
    }
    prompt.ExpectAllAsked();
    if (!c.accepted && prompt.Asked().size() == 1) {
      EXPECT_EQ(prompt.Asked()[0].caption, wxString::FromUTF8("Błąd"));
      EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::kError);
      EXPECT_EQ(prompt.Asked()[0].parent, dialog.get());
    }
  }
}

TEST(ConfigurationDialog, OpensWithTheOwnersDirectory) {
  RecordingPrompt prompt;
  OwnedDialog dialog(new NKEDialogKonfiguracji(nullptr, prompt));
  EXPECT_EQ(dialog->GetId(), 1121);
  EXPECT_EQ(dialog->GetTitle(), "Konfiguracja");
  wxString shown;
  Drive(dialog.get(), "/media/nosnik", nullptr, [&] { shown = PathField(dialog.get())->GetValue(); });
  EXPECT_EQ(shown, "/media/nosnik");
}

// "Wybierz" asks for a medium data file starting in the field's directory;
// the chosen file's directory (not the file) goes into the field, and a
// cancelled selector leaves the field alone.
TEST(ConfigurationDialog, BrowsePutsTheChosenFilesDirectory) {
  TempDir temp;
  wxMkdir(temp / "DUNMAR");
  const wxString start = temp.Path();
  struct Case {
    const char* story;
    wxString chosen;
    wxString field;
  };
  const std::vector<Case> cases = {
      {"a file chosen", temp / "DUNMAR/dunmar.dat", temp / "DUNMAR"},
      {"the selector cancelled", "", start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    RecordingPrompt prompt;
    prompt.ExpectFileToOpen(c.chosen);
    OwnedDialog dialog(new NKEDialogKonfiguracji(nullptr, prompt));
    wxString field;
    Drive(dialog.get(), start, nullptr, [&] {
      guitest::Click(Button(dialog.get(), ID_CONFIG_BROWSE));
      field = PathField(dialog.get())->GetValue();
    });
    EXPECT_EQ(field, c.field);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    const PromptRecord& asked = prompt.Asked()[0];
    EXPECT_EQ(asked.message, wxString::FromUTF8("Wybierz katalog nośnika kopii"));
    EXPECT_EQ(asked.defaultDir, start);
    EXPECT_EQ(asked.defaultFile, "");
    EXPECT_EQ(asked.defaultExt, "dat");
    EXPECT_EQ(asked.wildcard, "Pliki danych (*.dat)|*.[dD][aA][tT]");
    EXPECT_EQ(asked.parent, dialog.get());
  }
}

// The main window's command. Accepting stores the directory in the
// configuration file (read back by a new configuration object from the
// file); "Anuluj", Escape and the close box change nothing, whatever the
// field was made to hold.
TEST(ConfigurationDialog, AcceptedDirectoryIsStoredInTheConfigurationFile) {
  TempDir temp;
  wxMkdir(temp / "stary");
  wxMkdir(temp / "nowy");
  const wxString file = temp / "dunmarnke.cfg";
  enum Ending { kAccept, kCancel, kEscape, kCloseBox };
  for (Ending ending : {kCancel, kEscape, kCloseBox, kAccept}) {
    SCOPED_TRACE(ending);
    wxString defaultPath = temp / "stary";
    {
      wxFileConfig config(wxEmptyString, wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
      config.Write("/CONFIG/DEFAULTPATH", defaultPath);
      ASSERT_TRUE(config.Flush());
    }
    wxFileConfig config(wxEmptyString, wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    RecordingPrompt prompt;
    std::unique_ptr<wxFrame, DestroyWindow> owner(new wxFrame(nullptr, wxID_ANY, "owner"));
    owner->Show();
    // The command makes the dialog and opens its modal loop; the user acts
    // once the loop runs, and a watchdog ends a dialog that stays open.
    const wxString typed = temp / "nowy";
    bool found = false;
    owner->CallAfter([&] {
      auto* dialog = OwnedDialogOf(owner.get());
      if (dialog == nullptr) return;
      found = true;
      EXPECT_TRUE(guitest::WaitShown(dialog));
      PathField(dialog)->SetValue(typed);
      if (ending == kAccept) guitest::Click(Button(dialog, ID_CONFIG_ACCEPT));
      if (ending == kCancel) guitest::Click(Button(dialog, wxID_CANCEL));
      if (ending == kEscape) guitest::PressEscape(dialog);
      if (ending == kCloseBox) guitest::RequestClose(dialog);
    });
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (auto* dialog = OwnedDialogOf(owner.get()))
        if (dialog->IsModal()) dialog->EndModal(guitest::kModalTimedOut);
    });
    watchdog.StartOnce(10000);
    const bool accepted = NKEDialogKonfiguracji::EditDefaultPath(owner.get(), prompt, &config, defaultPath);
    watchdog.Stop();
    EXPECT_TRUE(found);
    EXPECT_EQ(accepted, ending == kAccept);
    const wxString expected = temp / (ending == kAccept ? "nowy" : "stary");
    EXPECT_EQ(defaultPath, expected);
    wxFileConfig reread(wxEmptyString, wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(reread.Read("/CONFIG/DEFAULTPATH", "?"), expected);
  }
}
