#include "booth/furniture/ConsoleClock.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "kit/Matrix.h"
#include "media/Art.h"

namespace booth {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kCentreNudge = 0.001;
}  // namespace

ConsoleClock::ConsoleClock() {
  faceBitmap = std::make_shared<kit::Bitmap>(kit::BitmapData::create(kSize, kSize, true, 0));
  pinBitmapData = Art::getBitmapData("assets/ClockPin.png");
  handBitmapData = kit::BitmapData::create(32, 16, false, kHandColor);
  darkHandBitmapData = kit::BitmapData::create(32, 16, false, kDarkHandColor);
  addChild(faceBitmap);
}

std::shared_ptr<ConsoleClock> ConsoleClock::create() { return std::make_shared<ConsoleClock>(); }

bool ConsoleClock::isDark(double h) { return h >= 18 || (h > 16 && std::fmod(h * 20, 1.0) > 0.75); }

double ConsoleClock::set_hour(double h) {
  hour_ = h;
  double frac = std::fmod(h, 1.0);
  if (frac < 0) frac += 1;
  const double minuteAngle = kPi / 2 - frac * 2 * kPi;
  const double hourAngle = kPi / 2 - (h / 12) * 2 * kPi;
  kit::BitmapData& face = *faceBitmap->get_bitmapData();
  const bool dark = isDark(h);
  face.fillRect(face.get_rect(), dark ? kHandColor : 0);
  if (dark) {
    // The dial's corners are rounded: three pixels clear in each.
    const int32_t last = kSize - 1;
    for (const auto& [x, y] : {std::pair{0, 0},
                               {1, 0},
                               {0, 1},
                               {last, 0},
                               {last - 1, 0},
                               {last, 1},
                               {0, last},
                               {1, last},
                               {0, last - 1},
                               {last, last},
                               {last - 1, last},
                               {last, last - 1}}) {
      face.setPixel32(x, y, 0);
    }
  }
  const kit::BitmapData& hand = dark ? *darkHandBitmapData : *handBitmapData;
  drawHand(hand, minuteAngle, size.x / 2, 1);
  drawHand(hand, hourAngle, size.x / 2 * 0.75, 2);
  kit::Matrix pin;
  pin.translate(7, 7);
  face.draw(*pinBitmapData, &pin);
  return h;
}

// A hand from the face's centre, `length` pixels long and `thickness`
// thick, at `angle` (counter-clockwise from 3 o'clock).
//
// The centre lies on a pixel corner, so a one-pixel hand pointing straight
// up or down has both its edges on pixel centres, where rounding in the
// turn decides whether it shows at all. Drawn a thousandth of a pixel up
// and left of the corner, it always takes the column (or row) left of (or
// above) the centre, as it does pointing sideways.
void ConsoleClock::drawHand(const kit::BitmapData& hand, double angle, double length, double thickness) {
  const double w = hand.get_width();
  const double h = hand.get_height();
  kit::Matrix m;
  m.translate(0, -h / 2);
  m.scale(length / w, thickness / h);
  m.rotate(-angle);
  m.translate(size.x / 2 - kCentreNudge, size.y / 2 - kCentreNudge);
  faceBitmap->get_bitmapData()->draw(hand, &m);
}

}  // namespace booth
