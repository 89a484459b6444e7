// The two faults that only look like faults: a passport in another name of
// the same person (the fingerprints match the record) and a face that seems
// the other sex (the search photograph shows the passport is right). They
// come to the booth on the days of the fingerprints and the search, the
// careful inspector asks, takes the prints or searches, reads the desk
// again and lets them in, as the rules as written say (the referee); the
// engine agrees, and turning them away is a mistake.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Error.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/Traveler.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "rules/Env.h"
#include "support/DayDriver.h"
#include "support/GamePack.h"
#include "support/Referee.h"

namespace {

using Play = DayDriver::Play;

struct Seen {
  int32_t visits = 0;
  int32_t approved = 0;
  int32_t citations = 0;
  int32_t clearedByDesk = 0;
};

class ConfusingFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
  }

  // Plays `visits` entrants on each of the days, every one as `play`, and
  // sums up the entrants whose fault is one of the two.
  std::map<std::string, Seen> playDays(int32_t first, int32_t last, Play play) {
    std::map<std::string, Seen> seen;
    for (int32_t n = first; n <= last; ++n) {
      GameState::create();
      Random::seed(7300 + n);
      DayDriver driver(DayTables::getDay(n));
      for (int32_t i = 0; i < 200; ++i) {
        const DayDriver::Visit v = driver.playVisit(play);
        const auto& traveler = driver.engine().env->traveler;
        if (!traveler || !traveler->modifiedError) continue;
        const std::string id = traveler->modifiedError->id;
        if (id != "Passport-ConfusingName" && id != "Traveler-ConfusingGender") continue;
        Seen& s = seen[id];
        ++s.visits;
        s.approved += v.verdict.decision == referee::Decision::APPROVE ? 1 : 0;
        s.citations += v.citation ? 1 : 0;
        // The desk that cleared it during the visit: the prints beside the
        // record, or the search photograph.
        const booth::Env& env = *driver.engine().env;
        const bool prints = env.hadPaper("Fingerprints") && env.hadPaper("IdentityRecord");
        const bool photo = env.hadPaper("Photo");
        s.clearedByDesk += (id == "Passport-ConfusingName" ? prints : photo) ? 1 : 0;
      }
    }
    return seen;
  }
};

TEST_F(ConfusingFaultsTest, TheCarefulInspectorAsksChecksAndLetsThemIn) {
  const auto seen = playDays(11, 16, Play::CORRECT);
  for (const char* id : {"Passport-ConfusingName", "Traveler-ConfusingGender"}) {
    SCOPED_TRACE(id);
    ASSERT_EQ(seen.count(id), 1u) << "never drawn";
    const Seen& s = seen.at(id);
    EXPECT_GE(s.visits, 3);
    EXPECT_EQ(s.approved, s.visits);
    EXPECT_EQ(s.clearedByDesk, s.visits);
    EXPECT_EQ(s.citations, 0);
  }
}

TEST_F(ConfusingFaultsTest, TurningThemAwayAfterTheCheckIsAMistake) {
  const auto seen = playDays(11, 13, Play::WRONG_DECISION);
  for (const char* id : {"Passport-ConfusingName", "Traveler-ConfusingGender"}) {
    SCOPED_TRACE(id);
    ASSERT_EQ(seen.count(id), 1u) << "never drawn";
    const Seen& s = seen.at(id);
    EXPECT_EQ(s.citations, s.visits);
  }
}

}  // namespace
