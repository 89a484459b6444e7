/*
 * Reads and changes a window's state directly on the X server, beside what SDL does itself. Each
 * operation first goes through x11Of, which yields the display and window or makes the operation
 * give up. Full screen is handled in two ways: before the window is mapped its _NET_WM_STATE
 * property is written directly, and afterwards a message asks the window manager to change it.
 * Builds without X11 support get versions that do nothing.
 */
#include "kit/sdl/SdlX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace kit {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The few Xlib calls used here, from the Xlib that SDL loaded.
struct Xlib {
  // The signatures must match Xlib's exactly, since the cast from dlsym checks nothing.
  int (*getAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  int (*getProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                     unsigned long*, unsigned char**) = nullptr;
  int (*changeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
  int (*deleteProperty)(Display*, Window, Atom) = nullptr;
  Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  Bool (*queryExtension)(Display*, const char*, int*, int*, int*) = nullptr;
  int (*free)(void*) = nullptr;
  int (*flush)(Display*) = nullptr;
  int (*setBackground)(Display*, Window, unsigned long) = nullptr;
  // True only when every function above was found; x11Of tests it, so the callers need no null
  // checks of their own.
  bool ok = false;
};

// Resolved on the first call and kept for the whole run, failure included, so that call must come
// after SDL has loaded Xlib.
const Xlib& xlib() {
  static const Xlib x = [] {
    Xlib l;
    void* so = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (so == nullptr) return l;
    const auto get = [so](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(so, name));
      return fn != nullptr;
    };
    // The chain stops at the first name not found, leaving the later pointers null and ok false.
    l.ok = get(l.getAttributes, "XGetWindowAttributes") && get(l.internAtom, "XInternAtom") &&
           get(l.getProperty, "XGetWindowProperty") && get(l.changeProperty, "XChangeProperty") &&
           get(l.deleteProperty, "XDeleteProperty") && get(l.sendEvent, "XSendEvent") &&
           get(l.queryExtension, "XQueryExtension") && get(l.free, "XFree") && get(l.flush, "XFlush") &&
           get(l.setBackground, "XSetWindowBackground");
    return l;
  }();
  return x;
}

// The window's X display and window; false when it is not on X11.
bool x11Of(SDL_Window* window, Display*& display, Window& xwindow) {
  if (window == nullptr || !xlib().ok) return false;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads the version to know which layout the caller was built with, so it is
  // set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return display != nullptr && xwindow != 0;
}

// The atoms of the window's _NET_WM_STATE.
std::vector<Atom> netWmState(Display* display, Window xwindow, Atom state) {
  std::vector<Atom> atoms;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // A window without the property still gives Success, with type None and no items, so the list
  // comes back empty, just as it does on failure.
  if (xlib().getProperty(display, xwindow, state, 0, 1024, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      const auto* words = reinterpret_cast<const Atom*>(data);  // format 32 comes as longs
      atoms.assign(words, words + count);
    }
    // Xlib allocated the data, so it is released with XFree whatever its type or format.
    xlib().free(data);
  }
  return atoms;
}

}  // namespace

bool serverWindowSize(SDL_Window* window, int& width, int& height) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11Of(window, display, xwindow)) return false;
  XWindowAttributes attributes;
  if (xlib().getAttributes(display, xwindow, &attributes) == 0) return false;
  width = attributes.width;
  height = attributes.height;
  return width > 0 && height > 0;
}

// Writes the property itself, which works only while the window is unmapped: once it is mapped the
// window manager keeps the state, and askToLeaveFullScreen is the way. True means the request was
// sent, not that the window is full screen.
bool markFullScreenBeforeMapping(SDL_Window* window, bool on) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11Of(window, display, xwindow)) return false;
  const Atom state = xlib().internAtom(display, "_NET_WM_STATE", False);
  const Atom full = xlib().internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  if (state == 0 || full == 0) return false;
  // The property is replaced whole below, so the present atoms are read first to keep other
  // states.
  std::vector<Atom> atoms = netWmState(display, xwindow, state);
  // Removing before adding avoids a duplicate: with another state X, [X, full] stays [X, full]
  // when on and becomes [X] when off.
  std::erase(atoms, full);
  if (on) atoms.push_back(full);
  if (atoms.empty()) {
    xlib().deleteProperty(display, xwindow, state);
  } else {
    xlib().changeProperty(display, xwindow, state, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(atoms.data()),
                          static_cast<int>(atoms.size()));
  }
  // Xlib buffers requests; without the flush this one could wait until a later call sends it.
  xlib().flush(display);
  return true;
}

bool clearToBlackOnMapping(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11Of(window, display, xwindow)) return false;
  XWindowAttributes attributes;
  if (xlib().getAttributes(display, xwindow, &attributes) == 0 || attributes.screen == nullptr) return false;
  // Sets only the background the server paints with when the window is next exposed or cleared;
  // what is on screen now does not change.
  xlib().setBackground(display, xwindow, BlackPixelOfScreen(attributes.screen));
  xlib().flush(display);
  return true;
}

bool serverSaysFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11Of(window, display, xwindow)) return false;
  // True here means the atom is looked up but not created: if no client has ever named it, no
  // window can carry that state.
  const Atom state = xlib().internAtom(display, "_NET_WM_STATE", True);
  const Atom full = xlib().internAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (state == 0 || full == 0) return false;
  const std::vector<Atom> atoms = netWmState(display, xwindow, state);
  return std::find(atoms.begin(), atoms.end(), full) != atoms.end();
}

void askToLeaveFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11Of(window, display, xwindow)) return;
  XWindowAttributes attributes;
  // Needed for the root window, where window managers listen for such requests.
  if (xlib().getAttributes(display, xwindow, &attributes) == 0) return;
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xany.type = ClientMessage;
  e.xclient.message_type = xlib().internAtom(display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.window = xwindow;
  e.xclient.data.l[0] = 0;  // _NET_WM_STATE_REMOVE
  e.xclient.data.l[1] = static_cast<long>(xlib().internAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  e.xclient.data.l[2] = 0;
  e.xclient.data.l[3] = 1;  // from a normal program
  // The mask delivers the event to whoever manages the root's children. Nothing is awaited, so the
  // window may still be full screen on return.
  xlib().sendEvent(display, attributes.root, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
  xlib().flush(display);
}

bool displayHasNoDirectRendering(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11Of(window, display, xwindow)) return false;
  int opcode = 0;
  int event = 0;
  int error = 0;
  // Either extension is enough, and DRI2 is queried only when DRI3 is absent. A window not on X11
  // returned false earlier, so "unknown" is not taken for "none".
  return !xlib().queryExtension(display, "DRI3", &opcode, &event, &error) &&
         !xlib().queryExtension(display, "DRI2", &opcode, &event, &error);
}

#else

// Without X11 these give the same answers as the code above does for a window on another driver.
bool serverWindowSize(SDL_Window*, int&, int&) { return false; }
bool markFullScreenBeforeMapping(SDL_Window*, bool) { return false; }
bool clearToBlackOnMapping(SDL_Window*) { return false; }
bool serverSaysFullScreen(SDL_Window*) { return false; }
void askToLeaveFullScreen(SDL_Window*) {}
bool displayHasNoDirectRendering(SDL_Window*) { return false; }

#endif

}  // namespace kit
