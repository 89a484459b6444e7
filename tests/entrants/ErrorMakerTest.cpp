/*
 * Checks how ErrorMaker picks a fault: it leaves out groups chosen lately, draws a group, then
 * draws a fault inside it, and puts the group's id at the front of recentErrorGroupIds. Draws
 * fixes the random numbers, so the expected picks can be worked out by hand. The first three tests
 * pass hand-made candidates to chooseError, while the last loads a fault table and lets makeError
 * find the candidates from a context.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Error.h"
#include "data/ErrorContext.h"
#include "data/Errors.h"
#include "entrants/ErrorMaker.h"
#include "support/Draws.h"
#include "support/Fixtures.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

// The step list stays empty because these tests compare only ids and groups and run no fault.
ErrorMaker::ErrorPtr fault(const std::string& id, const std::string& group) {
  return std::make_shared<const Error>(id, group, Op::RUNSTEPS(group, std::make_shared<const OpList>()));
}

// Recent groups are struck off from the newest on, and striking stops when one group is left. With
// candidates in G1 and G2 and both recent, G1 goes and G2 stays, so B1 is chosen.
TEST(ErrorMakerTest, RecentGroupsAreAvoidedWhileAnotherGroupFits) {
  const auto a1 = fault("A1", "G1");
  const auto b1 = fault("B1", "G2");
  const auto c1 = fault("C1", "G3");
  struct Case {
    const char* what;
    std::vector<ErrorMaker::ErrorPtr> candidates;
    Strings recent;
    std::vector<double> draws;
    std::string chosen;
    Strings recentAfter;
  };
  const std::vector<Case> cases = {
      {"two recent groups left out", {a1, b1, c1}, {"G1", "G2"}, {0.99, 0.5}, "C1", {"G3", "G1", "G2"}},
      {"the last group always stays", {a1}, {"G1"}, {0.7, 0.7}, "A1", {"G1", "G1"}},
      {"the newest goes first, the older stays",
       {a1, b1},
       {"G1", "G2"},
       {0.0, 0.0},
       "B1",
       {"G2", "G1", "G2"}},
      {"a group not in the list is drawn", {a1, b1, c1}, {"G9"}, {0.4, 0.0}, "B1", {"G2", "G9"}},
      {"the fourth recent group is still avoided",
       {a1, b1},
       {"G5", "G6", "G7", "G1"},
       {0.0},
       "B1",
       {"G2", "G5", "G6", "G7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Draws draws({c.draws.begin(), c.draws.end()});
    ErrorMaker maker;
    maker.recentErrorGroupIds = c.recent;
    const auto chosen = maker.chooseError(c.candidates);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, c.chosen);
    // The chosen group goes in front even when it is already listed, so choosing G1 over {G1}
    // gives {G1, G1}.
    EXPECT_EQ(maker.recentErrorGroupIds, c.recentAfter);
  }
}

// A draw picks the index draw times count, rounded down. With two groups 0.49 gives 0.98, so G1,
// and 0.5 gives 1, so G2; among G1's three faults 0.34 gives 1.02, so A2.
TEST(ErrorMakerTest, EachGroupIsEquallyLikelyThenEachOfItsFaults) {
  const std::vector<ErrorMaker::ErrorPtr> candidates = {fault("A1", "G1"), fault("B1", "G2"),
                                                        fault("A2", "G1"), fault("A3", "G1")};
  // First draw: the group (G1, G2 by first appearance); second: its fault.
  const std::vector<std::pair<std::vector<double>, std::string>> cases = {{{0.49, 0.0}, "A1"},
                                                                          {{0.49, 0.34}, "A2"},
                                                                          {{0.0, 0.99}, "A3"},
                                                                          {{0.5, 0.99}, "B1"},
                                                                          {{0.99, 0.0}, "B1"}};
  for (const auto& [values, expected] : cases) {
    const Draws draws({values.begin(), values.end()});
    ErrorMaker maker;
    EXPECT_EQ(maker.chooseError(candidates)->id, expected);
    // G2 has a single fault, yet its second draw is spent too.
    EXPECT_EQ(draws.left(), 0u);
  }
}

TEST(ErrorMakerTest, TheRecentListKeepsTheLastFourChoices) {
  const Draws draws({});
  ErrorMaker maker;
  // One candidate per call forces the choice, so the list shows just the order of the calls,
  // newest first.
  for (const char* group : {"G1", "G2", "G3", "G4"}) maker.chooseError({fault(group, group)});
  EXPECT_EQ(maker.recentErrorGroupIds, (Strings{"G4", "G3", "G2", "G1"}));
  maker.chooseError({fault("G5", "G5")});
  EXPECT_EQ(maker.recentErrorGroupIds, (Strings{"G5", "G4", "G3", "G2"}));
  // A group chosen again does not make the oldest choice stay.
  maker.recentErrorGroupIds = {"G1", "G2", "G3", "G1"};
  maker.chooseError({fault("G4", "G4")});
  EXPECT_EQ(maker.recentErrorGroupIds, (Strings{"G4", "G1", "G2", "G3"}));
  // No candidate: nothing chosen and nothing remembered.
  EXPECT_FALSE(maker.chooseError({}));
  EXPECT_EQ(maker.recentErrorGroupIds, (Strings{"G4", "G1", "G2", "G3"}));
}

TEST(ErrorMakerTest, FaultsOfTheFileForEntrantsOfADay) {
  data::Errors::loadText(fixtureText("rules/Errors.txt"), "Errors.txt");
  ErrorMaker maker;
  ErrorContext context(std::make_shared<Strings>(Strings{"Passport", "EntryPermit"}),
                       {{"PURPOSE", "work"}, {"FILTER", ""}});
  {
    // Groups Name, Expiry, EntryPermit-Hidden, Lie: the third is drawn.
    const Draws draws({0.5, 0.0});
    // 0.5 of four groups gives index 2. The choice is remembered for the blocks below, which share
    // this maker.
    EXPECT_EQ(maker.makeError("Passport Permit <speech>", context)->id, "EntryPermit-Hidden");
  }
  {
    // With the hidden document's group recent: Name, Expiry, Lie remain.
    const Draws draws({0.99, 0.99});
    const auto lie = maker.makeError("Passport Permit <speech>", context);
    EXPECT_EQ(lie->id, "<speech>Lie-Duration");
    EXPECT_TRUE(lie->isSpeechError());
  }
  {
    // An additional fault for the hidden document: only its own faults fit.
    const Draws draws({0.0, 0.99});
    ErrorContext hidden(std::make_shared<Strings>(Strings{"EntryPermit"}), context.data);
    EXPECT_EQ(maker.makeError("Name", hidden)->id, "Permit-Name");
  }
  // The list holds group ids, not fault ids, so Permit-Name is remembered as Name.
  EXPECT_EQ(maker.recentErrorGroupIds, (Strings{"Name", "Lie", "EntryPermit-Hidden"}));
  // No fitting fault leaves the list as it was.
  EXPECT_FALSE(maker.makeError("Nation", context));
  EXPECT_FALSE(maker.makeError("", context));
  EXPECT_EQ(maker.recentErrorGroupIds, (Strings{"Name", "Lie", "EntryPermit-Hidden"}));
}

}  // namespace
}  // namespace booth
