/*
 * Converts attacks to text and back through one table indexed by the enum's number, so the two
 * directions agree.
 */
#include "data/Attack.h"

#include <iterator>

#include "core/EnumNames.h"

namespace {

constexpr std::string_view kAttackNames[] = {"NONE",     "RUNNER",     "RUNNERSHOT", "BIKE",
                                             "BIKESHOT", "BIKERUNNER", "TRUCK"};
// Catches a differing count, not a wrong order.
static_assert(std::size(kAttackNames) == kNumAttacks);

}  // namespace

std::string_view attackName(Attack attack) { return enumName(kAttackNames, attack); }

std::optional<Attack> attackFromName(std::string_view name) {
  return enumFromName<Attack>(kAttackNames, name);
}
