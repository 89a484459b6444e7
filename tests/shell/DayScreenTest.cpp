// The day screen in the whole game: the booth and the border of the game's
// day in one display list, the game's calls bound, keys to the booth,
// each scene disposed once, and the day kept in the snapshot and resumed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/paper/Paper.h"
#include "border/Border.h"
#include "core/Stater.h"
#include "entrants/Day.h"
#include "entrants/GameState.h"
#include "shell/GameFixture.h"
#include "shell/screen/day/DayScreen.h"
#include "support/DayPlayer.h"

namespace {

class DayScreenTest : public GameTest {
 protected:
  // The game's own day screen in place of the fixture's.
  Game::Setup withDay() {
    Game::Setup s = setup();
    s.screens.erase("day");
    return s;
  }
  // The game on the title, then the day screen of that day.
  screen::DayScreen& startDay(int32_t dayNumber = 1) {
    startGame(withDay());
    GameState::instance->set_dayId(dayNumber);
    game->fadeToScreen("day");
    game->step(80);
    auto* day = dynamic_cast<screen::DayScreen*>(game->screens->gameScreen.get());
    EXPECT_NE(day, nullptr) << game->screens->screenName;
    return *day;
  }
};

TEST_F(DayScreenTest, BuildsTheBoothBelowTheBorderForTheGamesDay) {
  screen::DayScreen& page = startDay(2);
  ASSERT_TRUE(page.booth);
  ASSERT_TRUE(page.border);
  EXPECT_EQ(page.day, game->day);
  EXPECT_EQ(page.day->id, 2);
  EXPECT_TRUE(page.get_canPause());
  EXPECT_FALSE(page.songId.has_value());
  EXPECT_EQ(page.getChildAt(0).get(), page.booth.get());
  EXPECT_EQ(page.getChildAt(1).get(), page.border.get());
  EXPECT_EQ(page.border->booth, page.booth.get());
}

using Play = DayPlayer::Play;
using referee::Decision;

// Day 1 played by the scripted player through the game, every visit as
// the referee says: each entrant's documents are stamped with the
// referee's decision and go back, no visit earns a citation, every
// entrant who walked in counts as processed within the shift, and the
// shift's end leads to the night.
TEST_F(DayScreenTest, AWholeDayPlayedAsTheRefereeSaysEndsInTheNight) {
  startDay(1);
  DayPlayer player(*game, *app);
  const std::vector<DayPlayer::Visit> visits = player.playDay([](int32_t) { return Play::CORRECT; });
  ASSERT_GT(visits.size(), 5u);
  std::map<Decision, int> decisions;
  for (const auto& v : visits) {
    ++decisions[v.verdict.decision];
    EXPECT_TRUE(v.stamped) << v.travelerId;
    EXPECT_EQ(v.approved, v.verdict.decision == Decision::APPROVE) << v.travelerId;
    EXPECT_FALSE(v.citation) << v.travelerId << " " << referee::toString(v.verdict.decision);
  }
  EXPECT_GT(decisions[Decision::APPROVE], 0);
  EXPECT_GT(decisions[Decision::DENY], 0);
  EXPECT_EQ(visits.front().travelerId, "GRANDMOTHER_ILSE");
  EXPECT_EQ(player.state(), "done");
  EXPECT_EQ(game->day->get_numCitations(), 0);
  // The boss's word at the start of the day is a visit of the booth too.
  const auto firstIn = std::find_if(player.boothStates.begin(), player.boothStates.end(),
                                    [](const std::string& s) { return s.rfind("entering", 0) == 0; });
  ASSERT_NE(firstIn, player.boothStates.end());
  EXPECT_EQ(*firstIn, "entering BOSS_MOSTEK");
  EXPECT_EQ(game->day->numProcessedTravelersPaid, player.entrantsIn());
  EXPECT_EQ(player.entrantsIn(), static_cast<int32_t>(visits.size()) + 1);
  EXPECT_EQ(game->day->numProcessedTravelersUnpaid, 0);
  ASSERT_TRUE(player.until([&] { return game->screens->screenName == "night"; }, 60 * 20));
  EXPECT_EQ(game->day->id, 1) << "the night of the same day";
}

// Planted mistakes: exactly those visits earn a citation, each printed on
// the desk as the entrant goes.
TEST_F(DayScreenTest, EachMistakeEarnsACitationPrintedOnTheDesk) {
  startDay(1);
  DayPlayer player(*game, *app);
  const std::vector<DayPlayer::Visit> visits =
      player.playDay([](int32_t i) { return i == 1 || i == 3 ? Play::WRONG_DECISION : Play::CORRECT; }, 5);
  ASSERT_EQ(visits.size(), 5u);
  for (size_t i = 0; i < visits.size(); ++i) {
    EXPECT_EQ(visits[i].citation, i == 1 || i == 3) << i << " " << visits[i].travelerId;
  }
  EXPECT_EQ(game->day->get_numCitations(), 2);
  int printed = 0;
  for (const auto& paper : player.booth().rerivi) printed += paper->def->id == "Citation" ? 1 : 0;
  EXPECT_EQ(printed, 2);
}

}  // namespace
