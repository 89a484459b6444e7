// The check of the day tables against the rest of the data: planted
// problems in a fixture are each found, and our own content has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Days.h"
#include "data/Errors.h"
#include "data/Loader.h"
#include "entrants/Day.h"
#include "entrants/DayDraws.h"
#include "entrants/Traveler.h"
#include "entrants/TravelerSpec.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "persistence/SaveFolders.h"
#include "support/Fixtures.h"
#include "support/GamePack.h"
#include "support/TempFolder.h"

namespace {

using Strings = std::vector<std::string>;

class DayTableCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    // The name pools keep their deal in the save store.
    save::SaveFolders::setSaveDir(folder.path() + "/");
  }
  TempFolder folder;
};

TEST_F(DayTableCheckTest, EveryPlantedProblemIsReportedWithItsDayAndRow) {
  data::Days::loadTexts(fixtureText("days/Planted.csv"), fixtureText("days/PlantedEndless.csv"),
                        "Planted.csv", "PlantedEndless.csv");
  EXPECT_EQ(data::Days::validate(),
            (Strings{
                "Planted.csv: day 2, DURATION: \"soon\" is not a number of minutes",
                "Planted.csv: day 2, TRAVELERS: no entrant script \"NOBODY\"",
                "Planted.csv: day 2, CRIMFACE: no entrant script \"NOONE\"",
                "Planted.csv: day 2, RULES: no rule \"RuleMadeUp\" in the rule book",
                "Planted.csv: day 2, RERIVI: no document \"NoSuchPaper\"",
                "Planted.csv: day 2, BPAGES: no bulletin page \"nopage\"",
                "Planted.csv: day 2, NEWS: no news \"NO_SUCH_NEWS\"",
                "Planted.csv: day 2, NIGHTEVENTS: no night event \"NO_SUCH_NIGHT\"",
                "Planted.csv: day 2, NIGHTMSG: no text \"no_such_msg\"",
                "Planted.csv: day 3: FILER feature does not match confiscationId: Day 3",
                "PlantedEndless.csv: day 2: No attack named \"TANK\" (ATTACK of day 2)",
            }));
}

TEST_F(DayTableCheckTest, MissingTextsOfTheBulletinAndCitationsAreProblemsNotCrashes) {
  Lang::reset();  // no texts at all
  data::Days::loadTexts("DAY,1\nDESC,d\nFILL,WALKIN\nDURATION,8\nRULES,+RulePassportValid\nBULLETIN0,Hello\n",
                        "DAY,1\n", "D.csv", "E.csv");
  const Strings problems = data::Days::validate();
  ASSERT_GE(problems.size(), 6u);
  EXPECT_EQ(problems[0], "assets/data/Text.xml: no text \"bulletin_default\"");
  EXPECT_EQ(problems[5], "assets/data/Text.xml: no text \"citation_lastwarning\"");
  // The day still has its bulletin: the notice alone.
  EXPECT_EQ(data::Days::getDay(1)->bulletin, Strings{"Hello"});
}

TEST_F(DayTableCheckTest, OurContentHasNoProblems) {
  ASSERT_GE(data::Days::getNumDays(), 7);
  EXPECT_EQ(data::Days::validate(), Strings{});
  EXPECT_EQ(data::Days::getProblems(), Strings{});
}

TEST_F(DayTableCheckTest, AFaultNoOneCouldSeeIsRefusedWithItsLineAndDay) {
  // Our faults, and two planted after them: a second date of birth for
  // anyone (only the resident card, from day 4, has one, and only
  // citizens carry it), and a rule broken on a day the rule book lacks it.
  const std::string ours = data::Loader::getText(data::Errors::kPath);
  const int32_t lines = static_cast<int32_t>(std::count(ours.begin(), ours.end(), '\n'));
  data::Errors::loadText(ours +
                             "Planted-BirthDate\n"
                             "\t\\ Passport\n"
                             "\t! Passport/BirthDate\n"
                             "ALWAYS-PlantedRule\n"
                             "\t\\ NATION == Quenna\n"
                             "\t! Rules/RuleWorkCard\n",
                         data::Errors::kPath);
  const Strings problems = data::Days::validate();
  const std::string first = "assets/data/Errors.txt:" + std::to_string(lines + 1) + ": ";
  const std::string second = "assets/data/Errors.txt:" + std::to_string(lines + 4) + ": ";
  const std::string birthDate =
      "fault Planted-BirthDate makes Passport/BirthDate wrong, and nothing on the desk "
      "states it for an entrant of ";
  const std::string rule =
      "fault ALWAYS-PlantedRule makes Rules/RuleWorkCard wrong, and nothing on the desk "
      "states it for an entrant of Quenna (purpose visit)";
  // Days 1 to 3 for everyone; from day 4 still for foreigners; the rule
  // from day 5, when the work card is in force.
  Strings expected = {
      first + "day 1: " + birthDate + "Velmora (purpose return)", second + "day 1: " + rule,
      first + "day 2: " + birthDate + "Velmora (purpose return)", second + "day 2: " + rule,
      first + "day 3: " + birthDate + "Velmora (purpose return)", second + "day 3: " + rule,
      first + "day 4: " + birthDate + "Yelvaria (purpose visit)", second + "day 4: " + rule,
  };
  for (int32_t n = 5; n <= data::Days::getNumDays(); ++n) {
    expected.push_back(first + "day " + std::to_string(n) + ": " + birthDate + "Yelvaria (purpose visit)");
  }
  EXPECT_EQ(problems, expected);
  data::Errors::reset();
  EXPECT_EQ(data::Days::validate(), Strings{});
}

TEST_F(DayTableCheckTest, EveryDayOfOurStoryMakesItsEntrants) {
  Random::seed(7);
  const int32_t numDays = data::Days::getNumDays();
  ASSERT_GE(numDays, 7);
  for (int32_t n = 1; n <= numDays; ++n) {
    const auto day = data::Days::getDay(n);
    ASSERT_TRUE(day) << n;
    const booth::Traveler::DayDraws draws = makeDayDraws(day);
    // The scripted entrants and one more of FILL.
    const size_t count = day->travelerIds.size() + 1;
    for (size_t i = 0; i < count; ++i) {
      const auto spec = day->makeTravelerSpec();
      const booth::Traveler traveler(*spec, nullptr, draws);
      EXPECT_TRUE(traveler.face) << "day " << n << " entrant " << i;
    }
    EXPECT_EQ(day->numMadeTravelers, static_cast<int32_t>(count));
  }
  // Day 6 wants Kesto: the scripted criminal is his whatever is used.
  const auto six = data::Days::getDay(6);
  six->criminals[0]->used = true;
  const auto kesto = makeDayDraws(six).selectCriminal("SMUGGLER_KESTO", false, true);
  ASSERT_TRUE(kesto);
  EXPECT_EQ(kesto->index, 0);
  EXPECT_EQ(kesto->face.toString(), "M-5-13-2-9-3-0");
}

}  // namespace
