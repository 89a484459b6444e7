/*
 * Tells whether a point hits the picture and what area it covers; a missing or disposed picture
 * has neither.
 */
#include "kit/Bitmap.h"

#include <cmath>

namespace kit {

bool Bitmap::hitTestContent(const Point& local, HitMode mode) const {
  if (!bitmapData_ || bitmapData_->get_width() == 0) return false;
  // The negated test makes NaN coordinates miss too.
  if (!(local.x >= 0 && local.y >= 0 && local.x < bitmapData_->get_width() &&
        local.y < bitmapData_->get_height()))
    return false;
  if (mode == HitMode::MOUSE) return true;
  const auto x = static_cast<int32_t>(std::floor(local.x));
  const auto y = static_cast<int32_t>(std::floor(local.y));
  // Alpha is the top byte: 0x01000000 hits, 0x00FFFFFF does not.
  return (bitmapData_->getPixel32(x, y) >> 24) != 0;
}

bool Bitmap::contentRect(Rectangle& out, bool /*withStrokes*/) const {
  if (!bitmapData_ || bitmapData_->get_width() == 0) return false;
  out = bitmapData_->get_rect();
  return true;
}

}  // namespace kit
