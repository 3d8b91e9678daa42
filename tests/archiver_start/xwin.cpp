// merak_xwin: closes a program's top-level window the way a user would, for
// black-box runs under Xvfb (no window manager).
//
//   merak_xwin close <title> <timeout seconds>
//   merak_xwin delete <title> <timeout seconds>
//   merak_xwin frame <title> <timeout seconds>
//
// Waits until a viewable top-level window whose title (_NET_WM_NAME, UTF-8,
// else WM_NAME) equals <title> exists, prints "<width>x<height>" of it, and
// sends it WM_DELETE_WINDOW, as a window manager's close button does (a frame
// closes, a message box is answered as when its close box is pressed).
// "close" sends it again until the window is gone; "delete" sends it once
// and returns, for a window that asks before it closes. Exit status 0 when
// the window was found (and, for "close", closed), 1 on time-out (the titles
// seen are printed to stderr), 2 on a usage error or when the display cannot
// be opened before the time-out.
//
// "frame" is for runs under a window manager, which puts each top-level
// window into a frame window of its own: it looks for the titled window at
// any depth and prints "<x>,<y>", the root position of the outermost window
// that holds it (the window manager's frame; the window itself when no
// window manager framed it), and sends nothing.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }  // windows come and go while we look

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

std::string Title(Display* d, Window w) {
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && type == utf8) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) title = name;
    if (name) XFree(name);
  }
  return title;
}

void SendDelete(Display* d, Window w) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &ev);
  XSync(d, False);
}

// Sends WM_DELETE_WINDOW until the window is gone or hidden, again every
// two seconds in case the program was not yet listening. 0 when it closed.
int CloseWindow(Display* d, Window w, double deadline) {
  double nextSend = 0;
  while (Now() < deadline) {
    XWindowAttributes attr;
    if (!XGetWindowAttributes(d, w, &attr) || attr.map_state != IsViewable) return 0;
    if (Now() >= nextSend) {
      SendDelete(d, w);
      nextSend = Now() + 2.0;
    }
    usleep(50 * 1000);
  }
  fprintf(stderr, "merak_xwin: the window did not close\n");
  return 1;
}

// The viewable window titled `wanted` at any depth below `w`; 0 when none.
Window FindTitled(Display* d, Window w, const std::string& wanted, std::set<std::string>& seen) {
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && found == 0; ++i) {
    XWindowAttributes attr;
    if (!XGetWindowAttributes(d, children[i], &attr) || attr.map_state != IsViewable) continue;
    const std::string title = Title(d, children[i]);
    if (!title.empty()) seen.insert(title);
    found = title == wanted ? children[i] : FindTitled(d, children[i], wanted, seen);
  }
  if (children) XFree(children);
  return found;
}

// Prints the root position of the child of the root window that holds `w`.
int PrintFramePosition(Display* d, Window w) {
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 1;
    if (children) XFree(children);
    if (parent == root) break;
    w = parent;
  }
  XWindowAttributes attr;
  if (!XGetWindowAttributes(d, w, &attr)) return 1;
  // A child of the root: its position is in root coordinates.
  printf("%d,%d\n", attr.x, attr.y);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc == 4 ? argv[1] : "";
  if (command != "close" && command != "delete" && command != "frame") {
    fprintf(stderr, "usage: merak_xwin close|delete|frame <title> <timeout seconds>\n");
    return 2;
  }
  const std::string wanted = argv[2];
  const double deadline = Now() + atof(argv[3]);
  // A connection is tried again until the deadline: an X server refuses
  // connections for a moment while it resets after its last client left.
  Display* d = XOpenDisplay(nullptr);
  while (d == nullptr && Now() < deadline) {
    usleep(100 * 1000);
    d = XOpenDisplay(nullptr);
  }
  if (d == nullptr) {
    fprintf(stderr, "merak_xwin: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  std::set<std::string> seen;
  while (command == "frame" && Now() < deadline) {
    const Window found = FindTitled(d, DefaultRootWindow(d), wanted, seen);
    if (found != 0) {
      const int rc = PrintFramePosition(d, found);
      XCloseDisplay(d);
      return rc;
    }
    usleep(50 * 1000);
  }
  while (command != "frame" && Now() < deadline) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
      for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes attr;
        if (!XGetWindowAttributes(d, children[i], &attr) || attr.map_state != IsViewable) continue;
        const std::string title = Title(d, children[i]);
        if (!title.empty()) seen.insert(title);
        if (title != wanted) continue;
        printf("%dx%d\n", attr.width, attr.height);
        fflush(stdout);
        const Window target = children[i];
        XFree(children);
        if (command == "delete") {
          SendDelete(d, target);
          XCloseDisplay(d);
          return 0;
        }
        const int rc = CloseWindow(d, target, deadline);
        XCloseDisplay(d);
        return rc;
      }
      if (children) XFree(children);
    }
    usleep(50 * 1000);
  }
  fprintf(stderr, "merak_xwin: no window titled \"%s\"; seen:", wanted.c_str());
  for (const auto& t : seen) fprintf(stderr, " \"%s\"", t.c_str());
  fprintf(stderr, "\n");
  XCloseDisplay(d);
  return 1;
}
