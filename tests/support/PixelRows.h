#pragma once

#include <cstdint>
#include <memory>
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

// A picture whose pixels are 0xFF0000yx (x and y its coordinates), so each
// pixel drawn from it tells which source pixel it shows.
inline std::shared_ptr<kit::BitmapData> numberedPicture(int w, int h) {
  auto bd = kit::BitmapData::create(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bd->setPixel32(x, y, 0xFF000000u | (y << 4) | x);
  return bd;
}
