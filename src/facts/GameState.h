#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "facts/FactSet.h"
#include "facts/Upgrade.h"

// What belongs to the whole game rather than to one day or one entrant: the
// game's facts ("Game/" and "Night/" paths and the save bookkeeping), its
// statistics, the upgrades the player owns, the play-time counter and the
// save point the game came from. One instance, made at start-up after the
// layout is known, reached through GameState::instance.
//
// The game state reaches the save store (persistence/) and the all-time
// statistics (endless/, far above) through Services, which the shell wires
// at start-up (shell/Wiring).
//
// `facts` is replaced on clear, load and restoreFromStash, so other code
// reads it through the instance each time instead of keeping it.
class GameState {
 public:
  static constexpr const char* kNewSaveId = "NEW";

  // The one game state; replaced by every create.
  static inline std::shared_ptr<GameState> instance;

  // What the game state asks of the layers above it.
  struct Services {
    // The facts of a save point; a fresh store for "NEW" or an id that is
    // no save point.
    std::function<std::shared_ptr<booth::FactSet>(const std::string& id)> load;
    // Makes a save point of the facts and gives its id.
    std::function<std::string(booth::FactSet& facts)> save;
    // The all-time statistics: add an amount, raise to a value.
    std::function<void(const std::string& name, int32_t amount)> incAlltime;
    std::function<void(const std::string& name, int32_t value)> maxAlltime;
  };
  // Without services, load and save throw "The game state has no save
  // store" and statistics count in the game's facts only.
  static void setServices(Services services);

  GameState() = default;

  // The upgrades this device can be offered, fixed by create (none on a
  // state made otherwise).
  std::vector<Upgrade> validUpgrades;

  // A new cleared game state with saveId "NEW" as the instance; picks the
  // device's upgrades from the layout.
  static std::shared_ptr<GameState> create();

  // A new empty fact store with only the device fact, and no play time
  // pending. The save id stays.
  void clear();
  // "Game/Device": "mobile" on the touch layout, else "desktop".
  void setDeviceFact();

  // "Game/Day", 1 while absent.
  int32_t get_dayId() const;
  int32_t set_dayId(int32_t value);

  // Adds the amount to "Game/Stat/" + name and counts one more call in the
  // all-time statistic of that name.
  void incStat(const std::string& name, int32_t amount = 1);
  // Raises "Game/Stat/" + name to the value when that is larger, and always
  // passes the value on to the all-time maximum.
  void maxStat(const std::string& name, int32_t value);
  // Adds play time; every whole second counts into "Game/Stat/PlayTime" and
  // the all-time "PlayTime". Times that are negative or not finite are
  // ignored.
  void incPlaytime(double seconds);

  bool hasUpgrade(Upgrade upgrade) const;
  // Appends the upgrade to "Game/Upgrades" (names joined by ";") unless owned.
  void giveUpgrade(Upgrade upgrade);

  // The facts of the save point `saveId` (this state's own when none is
  // given) from the save store; a fresh store for "NEW" or an id that is no
  // save point. A damaged save point passes the store's save::DamagedSave
  // through, with the state unchanged.
  void load(const std::optional<std::string>& saveId = std::nullopt);
  // Makes a save point of the facts and takes its id. The save store's
  // error passes through, with the save id unchanged, when it fails.
  void save();
  // Starts over with a copy of a stashed game's facts.
  void restoreFromStash(const booth::FactSet& stashed);
  // Starts over owning every upgrade this device can be offered.
  void prepareForEndless();

  std::shared_ptr<booth::FactSet> facts = std::make_shared<booth::FactSet>();
  std::string saveId = kNewSaveId;
  // Play time not yet counted, always below one second between calls.
  double playtimeAccumulator = 0;

  // No instance, no valid upgrades and no services (for tests).
  static void reset();
};
