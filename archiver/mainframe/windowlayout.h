// The main window's layout in the configuration file: position and size of
// the window and the sash positions of its three splitters, all stored as
// numbers under /LAYOUT. Read at start (the window rectangle while the
// window is built, the sashes once they have their first positions),
// written when the window closes.
//
// Keys: WINPOSX, WINPOSY, WINSIZEX, WINSIZEY, SPLIT1 (media splitter),
// SPLIT2 (goods summary and sale lines), SPLIT3 (reports list and report
// details). A missing key keeps the window's own value.
#pragma once

#include <wx/gdicmn.h>

class wxConfigBase;
class wxSplitterWindow;

namespace nkelayout {

// The stored window rectangle, each value defaulting to `current`'s. A
// stored value that no screen can use (a side above 16000 pixels, or below
// 1 other than -1, which lets the toolkit choose; a position beyond 16000
// pixels either way) is not taken: its default is.
wxRect ReadWindowRect(const wxConfigBase& config, const wxRect& current);

// Sets each splitter's sash to its stored position (default: where it is),
// redrawing it.
void RestoreSplitters(const wxConfigBase& config, wxSplitterWindow* media, wxSplitterWindow* sales,
                      wxSplitterWindow* reports);

// Writes the three sash positions, then the window's position and size.
void Save(wxConfigBase& config, const wxRect& window, const wxSplitterWindow* media,
          const wxSplitterWindow* sales, const wxSplitterWindow* reports);

}  // namespace nkelayout
