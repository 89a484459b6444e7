// The fast day screen stands in for the day screen in a development run:
// the "fastbooth" switch opens it on the day asked for, with the saves of
// the development tools, and the game's flag decides what "day" builds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Days.h"
#include "devtools/FastBooth.h"
#include "devtools/FastBoothLog.h"
#include "devtools/FastDayScreen.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "persistence/SaveFolders.h"
#include "rules/engine/BoothEngine.h"
#include "shell/DevHooks.h"
#include "shell/GameFixture.h"
#include "shell/screen/Screens.h"
#include "support/FakeHost.h"

namespace {

using FastDayScreenTest = GameTest;

TEST_F(FastDayScreenTest, TheSwitchOpensTheFastBoothOnTheDayAskedFor) {
  Game::Setup s = setup();
  s.options = Options::parse({"fastbooth", "3"});
  startGame(std::move(s));
  game->step(3);
  const auto fast = std::dynamic_pointer_cast<screen::FastDayScreen>(game->screens().gameScreen());
  ASSERT_NE(fast, nullptr) << game->screens().gameScreen()->get_name();
  ASSERT_NE(fast->fastBooth, nullptr);
  EXPECT_EQ(fast->fastBooth->day->id, 3);
  EXPECT_EQ(GameState::instance->get_dayId(), 3);
  EXPECT_TRUE(game->usesFastBooth());
  const std::string saves = save::SaveFolders::saveDir();
  EXPECT_EQ(saves, temp.path() + "/saves/devtools/");
  // Frames step the booth: the first entrant's queued steps run out.
  game->step(200);
  EXPECT_FALSE(fast->fastBooth->engine->getOpQueHasItems());
  EXPECT_FALSE(fast->fastBooth->speechLog->lines.empty());
}

TEST_F(FastDayScreenTest, TheFlagDecidesWhatTheDayScreenIs) {
  startGame();
  const struct {
    bool flag;
    bool fast;
  } cases[] = {{false, false}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    game->useFastBooth(c.flag);
    game->fadeToScreen("day", true);
    game->step(2);
    const bool isFast =
        std::dynamic_pointer_cast<screen::FastDayScreen>(game->screens().gameScreen()) != nullptr;
    EXPECT_EQ(isFast, c.fast) << c.flag;
    EXPECT_TRUE(game->hasScreen("day"));
  }
}

// The fast booth's menus jump through its host, the game: a day by its
// morning paper (or straight to the day in a build without one), an
// entrant on the first day that lists it.
TEST_F(FastDayScreenTest, TheMenusJumpToADayOrAnEntrantThroughTheGame) {
  const std::string entrant = "JOURNALIST_ROE";
  // The day of a case; 0: the first day that lists the entrant.
  const struct {
    const char* what;
    bool withNews;
    const char* tab;
    std::string item;
    const char* screen;
    int32_t day;
  } cases[] = {
      {"a day, by its paper", true, "DAYS", "Day 5", "news", 5},
      {"a day, without a paper", false, "DAYS", "day 6", "day", 6},
      {"an entrant", true, "TRAVELERS", entrant, "day", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (game) game->dispose();
    game.reset();
    Game::Setup s = setup();
    s.options = Options::parse({"fastbooth", "3"});
    if (!c.withNews) s.screens["news"] = nullptr;
    startGame(std::move(s));
    game->step(3);
    auto fast = std::dynamic_pointer_cast<screen::FastDayScreen>(game->screens().gameScreen());
    ASSERT_NE(fast, nullptr);
    const int32_t day = c.day != 0 ? c.day : data::Days::getDayIdForTravelerId(entrant).value_or(0);
    ASSERT_GT(day, 0);
    ASSERT_NE(day, 3) << "a jump away from the day the booth opened on";
    fast->fastBooth->menu_onClickItem(c.tab, c.item);
    game->step(120);
    EXPECT_EQ(game->screens().screenName(), c.screen);
    ASSERT_NE(game->currentDay(), nullptr);
    EXPECT_EQ(game->currentDay()->id, day);
    EXPECT_EQ(GameState::instance->get_dayId(), day);
    EXPECT_EQ(game->currentDay()->testingTraveler, std::string(c.tab) == "TRAVELERS");
  }
}

// The shell stands below the development tools and reaches them only
// through the hooks they install: without them there is no fast booth to
// build, and the error says why.
TEST(FastDayScreenHooksTest, WithoutTheDevelopmentToolsTheFastBoothSaysWhatItLacks) {
  // The error of building the fast day screen without a day, with the
  // tools installed (as before each test) and without them.
  const auto error = [] {
    FakeHost host;
    try {
      screen::Screens::make(screen::Screens::kFastDay, host);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("(built)");
  };
  EXPECT_EQ(error(), "The fast booth needs a day") << "the tools build it";
  DevHooks::install({});
  EXPECT_EQ(error(), "The fast booth needs the development tools");
  EXPECT_FALSE(DevHooks::soaking());
}

}  // namespace
