// The main window's layout in the configuration file (see windowlayout.h).
#include "windowlayout.h"

#include "guiwindow.h"

#include <wx/confbase.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace nkelayout {

namespace {

constexpr long kLimit = 16000;
// The part of the title bar that must lie on a screen for the user to
// reach and drag the window.
constexpr int kTitleBarHeight = 20;
constexpr int kTitleBarVisibleWidth = 100;
// A control's border, and the margin a rich-text control keeps on either
// side of its text, in pixels.
constexpr int kControlBorder = 2;
constexpr int kTextMargin = 5;

long ReadSide(const wxConfigBase& config, const char* key, long fallback) {
  long value = fallback;
  if (!config.Read(key, &value)) return fallback;
  return (value == -1 || (value >= 1 && value <= kLimit)) ? value : fallback;
}

// True, with the value, when `key` holds a coordinate some screen can have.
bool ReadStoredPosition(const wxConfigBase& config, const char* key, long* value) {
  return config.Read(key, value) && *value >= -kLimit && *value <= kLimit;
}

int RestoreSash(const wxConfigBase& config, const char* key, wxSplitterWindow* splitter) {
  long position = splitter->GetSashPosition();
  config.Read(key, &position, position);
  if (position < -kLimit || position > kLimit) return splitter->GetSashPosition();
  splitter->SetSashPosition(static_cast<int>(position), true);
  return static_cast<int>(position);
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

int RestoreSplitters(const wxConfigBase& config, wxSplitterWindow* media, wxSplitterWindow* sales,
                     wxSplitterWindow* reports) {
  const int mediaSash = RestoreSash(config, "/LAYOUT/SPLIT1", media);
  (void)RestoreSash(config, "/LAYOUT/SPLIT2", sales);
  (void)RestoreSash(config, "/LAYOUT/SPLIT3", reports);
  return mediaSash;
}

void FitReportsSash(const wxConfigBase& config, wxSplitterWindow* reports, const wxListCtrl* list,
                    const wxWindow* details, const wxFont& font, int detailColumns) {
  if (config.HasEntry("/LAYOUT/SPLIT3")) return;
  // A vertical scroll bar and the control's borders beside the columns and
  // beside the text, and the room around each control inside its pane.
  const int frame = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) + 2 * kControlBorder;
  int columns = frame + reports->GetWindow1()->GetSize().x - list->GetSize().x;
  for (int i = 0; i < list->GetColumnCount(); ++i) columns += list->GetColumnWidth(i);
  int textWidth = 0;
  details->GetTextExtent(wxString('0', static_cast<size_t>(detailColumns)), &textWidth, nullptr, nullptr,
                         nullptr, &font);
  const int detailsWidth =
      textWidth + frame + 2 * kTextMargin + reports->GetWindow2()->GetSize().x - details->GetSize().x;
  const int widest = reports->GetClientSize().x - reports->GetSashSize() - detailsWidth;
  const int sash = std::min(columns, widest);
  if (sash > reports->GetSashPosition()) reports->SetSashPosition(sash, true);
}

void Save(wxConfigBase& config, const wxRect& window, const wxSplitterWindow* media,
          const wxSplitterWindow* sales, const wxSplitterWindow* reports) {
  config.Write("/LAYOUT/SPLIT1", static_cast<long>(media->GetSashPosition()));
  config.Write("/LAYOUT/SPLIT2", static_cast<long>(sales->GetSashPosition()));
  config.Write("/LAYOUT/SPLIT3", static_cast<long>(reports->GetSashPosition()));
  config.Write("/LAYOUT/WINPOSX", static_cast<long>(window.x));
  config.Write("/LAYOUT/WINPOSY", static_cast<long>(window.y));
  config.Write("/LAYOUT/WINSIZEX", static_cast<long>(window.width));
  config.Write("/LAYOUT/WINSIZEY", static_cast<long>(window.height));
}

}  // namespace nkelayout
