#pragma once

#include <cstdint>

#include "kit/Point.h"
#include "kit/Rectangle.h"

// A read-only view of a kit::Rectangle adding its whole-pixel centre. It
// holds a copy of the rectangle, so it can never outlive what it shows.
class Rect {
 public:
  explicit Rect(const kit::Rectangle& rect) : rect(rect) {}

  // (centerX, centerY).
  kit::Point get_center() const;
  // floor(x + width * 0.5).
  int32_t get_centerX() const;
  // floor(y + height * 0.5).
  int32_t get_centerY() const;

  kit::Rectangle rect;
};
