#include "core/Money.h"

std::string Money::format(int64_t amount) {
  // The magnitude as unsigned: the smallest int64 has no positive twin.
  const uint64_t magnitude =
      amount < 0 ? uint64_t{0} - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  return (amount < 0 ? "-$" : "$") + std::to_string(magnitude);
}
