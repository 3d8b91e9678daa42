// The main window's layout in the configuration file (see windowlayout.h).
#include "windowlayout.h"

#include "guiwindow.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabart.h>
#include <wx/confbase.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/wrapsizer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace nkelayout {

namespace {

constexpr long kLimit = 16000;
// The part of the title bar that must lie on a screen for the user to
// reach and drag the window.
constexpr int kTitleBarHeight = 20;
constexpr int kTitleBarVisibleWidth = 100;
// A control's border in pixels.
constexpr int kControlBorder = 2;
// Room before the notebook's first tab and after its last, and the
// notebook's border beside its pages.
constexpr int kTabRowIndent = 12;
constexpr int kNotebookBorder = 1;

long ReadSide(const wxConfigBase& config, const char* key, long fallback) {
  long value = fallback;
  if (!config.Read(key, &value)) return fallback;
  return (value == -1 || (value >= 1 && value <= kLimit)) ? value : fallback;
}

// True, with the value, when `key` holds a coordinate some screen can have.
bool ReadStoredPosition(const wxConfigBase& config, const char* key, long* value) {
  return config.Read(key, value) && *value >= -kLimit && *value <= kLimit;
}

}  // namespace

wxRect ReadWindowRect(const wxConfigBase& config, const wxRect& current, bool* positionTaken) {
  wxRect rect(current.GetPosition(),
              wxSize(static_cast<int>(ReadSide(config, "/LAYOUT/WINSIZEX", current.width)),
                     static_cast<int>(ReadSide(config, "/LAYOUT/WINSIZEY", current.height))));
  long x = 0;
  long y = 0;
  const bool stored =
      ReadStoredPosition(config, "/LAYOUT/WINPOSX", &x) && ReadStoredPosition(config, "/LAYOUT/WINPOSY", &y);
  const int width = rect.width > 0 ? rect.width : current.width;
  const wxPoint at(static_cast<int>(x), static_cast<int>(y));
  const bool taken = stored && TitleBarOnAScreen(wxRect(at, wxSize(width, kTitleBarHeight)));
  if (taken) rect.SetPosition(at);
  if (positionTaken != nullptr) *positionTaken = taken;
  return rect;
}

wxRect FitToArea(const wxRect& rect, const wxRect& area) {
  wxRect fitted = rect;
  fitted.width = std::min(fitted.width, area.width);
  fitted.height = std::min(fitted.height, area.height);
  fitted.x = std::max(area.x, std::min(fitted.x, area.GetRight() + 1 - fitted.width));
  fitted.y = std::max(area.y, std::min(fitted.y, area.GetBottom() + 1 - fitted.height));
  return fitted;
}

void RestoreWindowRect(const wxConfigBase& config, wxTopLevelWindow* window) {
  bool positionTaken = false;
  const wxRect rect = ReadWindowRect(config, window->GetRect(), &positionTaken);
  window->SetSize(rect);  // a side of -1: the toolkit chooses it
  const wxRect placed(rect.GetPosition(), window->GetSize());
  const int display = positionTaken ? ScreenOfTitleBar(placed) : wxDisplay::GetFromWindow(window);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const wxRect fitted = FitToArea(placed, area);
  if (!positionTaken) {
    window->SetSize(fitted.GetSize());
    window->Centre(wxBOTH);
    KeepPlacementWhenShown(window);
    return;
  }
  window->SetSize(fitted);
  const wxPoint stored = fitted.GetPosition();
  KeepPlacementWhenShown(window, [stored](wxTopLevelWindow*) { return stored; });
}

int ScreenOfTitleBar(const wxRect& rect) {
  const wxRect titleBar(rect.x, rect.y, rect.width, std::min(rect.height, kTitleBarHeight));
  const int needed = std::min(rect.width, kTitleBarVisibleWidth);
  for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i) {
    const wxRect shown = titleBar.Intersect(wxDisplay(i).GetGeometry());
    if (!shown.IsEmpty() && shown.width >= needed) return static_cast<int>(i);
  }
  return wxNOT_FOUND;
}

bool TitleBarOnAScreen(const wxRect& rect) { return ScreenOfTitleBar(rect) != wxNOT_FOUND; }

int StoredSash(const wxConfigBase& config, const char* key, const wxSplitterWindow* splitter) {
  long position = splitter->GetSashPosition();
  config.Read(key, &position, position);
  if (position < -kLimit || position > kLimit) return splitter->GetSashPosition();
  return static_cast<int>(position);
}

int PlaceReportsSash(const wxConfigBase& config, wxSplitterWindow* reports, const wxListCtrl* list) {
  if (config.HasEntry("/LAYOUT/SPLIT3")) {
    const int stored = StoredSash(config, "/LAYOUT/SPLIT3", reports);
    reports->SetSashPosition(stored, true);
    return stored;
  }
  // A vertical scroll bar and the control's borders beside the columns,
  // and the room around the list inside its pane.
  int columns = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) + 2 * kControlBorder +
                reports->GetWindow1()->GetSize().x - list->GetSize().x;
  for (int i = 0; i < list->GetColumnCount(); ++i) columns += list->GetColumnWidth(i);
  const int widest = reports->GetClientSize().x - reports->GetSashSize() - kMinReportDetails;
  const int sash = std::max(0, std::min(columns, widest));
  if (sash != reports->GetSashPosition()) reports->SetSashPosition(sash, true);
  return sash;
}

namespace {

int NarrowestSizerWidth(wxSizer* sizer);

// An item's narrowest width with its border beside it.
int NarrowestItemWidth(wxSizerItem* item) {
  int width = item->GetMinSize().x;
  if (item->IsSizer()) {
    width = NarrowestSizerWidth(item->GetSizer());
  } else if (item->IsWindow()) {
    wxWindow* window = item->GetWindow();
    width = window->GetSizer() != nullptr && window->GetMinSize().x == wxDefaultCoord
                ? NarrowestSizerWidth(window->GetSizer())
                : window->GetEffectiveMinSize().x;
  }
  const int flags = item->GetFlag();
  if (flags & wxLEFT) width += item->GetBorder();
  if (flags & wxRIGHT) width += item->GetBorder();
  return width;
}

// The narrowest width `sizer` can be laid out at: each wrap sizer in it
// with each of its items on a line of its own. A wrap sizer, once laid
// out, gives its widest line as its minimum instead.
int NarrowestSizerWidth(wxSizer* sizer) {
  wxBoxSizer* box = wxDynamicCast(sizer, wxBoxSizer);
  const bool sideBySide =
      box != nullptr && wxDynamicCast(sizer, wxWrapSizer) == nullptr && box->GetOrientation() == wxHORIZONTAL;
  if (box == nullptr) return sizer->GetMinSize().x;  // a grid keeps its columns
  int width = 0;
  for (wxSizerItem* item : sizer->GetChildren()) {
    if (!item->IsShown()) continue;
    const int itemWidth = NarrowestItemWidth(item);
    width = sideBySide ? width + itemWidth : std::max(width, itemWidth);
  }
  return width;
}

int NeededSizerHeight(wxSizer* sizer, int width);

// An item's height when laid out `width` pixels wide (its borders
// included): a splitter's panes above each other at their own heights (at
// least its minimum pane size), a window with a sizer and no minimum of its
// own at its sizer's, any other window at its minimum height (its best
// height where it sets none).
int NeededItemHeight(wxSizerItem* item, int width) {
  const int flags = item->GetFlag();
  const int border = item->GetBorder();
  if (flags & wxLEFT) width -= border;
  if (flags & wxRIGHT) width -= border;
  int height = item->GetMinSize().y;
  if (item->IsSizer()) {
    height = NeededSizerHeight(item->GetSizer(), width);
  } else if (item->IsWindow()) {
    wxWindow* window = item->GetWindow();
    wxSplitterWindow* splitter = wxDynamicCast(window, wxSplitterWindow);
    const auto paneHeight = [&](wxWindow* pane) {
      const int own = pane->GetSizer() != nullptr ? NeededSizerHeight(pane->GetSizer(), width)
                                                  : pane->GetEffectiveMinSize().y;
      return std::max(own, splitter->GetMinimumPaneSize());
    };
    if (splitter != nullptr && splitter->GetSplitMode() == wxSPLIT_HORIZONTAL && splitter->IsSplit()) {
      height =
          paneHeight(splitter->GetWindow1()) + splitter->GetSashSize() + paneHeight(splitter->GetWindow2());
    } else if (splitter != nullptr && splitter->IsSplit()) {
      height = std::max(paneHeight(splitter->GetWindow1()), paneHeight(splitter->GetWindow2()));
    } else if (window->GetSizer() != nullptr && window->GetMinSize().y == wxDefaultCoord) {
      height = NeededSizerHeight(window->GetSizer(), width);
    } else {
      height = window->GetMinSize().y != wxDefaultCoord ? window->GetMinSize().y : window->GetBestSize().y;
    }
  }
  if (flags & wxTOP) height += border;
  if (flags & wxBOTTOM) height += border;
  return height;
}

// The height `sizer` needs when laid out `width` pixels wide: a wrap sizer
// with its items on as few lines as fit that width (each on a line of its
// own where wider), a vertical box its items above each other, a
// horizontal box its highest item.
int NeededSizerHeight(wxSizer* sizer, int width) {
  wxBoxSizer* box = wxDynamicCast(sizer, wxBoxSizer);
  if (box == nullptr) return sizer->GetMinSize().y;
  int height = 0;
  if (wxDynamicCast(sizer, wxWrapSizer) != nullptr) {
    int lineWidth = 0;
    int lineHeight = 0;
    for (wxSizerItem* item : sizer->GetChildren()) {
      if (!item->IsShown()) continue;
      const int itemWidth = NarrowestItemWidth(item);
      const int itemHeight = NeededItemHeight(item, itemWidth);
      if (lineWidth > 0 && lineWidth + itemWidth > width) {
        height += lineHeight;
        lineWidth = 0;
        lineHeight = 0;
      }
      lineWidth += itemWidth;
      lineHeight = std::max(lineHeight, itemHeight);
    }
    return height + lineHeight;
  }
  const bool sideBySide = box->GetOrientation() == wxHORIZONTAL;
  for (wxSizerItem* item : sizer->GetChildren()) {
    if (!item->IsShown()) continue;
    const int itemHeight = NeededItemHeight(item, sideBySide ? NarrowestItemWidth(item) : width);
    height = sideBySide ? std::max(height, itemHeight) : height + itemHeight;
  }
  return height;
}

}  // namespace

void KeepPanesWhole(wxSplitterWindow* splitter, int secondMinimum) {
  const bool sideBySide = splitter->GetSplitMode() == wxSPLIT_VERTICAL;
  for (wxWindow* pane : {splitter->GetWindow1(), splitter->GetWindow2()}) {
    if (pane == nullptr || pane->GetSizer() == nullptr) continue;
    const wxSize need = pane->GetSizer()->GetMinSize();
    int across = sideBySide ? need.x : need.y;
    if (pane == splitter->GetWindow2()) across = std::max(across, secondMinimum);
    pane->SetMinSize(sideBySide ? wxSize(across, -1) : wxSize(-1, across));
  }
}

int PagesHeightAt(wxAuiNotebook* notebook, int width) {
  int height = 0;
  for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
    wxWindow* window = notebook->GetPage(page);
    if (window->GetSizer() != nullptr)
      height = std::max(height, NeededSizerHeight(window->GetSizer(), width));
  }
  return height;
}

void KeepMediaPanesWhole(wxWindow* mediaPanel, wxWindow* notebookPane, wxAuiNotebook* notebook) {
  mediaPanel->SetMinSize(wxSize(mediaPanel->GetBestSize().x, -1));
  // The notebook's tabs, each as wide as when it is the selected one (its
  // caption bold), beside each other after the tab row's indent.
  wxClientDC dc(notebook);
  int tabs = kTabRowIndent;
  for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
    int width = 0;
    (void)notebook->GetArtProvider()->GetTabSize(dc, notebook, notebook->GetPageText(page), wxNullBitmap,
                                                 true, wxAUI_BUTTON_STATE_HIDDEN, &width);
    tabs += width;
  }
  int pages = 0;
  for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
    wxWindow* window = notebook->GetPage(page);
    if (window->GetSizer() != nullptr) pages = std::max(pages, NarrowestSizerWidth(window->GetSizer()));
  }
  // The notebook's own border around its pages.
  pages += 2 * kNotebookBorder;
  notebookPane->SetMinSize(wxSize(std::max(pages, tabs), -1));
}

int NarrowestWidth(const wxSplitterWindow* splitter) {
  return splitter->GetWindow1()->GetMinSize().x + splitter->GetSashSize() +
         splitter->GetWindow2()->GetMinSize().x + 2 * splitter->GetBorderSize();
}

SashKeeper::SashKeeper(wxSplitterWindow* splitter, int position) : splitter_(splitter), kept_(position) {
  splitter_->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, &SashKeeper::OnChanging, this);
  splitter_->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &SashKeeper::OnChanged, this);
}

SashKeeper::~SashKeeper() {
  splitter_->Unbind(wxEVT_SPLITTER_SASH_POS_CHANGING, &SashKeeper::OnChanging, this);
  splitter_->Unbind(wxEVT_SPLITTER_SASH_POS_CHANGED, &SashKeeper::OnChanged, this);
}

void SashKeeper::Keep(int position) {
  kept_ = position;
  splitter_->SetSashPosition(position, true);
}

void SashKeeper::OnChanging(wxSplitterEvent& event) {
  event.Skip();
  dragging_ = true;
}

void SashKeeper::OnChanged(wxSplitterEvent& event) {
  event.Skip();
  if (dragging_) {
    dragging_ = false;
    kept_ = event.GetSashPosition();
  } else if (event.GetSashPosition() < kept_) {
    // Moved for the panes of a smaller window: asked for again once the
    // splitter has laid it out, the splitter keeps the request until the
    // window is large enough for it.
    splitter_->CallAfter(
        [splitter = splitter_, position = kept_] { splitter->SetSashPosition(position, true); });
  }
}

void Save(wxConfigBase& config, const wxRect& window, const wxSplitterWindow* media,
          const wxSplitterWindow* sales, int reportsSash) {
  config.Write("/LAYOUT/SPLIT1", static_cast<long>(media->GetSashPosition()));
  config.Write("/LAYOUT/SPLIT2", static_cast<long>(sales->GetSashPosition()));
  config.Write("/LAYOUT/SPLIT3", static_cast<long>(reportsSash));
  config.Write("/LAYOUT/WINPOSX", static_cast<long>(window.x));
  config.Write("/LAYOUT/WINPOSY", static_cast<long>(window.y));
  config.Write("/LAYOUT/WINSIZEX", static_cast<long>(window.width));
  config.Write("/LAYOUT/WINSIZEY", static_cast<long>(window.height));
}

}  // namespace nkelayout
