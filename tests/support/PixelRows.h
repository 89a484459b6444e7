#pragma once

#include <cstdint>
#include <vector>

#include "kit/BitmapData.h"

using PixelRows = std::vector<std::vector<uint32_t>>;

// A bitmap's 0xAARRGGBB words row by row, so that a failed comparison shows
// the picture.
inline PixelRows pixelRows(const kit::BitmapData& bd) {
  PixelRows out(bd.get_height());
  for (int y = 0; y < bd.get_height(); ++y)
    for (int x = 0; x < bd.get_width(); ++x) out[y].push_back(bd.getPixel32(x, y));
  return out;
}
