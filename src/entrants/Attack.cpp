/*
 * Converts attacks to their table names and back through one array indexed by the enum value.
 */
#include "entrants/Attack.h"

#include <iterator>

namespace {

constexpr std::string_view kNames[] = {"NONE",     "RUNNER",     "RUNNERSHOT", "BIKE",
                                       "BIKESHOT", "BIKERUNNER", "TRUCK"};
// Checks only the count; the names must also stand in the enum's order. An unknown value gives an
// empty name.
static_assert(std::size(kNames) == kNumAttacks);

}  // namespace

std::string_view attackName(Attack attack) {
  const auto index = static_cast<size_t>(attack);
  return index < std::size(kNames) ? kNames[index] : std::string_view();
}

std::optional<Attack> attackFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<Attack>(i);
  }
  return std::nullopt;
}
