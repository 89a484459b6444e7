// Each attack of our story played out on the street's own walk paths, as
// a table: left alone, and with the player's tranquilliser at the
// attacker once the rifles are out, and with the kill rifle. How the attack ends (the night, or the
// flash to the title when a grenade rolls into the booth), whether the
// right guards fall, and the day's attack result follow the rules of the
// attacks: sniping switched on counts as having done nothing until a shot
// is fired, a shot that fells an attacker solves the attack, and a grenade
// that misses the booth fells the right guards and ends the day.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "border/AttackScene.h"
#include "border/Border.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "core/Tweener.h"
#include "data/Attack.h"
#include "entrants/Day.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "records/AttackResult.h"

namespace {

using BorderAttackPlayTest = bordertest::AttackPlayTest;

// What became of one attack.
struct Played {
  std::string end;  // "night", "title" or "" (still running at 45 s)
  AttackResult result = AttackResult::NONE();
  bool guardsFell = false;
  // What the day keeps for the night.
  int32_t guardsLost = 0;
  bool runnerThrough = false;
  // The rifles whose shot hit an attacker, and the men the shots brought
  // down.
  bool hitByTranq = false;
  bool hitByRifle = false;
  int32_t down = 0;
};

Played play(Attack attack, double shootAt, const std::function<border::Person*(border::Border&)>& target,
            bool killRifle = false) {
  bordertest::AttackScene scene(attack);
  const std::shared_ptr<border::Border>& border = scene.border;
  Played played;
  border->bindGame({.fadeToNight =
                        [&played] {
                          if (played.end.empty()) played.end = "night";
                        },
                    .flashToTitle =
                        [&played](double) {
                          if (played.end.empty()) played.end = "title";
                        }});
  // The inspector in his booth first.
  EXPECT_TRUE(scene.waitUntilReady());
  scene.send(attack);
  for (int i = 0; i < 60 * 45 && played.end.empty(); ++i) {
    scene.frame();
    if (shootAt > 0 && i == static_cast<int>(shootAt * 60)) {
      // The key was turned long ago: the rifle out and chosen, one shot
      // at the middle of the attacker's body.
      border::RifleButton& rifle = killRifle ? border->get_killRifleButton() : border->get_tranqRifleButton();
      rifle.set_state(border::RifleState::UNLOCKED);
      border->rifleButton_onClick(rifle);
      border::Person* person = target(*border);
      EXPECT_NE(person, nullptr);
      if (person != nullptr) border->snipe(kit::Point(person->pos.x, person->pos.y - 6));
    }
    for (int g = 2; g < 5; ++g) {
      if (border->guard(g).get_pathId().find("grenaded") != std::string::npos) played.guardsFell = true;
    }
  }
  played.result = scene.day->attackResult;
  played.guardsLost = scene.day->numGuardsLost;
  played.runnerThrough = scene.day->runnerGotThrough;
  played.hitByTranq = scene.day->attackerHitByTranq;
  played.hitByRifle = scene.day->attackerHitByRifle;
  played.down = scene.day->numAttackersDown;
  border->dispose();
  Tweener::stopAll();
  return played;
}

border::Person* firstEnemy(border::Border& b) {
  return b.get_enemies().empty() ? nullptr : b.get_enemies()[0].get();
}
border::Person* secondEnemy(border::Border& b) {
  return b.get_enemies().size() < 2 ? nullptr : b.get_enemies()[1].get();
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
    bool runnerThrough = false;
    // Fired with the kill rifle, not the tranquilliser.
    bool killRifle = false;
  };
  const std::vector<Row> rows = {
      {"a runner, left alone, gets away", Attack::RUNNER, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), false, true},
      {"a runner darted", Attack::RUNNER, 5, theRunner, "night", AttackResult::SOLVED(), false},
      {"a runner shot with the rifle", Attack::RUNNER, 5, theRunner, "night", AttackResult::SOLVED(), false,
       false, true},
      {"a runner the guards bring down", Attack::RUNNERSHOT, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), false},
      {"a motorbike, left alone: its grenade fells the guards", Attack::BIKE, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), true},
      {"a motorbike darted", Attack::BIKE, 7, firstEnemy, "night", AttackResult::SOLVED(), false},
      {"a motorbike shot with the rifle", Attack::BIKE, 7, firstEnemy, "night", AttackResult::SOLVED(), false,
       false, true},
      {"a motorbike the guards stop", Attack::BIKESHOT, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), false},
      {"two bikes cover a runner who gets away", Attack::BIKERUNNER, 0, nullptr, "night",
       AttackResult::FAILED_DIDNOTHING(), false, true},
      {"the lorry, left alone: the second man's grenade falls by the booth and fells the guards",
       Attack::TRUCK, 0, nullptr, "night", AttackResult::FAILED_DIDNOTHING(), true},
      {"the lorry: the man by the wall darted before he throws; the guards shoot the other", Attack::TRUCK,
       16, secondEnemy, "night", AttackResult::SOLVED(), false},
      {"the lorry: the man at the guards shot with the rifle, and the other throws", Attack::TRUCK, 16,
       firstEnemy, "night", AttackResult::SOLVED(), true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Played played = play(row.attack, row.shootAt, row.target, row.killRifle);
    EXPECT_EQ(played.end, row.end);
    EXPECT_EQ(played.result.toString(), row.result.toString());
    EXPECT_EQ(played.guardsFell, row.guardsFell);
    // The three guards right of the booth are all on duty.
    EXPECT_EQ(played.guardsLost, row.guardsFell ? 3 : 0);
    EXPECT_EQ(played.runnerThrough, row.runnerThrough);
    // The night is told which rifle hit the attacker: the one that fired.
    const bool hit = row.result == AttackResult::SOLVED();
    EXPECT_EQ(played.hitByTranq, hit && !row.killRifle);
    EXPECT_EQ(played.hitByRifle, hit && row.killRifle);
    // One shot, one man down (the guards' own shots are not counted).
    EXPECT_EQ(played.down, hit ? 1 : 0);
  }
}

}  // namespace

namespace {

// A thrower brought down during his swing throws nothing: the lorry's two
// men darted within a second of each other in either order (the first
// down makes the second throw at once), and the motorbike's rider darted
// as he swings. No grenade flies, every guard stands, the day's friendly
// guard lives on, and the attack is solved.
TEST_F(BorderAttackPlayTest, AManDownThrowsNothing) {
  struct Row {
    const char* what;
    Attack attack;
    // Who is darted first and second (an index into the attackers), and
    // when: the first once the test holds, the second so many seconds later.
    size_t first;
    std::function<bool(border::Border&)> ready;
    double second;  // seconds after the first dart; < 0: no second dart
    size_t then;
    // Fired with the kill rifle, not the tranquilliser.
    bool kill = false;
  };
  const auto onPath = [](size_t who, const char* path) {
    return [who, path](border::Border& b) {
      return b.get_enemies().size() > who && b.get_enemies()[who]->get_pathId() == path;
    };
  };
  const auto bothWaiting = [](border::Border& b) {
    return b.get_enemies().size() > 1 && b.get_enemies()[0]->get_pathId() == "trucke0-fight" &&
           b.get_enemies()[1]->get_pathId() == "trucke1-waiting";
  };
  const std::vector<Row> rows = {
      {"the lorry: the man by the wall, then the one at the guards", Attack::TRUCK, 1, bothWaiting, 0.8, 0},
      {"the lorry: the one at the guards, then the man by the wall as he swings", Attack::TRUCK, 0,
       bothWaiting, 0.8, 1},
      {"the lorry with the rifle: the man by the wall, then the one at the guards", Attack::TRUCK, 1,
       bothWaiting, 0.8, 0, true},
      {"the motorbike: the rider as he swings", Attack::BIKE, 0, onPath(0, "enemy-bikeattack-throw"), -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameState::create();
    bordertest::AttackScene scene(row.attack);
    scene.day->friendlyGuard = FriendlyGuard::GUARDING;
    const std::shared_ptr<border::Border>& border = scene.border;
    std::string end;
    border->bindGame(
        {.fadeToNight = [&end] { end = "night"; }, .flashToTitle = [&end](double) { end = "title"; }});
    ASSERT_TRUE(scene.waitUntilReady());
    scene.send(row.attack);
    border::RifleButton& rifle = row.kill ? border->get_killRifleButton() : border->get_tranqRifleButton();
    rifle.set_state(border::RifleState::UNLOCKED);
    border->rifleButton_onClick(rifle);
    const auto dart = [&](size_t who) {
      const border::Person& man = *border->get_enemies()[who];
      border->snipe(kit::Point(man.pos.x, man.pos.y - 6));
      EXPECT_TRUE(man.isDead) << "the dart missed " << who;
    };
    int frame = 0;
    for (; frame < 60 * 45 && !row.ready(*border); ++frame) scene.frame();
    ASSERT_TRUE(row.ready(*border)) << "the attackers never took their places";
    ASSERT_TRUE(border->get_snipingEnabled());
    dart(row.first);
    bool guardDown = false;
    for (int i = 0; i < 60 * 45 && end.empty(); ++i) {
      if (row.second >= 0 && i == static_cast<int>(row.second * 60)) dart(row.then);
      scene.frame();
      for (int g = 2; g < 5; ++g) guardDown = guardDown || border->guard(g).isDead;
    }
    EXPECT_EQ(end, "night");
    EXPECT_TRUE(border->get_grenades().empty()) << "a man already down threw";
    EXPECT_FALSE(guardDown);
    EXPECT_NE(GameState::instance->facts->getValueText("Game/FriendlyGuardDead"),
              std::optional<std::string>("YES"));
    EXPECT_EQ(scene.day->attackResult.toString(), AttackResult::SOLVED().toString());
    // The night counts every man the shots brought down, by the rifle that fired.
    EXPECT_EQ(scene.day->numAttackersDown, row.second >= 0 ? 2 : 1);
    EXPECT_EQ(scene.day->attackerHitByRifle, row.kill);
    EXPECT_EQ(scene.day->attackerHitByTranq, !row.kill);
    border->dispose();
    Tweener::stopAll();
  }
}

}  // namespace

namespace {

// The motorcyclist leaves his machine standing in the yard and walks on; a
// dart in the machine counts as a shot at the attack, as ever, but no man
// fell to it: the night is not told of a man down.
TEST_F(BorderAttackPlayTest, AMotorcycleHitWhereItStandsIsNoManDown) {
  bordertest::AttackScene scene(Attack::BIKE);
  const std::shared_ptr<border::Border>& border = scene.border;
  border->bindGame({.fadeToNight = [] {}, .flashToTitle = [](double) {}});
  ASSERT_TRUE(scene.waitUntilReady());
  scene.send(Attack::BIKE);
  const auto parked = [&]() -> border::Person* {
    for (const auto& enemy : border->get_enemies())
      if (enemy->curAnimId == "bike-parked" && !enemy->isDead) return enemy.get();
    return nullptr;
  };
  // Until the rider has walked clear of it, and the rifles are out.
  const auto clear = [&] {
    const border::Person* bike = parked();
    const border::Person& rider = *border->get_enemies()[0];
    return bike != nullptr && !rider.hitTestPoint(kit::Point(bike->pos.x, bike->pos.y - 4));
  };
  for (int i = 0; i < 60 * 30 && !(clear() && border->get_snipingEnabled()); ++i) scene.frame();
  border::Person* bike = parked();
  ASSERT_NE(bike, nullptr) << "the rider never left his machine";
  ASSERT_TRUE(clear());
  border->get_tranqRifleButton().set_state(border::RifleState::UNLOCKED);
  border->rifleButton_onClick(border->get_tranqRifleButton());
  border->snipe(kit::Point(bike->pos.x, bike->pos.y - 4));
  EXPECT_TRUE(bike->isDead) << "the dart missed the machine";
  EXPECT_TRUE(scene.day->attackerHitByTranq);
  EXPECT_EQ(scene.day->numAttackersDown, 0);
  border->dispose();
  Tweener::stopAll();
}

}  // namespace
