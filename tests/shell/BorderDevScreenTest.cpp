// The border's development screen on the game's own content: built for a
// day of the story, it calls travellers in and sends them out by itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "border/Border.h"
#include "border/BorderCam.h"
#include "border/Person.h"
#include "core/Clock.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "entrants/Day.h"
#include "entrants/GameState.h"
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
  auto page = std::make_shared<screen::BorderDevScreen>(7);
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
    for (const auto& p : page->border->leavingPeople) {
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

}  // namespace
