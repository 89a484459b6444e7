#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/Random.h"
#include "core/Tweener.h"
#include "facts/GameState.h"
#include "kit/Sprite.h"
#include "kit/headless/HeadlessApp.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "support/FakeHost.h"
#include "support/GamePack.h"
#include "ui/Layout.h"

// The fast booth's panels on a headless stage of the canvas size (570 x
// 320, scale 1, so stage and canvas pixels agree), with the built asset
// pack, the texts, a fresh game state and a seeded random source. `root` is
// on the stage at (0, 0); panels under test go there, so that clicks by
// name reach them ("root/<panel>/...").
class FastBoothTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    Layout::initForWindow(1140, 640);
    GameState::create();
    Random::seed(5501);
    kit::App::Config config;
    config.windowWidth = 570;
    config.windowHeight = 320;
    app = std::make_unique<kit::HeadlessApp>(config);
    root = std::make_shared<kit::Sprite>();
    root->set_name("root");
    app->stage().addChild(root);
    clock.start();
  }

  // Game time passes for the timers (Tweener), in frames of 1/60 s.
  void passTime(double seconds) {
    const auto frames = static_cast<int32_t>(std::lround(seconds * 60));
    for (int32_t i = 0; i < frames; ++i) {
      clock.update(1.0 / 60);
      Tweener::stepAll(clock);
    }
  }

  std::unique_ptr<kit::HeadlessApp> app;
  std::shared_ptr<kit::Sprite> root;
  Clock clock;
  // The game the fast booth asks for its jumps.
  FakeHost host;
};
