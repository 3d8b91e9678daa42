// The two dialogs reached from the real main window's menu: "Konfiguracja"
// stores the accepted directory in the configuration file and the next
// add's file selector starts there; "O programie" shows the version the
// program handed the window. The frame runs in a temporary installation
// (installed_frame.h) with a scripted prompt.
#include <gtest/gtest.h>

#include "gui_support.h"
#include "guiids.h"
#include "installed_frame.h"

#include <wx/button.h>
#include <wx/fileconf.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace {

wxString ConfiguredPath(const std::string& file) {
  wxFileConfig config("DUNMARNKE", "DUNMAR", wxString::FromUTF8(file), wxEmptyString,
                      wxCONFIG_USE_LOCAL_FILE);
  return config.Read("/CONFIG/DEFAULTPATH", "<none>");
}

}  // namespace

TEST(MainWindowMenu, ConfigurationIsStoredAndUsedByTheNextAdd) {
  InstalledFrame app;
  const std::string media = app.Path("nosniki");
  std::filesystem::create_directories(media);
  NKEMainFrame* frame = app.Open();
  ASSERT_NE(frame, nullptr);

  // Cancelled first: nothing stored, whatever the field held.
  {
    WhenShown cancel(ID_CONFIG_DIALOG, [&](wxTopLevelWindow* dialog, int) {
      wxDynamicCast(dialog->FindWindow(ID_CONFIG_PATH), wxTextCtrl)->SetValue(wxString::FromUTF8(media));
      guitest::Click(ButtonIn(dialog, wxID_CANCEL));
    });
    guitest::Fire(frame, wxEVT_MENU, ID_MENU_CONFIGURATION);
    EXPECT_EQ(cancel.Count(), 1);
  }
  EXPECT_EQ(ConfiguredPath(app.ConfigPath()), "<none>");
  EXPECT_EQ(frame->DefaultPath(), "");

  // Accepted: in the file at once, and the window's default directory.
  {
    WhenShown accept(ID_CONFIG_DIALOG, [&](wxTopLevelWindow* dialog, int) {
      wxDynamicCast(dialog->FindWindow(ID_CONFIG_PATH), wxTextCtrl)->SetValue(wxString::FromUTF8(media));
      guitest::Click(ButtonIn(dialog, ID_CONFIG_ACCEPT));
    });
    guitest::Fire(frame, wxEVT_MENU, ID_MENU_CONFIGURATION);
    EXPECT_EQ(accept.Count(), 1);
  }
  EXPECT_EQ(ConfiguredPath(app.ConfigPath()), wxString::FromUTF8(media));
  EXPECT_EQ(frame->DefaultPath(), wxString::FromUTF8(media));

  // The next add asks for the medium starting there (cancelled here).
  app.prompt.ExpectFileToOpen("");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  ASSERT_FALSE(app.prompt.Asked().empty());
  EXPECT_EQ(app.prompt.Asked().back().kind, PromptKind::kFileToOpen);
  EXPECT_EQ(app.prompt.Asked().back().defaultDir, wxString::FromUTF8(media));
}

TEST(MainWindowMenu, AboutShowsTheProgramsVersion) {
  InstalledFrame app;
  NKEMainFrame* frame = app.Open();
  ASSERT_NE(frame, nullptr);
  frame->SetVersionText("3.1.4");
  wxString version, title;
  wxWindow* parent = nullptr;
  {
    WhenShown close(ID_ABOUT_DIALOG, [&](wxTopLevelWindow* about, int) {
      parent = about->GetParent();
      for (wxWindow* child : about->GetChildren()) {
        wxStaticText* label = wxDynamicCast(child, wxStaticText);
        if (label == nullptr) continue;
        if (label->GetLabelText().StartsWith("Wersja")) version = label->GetLabelText();
        if (label->GetLabelText().EndsWith("KOLMARIS")) title = label->GetLabelText();
      }
      guitest::Click(ButtonIn(about, ID_ABOUT_CLOSE));
    });
    guitest::Fire(frame, wxEVT_MENU, ID_MENU_ABOUT);
    EXPECT_EQ(close.Count(), 1);
  }
  EXPECT_TRUE(version.StartsWith("Wersja: 3.1.4 (Build 1764, ")) << version;
  EXPECT_EQ(title, "DUNMAR KOLMARIS");
  EXPECT_EQ(parent, frame);
}
