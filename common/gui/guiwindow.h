// How the programs' top-level windows meet the window manager and the
// keyboard: a window opens where the program places it, and Escape in a
// dialog presses its cancel or close button.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxButton;
class wxDialog;
class wxFrame;
class wxTopLevelWindow;

// Where the outer frame of `window` (the window manager's decorations
// included) lies on the screen, as the display server has it; before the
// window is mapped, where the toolkit will place it. This is the point that
// Move places: a position stored from it is restored by Move to the pixel.
// The toolkit's own GetPosition is the record it keeps from the window
// manager's notices, and a notice handled before the decorations were
// known leaves it at the window's inside, the decorations' width and
// height off, until the window next moves.
wxPoint FramePosition(const wxTopLevelWindow* window);

// The position that centres `window` on its owner (on the screen when it
// has none, or its owner is hidden), moved so that its top-left corner
// stays on the screen.
wxPoint CentredOnOwner(wxTopLevelWindow* window);

// Keeps `window` where `place` puts it (default: CentredOnOwner) when it is
// shown. GTK asks for a position before the window is mapped, and some
// window managers place the window themselves (at the screen's top-left
// corner); the toolkit learns the window's real size only once it is
// mapped. So for a short while after each Show, once the size is known,
// a window that is not where `place` puts it is moved there; a move after
// that (the user's) stays. Call once per window.
void KeepPlacementWhenShown(wxTopLevelWindow* window,
                            std::function<wxPoint(wxTopLevelWindow*)> place = nullptr);

// Whether KeepPlacementWhenShown is still keeping `window` in place: from
// Show until the window has been found in place after it was mapped (for
// the first show, until GTK has shown it, which under a window manager
// waits for the size of the manager's frame).
bool KeepingPlacement(const wxTopLevelWindow* window);

// Escape pressed anywhere in `dialog` clicks `button` (its cancel or close
// button) when the button is shown and enabled, exactly as a mouse click
// would; otherwise Escape does nothing. Other keys go on as usual.
void PressOnEscape(wxDialog* dialog, wxButton* button);

// Makes `button` the default button of `dialog` (its accept or close
// button): Enter pressed anywhere in the dialog but on another button (a
// text field, a read-only field, a web view) clicks it, when it is shown
// and enabled, as a mouse click would; Enter on another button presses
// that one. Other keys go on as usual.
void PressOnEnter(wxDialog* dialog, wxButton* button);

// Hides the menu bar of `frame` until GTK first lays the frame out with room
// for it, then shows it (call before the frame is first shown). Under a
// window manager GTK lays a frame out once at a pixel or two when it is
// first shown (the toolkit realises it before the window manager tells the
// size of its decorations), and a menu bar given less room than its menus
// need complains (a Gtk-CRITICAL of gtk_distribute_natural_allocation).
void ShowMenuBarOnceThereIsRoom(wxFrame* frame);

// The height the menu bar of `frame` takes when it is shown (0 without
// one), hidden as it may be by ShowMenuBarOnceThereIsRoom.
int MenuBarHeight(wxFrame* frame);
