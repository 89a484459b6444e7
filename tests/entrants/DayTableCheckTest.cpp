// The check of the day tables against the rest of the data: planted
// problems in a fixture are each found, and our own content has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Days.h"
#include "data/Errors.h"
#include "data/Loader.h"
#include "data/TravelerSpec.h"
#include "data/Travelers.h"
#include "entrants/Day.h"
#include "entrants/DayDraws.h"
#include "entrants/DayTables.h"
#include "entrants/Traveler.h"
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
  // Each at its row, with the row's first line; what stops a day first,
  // what its writer would want to know after.
  EXPECT_EQ(
      DayTables::validate(),
      (Strings{
          "Planted.csv:3: day 2, TRAVELERS: Traveler not found: NOBODY\n  3 | TRAVELERS,WALKIN,\"WALKIN",
          "Planted.csv:11: day 2, CRIMFACE: Traveler not found: NOONE\n"
          "  11 | CRIMFACE,,NOONE:M-1-2-3-4-5-6,",
          "Planted.csv:9: day 2, RULES: no rule \"RuleMadeUp\" in the rule book\n"
          "  9 | RULES,+RulePassportValid,RuleMadeUp,",
          "Planted.csv:12: day 2, RERIVI: no document \"NoSuchPaper\"\n  12 | RERIVI,,NoSuchPaper,",
          "Planted.csv:15: day 2, BPAGES: no bulletin page \"nopage\"\n  15 | BPAGES,correlatetut,nopage,",
          "Planted.csv:10: day 2, NIGHTEVENTS: Night event not found: NO_SUCH_NIGHT\n"
          "  10 | NIGHTEVENTS,FIRST_NIGHT,NO_SUCH_NIGHT,",
          "Planted.csv:14: day 2, NIGHTMSG: no text \"no_such_msg\"\n  14 | "
          "NIGHTMSG,nightmsg_day1,no_such_msg,",
          "Planted.csv:6: day 2, DURATION: \"soon\" is not a number of minutes\n  6 | DURATION,8,soon,",
          "Planted.csv:13: day 2, NEWS: no news \"NO_SUCH_NEWS\"\n  13 | NEWS,KELMSTAD_REOPENS,NO_SUCH_NEWS,",
          "Planted.csv:8: FILER feature does not match confiscationId: Day 3\n  8 | FEATURES,+INSPECT,,FILER",
          "PlantedEndless.csv:6: No attack named \"TANK\" (ATTACK of day 2)\n  6 | ATTACK,,TANK",
      }));
}

// What would stop a day half-way, one cell at a time in a day that is
// otherwise whole; the check draws nothing, so the game's draws after it
// are the same.
TEST_F(DayTableCheckTest, WhatWouldStopADayIsFoundWithoutDrawingAnything) {
  struct Case {
    std::string row;
    std::string cell;
    std::string problem;  // "" when the day plays
  };
  const std::vector<Case> cases = {
      {"LINE", "6", ""},
      {"LINE", "0", "day 1, LINE: \"0\" is not a waiting line of 1 or more"},
      {"LINE", "-2147483648", "day 1, LINE: \"-2147483648\" is not a waiting line of 1 or more"},
      {"LINE", "many", "day 1, LINE: \"many\" is not a waiting line of 1 or more"},
      {"LINE", "1000", ""},
      {"LINE", "1001", "day 1, LINE: \"1001\" is a longer waiting line than a day holds (1000 at most)"},
      {"LINE", "2147483647",
       "day 1, LINE: \"2147483647\" is a longer waiting line than a day holds (1000 at most)"},
      {"LINE", "99999999999",
       "day 1, LINE: \"99999999999\" is a longer waiting line than a day holds (1000 at most)"},
      {"TRAVELERS", "WALKIN\nLOST_SOUL", "day 1, TRAVELERS: Traveler not found: LOST_SOUL"},
      {"CRIMFACE", "WALKIN:M-*-3-4-5-2-*", ""},
      {"CRIMFACE", "WALKIN:M-1-2-3-20-5-6",
       "day 1, CRIMFACE: face \"M-1-2-3-20-5-6\": the nose-mouth \"20\" is "
       "not a number from 0 to 19"},
      {"CRIMFACE", "WALKIN:F-1-2-3-4-6",
       "day 1, CRIMFACE: face \"F-1-2-3-4-6\": the palette \"6\" is not a "
       "number from 0 to 5"},
      {"NIGHTEVENTS", "FIRST_NIGHT\nNO_NIGHT", "day 1, NIGHTEVENTS: Night event not found: NO_NIGHT"},
      {"RULES", "+RulePassportValid\n-RulePassportValid", "No rules for day: 1"},
      {"FILL", "", "day 1, FILL: no entrant comes (TRAVELERS and FILL are both empty)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row + " " + c.cell);
    std::map<std::string, std::string> rows = {
        {"DESC", "Snow"}, {"FILL", "WALKIN"}, {"LINE", "6"}, {"RULES", "+RulePassportValid"}};
    rows[c.row] = c.cell;
    std::string table = "DAY,1\n";
    for (const auto& [row, cell] : rows) table += row + ",\"" + cell + "\"\n";
    data::Days::loadTexts(table, "DAY,1\nFILL,WALKIN\nLINE,9\nRULES,+RulePassportValid\n", "D.csv", "E.csv");
    Random::seed(11);
    const Strings problems = data::Days::checkPlayable();
    const double next = Random::next();
    Random::seed(11);
    EXPECT_EQ(next, Random::next());
    ASSERT_EQ(problems.size(), c.problem.empty() ? 0u : 1u) << testing::PrintToString(problems);
    if (c.problem.empty()) continue;
    // At the row's line: the rows stand in the order of their names.
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == c.row; });
    const int32_t line = 2 + static_cast<int32_t>(std::distance(rows.begin(), at));
    EXPECT_EQ(problems[0].substr(0, problems[0].find('\n')),
              "D.csv:" + std::to_string(line) + ": " + c.problem);
  }
  // A table without day 1, and an endless course whose line is empty.
  data::Days::loadTexts("DAY,2\nDESC,Later\nFILL,WALKIN\nLINE,3\nRULES,+RulePassportValid\n",
                        "DAY,7\nFILL,WALKIN\nRULES,+RulePassportValid\n", "D.csv", "E.csv");
  EXPECT_EQ(
      data::Days::checkPlayable(),
      (Strings{"D.csv:1: column 2 is \"2\", expected day 1\n  1 | DAY,2",
               "D.csv:2: no day 1 (the first day is the column \"1\" with a DESC)\n  2 | DESC,Later",
               "E.csv:3: day 7, LINE: \"\" is not a waiting line of 1 or more (there is no LINE row; the "
               "table ends here)\n  3 | RULES,+RulePassportValid"}));
}

TEST_F(DayTableCheckTest, MissingTextsOfTheBulletinAndCitationsAreProblemsNotCrashes) {
  Lang::reset();  // no texts at all
  data::Days::loadTexts("DAY,1\nDESC,d\nFILL,WALKIN\nDURATION,8\nRULES,+RulePassportValid\nBULLETIN0,Hello\n",
                        "DAY,1\n", "D.csv", "E.csv");
  const Strings problems = DayTables::validate();
  ASSERT_GE(problems.size(), 6u);
  EXPECT_EQ(problems[0], "assets/data/Text.xml: no text \"bulletin_default\"");
  EXPECT_EQ(problems[5], "assets/data/Text.xml: no text \"citation_lastwarning\"");
  // The day still has its bulletin: the notice alone.
  EXPECT_EQ(DayTables::getDay(1)->bulletin, Strings{"Hello"});
}

TEST_F(DayTableCheckTest, OurContentHasNoProblems) {
  ASSERT_GE(data::Days::getNumDays(), 7);
  EXPECT_EQ(DayTables::validate(), Strings{});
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
  const Strings problems = DayTables::validate();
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
  EXPECT_EQ(DayTables::validate(), Strings{});
}

// A refuge decree's thumbprint is held against the prints taken at the
// counter, which the booth takes only of those whose intro lights the
// fingerprint button: our default intro does so for refuge seekers. An
// intro without it leaves the thumb with nothing to hold it against, on
// every day of refuge decrees.
TEST_F(DayTableCheckTest, AThumbprintIsSeenOnlyWhereTheIntroTakesThePrints) {
  EXPECT_EQ(DayTables::validate(), Strings{});
  std::string ours = data::Loader::getText(data::Travelers::kPath);
  const std::string prints = "\t\t? Traveler/Purpose == asylum\n\t\t\t@ Fingerprint\n";
  const size_t at = ours.find(prints);
  ASSERT_NE(at, std::string::npos);
  data::Travelers::loadText(ours.erase(at, prints.size()));
  const Strings problems = DayTables::validate();
  int32_t thumbs = 0;
  for (const std::string& problem : problems) {
    EXPECT_NE(
        problem.find("fault RefugeDecree-Thumbprint makes RefugeDecree/Thumbprint wrong, and nothing on "
                     "the desk states it for an entrant of "),
        std::string::npos)
        << problem;
    EXPECT_NE(problem.find("(purpose asylum)"), std::string::npos) << problem;
    ++thumbs;
  }
  // Days 13 to 25.
  EXPECT_EQ(thumbs, data::Days::getNumDays() - 12);
  data::Travelers::reset();
  EXPECT_EQ(DayTables::validate(), Strings{});
}

TEST_F(DayTableCheckTest, EveryDayOfOurStoryMakesItsEntrants) {
  Random::seed(7);
  const int32_t numDays = data::Days::getNumDays();
  ASSERT_GE(numDays, 7);
  for (int32_t n = 1; n <= numDays; ++n) {
    const auto day = DayTables::getDay(n);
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
  const auto six = DayTables::getDay(6);
  six->criminals[0]->used = true;
  const auto kesto = makeDayDraws(six).selectCriminal("SMUGGLER_KESTO", false, true);
  ASSERT_TRUE(kesto);
  EXPECT_EQ(kesto->index, 0);
  EXPECT_EQ(kesto->face.toString(), "M-5-13-2-9-3-0");
}

}  // namespace
