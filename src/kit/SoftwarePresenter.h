#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/App.h"

namespace kit {

class BitmapData;

// Shows an app's picture in a window's own pixels, without a graphics card:
// the canvas scaled by the game object's whole-number factor (with SIMD),
// black around it, the other layers drawn over it at window resolution;
// the pixels come out as App::renderWindow draws them. Of each frame only
// what changed is written: the canvas rows that differ from the last
// frame's (within the columns that differ), and the places overlays are or
// were; present() returns those rectangles, for the window to update only
// them.
class SoftwarePresenter {
 public:
  struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Rect&) const = default;
  };
  // A window's pixels: 0xAARRGGBB words (the alpha is written as 0xFF and
  // otherwise ignored), rows `pitch` words apart.
  struct Target {
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
  };

  SoftwarePresenter();
  ~SoftwarePresenter();
  SoftwarePresenter(const SoftwarePresenter&) = delete;
  SoftwarePresenter& operator=(const SoftwarePresenter&) = delete;

  // Draws the app's next frame into the target and gives the rectangles
  // written, cut to the target. A target other than the last one (moved,
  // another size) is painted whole.
  const std::vector<Rect>& present(const App& app, const Target& target);
  // The next frame is painted whole (the window's pixels were lost).
  void invalidate() {
    whole_ = true;
    blank_ = false;
  }
  // The next target is black everywhere, in its memory and on the screen
  // (a window cleared to black by the display server, with fresh zeroed
  // pixels): of the next frame only what is not black is written. Pixels
  // never touched cost nothing, here or in the display server.
  void startBlank() {
    whole_ = false;
    blank_ = true;
  }
  // The canvas of the last frame shown.
  const BitmapData* canvas() const { return shown_.get(); }

 private:
  void drawCanvas(const App& app, const App::Layer& layer, const Target& t, bool all,
                  const std::vector<Rect>& damaged);
  void drawOverlay(const App& app, const App::Layer& layer, const Target& t);
  void add(const Rect& r, const Target& t);

  std::shared_ptr<BitmapData> drawn_;  // the canvas being drawn
  std::shared_ptr<BitmapData> shown_;  // the canvas of the last frame
  std::shared_ptr<BitmapData> under_;  // the window under an overlay
  Target last_;
  Rect lastCanvas_;
  std::vector<Rect> lastOverlays_;
  std::vector<Rect> written_;
  std::vector<int32_t> cols_;  // canvas column of each window column of the canvas rectangle
  bool whole_ = true;
  bool blank_ = false;
};

}  // namespace kit
