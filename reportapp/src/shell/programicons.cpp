// The program's compiled-in icons (XPM text in icons/).
#include "programicons.h"

#include <cstring>

#include "icons/aaaaaaaaa.xpm"
#include "icons/frameicon.xpm"

namespace {

struct NamedImage {
  const char* name;
  const char* const* xpm;
};

const NamedImage kIcons[] = {
    {"frameicon", frameicon_xpm},
    {"aaaaaaaaa", aaaaaaaaa_xpm},
};

}  // namespace

// A linear scan by exact name. An unknown name, or XPM text the toolkit cannot turn into an icon,
// returns false before `icon` is written.
bool LoadProgramIcon(const char* name, wxIcon* icon) {
  for (const NamedImage& image : kIcons) {
    if (std::strcmp(image.name, name) != 0) continue;
    wxIcon loaded(image.xpm);
    if (!loaded.IsOk()) return false;
    *icon = loaded;
    return true;
  }
  return false;
}
