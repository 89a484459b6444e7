#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "data/Facts.h"
#include "data/PaperDefs.h"
#include "facts/GameState.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "media/Lang.h"
#include "rules/EnvFixture.h"
#include "support/GamePack.h"
#include "ui/Layout.h"

namespace booth {

// Papers of our story on the booth's desk: our asset pack's facts,
// documents, fonts and texts, a game state, and the desk laid out as the
// game lays it; the rules environment's helpers (EnvTest) make the entrant.
class StoryDeskTest : public EnvTest {
 protected:
  // Our content read, the random source seeded and the canvas laid out at
  // that resolution multiplier (a test's SetUp calls it in place of
  // EnvTest's, whose facts are a fixture's).
  static void loadStory(uint64_t seed, int32_t resMult) {
    support::loadGamePack();
    Lang::load();
    data::Facts::load();
    data::PaperDefs::loadAll();
    GameState::create();
    Random::seed(seed);
    ScreenSettings::setResMult(resMult);
    Layout::init();
  }

  // The booth's layers on a stage of the canvas at `scale`: the root scaled
  // by it, holding the wall and above it the desk.
  void layDesk(int32_t scale) {
    stage = std::make_shared<kit::Stage>(570 * scale, 320 * scale);
    root = std::make_shared<kit::Sprite>();
    root->set_scaleX(scale);
    root->set_scaleY(scale);
    stage->addChild(root);
    wall = std::make_shared<kit::Sprite>();
    desk = std::make_shared<kit::Sprite>();
    root->addChild(wall);
    root->addChild(desk);
  }

  std::shared_ptr<kit::Stage> stage;
  std::shared_ptr<kit::Sprite> root, wall, desk;
};

}  // namespace booth
