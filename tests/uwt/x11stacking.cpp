// The stacking order of the window manager's clients and their close (see
// x11stacking.h).
#include "x11stacking.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The client windows of the root's `listName` (a list of windows).
std::vector<Window> ClientList(Display* display, const char* listName) {
  // Asks for at most 1024 32-bit items; entries beyond that are dropped, because `after` is not
  // used to fetch more.
  std::vector<Window> windows;
  const Atom list = XInternAtom(display, listName, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // For format 32, Xlib returns the items as longs, the same size as Window, so the buffer can be
  // read as an array of Window. A missing list, or one of another type, gives an empty vector.
  if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 1024, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const Window* ids = reinterpret_cast<const Window*>(data);
    windows.assign(ids, ids + count);
  }
  if (data != nullptr) XFree(data);
  return windows;
}

// `window`'s _NET_WM_NAME; empty when it has none.
std::string Title(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  std::string title;
  unsigned char* name = nullptr;
  Atom nameType = None;
  int nameFormat = 0;
  unsigned long nameLength = 0, nameAfter = 0;
  // Requesting UTF8_STRING means a name of any other type returns no data, and the title stays
  // empty. For format 8, nameLength is the byte count.
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &nameType, &nameFormat, &nameLength,
                         &nameAfter, &name) == Success &&
      name != nullptr)
    title.assign(reinterpret_cast<const char*>(name), nameLength);
  if (name != nullptr) XFree(name);
  return title;
}

}  // namespace

std::vector<std::string> StackingOrder() {
  std::vector<std::string> titles;
  // Opens its own display connection, separate from the toolkit's, and closes it before returning.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return titles;
  for (Window window : ClientList(display, "_NET_CLIENT_LIST_STACKING"))
    titles.push_back(Title(display, window));
  XCloseDisplay(display);
  return titles;
}

bool CloseThroughWindowManager(const std::string& title) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool found = false;
  // Only the first client with a matching title is asked to close.
  for (Window window : ClientList(display, "_NET_CLIENT_LIST")) {
    if (Title(display, window) != title) continue;
    XEvent message = {};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = CurrentTime;
    message.xclient.data.l[1] = 2;  // source: a pager, as a user's action
    // The message goes to the root window with the substructure masks so that the window manager
    // receives it.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    found = true;
    break;
  }
  // XSync makes the server handle the request before the connection closes. A true result means
  // the message was sent, not that the window has closed.
  XSync(display, False);
  XCloseDisplay(display);
  return found;
}
