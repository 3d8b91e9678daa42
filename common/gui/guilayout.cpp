// Design sizes raised to the toolkit's natural sizes (see guilayout.h).
#include "guilayout.h"

#include <wx/sizer.h>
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

void KeepWideEnoughFor(wxTopLevelWindow* window, wxWindow* control) {
  const int width = control->GetBestSize().x;
  window->SetMinClientSize(wxSize(width, -1));
  if (window->GetClientSize().x < width) window->SetClientSize(wxSize(width, window->GetClientSize().y));
}

void GrowToBestSize(wxTopLevelWindow* window) {
  const wxSize current = window->GetSize();
  const wxSize best = window->GetBestSize();
  const wxSize wanted(std::max(current.x, best.x), std::max(current.y, best.y));
  if (window->HasFlag(wxRESIZE_BORDER)) {
    // Sized by its client area: a window the user can resize keeps the size
    // it is given, decorations included, once the window manager has added
    // them, so its content would lose their width and height.
    window->SetClientSize(window->WindowToClientSize(wanted));
  } else if (wanted != current) {
    // GTK sizes a window the user cannot resize to its content itself.
    window->SetSize(wanted);
  }
  window->Layout();
}
