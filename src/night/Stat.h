#pragma once

#include <algorithm>
#include <cstdint>

namespace night {

// A bounded hardship counter of a family member: 0 is well, `max` the
// worst (for sickness: death).
class Stat {
 public:
  explicit Stat(int32_t max) : max(max) {}

  void inc() { val = std::min(val + 1, max); }
  void dec() { val = std::max(val - 1, 0); }

  int32_t val = 0;
  // Fixed by the member's kind; set at construction only.
  int32_t max = 0;
};

}  // namespace night
