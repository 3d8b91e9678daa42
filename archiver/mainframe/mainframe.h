// The archiver's main window. It is given the brand and the configuration
// object by the program (it does not reach into the application object);
// while it is built it reads the default medium path and the window layout
// from the configuration and sets the decimal separator of the amount
// formatter to ",". Its content (media tree, lists, reports) lives in
// sibling files of this folder.
#pragma once

#include <wx/wx.h>
#include <wx/string.h>

class wxConfigBase;

class NKEMainFrame : public wxFrame {
 public:
  // Top-level frame titled "<brand> Kolmaris"; reports no failure.
  // `config` (not owned, may be null: nothing stored) must outlive the
  // window; the window reads it and will write its layout there.
  NKEMainFrame(wxWindow* parent, const wxString& brand, wxConfigBase* config);

  // "/CONFIG/DEFAULTPATH": the medium path offered by default.
  const wxString& DefaultPath() const { return m_defaultPath; }

 private:
  // "/LAYOUT/WINPOSX", "/LAYOUT/WINPOSY", "/LAYOUT/WINSIZEX", "/LAYOUT/WINSIZEY":
  // used when all four are stored and the size is usable; otherwise a
  // default size, centred.
  void ApplyLayout(const wxConfigBase* config);

  wxConfigBase* m_config;
  wxString m_defaultPath;
};
