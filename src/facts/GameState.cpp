/*
 * Keeps the running game's day, device, upgrades and statistics as facts, and passes saving,
 * loading and all-time counting on to functions held in one process-wide Services value. Wherever
 * the fact store is replaced, the device fact is written again, so it follows the current layout
 * and not the one a save was made on. create must run before anything goes through the instance,
 * and setServices before load or save.
 */
#include "facts/GameState.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/ScreenSettings.h"

namespace {

constexpr const char* kDayPath = "Game/Day";
constexpr const char* kDevicePath = "Game/Device";
constexpr const char* kUpgradesPath = "Game/Upgrades";
constexpr const char* kStatPrefix = "Game/Stat/";
constexpr const char* kPlayTime = "PlayTime";

// Built on first use, so it can be set or read whatever the order in which other static objects
// are initialized.
GameState::Services& services() {
  static GameState::Services s;
  return s;
}

void countAlltime(const std::string& name, int32_t amount) {
  if (services().incAlltime) services().incAlltime(name, amount);
}

const GameState::Services& saveStore() {
  // Both functions are required for either operation: load throws as well when only save is
  // missing.
  if (!services().load || !services().save) throw std::runtime_error("The game state has no save store");
  return services();
}

}  // namespace

std::shared_ptr<GameState> GameState::create() {
  auto state = std::make_shared<GameState>();
  state->saveId = kNewSaveId;
  state->clear();
  instance = state;
  if (ScreenSettings::touch()) {
    state->validUpgrades = {Upgrade::BOOTH_MULTITOUCH, Upgrade::RULEBOOK_TABS};
  } else {
    state->validUpgrades = {Upgrade::INSPECT_HOTKEY, Upgrade::STAMPBAR_HOTKEY, Upgrade::RULEBOOK_TABS,
                            Upgrade::INSPECT_DOUBLECLICK};
  }
  return state;
}

void GameState::clear() {
  facts = std::make_shared<booth::FactSet>();
  playtimeAccumulator = 0;
  setDeviceFact();
}

void GameState::setDeviceFact() {
  facts->setValueText(kDevicePath, ScreenSettings::touch() ? "mobile" : "desktop");
}

int32_t GameState::get_dayId() const { return facts->getValueInt(kDayPath, 1); }

int32_t GameState::set_dayId(int32_t value) {
  facts->setValueInt(kDayPath, value);
  return value;
}

void GameState::incStat(const std::string& name, int32_t amount) {
  facts->incInt(kStatPrefix + name, amount);
  // An amount of 5 raises the game's fact by 5 but the all-time statistic by 1; incPlaytime, in
  // contrast, passes its full count to both.
  countAlltime(name, 1);
}

void GameState::maxStat(const std::string& name, int32_t value) {
  const std::string path = kStatPrefix + name;
  // An absent statistic reads as 0, so a value of 0 or less files no fact.
  if (facts->getValueInt(path, 0) < value) facts->setValueInt(path, value);
  if (services().maxAlltime) services().maxAlltime(name, value);
}

void GameState::incPlaytime(double seconds) {
  // A NaN would stop the counting for the rest of the game, and a huge step
  // (a clock jump) must not loop once per second.
  if (!std::isfinite(seconds) || seconds < 0) return;
  playtimeAccumulator += seconds;
  if (playtimeAccumulator < 1.0) return;
  // With 0.7 pending, a step of 2.6 makes 3.3: 3 seconds are counted and about 0.3 stays for the
  // next call. The cap below keeps the conversion to 32 bits defined; whole seconds beyond it are
  // dropped, not kept pending.
  const double whole = std::floor(playtimeAccumulator);
  playtimeAccumulator -= whole;
  const auto counted =
      static_cast<int32_t>(std::min(whole, static_cast<double>(std::numeric_limits<int32_t>::max())));
  facts->incInt(std::string(kStatPrefix) + kPlayTime, counted);
  countAlltime(kPlayTime, counted);
}

bool GameState::hasUpgrade(Upgrade upgrade) const {
  const std::string_view name = upgradeName(upgrade);
  // An empty name would be found in any text, making a nameless upgrade look owned.
  if (name.empty()) return false;
  // A search in the joined text: no upgrade's name is part of another's.
  return facts->getValueText(kUpgradesPath, std::string()).value_or(std::string()).find(name) !=
         std::string::npos;
}

void GameState::giveUpgrade(Upgrade upgrade) {
  // hasUpgrade answers false for a nameless upgrade, so the name needs its own test, or an empty
  // piece would join the list.
  if (hasUpgrade(upgrade) || upgradeName(upgrade).empty()) return;
  std::vector<std::string> owned = facts->getValueStringArray(kUpgradesPath, ";");
  owned.emplace_back(upgradeName(upgrade));
  facts->setValueStringArray(kUpgradesPath, owned, ";");
}

void GameState::load(const std::optional<std::string>& id) {
  const std::string target = id.value_or(saveId);
  // Asked before any member is assigned, so an error thrown here leaves both the save id and the
  // facts as they were.
  std::shared_ptr<booth::FactSet> loaded = saveStore().load(target);
  saveId = target;
  facts = loaded ? std::move(loaded) : std::make_shared<booth::FactSet>();
  setDeviceFact();
}

// The store gets the live facts, not a copy, so anything it writes into them stays in the running
// game.
void GameState::save() { saveId = saveStore().save(*facts); }

void GameState::restoreFromStash(const booth::FactSet& stashed) {
  // Copied before clear, which drops the current store: the stashed store
  // may be that very store.
  auto copy = stashed.clone();
  // Needed for the pending play time it resets; the empty store it makes is replaced at once.
  clear();
  facts = std::move(copy);
  setDeviceFact();
}

void GameState::prepareForEndless() {
  // Must come before the upgrades are given, since it drops the facts that record them.
  // validUpgrades survives it.
  clear();
  for (const Upgrade upgrade : validUpgrades) giveUpgrade(upgrade);
}

void GameState::setServices(Services s) { services() = std::move(s); }

void GameState::reset() {
  instance.reset();
  services() = Services();
}
