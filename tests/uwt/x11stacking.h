// The window manager's stacking order as the X server holds it, for the
// window tests under a window manager. Kept apart from the toolkit's
// headers: Xlib's macros clash with their names.
#pragma once

#include <string>
#include <vector>

// The titles (_NET_WM_NAME, UTF-8) of the window manager's client windows
// from the bottom of the stacking order to the top
// (_NET_CLIENT_LIST_STACKING of the root window); empty when the display
// cannot be opened or no manager keeps the list.
std::vector<std::string> StackingOrder();
