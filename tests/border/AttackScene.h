#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "border/Border.h"
#include "border/BorderSceneFixture.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "data/Attack.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "kit/Stage.h"
#include "support/GameMedia.h"
#include "ui/Layout.h"

namespace bordertest {

// The tests that play an attack out on our own street: the game's media and
// layout, one frame a sixtieth of a second.
class AttackPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGameMedia();
    Layout::initForWindow(1140, 640);
    Clock::fixedFrameDelta = 1.0 / 60;
  }
};

// One attack's street: a day of twenty waiting, every guard, sniping on and
// the attack planned, the border scene on a stage of its own with a fake
// booth (the random numbers seeded 48 before it is made), and the game's
// clock started.
struct AttackScene {
  explicit AttackScene(Attack attack) : day(makeTestDay()) {
    day->waitingLineLength = 20;
    day->guardFlags = 0b11111;
    day->featureFlags |= featureBit(Feature::SNIPING);
    day->attack = attack;
    Random::seed(48);
    border = std::make_shared<border::Border>(*day, booth);
    stage.addChild(border);
    game.start();
  }
  AttackScene(const AttackScene&) = delete;
  AttackScene& operator=(const AttackScene&) = delete;

  // One frame as the day screen runs it: the scene, then the timers and the
  // state machines.
  void frame() {
    border->onEnterFrame();
    game.update();
    Tweener::stepAll(game);
    Stater::stepAll(game.get_dt());
  }
  // Frames until the inspector is in his booth, ready to call (30 s at
  // most); whether he is.
  bool waitUntilReady() {
    for (int i = 0; i < 60 * 30 && !border->get_stater().isInState("ready-to-call"); ++i) frame();
    return border->get_stater().isInState("ready-to-call");
  }
  // Sends the attack as the day's plan does when its time comes.
  void send(Attack attack) { border->sendAttack(attack); }

  std::shared_ptr<Day> day;
  FakeBooth booth;
  std::shared_ptr<border::Border> border;
  kit::Stage stage{570, 320};
  Clock game;
};

}  // namespace bordertest
