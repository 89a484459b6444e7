// What the entrants say at the window, day after day: nobody says a line
// that the entrant before said while the pool it comes from holds another,
// and a walk-in never says what one of the day's own people (the scripted
// ones: the commandant, Ilse, Danica ...) said that day, nor the other way
// round. The days are played by the day driver as the referee says
// (support/Referee.h); the lines are those the engine hands the booth's
// speech column to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "support/DayDriver.h"
#include "support/GamePack.h"

namespace words_said {

using Play = DayDriver::Play;

constexpr int32_t kStoryDays = 25;
constexpr int32_t kVisits = 24;
constexpr uint64_t kSeeds[] = {3, 17, 29, 40};

// One visit's entrant and the lines the entrant said (not the inspector's).
struct Said {
  std::string who;
  bool scripted = false;
  std::vector<std::string> lines;
};

// A day of `kVisits` visits played as the referee says, with a planted
// wrong decision now and then and, on the days of the reason stamp, a
// denial without it, so that every kind of answer comes.
std::vector<Said> playDay(int32_t dayId, uint64_t seed) {
  GameState::create();
  Random::seed(seed);
  const auto day = DayTables::getDay(dayId);
  DayDriver driver(day);
  std::vector<Said> out;
  for (int32_t i = 0; i < kVisits; ++i) {
    const size_t before = driver.lines().size();
    const Play play = i % 5 == 3 ? Play::WRONG_DECISION : i % 5 == 4 ? Play::NO_REASON : Play::CORRECT;
    const DayDriver::Visit v = driver.playVisit(play);
    Said said;
    said.who = v.travelerId;
    said.scripted = day->isScriptedTraveler(v.travelerId);
    for (size_t k = before; k < driver.lines().size(); ++k) {
      const std::string& line = driver.lines()[k];
      if (!line.empty() && line[0] != '@') said.lines.push_back(line);
    }
    out.push_back(std::move(said));
  }
  return out;
}

class WordsSaidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
  }
};

TEST_F(WordsSaidTest, NoEntrantSaysALineTheOneBeforeSaid) {
  int32_t compared = 0;
  for (int32_t dayId = 1; dayId <= kStoryDays; ++dayId) {
    for (const uint64_t seed : kSeeds) {
      const std::vector<Said> visits = playDay(dayId, seed);
      for (size_t i = 1; i < visits.size(); ++i) {
        const Said& before = visits[i - 1];
        const Said& now = visits[i];
        for (const std::string& line : now.lines) {
          ++compared;
          EXPECT_EQ(std::count(before.lines.begin(), before.lines.end(), line), 0)
              << "day " << dayId << ", seed " << seed << ": visit " << i << " (" << now.who << ") says \""
              << line << "\" as visit " << i - 1 << " (" << before.who << ") did";
        }
      }
    }
  }
  EXPECT_GT(compared, 10000);
}

TEST_F(WordsSaidTest, NoWalkInSaysALineOfTheDaysOwnPeople) {
  int32_t scriptedLines = 0;
  for (int32_t dayId = 1; dayId <= kStoryDays; ++dayId) {
    for (const uint64_t seed : kSeeds) {
      const std::vector<Said> visits = playDay(dayId, seed);
      std::map<std::string, std::string> byScripted;
      for (const Said& s : visits) {
        if (!s.scripted) continue;
        for (const std::string& line : s.lines) byScripted.emplace(line, s.who);
      }
      scriptedLines += static_cast<int32_t>(byScripted.size());
      for (size_t i = 0; i < visits.size(); ++i) {
        if (visits[i].scripted) continue;
        for (const std::string& line : visits[i].lines) {
          const auto owner = byScripted.find(line);
          EXPECT_TRUE(owner == byScripted.end())
              << "day " << dayId << ", seed " << seed << ": walk-in " << i << " says \"" << line
              << "\", a line of " << (owner == byScripted.end() ? std::string() : owner->second)
              << " that day";
        }
      }
    }
  }
  EXPECT_GT(scriptedLines, 500);
}

}  // namespace words_said
