#pragma once

#include <cstdint>
#include <memory>

#include "kit/BitmapData.h"

namespace bench {

// A canvas-sized (570 x 320) opaque picture of noise drawn from `seed`: two
// seeds give pictures that differ in (nearly) every pixel, the worst case
// for presenting a changed frame.
inline std::shared_ptr<kit::BitmapData> noise(uint32_t seed) {
  auto b = kit::BitmapData::create(570, 320, false, 0);
  uint32_t s = seed;
  uint32_t* p = b->pixels();
  for (int i = 0; i < 570 * 320; ++i) p[i] = 0xFF000000u | ((s = s * 1664525u + 1013904223u) >> 8);
  b->markChanged();
  return b;
}

}  // namespace bench
