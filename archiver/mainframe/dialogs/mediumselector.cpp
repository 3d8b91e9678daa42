// The medium file selector (see mediumselector.h).
#include "mediumselector.h"

#include "prompt.h"

#include <wx/filename.h>

// The pattern matches ".dat" in any letter case; it is shared by every medium selector so they all
// show the same files.
wxString MediumFileWildcard() { return wxString::FromUTF8("Pliki danych (*.dat)|*.[dD][aA][tT]"); }

wxString AskMediumDirectory(Prompt& prompt, wxWindow* parent, const wxString& startDir) {
  const wxString file = prompt.AskFileToOpen(parent, wxString::FromUTF8("Wybierz katalog nośnika kopii"),
                                             startDir, wxEmptyString, "dat", MediumFileWildcard());
  // When the selector is cancelled it returns an empty name, and that is passed on as an empty
  // directory.
  if (file.empty()) return wxString();
  // Example: /media/usb/DUNMAR.DAT gives /media/usb.
  return wxFileName(file).GetPath(wxPATH_GET_VOLUME);
}
