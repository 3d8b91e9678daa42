// Design sizes raised to the toolkit's natural sizes (see guilayout.h).
#include "guilayout.h"

#include <wx/scrolwin.h>
#include <wx/settings.h>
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

namespace {

// The strip scrolls by this many pixels a step.
constexpr int kSideScrollStep = 10;

// The minimum size of a side-scrolled panel: `narrowest` wide, its
// controls' height tall, and the scroll bar's height taller while the
// controls are wider than the panel.
wxSize SideScrolledMinSize(wxScrolledWindow* panel, int narrowest) {
  const wxSize content = panel->GetSizer()->GetMinSize();
  int height = content.y;
  if (panel->GetSize().x < content.x) height += wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, panel);
  return wxSize(narrowest, height);
}

}  // namespace

wxScrolledWindow* NewSideScrolledPanel(wxWindow* parent, int narrowest) {
  wxScrolledWindow* panel =
      new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxTAB_TRAVERSAL);
  panel->SetScrollRate(kSideScrollStep, 0);
  panel->SetMinSize(wxSize(narrowest, -1));
  return panel;
}

void SetSideScrolledSizer(wxScrolledWindow* panel, wxSizer* sizer) {
  const int narrowest = panel->GetMinSize().x;
  panel->SetSizer(sizer);
  panel->FitInside();
  panel->SetMinSize(SideScrolledMinSize(panel, narrowest));
  // The scroll bar comes and goes with the panel's width: the parent lays
  // the panel out again at its new height, once the size event is done.
  panel->Bind(wxEVT_SIZE, [panel, narrowest](wxSizeEvent& event) {
    event.Skip();
    const wxSize min = SideScrolledMinSize(panel, narrowest);
    if (min == panel->GetMinSize()) return;
    panel->SetMinSize(min);
    panel->CallAfter([panel] {
      if (panel->GetParent() != nullptr) panel->GetParent()->Layout();
    });
  });
}
