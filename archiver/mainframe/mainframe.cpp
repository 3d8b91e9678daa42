// The archiver's main window (see mainframe.h).
#include "mainframe.h"

#include "bcd.h"

#include <wx/confbase.h>

namespace {

const wxSize kDefaultSize(1024, 700);
constexpr long kMinSide = 200;
constexpr long kMaxSide = 16000;

}  // namespace

NKEMainFrame::NKEMainFrame(wxWindow* parent, const wxString& brand, wxConfigBase* config)
    : wxFrame(parent, wxID_ANY, wxEmptyString), m_config(config) {
  BcdSetDecimalSeparator(',');  // before any amount is formatted
  SetTitle(brand + " Kolmaris");
  if (m_config != nullptr) m_defaultPath = m_config->Read("/CONFIG/DEFAULTPATH", wxEmptyString);
  ApplyLayout(m_config);
}

void NKEMainFrame::ApplyLayout(const wxConfigBase* config) {
  long x = 0, y = 0, w = 0, h = 0;
  const bool stored = config != nullptr && config->Read("/LAYOUT/WINPOSX", &x) &&
                      config->Read("/LAYOUT/WINPOSY", &y) && config->Read("/LAYOUT/WINSIZEX", &w) &&
                      config->Read("/LAYOUT/WINSIZEY", &h);
  if (stored && w >= kMinSide && w <= kMaxSide && h >= kMinSide && h <= kMaxSide && x > -kMaxSide &&
      x < kMaxSide && y > -kMaxSide && y < kMaxSide) {
    SetSize(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
  } else {
    SetSize(kDefaultSize);
    Centre();
  }
}
