// The main window's layout in the configuration file (see windowlayout.h).
#include "windowlayout.h"

#include <wx/confbase.h>
#include <wx/splitter.h>

namespace nkelayout {

namespace {

constexpr long kLimit = 16000;

long ReadSide(const wxConfigBase& config, const char* key, long fallback) {
  long value = fallback;
  if (!config.Read(key, &value)) return fallback;
  return (value == -1 || (value >= 1 && value <= kLimit)) ? value : fallback;
}

long ReadPosition(const wxConfigBase& config, const char* key, long fallback) {
  long value = fallback;
  if (!config.Read(key, &value)) return fallback;
  return (value >= -kLimit && value <= kLimit) ? value : fallback;
}

void RestoreSash(const wxConfigBase& config, const char* key, wxSplitterWindow* splitter) {
  long position = splitter->GetSashPosition();
  config.Read(key, &position, position);
  if (position < -kLimit || position > kLimit) return;
  splitter->SetSashPosition(static_cast<int>(position), true);
}

}  // namespace

wxRect ReadWindowRect(const wxConfigBase& config, const wxRect& current) {
  return wxRect(static_cast<int>(ReadPosition(config, "/LAYOUT/WINPOSX", current.x)),
                static_cast<int>(ReadPosition(config, "/LAYOUT/WINPOSY", current.y)),
                static_cast<int>(ReadSide(config, "/LAYOUT/WINSIZEX", current.width)),
                static_cast<int>(ReadSide(config, "/LAYOUT/WINSIZEY", current.height)));
}

void RestoreSplitters(const wxConfigBase& config, wxSplitterWindow* media, wxSplitterWindow* sales,
                      wxSplitterWindow* reports) {
  RestoreSash(config, "/LAYOUT/SPLIT1", media);
  RestoreSash(config, "/LAYOUT/SPLIT2", sales);
  RestoreSash(config, "/LAYOUT/SPLIT3", reports);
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
