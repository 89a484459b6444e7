#pragma once

#include <cstdint>

namespace border {

// What the border view is doing by itself. The declaration order is the index.
enum class BorderPanSide : int32_t {
  NONE = 0,          // no automatic motion: dragged, gliding, following someone or resting
  LEFT = 1,          // sliding towards the left end (pan x = 0)
  RIGHT = 2,         // sliding towards the right end (pan x = panMax x)
  BOUNCE_LEFT = 3,   // bouncing at the left end
  BOUNCE_RIGHT = 4,  // bouncing at the right end
};

}  // namespace border
