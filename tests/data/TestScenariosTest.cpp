/*
 * Runs test scenarios by id and checks what each one does to the global game facts and which jumps
 * it then asks for. Scenario text, game state and installed jumps are all reached through statics,
 * so SetUp replaces the three of them before each test, and a test that swaps one leaves it
 * swapped until the next SetUp. Jumps are recorded as strings, so one comparison covers their
 * arguments and their order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/TestScenarios.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

// Writes down every jump, with the game facts it found.
class RecordedJumps : public ScenarioJumps {
 public:
  // Counting the facts at the moment of the call shows that they are already in place when the
  // jump happens.
  void skipToDay(int32_t day, bool reloadSave) override {
    calls.push_back("day " + std::to_string(day) + (reloadSave ? " reload" : "") + factsNow());
  }
  void skipToNight(int32_t day) override { calls.push_back("night " + std::to_string(day)); }
  void testTraveler(const std::string& id, bool clearGameState, std::optional<int32_t> onDay) override {
    calls.push_back("traveler " + id + (clearGameState ? " clear" : "") +
                    (onDay ? " on day " + std::to_string(*onDay) : std::string()));
  }
  Strings calls;

 private:
  static std::string factsNow() {
    return " with " + std::to_string(GameState::instance->facts->size()) + " facts";
  }
};

class TestScenariosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestScenarios::loadText(fixtureText("travelers/TestScenarios.xml"), "TestScenarios.xml");
    GameState::instance = std::make_shared<GameState>();
    // A marker set before any scenario runs: if it is gone the facts were cleared, if it survives
    // they were not.
    GameState::instance->facts->setValueText("Game/Before", "yes");
    jumps = std::make_shared<RecordedJumps>();
    TestScenarios::setJumps(jumps);
  }
  booth::FactSet& facts() { return *GameState::instance->facts; }
  std::shared_ptr<RecordedJumps> jumps;
};

TEST_F(TestScenariosTest, ScenariosSetFactsThenJump) {
  TestScenarios::run("facts only");
  EXPECT_FALSE(facts().has("Game/Before"));
  EXPECT_EQ(facts().getValueText("Game/Money"), "40");
  EXPECT_EQ(facts().getValueText("Night/Cold"), "YES");
  EXPECT_TRUE(jumps->calls.empty());

  // The first scenario of an id wins; cleargamefacts="false" keeps the facts.
  TestScenarios::run("keep");
  // The money is left over from the run of "facts only"; the runs in this test build on one
  // another, so their order matters.
  EXPECT_EQ(facts().getValueText("Game/Money"), "40");
  EXPECT_EQ(facts().getValueText("Game/Extra"), "1");
  EXPECT_FALSE(facts().has("Game/Second"));

  // Any other text than "true" keeps them too; numbers read as far as they
  // go. A cleared state holds the device fact alone.
  TestScenarios::run("day and night");
  // Four facts are held by now: the device fact, Game/Money, Night/Cold and Game/Extra. That is
  // the count in "day 6 with 4 facts" below.
  EXPECT_EQ(facts().getValueText("Game/Extra"), "1");
  TestScenarios::run("day and traveler");
  TestScenarios::run("traveler");
  // An entrant is played on the scenario's day, when it names one.
  EXPECT_EQ(jumps->calls,
            (Strings{"day 6 with 4 facts", "night 6", "traveler KESTO on day 3", "traveler ROE"}));
}

TEST_F(TestScenariosTest, AnUnknownIdChangesNothing) {
  TestScenarios::run("nothing like it");
  TestScenarios::run("ignored");
  // An unknown id returns quietly: no error, no clearing, no jump.
  EXPECT_EQ(facts().getValueText("Game/Before"), "yes");
  EXPECT_TRUE(jumps->calls.empty());
}

TEST_F(TestScenariosTest, MissingAttributesFailNamingTheLine) {
  // Listing needs an id on every scenario, so a single one without it fails the whole call.
  // Running "broken" gets past that same element and fails only at its own incomplete fact.
  EXPECT_EQ(errorOf([] { TestScenarios::getScenarioIds(); }),
            "TestScenarios.xml:14: scenario is missing attribute id\n  14 |   <scenario>");
  EXPECT_EQ(errorOf([] { TestScenarios::run("broken"); }),
            "TestScenarios.xml:22: fact is missing attribute val\n  22 |     <fact path=\"Game/Second\"/>");
  // The facts before the broken one were set.
  EXPECT_EQ(facts().getValueText("Game/First"), "1");
  TestScenarios::loadText("<s><scenario id='a'/><scenario id='b'/></s>");
  EXPECT_EQ(TestScenarios::getScenarioIds(), (Strings{"a", "b"}));
  // Searching backwards from position 0 can match only at the start, so 0 means the message has
  // this prefix; the parser's own wording after it is left open.
  EXPECT_EQ(
      errorOf([] { TestScenarios::loadText("<s><scenario>", "T.xml"); }).rfind("T.xml:1: not well-formed", 0),
      0u);
  // A failed load leaves the previously loaded scenarios in use.
  EXPECT_EQ(TestScenarios::getScenarioIds(), (Strings{"a", "b"}));
}

TEST_F(TestScenariosTest, AJumpWithoutAGameFailsBeforeChangingAnything) {
  TestScenarios::setJumps(nullptr);
  EXPECT_EQ(errorOf([] { TestScenarios::run("traveler"); }),
            "Test scenario traveler jumps, but no game is running");
  EXPECT_EQ(facts().getValueText("Game/Before"), "yes");
  // A scenario that only sets facts needs no jumps, so it still runs while they are null.
  TestScenarios::run("facts only");
  EXPECT_EQ(facts().getValueText("Game/Money"), "40");
}

}  // namespace
}  // namespace data
