// The border's development screen on the game's own content: built for a
// day of the story, it calls travellers in and sends them out by itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "border/Border.h"
#include "border/BorderCam.h"
#include "border/Person.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "data/Attack.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "media/Lang.h"
#include "shell/MenuFixture.h"
#include "shell/screen/Screens.h"
#include "shell/screen/borderdev/BorderDevScreen.h"

namespace {

TEST_F(MenuTest, TheBorderDevelopmentScreenKeepsTheStreetMoving) {
  Lang::load();
  GameState::create();
  EXPECT_TRUE(screen::Screens::isDevelopment(screen::Screens::kBorderDev));
  EXPECT_TRUE(screen::Screens::isDevelopment(screen::Screens::kTestCard));
  EXPECT_FALSE(screen::Screens::isDevelopment("title"));
  Clock::fixedFrameDelta = 1.0 / 60;
  auto page = std::make_shared<screen::BorderDevScreen>(host, 7);
  root->addChild(page);
  ASSERT_TRUE(page->day);
  EXPECT_EQ(page->day->id, 7);
  Clock game;
  game.start();
  bool someoneLeft = false;
  for (int i = 0; i < 60 * 60; ++i) {
    page->onEnterFrameBase();
    game.update();
    Tweener::stepAll(game);
    Stater::stepAll(game.get_dt());
    for (const auto& p : page->border->get_leavingPeople()) {
      if (p->get_pathId().rfind("exit-", 0) == 0) someoneLeft = true;
    }
  }
  // Travellers were called in and have walked out.
  EXPECT_TRUE(someoneLeft);
  // Both monitors film: four colours, no longer black.
  for (const auto& cam : page->cams) EXPECT_NE(cam->screenBitmapData->getPixel32(40, 25), 0xFF000000u);
  page->disposeGameScreen();
  EXPECT_FALSE(page->border);
}

// A day with an attack: the stand-in booth counts the travellers it takes
// in, so the attack comes once more have arrived than the day's least.
TEST_F(MenuTest, TheBorderDevelopmentScreenBringsTheDaysAttack) {
  Lang::load();
  GameState::create();
  Random::seed(17);
  Clock::fixedFrameDelta = 1.0 / 60;
  auto page = std::make_shared<screen::BorderDevScreen>(host, 17);
  root->addChild(page);
  ASSERT_TRUE(page->day);
  ASSERT_EQ(page->day->attack, Attack::BIKE);
  Clock game;
  game.start();
  int32_t madeWhenAttacked = -1;
  for (int i = 0; i < 60 * 180 && madeWhenAttacked < 0; ++i) {
    page->onEnterFrameBase();
    game.update();
    Tweener::stepAll(game);
    Stater::stepAll(game.get_dt());
    if (page->border->get_stater().isInState("bikeattack")) madeWhenAttacked = page->day->numMadeTravelers;
  }
  EXPECT_GT(madeWhenAttacked, page->day->minTravelers);
  EXPECT_FALSE(page->border->get_enemies().empty());
  page->disposeGameScreen();
}

}  // namespace
