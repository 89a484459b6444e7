// Each attack of our story played out on the street's own walk paths, as
// a table: left alone, and with the player's tranquilliser at the
// attacker once the rifles are out. How the attack ends (the night, or the
// flash to the title when a grenade rolls into the booth), whether the
// right guards fall, and the day's attack result follow the rules of the
// attacks: sniping switched on counts as having done nothing until a shot
// is fired, a shot that fells an attacker solves the attack, and a grenade
// that misses the booth fells the right guards and ends the day.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "border/Border.h"
#include "border/BorderSceneFixture.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "data/Attack.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "records/AttackResult.h"
#include "support/GameMedia.h"
#include "ui/Layout.h"

namespace {

class BorderAttackPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGameMedia();
    Layout::initForWindow(1140, 640);
    Clock::fixedFrameDelta = 1.0 / 60;
  }
};

// What became of one attack.
struct Played {
  std::string end;  // "night", "title" or "" (still running at 45 s)
  AttackResult result = AttackResult::NONE();
  bool guardsFell = false;
};

Played play(Attack attack, double shootAt, const std::function<border::Person*(border::Border&)>& target) {
  auto day = bordertest::makeTestDay();
  day->waitingLineLength = 20;
  day->guardFlags = 0b11111;
  day->featureFlags |= featureBit(Feature::SNIPING);
  day->attack = attack;
  bordertest::FakeBooth booth;
  Random::seed(48);
  auto border = std::make_shared<border::Border>(*day, booth);
  kit::Stage stage(570, 320);
  stage.addChild(border);
  Played played;
  border->bindGame({.fadeToNight =
                        [&played] {
                          if (played.end.empty()) played.end = "night";
                        },
                    .flashToTitle =
                        [&played](double) {
                          if (played.end.empty()) played.end = "title";
                        }});
  Clock game;
  game.start();
  auto frame = [&] {
    border->onEnterFrame();
    game.update();
    Tweener::stepAll(game);
    Stater::stepAll(game.get_dt());
  };
  // The inspector in his booth first.
  for (int i = 0; i < 60 * 30 && !border->get_stater().isInState("ready-to-call"); ++i) frame();
  EXPECT_TRUE(border->get_stater().isInState("ready-to-call"));
  switch (attack) {
    case Attack::RUNNER:
      border->sendRunner();
      break;
    case Attack::RUNNERSHOT:
      border->sendRunnerShot();
      break;
    case Attack::BIKE:
      border->sendBikeAttack();
      break;
    case Attack::BIKESHOT:
      border->sendBikeAttackShot();
      break;
    case Attack::BIKERUNNER:
      border->sendBikeRunner();
      break;
    case Attack::TRUCK:
      border->sendTruck();
      break;
    case Attack::NONE:
      break;
  }
  for (int i = 0; i < 60 * 45 && played.end.empty(); ++i) {
    frame();
    if (shootAt > 0 && i == static_cast<int>(shootAt * 60)) {
      // The key was turned long ago: the tranquilliser out and chosen, one
      // dart at the middle of the attacker's body.
      border->get_tranqRifleButton().set_state(border::RifleState::UNLOCKED);
      border->rifleButton_onClick(border->get_tranqRifleButton());
      border::Person* person = target(*border);
      EXPECT_NE(person, nullptr);
      if (person != nullptr) border->snipe(kit::Point(person->pos.x, person->pos.y - 6));
    }
    for (int g = 2; g < 5; ++g) {
      if (border->guard(g).get_pathId().find("grenaded") != std::string::npos) played.guardsFell = true;
    }
  }
  played.result = day->attackResult;
  border->dispose();
  Tweener::stopAll();
  return played;
}

border::Person* firstEnemy(border::Border& b) {
  return b.get_enemies().empty() ? nullptr : b.get_enemies()[0].get();
}
border::Person* theRunner(border::Border& b) { return b.get_runner(); }

TEST_F(BorderAttackPlayTest, EachAttackEndsAsItsRulesSay) {
  struct Row {
    const char* what;
    Attack attack;
    double shootAt;  // seconds after the attack starts; 0: nobody shoots
    std::function<border::Person*(border::Border&)> target;
    const char* end;
    AttackResult result;
    bool guardsFell;
  };
  const std::vector<Row> rows = {
      {"a runner, left alone, gets away", Attack::RUNNER, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), false},
      {"a runner darted", Attack::RUNNER, 5, theRunner, "night", AttackResult::SOLVED(), false},
      {"a runner the guards bring down", Attack::RUNNERSHOT, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), false},
      {"a motorbike, left alone: its grenade fells the guards", Attack::BIKE, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), true},
      {"a motorbike darted", Attack::BIKE, 7, firstEnemy, "night", AttackResult::SOLVED(), false},
      {"a motorbike the guards stop", Attack::BIKESHOT, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), false},
      {"two bikes cover a runner who gets away", Attack::BIKERUNNER, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), false},
      {"the lorry, left alone: the second man's grenade falls by the booth and fells the guards",
       Attack::TRUCK, 0, nullptr, "night", AttackResult::FAILED_DIDNOTHING(), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Played played = play(row.attack, row.shootAt, row.target);
    EXPECT_EQ(played.end, row.end);
    EXPECT_EQ(played.result.toString(), row.result.toString());
    EXPECT_EQ(played.guardsFell, row.guardsFell);
  }
}

}  // namespace
