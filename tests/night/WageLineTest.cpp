// The night's wage line after a day played as the referee says: the wage is
// paid for every visit at the window in time without a citation, the
// commandant's and the friendly guard's too, who bring no papers and get no
// stamp; the line says it counts visits, so that a player who counts who
// came to the window reads his own number, one more than the entrants he
// decided.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/Random.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "night/BudgetLineSprite.h"
#include "night/Family.h"
#include "night/Line.h"
#include "persistence/SaveFolder.h"
#include "support/DayDriver.h"
#include "support/GamePack.h"

namespace night {
namespace {

class WageLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
  }
  SaveFolder saveFolder;
};

TEST_F(WageLineTest, TheWageLineCountsTheVisitsAPlayerSawWithoutCitation) {
  struct Case {
    int32_t day;
    const char* visitor;
  };
  // The commandant opens day 1; the friendly guard stops at the window on
  // day 3.
  for (const Case c : {Case{1, "BOSS_MOSTEK"}, Case{3, "FRIENDLY_GUARD_DRUNIK"}}) {
    SCOPED_TRACE("day " + std::to_string(c.day));
    GameState::create();
    Random::seed(11);
    const auto day = DayTables::getDay(c.day);
    DayDriver driver(day);
    int32_t visits = 0;
    int32_t visitors = 0;
    int32_t decided = 0;
    int32_t cited = 0;
    for (int32_t i = 0; i < 6; ++i) {
      const DayDriver::Visit v =
          driver.playVisit(i == 4 ? DayDriver::Play::WRONG_DECISION : DayDriver::Play::CORRECT);
      ++visits;
      if (v.travelerId == c.visitor) {
        ++visitors;
      } else {
        ++decided;
      }
      if (v.citation) ++cited;
    }
    ASSERT_EQ(visitors, 1);
    ASSERT_EQ(cited, 1);

    const Family family(day->getSummary());
    const auto row = std::make_shared<BudgetLineSprite>(family.budget.lines.at(1), 200, true);
    const int32_t paid = visits - cited;
    EXPECT_EQ(row->textFieldL->get_text(), "WAGES (" + std::to_string(paid) + " UNCITED VISITS)");
    EXPECT_EQ(row->textFieldR->get_text(), "$" + std::to_string(5 * paid));
    // What the player decided is one visit fewer.
    EXPECT_EQ(decided - cited, paid - 1);
  }
}

}  // namespace
}  // namespace night
