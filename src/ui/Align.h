#pragma once

#include <cstdint>

namespace ui {

// Where a speech bubble stands against its position x.
enum class Align : int32_t {
  // The frame's left edge at x, growing rightwards; text aligned left.
  LEFT = 0,
  // The frame centred on x, with a tail hanging below it; text centred.
  CENTER = 1,
  // The frame's right edge at x, growing leftwards; text aligned right.
  RIGHT = 2,
};

}  // namespace ui
