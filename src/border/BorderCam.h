#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/IDisposable.h"
#include "kit/EventDispatcher.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"

namespace kit {
class Bitmap;
class BitmapData;
class MouseEvent;
}  // namespace kit

namespace border {

class Border;

// A camera monitor in the booth: a live, half-scale, four-colour picture of
// one end of the border art (the left or the right one). Pressing it pans
// the border view to that side and covers the monitor with static for half
// a second. The booth owns two, hands them the border scene and refreshes
// one of them a frame.
class BorderCam : public kit::Sprite, public IDisposable {
 public:
  static constexpr const char* kNoisePath = "assets/BorderCamNoise.png";
  static constexpr const char* kPalettePath = "assets/BorderCamPalette.png";

  // At the rectangle's position, its size (whole pixels), black. Throws
  // the asset pack's error without the two pictures.
  BorderCam(const kit::Rectangle& rect, bool leftSide);
  ~BorderCam() override;

  // The scene filmed; none until the booth hands it over.
  Border* border = nullptr;
  std::shared_ptr<kit::Bitmap> screenBitmap;
  std::shared_ptr<kit::BitmapData> screenBitmapData;
  std::shared_ptr<kit::Bitmap> noiseBitmap;
  bool leftSide = false;
  // The four colours of the picture, 0xRRGGBB.
  std::array<uint32_t, 4> palette{};

  // Redraws the picture from the scene (not while the static shows).
  void update();
  void this_onMouseDown(kit::MouseEvent& event);
  // One frame of the static after a press, t from 0 to 1.
  void tween_buttonPressed(double t);
  void dispose() override;

  // Each pixel to the palette colour of its blue value: below 64, 96, 128,
  // and the rest (opaque).
  static void applyPalette(kit::BitmapData& picture, const std::array<uint32_t, 4>& palette);

 private:
  kit::ListenerHandle downListener_;
};

}  // namespace border
