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
#include <sstream>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Facts.h"
#include "data/Names.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/ErrorMaker.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/SerialRegistry.h"
#include "kit/SerialValue.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "media/Lang.h"
#include "papers/PaperId.h"
#include "persistence/stash/StashedDay.h"
#include "persistence/stash/StashedEngine.h"
#include "support/DayDriver.h"
#include "support/DaySnapshotTypes.h"
#include "support/GamePack.h"
#include "support/Golden.h"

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
  // Every line of the visit in order, the inspector's with "@" in front.
  std::vector<std::string> all;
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
      said.all.push_back(line);
      if (!line.empty() && line[0] != '@') said.lines.push_back(line);
    }
    out.push_back(std::move(said));
  }
  return out;
}

// Every line of `count` visits played as the referee says, the inspector's
// with "@" in front.
std::vector<std::string> playLines(DayDriver& driver, int32_t count) {
  const size_t before = driver.lines().size();
  for (int32_t i = 0; i < count; ++i) driver.playVisit(Play::CORRECT);
  return {driver.lines().begin() + static_cast<std::ptrdiff_t>(before), driver.lines().end()};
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

// A greeting that offers papers ("Here are my documents.") is said only
// while papers of the entrant's own lie on the counter: one who holds back
// his only paper until he is asked for it greets otherwise. Read from what
// is said and what the booth lays on the counter as each line is said, on
// the days of passports alone, where a passport held back leaves the
// counter bare.
TEST_F(WordsSaidTest, NoGreetingOffersPapersWhileNoneAreHandedOver) {
  const std::set<std::string> offering = {"Here are my documents.", "My papers, inspector."};
  const std::vector<std::string> staying = data::Facts::getPersistPaperIds();
  int32_t bareCounters = 0;
  int32_t offers = 0;
  for (const int32_t dayId : {2, 3}) {
    for (const uint64_t seed : {3, 17, 29, 40, 52, 64, 71, 88}) {
      GameState::create();
      Random::seed(seed);
      DayDriver driver(DayTables::getDay(dayId));
      bool greeted = false;
      int32_t visit = 0;
      driver.eachLine = [&](const std::string& line) {
        if (line.empty() || line[0] == '@' || greeted) return;
        greeted = true;
        const auto own =
            std::count_if(driver.desk().begin(), driver.desk().end(), [&](const std::string& id) {
              const std::string kind = booth::PaperId::getIdAndIndex(id).id;
              return std::find(staying.begin(), staying.end(), kind) == staying.end();
            });
        if (own == 0) ++bareCounters;
        if (offering.count(line) == 0) return;
        ++offers;
        EXPECT_GT(own, 0) << "day " << dayId << ", seed " << seed << ", visit " << visit << ": \"" << line
                          << "\" with nothing on the counter";
      };
      for (visit = 0; visit < 60; ++visit) {
        greeted = false;
        driver.playVisit(Play::CORRECT);
      }
    }
  }
  EXPECT_GT(bareCounters, 10);
  EXPECT_GT(offers, 200);
}

// A day resumed from the snapshot written between two visits says what the
// day went on to say from there with the same draws: what was said before
// the snapshot is still steered clear of, and nothing said after it (and
// then lost with the game) is. Both on the very day object whose facts the
// snapshot replaces and on a day rebuilt from the table, as the next start
// resumes it.
TEST_F(WordsSaidTest, ASnapshotMadeMidDayKeepsWhatWasSaid) {
  const kit::SerialRegistry registry = daySnapshotTypes();
  constexpr int32_t kBefore = 5;
  constexpr int32_t kAfter = 6;
  for (const int32_t dayId : {2, 16}) {
    for (const uint64_t seed : kSeeds) {
      GameState::create();
      Random::seed(seed);
      const auto day = DayTables::getDay(dayId);
      DayDriver driver(day);
      playLines(driver, kBefore);
      const std::string dayText = kit::Serializer::run(kit::SerialValue::instance(day->makeStash()));
      const std::string engineText =
          kit::Serializer::run(kit::SerialValue::instance(driver.engine().makeStash()));
      const std::shared_ptr<booth::FactSet> gameFacts = GameState::instance->facts->clone();
      // The fault chooser's memory of the last kinds is not part of the
      // snapshot (a resumed day may deal a kind again): put back by hand, so
      // that only what was said can make the two ways on differ.
      const std::vector<std::string> recentFaults = driver.engine().env->errorMaker->recentErrorGroupIds;
      // The names are dealt from their own decks: dealt from the top again
      // on each way on, as on the random draws.
      data::Names::reset();
      Day::reset();
      Random::seed(seed + 1000);
      const std::vector<std::string> wentOn = playLines(driver, kAfter);
      ASSERT_GE(wentOn.size(), static_cast<size_t>(kAfter * 4));

      for (const bool rebuilt : {false, true}) {
        SCOPED_TRACE("day " + std::to_string(dayId) + ", seed " + std::to_string(seed) +
                     (rebuilt ? ", rebuilt" : ", the same day"));
        GameState::instance->restoreFromStash(*gameFacts);
        const auto resumed = rebuilt ? DayTables::getDay(dayId) : day;
        ASSERT_TRUE(resumed->restoreFromStash(
            *kit::Unserializer::run(dayText, registry).asInstanceOf<stash::StashedDay>()));
        DayDriver again(resumed,
                        *kit::Unserializer::run(engineText, registry).asInstanceOf<stash::StashedEngine>());
        again.engine().env->errorMaker->recentErrorGroupIds = recentFaults;
        data::Names::reset();
        Day::reset();
        Random::seed(seed + 1000);
        EXPECT_EQ(playLines(again, kAfter), wentOn);
      }
    }
  }
}

// What whole days say on a few seeds, every line of every visit, the
// inspector's too: how the lines are drawn may be made quicker, but the
// same seed says the same words. A change of the words themselves is a
// new golden, looked at line by line. Days of walk-ins only, of the day's
// own people among them, of the reason stamp and of the filer.
TEST_F(WordsSaidTest, TheSameSeedsSayTheSameLines) {
  constexpr int32_t kDays[] = {2, 4, 11, 16, 24};
  constexpr uint64_t kGoldenSeeds[] = {5, 23, 61};
  std::ostringstream out;
  for (const int32_t dayId : kDays) {
    for (const uint64_t seed : kGoldenSeeds) {
      out << "day " << dayId << ", seed " << seed << "\n";
      const std::vector<Said> visits = playDay(dayId, seed);
      for (size_t i = 0; i < visits.size(); ++i) {
        out << "  " << i << " " << visits[i].who << "\n";
        for (const std::string& line : visits[i].all) out << "    " << line << "\n";
      }
    }
  }
  const std::string difference = compareTextWithGolden(out.str(), "rules/words-said.txt");
  EXPECT_EQ(difference, "");
}

}  // namespace words_said
