// Sizes in the generated windows. A size that a window's design gives is a
// minimum: where GTK needs more room to show a control or a window whole
// (spin controls, text fields, choices, a dialog's content), the toolkit's
// natural size wins.
#pragma once

#include <wx/gdicmn.h>

class wxScrolledWindow;
class wxSizer;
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

// A panel for a strip of controls (a page's filter rows) that scrolls
// sideways where its parent is narrower than the controls, so that the
// controls keep their natural sizes and the parent can be made narrow:
// the panel asks for `narrowest` pixels of width only, and for the height
// of its controls, with the room of its scroll bar while that is shown.
// Create the controls as its children, then give it their sizer.
wxScrolledWindow* NewSideScrolledPanel(wxWindow* parent, int narrowest);
void SetSideScrolledSizer(wxScrolledWindow* panel, wxSizer* sizer);
