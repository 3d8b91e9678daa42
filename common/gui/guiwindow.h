// How the programs' top-level windows meet the window manager and the
// keyboard: a window opens where the program places it, and Escape in a
// dialog presses its cancel or close button.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxButton;
class wxDialog;
class wxTopLevelWindow;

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

// Escape pressed anywhere in `dialog` clicks `button` (its cancel or close
// button) when the button is shown and enabled, exactly as a mouse click
// would; otherwise Escape does nothing. Other keys go on as usual.
void PressOnEscape(wxDialog* dialog, wxButton* button);
