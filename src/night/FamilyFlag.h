#pragma once

#include <cstdint>

namespace night {

// The bits of the family's flag set, the integer game fact "Night/Flags":
// the bit of a flag is 1 shifted left by its index.
enum class FamilyFlag : int32_t {
  // Set when the budget of a day with entrants processed after the shift
  // (unpaid) is applied; from then on the after-shift warning is not given.
  HAD_UNPAID_TRAVELERS = 0,
};

constexpr int32_t familyFlagBit(FamilyFlag flag) { return int32_t{1} << static_cast<int32_t>(flag); }

}  // namespace night
