// Whole days of our first week played on the visit engine without a window
// by the day driver: every entrant handled correctly, then with planted
// mistakes, and the day's citations, penalties and counters checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Days.h"
#include "entrants/Day.h"
#include "entrants/GameState.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "records/Citation.h"
#include "support/DayDriver.h"

namespace {

using Play = DayDriver::Play;

class WholeDayTest : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    Art::load(CHECKPOINT_GAME_DIR "/assets/");
    Lang::load();
    GameState::create();
    Random::seed(2800 + GetParam());
  }
  // The scripted entrants of the day and a few walk-ins after them.
  int32_t visitsOf(const Day& day) { return static_cast<int32_t>(day.travelerIds.size()) + 4; }
};

// What a penalty-bearing day costs after c citations: 0, 0, 5, 5, 10, ...
int32_t penaltyFor(int32_t citations) {
  int32_t sum = 0;
  for (int32_t n = 2; n < citations; ++n) sum += 5 * std::max(1, n - 2);
  return sum;
}

TEST_P(WholeDayTest, EveryEntrantHandledCorrectlyEarnsNoCitation) {
  auto day = data::Days::getDay(GetParam());
  ASSERT_TRUE(day);
  DayDriver driver(day);
  const int32_t n = visitsOf(*day);
  const auto visits = driver.playVisits(n, [](int32_t) { return Play::CORRECT; });
  for (const auto& v : visits) EXPECT_FALSE(v.citation) << v.travelerId;
  EXPECT_EQ(day->get_numCitations(), 0);
  EXPECT_EQ(day->numProcessedTravelersPaid, n);
  EXPECT_EQ(day->numProcessedTravelersUnpaid, 0);
  EXPECT_EQ(driver.engine().numTravelers, n);
  EXPECT_EQ(GameState::instance->facts->getValueInt("Game/Stat/NumProcessed"), n);
  EXPECT_TRUE(driver.engine().getProblems().empty());
}

TEST_P(WholeDayTest, PlantedMistakesEachEarnACitation) {
  auto day = data::Days::getDay(GetParam());
  ASSERT_TRUE(day);
  DayDriver driver(day);
  const int32_t n = visitsOf(*day);
  // Every other entrant gets the wrong decision; on a filer day every
  // third of the others a wrong confiscation.
  const bool filer = day->hasFeature(Feature::FILER);
  const auto visits = driver.playVisits(n, [filer](int32_t i) {
    if (i % 2 == 1) return Play::WRONG_DECISION;
    if (filer && i % 3 == 0) return Play::WRONG_CONFISCATION;
    return Play::CORRECT;
  });
  int32_t expected = 0;
  for (const auto& v : visits) {
    bool due = false;
    if (!v.forceDeny) {
      if (v.play == Play::WRONG_DECISION) due = v.stamped && !v.detained;
      if (v.play == Play::WRONG_CONFISCATION) due = v.hadPassport;
    }
    EXPECT_EQ(v.citation, due) << v.travelerId << " visit " << static_cast<int>(v.play);
    if (due) ++expected;
  }
  EXPECT_GT(expected, 0);
  EXPECT_EQ(day->get_numCitations(), expected);
  EXPECT_EQ(day->numProcessedTravelersPaid, n - expected);
  EXPECT_EQ(day->get_penaltyCost(), penaltyFor(expected));
  if (expected >= 1) {
    EXPECT_EQ(day->citations[0]->type, booth::CitationType::WARNING);
  }
  if (expected >= 3) {
    EXPECT_EQ(day->citations[2]->penaltyCost, 5);
  }
  EXPECT_EQ(GameState::instance->facts->getValueInt("Game/NumCitations"), expected);
  EXPECT_EQ(GameState::instance->facts->getValueInt("Game/Stat/NumCitations"), expected);
}

INSTANTIATE_TEST_SUITE_P(FirstWeek, WholeDayTest, ::testing::Range(1, 8));

}  // namespace
