// Our story's days through the rules environment: every day of the day
// table makes its scripted entrants and some after them with their
// documents and faults, through our own data files and the real readers,
// and a seeded day makes the same entrants, facts and faults again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Random.h"
#include "data/Days.h"
#include "data/Error.h"
#include "data/TravelerSpec.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/Traveler.h"
#include "facts/GameState.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "rules/Env.h"
#include "support/GamePack.h"
#include "support/StaticTables.h"

namespace booth {
namespace {

// A fresh start of the game's data, as at start-up.
void start() {
  support::resetStaticTables();
  support::loadGamePack();
  Lang::load();
  GameState::create();
}

// Everything a day's entrants leave in the environment, one line each.
std::string playDay(int32_t dayId, uint64_t seed) {
  start();
  Random::seed(seed);
  const std::shared_ptr<Day> day = DayTables::getDay(dayId);
  if (!day) return "(no day)";
  Env env(day);
  std::string out;
  const size_t entrants = std::min<size_t>(day->travelerIds.size() + 2, 10);
  for (size_t i = 0; i < entrants; ++i) {
    const auto spec = env.makeNewTraveler();
    out += "entrant " + spec->id.value_or("?") + " " + env.traveler->name.getFormatted("") + ":";
    for (const auto& error : env.appliedErrors) out += " " + error->id;
    out += "\n";
    for (const auto& [path, fact] : *env.facts) out += path + "=" + fact->value()->text() + "\n";
    for (const std::string& path : env.invalidFactPaths) out += "wrong " + path + "\n";
  }
  return out;
}

TEST(EnvContentTest, EveryStoryDayMakesItsEntrantsAndASeededDayMakesThemAgain) {
  start();
  const int32_t days = data::Days::getNumDays();
  ASSERT_GT(days, 0);
  int32_t wrongFacts = 0;
  for (int32_t dayId = 1; dayId <= days; ++dayId) {
    SCOPED_TRACE(dayId);
    const std::string first = playDay(dayId, 2700 + static_cast<uint64_t>(dayId));
    EXPECT_NE(first.find("entrant "), std::string::npos);
    EXPECT_NE(first.find("\nPassport/Name="), std::string::npos);
    for (size_t at = first.find("\nwrong "); at != std::string::npos; at = first.find("\nwrong ", at + 1)) {
      ++wrongFacts;
    }
    EXPECT_EQ(playDay(dayId, 2700 + static_cast<uint64_t>(dayId)), first);
  }
  // The faults of our story make facts wrong.
  EXPECT_GT(wrongFacts, days);
}

// The recurring people's resident cards print the district their scripts
// give them, as the card's field shows it.
TEST(EnvContentTest, AResidentCardShowsItsHoldersDistrict) {
  const struct {
    int32_t day;
    const char* who;
    const char* shown;
  } cases[] = {{11, "CORVANE_LENKA", "KESSOV"},
               {11, "DRIVER_PANEK", "TOVARNA"},
               {12, "CORVANE_OLBRAM", "SMOLNA"},
               {21, "REFUGEE_DANICA", "ZASTAVA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    start();
    Random::seed(3100);
    Env env(DayTables::getDay(c.day));
    bool met = false;
    for (int i = 0; i < 4 && !met; ++i) met = env.makeNewTraveler()->id == c.who;
    ASSERT_TRUE(met);
    ASSERT_TRUE(env.hasPaper("ResidentCard"));
    EXPECT_EQ(env.getLocalizedText("ResidentCard", "District").value_or("(none)"), c.shown);
  }
}

}  // namespace
}  // namespace booth
