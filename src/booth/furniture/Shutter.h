#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/IDisposableAuto.h"
#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/Sprite.h"

namespace ui {
class Button;
}

namespace booth {

class TravelerSprite;

// The metal roller shutter over the booth window, and the window area it
// owns: bottom to top a dark back wall, the entrant figure, and six slats
// cut from "assets/Shutter.png" (20 pixel strips). Closed, the slats hang
// evenly over the window; as it opens they bunch upwards, each overlapping
// the next by half its height, and pass out above the window, the back
// wall following 40 pixels below their lower edge. The shutter switch (a
// ui::Button with the looks "up" and "down") follows the state.
//
// The booth places it at the wall's corner (Layout::current().wall) and opens and
// closes it; states "closed" (0.35 s, dropping with one small bounce,
// "shutter-drop") and "open" (1 s, smooth, "shutter-rise"). The machine
// steps with all others once a frame. Positions are canvas pixels in the
// shutter's own coordinates.
class Shutter : public kit::Sprite, public IPropTarget, public IDisposableAuto {
 public:
  static constexpr int32_t kNumSlats = 6;
  static constexpr int32_t kSlatHeight = 20;
  static constexpr uint32_t kBackColor = 0xFF191212;
  static constexpr double kCloseSeconds = 0.35;
  static constexpr double kOpenSeconds = 1.0;

  // Builds the pictures (the back wall as large as Layout::current().wall) and goes
  // at once to "open" or "closed", whose sound plays and whose look the
  // switch takes. `button` and `travelerSprite` may be null. Throws the
  // asset pack's error without "assets/Shutter.png".
  Shutter(std::shared_ptr<ui::Button> button, std::shared_ptr<TravelerSprite> travelerSprite, bool open);
  static std::shared_ptr<Shutter> create(std::shared_ptr<ui::Button> button,
                                         std::shared_ptr<TravelerSprite> travelerSprite, bool open);

  std::shared_ptr<kit::Bitmap> blackWallBitmap;
  // Top slat first.
  std::vector<std::shared_ptr<kit::Bitmap>> shutterBitmaps;
  std::shared_ptr<TravelerSprite> travelerSprite;
  Stater stater;
  std::shared_ptr<ui::Button> button;

  // The target state: true from the first frame of an opening.
  bool get_open() const;
  // Opens or closes with the state's transition; nothing when already so
  // (no sound, the switch untouched).
  bool set_open(bool value);
  // Goes to the state at once, also when already in it (its sound plays
  // and the switch is set again). For a restored day.
  void snapToState(bool open);
  double get_openT() const { return openT_; }
  // What the window shows: the slats more up than down (on their way or
  // not).
  bool isShownOpen() const { return openT_ >= 0.5; }
  // Open and all the way up.
  bool isUp() const { return get_open() && openT_ >= 1; }
  // Lays the slats, the back wall and the figure's shutter silhouette out
  // for openness t (0 closed, 1 open).
  double set_openT(double t);

  // "openT" and the display properties, for the state machine.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
  // The machine, the pictures and the switch.
  void listMembers(MemberDisposal& members) override;

 private:
  double openT_ = 0;
};

}  // namespace booth
