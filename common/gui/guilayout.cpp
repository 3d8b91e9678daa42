// Design sizes raised to the toolkit's natural sizes (see guilayout.h).
#include "guilayout.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>

void SetDesignMinSize(wxWindow* control, const wxSize& designMin) {
  const wxSize best = control->GetBestSize();
  wxSize min = designMin;
  if (min.x != wxDefaultCoord) min.x = std::max(min.x, best.x);
  if (min.y != wxDefaultCoord) min.y = std::max(min.y, best.y);
  control->SetMinSize(min);
}

void GrowToBestSize(wxTopLevelWindow* window) {
  const wxSize current = window->GetSize();
  const wxSize best = window->GetBestSize();
  const wxSize wanted(std::max(current.x, best.x), std::max(current.y, best.y));
  if (wanted != current) window->SetSize(wanted);
  window->Layout();
}
