// The day record: each step of building a day from a fixture table, the
// run state (citations and their costs, detentions, confiscations, night
// events, news, tomorrow's visitor, the attack's outcome, the summary), the
// snapshot rule and the snapshot's round trip through the serialisation
// format.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calendar/DateSettings.h"
#include "core/CsvTable.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "data/Days.h"
#include "data/News.h"
#include "data/TravelerSpec.h"
#include "data/Travelers.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/Endless.h"
#include "entrants/News.h"
#include "entrants/TravelerName.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "persistence/stash/StashedDay.h"
#include "records/Citation.h"
#include "records/ConfiscatedPaper.h"
#include "support/DaySnapshotTypes.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"
#include "support/GamePack.h"

namespace {

using Strings = std::vector<std::string>;

// Each test starts from the same small world: the game pack and the texts, then the fixture's day
// tables, news and traveler scripts, a fixed random seed and a fresh game state. A test builds
// days with day(n) and reaches the run's facts through game(). A day reads those facts while it is
// constructed, so a test sets Game/ and Night/ facts before it asks for the day. What one day
// writes there reaches the days built after it.
class DayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    // These loads come after the pack, so the fixture's short table is the one in force: it ends
    // at day 6, and a test below relies on day 7 being absent.
    data::Days::loadTexts(fixtureText("days/DayTable.csv"), fixtureText("days/Endless.csv"), "DayTable.csv",
                          "Endless.csv");
    data::News::loadText(fixtureText("days/News.txt"), "News.txt");
    data::Travelers::loadText(fixtureText("days/DayScripts.txt"), "DayScripts.txt");
    // Building a day draws its random criminals, so the seed has to be set before a test asks for
    // its first day.
    Random::seed(26);
    // The fact game() returns belongs to this instance, so it must exist before any test body
    // runs; exact counts such as Game/NumCitations being 6 need it to start without earlier
    // totals.
    GameState::create();
  }

  booth::FactSet& game() { return *GameState::instance->facts; }
  // getDay gives null for a day outside the table. Throwing here makes the test fail with the
  // day's number instead of dereferencing null. Every call builds another Day, so a change made to
  // one result is not seen in the next unless it went through the game's facts.
  static std::shared_ptr<Day> day(int32_t n) {
    std::shared_ptr<Day> made = DayTables::getDay(n);
    if (!made) throw std::runtime_error("no day " + std::to_string(n));
    return made;
  }
};

std::string dateOf(const Day& day) { return day.date.toString(); }

TEST_F(DayTest, AStoryDayIsBuiltFromItsColumn) {
  const auto one = day(1);
  EXPECT_EQ(one->id, 1);
  EXPECT_EQ(dateOf(*one), "1982-11-23 00:00:00");
  EXPECT_EQ(one->title, "");
  // The scripted entrants, then FILL; the minimum counts the scripted ones.
  EXPECT_EQ(one->travelerIds, (Strings{"P", "Q", "R"}));
  EXPECT_EQ(one->minTravelers, 2);
  EXPECT_EQ(one->durationInMinutes, 7.5);
  EXPECT_EQ(one->waitingLineLength, 12);
  // The whole flag word is compared, so this also fails if a second feature is switched on by
  // mistake.
  EXPECT_EQ(one->featureFlags, featureBit(Feature::INSPECT));
  EXPECT_FALSE(one->confiscationId);
  EXPECT_EQ(one->attack, Attack::NONE);
  // 21 is 16 + 4 + 1, which sets bits 4, 2 and 0. That is why guard 4 is present and guard 1 is
  // not.
  EXPECT_EQ(one->guardFlags, 21);
  EXPECT_TRUE(one->hasGuard(4));
  EXPECT_FALSE(one->hasGuard(1));
  EXPECT_FALSE(one->hasLeftJailors);
  EXPECT_FALSE(one->hasBoss);
  EXPECT_EQ(one->friendlyGuard, FriendlyGuard::GUARDING);
  EXPECT_TRUE(one->get_hasFriendlyGuard());
  // "[NOTICE]" picks the notice template; the date in the player's format.
  EXPECT_EQ(one->bulletin, Strings{"1982.11.23\nNOTICE\n\nClose early"});
  // The empty entry between the two pages keeps its place in the list and is not dropped.
  EXPECT_EQ(one->extraBulletingPageIds, (Strings{"a", "", "b"}));
  // Rules are keyed by their position, counted from 0, and not by their own name.
  EXPECT_EQ(one->rules, (std::map<std::string, std::string>{{"Rule0", "ruleA"}, {"Rule1", "ruleB"}}));
  EXPECT_TRUE(one->hasRule("ruleB"));
  // "rule" is the beginning of both rules in force, so this shows that hasRule compares the whole
  // name.
  EXPECT_FALSE(one->hasRule("rule"));
  EXPECT_EQ(one->nightEventIds, Strings{"EV1"});
  EXPECT_EQ(one->extraPaperIds, Strings{"Map"});
  EXPECT_FALSE(one->openRulebookPage);
  EXPECT_FALSE(one->testingTraveler);
  EXPECT_FALSE(one->endless);
  // The newspaper of the day: FULL's five articles and two fillers.
  ASSERT_TRUE(one->news);
  EXPECT_EQ(one->news->articles.size(), 7u);
  // Three random criminals (the CRIMFACE cell has no colon).
  ASSERT_EQ(one->criminals.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(one->criminals[static_cast<size_t>(i)]->index, i);
    EXPECT_FALSE(one->criminals[static_cast<size_t>(i)]->forTravelerId);
    EXPECT_FALSE(one->criminals[static_cast<size_t>(i)]->used);
  }
  // The day's own facts, and nothing else.
  EXPECT_EQ(one->facts->size(), 3u);
  // These list facts put a semicolon after each entry, the last one included.
  EXPECT_EQ(one->facts->getValueText("Day/Rules"), "ruleA;ruleB;");
  EXPECT_EQ(one->facts->getValueText("Day/Id"), "1");
  EXPECT_EQ(one->facts->getValueText("Day/Features"), "INSPECT;");
  // Run state starts empty.
  EXPECT_EQ(one->numMadeTravelers, 0);
  EXPECT_EQ(one->attackResult, AttackResult::NONE());
  EXPECT_TRUE(one->citations.empty());
}

TEST_F(DayTest, FillConfiscationBulletinPagesAndAScriptedCriminal) {
  // The touch setting must be made before the day is built, since the list of bulletin pages, with
  // the touch lesson in it, is settled by the time day(2) returns.
  ScreenSettings::setTouch(true, false);
  const auto two = day(2);
  // No scripted entrants: FILL alone, and the minimum is a hundred.
  EXPECT_EQ(two->travelerIds, Strings{"X"});
  EXPECT_EQ(two->minTravelers, 100);
  // An empty DURATION is the default shift, not NaN.
  EXPECT_EQ(two->durationInMinutes, Day::kDefaultDurationInMinutes);
  EXPECT_TRUE(two->hasFeature(Feature::FILER));
  EXPECT_TRUE(two->hasFeature(Feature::CRIMINALS));
  EXPECT_EQ(two->confiscationId, "Guns & Ammo");
  EXPECT_EQ(two->attack, Attack::BIKE);
  EXPECT_TRUE(two->hasLeftJailors);
  EXPECT_EQ(two->guardFlags, 0);  // 5 and 9 are no guards
  EXPECT_EQ(two->friendlyGuard, FriendlyGuard::NONE);
  // Without the notice template the date and a blank line are simply put before the first page;
  // the second page gets no date.
  EXPECT_EQ(two->bulletin, (Strings{"1982.11.24\n\nPage one", "Page two"}));
  // The touch lesson after the correlation lesson; the criminals' page.
  EXPECT_EQ(two->extraBulletingPageIds, (Strings{"correlatetut", "touchtut", "criminals"}));
  // "-ruleA" and a plain "ruleC".
  EXPECT_EQ(two->rules, (std::map<std::string, std::string>{{"Rule0", "ruleB"}, {"Rule1", "ruleC"}}));
  EXPECT_EQ(two->facts->getValueText("Day/Features"), "INSPECT;FILER;CRIMINALS;");
  // The scripted criminal takes place 0 and the random ones fill the places behind it, so the
  // total stays at three with or without a script.
  ASSERT_EQ(two->criminals.size(), 3u);
  EXPECT_EQ(two->criminals[0]->forTravelerId, "T");
  EXPECT_EQ(two->criminals[0]->faceSpec.toString(), "M-3-17-5-12-2-9");
  EXPECT_EQ(two->criminals[1]->index, 1);
  EXPECT_FALSE(two->criminals[1]->forTravelerId);
  EXPECT_EQ(two->criminals[2]->index, 2);

  // FILER is gone the next day, and so is the plain CRIMINALS.
  const auto three = day(3);
  EXPECT_FALSE(three->hasFeature(Feature::FILER));
  EXPECT_FALSE(three->hasFeature(Feature::CRIMINALS));
  EXPECT_TRUE(three->hasFeature(Feature::KEEP_ESCAPE_PASSPORTS));
  // This goes together with the missing FILER above: the constructor refuses a day that has one
  // without the other.
  EXPECT_FALSE(three->confiscationId);
  // ruleB stays in force from day to day, while ruleC, written without a plus on day 2, held for
  // that day alone.
  EXPECT_EQ(three->rules, (std::map<std::string, std::string>{{"Rule0", "ruleB"}}));
  EXPECT_TRUE(three->getFirstTravelerIsSecretPolice());
  EXPECT_EQ(three->friendlyGuard, FriendlyGuard::GUARDING);

  // A suicide bomber day needs far more entrants than a shift holds.
  EXPECT_EQ(day(4)->minTravelers, Day::kMinTravelersSuicideBomber);
  EXPECT_EQ(day(4)->friendlyGuard, FriendlyGuard::CHAT);
  EXPECT_TRUE(day(5)->hasBoss);
  EXPECT_EQ(day(5)->friendlyGuard, FriendlyGuard::NONE);
}

// A story day's date follows from its number: day n is n - 1 days after 1982-11-23. Day 39 is 38
// days on, 7 to the end of November and 31 more to 1982-12-31, so day 40 crosses into the new
// year.
TEST_F(DayTest, DatesOfStoryAndEndlessDays) {
  // One column is enough for all the story days tried here, because a rule added with a plus
  // carries over to later days. Without a rule in force the constructor would throw.
  const CsvTable table("DAY,1\nRULES,+r\n");
  for (const auto& [n, expected] : std::vector<std::pair<int32_t, std::string>>{
           {1, "1982-11-23"}, {10, "1982-12-02"}, {39, "1982-12-31"}, {40, "1983-01-01"}}) {
    EXPECT_EQ(Day(n, table).date.toString().substr(0, 10), expected) << n;
  }
  auto run = std::make_shared<endless::Endless>(
      std::make_shared<endless::Course>(endless::Course{"c", "C", 1}), std::make_shared<endless::Style>());
  // Endless days count from a start of their own, so endless day 1 is the first of January 1983
  // and not the first story day.
  EXPECT_EQ(Day(1, table, run).date.toString().substr(0, 10), "1983-01-01");
}

TEST_F(DayTest, TheGamesFactsBookVisitorsKillTheGuardAndAddPapers) {
  // The number in a Game/Visitor fact is the day of the visit itself.
  game().setValueText("Game/Visitor6", "BOSS_V");
  // The number here is the night before the day that gets the papers: night 5 supplies day 6. The
  // entries are separated by semicolons.
  game().setValueText("Night/Ririru5", "Letter;Coin");
  const auto six = day(6);
  // The visitor comes first; the minimum is unchanged, and the boss test
  // looks at the visitor.
  EXPECT_EQ(six->travelerIds, (Strings{"BOSS_V", "P", "R"}));
  EXPECT_EQ(six->minTravelers, 1);
  EXPECT_TRUE(six->hasBoss);
  EXPECT_EQ(six->friendlyGuard, FriendlyGuard::GUARDING);
  EXPECT_EQ(six->extraPaperIds, (Strings{"Letter", "Coin"}));

  // Booked by the day before, the friendly guard no longer opens day 4.
  game().setValueText("Game/Visitor4", "P");
  EXPECT_EQ(day(4)->travelerIds, (Strings{"P", "FRIENDLY_GUARD_B", "R"}));
  EXPECT_EQ(day(4)->friendlyGuard, FriendlyGuard::GUARDING);

  // The death is written to the game's facts, which a day looks at while it is built. The day
  // already in hand therefore keeps its state, and the days built below see the guard dead.
  six->killFriendlyGuard();
  EXPECT_EQ(six->friendlyGuard, FriendlyGuard::GUARDING);  // today stays
  EXPECT_EQ(game().getValueText("Game/FriendlyGuardDead"), "YES");
  // This puts the guard back at the head of day 4, which would otherwise give CHAT, so the loop
  // also shows that his death outranks his place in the line.
  game().setValueText("Game/Visitor4", "FRIENDLY_GUARD_B");
  for (int32_t n : {1, 4, 6}) {
    EXPECT_EQ(day(n)->friendlyGuard, FriendlyGuard::DEAD) << n;
    EXPECT_FALSE(day(n)->get_hasFriendlyGuard()) << n;
  }

  const auto four = day(4);
  four->addTomorrowVisitor("Q");
  four->addTomorrowVisitor("P");  // replaces the first booking
  EXPECT_EQ(game().getValueText("Game/Visitor5"), "P");
  EXPECT_EQ(day(5)->travelerIds, (Strings{"P", "BOSS_C", "R"}));
  // The boss is still among the entrants but second, behind the booked visitor, and the test for a
  // boss looks at the first entrant.
  EXPECT_FALSE(day(5)->hasBoss);
}

// Days are also built just to be looked at or to be restored into, so the statistic of the
// furthest story day is written by enter() and not by the constructor. It keeps the highest
// number: 3, then 2, leaves 3.
TEST_F(DayTest, BuildingADayChangesNoStatisticEnteringItDoes) {
  const auto three = day(3);
  EXPECT_FALSE(game().has("Game/Stat/Day"));
  three->enter();
  EXPECT_EQ(game().getValueInt("Game/Stat/Day"), 3);
  day(2)->enter();  // never lowered
  EXPECT_EQ(game().getValueInt("Game/Stat/Day"), 3);
  // An endless day counts no story day.
  auto run = std::make_shared<endless::Endless>(
      std::make_shared<endless::Course>(endless::Course{"c", "C", 20}), std::make_shared<endless::Style>());
  // The course's day, 20, is higher than 3, so the statistic would have moved if endless days were
  // counted.
  DayTables::getEndlessDay(run)->enter();
  EXPECT_EQ(game().getValueInt("Game/Stat/Day"), 3);
}

// The constructor throws instead of handing out a day that breaks its rules: FILER and a
// confiscation come together or not at all, at least one rule is in force, and feature and attack
// names are known ones. A rule added and removed in the same cell counts as no rule.
TEST_F(DayTest, MalformedColumnsStopTheConstruction) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"DAY,1\nFEATURES,FILER\nRULES,r\n", "FILER feature does not match confiscationId: Day 1"},
      {"DAY,1\nCONFISCATE,Guns\nRULES,r\n", "FILER feature does not match confiscationId: Day 1"},
      {"DAY,1\nRULES,\n", "No rules for day: 1"},
      {"DAY,1\nRULES,\"+r\n-r\"\n", "No rules for day: 1"},
      {"DAY,1\nFEATURES,INSPECTS\nRULES,r\n", "No feature named \"INSPECTS\" (FEATURES of day 1)"},
      {"DAY,1\nATTACK,TANK\nRULES,r\n", "No attack named \"TANK\" (ATTACK of day 1)"},
  };
  for (const auto& [text, error] : cases) {
    const CsvTable table(text);
    EXPECT_EQ(errorOf([&] { Day(1, table); }), error) << text;
  }
}

TEST_F(DayTest, EntrantsAreMadeInTurnAndTheLastOneAgainAndAgain) {
  const auto one = day(1);
  Strings nations;
  // Each call takes the next id and raises the counter, and past the end the last id is used
  // again: the five calls take places 0, 1, 2, 2 and 2 of P, Q, R.
  for (int32_t i = 0; i < 5; ++i) nations.push_back(one->makeTravelerSpec()->vars.at("nation"));
  EXPECT_EQ(nations, (Strings{"Velmora", "Yelvaria", "Ostrelund", "Ostrelund", "Ostrelund"}));
  // The counter goes on past the length of the list, so it tells how many entrants were made and
  // is not itself a valid index.
  EXPECT_EQ(one->numMadeTravelers, 5);

  one->makeTravelerTest({"X"});
  EXPECT_TRUE(one->testingTraveler);
  // Five entrants have been made by now, yet the single test entrant is next: a list of one gives
  // the same id whatever the counter says.
  EXPECT_EQ(one->getNextTravelerId(), "X");

  // One rule is all a day needs to be constructed, so a day without entrants can exist. Asking for
  // the next id then gives an empty result, and making an entrant is what throws.
  const CsvTable empty("DAY,1\nRULES,r\n");
  Day none(1, empty);
  EXPECT_FALSE(none.getNextTravelerId());
  EXPECT_FALSE(none.getNextTravelerIsChattyPrisonGuard());
  EXPECT_EQ(errorOf([&] { none.makeTravelerSpec(); }), "Day 1 has no entrants");
}

TEST_F(DayTest, CitationsCostNothingTwiceThenMoreAndMore) {
  const auto one = day(1);
  struct Expected {
    booth::CitationType type;
    int32_t cost;
    std::string penaltyMessage;
  };
  const std::vector<Expected> expected = {
      {booth::CitationType::WARNING, 0, "Warning. No penalty."},
      {booth::CitationType::LASTWARNING, 0, "Last warning. No penalty."},
      {booth::CitationType::PENALTY, 5, "Penalty: $5 deducted."},
      {booth::CitationType::PENALTY, 5, "Penalty: $5 deducted."},
      {booth::CitationType::PENALTY, 10, "Penalty: $10 deducted."},
      {booth::CitationType::PENALTY, 15, "Penalty: $15 deducted."},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    // The type and cost depend on how many citations the day already has: two warnings are free,
    // the third and fourth cost 5, and each one after that costs 5 more than the one before.
    const auto citation = one->addCitation("Wrong " + std::to_string(i));
    EXPECT_EQ(citation->type, expected[i].type) << i;
    EXPECT_EQ(citation->penaltyCost, expected[i].cost) << i;
    EXPECT_EQ(citation->penaltyMessage, expected[i].penaltyMessage) << i;
    EXPECT_EQ(citation->message, "Wrong " + std::to_string(i));
  }
  EXPECT_EQ(one->get_numCitations(), 6);
  // The two warnings are citations but not penalties, which leaves 4 of the 6; their costs are 5 +
  // 5 + 10 + 15 = 35.
  EXPECT_EQ(one->get_numPenalties(), 4);
  EXPECT_EQ(one->get_penaltyCost(), 35);
  EXPECT_EQ(game().getValueInt("Game/NumCitations"), 6);
  // Costs of a damaged snapshot past the Int range add up to its end, not
  // around it.
  const auto costly = day(2);
  // The citations are pushed straight into the list because addCitation works out the cost itself.
  // The true sum is 6442450941, three times what an int32_t holds.
  for (int i = 0; i < 3; ++i)
    costly->citations.push_back(
        std::make_shared<booth::Citation>(booth::CitationType::PENALTY, "m", 2147483647));
  EXPECT_EQ(costly->get_penaltyCost(), 2147483647);

  // A citation made without a cost is one made with 0.
  const booth::Citation plain(booth::CitationType::WARNING, "m");
  const booth::Citation zero(booth::CitationType::WARNING, "m", 0);
  EXPECT_EQ(plain.serialFields(), zero.serialFields());
}

TEST_F(DayTest, DetainsConfiscationsNightEventsAndNews) {
  const auto three = day(3);
  three->addDetain();
  three->addDetain();
  // A detention is counted twice, on the day for its own summary and in the game's facts for the
  // whole run.
  EXPECT_EQ(three->numDetains, 2);
  EXPECT_EQ(game().getValueInt("Game/NumDetains"), 2);

  // The constructor's arguments: id, title, original, envelope, nation.
  const auto passport = std::make_shared<booth::ConfiscatedPaper>("Passport-Ana-Ek-Yelvaria", "Passport",
                                                                  "Passport", "FilerEnvelope", "Yelvaria");
  EXPECT_EQ(passport->originalPaperIdWithIndex, "Passport");
  EXPECT_EQ(passport->envelopePaperIdWithIndex, "FilerEnvelope");
  const auto other = std::make_shared<booth::ConfiscatedPaper>("Passport-Bo-Li-Quenna", "Passport",
                                                               "Passport", "FilerEnvelope_1", "Quenna");
  three->addConfiscatedPaper(passport);
  three->addConfiscatedPaper(other);
  // Ids stand in the order in which the papers were added. Unlike Day/Rules, this list has no
  // semicolon after its last entry.
  EXPECT_EQ(three->facts->getValueText("Day/Confiscated"), "Passport-Ana-Ek-Yelvaria;Passport-Bo-Li-Quenna");
  // The lookup goes by the envelope's id, index included, which is what tells two confiscated
  // passports apart. An envelope that holds nothing gives an empty text and no error.
  EXPECT_EQ(three->findConfiscatedIdForPaperIdWithIndex("FilerEnvelope_1"), "Passport-Bo-Li-Quenna");
  EXPECT_EQ(three->findConfiscatedIdForPaperIdWithIndex("FilerEnvelope_2"), "");

  Strings events;
  Strings news;
  // The two callbacks stand in for the day's listeners, so that the test can compare what was
  // stored with what was announced.
  three->whenAddNightEvent = [&](const std::string& id) { events.push_back(id); };
  three->whenAddNews = [&](const std::string& id) { news.push_back(id); };
  three->addNightEvent("EV2");  // the table's own
  three->addNightEvent("EV3");
  three->addNightEvent("EV3");
  EXPECT_EQ(three->nightEventIds, (Strings{"EV1", "EV2", "EV3"}));
  // An event the day already has is neither stored again nor announced: EV2 came with the table,
  // and EV3 is told the first time only.
  EXPECT_EQ(events, Strings{"EV3"});
  three->addTravelerNews("ROE_REPORT");
  three->addTravelerNews("ROE_REPORT");
  EXPECT_EQ(game().getValueText(News::getStorageFactPath(3)), "ROE_REPORT");
  // News differs from night events here: the stored fact holds the id once, but the callback runs
  // on each call.
  EXPECT_EQ(news, (Strings{"ROE_REPORT", "ROE_REPORT"}));
}

// A result replaces the present one only if its rank is higher. SOLVED ranks below HIT_GUARD and
// HIT_TARGET above it, and the true or false inside a result plays no part in the rank.
TEST_F(DayTest, TheAttackResultKeepsTheHighestRanked) {
  const auto two = day(2);
  two->setAttackResultWithPriority(AttackResult::HIT_GUARD(true));
  two->setAttackResultWithPriority(AttackResult::SOLVED());
  EXPECT_EQ(two->attackResult, AttackResult::HIT_GUARD(true));
  two->setAttackResultWithPriority(AttackResult::HIT_GUARD(false));  // equal rank keeps the first
  EXPECT_EQ(two->attackResult, AttackResult::HIT_GUARD(true));
  two->setAttackResultWithPriority(AttackResult::HIT_TARGET(false));
  EXPECT_EQ(two->attackResult, AttackResult::HIT_TARGET(false));
  EXPECT_EQ(two->attackResult.toString(), "HIT_TARGET(false)");
}

TEST_F(DayTest, TheSummaryHoldsItsOwnCopiesAndCountsEscapePassports) {
  const auto yelvarian = [](const std::string& original, const std::string& nation) {
    return std::make_shared<booth::ConfiscatedPaper>("id", "t", original, "FilerEnvelope", nation);
  };
  // Day 3 has the KEEP_ESCAPE_PASSPORTS feature and day 1 does not, so the same papers count on
  // one day and not on the other.
  for (int32_t n : {1, 3}) {
    const auto d = day(n);
    d->addConfiscatedPaper(yelvarian("Passport", "Yelvaria"));
    // Of the four papers, two count as escape passports, the first and the last. This one is
    // Yelvarian, but its original id is "Passport_1" and not "Passport"; the next has the right id
    // but another nation.
    d->addConfiscatedPaper(yelvarian("Passport_1", "Yelvaria"));
    d->addConfiscatedPaper(yelvarian("Passport", "Quenna"));
    d->addConfiscatedPaper(yelvarian("Passport", "Yelvaria"));
    d->addCitation("a");
    d->addCitation("b");
    // The third citation is the first with a cost, so the summary shows one penalty of 5.
    d->addCitation("c");
    d->numProcessedTravelersPaid = 4;
    d->numProcessedTravelersUnpaid = 1;
    d->bribeMoney = 20;
    d->tokenIds.push_back("Yelvaria");
    const Summary summary = d->getSummary();
    EXPECT_EQ(summary.id, n);
    EXPECT_EQ(summary.numProcessedTravelersPaid, 4);
    EXPECT_EQ(summary.numProcessedTravelersUnpaid, 1);
    EXPECT_EQ(summary.numPenalties, 1);
    EXPECT_EQ(summary.penaltyCost, 5);
    EXPECT_EQ(summary.bribeMoney, 20);
    EXPECT_EQ(summary.keepEscapePassports, n == 3);
    EXPECT_EQ(summary.numEscapePassports, n == 3 ? 2 : 0);
    // The day goes on; the summary does not change with it.
    d->addNightEvent("LATE");
    d->tokenIds.push_back("Quenna");
    EXPECT_EQ(summary.tokenIds, Strings{"Yelvaria"});
    // The event added after the summary was taken is missing here, which leaves the events of the
    // day's own column.
    EXPECT_EQ(summary.nightEventIds, n == 3 ? (Strings{"EV1", "EV2"}) : Strings{"EV1"});
  }
}

// A story day can be stashed once an entrant has been made. If its first entrant is a special one,
// it must wait for the second, so that the special scene is not the point a run resumes from.
TEST_F(DayTest, WhenADayMayBeStashed) {
  struct Case {
    int32_t day;
    bool afterFirst;
    bool afterSecond;
  };
  // 1 ordinary, 3 secret police first, 4 the chatting friendly guard, 5 the boss.
  for (const Case& c :
       std::vector<Case>{{1, true, true}, {3, false, true}, {4, false, true}, {5, false, true}}) {
    const auto d = day(c.day);
    EXPECT_FALSE(d->get_canStash()) << c.day;
    d->numMadeTravelers = 1;
    EXPECT_EQ(d->get_canStash(), c.afterFirst) << c.day;
    d->numMadeTravelers = 2;
    EXPECT_EQ(d->get_canStash(), c.afterSecond) << c.day;
  }
  auto run = std::make_shared<endless::Endless>(
      std::make_shared<endless::Course>(endless::Course{"c", "C", 10}), std::make_shared<endless::Style>());
  const auto endlessDay = DayTables::getEndlessDay(run);
  endlessDay->numMadeTravelers = 5;
  // The count of entrants does not matter for an endless day: it is refused even with five made.
  EXPECT_FALSE(endlessDay->get_canStash());
}

TEST_F(DayTest, ARunIsStashedThroughTheSerialFormatAndResumedOnARebuiltDay) {
  const auto played = day(2);
  played->makeTravelerSpec();
  played->makeTravelerSpec();
  played->addDetain();
  played->numProcessedTravelersPaid = 1;
  played->numProcessedTravelersUnpaid = 1;
  played->setAttackResultWithPriority(AttackResult::HIT_INNOCENT(true));
  played->hadBomber = true;
  played->numGuardsLost = 3;
  played->runnerGotThrough = true;
  played->attackerHitByRifle = true;
  played->numAttackersDown = 2;
  played->markedManGotThrough = true;
  played->bribeMoney = 15;
  played->tokenIds = {"Quenna"};
  played->addNightEvent("EV9");
  played->addCitation("Entrant had no passport.\nEntry slip expired.");
  played->addConfiscatedPaper(
      std::make_shared<booth::ConfiscatedPaper>("Gun-Ana-Ek", "Gun", "Gun", "FilerEnvelope", "Quenna"));
  // Criminal 1 is one of the random ones, so both its face and this mark have to come from the
  // snapshot.
  played->criminals[1]->used = true;
  // Facts with a name, a date and a display text.
  auto name = std::make_shared<booth::TravelerName>(false, "Ana", "Ek");
  played->facts->set("Day/Name", booth::FactValue::makeName("EK, ANA", name));
  auto birth = std::make_shared<altdate::Gregorian>();
  // Months are counted from 0 here: 4 is May, and the date reads 1950-05-17 after the round trip.
  birth->set(false, nullptr, 1950, 4, 17);
  played->facts->set("Day/Born", booth::FactValue::makeDate("1950.05.17", birth));
  played->facts->set("Day/Shown", booth::FactValue::makeText(std::string("x"), std::string("X shown")));
  // A one-off id travels with its article (no filler has these words, so
  // only the snapshot can tell it).
  played->news->articles[0].onceId = "OddOne";

  // The registry lists the classes the reader may build from a text; an unregistered name makes it
  // throw, as the test of damaged texts shows.
  const kit::SerialRegistry registry = daySnapshotTypes();
  const std::string text = kit::Serializer::run(kit::SerialValue::instance(played->makeStash()));
  EXPECT_NE(text.find("stash.StashedDay"), std::string::npos);
  EXPECT_NE(text.find("booth.FactSet"), std::string::npos);
  const auto stashed = kit::Unserializer::run(text, registry).asInstanceOf<stash::StashedDay>();

  // The day is rebuilt from the table (new random criminals and paper)
  // and takes the run back, with the criminals and the paper of before.
  Random::seed(99);
  const auto resumed = day(2);
  // Another seed gives the rebuilt day other random faces. Without this difference the comparison
  // of faces after the restore would pass even if nothing had been taken back.
  EXPECT_NE(resumed->criminals[1]->faceSpec, played->criminals[1]->faceSpec);
  ASSERT_TRUE(resumed->restoreFromStash(*stashed));
  EXPECT_EQ(resumed->numMadeTravelers, 2);
  EXPECT_EQ(resumed->numDetains, 1);
  EXPECT_EQ(resumed->numProcessedTravelersPaid, 1);
  EXPECT_EQ(resumed->numProcessedTravelersUnpaid, 1);
  EXPECT_EQ(resumed->attackResult, AttackResult::HIT_INNOCENT(true));
  EXPECT_TRUE(resumed->hadBomber);
  // This flag and attackerHitByTranq were not set on the played day. They are checked beside their
  // set neighbours to catch a value restored into the wrong field.
  EXPECT_FALSE(resumed->hadPoisoning);
  EXPECT_EQ(resumed->numGuardsLost, 3);
  EXPECT_TRUE(resumed->runnerGotThrough);
  EXPECT_FALSE(resumed->attackerHitByTranq);
  EXPECT_TRUE(resumed->attackerHitByRifle);
  EXPECT_EQ(resumed->numAttackersDown, 2);
  EXPECT_TRUE(resumed->markedManGotThrough);
  EXPECT_EQ(resumed->bribeMoney, 15);
  EXPECT_EQ(resumed->tokenIds, Strings{"Quenna"});
  EXPECT_EQ(resumed->nightEventIds, Strings{"EV9"});
  ASSERT_EQ(resumed->citations.size(), 1u);
  // The restored citation is another object, so the contents are compared through the serial
  // fields and not the pointers.
  EXPECT_EQ(resumed->citations[0]->serialFields(), played->citations[0]->serialFields());
  ASSERT_EQ(resumed->confiscatedRerivi.size(), 1u);
  EXPECT_EQ(resumed->confiscatedRerivi[0]->serialFields(), played->confiscatedRerivi[0]->serialFields());
  EXPECT_EQ(resumed->facts->toXmlString(), played->facts->toXmlString());
  // The name, the date and the display text are looked at one by one, to see that they come back
  // as values of their own kind and not just as text.
  const auto resumedName = resumed->facts->getValue("Day/Name")->name();
  ASSERT_TRUE(resumedName);
  EXPECT_EQ(resumedName->first, "Ana");
  EXPECT_EQ(resumedName->last, "Ek");
  EXPECT_FALSE(resumedName->male);
  const auto resumedBirth = resumed->facts->getValue("Day/Born")->date();
  ASSERT_TRUE(resumedBirth);
  EXPECT_EQ(resumedBirth->toString(), "1950-05-17");
  EXPECT_EQ(resumed->facts->getValue("Day/Shown")->localizedText(), "X shown");
  ASSERT_EQ(resumed->criminals.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(resumed->criminals[i]->faceSpec, played->criminals[i]->faceSpec) << i;
    EXPECT_EQ(resumed->criminals[i]->forTravelerId, played->criminals[i]->forTravelerId) << i;
    EXPECT_EQ(resumed->criminals[i]->used, i == 1) << i;
  }
  ASSERT_EQ(resumed->news->articles.size(), played->news->articles.size());
  for (size_t i = 0; i < played->news->articles.size(); ++i) {
    EXPECT_EQ(resumed->news->articles[i].title, played->news->articles[i].title) << i;
    EXPECT_EQ(resumed->news->articles[i].factId, played->news->articles[i].factId) << i;
    EXPECT_EQ(resumed->news->articles[i].onceId, played->news->articles[i].onceId) << i;
    EXPECT_EQ(resumed->news->articles[i].fillerKey, played->news->articles[i].fillerKey) << i;
  }
  EXPECT_EQ(resumed->news->factIdRemap, played->news->factIdRemap);
  // The game keeps the resumed page's fillers as printed today: its
  // articles' and the small stories of the areas they leave empty.
  Strings printed;
  Strings recent;
  for (const NewsArticle& article : played->news->getPage(2, &game())) {
    // An article counts in one list only: a one-off id comes first, and the filler key is looked
    // at when there is none.
    if (article.onceId)
      printed.push_back(*article.onceId);
    else if (article.fillerKey)
      recent.push_back(*article.fillerKey);
  }
  // The question is put as of day 3, so that what day 2 printed lies in the past and is included.
  EXPECT_EQ(News::printedBefore(game(), 3), printed);
  EXPECT_EQ(News::printedRecently(game(), 3), recent);
  // An article of a snapshot written before one-off ids and fillers'
  // places were kept reads without them (and the day then finds them by
  // its words).
  kit::SerialValue::Fields older = stashed->newsArticles[0]->serialFields();
  // Both fields are taken out by name, which leaves the rest as an older snapshot would have it.
  // Reading must accept the gap and leave the two members empty.
  std::erase_if(older,
                [](const auto& field) { return field.first == "onceId" || field.first == "fillerKey"; });
  stash::StashedNewsArticle oldArticle;
  oldArticle.setSerialFields(older);
  EXPECT_EQ(oldArticle.title, played->news->articles[0].title);
  EXPECT_EQ(oldArticle.onceId, std::nullopt);
  EXPECT_EQ(oldArticle.fillerKey, std::nullopt);
  // The next entrant is the one after the last one made.
  EXPECT_EQ(resumed->getNextTravelerId(), "X");

  // A snapshot of another day is refused and changes nothing.
  const auto three = day(3);
  // The day's number is compared before anything is copied, so a refusal leaves the day as it was
  // built.
  EXPECT_FALSE(three->restoreFromStash(*stashed));
  EXPECT_EQ(three->numMadeTravelers, 0);
  EXPECT_EQ(three->facts->getValueText("Day/Id"), "3");
}

TEST_F(DayTest, SnapshotTextsThatAreDamagedOrNameOtherClassesAreRefused) {
  const kit::SerialRegistry registry = daySnapshotTypes();
  const std::string text = kit::Serializer::run(kit::SerialValue::instance(day(1)->makeStash()));
  // Cut short, and with a class the registry does not know.
  EXPECT_THROW(kit::Unserializer::run(text.substr(0, text.size() / 2), registry), std::runtime_error);
  std::string renamed = text;
  const size_t at = renamed.find("booth.Fact");
  ASSERT_NE(at, std::string::npos);
  // The new name has the same ten characters' length as the old, so the text keeps its size and
  // what is wrong with it is the unknown class.
  renamed.replace(at, 10, "booth.Fxct");
  EXPECT_THROW(kit::Unserializer::run(renamed, registry), std::runtime_error);
}

TEST_F(DayTest, CriminalsAreChosenScriptedFirstThenAtRandomAmongTheUnused) {
  std::vector<std::shared_ptr<Criminal>> criminals = {
      std::make_shared<Criminal>(0, face::Spec::fromString("M-1-1-1-1-1-0"), std::string("T")),
      std::make_shared<Criminal>(1, face::Spec::fromString("F-1-1-1-1-1-0"), std::nullopt),
      std::make_shared<Criminal>(2, face::Spec::fromString("M-2-2-2-2-2-0"), std::nullopt),
  };
  criminals[0]->used = true;
  EXPECT_EQ(Criminal::selectRandom("T", criminals), criminals[0]);  // used or not
  // The last argument picks the sex, true for the M faces and false for the F ones. With criminal
  // 0 used, one unused criminal of each sex is left, so the result does not depend on the random
  // draw.
  EXPECT_EQ(Criminal::selectRandom("U", criminals, true, true), criminals[2]);
  EXPECT_EQ(Criminal::selectRandom("U", criminals, true, false), criminals[1]);
  criminals[1]->used = true;
  criminals[2]->used = true;
  // With all of them used there is nobody to draw, and the result is null, which a caller has to
  // expect. The scripted criminal is still found for his own traveler.
  EXPECT_EQ(Criminal::selectRandom("U", criminals), nullptr);
  EXPECT_EQ(Criminal::selectRandom("T", criminals), criminals[0]);
}

TEST_F(DayTest, TheDayTableMakesANewDayForEveryRequest) {
  EXPECT_EQ(DayTables::getDay(7), nullptr);
  EXPECT_NE(DayTables::getDay(6), nullptr);
  // Both days are alive while they are compared, so different pointers do mean two separate
  // objects. Callers may change their day without touching anyone else's.
  EXPECT_NE(DayTables::getDay(6), DayTables::getDay(6));

  // An endless day of a course the table has no column for: empty cells,
  // with the rules every column added.
  auto style = std::make_shared<endless::Style>();
  style->bulletin = "Score by speed.";
  auto run = std::make_shared<endless::Endless>(
      std::make_shared<endless::Course>(endless::Course{"c", "C", 10}), style);
  const auto ten = DayTables::getEndlessDay(run);
  EXPECT_EQ(ten->id, 10);
  EXPECT_EQ(ten->endless, run);
  EXPECT_EQ(ten->travelerIds, Strings{"W"});
  // The style's text goes between the date and the course's own bulletin from the table.
  EXPECT_EQ(ten->bulletin, Strings{"1983.01.10\nScore by speed.\n\nCourse one"});
  // The day is looked up through the run's current course, so changing the course is enough to get
  // another day from the same run.
  run->course = std::make_shared<endless::Course>(endless::Course{"d", "D", 15});
  const auto fifteen = DayTables::getEndlessDay(run);
  // Without a FILL cell the list is empty, and the day is still built because the rules it
  // inherits satisfy the constructor.
  EXPECT_EQ(fifteen->travelerIds, Strings{});
  EXPECT_EQ(fifteen->rules, (std::map<std::string, std::string>{{"Rule0", "ruleE"}, {"Rule1", "ruleF"}}));
}

}  // namespace
