// The about box: the key fingerprints against SHA-1 digests that openssl
// computes from the build's test keys (so neither the compiled-in key
// bytes nor the program's own digest code is trusted), the version line as
// text whatever the version holds, the title from the brand, the logo, and
// a window laid out whole after it was filled.
#include <gtest/gtest.h>

#include "builddate.h"
#include "gui_support.h"
#include "guiids.h"
#include "nkeaboutmain.h"

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/regex.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DestroyAbout {
  void operator()(wxWindow* window) const { window->Destroy(); }
};
using OwnedAbout = std::unique_ptr<NKEAboutMain, DestroyAbout>;

// Standard output of a shell command; empty when it failed.
std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (pclose(pipe) != 0) return std::string();
  return out;
}

// The fingerprint of a PEM key file by openssl alone: the modulus as
// openssl prints it, left-padded to 64 bytes, digested by `openssl dgst
// -sha1`, every second digest byte from the first.
std::string OpensslFingerprint(const std::string& pem) {
  std::string modulus = Run("openssl rsa -in '" + pem + "' -noout -modulus");
  const size_t eq = modulus.find('=');
  if (eq == std::string::npos) return "no modulus";
  modulus = modulus.substr(eq + 1);
  while (!modulus.empty() && (modulus.back() == '\n' || modulus.back() == '\r')) modulus.pop_back();
  while (modulus.size() < 128) modulus.insert(0, "0");
  if (modulus.size() != 128) return "modulus of " + std::to_string(modulus.size()) + " digits";
  std::string bytes;
  for (size_t i = 0; i < 128; i += 2)
    bytes += static_cast<char>(std::stoi(modulus.substr(i, 2), nullptr, 16));
  const wxString file = wxFileName::CreateTempFileName("modulus");
  wxFFile out(file, "wb");
  out.Write(bytes.data(), bytes.size());
  out.Close();
  const std::string dgst = Run("openssl dgst -sha1 -r '" + std::string(file.utf8_str()) + "'");
  wxRemoveFile(file);
  if (dgst.size() < 40) return "no digest";
  std::string print;
  for (size_t i = 0; i < 40; i += 4) print += dgst.substr(i, 2);
  for (char& c : print) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return print;
}

// Shows the box, lets `check` look at it while it is up, then closes it
// with "Zamknij"; the box must end with the toolkit's cancel code.
void WhileShown(NKEAboutMain* about, const std::function<void()>& check) {
  const int code = guitest::ShowModalDoing(about, [&] {
    EXPECT_TRUE(guitest::WaitShown(about));
    check();
    guitest::Click(wxDynamicCast(about->FindWindow(ID_ABOUT_CLOSE), wxButton));
  });
  EXPECT_EQ(code, wxID_CANCEL);
}

wxStaticText* Label(wxWindow* about, const wxString& prefix) {
  for (wxWindow* child : about->GetChildren()) {
    wxStaticText* label = wxDynamicCast(child, wxStaticText);
    if (label != nullptr && label->GetLabel().StartsWith(prefix)) return label;
  }
  return nullptr;
}

}  // namespace

TEST(AboutBox, FingerprintsAreTheTestKeysSha1) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "a maker's keys are built in";
  const std::string dir = MERAK_MEDIUM_KEY_DIR;
  const std::string first = OpensslFingerprint(dir + "/medium_key1.pem");
  const std::string second = OpensslFingerprint(dir + "/medium_key2.pem");
  ASSERT_EQ(first.size(), 20u) << first;
  ASSERT_EQ(second.size(), 20u) << second;
  ASSERT_NE(first, second);

  const wxString expected =
      wxString::FromUTF8("Program do odczytu i analizy nośników kopii elektronicznej\n") +
      wxString::FromUTF8("Skrót Klucza: ") + first + "\n" + second;
  for (int shown = 0; shown < 2; ++shown) {  // the same program always shows the same lines
    OwnedAbout about(new NKEAboutMain(nullptr, "2.3", "ACME"));
    WhileShown(about.get(), [&] {
      const wxTextCtrl* text = wxDynamicCast(about->FindWindow(ID_ABOUT_DESCRIPTION), wxTextCtrl);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->GetValue(), expected) << shown;
    });
  }
}

// The version goes in as text: format directives and mnemonics in it show
// as they are; an empty one gives the built-in 1.01. The date is the build
// date of the program, year-month-day.
TEST(AboutBox, VersionAndBuildDateLines) {
  const wxString date = FormatBuildDate();
  wxRegEx iso("^(20[0-9][0-9])-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])$");
  EXPECT_TRUE(iso.Matches(date)) << date;

  struct Case {
    const char* version;
    const char* line;  // before the date
  };
  const std::vector<Case> cases = {
      {"2.3.5", "Wersja: 2.3.5 (Build 1764, "},
      {"", "Wersja: 1.01 (Build 1764, "},
      {"%s%d%n", "Wersja: %s%d%n (Build 1764, "},  // a format would read arguments that are not there
      {"A&B", "Wersja: A&B (Build 1764, "},        // a label would take '&' as a mnemonic
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const wxString expected = wxString(c.line) + date + ")";
    EXPECT_EQ(NKEAboutMain::VersionLine(c.version, date), expected);
    OwnedAbout about(new NKEAboutMain(nullptr, c.version, "ACME"));
    WhileShown(about.get(), [&] {
      wxStaticText* label = Label(about.get(), "Wersja");
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->GetLabelText(), expected);
    });
  }
}

// The title follows the brand; without one the generated title stays.
// The logo is the program's own 87x81 picture. The filled window is laid
// out again: at least its design size and GTK's best size, every control
// inside it and each text as wide as it needs, the version line and the
// description clear of its sides (read from its screenshot).
TEST(AboutBox, TitleLogoAndLayout) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  const std::vector<std::pair<wxString, wxString>> brands = {{"ACME", "ACME KOLMARIS"},
                                                             {"", "DUNMAR KOLMARIS"}};
  for (const auto& [brand, title] : brands) {
    SCOPED_TRACE(brand.utf8_str().data());
    // A long version widens the version line past the design width.
    OwnedAbout about(new NKEAboutMain(
        nullptr,
        wxString::FromUTF8("1.0.1 (wydanie testowe z bardzo długim opisem wersji i jeszcze dłuższym)"),
        brand));
    WhileShown(about.get(), [&] {
      EXPECT_NE(Label(about.get(), title), nullptr);
      const wxStaticBitmap* logo = wxDynamicCast(about->FindWindow(ID_ABOUT_LOGO), wxStaticBitmap);
      ASSERT_NE(logo, nullptr);
      ASSERT_TRUE(logo->GetBitmap().IsOk());
      EXPECT_EQ(logo->GetBitmap().GetSize(), wxSize(87, 81));

      const wxSize size = about->GetSize();
      EXPECT_GT(size.x, 446) << "the long version line did not widen the box";
      EXPECT_GE(size.y, 278);
      const wxSize best = about->GetBestSize();
      EXPECT_GE(size.x, best.x);
      EXPECT_GE(size.y, best.y);
      const wxRect client(about->GetClientSize());
      for (wxWindow* child : about->GetChildren()) {
        SCOPED_TRACE(child->GetName().utf8_str().data());
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel().utf8_str().data();
        if (wxDynamicCast(child, wxStaticText) != nullptr) {
          EXPECT_GE(child->GetSize().x, child->GetBestSize().x);
        }
      }
      // The screenshot read: no text (dark pixels) in the box's outer
      // 8 pixels on either side.
      const wxString shot = guitest::ScreenshotDir() + "/about_" + brand + ".png";
      ASSERT_TRUE(guitest::SaveScreenshot(about.get(), shot));
      wxImage image;
      ASSERT_TRUE(image.LoadFile(shot, wxBITMAP_TYPE_PNG));
      const int description = about->FindWindow(ID_ABOUT_DESCRIPTION)->GetPosition().y;
      for (int y = description - 30; y < description + 60 && y < image.GetHeight(); ++y) {
        for (int x :
             {0, 1, 2, 3, 4, 5, 6, 7, image.GetWidth() - 8, image.GetWidth() - 4, image.GetWidth() - 1}) {
          const int lightness = (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
          EXPECT_GT(lightness, 128) << "text at the box's side, " << x << "," << y;
        }
      }
    });
  }
}

// A close request (the window manager's) ends it as "Zamknij" does.
TEST(AboutBox, CloseRequestEndsIt) {
  OwnedAbout about(new NKEAboutMain(nullptr, "1", "ACME"));
  EXPECT_EQ(about->GetId(), 1106);
  EXPECT_EQ(about->GetTitle(), "O programie");
  EXPECT_EQ(guitest::ShowModalDoing(about.get(), [&] { guitest::RequestClose(about.get()); }), wxID_CANCEL);
}
