// Placement and Escape handling of top-level windows (see guiwindow.h).
#include "guiwindow.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <map>
#include <memory>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace {

// How long after the window is first found mapped the window manager's own
// placement is undone, and how often the window is looked at meanwhile. A
// busy machine can map a window well after Show: the watch waits up to
// kMappingWaitMs for that.
constexpr long kPlacementWindowMs = 1500;
constexpr long kMappingWaitMs = 10000;
constexpr int kPlacementCheckMs = 50;
// Below this size the toolkit has not yet learnt the window's real size
// (under a window manager it knows it only once the window is mapped);
// moving the window then would shrink it to its minimum size.
constexpr int kKnownSize = 50;
// Checks in a row that find the window in place before the watch ends
// (its size may still change once just after it is mapped).
constexpr int kSettledChecks = 3;

// WAITING from Show(true) until the window is found mapped at its known
// size (IDLE when that takes over kMappingWaitMs); then WATCHING until it has
// been found in place kSettledChecks times in a row, or kPlacementWindowMs
// after it was found mapped; then IDLE. Show(false) makes it IDLE. While
// WATCHING, each check moves a window that is not where `place` puts it back
// there.
struct PlacementWatch {
  std::function<wxPoint(wxTopLevelWindow*)> place;
  int settledChecks = 0;
  wxTimer timer;
  wxLongLong shownAt;
  wxLongLong mappedAt;  // 0 while WAITING
  // The watch of a show has ended at least once (a window shown before the
  // window manager told its frame is shown for GTK only later).
  bool endedOnce = false;
  void End() {
    timer.Stop();
    endedOnce = true;
  }
};

// The watch of each window that KeepPlacementWhenShown was called for.
std::map<const wxTopLevelWindow*, std::weak_ptr<PlacementWatch>>& Watches() {
  static std::map<const wxTopLevelWindow*, std::weak_ptr<PlacementWatch>> watches;
  return watches;
}

// `rect` moved just enough for its top-left corner to lie on the display
// it is mostly on.
wxPoint OnScreen(const wxRect& rect) {
  const int index = wxDisplay::GetFromPoint(rect.GetPosition() + rect.GetSize() / 2);
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
  wxPoint at = rect.GetPosition();
  at.x = std::max(area.x, std::min(at.x, area.GetRight() - std::min(rect.width, area.width) + 1));
  at.y = std::max(area.y, std::min(at.y, area.GetBottom() - std::min(rect.height, area.height) + 1));
  return at;
}

}  // namespace

wxPoint FramePosition(const wxTopLevelWindow* window) {
#ifdef __WXGTK3__
  GtkWidget* widget = window->GetHandle();
  GdkWindow* gdkWindow = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
  if (gdkWindow != nullptr && gtk_widget_get_mapped(widget)) {
    // The frame's rectangle from the window manager's frame extents (or
    // the frame window itself), in root coordinates.
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdkWindow, &frame);
    return wxPoint(frame.x, frame.y);
  }
#endif
  return window->GetPosition();
}

wxPoint CentredOnOwner(wxTopLevelWindow* window) {
  wxWindow* owner = window->GetParent();
  wxRect around = wxDisplay(window).GetClientArea();
  if (owner != nullptr && owner->IsShown()) {
    const wxTopLevelWindow* top = wxDynamicCast(owner, wxTopLevelWindow);
    around = top != nullptr ? wxRect(FramePosition(top), top->GetSize()) : owner->GetScreenRect();
  }
  return OnScreen(window->GetRect().CentreIn(around));
}

void KeepPlacementWhenShown(wxTopLevelWindow* window, std::function<wxPoint(wxTopLevelWindow*)> place) {
  auto watch = std::make_shared<PlacementWatch>();
  watch->place = place ? std::move(place) : CentredOnOwner;
  Watches()[window] = watch;
  // The timer belongs to the watch: its handler holds the watch weakly.
  std::weak_ptr<PlacementWatch> weak = watch;
  watch->timer.Bind(wxEVT_TIMER, [window, weak](wxTimerEvent&) {
    const std::shared_ptr<PlacementWatch> watch = weak.lock();
    if (!watch) return;
    const wxLongLong now = wxGetUTCTimeMillis();
    const wxSize size = window->GetSize();
    if (!window->IsShownOnScreen() || size.x < kKnownSize || size.y < kKnownSize) {
      if (watch->mappedAt == 0 && now - watch->shownAt > kMappingWaitMs) watch->End();
      return;
    }
    if (watch->mappedAt == 0) watch->mappedAt = now;
    if (now - watch->mappedAt > kPlacementWindowMs) {
      watch->End();
      return;
    }
    const wxPoint wanted = watch->place(window);
    if (FramePosition(window) != wanted) {
      watch->settledChecks = 0;
      window->Move(wanted);
    } else if (++watch->settledChecks >= kSettledChecks) {
      watch->End();
    }
  });
  window->Bind(wxEVT_SHOW, [watch](wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown()) {
      watch->timer.Stop();
      return;
    }
    watch->shownAt = wxGetUTCTimeMillis();
    watch->mappedAt = 0;
    watch->settledChecks = 0;
    watch->timer.Start(kPlacementCheckMs);
  });
  window->Bind(wxEVT_DESTROY, [window, watch](wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != window) return;
    watch->timer.Stop();
    Watches().erase(window);
  });
}

bool KeepingPlacement(const wxTopLevelWindow* window) {
  const auto found = Watches().find(window);
  if (found == Watches().end()) return false;
  const std::shared_ptr<PlacementWatch> watch = found->second.lock();
  return watch && window->IsShown() && (watch->timer.IsRunning() || !watch->endedOnce);
}

namespace {

// A click of `button` as a mouse makes it, when the button is shown and
// enabled.
void ClickIfUsable(wxButton* button) {
  if (!button->IsShown() || !button->IsEnabled()) return;
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->HandleWindowEvent(click);
}

}  // namespace

void PressOnEscape(wxDialog* dialog, wxButton* button) {
  dialog->Bind(wxEVT_CHAR_HOOK, [button](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers()) {
      event.Skip();
      return;
    }
    ClickIfUsable(button);
  });
}

void PressOnEnter(wxDialog* dialog, wxButton* button) {
  button->SetDefault();
  dialog->Bind(wxEVT_CHAR_HOOK, [button](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    wxWindow* focus = wxWindow::FindFocus();
    const bool onOtherButton = focus != button && wxDynamicCast(focus, wxButton) != nullptr;
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() || onOtherButton) {
      event.Skip();
      return;
    }
    ClickIfUsable(button);
  });
}

void ShowMenuBarOnceThereIsRoom(wxFrame* frame) {
  wxMenuBar* bar = frame->GetMenuBar();
  if (bar == nullptr) return;
#ifdef __WXGTK3__
  bar->Show(false);
  struct Watch {
    wxFrame* frame;
    gulong handler = 0;
  };
  Watch* watch = new Watch{frame};
  // Each allocation of the frame's widget until one is as wide as the bar
  // needs; the bar is shown once the allocation is over.
  const auto allocated = +[](GtkWidget* widget, GdkRectangle* allocation, gpointer data) {
    Watch* watch = static_cast<Watch*>(data);
    wxMenuBar* bar = watch->frame->GetMenuBar();
    if (bar == nullptr) return;
    int needed = 0;
    gtk_widget_get_preferred_width(bar->GetHandle(), &needed, nullptr);
    if (allocation->width < needed) return;
    g_signal_handler_disconnect(widget, watch->handler);
    wxFrame* frame = watch->frame;
    frame->CallAfter([frame] {
      if (frame->GetMenuBar() == nullptr) return;
      frame->GetMenuBar()->Show(true);
      frame->SendSizeEvent();
    });
  };
  watch->handler = g_signal_connect_data(
      frame->GetHandle(), "size-allocate", G_CALLBACK(allocated), watch,
      +[](gpointer data, GClosure*) { delete static_cast<Watch*>(data); }, GConnectFlags(0));
#else
  (void)bar;
#endif
}

int MenuBarHeight(wxFrame* frame) {
  wxMenuBar* bar = frame->GetMenuBar();
  if (bar == nullptr) return 0;
#ifdef __WXGTK3__
  // GTK gives a hidden widget no height: shown for the question only.
  GtkWidget* widget = bar->GetHandle();
  const bool visible = gtk_widget_get_visible(widget);
  if (!visible) gtk_widget_set_visible(widget, TRUE);
  int height = 0;
  gtk_widget_get_preferred_height(widget, &height, nullptr);
  if (!visible) gtk_widget_set_visible(widget, FALSE);
  return height;
#else
  return bar->GetBestSize().y;
#endif
}
