// The fast day screen stands in for the day screen in a development run:
// the "fastbooth" switch opens it on the day asked for, with the saves of
// the development tools, and the game's flag decides what "day" builds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
  const auto fast = std::dynamic_pointer_cast<screen::FastDayScreen>(game->screens->gameScreen);
  ASSERT_NE(fast, nullptr) << game->screens->gameScreen->get_name();
  ASSERT_NE(fast->fastBooth, nullptr);
  EXPECT_EQ(fast->fastBooth->day->id, 3);
  EXPECT_EQ(GameState::instance->get_dayId(), 3);
  EXPECT_TRUE(game->debugUseFastBooth);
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
    game->debugUseFastBooth = c.flag;
    game->fadeToScreen("day", true);
    game->step(2);
    const bool isFast =
        std::dynamic_pointer_cast<screen::FastDayScreen>(game->screens->gameScreen) != nullptr;
    EXPECT_EQ(isFast, c.fast) << c.flag;
    EXPECT_TRUE(game->hasScreen("day"));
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
