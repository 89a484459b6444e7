/*
 * Maps upgrades to their names and back by position, so kNames must follow the enum's values,
 * counted from 0.
 */
#include "entrants/Upgrade.h"

namespace {

constexpr std::string_view kNames[] = {"INSPECT_HOTKEY", "INSPECT_DOUBLECLICK", "RULEBOOK_TABS",
                                       "STAMPBAR_HOTKEY", "BOOTH_MULTITOUCH"};

}  // namespace

std::string_view upgradeName(Upgrade upgrade) {
  const auto index = static_cast<size_t>(upgrade);
  // A value beyond the table gives an empty view.
  return index < std::size(kNames) ? kNames[index] : std::string_view();
}

std::optional<Upgrade> upgradeFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<Upgrade>(i);
  }
  return std::nullopt;
}

// A separate list from kNames: a new upgrade has to be added to both.
const std::vector<Upgrade>& allUpgrades() {
  static const std::vector<Upgrade> all = {Upgrade::INSPECT_HOTKEY, Upgrade::INSPECT_DOUBLECLICK,
                                           Upgrade::RULEBOOK_TABS, Upgrade::STAMPBAR_HOTKEY,
                                           Upgrade::BOOTH_MULTITOUCH};
  return all;
}
