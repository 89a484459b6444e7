#pragma once

#include <cstdint>

namespace booth {

// Where the entrant figure in the booth window is. The order is the index.
enum class Position : int32_t {
  LEFT = 0,    // outside the window on the left; where every figure starts
  CENTER = 1,  // standing in the middle of the window
  RIGHT = 2,   // outside the window on the right
  FLOOR = 3,   // struck down below the window
};

}  // namespace booth
