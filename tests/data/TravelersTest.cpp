/*
 * Checks how tab-indented traveler scripts turn into definitions of entrants. A test loads a
 * script text, builds a context from an id and the day's rules, and lets Travelers walk that
 * entrant's block; what the walk leaves open is then filled in by random draws. Other tests call
 * the smaller steps directly: single assignments, conditions, default responses and the check made
 * at load. The scripts, the facts, the random source, the game state and the validate lookup are
 * reached through static calls and members, so a test has to load its text, set its draws or set
 * its lookup before the call that depends on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Node.h"
#include "core/Probability.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "data/Error.h"
#include "data/Facts.h"
#include "data/TravelerContext.h"
#include "data/TravelerSpec.h"
#include "data/Travelers.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "steps/Helper.h"
#include "steps/ValidateLookup.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;
using booth::TravelerContext;
using booth::TravelerSpec;

// Empty rules leave "Day/Rules" unset instead of storing an empty text, so specOf with its default
// argument also covers the case of a missing fact.
std::shared_ptr<booth::FactSet> dayWithRules(const std::string& rules) {
  auto facts = std::make_shared<booth::FactSet>();
  if (!rules.empty()) facts->setValueText("Day/Rules", rules);
  return facts;
}

// Runs the whole path from id to finished definition: fallback, walk, then the drawn values and
// automatic papers. It uses whatever scripts were loaded last, and errors of the walk pass through
// to the caller, which the error tests rely on.
std::shared_ptr<TravelerSpec> specOf(const std::string& id, const std::string& rules = "") {
  return Travelers::makeTravelerSpec(TravelerContext(id, dayWithRules(rules)));
}

Strings stepsOf(const std::vector<booth::OpPtr>& ops) {
  Strings out;
  for (const auto& op : ops) out.push_back(booth::Helper::toString(op));
  return out;
}

// A null list becomes "none", which keeps "no response found" apart from a response that was found
// but has no steps; the latter gives an empty list.
Strings stepsOf(const booth::OpListPtr& ops) {
  if (!ops) return {"none"};
  return stepsOf(*ops);
}

// Draws from a fixed list, then its last value again and again.
void drawSequence(std::vector<double> values) {
  // The position is held through a shared pointer so that copies of the lambda advance together,
  // and so that a lambda that is not mutable can still count up.
  auto next = std::make_shared<size_t>(0);
  Random::setSource([values, next] {
    // With the values 0.2 and 0.7 the draws are 0.2, 0.7, 0.7 and so on. The list must hold at
    // least one value, since size() - 1 wraps around for an empty one.
    const double value = values[std::min(*next, values.size() - 1)];
    ++*next;
    return value;
  });
}

class TravelersTest : public ::testing::Test {
 protected:
  // Each test starts from the same fixture world and scripts. Many tests then load a text of their
  // own, which replaces the fixture's scripts but leaves the facts in place. The fixed seed makes
  // the random draws repeatable.
  void SetUp() override {
    Facts::loadText(fixtureText("data/Facts.xml"), "Facts.xml");
    Travelers::loadText(fixtureText("travelers/Travelers.txt"), "Travelers.txt");
    Random::seed(7);
  }
};

TEST_F(TravelersTest, EveryStatementOfAScriptShapesTheDefinition) {
  // The rules are three separate words: the first two bring in the automatic papers, and the block
  // behind the "?" needs a rule as well.
  const auto spec = specOf("ANNA", "passport entryslip permits");
  EXPECT_EQ(spec->id, "ANNA");
  // + Permit, - Passport (none yet), + Card (the rule holds), then the
  // automatic papers of a visit, each put in front: Passport, EntrySlip.
  EXPECT_EQ(*spec->initialPaperIds, (Strings{"EntrySlip", "Passport", "Card", "Permit"}));
  EXPECT_EQ(spec->resolve("nation"), "Yelvaria");
  EXPECT_EQ(spec->resolve("purpose"), "visit");
  EXPECT_EQ(spec->resolve("gender"), "F");
  // This flag marks a gender set by the script; a drawn gender leaves it unset, as the test of
  // drawn values checks.
  EXPECT_EQ(spec->resolve("genderForced"), "YES");
  EXPECT_EQ(spec->resolve("issuingCity"), "Port Lisane");
  EXPECT_EQ(spec->resolve("face"), "F-1-2-3-4-5-6");
  EXPECT_EQ(spec->resolve("name"), "Anna Vell");
  EXPECT_EQ(spec->resolve("special"), "permits-day");
  // The included block set "chatty", then "cheerful" (no BREAK without a
  // game day of 3), and the line after the INCLUDE "tired".
  EXPECT_EQ(spec->resolve("mood"), "tired");
  // These values come from random choices, so the test asks only whether the result is one of the
  // possible ones. count gives 1 for a member of the set and 0 otherwise.
  EXPECT_EQ(std::set<std::string>({"Welder", "Baker", "Ferryman"}).count(*spec->resolve("job")), 1u);
  EXPECT_EQ(std::set<std::string>({"Brodna", "Kessov"}).count(*spec->resolve("district")), 1u);
  EXPECT_EQ(std::set<std::string>({"0.5", "3"}).count(*spec->resolve("duration")), 1u);

  // The size is asserted, not just expected, because the next lines index into the list and must
  // not run if it is shorter.
  ASSERT_EQ(spec->customFactGroups->size(), 1u);
  EXPECT_EQ((*spec->customFactGroups)[0].id, "AnnaGroup");
  ASSERT_EQ((*spec->customFactGroups)[0].paths.size(), 2u);
  EXPECT_EQ((*spec->customFactGroups)[0].paths[1].path, "Passport/Name");
  EXPECT_FALSE((*spec->customFactGroups)[0].paths[1].proxy);

  ASSERT_TRUE(spec->customError);
  EXPECT_EQ(spec->customError->id, "Permit-Hidden");
  // The group id equals the part of the fault's id after the hyphen.
  EXPECT_EQ(spec->customError->groupId, "Hidden");
  EXPECT_EQ(stepsOf(spec->customError->ops), Strings{"INVALIDATEFACT Permit/Visible ()"});
  EXPECT_EQ(stepsOf(spec->responseOps),
            (Strings{"RUNSTEPS Interrogate (SAY Here is my permit., VALIDATEFACT Permit/Visible)",
                     "RUNSTEPS Greeting (SAY Lovely weather.)"}));

  // Without the rule the "?" block is passed over.
  const auto plain = specOf("ANNA", "");
  // With no rules the automatic papers are missing too, so the one paper left is the script's own
  // Permit.
  EXPECT_EQ(*plain->initialPaperIds, (Strings{"Permit"}));
  // A variable that was not set resolves to an empty optional, which is why EXPECT_FALSE works
  // here without comparing texts.
  EXPECT_FALSE(plain->resolve("special"));
}

TEST_F(TravelersTest, ABreakDeepInsideStopsTheWholeWalkButTheDefinitionIsCompleted) {
  // The BREAK in CHATTY depends on Game/Day, which is read from the global game state, while
  // Day/Rules comes from the context handed to the walk.
  GameState::instance = std::make_shared<GameState>();
  GameState::instance->facts->setValueText("Game/Day", "3");
  const auto spec = specOf("ANNA", "passport");
  // CHATTY stopped at its BREAK: neither "cheerful" nor ANNA's "tired".
  EXPECT_EQ(spec->resolve("mood"), "chatty");
  // Passport stands in front of Permit although the walk was cut short: the automatic papers are
  // added after the walk, not by it.
  EXPECT_EQ(*spec->initialPaperIds, (Strings{"Passport", "Permit"}));
  EXPECT_TRUE(spec->resolve("job"));
  EXPECT_TRUE(spec->resolve("issuingCity"));

  // applyToSpec says whether the walk ran to its end.
  const auto root = Travelers::getRootNode();
  // This spec is empty and handed straight to applyToSpec, so it holds just what the walk of
  // CHATTY sets, without fallback, drawn values or automatic papers.
  TravelerSpec walked;
  const TravelerContext context("ANNA", dayWithRules(""));
  EXPECT_FALSE(Travelers::applyToSpec(context, walked, *root->findNode("CHATTY")));
  GameState::instance->facts->setValueText("Game/Day", "2");
  // The same spec is walked a second time. With day 2 the BREAK is not reached, and the later
  // assignment overwrites the "chatty" left by the first walk.
  EXPECT_TRUE(Travelers::applyToSpec(context, walked, *root->findNode("CHATTY")));
  EXPECT_EQ(walked.resolve("mood"), "cheerful");
}

TEST_F(TravelersTest, DocumentsAreAddedInFrontRemovedOnceAndNeverDoubledByTheAutomaticOnes) {
  // The blocks set nation and purpose themselves so that the papers do not hang on a random draw
  // of either.
  Travelers::loadText(
      "AB\n\t= nation Yelvaria\n\t= purpose visit\n\t+ Permit\n\t+ Card\n\t- Permit\n"
      "TWICE\n\t= nation Yelvaria\n\t= purpose visit\n\t+ Card\n\t+ Card\n\t- Card\n"
      "HASPASS\n\t= nation Yelvaria\n\t= purpose visit\n\t+ Passport\n"
      "AUTO\n\t= nation Yelvaria\n\t= purpose visit\n"
      "MANUAL\n\t= nation Yelvaria\n\t= purpose visit\n\tMANUALRERIVI\n\t+ Card\n");
  const std::string rules = "passport entryslip";
  // The list grows from Permit to Card, Permit; removing Permit then leaves Card.
  EXPECT_EQ(*specOf("AB", "")->initialPaperIds, Strings{"Card"});
  // Adding Card twice gives two entries and "-" takes away one of them, so one Card is left. A
  // removal that cleared each match would leave an empty list.
  EXPECT_EQ(*specOf("TWICE", "")->initialPaperIds, Strings{"Card"});
  // Passport is there already and is not added again, while EntrySlip still goes in front. The
  // result is the same as for AUTO, where both papers are automatic.
  EXPECT_EQ(*specOf("HASPASS", rules)->initialPaperIds, (Strings{"EntrySlip", "Passport"}));
  EXPECT_EQ(*specOf("AUTO", rules)->initialPaperIds, (Strings{"EntrySlip", "Passport"}));
  const auto manual = specOf("MANUAL", rules);
  // MANUALRERIVI switches the automatic papers off: the rules ask for Passport and EntrySlip, yet
  // only the script's Card is there. The word is also kept as a variable with the value "true".
  EXPECT_EQ(*manual->initialPaperIds, Strings{"Card"});
  EXPECT_EQ(manual->resolve("MANUALRERIVI"), "true");
}

TEST_F(TravelersTest, WhatTheScriptLeavesOpenIsDrawnFromTheWorld) {
  Travelers::loadText(
      "NOBODY\nRANDOMPURPOSE\n\t= nation Ostrelund\n\t= purpose random\n"
      "CITIZEN\n\t= nation Velmora\n\t= purpose return\n\t= job Judge\n\t= district Nowhere\n"
      "\t= duration 9\n\t= issuingCity Far-Away-Town\n");
  // The cities each nation may get. A drawn city has to belong to the drawn nation, so the two
  // cannot be drawn independently of each other.
  const std::map<std::string, std::set<std::string>> cities = {
      {"Velmora", {"Kelmstad", "Korvalla"}},
      {"Yelvaria", {"Aurelle", "Montvire", "Port Lisane"}},
      {"Ostrelund", {"Tarnvik"}}};
  std::set<std::string> nations;
  std::set<std::string> genders;
  // Sixty rounds give each of the three nations and both genders ample chance to turn up, which
  // the checks after the loop require. The seed from SetUp keeps the outcome the same on every
  // run.
  for (int i = 0; i < 60; ++i) {
    const auto spec = specOf("NOBODY", "homecoming");
    const std::string nation = *spec->resolve("nation");
    nations.insert(nation);
    // Asserted because cities.at below throws for an unknown nation.
    ASSERT_EQ(cities.count(nation), 1u) << nation;
    // (The fixture's world keeps the blanks around " Montvire ".)
    EXPECT_EQ(cities.at(nation).count(StringUtil::trim(*spec->resolve("issuingCity"))), 1u);
    EXPECT_TRUE(spec->resolve("purpose"));
    EXPECT_TRUE(spec->resolve("job"));
    EXPECT_TRUE(spec->resolve("district"));
    genders.insert(*spec->resolve("gender"));
    EXPECT_FALSE(spec->resolve("genderForced"));

    // "random" is drawn like an unset purpose, for the nation the script set.
    const auto drawn = specOf("RANDOMPURPOSE", "");
    // The word "random" asks for a draw and must not end up in the definition as a purpose of its
    // own.
    EXPECT_NE(drawn->resolve("purpose"), "random");
    EXPECT_EQ(std::set<std::string>({"visit", "work"}).count(*drawn->resolve("purpose")), 1u);
    // Ostrelund has a single city, so this drawn value can be compared exactly.
    EXPECT_EQ(drawn->resolve("issuingCity"), "Tarnvik");
  }
  EXPECT_EQ(nations.size(), 3u);
  EXPECT_EQ(genders, (std::set<std::string>{"F", "M"}));

  // What the script set is kept; hyphens in a set city become blanks.
  const auto citizen = specOf("CITIZEN", "");
  EXPECT_EQ(citizen->resolve("job"), "Judge");
  EXPECT_EQ(citizen->resolve("district"), "Nowhere");
  EXPECT_EQ(citizen->resolve("duration"), "9");
  EXPECT_EQ(citizen->resolve("issuingCity"), "Far Away Town");

  // The gender draw: above one half is a man, one half itself a woman.
  drawSequence({0.5});
  EXPECT_EQ(specOf("CITIZEN", "")->resolve("gender"), "F");
  drawSequence({0.51});
  EXPECT_EQ(specOf("CITIZEN", "")->resolve("gender"), "M");
}

// One "=" line on a variable table that holds error_setRandomly already.
struct AssignCase {
  const char* name;
  const char* text;
  // Handed to drawSequence, so the last value repeats if more draws are made than are listed.
  std::vector<double> draws;
  // The complete table after the assignment. Maps are compared as a whole, so an entry that should
  // have been removed fails the case just as a wrong value does.
  std::map<std::string, std::string> expected;
};

TEST_F(TravelersTest, AssignmentsDrawWeightedChoices) {
  // Weights share out the range from 0 to 1. For "a b:3" the total is 4, so a covers draws up to
  // 1/4: 0.2 gives a and 0.3 gives b. A choice without a number weighs 1. With several choices for
  // "error" the flag error_setRandomly becomes YES; a single choice leaves it alone, and none
  // removes both entries. Other variables do not touch the flag. 1e308 twice adds up to infinity,
  // and then the last choice with a weight above 0 is taken: b, not c.
  const std::vector<AssignCase> cases = {
      {"weights 1 and 3, draw 0.2", "= error a b:3", {0.2}, {{"error", "a"}, {"error_setRandomly", "YES"}}},
      {"weights 1 and 3, draw 0.3", "= error a b:3", {0.3}, {{"error", "b"}, {"error_setRandomly", "YES"}}},
      {"one choice keeps the flag", "= error only", {0.9}, {{"error", "only"}, {"error_setRandomly", "old"}}},
      {"no choice removes both", "= error", {0.9}, {}},
      {"a zero weight is never drawn",
       "= mood happy:0 sad",
       {0.0},
       {{"mood", "sad"}, {"error_setRandomly", "old"}}},
      {"children win over the line",
       "= mood ignored\n\tx 1 very tired\n\tx 3 fine",
       {0.1},
       {{"mood", "very tired"}, {"error_setRandomly", "old"}}},
      {"children with weights",
       "= mood ignored\n\tx 1 very tired\n\tx 3 fine",
       {0.5},
       {{"mood", "fine"}, {"error_setRandomly", "old"}}},
      {"a colon splits once", "= when 12:30:2", {0.5}, {{"when", "12"}, {"error_setRandomly", "old"}}},
      {"weights too large to add up draw the last",
       "= mood a:1e308 b:1e308 c:0",
       {0.1},
       {{"mood", "b"}, {"error_setRandomly", "old"}}},
      {"an endless weight draws the last",
       "= mood a b:1e999",
       {0.0},
       {{"mood", "b"}, {"error_setRandomly", "old"}}},
  };
  for (const AssignCase& c : cases) {
    const TabParser parser(c.text);
    // The old values show what an assignment replaces, keeps or removes: "before" must not survive
    // a line that assigns "error".
    std::map<std::string, std::string> vars = {{"error", "before"}, {"error_setRandomly", "old"}};
    // Cases about other variables start without "error", so their expected table lists just the
    // assigned variable and the untouched flag.
    if (std::string(c.text).find("error") == std::string::npos) vars.erase("error");
    drawSequence(c.draws);
    // The first node under the root is the "=" line itself; its indented "x" lines hang below it
    // as children.
    Travelers::assignVar(*parser.root->nodes[0], vars);
    EXPECT_EQ(vars, c.expected) << c.name;
  }
}

// An assignment draws in place what a list of its choices would draw: the
// same choice for the same draw, at every edge between two choices.
TEST_F(TravelersTest, AnAssignmentDrawsWhatAListOfItsChoicesWould) {
  const struct {
    const char* text;
    // The choices the line should stand for, written out by hand. Equal names stay separate
    // entries, as with the two x, the third part of "word:2:5" is dropped, and an "x 1" without
    // words means an empty text.
    std::vector<Choice> choices;
  } lines[] = {
      {"= mood a b:3 c:0 d:0.5", {{"a", 1}, {"b", 3}, {"c", 0}, {"d", 0.5}}},
      {"= mood x:0.1 x:0.2 y:0.3", {{"x", 0.1}, {"x", 0.2}, {"y", 0.3}}},
      {"= mood word:2:5 other", {{"word", 2}, {"other", 1}}},
      {"= mood ignored\n\tx 2 long tired words\n\tx 0.25 \"quoted one\"\n\tx 1",
       {{"long tired words", 2}, {"quoted one", 0.25}, {"", 1}}},
  };
  // The draws lie close to the edges between choices. In the first line the weights add up to 4.5
  // and b ends at 4 / 4.5 = 0.88889, so 0.8888 still gives b while 0.9 gives d. The c between them
  // has weight 0 and takes up no room.
  const double draws[] = {0.0, 0.1, 0.2, 0.25, 0.3333, 0.5, 0.6, 0.75, 0.8, 0.8888, 0.9, 0.9999};
  for (const auto& line : lines) {
    const TabParser parser(line.text);
    Probability list;
    // The choices are put in directly, without parsing, so the comparison also checks how
    // assignVar reads names and weights from the line.
    list.choices = line.choices;
    for (const double r : draws) {
      drawSequence({r});
      const std::optional<std::string> expected = list.select();
      ASSERT_TRUE(expected.has_value());
      std::map<std::string, std::string> vars;
      // The source is set again so that both sides start from the same draw r.
      drawSequence({r});
      Travelers::assignVar(*parser.root->nodes[0], vars);
      EXPECT_EQ(vars["mood"], *expected) << line.text << " at " << r;
    }
  }
}

TEST_F(TravelersTest, ChoicesThatCannotBeDrawnAreErrorsNamingTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"= mood x\n\tx 0 never", "Invalid choice: x 0 never"},
      {"= mood x\n\ty 1 sad", "Invalid choice: y 1 sad"},
      {"= mood x\n\tx many sad", "Invalid choice: x many sad"},
      {"= mood x\n\tx -1 sad", "Invalid choice: x -1 sad"},
      {"\n\n= error a:0 b:0", "Invalid choice: no weight above 0: = error a:0 b:0 (line 3)"},
      {"= error a:lots", "Invalid choice: a:lots in = error a:lots (line 1)"},
  };
  for (const auto& [text, expected] : cases) {
    const TabParser parser(text);
    std::map<std::string, std::string> vars = {{"mood", "kept"}};
    EXPECT_EQ(errorOf([&] { Travelers::assignVar(*parser.root->nodes[0], vars); }), expected) << text;
    // A failed assignment must leave the table as it was, so the choice has to be made before the
    // old value is replaced.
    EXPECT_EQ(vars.at("mood"), "kept");
  }
}

TEST_F(TravelersTest, ConditionsReadVariablesAndTheContextsFacts) {
  GameState::instance = std::make_shared<GameState>();
  GameState::instance->facts->setValueText("Night/Cold", "YES");
  const TravelerContext context("ANNA", dayWithRules("permits quiet"));
  const Travelers::Vars vars = {{"mood", "tired"}, {"empty", ""}};
  // Reading starts at index 1, which skips the "?" at the front of the tokens.
  const auto test = [&](const Strings& tokens) {
    return Travelers::testConditional(tokens, 1, vars, context);
  };
  EXPECT_TRUE(test({"?", "mood", "==", "tired"}));
  // A name that is not set reads as an empty text, so it cannot be told apart from a variable that
  // was set to "".
  EXPECT_TRUE(test({"?", "unset", "==", ""}));
  EXPECT_TRUE(test({"?", "empty", "==", ""}));
  // One condition mixes both sources, Day/Rules from the context and Night/Cold from the game
  // state. "yes" matches the stored YES, so case does not count in this comparison.
  EXPECT_TRUE(test({"?", "Day/Rules", "has", "quiet", "&&", "Night/Cold", "==", "yes"}));
  EXPECT_FALSE(test({"?", "Day/Rules", "has", "loud"}));
  EXPECT_TRUE(test({"?", "Game/Day", "==", ""}));
  // 0.3 of one hundred is 30, which lies below 31.
  drawSequence({0.3});
  EXPECT_TRUE(test({"?", "RANDOM100", "<", "31"}));
  // Facts under Traveler/ are refused with an error and do not read as empty: a condition that
  // could not hold would otherwise pass unnoticed.
  EXPECT_EQ(errorOf([&] {
              test({"?", "Traveler/Approval", "==", "YES"});
            }),
            "Invalid TravelerContext lhs: Traveler/Approval");
  EXPECT_EQ(errorOf([&] { test({"?", "RANDOM", "==", "1"}); }), "Invalid TravelerContext lhs: RANDOM");
  // A missing right side is an error and is not taken as a comparison with an empty text; that has
  // to be written as "".
  EXPECT_EQ(errorOf([&] { test({"?", "mood", "=="}); }), "Invalid conditional: ? mood ==");
}

TEST_F(TravelersTest, AFallbackGivesTheOtherEntrantsDefinition) {
  const auto spec = specOf("FALLS", "");
  // The definition carries the id of the entrant fallen back on, not the id that was asked for,
  // and the variable "fallback" does not come along.
  EXPECT_EQ(spec->id, "ANNA");
  EXPECT_EQ(spec->resolve("nation"), "Yelvaria");
  EXPECT_FALSE(spec->resolve("fallback"));
}

TEST_F(TravelersTest, BrokenScriptsFailWithTheirOwnErrors) {
  // Loading these scripts does not throw; each error appears when the entrant is made. In Y the
  // condition compares a word with itself and so holds, which puts the INCLUDE that closes the
  // loop inside a nested block.
  Travelers::loadText(
      "A\n\t= fallback B\nB\n\t= fallback C\nC\n\t= fallback A\n"
      "SELF\n\t= fallback SELF\n"
      "X\n\tINCLUDE Y\nY\n\t? PASSTHROUGH == PASSTHROUGH\n\t\tINCLUDE X\n"
      "LONELY\n\tINCLUDE NOBODY\n"
      "ODD\n\t= nation Velmora\n\t& what\n"
      "ZERO\n\t= error a:0\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A", "Traveler fallback loops: A -> B -> C -> A"},
      {"SELF", "Traveler fallback loops: SELF -> SELF"},
      {"X", "Traveler INCLUDE loops: X -> Y -> X"},
      {"LONELY", "Included traveler not found: NOBODY"},
      {"ODD", "Unknown block node: & what"},
      {"ZERO", "Invalid choice: no weight above 0: = error a:0 (line 20)"},
      {"NOWHERE", "assets/data/Travelers.txt: Traveler not found: NOWHERE"},
  };
  for (const auto& [id, expected] : cases) {
    // The init capture gives the lambda an ordinary reference to the id, because naming a
    // structured binding in a capture is not accepted by every compiler.
    EXPECT_EQ(errorOf([&id = id] { specOf(id); }), expected) << id;
  }
}

TEST_F(TravelersTest, BlocksThatIncludeEachOtherTwiceOverAreStoppedNotRunForEver) {
  // Each block includes the next twice: 2^30 lines to walk from the first.
  std::string text;
  for (int i = 0; i < 30; ++i) {
    const std::string next = "B" + std::to_string(i + 1);
    text += "B" + std::to_string(i) + "\n\tINCLUDE " + next + "\n\tINCLUDE " + next + "\n";
  }
  text += "B30\n\t= mood fine\n";
  Travelers::loadText(text);
  // No block leads back to itself, so there is no loop to report at load. The repetition is caught
  // by counting lines during the walk.
  EXPECT_TRUE(Travelers::getProblems().empty());
  EXPECT_EQ(errorOf([] { specOf("B0"); }),
            "Traveler B0 runs more than 100000 script lines (INCLUDE repeats blocks too often)");
  // From B20 there are ten doublings: 2046 INCLUDE lines and 1024 times the line of B30, 3070 in
  // all and well under the limit. Repeated includes as such are allowed.
  EXPECT_EQ(specOf("B20")->resolve("mood"), "fine");
}

TEST_F(TravelersTest, DefaultResponsesAreSearchedUnderTheVisitsConditions) {
  // Builds the function that answers the conditions. It knows Day/Rules alone and gives an empty
  // text for other names, so the search needs neither a context nor a game state.
  const auto lookup = [](const std::string& rules) {
    return [rules](const std::string& lhs) { return lhs == "Day/Rules" ? rules : std::string(); };
  };
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup(""), "Greeting")), Strings{"SAY Your documents."});
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup(""), "Leave")), Strings{"SAY Next."});
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup("quiet"), "Leave")), Strings{"SAY Move along."});
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup("loud"), "Shout")), Strings{"SAY HEY!"});
  // The BREAK of the quiet part hides everything after it.
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup("quiet loud"), "Shout")), Strings{"none"});
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup("quiet"), "Interrogate")), Strings{"none"});
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup(""), "Shout")), Strings{"none"});
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup(""), "Interrogate")),
            Strings{"RUNSTEPS ? PASSTHROUGH == PASSTHROUGH (SAY I have nothing to declare.)"});
  // Response names are matched with regard to case: "Greeting" is found above, "greeting" is not.
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup(""), "greeting")), Strings{"none"});

  // The search reports two things: the node found and whether a BREAK was met. A null node with
  // stop set means the search is over, not that it should go on in later lines.
  const auto search = Travelers::findDefaultRunOpNode(*Travelers::getRootNode()->findNode("DEFAULT"),
                                                      lookup("quiet"), "Shout");
  EXPECT_FALSE(search.node);
  EXPECT_TRUE(search.stop);

  Travelers::loadText("ANNA\n");
  // Without a DEFAULT block the result is a null list, not an error.
  EXPECT_EQ(stepsOf(Travelers::getDefaultRunOps(lookup(""), "Greeting")), Strings{"none"});
}

TEST_F(TravelersTest, IdsAreListedInByteOrderAndSolutionsOnce) {
  EXPECT_EQ(Travelers::getAllTravelerIds(),
            (Strings{"ANNA", "ASK_NOTHING", "CHATTY", "DEFAULT", "FALLS", "MANUAL"}));
  Travelers::loadText("b\nB\n_\na\nA\n");
  // Byte order puts capitals first, then the underscore (0x5F), then small letters (from 0x61),
  // whatever the order in the file.
  EXPECT_EQ(Travelers::getAllTravelerIds(), (Strings{"A", "B", "_", "a", "b"}));

  // Conditions are collected at any depth and from both sides of && and ||, in the order they
  // first appear. "mood == x" is left out, as mood is a variable and not a fact, but the condition
  // nested below it still counts. Day/Rules = quiet occurs three times and is listed once.
  Travelers::loadText(
      "A\n\t? Day/Rules has quiet\n\t\t? mood == x\n\t\t\t? Game/Day == 3 && Day/Rules has quiet\n"
      "B\n\t? Day/Rules has quiet || Night/Cold == YES\nDEFAULT\n\t? Day/Rules has loud\n");
  EXPECT_EQ(Travelers::getAllConditionalSolutions(),
            (Strings{"Day/Rules = quiet", "Game/Day = 3", "Night/Cold = YES", "Day/Rules = loud"}));
  SolutionsBuilder builder;
  // Used directly, the builder collects from the one block it is given, so the "loud" of DEFAULT
  // is missing here.
  builder.append(*Travelers::getRootNode()->findNode("B"));
  EXPECT_EQ(builder.solutions, (Strings{"Day/Rules = quiet", "Night/Cold = YES"}));
}

// Knows the papers Passport and Permit, the facts of Permit and the speech
// "hello".
class KnownTravelerData : public booth::ValidateLookup {
 public:
  bool hasSpeech(const std::string& key) const override { return key == "hello"; }
  bool hasPaper(const std::string& id) const override { return id == "Passport" || id == "Permit"; }
  // The prefix makes each path under Permit known. Passport is a known paper without known facts,
  // so "^ Passport/Name" is reported although "+ Passport" passes.
  bool hasFact(const std::string& path) const override { return path.starts_with("Permit/"); }
};

TEST_F(TravelersTest, ScriptsAreCheckedAtLoadWithTheirLines) {
  const std::string text =
      "DEFAULT\n"                 // 1
      "\t> Greeting\n"            // 2
      "\t\t\" bye\n"              // 3
      "\t? Day/Rules\n"           // 4
      "A\n"                       // 5
      "\t+ Passport\n"            // 6
      "\t+ Visa\n"                // 7
      "\t> Interrogate\n"         // 8
      "\t\t\" hello\n"            // 9
      "\t\t^ Passport/Name\n"     // 10
      "\t\tINCLUDE STEPS\n"       // 11
      "\t* Permit-Wrong\n"        // 12
      "\t\t! Visa/Name\n"         // 13
      "\t= error a:0 b:0\n"       // 14
      "\t= fallback NOBODY\n"     // 15
      "\t? Traveler/Name == x\n"  // 16
      "\t\t% odd\n"               // 17
      "\tINCLUDE B\n"             // 18
      "\tINCLUDE MISSING\n"       // 19
      "B\n"                       // 20
      "\tINCLUDE A\n"             // 21
      "STEPS\n"                   // 22
      "\t\" hello\n"              // 23
      "\t- Permit\n";             // 24
  const Strings withoutData = {
      "T.txt:4: traveler DEFAULT: Invalid conditional: ? Day/Rules",
      "T.txt:14: traveler A: Invalid choice: no weight above 0: = error a:0 b:0",
      "T.txt:15: traveler A: falls back on NOBODY, which has no block",
      "T.txt:16: traveler A: Invalid TravelerContext lhs: Traveler/Name",
      "T.txt:17: traveler A: Unknown block node: % odd",
      "T.txt:19: traveler A: Included traveler not found: MISSING",
      "T.txt:21: traveler A: Traveler INCLUDE loops: A -> B -> A",
  };
  Travelers::loadText(text, "T.txt");
  EXPECT_EQ(Travelers::getProblems(), withoutData);

  // Once the data can answer, names it does not define are problems too.
  booth::Helper::setValidateLookup(std::make_shared<KnownTravelerData>());
  // The lookup has to be set before this call, since the check asks it for the names. The result
  // is a new list and not an addition to the one from loading.
  Travelers::checkAgainstData();
  Strings withData = {
      "T.txt:3: traveler DEFAULT: Speech not found: bye",
      "T.txt:4: traveler DEFAULT: Invalid conditional: ? Day/Rules",
      "T.txt:7: traveler A: Paper not found: Visa",
      "T.txt:10: traveler A: Fact not found: Passport/Name",
      "T.txt:13: traveler A: fault Permit-Wrong: Fact not found: Visa/Name",
  };
  withData.insert(withData.end(), withoutData.begin() + 1, withoutData.end());
  EXPECT_EQ(Travelers::getProblems(), withData);

  // The file still loads; an entrant whose walk meets a bad line fails then.
  EXPECT_EQ(errorOf([] { specOf("A"); }), "Invalid choice: no weight above 0: = error a:0 b:0 (line 14)");
}

// A response or fault whose steps cannot be made is a problem at load, and
// every walk that meets it fails with that line's own error, the second
// time as the first (the steps of a line are made once and shared).
TEST_F(TravelersTest, StepsThatCannotBeMadeFailEveryWalkWithTheirLine) {
  const std::string text =
      "WANTS\n"                // 1
      "\t> Intro\n"            // 2
      "\t\t@ WantPass(port\n"  // 3
      "BLOCK\n"                // 4
      "\t> Give-(*\n"          // 5
      "FAULT\n"                // 6
      "\t* Odd\n"              // 7
      "\t\t@ Reject [\n"       // 8
      "LOOP\n"                 // 9
      "\t> Intro\n"            // 10
      "\t\tINCLUDE LOOP\n"     // 11
      "FINE\n"                 // 12
      "\t> Intro\n"            // 13
      "\t\tINCLUDE KIND\n"     // 14
      "KIND\n"                 // 15
      "\t\" hello\n";          // 16
  Travelers::loadText(text, "T.txt");
  struct Case {
    std::string id;
    std::string error;
  };
  // Each error starts with the cause and then names the lines from the innermost outward. The
  // offsets count within the pattern alone: "WantPass(port" is searched for "Pass(port", whose end
  // at offset 9 is where the closing parenthesis is missed.
  const std::vector<Case> cases = {
      {"WANTS",
       "Invalid regular expression \"Pass(port\": missing closing parenthesis at offset 9 in the engine "
       "word at line 3: @ WantPass(port; under line 2: > Intro; under line 1: WANTS"},
      {"BLOCK",
       "Invalid regular expression \"Give-(*\": quantifier does not follow a repeatable item at offset 6 "
       "in the block at line 5: > Give-(*; under line 4: BLOCK"},
      {"FAULT",
       "Invalid regular expression \"[\": missing terminating ] for character class at offset 1 in the "
       "engine word at line 8: @ Reject [; under line 7: * Odd; under line 6: FAULT"},
      {"LOOP",
       "INCLUDE LOOP includes itself, at line 11: INCLUDE LOOP; under line 10: > Intro; under line 9: LOOP"},
  };
  Strings problems;
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { specOf(c.id); }), c.error) << c.id;
    // The second walk meets the shared result of the first. A failure that was not remembered
    // could show up here as a missing response or a different text.
    EXPECT_EQ(errorOf([&] { specOf(c.id); }), c.error) << c.id << ", again";
  }
  for (const std::string& problem : Travelers::getProblems()) problems.push_back(problem);
  ASSERT_EQ(problems.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    // Looks for the error inside the problem, because the problem also says where it was found.
    // One problem is expected per case, in the order of the file.
    EXPECT_NE(problems[i].find(cases[i].error), std::string::npos) << problems[i];
  }
  // The entrants around them are made as ever.
  EXPECT_EQ(stepsOf(specOf("FINE")->responseOps),
            Strings{"RUNSTEPS Intro (RUNSTEPS ? PASSTHROUGH == PASSTHROUGH (SAY hello))"});
}

// Lines indented with blanks and quotes never closed are reported first,
// the way every reader reports them, and stay reported after a check
// against the data; the scripts are read all the same.
TEST_F(TravelersTest, BlankIndentsAndUnclosedQuotesAreReported) {
  Travelers::loadText(fixtureText("travelers/Warnings.txt"), "Warnings.txt");
  const Strings warnings = {
      "Warnings.txt:6: spaces where TABs indent (only TABs count)\n  6 |     = purpose visit",
      "Warnings.txt:7: a quote that is never closed (its words are read one by one)\n  7 |   = name \"Vera "
      "Lund",
  };
  EXPECT_EQ(Travelers::getProblems(), warnings);
  booth::Helper::setValidateLookup(std::make_shared<KnownTravelerData>());
  Travelers::checkAgainstData();
  // The check against the data makes the list of problems anew, so the reader's warnings have to
  // be carried over or they would vanish here.
  EXPECT_EQ(Travelers::getProblems(), warnings);
  EXPECT_EQ(specOf("VERA")->resolve("nation"), "Yelvaria");
}

TEST_F(TravelersTest, AFileThatDoesNotParseKeepsTheOldScripts) {
  // The second line is indented three levels below a line at level 0, where one level is the most
  // allowed. The error is thrown before the loaded scripts are replaced.
  EXPECT_EQ(errorOf([] { Travelers::loadText("A\n\t\t\tdeep\n", "T.txt"); }),
            "T.txt:2: Invalid indent on line 2 (3)\n  2 |       deep\n  1 | A");
  // FALLS comes from the fixture loaded in SetUp and still leads to ANNA, so the failed load has
  // changed nothing.
  EXPECT_EQ(specOf("FALLS")->id, "ANNA");
}

TEST_F(TravelersTest, FactGroupsTakeOnePathPerChildLine) {
  const TabParser parser("( Same\n\tPassport/Name\n\t.*/Face extra\n");
  const booth::FactGroup group = Travelers::getFactGroup(*parser.root->nodes[0]);
  EXPECT_EQ(group.id, "Same");
  ASSERT_EQ(group.paths.size(), 2u);
  EXPECT_EQ(group.paths[0].path, "Passport/Name");
  EXPECT_EQ(group.paths[1].path, ".*/Face");
  EXPECT_FALSE(group.paths[1].proxy);
}

}  // namespace
}  // namespace data
