// The focus chain GTK's Tab walks in a window's client area, for the window
// tests. Kept apart from the toolkit's headers and the tests' own.
#pragma once

class wxWindow;

// The position of `control`'s widget in the focus chain that the toolkit
// sets on `container`'s client area from the controls that take the focus
// from the keyboard (the order Tab visits them); -1 when the chain leaves
// it out, -2 when the container has no such chain.
int FocusChainPosition(wxWindow* container, wxWindow* control);
