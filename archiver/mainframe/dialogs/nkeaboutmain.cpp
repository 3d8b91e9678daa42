// NKEAboutMain (see nkeaboutmain.h).
#include "nkeaboutmain.h"

#include "builddate.h"
#include "guiids.h"
#include "guilayout.h"
#include "guiwindow.h"
#include "mediumkeyprint.h"
#include "resources.h"
#include "uitext.h"

#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace {
// The built-in version: major 1, minor 0, release 1.
constexpr int kMajor = 1;
constexpr int kMinor = 0;
constexpr int kRelease = 1;
}  // namespace

NKEAboutMain::NKEAboutMain(wxWindow* parent, const wxString& version, const wxString& brand)
    : AboutMain(parent, ID_ABOUT_DIALOG, TR("O programie"), wxDefaultPosition, wxSize(446, 278),
                wxCAPTION | wxSTAY_ON_TOP),
      m_version(version),
      m_brand(brand) {
  PressOnEscape(this, m_closeButton);
}

wxString NKEAboutMain::VersionLine(const wxString& version, const wxString& buildDate) {
  // The built-in version puts no dot between minor and release, so 1, 0 and 1 give "1.01". A
  // non-empty version from the installation data replaces it as it stands.
  const wxString shown = version.empty() ? wxString::Format("%d.%d%d", kMajor, kMinor, kRelease) : version;
  // The version is appended as text rather than used as a format string, so a '%' in it stays as
  // it is. Example: "2.5" gives "Wersja: 2.5 (Build 1764, <buildDate>)".
  return wxString::FromUTF8("Wersja: ") + shown + wxString::Format(" (Build %d, ", kBuildNumber) + buildDate +
         ")";
}

wxString NKEAboutMain::DescriptionText(const wxArrayString& fingerprints) {
  wxString keys = wxString::FromUTF8("Skrót Klucza: ");
  for (size_t i = 0; i < fingerprints.size(); ++i) {
    // A line break goes only between fingerprints: none follows the last one, and an empty list
    // leaves nothing after "Skrót Klucza: ".
    if (i > 0) keys += "\n";
    keys += fingerprints[i];
  }
  return wxString::FromUTF8("Program do odczytu i analizy nośników kopii elektronicznej\n") + keys;
}

void NKEAboutMain::OnInitDialog(wxInitDialogEvent&) {
  m_description->SetValue(DescriptionText(BuiltinMediumKeyFingerprints()));
  m_versionLabel->SetLabelText(VersionLine(m_version, FormatBuildDate()));
  // With an empty brand the label keeps the title the dialog was built with. Otherwise the brand
  // goes before " KOLMARIS".
  if (!m_brand.empty()) m_titleLabel->SetLabelText(m_brand + " KOLMARIS");

  const unsigned char* data = nullptr;
  size_t size = 0;
  // The logo is set only when the resource loads and decodes to a valid bitmap; otherwise the
  // control keeps its bitmap. The decoded bitmap is freed when the block ends.
  if (LoadRcData("logo", &data, &size)) {
    std::unique_ptr<wxBitmap> logo(BitmapFromPngData(data, size));
    if (logo && logo->IsOk()) m_logo->SetBitmap(*logo);
  }

  // The texts and the logo change the controls' best sizes: lay the window
  // out again, at least as large as its content needs, centred on its owner.
  Layout();
  GrowToBestSize(this);
  Centre(wxBOTH);
}
