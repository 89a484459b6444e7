/*
 * Checks the record that describes one entrant and the context that answers fact paths for an
 * entrant on a given day. A TravelerSpec keeps text variables in vars, read through resolve, and
 * has separate access by name; its paper and fact group lists are shared pointers that others may
 * hold. A TravelerContext sends Day/ paths to the day's own FactSet, and Game/ and Night/ paths to
 * the global GameState, which its test therefore installs first and resets near the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Error.h"
#include "data/TravelerContext.h"
#include "data/TravelerSpec.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "steps/Op.h"
#include "support/ErrorOf.h"

namespace booth {
namespace {

TEST(TravelerSpecTest, AFreshDefinitionIsEmpty) {
  const TravelerSpec spec;
  EXPECT_FALSE(spec.id);
  EXPECT_TRUE(spec.vars.empty());
  // Both lists exist from construction, so they can be dereferenced without a null check.
  EXPECT_TRUE(spec.initialPaperIds->empty());
  EXPECT_TRUE(spec.responseOps.empty());
  EXPECT_TRUE(spec.customFactGroups->empty());
  EXPECT_FALSE(spec.customError);
  EXPECT_FALSE(spec.getByName("anything"));
}

// The entrant made from a definition and the fault context keep its two
// lists after the definition is gone; each definition has lists of its own.
TEST(TravelerSpecTest, TheListsOutliveTheDefinitionAndAreItsOwn) {
  std::shared_ptr<std::vector<std::string>> papers;
  std::shared_ptr<std::vector<FactGroup>> groups;
  {
    auto spec = std::make_shared<TravelerSpec>();
    spec->initialPaperIds->push_back("Passport");
    spec->customFactGroups->emplace_back();
    spec->customFactGroups->back().id = "Names";
    papers = spec->initialPaperIds;
    groups = spec->customFactGroups;
    const TravelerSpec other;
    EXPECT_TRUE(other.initialPaperIds->empty());
    EXPECT_TRUE(other.customFactGroups->empty());
    EXPECT_NE(other.initialPaperIds, spec->initialPaperIds);
  }
  // This drops the last owner of the groups. The papers must stay usable, as the two lists are
  // owned separately.
  groups.reset();
  EXPECT_EQ(*papers, std::vector<std::string>{"Passport"});
  papers->push_back("Permit");
  EXPECT_EQ(papers->size(), 2u);
}

TEST(TravelerSpecTest, VariablesResolveAndTheRandomFaultFlagNeedsNoOwnFault) {
  TravelerSpec spec;
  spec.vars["empty"] = "";
  // An empty value still counts as present: resolve gives "" here, but an empty optional for a
  // name that vars does not hold.
  EXPECT_EQ(spec.resolve("empty"), "");
  EXPECT_FALSE(spec.resolve("missing"));

  EXPECT_FALSE(spec.get_errorWasSetRandomly());
  spec.vars["error_setRandomly"] = "yes";
  // The flag compares the exact text, so lower-case "yes" leaves it off.
  EXPECT_FALSE(spec.get_errorWasSetRandomly());
  spec.vars["error_setRandomly"] = "YES";
  EXPECT_TRUE(spec.get_errorWasSetRandomly());
  spec.customError = std::make_shared<const Error>("Own", std::nullopt, Op::RUNSTEPS("Own", nullptr));
  // The variable still says "YES", but a fault of the definition's own takes precedence and turns
  // the flag off.
  EXPECT_FALSE(spec.get_errorWasSetRandomly());
}

TEST(TravelerSpecTest, TheDescriptionListsIdPapersVariablesAndOwnFault) {
  TravelerSpec spec;
  spec.id = "ANNA";
  *spec.initialPaperIds = {"Passport", "Permit"};
  spec.vars["nation"] = "Yelvaria";
  spec.vars["gender"] = "F";
  // Variables come out sorted by name: gender stands before nation although nation was set first.
  // The customError line appears only once there is such a fault.
  EXPECT_EQ(spec.getDescription(), "ANNA\n  Passport, Permit\n  gender: F\n  nation: Yelvaria\n");
  spec.customError = std::make_shared<const Error>("Own", std::nullopt, Op::RUNSTEPS("Own", nullptr));
  EXPECT_EQ(spec.getDescription(),
            "ANNA\n  Passport, Permit\n  gender: F\n  nation: Yelvaria\n  customError: Own\n");
}

TEST(TravelerSpecTest, NamedValuesBeyondTheMembersAreKept) {
  TravelerSpec spec;
  // No member is called "note", so the value is kept aside, while "id" writes the member itself.
  // Neither ends up in vars.
  spec.setByName("note", "remember me");
  spec.setByName("id", "BOB");
  EXPECT_EQ(spec.getByName("note"), "remember me");
  EXPECT_EQ(spec.getByName("id"), "BOB");
  EXPECT_EQ(spec.id, "BOB");
  EXPECT_FALSE(spec.getByName("other"));
  EXPECT_TRUE(spec.vars.empty());
}

TEST(TravelerContextTest, PathsGoToTheStoreThatHoldsThem) {
  auto day = std::make_shared<FactSet>();
  day->setValueText("Day/Rules", "RuleEntrySlip RuleWorkCard");
  GameState::instance = std::make_shared<GameState>();
  GameState::instance->facts->setValueText("Game/Day", "4");
  GameState::instance->facts->setValueText("Night/Cold", "YES");
  // A decoy under the same path in the game's facts: a Day/ lookup must return the day's value,
  // not this one.
  GameState::instance->facts->setValueText("Day/Rules", "not the day's");
  const TravelerContext context("ANNA", day);

  EXPECT_EQ(context.travelerId, "ANNA");
  EXPECT_EQ(context.expandExpressionLhs("Day/Rules"), "RuleEntrySlip RuleWorkCard");
  EXPECT_EQ(context.expandExpressionLhs("Game/Day"), "4");
  EXPECT_EQ(context.expandExpressionLhs("Night/Cold"), "YES");
  // A known prefix with no such fact gives an empty optional; an unknown prefix, as in the loop
  // below, is an error.
  EXPECT_FALSE(context.expandExpressionLhs("Night/Nothing"));
  EXPECT_FALSE(context.expandExpressionLhs("Day/Nothing"));
  // Prefixes are case-sensitive and required, so "day/Rules" and "GAME/Day" fail just as "Rules"
  // and the empty path do.
  for (const std::string path : {"Traveler/Approval", "day/Rules", "GAME/Day", "Rules", ""}) {
    EXPECT_EQ(errorOf([&] { context.expandExpressionLhs(path); }), "Invalid TravelerContext lhs: " + path);
  }
  // Changes of the day's store show: it is shared.
  day->setValueText("Day/Extra", "1");
  EXPECT_EQ(context.expandExpressionLhs("Day/Extra"), "1");

  EXPECT_EQ(context.getDayRules(), "RuleEntrySlip RuleWorkCard");
  EXPECT_TRUE(context.hasDayRule("RuleWorkCard"));
  // The rules are searched as plain text, not split into words, so "EntrySl" is found inside
  // "RuleEntrySlip".
  EXPECT_TRUE(context.hasDayRule("EntrySl"));
  EXPECT_FALSE(context.hasDayRule("RuleResidentCard"));

  // A day without a Day/Rules fact has no rules text, and asking for a rule then answers false
  // rather than failing.
  const TravelerContext noRules("BOB", std::make_shared<FactSet>());
  EXPECT_FALSE(noRules.getDayRules());
  EXPECT_FALSE(noRules.hasDayRule("Rule"));
  GameState::instance.reset();
  // With no GameState at all, a Game/ path gives an empty optional instead of an error.
  EXPECT_FALSE(noRules.expandExpressionLhs("Game/Day"));
}

}  // namespace
}  // namespace booth
