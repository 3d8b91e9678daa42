// Sizes in the generated windows. A size that a window's design gives is a
// minimum: where GTK needs more room to show a control or a window whole
// (spin controls, text fields, choices, a dialog's content), the toolkit's
// natural size wins.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

// Sets the control's minimum size to the design's minimum, raised in each
// direction the design fixes to the control's best size; a direction given
// as -1 stays free.
void SetDesignMinSize(wxWindow* control, const wxSize& designMin);

// Makes the window at least as large as its sizer's best size, keeping any
// larger size it was given, and lays it out again. A resizable window keeps
// that size as its client area when the window manager adds decorations.
void GrowToBestSize(wxTopLevelWindow* window);

// Keeps the window's client area at least as wide as `control` needs (a
// print preview's control bar: narrower, the bar squeezes its last buttons
// below their labels' width), widening it now if it is narrower.
void KeepWideEnoughFor(wxTopLevelWindow* window, wxWindow* control);
