#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/CsvTable.h"
#include "data/DayColumn.h"
#include "data/Days.h"
#include "data/Nights.h"
#include "data/Travelers.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/LocTestPacks.h"
#include "media/loc/Importer.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"
#include "support/TempFolder.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

// A story table of `numDays` columns whose DESC cells are all filled, and
// whose RULES row gives every day one rule.
std::string tableOfDays(int32_t numDays, const std::string& extraRow = "") {
  std::string header = "DAY";
  std::string desc = "DESC";
  std::string rules = "RULES,+rule";
  for (int32_t n = 1; n <= numDays; ++n) {
    header += "," + std::to_string(n);
    desc += ",day " + std::to_string(n);
  }
  return header + "\n" + desc + "\n" + rules + "\n" + extraRow;
}

class DaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Days::loadTexts(fixtureText("days/Days.csv"), fixtureText("days/Endless.csv"), "Days.csv", "Endless.csv");
  }
};

TEST_F(DaysTest, EveryRowOfADayIsReadAsTheDayTakesIt) {
  const DayColumn one = Days::getColumn(1);
  EXPECT_EQ(one.id, 1);
  EXPECT_EQ(one.desc, "First");
  EXPECT_EQ(one.travelerIds, (Strings{"P", "Q"}));  // blank line dropped, items trimmed
  EXPECT_EQ(one.fill, "R");
  EXPECT_EQ(one.durationInMinutes, 7.5);
  EXPECT_EQ(one.waitingLineLength, 12);
  EXPECT_EQ(one.features, Strings{"INSPECT"});
  EXPECT_EQ(one.featureFlags, featureBit(Feature::INSPECT));
  EXPECT_FALSE(one.confiscationId);
  EXPECT_EQ(one.attack, Attack::NONE);
  EXPECT_EQ(one.guardFlags, 21);  // guards 0, 2 and 4
  EXPECT_TRUE(one.hasGuard(2));
  EXPECT_FALSE(one.hasGuard(1));
  EXPECT_FALSE(one.hasLeftJailors);
  EXPECT_TRUE(one.friendlyGuardOnDuty);
  EXPECT_EQ(one.bulletin0, "[NOTICE]Close early");
  EXPECT_EQ(one.bulletin1, "");
  EXPECT_EQ(one.bulletinPageIds, (Strings{"a", "", "b"}));  // split at every single blank
  EXPECT_EQ(one.rules, (Strings{"ruleA", "ruleB"}));
  EXPECT_EQ(one.nightEventIds, Strings{"EV1"});
  EXPECT_FALSE(one.criminal);
  EXPECT_TRUE(one.extraPaperIds.empty());
  EXPECT_EQ(one.newsIds, (Strings{"N1", "N2"}));
  EXPECT_EQ(one.nightMessages, (Strings{"msg_a", "msg_b"}));

  // "+FILER" with a plain "SEARCH", a confiscation, an attack, "-ruleA"
  // with a plain "ruleC", a scripted criminal and extra documents.
  const DayColumn two = Days::getColumn(2);
  EXPECT_EQ(two.travelerIds, (Strings{"Q", "T"}));
  EXPECT_EQ(two.fill, "");
  EXPECT_TRUE(std::isnan(two.durationInMinutes));
  EXPECT_EQ(two.waitingLineLength, 16);  // "0x10"
  EXPECT_EQ(two.features, (Strings{"INSPECT", "FILER", "SEARCH"}));
  EXPECT_TRUE(two.hasFeature(Feature::FILER));
  EXPECT_TRUE(two.hasFeature(Feature::SEARCH));
  EXPECT_FALSE(two.hasFeature(Feature::DETAIN));
  EXPECT_EQ(two.confiscationId, "Guns & Ammo");
  EXPECT_EQ(two.attack, Attack::BIKE);
  EXPECT_EQ(two.guardFlags, 0);  // "5" and "9" are no guards
  EXPECT_TRUE(two.hasLeftJailors);
  EXPECT_FALSE(two.friendlyGuardOnDuty);
  EXPECT_EQ(two.bulletin1, "Page two");
  EXPECT_EQ(two.rules, (Strings{"ruleB", "ruleC"}));
  ASSERT_TRUE(two.criminal);
  EXPECT_EQ(*two.criminal, (DayColumn::ScriptedCriminal{"T", "M-3-17-5-12-2-9"}));
  EXPECT_EQ(two.extraPaperIds, (Strings{"Map", "Photo"}));
  EXPECT_TRUE(two.nightMessages.empty());  // a cell the row does not reach

  // "-FILER" turns it off again; the plain items of day 2 are gone and the
  // rules carried over stay.
  const DayColumn three = Days::getColumn(3);
  EXPECT_EQ(three.features, Strings{"INSPECT"});
  EXPECT_FALSE(three.confiscationId);
  EXPECT_EQ(three.rules, Strings{"ruleB"});
  EXPECT_EQ(three.fill, "R");
  EXPECT_TRUE(three.travelerIds.empty());
  EXPECT_TRUE(std::isnan(three.durationInMinutes));  // "soon"
  EXPECT_EQ(three.waitingLineLength, 0);             // "x"
  EXPECT_FALSE(three.criminal);                      // no colon
  EXPECT_EQ(three.nightEventIds, (Strings{"EV1", "EV2"}));
}

TEST_F(DaysTest, AColumnThatBreaksTheRulesOfTheTableFailsWithItsDay) {
  // Day 4 takes away the last rule: the error stands at the table's row.
  EXPECT_EQ(errorOf([] { Days::getColumn(4); }), "Days.csv:18: No rules for day: 4\n  18 | RULES,\"+ruleA");
  struct Case {
    const char* features;
    const char* confiscate;
    const char* attack;
    const char* rules;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"+FILER", "", "", "+r", "FILER feature does not match confiscationId: Day 1"},
      {"", "Guns", "", "+r", "FILER feature does not match confiscationId: Day 1"},
      {"+INSPECT\nFILR", "", "", "+r", "No feature named \"FILR\" (FEATURES of day 1)"},
      {"inspect", "", "", "+r", "No feature named \"inspect\" (FEATURES of day 1)"},
      {"", "", "PLANE", "+r", "No attack named \"PLANE\" (ATTACK of day 1)"},
      {"", "", "NONE", "", "No rules for day: 1"},
      // The features are read first, the confiscation next, then the
      // attack and last the rules.
      {"BAD", "Guns", "PLANE", "", "No feature named \"BAD\" (FEATURES of day 1)"},
      {"+FILER", "", "PLANE", "", "FILER feature does not match confiscationId: Day 1"},
      {"", "", "PLANE", "", "No attack named \"PLANE\" (ATTACK of day 1)"},
      {"+FILER", "Guns", "NONE", "+r", ""},
  };
  for (const Case& c : cases) {
    CsvTable table(std::string("DAY,1\nFEATURES,\"") + c.features + "\"\nCONFISCATE," + c.confiscate +
                   "\nATTACK," + c.attack + "\nRULES,\"" + c.rules + "\"\n");
    EXPECT_EQ(errorOf([&] { DayColumn::read(table, 1); }), c.error) << c.features << " " << c.attack;
    // The reading without a throw gives the same text, placed the same.
    table.source = "Days.csv";
    const std::string thrown = errorOf([&] { DayColumn::read(table, 1); });
    DayColumn day;
    std::string error;
    EXPECT_EQ(DayColumn::tryRead(table, 1, day, error), c.error.empty()) << c.features << " " << c.attack;
    EXPECT_EQ(error, thrown) << c.features << " " << c.attack;
    EXPECT_EQ(day.id, 1);
  }
}

TEST_F(DaysTest, TheScriptedCriminalIsTheFirstLineWithAColon) {
  struct Case {
    const char* cell;
    std::optional<DayColumn::ScriptedCriminal> criminal;
  };
  const std::vector<Case> cases = {
      {"T:M-1-2-3-4-5-6", DayColumn::ScriptedCriminal{"T", "M-1-2-3-4-5-6"}},
      {"P:Q:R", DayColumn::ScriptedCriminal{"P:Q", "R"}},  // up to the last colon
      {":F-1", DayColumn::ScriptedCriminal{"", "F-1"}},
      {"T:", DayColumn::ScriptedCriminal{"T", ""}},
      {"plain words\n  A:F-2\nB:M-3", DayColumn::ScriptedCriminal{"A", "F-2"}},
      {"no colon", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    CsvTable table(std::string("DAY,1\nRULES,r\nCRIMFACE,\"") + c.cell + "\"\n");
    EXPECT_EQ(DayColumn::read(table, 1).criminal, c.criminal) << c.cell;
  }
}

TEST_F(DaysTest, DaysExistWhileTheirDescriptionIsNotEmpty) {
  EXPECT_EQ(Days::getNumDays(), 4);
  EXPECT_TRUE(Days::hasDay(4));
  EXPECT_FALSE(Days::hasDay(5));
  EXPECT_FALSE(Days::hasDay(0));
  EXPECT_FALSE(Days::hasDay(77));
  EXPECT_EQ(Days::getNewsIds(1), (Strings{"N1", "N2"}));
  EXPECT_EQ(Days::getNewsIds(2), Strings{"N3"});
  EXPECT_TRUE(Days::getNewsIds(9).empty());
  EXPECT_EQ(Days::getNightMessages(1), (Strings{"msg_a", "msg_b"}));
  EXPECT_TRUE(Days::getNightMessages(2).empty());

  Days::loadTexts(tableOfDays(30), "DAY");
  EXPECT_EQ(Days::getNumDays(), 30);
  EXPECT_FALSE(Days::hasDay(31));
  // No more than 100 days count, however many the table has.
  Days::loadTexts(tableOfDays(100), "DAY");
  EXPECT_EQ(Days::getNumDays(), 100);
  Days::loadTexts(tableOfDays(120), "DAY");
  EXPECT_EQ(Days::getNumDays(), 100);
  EXPECT_TRUE(Days::hasDay(120));
}

// The days a paper can be handed over: the days that list its giver,
// narrowed by "? Day/Id == N", less the days whose own part ends the
// script; the DEFAULT block and givers on no day give nothing.
TEST_F(DaysTest, APapersDaysAreTheDaysItsGiversScriptCanHandItOver) {
  Travelers::loadText(
      "DEFAULT\n\t+ TokenQuenna\n"
      "ENVOY_BRANNHOLT\n"
      "\t? Day/Id == 2\n\t\t> Intro-After\n\t\t\t\" Brannholt again.\n\t\tBREAK\n"
      "\t? Day/Id == 3\n\t\t+ TokenOstrelund\n\t\tBREAK\n"
      "\t? Day/Id == 4\n\t\tBREAK\n"
      "\t+ TokenSarvonne\n"
      "CORVANE_LENKA\n\t? Night/HaveNiece == 1\n\t\t+ TokenVelmora\n"
      "REFUGEE_DANICA\n\t+ TokenBolvenia\n",
      "Travelers.txt");
  Days::loadTexts(tableOfDays(6,
                              "TRAVELERS,ENVOY_BRANNHOLT,ENVOY_BRANNHOLT,ENVOY_BRANNHOLT,"
                              "\"ENVOY_BRANNHOLT\nCORVANE_LENKA\",ENVOY_BRANNHOLT,CORVANE_LENKA\n"),
                  "DAY");
  struct Case {
    const char* paper;
    std::vector<int32_t> days;
  };
  for (const Case& c :
       {Case{"TokenOstrelund", {3}}, Case{"TokenSarvonne", {1, 5}}, Case{"TokenVelmora", {4, 6}},
        Case{"TokenQuenna", {}}, Case{"TokenBolvenia", {}}, Case{"TokenDastrevia", {}}}) {
    EXPECT_EQ(Days::getDaysGivingPaper(c.paper), c.days) << c.paper;
  }
  Travelers::reset();
}

TEST_F(DaysTest, AnEntrantsDayIsTheFirstThatListsItAndNoneWhenNoDayDoes) {
  EXPECT_EQ(Days::getDayIdForTravelerId("P"), 1);
  EXPECT_EQ(Days::getDayIdForTravelerId("Q"), 1);
  EXPECT_EQ(Days::getDayIdForTravelerId("T"), 2);
  EXPECT_EQ(Days::getDayIdForTravelerId("BOSS_X"), 4);
  // Only the FILL entrant, nowhere, or a part of an id: no day, which is
  // not the same as any day number.
  EXPECT_EQ(Days::getDayIdForTravelerId("R"), std::nullopt);
  EXPECT_EQ(Days::getDayIdForTravelerId("nobody"), std::nullopt);
  EXPECT_EQ(Days::getDayIdForTravelerId("BOSS"), std::nullopt);
  // Day 100 is never looked at.
  std::string travelers = "TRAVELERS";
  for (int32_t n = 1; n <= 100; ++n) travelers += n == 100 ? ",LATE" : ",";
  Days::loadTexts(tableOfDays(100, travelers), "DAY");
  EXPECT_EQ(Days::getDayIdForTravelerId("LATE"), std::nullopt);
}

// The entrants' days are looked up in an index made once a table: it reads
// the cells as the day record does, and a new table gets a new one.
TEST_F(DaysTest, TheEntrantsDaysFollowTheTableTheyWereReadFrom) {
  EXPECT_EQ(Days::getDayIdForTravelerId("T"), 2);
  // Day 2 lacks a description and still counts; day 3 lists T twice, the
  // id "05" is no day, and a repeated column id reads its last column, as
  // a cell does.
  Days::loadTexts(
      "DAY,1,2,3,4,05,4,6\n"
      "DESC,a,,c,d,e,f,g\n"
      "RULES,+r\n"
      "TRAVELERS,A,\" B \n\n C\",\"T\nT\",D,E,F,\"A\nE\"\n",
      "DAY");
  struct Case {
    const char* id;
    std::optional<int32_t> day;
  };
  for (const Case& c : {Case{"A", 1}, Case{"B", 2}, Case{"C", 2}, Case{"T", 3}, Case{"D", std::nullopt},
                        Case{"F", 4}, Case{"E", 6}, Case{" B", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(Days::getDayIdForTravelerId(c.id), c.day) << c.id;
  }
  EXPECT_EQ(Days::getDayIdForTravelerId("P"), std::nullopt);
  // Read again, the old table's answers are gone.
  Days::loadTexts("DAY,1,2\nDESC,a,b\nRULES,+r\nTRAVELERS,,P\n", "DAY");
  EXPECT_EQ(Days::getDayIdForTravelerId("P"), 2);
  EXPECT_EQ(Days::getDayIdForTravelerId("A"), std::nullopt);
}

TEST_F(DaysTest, RulesAppearTogetherOnlyInOneDaysOwnCell) {
  EXPECT_TRUE(Days::debugGetRulesAppearTogether("ruleA", "ruleB"));
  EXPECT_TRUE(Days::debugGetRulesAppearTogether("-ruleA", "ruleC"));  // signs count
  // Day 2 keeps ruleB from day 1, but its own cell does not name it.
  EXPECT_FALSE(Days::debugGetRulesAppearTogether("ruleB", "ruleC"));
  EXPECT_FALSE(Days::debugGetRulesAppearTogether("ruleA", "nothing"));
}

TEST_F(DaysTest, EndlessCoursesAreColumnsOfTheirOwnTable) {
  const DayColumn ten = Days::getEndlessColumn(10);
  EXPECT_EQ(ten.fill, "W");
  EXPECT_EQ(ten.rules, Strings{"ruleE"});
  EXPECT_EQ(ten.bulletin0, "Course one");
  const DayColumn twenty = Days::getEndlessColumn(20);
  EXPECT_EQ(twenty.features, (Strings{"INSPECT", "DETAIN"}));
  EXPECT_EQ(twenty.rules, (Strings{"ruleE", "ruleF"}));
  // A course without a column reads empty cells; the accumulated rows hold
  // what every column adds.
  const DayColumn missing = Days::getEndlessColumn(7);
  EXPECT_EQ(missing.fill, "");
  EXPECT_EQ(missing.rules, (Strings{"ruleE", "ruleF"}));
  // The story's day 10 is not the endless course 10.
  EXPECT_FALSE(Days::hasDay(10));
  EXPECT_EQ(Days::getTable()->getCell("10", "FILL"), "");
  EXPECT_EQ(Days::getEndlessTable()->getCell("10", "FILL"), "W");
}

TEST_F(DaysTest, ATableThatReadsButLooksWrongIsReported) {
  EXPECT_TRUE(Days::getProblems().empty());
  Days::loadTexts("DAY,1,3,x\nDESC,a,b,c\nRULE,+r\nRULES,+r\nRULES,+s\n\nFILL,W\n", "DAY,5,5,2\nRULES,+r\n",
                  "Days.csv", "Endless.csv");
  EXPECT_EQ(Days::getProblems(),
            (Strings{"Days.csv:1: column 3 is \"3\", expected day 2\n  1 | DAY,1,3,x",
                     "Days.csv:1: column 4 is \"x\", expected day 4\n  1 | DAY,1,3,x",
                     "Days.csv:3: \"RULE\" is not a row of the day table\n  3 | RULE,+r",
                     "Days.csv:5: \"RULES\" comes twice; only the last is read\n  5 | RULES,+s",
                     "Endless.csv:1: column 3 is \"5\", expected a day number above 5\n  1 | DAY,5,5,2",
                     "Endless.csv:1: column 4 is \"2\", expected a day number above 5\n  1 | DAY,5,5,2"}));
  // The tables are read all the same: the last RULES row counts.
  EXPECT_EQ(Days::getColumn(1).rules, Strings{"s"});
}

// A slip in the story table's header or a row's name does not stop the
// table from reading, but the days after a gap are never played and a
// misspelt row is never read: each is told once, at its line (and first
// among what would stop the story: DayTableCheckTest, StartUpDataTest).
TEST_F(DaysTest, AColumnOrRowTheStoryWouldLoseIsToldAtItsLine) {
  struct Case {
    std::string header;
    std::string extraRow;
    Strings problems;
  };
  const std::vector<Case> cases = {
      // Day 3 numbered 30: the story would end after day 2.
      {"DAY,1,2,30,4,5", "", {"Days.csv:1: column 4 is \"30\", expected day 3\n  1 | DAY,1,2,30,4,5"}},
      // Day 3 left out, day 2 given twice.
      {"DAY,1,2,4,5", "", {"Days.csv:1: column 4 is \"4\", expected day 3\n  1 | DAY,1,2,4,5"}},
      {"DAY,1,2,2,3", "", {"Days.csv:1: column 4 is \"2\", expected day 3\n  1 | DAY,1,2,2,3"}},
      // The largest number a column can hold, and one above it: the day
      // after it is counted wide, not wrapped round.
      {"DAY,2147483647,1",
       "",
       {"Days.csv:1: column 2 is \"2147483647\", expected day 1\n  1 | DAY,2147483647,1",
        "Days.csv:1: column 3 is \"1\", expected day 2147483648\n  1 | DAY,2147483647,1"}},
      {"DAY,1,99999999999",
       "",
       {"Days.csv:1: column 3 is \"99999999999\", expected day 2\n  1 | DAY,1,99999999999"}},
      // The night events' row misspelt: no night would have its events.
      {"DAY,1,2",
       "NIGHTEVENT,EV1,EV1\n",
       {"Days.csv:4: \"NIGHTEVENT\" is not a row of the day table\n  4 | NIGHTEVENT,EV1,EV1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header + " " + c.extraRow);
    Days::loadTexts(c.header + "\nDESC,a,b,c,d,e\nRULES,+r\n" + c.extraRow, "DAY,1\nRULES,+r\n", "Days.csv",
                    "E.csv");
    EXPECT_EQ(Days::getProblems(), c.problems);
  }
  // The endless table's day numbers may skip, up to the largest.
  Days::loadTexts(tableOfDays(2), "DAY,1,7,2147483647\nRULES,+r\n", "Days.csv", "E.csv");
  EXPECT_EQ(Days::getProblems(), Strings{});
}

TEST_F(DaysTest, AFileThatDoesNotReadFailsWithItsNameAndKeepsTheTables) {
  EXPECT_EQ(errorOf([] { Days::loadTexts("DAY,1\nDESC,\"open\n", "DAY", "Days.csv", "Endless.csv"); }),
            "Days.csv:2: Unclosed quote from open\n\n  2 | open");
  EXPECT_EQ(errorOf([] { Days::loadTexts("DAY,1\n", "DAY,\"1", "Days.csv", "Endless.csv"); }),
            "Endless.csv:1: Unclosed quote from 1\n  1 | 1");
  EXPECT_EQ(Days::getNumDays(), 4);
}

// The game reads both tables through the language-pack path, on the first
// query, and again after a change of language.
class DaysImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loc::Importer::init();
    Art::loadBytes(Art::pack({{Days::kPath, bytesOf(fixtureText("days/Days.csv"))},
                              {Days::kEndlessPath, bytesOf(fixtureText("days/Endless.csv"))}}),
                   "test Art.dat");
  }
};

TEST_F(DaysImportTest, TheFirstQueryLoadsBothTablesAndRegistersForReloads) {
  EXPECT_EQ(loc::Importer::countLoadFuncs(), 0u);
  EXPECT_EQ(Days::getNumDays(), 4);
  EXPECT_EQ(Days::getEndlessColumn(20).fill, "W");
  EXPECT_EQ(loc::Importer::countLoadFuncs(), 1u);
  EXPECT_EQ(Days::getColumn(2).bulletin1, "Page two");
}

// A change of language reads the tables and the night events again, with
// the pack's translations in them; what was handed out before stays.
TEST_F(DaysImportTest, AChangeOfLanguageReadsTheFilesAgainTranslated) {
  TempFolder folder;
  loc::Importer::setLocDir(folder.path() + "/");
  kit::Files::writeBytes(folder / "de.zip", loctest::makeZip({{"data/Loc.csv",
                                                               "context,english,translation\n"
                                                               "bulletin:2B,Page two,Seite zwei\n"
                                                               "night:GIFT,A gift,Ein Geschenk\n"},
                                                              {"data/LocVersion.txt", "1\n"}}));
  Art::loadBytes(Art::pack({{Days::kPath, bytesOf(fixtureText("days/Days.csv"))},
                            {Days::kEndlessPath, bytesOf(fixtureText("days/Endless.csv"))},
                            {Nights::kPath, bytesOf(fixtureText("days/Nights.txt"))}}),
                 "test Art.dat");
  const DayColumn before = Days::getColumn(2);
  const night::EventPtr gift = Nights::findEvent("GIFT");
  loc::Importer::load("de");
  EXPECT_EQ(Days::getColumn(2).bulletin1, "Seite zwei");
  EXPECT_EQ(Days::getColumn(2).bulletin0, "Page one");
  EXPECT_EQ((*Nights::findEvent("GIFT")->ops)[0]->text(), "Ein Geschenk | -5 | NO");
  EXPECT_EQ(before.bulletin1, "Page two");
  EXPECT_EQ((*gift->ops)[0]->text(), "A gift | -5 | NO");
  loc::Importer::load("en");
  EXPECT_EQ(Days::getColumn(2).bulletin1, "Page two");
  Nights::reset();
  loc::Importer::setLocDir("");
}

TEST_F(DaysImportTest, AMissingFileFailsTheFirstQuery) {
  Art::loadBytes(Art::pack({{Days::kPath, bytesOf(fixtureText("days/Days.csv"))}}), "test Art.dat");
  EXPECT_NE(errorOf([] { Days::getNumDays(); }).find(Days::kEndlessPath), std::string::npos);
}

}  // namespace
}  // namespace data

namespace {

TEST(DayEnumsTest, EveryValueReadsBackFromItsName) {
  for (int32_t i = 0; i < kNumFeatures; ++i) {
    const auto feature = static_cast<Feature>(i);
    EXPECT_EQ(featureFromName(featureName(feature)), feature) << i;
  }
  for (int32_t i = 0; i < kNumAttacks; ++i) {
    const auto attack = static_cast<Attack>(i);
    EXPECT_EQ(attackFromName(attackName(attack)), attack) << i;
  }
  EXPECT_EQ(featureName(Feature::KEEP_ESCAPE_PASSPORTS), "KEEP_ESCAPE_PASSPORTS");
  EXPECT_EQ(featureBit(Feature::HARDER), 1 << 13);
  EXPECT_EQ(attackName(Attack::TRUCK), "TRUCK");
  EXPECT_EQ(featureName(static_cast<Feature>(kNumFeatures)), "");
  EXPECT_EQ(attackFromName("truck"), std::nullopt);
  EXPECT_EQ(featureFromName(""), std::nullopt);
}

}  // namespace
