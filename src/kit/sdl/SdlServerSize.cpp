/*
 * Asks the X server for a window's actual size, using the Xlib already in the process; builds
 * without X11 support answer false.
 */
#include "kit/sdl/SdlServerSize.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace kit {

bool serverWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before filling the structure, so it must be set first.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  // Xlib is SDL's: it is found where SDL loaded it, and never loaded here.
  using GetAttributes = int (*)(Display*, Window, XWindowAttributes*);
  // Looked up once and kept, a null result included; the check above ensures the window is on X11
  // by then.
  static const GetAttributes getAttributes = [] {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    return xlib != nullptr ? reinterpret_cast<GetAttributes>(dlsym(xlib, "XGetWindowAttributes")) : nullptr;
  }();
  XWindowAttributes attributes;
  if (getAttributes == nullptr ||
      getAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0)
    return false;
  width = attributes.width;
  height = attributes.height;
  return width > 0 && height > 0;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace kit
