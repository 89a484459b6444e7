/*
 * Checks the game state through its fact store, where the day, counters, play time, upgrades and
 * save links lie as text under paths. Most tests create a state, which also becomes
 * GameState::instance, change it through its methods and then compare single facts or the whole
 * store dumped as one string. Counters also feed the all-time statistics, which outlive a cleared
 * game. The device fact follows the current screen setting rather than a stash or a save, so the
 * touch setting has to be in place before a state is created or loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "endless/AlltimeStats.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "kit/System.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "shell/Wiring.h"

namespace {

// Joins the facts in the store's own iteration order, so expected strings must list them in that
// order. Comparing the whole dump also catches a fact too many, which single lookups would miss.
std::string dumpStateFacts(const booth::FactSet& facts) {
  std::string out;
  for (const auto& [path, fact] : facts) out += path + "=" + fact->value()->text() + ";";
  return out;
}

// The wiring is made again before each test, so the last test, which takes the services away with
// GameState::reset, does not affect one that runs after it.
class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The save store and the all-time statistics, as start-up wires them.
    Wiring::connect();
  }
};

TEST_F(GameStateTest, ANewGameHoldsOnlyItsDeviceAndStartsOnDayOne) {
  const struct {
    bool touch;
    const char* facts;
    std::vector<Upgrade> valid;
  } cases[] = {
      {false,
       "Game/Device=desktop;",
       {Upgrade::INSPECT_HOTKEY, Upgrade::STAMPBAR_HOTKEY, Upgrade::RULEBOOK_TABS,
        Upgrade::INSPECT_DOUBLECLICK}},
      {true, "Game/Device=mobile;", {Upgrade::BOOTH_MULTITOUCH, Upgrade::RULEBOOK_TABS}},
  };
  for (const auto& c : cases) {
    ScreenSettings::setTouch(c.touch, c.touch);
    const auto state = GameState::create();
    EXPECT_EQ(GameState::instance, state);
    EXPECT_EQ(dumpStateFacts(*state->facts), c.facts);
    // The dump above holds no Game/Day, so 1 is the default for a missing fact. A text that is no
    // number reads as 0 instead, as "soon" shows below.
    EXPECT_EQ(state->get_dayId(), 1);
    EXPECT_EQ(state->saveId, "NEW");
    EXPECT_EQ(state->validUpgrades, c.valid);

    EXPECT_EQ(state->set_dayId(4), 4);
    EXPECT_EQ(state->facts->getValueText("Game/Day"), "4");
    EXPECT_EQ(state->get_dayId(), 4);
    state->facts->setValueText("Game/Day", "soon");
    EXPECT_EQ(state->get_dayId(), 0);

    // clear starts a new store and keeps the save id.
    const auto before = state->facts;
    state->saveId = "KEPT";
    state->playtimeAccumulator = 0.5;
    state->clear();
    EXPECT_NE(state->facts, before);
    // The day set above is gone: clear leaves the same facts as a new game.
    EXPECT_EQ(dumpStateFacts(*state->facts), c.facts);
    EXPECT_EQ(state->saveId, "KEPT");
    EXPECT_EQ(state->playtimeAccumulator, 0);
  }
  // A second create replaces the instance.
  const auto first = GameState::instance;
  GameState::create();
  EXPECT_NE(GameState::instance, first);
}

TEST_F(GameStateTest, StatisticsCountInTheGameAndAllTime) {
  const auto state = GameState::create();
  state->incStat("NumStamps");
  state->incStat("NumStamps");
  state->incStat("X", 5);
  // The game's own count adds the amounts, 5 - 2 = 3, while the all-time count below is 2 for the
  // two calls.
  state->incStat("X", -2);
  state->facts->setValueText("Game/Stat/Broken", "n/a");
  // The stored "n/a" counts as 0, so this call leaves 1.
  state->incStat("Broken");
  EXPECT_EQ(state->facts->getValueText("Game/Stat/NumStamps"), "2");
  EXPECT_EQ(state->facts->getValueText("Game/Stat/X"), "3");
  EXPECT_EQ(state->facts->getValueText("Game/Stat/Broken"), "1");
  // The all-time statistic counts calls, whatever the amount.
  EXPECT_EQ(AlltimeStats::get("NumStamps"), 2);
  EXPECT_EQ(AlltimeStats::get("X"), 2);
  EXPECT_TRUE(AlltimeStats::isSaveScheduled());

  // The rows run in order on one state: 3 and -1 leave the 5 of the first row in place, and 9 then
  // raises both maxima.
  const struct {
    int32_t value;
    int32_t game;
    int32_t alltime;
  } maxima[] = {{5, 5, 5}, {3, 5, 5}, {-1, 5, 5}, {9, 9, 9}};
  for (const auto& m : maxima) {
    state->maxStat("Day", m.value);
    EXPECT_EQ(state->facts->getValueInt("Game/Stat/Day"), m.game) << m.value;
    EXPECT_EQ(AlltimeStats::get("Day"), m.alltime) << m.value;
  }
  // The all-time maximum keeps its own larger value from an earlier game.
  state->clear();
  state->maxStat("Day", 2);
  EXPECT_EQ(state->facts->getValueText("Game/Stat/Day"), "2");
  EXPECT_EQ(AlltimeStats::get("Day"), 9);
  // A game value at or above the offer is kept, a negative first offer too.
  state->maxStat("Low", -3);
  // A missing game value counts as 0, so -3 does not exceed it and no fact is written. The
  // all-time maximum has no earlier value and takes -3.
  EXPECT_FALSE(state->facts->has("Game/Stat/Low"));
  EXPECT_EQ(AlltimeStats::get("Low"), -3);
}

TEST_F(GameStateTest, PlayTimeCountsWholeSeconds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Fractions collect until they make whole seconds: 0.4 three times is 1.2, so 1 is counted and
  // 0.2 stays. NaN, infinite and negative steps are skipped, so 0.5 and 0.4 leave 0.9. A huge step
  // stops at the largest int32_t and leaves no remainder.
  const struct {
    std::vector<double> steps;
    const char* counted;  // nullptr: no fact
    double left;
  } cases[] = {
      {{0.4, 0.4, 0.4}, "1", 0.2}, {{2.5}, "2", 0.5},           {{0.5, 0.5}, "1", 0},
      {{0.99}, nullptr, 0.99},     {{0.5, nan, 0.6}, "1", 0.1}, {{0.5, inf, -3, 0.4}, nullptr, 0.9},
      {{1e12}, "2147483647", 0},
  };
  for (const auto& c : cases) {
    // The all-time total would otherwise carry over from one row to the next.
    AlltimeStats::reset();
    const auto state = GameState::create();
    for (const double step : c.steps) state->incPlaytime(step);
    EXPECT_EQ(state->facts->getValueText("Game/Stat/PlayTime"),
              c.counted ? std::optional<std::string>(c.counted) : std::nullopt)
        << c.steps.size() << " steps from " << c.steps[0];
    // Sums such as 0.4 + 0.4 + 0.4 are not exact in binary, hence the tolerance.
    EXPECT_NEAR(state->playtimeAccumulator, c.left, 1e-9) << c.steps[0];
    // Unlike incStat, play time adds its amount to the all-time total: one step of 2.5 gives 2,
    // not 1.
    EXPECT_EQ(AlltimeStats::get("PlayTime"), c.counted ? std::stoi(c.counted) : 0) << c.steps[0];
  }
}

TEST_F(GameStateTest, UpgradesAreStoredOnceInTheOrderGiven) {
  const auto state = GameState::create();
  for (const Upgrade u : allUpgrades()) EXPECT_FALSE(state->hasUpgrade(u));
  state->giveUpgrade(Upgrade::RULEBOOK_TABS);
  state->giveUpgrade(Upgrade::INSPECT_HOTKEY);
  state->giveUpgrade(Upgrade::RULEBOOK_TABS);
  EXPECT_EQ(state->facts->getValueText("Game/Upgrades"), "RULEBOOK_TABS;INSPECT_HOTKEY");
  EXPECT_TRUE(state->hasUpgrade(Upgrade::INSPECT_HOTKEY));
  EXPECT_FALSE(state->hasUpgrade(Upgrade::INSPECT_DOUBLECLICK));
  // A stored text of any other shape is extended as a list.
  state->facts->setValueText("Game/Upgrades", "");
  state->giveUpgrade(Upgrade::BOOTH_MULTITOUCH);
  EXPECT_EQ(state->facts->getValueText("Game/Upgrades"), "BOOTH_MULTITOUCH");

  EXPECT_EQ(upgradeName(Upgrade::STAMPBAR_HOTKEY), "STAMPBAR_HOTKEY");
  EXPECT_EQ(upgradeFromName("INSPECT_DOUBLECLICK"), Upgrade::INSPECT_DOUBLECLICK);
  EXPECT_EQ(upgradeFromName("inspect_hotkey"), std::nullopt);
  // Each enumerator's value is its index in allUpgrades(), so a new upgrade must take the same
  // place in both.
  for (size_t i = 0; i < allUpgrades().size(); ++i) EXPECT_EQ(static_cast<size_t>(allUpgrades()[i]), i);
}

TEST_F(GameStateTest, EndlessRunsOwnEveryUpgradeOfTheDevice) {
  const struct {
    bool touch;
    const char* upgrades;
  } cases[] = {
      {false, "INSPECT_HOTKEY;STAMPBAR_HOTKEY;RULEBOOK_TABS;INSPECT_DOUBLECLICK"},
      {true, "BOOTH_MULTITOUCH;RULEBOOK_TABS"},
  };
  for (const auto& c : cases) {
    ScreenSettings::setTouch(c.touch, c.touch);
    const auto state = GameState::create();
    state->set_dayId(12);
    // Given first, yet listed third on desktop below: prepareForEndless builds the list anew in
    // device order instead of appending to it. The day is dropped too.
    state->giveUpgrade(Upgrade::RULEBOOK_TABS);
    state->prepareForEndless();
    EXPECT_EQ(dumpStateFacts(*state->facts), std::string("Game/Device=") + (c.touch ? "mobile" : "desktop") +
                                                 ";Game/Upgrades=" + c.upgrades + ";");
  }
}

TEST_F(GameStateTest, RestoringAStashCopiesItsFacts) {
  const auto state = GameState::create();
  state->set_dayId(7);
  state->playtimeAccumulator = 0.5;
  booth::FactSet stashed;
  stashed.setValueInt("Game/Day", 3);
  stashed.setValueText("Game/Device", "mobile");
  stashed.setValueText("Night/Savings", "40");
  state->restoreFromStash(stashed);
  // The stash says mobile, but the running device wins.
  EXPECT_EQ(dumpStateFacts(*state->facts), "Game/Day=3;Game/Device=desktop;Night/Savings=40;");
  EXPECT_EQ(state->playtimeAccumulator, 0);
  // Changes to the stash after restoring do not reach the game.
  stashed.setValueText("Night/Savings", "0");
  stashed.setValueText("Night/New", "1");
  // This changes the fact object itself, not the set, so it would show up in the game if restoring
  // shared the objects.
  stashed.getValue("Game/Day")->setLocalizedText(std::string("three"));
  EXPECT_EQ(dumpStateFacts(*state->facts), "Game/Day=3;Game/Device=desktop;Night/Savings=40;");
  EXPECT_EQ(state->facts->getValueLocalizedText("Game/Day"), "3");
  // Restoring the game's own store keeps its facts.
  state->restoreFromStash(*state->facts);
  EXPECT_EQ(dumpStateFacts(*state->facts), "Game/Day=3;Game/Device=desktop;Night/Savings=40;");
}

TEST_F(GameStateTest, GamesSaveToAndLoadFromTheSaveStore) {
  SaveFolder folder;
  Random::seed(12);
  save::SaveFolders::setBackups(false);
  double now = 1712000000000.0;
  // The lambda reads now by reference, so adding to now later moves the clock.
  kit::System::setWallTimeSource([&now] { return now; });

  const auto state = GameState::create();
  state->set_dayId(2);
  state->incStat("NumApproved", 3);
  // These characters have a meaning in markup and must come back unchanged from the load below.
  state->facts->setValueText("Night/Note", "a&b <c> \"d\" 'e'");
  state->save();
  const std::string first = state->saveId;
  EXPECT_NE(first, "NEW");
  EXPECT_EQ(state->facts->getValueText("Save/ParentId"), first);
  EXPECT_EQ(state->facts->getValueInt("Save/ParentDay"), 2);
  // Taken after save, because saving itself writes the Save/ facts.
  const std::string savedFacts = dumpStateFacts(*state->facts);

  // The next day is saved below the first.
  now += 60000;
  state->set_dayId(3);
  state->playtimeAccumulator = 0.25;
  state->save();
  const std::string second = state->saveId;
  EXPECT_NE(second, first);

  // Loading another save point replaces the facts and keeps pending play time.
  ScreenSettings::setTouch(true, true);
  state->load(first);
  EXPECT_EQ(state->saveId, first);
  EXPECT_EQ(dumpStateFacts(*state->facts), [&] {
    std::string expected = savedFacts;
    const std::string from = "Game/Device=desktop;";
    // If the saved facts held no desktop device, find would give npos and replace would throw, so
    // the test cannot pass by comparing unchanged text.
    expected.replace(expected.find(from), from.size(), "Game/Device=mobile;");
    return expected;
  }());
  EXPECT_EQ(state->playtimeAccumulator, 0.25);
  // Without an id the game's own save point is loaded again.
  state->set_dayId(99);
  state->load();
  EXPECT_EQ(state->saveId, first);
  EXPECT_EQ(state->get_dayId(), 2);

  // "NEW" and an id that is no save point give a fresh game.
  for (const std::string id : {"NEW", "MISSING"}) {
    state->load(id);
    // The state takes the requested id even when nothing is stored under it.
    EXPECT_EQ(state->saveId, id);
    EXPECT_EQ(dumpStateFacts(*state->facts), "Game/Device=mobile;") << id;
  }
  // A damaged save point is reported, and the game stays as it was.
  ASSERT_TRUE(save::SaveDir::set("save_BROKEN", std::string("<facts><f p=")));
  EXPECT_THROW(state->load("BROKEN"), save::DamagedSave);
  // The id is still the one from the loop's last round, so a failed load must not set it before
  // the facts are read.
  EXPECT_EQ(state->saveId, "MISSING");
  EXPECT_EQ(dumpStateFacts(*state->facts), "Game/Device=mobile;");
}

TEST_F(GameStateTest, WithoutTheShellsServicesSavingFailsClearlyAndStatisticsStayInTheGame) {
  // Takes away the services that SetUp connected.
  GameState::reset();
  const auto state = GameState::create();
  state->incStat("NumStamps");
  state->maxStat("Day", 4);
  EXPECT_EQ(state->facts->getValueInt("Game/Stat/NumStamps"), 1);
  EXPECT_EQ(state->facts->getValueInt("Game/Stat/Day"), 4);
  EXPECT_FALSE(AlltimeStats::has("NumStamps"));
  EXPECT_FALSE(AlltimeStats::has("Day"));
  for (const auto& call :
       std::vector<std::function<void()>>{[&] { state->save(); }, [&] { state->load("X"); }}) {
    try {
      call();
      // Reached when the call returns normally; without it, a call that throws nothing would pass.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "The game state has no save store");
    }
  }
  EXPECT_EQ(state->saveId, "NEW");
}

}  // namespace
