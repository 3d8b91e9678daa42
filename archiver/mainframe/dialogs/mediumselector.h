// The file selector that points at a medium. The user picks one of the
// medium's data files (dunmar.dat, start.dat, ...); the medium is the
// directory of that file. Adding a medium, locating a moved one and the
// "Wybierz" button of the configuration dialog all ask through it, so they
// show the same files.
#pragma once

#include <wx/string.h>

class Prompt;
class wxWindow;

// "Pliki danych (*.dat)|*.[dD][aA][tT]": ".dat" in every letter case, as a
// FAT medium may show DUNMAR.DAT or Dunmar.Dat and the storage reads any.
// The toolkit hands the pattern to GTK's file chooser, whose glob patterns
// take character classes.
wxString MediumFileWildcard();

// "Wybierz katalog nośnika kopii" over `parent`, starting in `startDir`
// (default extension "dat"): the chosen file's directory, with its volume;
// empty when the user cancelled.
wxString AskMediumDirectory(Prompt& prompt, wxWindow* parent, const wxString& startDir);
