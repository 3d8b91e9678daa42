// The window manager's stacking order as the X server holds it, and its
// close of a client window, for the window tests under a window manager.
// Kept apart from the toolkit's headers: Xlib's macros clash with their
// names.
#pragma once

#include <string>
#include <vector>

// The titles (_NET_WM_NAME, UTF-8) of the window manager's client windows
// from the bottom of the stacking order to the top
// (_NET_CLIENT_LIST_STACKING of the root window); empty when the display
// cannot be opened or no manager keeps the list.
std::vector<std::string> StackingOrder();

// Asks the window manager to close the client window titled `title`
// (_NET_WM_NAME, UTF-8) as its close box does: a _NET_CLOSE_WINDOW message
// to the root window, which the manager turns into WM_DELETE_WINDOW for the
// program. False when the display cannot be opened or no client has that
// title.
bool CloseThroughWindowManager(const std::string& title);
