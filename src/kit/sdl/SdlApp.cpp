#include "kit/sdl/SdlApp.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/BitmapData.h"
#include "kit/SoftwarePresenter.h"
#include "kit/System.h"
#include "kit/sdl/SdlAudioDevice.h"
#include "kit/sdl/SdlKeys.h"
#include "kit/sdl/SdlMemory.h"
#include "kit/sdl/SdlX11.h"

namespace kit {

namespace {

std::string sdlError() {
  const char* e = SDL_GetError();
  return e != nullptr && *e != 0 ? e : "unknown reason";
}

KeyModifiers modifiersOf(uint16_t mod) {
  KeyModifiers m;
  m.alt = (mod & KMOD_ALT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  m.shift = (mod & KMOD_SHIFT) != 0;
  return m;
}

bool buttonOf(uint8_t sdlButton, MouseButton& out) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      out = MouseButton::LEFT;
      return true;
    case SDL_BUTTON_RIGHT:
      out = MouseButton::RIGHT;
      return true;
    case SDL_BUTTON_MIDDLE:
      out = MouseButton::MIDDLE;
      return true;
    default:
      return false;
  }
}

}  // namespace

SdlApp::SdlApp(const Config& config) : App(config) {}

std::unique_ptr<SdlApp> SdlApp::create(const Config& config) {
  std::unique_ptr<SdlApp> app(new SdlApp(config));
  app->open();
  return app;
}

void SdlApp::open() {
  useLargePagesForSdl();
  // Pixel art: textures are scaled without smoothing.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // A click that gives the window the focus is also a click in the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Full screen stays when the player switches to another program.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  startVideo();

  const Config& c = config();
  windowedWidth_ = c.windowWidth;
  windowedHeight_ = c.windowHeight;
  // Hidden until its first frame is drawn, by then in the display state the
  // stage asks for: the player never sees an empty window, nor one that
  // changes its mode.
  if (c.fullScreen) stage().set_displayState(StageDisplayState::FULL_SCREEN);
  makeWindow();

  if (!c.softwareRendering && tryGraphicsCard(window_)) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (c.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (renderer_ != nullptr) {
      readRendererInfo();
      if (isSoftwareOpenGl(rendererInfo_.renderer)) {
        // OpenGL drawn by the processor: our own presenting is cheaper. Its
        // threads and memory go with the display connection it was made
        // on, so video starts again on a fresh one.
        std::fprintf(stderr, "checkpoint: OpenGL is %s, presenting in software\n",
                     rendererInfo_.renderer.c_str());
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if defined(__GLIBC__)
        // What it allocated goes back to the system, not only to the heap.
        malloc_trim(0);
#endif
        startVideo();
        makeWindow();
      }
    }
  }
  if (renderer_ == nullptr) {
    // Software: the window's own pixels. SDL would show them through an
    // accelerated renderer of its own (loading OpenGL) unless told not to.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    presenter_ = std::make_unique<SoftwarePresenter>();
  }
  readRendererInfo();
  handleSizeChange();
  installMessageBoxHook(window_);

  if (c.audio) {
    audio_ = std::make_unique<SdlAudioDevice>();
    if (!audio_->open(mixer())) {
      audioError_ = audio_->lastError();
      std::fprintf(stderr, "checkpoint: no sound (%s)\n", audioError_.c_str());
      audio_.reset();
    }
  }
}

void SdlApp::makeWindow() {
  const Config& c = config();
  uint32_t flags = SDL_WINDOW_HIDDEN;
  if (c.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (c.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.windowWidth,
                             c.windowHeight, flags);
  if (window_ == nullptr) throw std::runtime_error("Could not open the window: " + sdlError());
  SDL_SetWindowMinimumSize(window_, 1, 1);
  blackOnMapping_ = clearToBlackOnMapping(window_);
  shown_ = false;
  everDrawn_ = false;
  windowFullScreen_ = false;
  fullScreenByServer_ = false;
  surface_ = nullptr;
  surfaceStale_ = true;
}

bool SdlApp::tryGraphicsCard(SDL_Window* window) {
  const char* forced = SDL_getenv("SDL_RENDER_DRIVER");
  // A renderer asked for by name that is not OpenGL (SDL's own software
  // one, for instance) loads no OpenGL: it is made as asked. An empty name
  // asks for nothing (SDL then picks OpenGL first).
  if (forced != nullptr && *forced != 0 && std::strncmp(forced, "opengl", 6) != 0) return true;
  // OpenGL, asked for or not, is not loaded where the processor would draw
  // it: its rasteriser (LLVM) stays in memory once loaded, some 45 MB.
  return hasGraphicsDevice() && !openGlWouldBeSoftware(window);
}

bool SdlApp::openGlWouldBeSoftware(SDL_Window* window) {
  // Mesa's own switches for drawing in software.
  const char* always = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (always != nullptr && *always != 0 && std::strcmp(always, "0") != 0 && std::strcmp(always, "false") != 0)
    return true;
  const char* gallium = SDL_getenv("GALLIUM_DRIVER");
  if (gallium != nullptr && isSoftwareOpenGl(gallium)) return true;
  return displayHasNoDirectRendering(window);
}

namespace {

// X11's input method reads the locale's table of compose sequences (some
// thousand lines) when video starts; the game reads keys, not composed
// text, so it is given an empty table. Programs started later (the web
// browser for a link) get the environment as it was.
class NoComposeTable {
 public:
  NoComposeTable() {
    if (std::getenv("XCOMPOSEFILE") != nullptr) return;
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    set_ = true;
  }
  ~NoComposeTable() {
    if (set_) unsetenv("XCOMPOSEFILE");
  }
  NoComposeTable(const NoComposeTable&) = delete;
  NoComposeTable& operator=(const NoComposeTable&) = delete;

 private:
  bool set_ = false;
};

}  // namespace

void SdlApp::startVideo() {
  const NoComposeTable noCompose;
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (chosen != nullptr && *chosen != 0) {
    // Asked for by name (the tests' dummy driver, for one): used as it is.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw NoDisplay(sdlError());
    sdlStarted_ = true;
    return;
  }
  if (SDL_Init(SDL_INIT_EVENTS) != 0) throw NoDisplay(sdlError());
  sdlStarted_ = true;
  // SDL falls back on drivers that draw nowhere when no display is found; a
  // window there would run unseen for ever, so only real displays count.
  std::string reasons;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
    reasons += (reasons.empty() ? "" : "; ") + name + ": " + sdlError();
  }
  throw NoDisplay(reasons.empty() ? std::string("no video driver") : reasons);
}

SdlApp::~SdlApp() {
  audio_.reset();
  System::setMessageBoxHook({});
  dropTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

void SdlApp::readRendererInfo() {
  SDL_RendererInfo info;
  std::memset(&info, 0, sizeof info);
  rendererInfo_ = RendererInfo();
  if (renderer_ == nullptr) {
    rendererInfo_.driver = "software";
    rendererInfo_.software = true;
    vsync_ = false;
    return;
  }
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    rendererInfo_.driver = info.name != nullptr ? info.name : "";
    rendererInfo_.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererInfo_.driver == "software";
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  if (rendererInfo_.driver.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext() != nullptr) {
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString != nullptr) {
      const auto text = [&](unsigned int name) {
        const unsigned char* s = getString(name);
        return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string();
      };
      rendererInfo_.vendor = text(0x1F00);
      rendererInfo_.renderer = text(0x1F01);
      rendererInfo_.version = text(0x1F02);
    }
  }
}

bool SdlApp::isSoftwareOpenGl(const std::string& renderer) {
  std::string lower = renderer;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

bool SdlApp::hasGraphicsDevice() {
#if defined(__linux__)
  // Asked for by name: the environment knows better (a remote display, a
  // test with its own driver).
  if (const char* named = SDL_getenv("SDL_RENDER_DRIVER"); named != nullptr && *named != 0) return true;
  struct stat st {};
  if (::stat("/dev/nvidia0", &st) == 0 || ::stat("/dev/nvidiactl", &st) == 0) return true;
  // A render node of a driver that draws: a display-only device (a boot
  // frame buffer, a simple virtual card) has none, and the virtual ones
  // that have one draw nothing themselves.
  for (int i = 128; i < 136; ++i) {
    const std::string node = "renderD" + std::to_string(i);
    if (::stat(("/dev/dri/" + node).c_str(), &st) != 0) continue;
    char target[256] = {};
    const ssize_t n =
        ::readlink(("/sys/class/drm/" + node + "/device/driver").c_str(), target, sizeof target - 1);
    if (n <= 0) return true;  // not known: it may draw
    const std::string driver = std::string(target, static_cast<size_t>(n));
    const std::string name = driver.substr(driver.find_last_of('/') + 1);
    if (name != "vgem" && name != "vkms") return true;
  }
  return false;
#else
  return true;
#endif
}

bool SdlApp::showNativeMessageBox(const std::string& title, const std::string& message, SDL_Window* window) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window) == 0;
}

void SdlApp::installMessageBoxHook(SDL_Window* window) {
  System::setMessageBoxHook([window](const std::string& title, const std::string& message) {
    // Also in the log, for when nobody sees the box.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    showNativeMessageBox(title, message, window);
  });
}

int32_t SdlApp::drawableWidth() const {
  int w = 0;
  int h = 0;
  if (renderer_ != nullptr) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  } else {
    SDL_GetWindowSizeInPixels(window_, &w, &h);
  }
  return serverWidth_ > 0 ? std::min(w, serverWidth_) : w;
}

int32_t SdlApp::drawableHeight() const {
  int w = 0;
  int h = 0;
  if (renderer_ != nullptr) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  } else {
    SDL_GetWindowSizeInPixels(window_, &w, &h);
  }
  return serverHeight_ > 0 ? std::min(h, serverHeight_) : h;
}

void SdlApp::readServerWindowSize() {
  serverWidth_ = 0;
  serverHeight_ = 0;
  int w = 0;
  int h = 0;
  if (serverWindowSize(window_, w, h)) {
    serverWidth_ = w;
    serverHeight_ = h;
  }
}

void SdlApp::setWindowSize(int32_t width, int32_t height) {
  if (width < 1 || height < 1)
    throw std::runtime_error("Window size must be at least 1 x 1: " + std::to_string(width) + " x " +
                             std::to_string(height));
  SDL_SetWindowSize(window_, width, height);
}

void SdlApp::mouseToStage(int32_t x, int32_t y, double& sx, double& sy) const {
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (serverWidth_ > 0) ww = std::min(ww, serverWidth_);
  if (serverHeight_ > 0) wh = std::min(wh, serverHeight_);
  const int32_t dw = drawableWidth();
  const int32_t dh = drawableHeight();
  sx = ww > 0 ? static_cast<double>(x) * dw / ww : x;
  sy = wh > 0 ? static_cast<double>(y) * dh / wh : y;
}

bool SdlApp::fullScreenNow() {
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return true;
  // Made full screen before it was mapped: the window manager may have
  // taken it out since (without one, the mark stays).
  if (fullScreenByServer_ && shown_ && !serverSaysFullScreen(window_)) fullScreenByServer_ = false;
  return fullScreenByServer_;
}

void SdlApp::handleSizeChange() {
  const bool full = fullScreenNow();
  if (full != windowFullScreen_) {
    // The window changed its state by itself (the window manager's key).
    windowFullScreen_ = full;
    if (full != stage().isFullScreen())
      stage().injectDisplayState(full ? StageDisplayState::FULL_SCREEN : StageDisplayState::NORMAL);
  }
  readServerWindowSize();
  changeWindowSize(drawableWidth(), drawableHeight());
  // The pointer stays where it is on the screen, but not at the same pixel
  // of a window that changed its size or mode: the stage hears where it is
  // now at once, not at its next move (the game draws its own pointer).
  if (SDL_GetMouseFocus() == window_) {
    int mx = 0;
    int my = 0;
    SDL_GetMouseState(&mx, &my);
    double sx = 0;
    double sy = 0;
    mouseToStage(mx, my, sx, sy);
    stage().injectMouseMove(sx, sy);
  }
}

void SdlApp::handleEvent(const SDL_Event& e) {
  Stage& s = stage();
  double x = 0;
  double y = 0;
  MouseButton button = MouseButton::LEFT;
  switch (e.type) {
    case SDL_QUIT:
      s.injectExiting();
      quit(0);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != SDL_GetWindowID(window_)) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The window's pixels are made anew at the new size.
          surfaceStale_ = true;
          handleSizeChange();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          if (presenter_) presenter_->invalidate();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          s.injectActivate();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          s.injectDeactivate();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          s.injectMouseLeave();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      s.setKeyModifiers(modifiersOf(static_cast<uint16_t>(SDL_GetModState())));
      mouseToStage(e.motion.x, e.motion.y, x, y);
      s.injectMouseMove(x, y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!buttonOf(e.button.button, button)) break;
      s.setKeyModifiers(modifiersOf(static_cast<uint16_t>(SDL_GetModState())));
      mouseToStage(e.button.x, e.button.y, x, y);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        s.injectMouseDown(x, y, button);
      } else {
        s.injectMouseUp(x, y, button);
      }
      break;
    case SDL_MOUSEWHEEL: {
      const int32_t delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (delta == 0) break;
      s.setKeyModifiers(modifiersOf(static_cast<uint16_t>(SDL_GetModState())));
      s.injectMouseWheel(s.get_mouseX(), s.get_mouseY(), delta);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const uint32_t code = SdlKeys::keyCode(e.key.keysym.sym, e.key.keysym.scancode);
      if (code == 0) break;
      const KeyModifiers m = modifiersOf(e.key.keysym.mod);
      const uint32_t ch = SdlKeys::charCode(e.key.keysym.sym, m.shift);
      if (e.type == SDL_KEYDOWN) {
        s.injectKeyDown(code, ch, m, e.key.repeat != 0);
      } else {
        s.injectKeyUp(code, ch, m);
      }
      break;
    }
    case SDL_RENDER_DEVICE_RESET:
      // Every texture is gone; they are made again when next drawn.
      dropTextures();
      break;
    default:
      break;
  }
}

void SdlApp::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) handleEvent(e);
}

void SdlApp::followDisplayState() {
  const bool want = stage().isFullScreen();
  if (want != windowFullScreen_) {
    if (changeDisplayState(want)) {
      windowFullScreen_ = want;
      // At once, so that this frame is drawn at the new size into pixels
      // of that size.
      handleSizeChange();
    } else {
      std::fprintf(stderr, "checkpoint: could not change the window mode (%s)\n", sdlError().c_str());
      stage().injectDisplayState(windowFullScreen_ ? StageDisplayState::FULL_SCREEN
                                                   : StageDisplayState::NORMAL);
    }
  }
  const bool cursor = stage().get_systemCursorVisible();
  if (cursor != cursorShown_) {
    SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = cursor;
  }
}

bool SdlApp::changeDisplayState(bool full) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (full) {
    windowedWidth_ = w;
    windowedHeight_ = h;
  }
  if (full && !shown_) {
    // Not shown yet: the display's whole area, marked full screen for the
    // window manager to find when it maps the window.
    SDL_Rect bounds{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0 &&
        markFullScreenBeforeMapping(window_, true)) {
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      // The server's notes of the changes reach SDL now, not after the
      // window's pixels are made: each size it hears of makes them anew.
      SDL_PumpEvents();
      fullScreenByServer_ = true;
      return true;
    }
  }
  if (!full && fullScreenByServer_) {
    fullScreenByServer_ = false;
    if (shown_) {
      askToLeaveFullScreen(window_);
    } else {
      markFullScreenBeforeMapping(window_, false);
    }
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return true;
  }
  if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  if (!full) {
    // Not every video driver gives the window its old size back.
    SDL_GetWindowSize(window_, &w, &h);
    if (windowedWidth_ > 0 && (w != windowedWidth_ || h != windowedHeight_))
      SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  }
  return true;
}

void SdlApp::showWindow() {
  if (shown_) return;
  SDL_ShowWindow(window_);
  shown_ = true;
  // Some video drivers size a full-screen window only as they show it.
  handleSizeChange();
}

void SdlApp::dropTextures() {
  if (canvasTexture_ != nullptr) SDL_DestroyTexture(canvasTexture_);
  canvasTexture_ = nullptr;
  canvasTexWidth_ = 0;
  canvasTexHeight_ = 0;
  for (Overlay& o : overlays_)
    if (o.texture != nullptr) SDL_DestroyTexture(o.texture);
  overlays_.clear();
}

void SdlApp::upload(SDL_Texture*& texture, int32_t& texWidth, int32_t& texHeight, const BitmapData& pixels,
                    bool blend) {
  const int32_t w = pixels.get_width();
  const int32_t h = pixels.get_height();
  if (texture == nullptr || texWidth != w || texHeight != h) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture == nullptr) {
      texWidth = 0;
      texHeight = 0;
      throw std::runtime_error("Could not make a texture of " + std::to_string(w) + " x " +
                               std::to_string(h) + ": " + sdlError());
    }
    texWidth = w;
    texHeight = h;
    // Pixels are straight (not premultiplied) ARGB, which is what SDL's
    // blending expects.
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  }
  SDL_UpdateTexture(texture, nullptr, pixels.pixels(), w * 4);
}

void SdlApp::drawSoftwareFrame() {
  if (surfaceStale_ || surface_ == nullptr) {
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) throw std::runtime_error("Could not draw into the window: " + sdlError());
    surfaceStale_ = false;
    // SDL gives the same pixels again unless the window's size changed
    // since; new ones (untagged) hold nothing of the last frame.
    if (surface_->userdata != this) {
      surface_->userdata = this;
      // The first pixels of a window the server clears to black: fresh
      // memory (shared with the server, or mapped for SDL as large blocks
      // are), zero, and the window black. Only what is not black is sent.
      const bool fresh =
          !everDrawn_ && blackOnMapping_ &&
          static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h) >= kLargeBlock;
      if (fresh) {
        presenter_->startBlank();
      } else {
        presenter_->invalidate();
      }
      everDrawn_ = true;
    }
  }
  // Our words are 0xAARRGGBB: the window's pixels take them as they are
  // when they are 32-bit xRGB; any other format gets a converted copy.
  const uint32_t format = surface_->format->format;
  const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  const bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
  SoftwarePresenter::Target target;
  target.width = surface_->w;
  target.height = surface_->h;
  if (direct) {
    target.pixels = static_cast<uint32_t*>(surface_->pixels);
    target.pitch = surface_->pitch / 4;
  } else {
    shadow_.resize(static_cast<size_t>(target.width) * target.height);
    target.pixels = shadow_.data();
    target.pitch = target.width;
  }
  const auto& written = presenter_->present(*this, target);
  std::vector<SDL_Rect> rects;
  rects.reserve(written.size());
  for (const auto& r : written) {
    rects.push_back({r.x, r.y, r.width, r.height});
    if (direct) continue;
    const auto* from = shadow_.data() + static_cast<size_t>(r.y) * target.pitch + r.x;
    auto* to = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(r.y) * surface_->pitch +
               static_cast<size_t>(r.x) * surface_->format->BytesPerPixel;
    SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_ARGB8888, from, target.pitch * 4, format, to,
                      surface_->pitch);
  }
  if (locked) SDL_UnlockSurface(surface_);
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlApp::drawFrame() {
  if (renderer_ == nullptr) {
    drawSoftwareFrame();
    return;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Config& c = config();
  size_t used = 0;
  for (const Layer& layer : layers()) {
    const SDL_Rect dst{layer.x, layer.y, layer.width, layer.height};
    if (layer.canvas) {
      if (!canvas_) canvas_ = BitmapData::create(c.canvasWidth, c.canvasHeight, false, 0xFF000000u);
      drawCanvas(*canvas_);
      upload(canvasTexture_, canvasTexWidth_, canvasTexHeight_, *canvas_, false);
      SDL_RenderCopy(renderer_, canvasTexture_, nullptr, &dst);
      continue;
    }
    if (used == overlays_.size()) overlays_.emplace_back();
    Overlay& o = overlays_[used++];
    // Kept between frames and grown only, so that a moving cursor does not
    // allocate every frame.
    if (!o.pixels || o.pixels->get_width() < layer.width || o.pixels->get_height() < layer.height) {
      const int32_t w = std::max(layer.width, o.pixels ? o.pixels->get_width() : 0);
      const int32_t h = std::max(layer.height, o.pixels ? o.pixels->get_height() : 0);
      o.pixels = BitmapData::create(w, h, true, 0);
    }
    drawOverlay(layer, *o.pixels);
    upload(o.texture, o.width, o.height, *o.pixels, true);
    const SDL_Rect src{0, 0, layer.width, layer.height};
    SDL_RenderCopy(renderer_, o.texture, &src, &dst);
  }
  while (overlays_.size() > used) {
    if (overlays_.back().texture != nullptr) SDL_DestroyTexture(overlays_.back().texture);
    overlays_.pop_back();
  }
}

void SdlApp::present() {
  showWindow();
  if (renderer_ == nullptr) {
    drawSoftwareFrame();
    return;
  }
  drawFrame();
  SDL_RenderPresent(renderer_);
}

void SdlApp::step() {
  pollEvents();
  runFrameLogic();
  followDisplayState();
  present();
}

int32_t SdlApp::run() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  double deadline = static_cast<double>(SDL_GetPerformanceCounter());
  while (!quitRequested()) {
    // The game may change the stage's frame rate while it runs.
    const double period = frequency / stage().get_frameRate();
    const double start = static_cast<double>(SDL_GetPerformanceCounter());
    step();
    const double now = static_cast<double>(SDL_GetPerformanceCounter());
    deadline += period;
    // With vsync the display paces the loop; sleeping as well would miss a
    // refresh now and then. Only a display clearly faster than the frame
    // rate needs the cap.
    const bool paced = vsync_ && now - start >= period * 0.9;
    if (paced || now >= deadline) {
      // Late (or paced by the display): the next frame counts from now, so
      // a stall is not followed by a burst of catch-up frames.
      if (paced || now - deadline > period) deadline = now;
      continue;
    }
    const auto ms = static_cast<uint32_t>((deadline - now) * 1000.0 / frequency);
    if (ms > 0) SDL_Delay(ms);
  }
  return exitCode();
}

std::shared_ptr<BitmapData> SdlApp::readWindowPixels() {
  drawFrame();
  const int32_t w = std::max(1, drawableWidth());
  const int32_t h = std::max(1, drawableHeight());
  auto out = BitmapData::create(w, h, false, 0xFF000000u);
  if (renderer_ == nullptr) {
    const bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
    const int copied =
        SDL_ConvertPixels(std::min(w, surface_->w), std::min(h, surface_->h), surface_->format->format,
                          surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_ARGB8888, out->pixels(), w * 4);
    if (locked) SDL_UnlockSurface(surface_);
    if (copied != 0) throw std::runtime_error("Could not read the window's pixels: " + sdlError());
    uint32_t* p = out->pixels();
    for (int64_t i = 0, n = static_cast<int64_t>(w) * h; i < n; ++i) p[i] |= 0xFF000000u;
    out->markChanged();
    return out;
  }
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels(), w * 4) != 0)
    throw std::runtime_error("Could not read the window's pixels: " + sdlError());
  uint32_t* p = out->pixels();
  for (int64_t i = 0, n = static_cast<int64_t>(w) * h; i < n; ++i) p[i] |= 0xFF000000u;
  out->markChanged();
  return out;
}

}  // namespace kit
