#pragma once

#include <cstdint>

namespace booth {

// The side from which a docked desk item enters its slot: from above
// (moving down) or from below (moving up).
enum class DockPointEntry : int32_t { TOP = 0, BOTTOM = 1 };

}  // namespace booth
