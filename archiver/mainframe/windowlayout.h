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

class wxAuiNotebook;
class wxConfigBase;
class wxListCtrl;
class wxSplitterEvent;
class wxSplitterWindow;
class wxWindow;
class wxTopLevelWindow;

namespace nkelayout {

// The stored window rectangle, each side defaulting to `current`'s. A
// stored side that no screen can use (above 16000 pixels, or below 1 other
// than -1, which lets the toolkit choose) is not taken: its default is. The
// stored position is taken whatever its value, the place the window takes
// at a first start included, when both coordinates are stored, each within
// 16000 pixels either way, and the window's title bar would lie on a
// screen (not after that screen was taken away, or the screens arranged
// otherwise); else the window keeps `current`'s position, with the stored
// size. `positionTaken`, when given, tells whether the stored position was
// taken.
wxRect ReadWindowRect(const wxConfigBase& config, const wxRect& current, bool* positionTaken = nullptr);

// `rect` cut to the size of `area` where it is larger, then moved the
// least that puts it wholly inside `area`.
wxRect FitToArea(const wxRect& rect, const wxRect& area);

// Gives `window` its stored rectangle (ReadWindowRect) fitted to the work
// area of the screen it opens on (FitToArea): a window left on a larger
// screen, or a design size that a small screen cannot hold, lies wholly on
// the smaller one, its position kept as far as the screen allows. Without
// a stored position that it takes, the window is centred at its new size.
// The window is kept there when it is shown (KeepPlacementWhenShown).
void RestoreWindowRect(const wxConfigBase& config, wxTopLevelWindow* window);

// The screen on which the top edge of `rect` (the window's title bar) lies
// over at least 100 pixels, or over its whole width when it is narrower;
// wxNOT_FOUND when none. TitleBarOnAScreen: whether there is one.
int ScreenOfTitleBar(const wxRect& rect);
bool TitleBarOnAScreen(const wxRect& rect);

// The sash position stored under `key` ("/LAYOUT/SPLIT1", ...); the
// splitter's own position when none is stored, or one no screen can have.
int StoredSash(const wxConfigBase& config, const char* key, const wxSplitterWindow* splitter);

// Places the reports splitter's sash (list left, details right): at its
// stored position when `config` holds one (as the user left it, whatever
// the splitter's width: the splitter keeps a position it cannot take yet
// until it is wide enough, each pane keeping its minimum meanwhile); on a
// first start so that the list shows all its columns, the details pane
// keeping what is left. The details pane is never narrower than
// kMinReportDetails pixels (KeepPanesWhole; the report's printout scrolls
// sideways where it is narrower than its columns).
// Returns the position placed (the stored one, which the splitter may not
// be able to take yet).
int PlaceReportsSash(const wxConfigBase& config, wxSplitterWindow* reports, const wxListCtrl* list);
constexpr int kMinReportDetails = 120;

// Neither pane of `splitter` can be made smaller, across the sash, than
// its controls need (a list with its scroll bar, the buttons below it), nor
// the second one than `secondMinimum` pixels.
void KeepPanesWhole(wxSplitterWindow* splitter, int secondMinimum = 0);

// The height the tallest page of `notebook` needs when it is `width` pixels
// wide: its filter rows wrapped to that width, its lists and splitter
// panes at their smallest.
int PagesHeightAt(wxAuiNotebook* notebook, int width);

// Neither pane of the media splitter can be made narrower than it needs:
// the media panel the width of its medium information, the notebook pane
// that of its tabs and of the widest item of a page's filter rows (which
// wrap).
void KeepMediaPanesWhole(wxWindow* mediaPanel, wxWindow* notebookPane, wxAuiNotebook* notebook);
// The splitter's width (height, split horizontally) with both panes at
// their smallest.
int NarrowestWidth(const wxSplitterWindow* splitter);

// A splitter's sash kept where it was put (Keep) or dragged: a window too
// small for the panes beside each other moves the sash toward the first
// pane, and the splitter puts it back once the window is large enough again
// (a window manager shows a window at passing sizes before its own). The
// object must outlive neither the splitter nor its panes.
class SashKeeper {
 public:
  SashKeeper(wxSplitterWindow* splitter, int position);
  ~SashKeeper();
  SashKeeper(const SashKeeper&) = delete;
  SashKeeper& operator=(const SashKeeper&) = delete;

  // Puts the sash at `position` and keeps it there.
  void Keep(int position);

 private:
  void OnChanging(wxSplitterEvent& event);
  void OnChanged(wxSplitterEvent& event);

  wxSplitterWindow* splitter_;
  int kept_;
  bool dragging_ = false;
};

// Writes the sash positions of the media and sales splitters,
// `reportsSash` as that of the reports splitter (where the user left it:
// the caller's choice), then the window's position and size.
void Save(wxConfigBase& config, const wxRect& window, const wxSplitterWindow* media,
          const wxSplitterWindow* sales, int reportsSash);

}  // namespace nkelayout
