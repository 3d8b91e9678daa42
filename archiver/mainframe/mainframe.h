// The archiver's main window. While it is built it takes the brand, the
// default medium path and the window layout from the application object and
// sets the decimal separator of the amount formatter to ",". Its content
// (media tree, lists, reports) lives in sibling files of this folder.
#pragma once

#include <wx/wx.h>
#include <wx/string.h>

class wxConfigBase;

class NKEMainFrame : public wxFrame {
 public:
  // Top-level frame titled "<brand> Kolmaris"; reports no failure.
  explicit NKEMainFrame(wxWindow* parent);

  // "/CONFIG/DEFAULTPATH": the medium path offered by default.
  const wxString& DefaultPath() const { return defaultPath; }

 private:
  // "/LAYOUT/WINPOSX", "/LAYOUT/WINPOSY", "/LAYOUT/WINSIZEX", "/LAYOUT/WINSIZEY":
  // used when all four are stored and the size is usable; otherwise a
  // default size, centred.
  void ApplyLayout(const wxConfigBase* config);

  wxString defaultPath;
};
