/*
 * Translates upgrades to their names and back through one table, and lists the upgrades.
 */
#include "facts/Upgrade.h"

#include "core/EnumNames.h"

namespace {

// GameState stores these names joined by ";" and finds them by plain text search, so a name must
// not contain another name or a ";", and renaming one loses it in existing saves.
constexpr std::string_view kUpgradeNames[] = {"INSPECT_HOTKEY", "INSPECT_DOUBLECLICK", "RULEBOOK_TABS",
                                              "STAMPBAR_HOTKEY", "BOOTH_MULTITOUCH"};

}  // namespace

std::string_view upgradeName(Upgrade upgrade) { return enumName(kUpgradeNames, upgrade); }

std::optional<Upgrade> upgradeFromName(std::string_view name) {
  return enumFromName<Upgrade>(kUpgradeNames, name);
}

const std::vector<Upgrade>& allUpgrades() {
  static const std::vector<Upgrade> all = {Upgrade::INSPECT_HOTKEY, Upgrade::INSPECT_DOUBLECLICK,
                                           Upgrade::RULEBOOK_TABS, Upgrade::STAMPBAR_HOTKEY,
                                           Upgrade::BOOTH_MULTITOUCH};
  return all;
}
