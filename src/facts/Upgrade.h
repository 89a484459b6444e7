#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The booth upgrades a player can own. The declaration order is the index;
// the text form, stored in the game's facts, is the value's name.
enum class Upgrade : int32_t {
  INSPECT_HOTKEY = 0,       // a key toggles inspect mode
  INSPECT_DOUBLECLICK = 1,  // a double-click on the desk toggles inspect mode
  RULEBOOK_TABS = 2,        // the rule book has tabs
  STAMPBAR_HOTKEY = 3,      // a key opens the stamp tray
  BOOTH_MULTITOUCH = 4,     // the booth takes several touches at once
};

// The value's name, "INSPECT_HOTKEY" and so on.
std::string_view upgradeName(Upgrade upgrade);
// The value of that exact name, none for any other text.
std::optional<Upgrade> upgradeFromName(std::string_view name);
// Every value in declaration order.
const std::vector<Upgrade>& allUpgrades();
