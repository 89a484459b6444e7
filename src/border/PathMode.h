#pragma once

#include <cstdint>

namespace border {

// What a walker is doing with its path. The declaration order is the index.
enum class PathMode : int32_t {
  NONE = 0,            // no path yet
  IDLE = 1,            // not moving along the path (no points, a snap path, placed at a stop)
  ANIMATEINPLACE = 2,  // (not entered by any operation)
  MOVEONPATH = 3,      // moving along the path towards the target stop
  MOVINGTOPATH = 4,    // walking in a straight line to the path's first point
};

}  // namespace border
