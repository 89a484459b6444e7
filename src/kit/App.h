#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Stage.h"

namespace kit {

class BitmapData;
class Mixer;

// The running program's platform as game code sees it: the stage, the frame
// loop, the picture and the window. Two backends implement it: the SDL
// window (kit/sdl/SdlApp) and the headless run of tests and tools
// (kit/headless/HeadlessApp); game code talks only to this and the stage.
//
// One frame: input that arrived since the last frame reaches the stage (the
// window backend's events; a headless caller injects directly), sounds that
// ended raise "soundComplete", the stage raises "enterFrame", the window
// follows the stage's display state and the picture is shown.
//
// The picture: the game object, a direct child of the stage, is drawn at
// scale 1 into a canvas of the configured size (570 x 320 pixels), which is
// then scaled as a whole, nearest-neighbour, to the game object's position
// and scale on the window, black around it. Every other stage child (the
// cursor, an overlay) is drawn at window resolution, in stage order.
// Who places the game object is the game's layout: by default the app does
// it (the largest whole-number scale that fits, centred) whenever the window
// size changes, before the stage's "resize".
class App {
 public:
  struct Config {
    std::string title = "checkpoint";
    // The window's size at start, in pixels.
    int32_t windowWidth = 1140;
    int32_t windowHeight = 640;
    // The canvas that the game object is drawn into.
    int32_t canvasWidth = 570;
    int32_t canvasHeight = 320;
    double frameRate = 60;
    bool fullScreen = false;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    // Draw without the graphics card.
    bool softwareRendering = false;
    bool audio = true;
    // The mixer the audio device plays; null for the shared one.
    std::shared_ptr<Mixer> mixer;
  };

  // Where the game object goes on the window.
  struct Placement {
    int32_t scale = 1;
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Placement&) const = default;
  };

  // What draws the window, for the start-up check and the log line.
  struct RendererInfo {
    bool software = false;
    std::string driver;  // the backend's name of its renderer
    // The OpenGL strings when an OpenGL context draws, else empty.
    std::string vendor;
    std::string renderer;
    std::string version;
  };

  // One piece of the picture: the canvas, or one other stage child, with
  // its rectangle on the window in pixels.
  struct Layer {
    DisplayObject* object = nullptr;
    bool canvas = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  App(const App&) = delete;
  App& operator=(const App&) = delete;
  virtual ~App();

  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
  const Config& config() const { return config_; }

  // The game object (null: none, every stage child is drawn at window
  // resolution). It must be added to the stage by its owner.
  void setGameObject(std::shared_ptr<DisplayObject> object);
  const std::shared_ptr<DisplayObject>& gameObject() const { return gameObject_; }
  // On by default: the app places the game object with fitCanvas now and
  // at every size change. The game's layout turns it off and places the
  // object itself.
  void setAutoPlacement(bool on);
  bool autoPlacement() const { return autoPlacement_; }
  // The largest whole-number scale (at least 1) at which the canvas fits
  // the window, and the centred position (rounded down).
  static Placement fitCanvas(int32_t windowWidth, int32_t windowHeight, int32_t canvasWidth,
                             int32_t canvasHeight);

  // One frame (the window backend also shows it). Runs even after quit.
  virtual void step() = 0;
  // Frames until quit is asked for; returns the exit code.
  virtual int32_t run() = 0;
  // Asks the loop to end after the current frame.
  void quit(int32_t exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  int32_t exitCode() const { return exitCode_; }
  // Frames run so far.
  int64_t frameCount() const { return frameCount_; }

  virtual RendererInfo rendererInfo() const = 0;

  // The game object's subtree drawn into a new canvas: opaque black, then
  // the subtree at scale 1 (the object's own position, scale and alpha play
  // no part). All black without a visible game object on the stage.
  std::shared_ptr<BitmapData> renderCanvas() const;
  // The whole window as it is shown, drawn in software.
  std::shared_ptr<BitmapData> renderWindow() const;
  // The same as PNG files; failures throw naming the path.
  void saveCanvasPng(const std::string& path) const;
  void saveWindowPng(const std::string& path) const;

  // The pieces of the picture in drawing order. Overlay rectangles are the
  // child's bounds on the window, widened to whole pixels and cut to the
  // window; children that are hidden or lie off the window are left out.
  std::vector<Layer> layers() const;
  // Draws the canvas into `canvas` (of the canvas size).
  void drawCanvas(BitmapData& canvas) const;
  // Draws an overlay layer into `target` (at least the layer's size, cleared
  // to transparent first), its top-left corner at the layer's position.
  void drawOverlay(const Layer& layer, BitmapData& target) const;
  // The same over what `target` holds (the window under the layer).
  void drawOverlayOnto(const Layer& layer, BitmapData& target) const;

 protected:
  explicit App(const Config& config);
  // The window has a new size in pixels: places the game object (when
  // automatic), then "resize" on the stage. Nothing when the size is the
  // stage's already.
  void changeWindowSize(int32_t width, int32_t height);
  // The part of a frame after input: ended sounds, then "enterFrame".
  void runFrameLogic();
  // The mixer that the backend's audio device plays.
  const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

 private:
  void place();
  void placeFor(int32_t width, int32_t height);

  Config config_;
  std::shared_ptr<Stage> stage_;
  std::shared_ptr<DisplayObject> gameObject_;
  std::shared_ptr<Mixer> mixer_;
  bool autoPlacement_ = true;
  bool quitRequested_ = false;
  int32_t exitCode_ = 0;
  int64_t frameCount_ = 0;
};

}  // namespace kit
