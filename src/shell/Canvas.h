#pragma once

#include <cstdint>
#include <memory>

#include "kit/Point.h"

namespace kit {
class Bitmap;
class Sprite;
}  // namespace kit

// Where the canvas sits in the window: the game object scaled to the
// largest whole multiple of the canvas (Layout::current().pixelWidth x pixelHeight)
// that fits, centred, with black bars around it, and the shake that moves
// it away from that resting place for a while.
class Canvas {
 public:
  // What a fit gave: window pixels per canvas pixel, and the window's size
  // in canvas pixels.
  struct Fit {
    int32_t resMult = 1;
    double width = 0;
    double height = 0;
  };

  // Makes the four bars ("borderT", "borderB", "borderL", "borderR") and
  // adds them to the host, the game object.
  explicit Canvas(kit::Sprite& host);

  std::shared_ptr<kit::Bitmap> borderBitmapT;
  std::shared_ptr<kit::Bitmap> borderBitmapB;
  std::shared_ptr<kit::Bitmap> borderBitmapL;
  std::shared_ptr<kit::Bitmap> borderBitmapR;
  // The resting position on the window; the shake moves away from it.
  kit::Point basePos;
  // 0: no shake runs.
  double shakeStartTime = 0;
  double shakeDuration = 0;
  double shakeMagnitude = 0;

  // Scales and places the host for a window of width x height pixels and
  // sizes the bars (ScreenSettings::resMult follows).
  Fit fit(int32_t width, int32_t height);
  // Starts a shake at time now; a running shake is replaced.
  void shake(double now, double duration, double magnitude);
  // One frame of a running shake; it ends once it has faded out.
  void stepShake(double now);
  // Ends a shake at once, the host back at rest.
  void stopShake();

  // Scales the bitmap's picture to width x height.
  static void setBitmapSize(kit::Bitmap& bitmap, double width, double height);

 private:
  kit::Sprite& host_;
};
