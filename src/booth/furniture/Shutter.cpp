/*
 * Lays out the window from a single number, openT. The machine writes it through setProp, and
 * set_openT places the slats and the back wall and passes the value on to the figure, so all of
 * them move in step. Sound and switch look are set on entering a state, not by the layout.
 */
#include "booth/furniture/Shutter.h"

#include <algorithm>
#include <cmath>

#include "booth/furniture/TravelerSprite.h"
#include "core/BitmapDataUtil.h"
#include "core/DisplayProps.h"
#include "core/Interp.h"
#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/Speaker.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace booth {

Shutter::Shutter(std::shared_ptr<ui::Button> button_, std::shared_ptr<TravelerSprite> travelerSprite_,
                 bool open)
    : travelerSprite(std::move(travelerSprite_)), button(std::move(button_)) {
  stater.addState("closed")
      .setInterpDuration(kCloseSeconds)
      .addTarget(this, {{"openT", Interp::BOUNCEBACK(0.0, 0.1, 1)}})
      .addFunc(TimedFunc::ENTER, [this] {
        Speaker::play("shutter-drop");
        if (button) button->set_mode("down");
      });
  stater.addState("open")
      .setInterpDuration(kOpenSeconds)
      .addTarget(this, {{"openT", Interp::SMOOTHERSTEP(1.0, 0, 1)}})
      .addFunc(TimedFunc::ENTER, [this] {
        Speaker::play("shutter-rise");
        if (button) button->set_mode("up");
      });

  // At least one pixel each way, so the back wall has a valid picture even under a wall smaller
  // than that.
  const int32_t w = std::max(1, static_cast<int32_t>(std::floor(Layout::current().wall.width)));
  const int32_t h = std::max(1, static_cast<int32_t>(std::floor(Layout::current().wall.height)));
  blackWallBitmap = std::make_shared<kit::Bitmap>(kit::BitmapData::create(w, h, false, kBackColor));
  addChild(blackWallBitmap);
  // Added between the back wall and the slats, so the figure stands before the one and behind the
  // others.
  if (travelerSprite) addChild(travelerSprite);

  const auto picture = Art::getBitmapData("assets/Shutter.png");
  for (int32_t i = 0; i < kNumSlats; ++i) {
    auto slat = std::make_shared<kit::Bitmap>(BitmapDataUtil::copy(
        *picture, kit::Rectangle(0, i * kSlatHeight, picture->get_width(), kSlatHeight)));
    shutterBitmaps.push_back(slat);
    addChild(slat);
  }
  // Comes last, since set_openT needs the back wall's picture and divides by the number of slats.
  stater.go(open ? "open" : "closed", true);
}

std::shared_ptr<Shutter> Shutter::create(std::shared_ptr<ui::Button> button,
                                         std::shared_ptr<TravelerSprite> travelerSprite, bool open) {
  return std::make_shared<Shutter>(std::move(button), std::move(travelerSprite), open);
}

bool Shutter::get_open() const { return stater.isInState("open"); }

bool Shutter::set_open(bool value) {
  if (value == get_open()) return value;
  stater.go(value ? "open" : "closed");
  return value;
}

void Shutter::snapToState(bool open) { stater.go(open ? "open" : "closed", true); }

double Shutter::set_openT(double t) {
  openT_ = t;
  const double H = blackWallBitmap->get_bitmapData()->get_height();
  // The shutter's lower edge: the window's bottom when closed, 40 pixels
  // above its top when open.
  const double bottom = Util::lerp(H, -40, t);
  const double n = static_cast<double>(shutterBitmaps.size());
  const double spacing = H / n;
  const double h = kSlatHeight;
  for (size_t i = 0; i < shutterBitmaps.size(); ++i) {
    const double k = static_cast<double>(i);
    // The first term bunches the slats 10 pixels apart with the last one ending at `bottom`; the
    // second is a slat's hanging place. The smaller wins, so a slat hangs still until the bunch
    // passes it. For H = 120, halfway open, `bottom` is 40: the last slat is at 20, the first at
    // -30. Closed, they hang at 0 to 100.
    shutterBitmaps[i]->set_y(std::min(bottom - (n - k) * h / 2 - h / 2, k * spacing));
  }
  if (travelerSprite) travelerSprite->set_shutterOpenT(t);
  // Stays at 0 until the lower edge is more than 40 pixels above the window's bottom, then rises
  // with it. Fully open it is at -H, just out of sight.
  blackWallBitmap->set_y(std::min(0.0, bottom - H + 40));
  return t;
}

PropValue Shutter::getProp(const std::string& name) const {
  if (name == "openT") return openT_;
  return DisplayProps::get(*this, name);
}

void Shutter::setProp(const std::string& name, const PropValue& value) {
  if (name == "openT") {
    set_openT(value.asNumber());
  } else {
    DisplayProps::set(*this, name, value);
  }
}

// The figure and the switch belong to the booth, which lets them go itself.
void Shutter::listMembers(MemberDisposal& members) {
  members.member("blackWallBitmap", blackWallBitmap);
  for (auto& slat : shutterBitmaps) members.member("shutterBitmaps", slat);
  shutterBitmaps.clear();
  members.member("stater", stater);
  // Removed only while it is still a child here, so a figure that has moved to another parent is
  // left there.
  if (travelerSprite && travelerSprite->get_parent() == this) removeChild(*travelerSprite);
  travelerSprite.reset();
  button.reset();
}

}  // namespace booth
