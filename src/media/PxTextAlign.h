#pragma once

#include <cstdint>

namespace pxBitmapFont {

// Row alignments of a text field; any other value lays rows out left.
class PxTextAlign {
 public:
  static constexpr int32_t LEFT = 1;
  static constexpr int32_t RIGHT = 2;
  static constexpr int32_t CENTER = 3;
};

}  // namespace pxBitmapFont
