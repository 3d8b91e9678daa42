// The stacking order of the window manager's clients (see x11stacking.h).
#include "x11stacking.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

std::vector<std::string> StackingOrder() {
  std::vector<std::string> titles;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return titles;
  const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), stacking, 0, 1024, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const Window* windows = reinterpret_cast<const Window*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      std::string title;
      unsigned char* name = nullptr;
      Atom nameType = None;
      int nameFormat = 0;
      unsigned long nameLength = 0, nameAfter = 0;
      if (XGetWindowProperty(display, windows[i], netName, 0, 1024, False, utf8, &nameType, &nameFormat,
                             &nameLength, &nameAfter, &name) == Success &&
          name != nullptr)
        title.assign(reinterpret_cast<const char*>(name), nameLength);
      if (name != nullptr) XFree(name);
      titles.push_back(title);
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return titles;
}
