#pragma once

// A rectangle of whole pixels, shared by the bitmap operations and the
// renderer.

#include <cstdint>

namespace kit {

// Columns x0 to x1 - 1 of rows y0 to y1 - 1. The bitmap operations hold
// rectangles given in any coordinates (64 bits take their sums without
// overflow); the renderer's are cut to the canvas.
struct PixelRect {
  int64_t x0 = 0;
  int64_t y0 = 0;
  int64_t x1 = 0;
  int64_t y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  // The part of this rectangle inside `other`.
  PixelRect intersect(const PixelRect& other) const {
    return {x0 > other.x0 ? x0 : other.x0, y0 > other.y0 ? y0 : other.y0, x1 < other.x1 ? x1 : other.x1,
            y1 < other.y1 ? y1 : other.y1};
  }
};

}  // namespace kit
