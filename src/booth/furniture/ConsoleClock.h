#pragma once

#include <cstdint>
#include <memory>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Point.h"
#include "kit/Sprite.h"

namespace booth {

// The console's small clock of the shift: a 16 x 16 face on which the hour
// and minute hands are drawn for the hour given (6.5 is half past six).
// The dial itself is part of the console's picture; the face is clear but
// for the hands and the centre pin. From 16:00 the face goes dark for the
// last quarter of every 3-minute step, from 18:00 it stays dark: overtime.
// A dark face is the dial turned over, its rounded corners kept, with the
// hands drawn pale on it, so the time still reads. Blank until the first
// set_hour.
class ConsoleClock : public kit::Sprite {
 public:
  static constexpr uint32_t kHandColor = 0xFF422A1C;
  // The hands on a dark face: the dial's own pale colour.
  static constexpr uint32_t kDarkHandColor = 0xFFE2DFD8;
  static constexpr int32_t kSize = 16;

  // Throws the asset pack's error without "assets/ClockPin.png".
  ConsoleClock();
  static std::shared_ptr<ConsoleClock> create();

  std::shared_ptr<kit::Bitmap> faceBitmap;
  // A 32 x 16 block of the hand colour, scaled into each hand; the same
  // in the pale colour for a dark face.
  std::shared_ptr<kit::BitmapData> handBitmapData;
  std::shared_ptr<kit::BitmapData> darkHandBitmapData;
  std::shared_ptr<kit::BitmapData> pinBitmapData;
  kit::Point size{kSize, kSize};

  double get_hour() const { return hour_; }
  // Redraws the face for hour h.
  double set_hour(double h);
  // Whether the face is dark at hour h.
  static bool isDark(double h);

 private:
  void drawHand(const kit::BitmapData& hand, double angle, double length, double thickness);

  double hour_ = 0;
};

}  // namespace booth
