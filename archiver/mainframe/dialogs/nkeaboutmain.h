// NKEAboutMain: "O programie", the archiver's about box: the logo, the
// brand's title, the version line with the build number and build date, and
// the fingerprints of the two built-in medium keys. The owner hands it the
// installation data's version and brand (the windows do not reach into the
// application object), shows it modally and destroys it; "Zamknij", Escape
// and the close box end it.
#pragma once

#include "guidialogs.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class NKEAboutMain : public AboutMain {
 public:
  static constexpr int kBuildNumber = 1764;

  // `version` and `brand` are the installation data's texts, either may be
  // empty (the built-in version, the generated title stay).
  NKEAboutMain(wxWindow* parent, const wxString& version, const wxString& brand);

  // "Wersja: <version> (Build 1764, <buildDate>)"; the version is inserted
  // as text, so '%' or '&' in it show as they are. An empty version gives
  // the built-in "1.01".
  static wxString VersionLine(const wxString& version, const wxString& buildDate);

  // The description: the program's purpose on the first line, then
  // "Skrót Klucza: " and the first fingerprint, the second on the next
  // line (no line end after it).
  static wxString DescriptionText(const wxArrayString& fingerprints);

 protected:
  // Fills the window and lays it out again; consumed, so the toolkit's own
  // initialisation does not run.
  void OnInitDialog(wxInitDialogEvent&) override;
  // A close request that may be refused; the toolkit's default closing ends
  // the modal loop.
  void OnCloseClicked(wxCommandEvent&) override { Close(false); }

 private:
  wxString m_version;
  wxString m_brand;
};
