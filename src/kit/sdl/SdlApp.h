#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/App.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace kit {

class SdlAudioDevice;
class SoftwarePresenter;

// The app in a window, through SDL: the only code besides the audio device
// that talks to SDL. See App for the frame and the picture.
//
// The window is made at the configured size, resizable, allowed to use a
// high-DPI drawable; the stage's size is the drawable's size in pixels and
// pointer positions are scaled to it. It stays hidden until the first frame
// is presented, and is by then in the display state the stage asks for: on
// X11 a window that starts full screen is given the display's area and
// marked full screen before it is mapped, which spares SDL's wait for a
// window manager to resize it (a tenth of a second, and the whole of it
// where there is no window manager). Frames are paced at the stage's frame
// rate (the configured one at start): with vsync the display paces them and
// the loop only sleeps when the display is faster than the rate; without it
// the loop sleeps to each frame's deadline (never spins). A renderer on the graphics card is used
// unless software rendering is asked for or none can be made, and not tried
// where OpenGL could only be drawn by the processor, also when
// SDL_RENDER_DRIVER asks for OpenGL (see tryGraphicsCard); one that turns
// out to be Mesa's software
// rasteriser all the same is dropped with its display connection, which
// ends its threads. In software
// the picture goes straight into the window's own pixels (no renderer, no
// OpenGL loaded): the canvas scaled by its whole-number factor with SIMD,
// and of each frame only what changed is drawn and sent to the display
// (SoftwarePresenter).
//
// Input becomes the stage's events in the order it arrived: mouse buttons
// (left, right, middle), motion, the wheel, the pointer leaving the window,
// keys (kit::Keyboard codes with Alt, Ctrl and Shift and the auto-repeat
// flag), focus ("activate" / "deactivate"), size ("resize"), a display
// state the window took by itself ("fullScreen", before its "resize") and
// the close request ("exiting", then the loop ends with code 0). After each
// "enterFrame" the window follows the stage's display state (full screen
// on the desktop's mode, or windowed) and its system-cursor flag.
//
// While the app lives, System::showMessageBox shows SDL's error box over the
// window.
class SdlApp : public App {
 public:
  // Video could not start: no display to open a window on. The text is the
  // reason SDL gives.
  class NoDisplay : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Starts SDL's video and opens the window. Throws NoDisplay when video
  // cannot start, std::runtime_error when the window or its renderer
  // cannot be made. Without SDL_VIDEODRIVER only drivers that show a
  // window count: SDL's offscreen and dummy drivers are taken only when
  // asked for by name. One SdlApp at a time.
  static std::unique_ptr<SdlApp> create(const Config& config = {});
  ~SdlApp() override;

  void step() override;
  int32_t run() override;
  // Draws the frame and shows it (what step does after the frame's logic).
  void present();
  RendererInfo rendererInfo() const override { return rendererInfo_; }

  // The window's pixels as the next frame shown would look, read back from
  // the renderer (drawable size).
  std::shared_ptr<BitmapData> readWindowPixels();
  // Asks the window for a new size in window units; the "resize" follows
  // with the next frame's events.
  void setWindowSize(int32_t width, int32_t height);
  // The drawable's size in pixels.
  int32_t drawableWidth() const;
  int32_t drawableHeight() const;
  SDL_Window* window() const { return window_; }
  // Why the game is silent, when the sound card could not be opened.
  const std::string& audioError() const { return audioError_; }

  // SDL's error box, over `window` when given; false when it cannot be
  // shown (no display), in which case the caller reports otherwise.
  static bool showNativeMessageBox(const std::string& title, const std::string& message,
                                   SDL_Window* window = nullptr);
  // Installs a System message-box hook that shows SDL's box and writes to
  // standard error when the box cannot be shown.
  static void installMessageBoxHook(SDL_Window* window = nullptr);

  // True when an OpenGL renderer's name (GL_RENDERER) is one of Mesa's
  // software rasterisers (llvmpipe, softpipe, swrast): drawing through it
  // costs more memory and time than our own software presenting.
  static bool isSoftwareOpenGl(const std::string& renderer);
  // True when the machine shows a graphics device that draws (a DRI render
  // node of a driver other than the virtual vgem and vkms, or NVIDIA's
  // device node): without one any OpenGL would be a software rasteriser, so
  // the accelerated renderer is not even tried.
  static bool hasGraphicsDevice();
  // True when OpenGL on the window would be drawn by the processor, known
  // without loading it: Mesa is told to draw in software
  // (LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming a software
  // rasteriser), or the window's X display offers no direct rendering.
  static bool openGlWouldBeSoftware(SDL_Window* window);
  // Whether a renderer on the graphics card is worth trying for `window`:
  // a renderer SDL_RENDER_DRIVER names is, unless it is OpenGL (opengl,
  // opengles2, ...) that the processor would draw; without one, where the
  // machine has a graphics device and OpenGL would not be drawn in software.
  static bool tryGraphicsCard(SDL_Window* window);

 private:
  explicit SdlApp(const Config& config);
  void open();
  void startVideo();
  // A hidden window of the configured size (no renderer yet).
  void makeWindow();
  // Shows the window, once: at the first frame presented.
  void showWindow();
  // Takes the window into full screen or out of it; false when it cannot.
  bool changeDisplayState(bool full);
  // Whether the window is full screen now, by SDL or by the display server.
  bool fullScreenNow();
  void pollEvents();
  void handleEvent(const SDL_Event& e);
  void handleSizeChange();
  // The window's size as the display server has it, where SDL may report
  // another (serverWidth_ 0: not known).
  void readServerWindowSize();
  void followDisplayState();
  void drawFrame();
  // Software: draws into the window's pixels and shows what changed.
  void drawSoftwareFrame();
  void upload(SDL_Texture*& texture, int32_t& texWidth, int32_t& texHeight, const BitmapData& pixels,
              bool blend);
  void dropTextures();
  void mouseToStage(int32_t x, int32_t y, double& sx, double& sy) const;
  void readRendererInfo();

  struct Overlay {
    SDL_Texture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::shared_ptr<BitmapData> pixels;
  };

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Software: the window's pixels (owned by the window, fetched again after
  // a size change) and what draws into them; a copy in our pixel format
  // when the window's is another.
  SDL_Surface* surface_ = nullptr;
  bool surfaceStale_ = true;
  std::unique_ptr<SoftwarePresenter> presenter_;
  std::vector<uint32_t> shadow_;
  SDL_Texture* canvasTexture_ = nullptr;
  int32_t canvasTexWidth_ = 0;
  int32_t canvasTexHeight_ = 0;
  std::shared_ptr<BitmapData> canvas_;
  std::vector<Overlay> overlays_;
  std::unique_ptr<SdlAudioDevice> audio_;
  std::string audioError_;
  RendererInfo rendererInfo_;
  int serverWidth_ = 0;
  int serverHeight_ = 0;
  bool vsync_ = false;
  bool windowFullScreen_ = false;
  // Full screen through the display server's window state, set before the
  // window was first shown; SDL takes the window as windowed.
  bool fullScreenByServer_ = false;
  bool shown_ = false;
  // The display server clears the window to black when it maps it.
  bool blackOnMapping_ = false;
  // Pixels were fetched for the window since it was made.
  bool everDrawn_ = false;
  // The window's size before it went full screen.
  int32_t windowedWidth_ = 0;
  int32_t windowedHeight_ = 0;
  bool cursorShown_ = true;
  bool sdlStarted_ = false;
};

}  // namespace kit
