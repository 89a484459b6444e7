#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "border/BorderSceneFixture.h"
#include "border/CustomTile.h"
#include "border/Grenade.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "border/WaitingLine.h"
#include "data/Feature.h"
#include "kit/Bitmap.h"
#include "kit/Tilemap.h"
#include "ui/Button.h"

namespace {

using border::Border;
using border::Person;
using border::RifleState;

class BorderAttackTest : public bordertest::BorderSceneTest {
 public:
  // A day with an attack of that kind, past its minimum of entrants, with
  // the rifles when `sniping`; the inspector is in the booth.
  void attackDay(Attack attack, bool sniping = true) {
    day->attack = attack;
    day->minTravelers = 1;
    day->numMadeTravelers = 2;
    if (sniping) day->featureFlags |= featureBit(Feature::SNIPING);
    makeBorder();
    run(2.1);
    gameHooks = {.shake = [this] { ++shakes; },
                 .fadeToEnd = [this](const std::string& id) { outcome = id; },
                 .fadeToNight = [this] { outcome = "night"; }};
    border->bindGame(gameHooks);
  }
  // What the scene of attackDay asks of the game.
  border::BorderHooks gameHooks;
  int calls_count(const std::string& call) { return count(booth.calls, call); }
  int count(const std::vector<std::string>& list, const std::string& id) {
    return static_cast<int>(std::count(list.begin(), list.end(), id));
  }
  std::vector<std::string> enemyPaths() {
    std::vector<std::string> out;
    for (const auto& e : border->get_enemies()) out.push_back(e->id + ":" + e->get_pathId());
    return out;
  }
  std::vector<std::string> rightGuardPaths() {
    return {border->guard(2).get_pathId(), border->guard(3).get_pathId(), border->guard(4).get_pathId()};
  }
  std::string outcome;
  int shakes = 0;
};

// The attack starts 6 to 10 s (8 s with the random source at 0.5) after an
// entrant beyond the day's minimum reaches the booth, once a day, in the
// state of its kind.
TEST_F(BorderAttackTest, AnAttackIsScheduledOnceAfterTheMinimumOfEntrants) {
  struct Row {
    Attack attack;
    int made;
    const char* state;  // after 8 s; "" when nothing is scheduled
    bool stoppedEarly;
  };
  const std::vector<Row> rows = {
      {Attack::RUNNER, 1, "", false},
      {Attack::RUNNER, 2, "runner", false},
      {Attack::RUNNERSHOT, 2, "runner", true},
      {Attack::BIKE, 2, "bikeattack", false},
      {Attack::BIKESHOT, 2, "bikeattack", true},
      {Attack::BIKERUNNER, 2, "bikerunner", false},
      {Attack::TRUCK, 2, "truckwreck", false},
      {Attack::NONE, 5, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(attackName(row.attack)) + " made " + std::to_string(row.made));
    attackDay(row.attack);
    day->numMadeTravelers = row.made;
    border::BorderPeer::stater(*border).go("inspecting");
    EXPECT_EQ(border->isWaitingForAttack(), *row.state != '\0');
    run(7.9);
    EXPECT_EQ(state(), "inspecting");
    run(0.2);
    EXPECT_EQ(state(), *row.state ? row.state : "inspecting");
    EXPECT_EQ(border->isAttackerStoppedEarly(), row.stoppedEarly);
    border->dispose();
  }

  // Scheduled, the next arrival neither schedules again nor inspects.
  attackDay(Attack::RUNNER);
  border::BorderPeer::stater(*border).go("inspecting");
  border::BorderPeer::stater(*border).go("ready-to-call");
  booth.calls.clear();
  border->waitingLine_onArriveInBooth(*border->get_waitingLine().people[0]);
  EXPECT_EQ(state(), "ready-to-call");
  EXPECT_EQ(calls_count("acceptNextTraveler"), 1);
}

// What each attack sends out, who answers it, and when the alarm, the
// crowd's panic, the rifles and the busy booth come.
TEST_F(BorderAttackTest, EachKindSendsItsAttackersAndGuards) {
  struct Row {
    Attack attack;
    double settle;  // seconds until the attackers are out
    std::vector<std::string> guards;
    std::vector<std::string> enemies;
    const char* runnerPath;
    double alarmAt;
    double panicAt;   // 0: the waiting line does not panic by itself
    double riflesAt;  // the cases come out, the booth goes busy
  };
  const std::vector<Row> rows = {
      {Attack::RUNNER,
       0.05,
       {"guard2-runner", "guard3-runner", "guard4-runner"},
       {},
       "runforit",
       3.0,
       0,
       3.0},
      {Attack::RUNNERSHOT,
       0.05,
       {"guard2-runner", "guard3-runnerkill", "guard4-runner"},
       {},
       "runforit",
       3.0,
       0,
       3.0},
      {Attack::BIKE,
       0.05,
       {"g2ba-start", "g3ba-start", "g4ba-start"},
       {"enemy0:enemy-bikeattack-start"},
       "",
       5.0,
       4.5,
       5.0},
      {Attack::BIKESHOT,
       0.05,
       {"g2ba-start", "g3ba-start", "g4ba-startkill"},
       {"enemy0:enemy-bikeattack-start"},
       "",
       5.0,
       4.5,
       5.0},
      {Attack::BIKERUNNER,
       0.05,
       {"g2br-start", "g3br-start", "g4br-start"},
       {"enemy0:enemy0-bikerunner-start", "enemy1:enemy1-bikerunner-start"},
       "runner-bikerunner-start",
       5.0,
       4.5,
       5.0},
      {Attack::TRUCK,
       1.05,
       {"truckg2-start", "truckg3-start", "truckg4-start"},
       {"enemy0:trucke0-start", "enemy1:trucke1-start"},
       "",
       4.0,
       4.0,
       1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(attackName(row.attack)));
    attackDay(row.attack);
    border->sendAttack(row.attack);
    sounds();
    booth.calls.clear();
    run(row.settle);
    EXPECT_EQ(rightGuardPaths(), row.guards);
    EXPECT_EQ(enemyPaths(), row.enemies);
    if (*row.runnerPath) {
      EXPECT_EQ(border->get_runner()->get_pathId(), row.runnerPath);
    }
    EXPECT_EQ(border->get_snipingEnabled(), row.riflesAt < row.settle);
    // The runner comes in the traffic; the other attacks stop it.
    EXPECT_EQ(border->get_trafficCar()->get_pathId() == "traffic-stop",
              *row.runnerPath != 'r' || row.enemies.size() > 1);

    // Silent until the alarm starts, then every 1.8 s; the rifles and the
    // busy booth come with it, or with the lorry before it.
    run(row.alarmAt - row.settle - 0.1);
    std::vector<std::string> heard = sounds();
    EXPECT_EQ(count(heard, "border-alarm"), 0);
    EXPECT_EQ(count(heard, "crowd-panic"), row.panicAt > 0 && row.panicAt < row.alarmAt - 0.1 ? 1 : 0);
    run(0.2);
    heard = sounds();
    EXPECT_EQ(count(heard, "border-alarm"), 1);
    EXPECT_TRUE(border->get_snipingEnabled());
    run(1.6);
    EXPECT_EQ(count(sounds(), "border-alarm"), 0);
    run(0.3);
    EXPECT_EQ(count(sounds(), "border-alarm"), 1);
    EXPECT_EQ(calls_count("goBusyWithBorder"), 1);
    EXPECT_EQ(border->hasPanicked(), row.panicAt > 0);
    border->dispose();
  }
}

// A runner attack lasts while the runner runs: not before the rifles are
// out (3 s), and when he is off the street the right guards stand down and
// the day ends 5 s later.
TEST_F(BorderAttackTest, TheRunnerAttackEndsWhenHeIsOffTheStreet) {
  attackDay(Attack::RUNNER);
  border->sendRunner();
  frame();
  border->get_runner()->setPath("off-east");
  border->guard(3).setPath("guard-kneel");
  run(2.8);
  EXPECT_EQ(state(), "runner");
  run(0.3);
  EXPECT_EQ(state(), "waiting-to-fade-to-night");
  EXPECT_EQ(day->attackResult, AttackResult::FAILED_DIDNOTHING());
  // The guards stand down 1 s later, each after 1 to 2 s of his own.
  run(0.8);
  EXPECT_EQ(border->guard(2).get_pathId(), "guard2-runner");
  run(0.3);
  EXPECT_EQ(rightGuardPaths(), (std::vector<std::string>{"guard-afterattack-stand", "guard-afterattack-kneel",
                                                         "guard-afterattack-stand"}));
  run(4.1);
  EXPECT_EQ(outcome, "night");

  // A runner still running keeps the attack going; the guards shooting him
  // down ends it.
  border->dispose();
  outcome.clear();
  attackDay(Attack::RUNNERSHOT);
  border->sendRunnerShot();
  run(10);
  EXPECT_EQ(state(), "runner");
  EXPECT_FALSE(border->checkEnemiesDead());
  border->person_onEvent(&border->guard(3), "tell runner shot");
  frame();
  EXPECT_EQ(state(), "waiting-to-fade-to-night");
}

// A parked bike never keeps the attack going; the rider does until he falls.
TEST_F(BorderAttackTest, AParkedBikeDoesNotKeepTheAttackGoing) {
  attackDay(Attack::BIKE);
  border->sendBikeAttack();
  run(5.2);
  EXPECT_EQ(enemyPaths(), (std::vector<std::string>{"enemy0:enemy-bikeattack-start", "bike0:bike-parked"}));
  EXPECT_EQ(border->get_enemies()[1]->pos, kit::Point(300, 50));
  EXPECT_EQ(border->get_enemies()[1]->curAnimId, "bike-parked");
  run(2);
  EXPECT_EQ(state(), "bikeattack");
  border->get_enemies()[0]->setPath("enemy-grenaded");
  frame();
  EXPECT_EQ(state(), "waiting-to-fade-to-night");

  // The pool: a new attack takes the freed walkers back, ids and all.
  const Person* first = border->get_enemies()[0].get();
  border->resetLeavingPeopleAndEnemies();
  EXPECT_EQ(&border->makeEnemy("enemy7"), first);
  EXPECT_EQ(first->id, "enemy0");
  EXPECT_EQ(border->get_enemies().size(), 2u);
}

// The truck: the rifles' cases come out with the busy booth at 1 s, when
// the truck sets off; the wreck shows behind it as it comes, the wall
// blows without harming the guards, the traffic and the alarm come back
// at 4 s, and the attack ends by 40 s at the latest.
TEST_F(BorderAttackTest, TheTruckLeavesItsWreckAndBlowsTheWall) {
  attackDay(Attack::TRUCK);
  border->set_snipingEnabled(true);
  run(0.6);
  sounds();
  border->sendTruck();
  EXPECT_EQ(sounds(), (std::vector<std::string>{"border-truckwreck"}));
  EXPECT_FALSE(border->get_snipingEnabled());
  run(0.6);
  EXPECT_EQ(border->get_tranqRifleButton().get_state(), RifleState::OFF);
  run(0.45);
  // 1.05 s: the truck is on its way, the wreck still hidden, the case out.
  EXPECT_TRUE(border->get_snipingEnabled());
  EXPECT_EQ(border->get_tranqRifleButton().get_state(), RifleState::LOCKED);
  EXPECT_EQ(border->get_truck()->get_pathId(), "truck-enter");
  EXPECT_FALSE(border::BorderPeer::truckWreckBitmap(*border)->get_visible());
  run(0.95);
  // 2.0 s: the truck is near x 660; the wreck shows from 25 pixels behind it.
  EXPECT_TRUE(border::BorderPeer::truckWreckBitmap(*border)->get_visible());
  const double tail = std::floor(border->get_truck()->customTile->get_x() - 25);
  EXPECT_NEAR(tail, 635, 3);
  ASSERT_TRUE(border::BorderPeer::truckWreckBitmap(*border)->get_scrollRect());
  EXPECT_EQ(*border::BorderPeer::truckWreckBitmap(*border)->get_scrollRect(),
            kit::Rectangle(tail - 620, 0, 100 - (tail - 620), 10));
  EXPECT_EQ(border::BorderPeer::truckWreckBitmap(*border)->get_x(), tail);
  run(2.1);
  EXPECT_EQ(border->get_trafficCar()->get_pathId(), "traffic0");
  EXPECT_TRUE(border->hasPanicked());
  // The truck reaches the wall at 6.6 s: the blast spares the guards.
  run(2.6);
  EXPECT_TRUE(border::BorderPeer::bombedWallBitmap(*border)->get_visible());
  EXPECT_EQ(border::BorderPeer::explosionClip(*border)->get_x(), 180);
  EXPECT_EQ(rightGuardPaths(), (std::vector<std::string>{"truckg2-start", "truckg3-start", "truckg4-start"}));
  EXPECT_EQ(state(), "truckwreck");
  // Far west the wreck shows whole but for its first column.
  EXPECT_EQ(*border::BorderPeer::truckWreckBitmap(*border)->get_scrollRect(), kit::Rectangle(1, 0, 99, 10));
  run(4.5);
  EXPECT_TRUE(border->get_snipingEnabled());
  // Attackers on the street: the attack runs to 40 s.
  run(28.7);
  EXPECT_EQ(state(), "truckwreck");
  EXPECT_EQ(outcome, "");
  run(0.2);
  EXPECT_EQ(outcome, "night");
}

// Explosions: the crowd panics once; each blast shakes, flashes and booms;
// a blast that kills the guards ends the day, one that spares them does
// not; attackers near it fall.
TEST_F(BorderAttackTest, ExplosionsPanicOnceAndKillTheGuardsOnlyWhenMeantTo) {
  attackDay(Attack::BIKE);
  border->sendBikeAttack();
  run(0.5);
  Person& near = border->makeEnemy("enemy1");
  near.setPath("off-east");
  near.pathMode = border::PathMode::IDLE;
  near.set_pos({320, 60});
  sounds();
  border->spawnExplosion({300, 50}, false);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"crowd-panic", "border-boom"}));
  EXPECT_EQ(shakes, 1);
  EXPECT_EQ(near.get_pathId(), "enemy-grenaded");
  EXPECT_NE(border->get_enemies()[0]->get_pathId(), "enemy-grenaded");
  EXPECT_EQ(state(), "bikeattack");
  run(0.2);
  EXPECT_EQ(border->guard(2).get_pathId(), "g2ba-start");

  border->spawnExplosion({400, 50});
  EXPECT_EQ(sounds(), (std::vector<std::string>{"border-boom"}));
  EXPECT_EQ(shakes, 2);
  EXPECT_EQ(border->get_whiteFlashTime(), border->get_clock().get_time());
  EXPECT_EQ(state(), "waiting-to-fade-to-night");
  run(0.15);
  EXPECT_EQ(rightGuardPaths(),
            (std::vector<std::string>{"guard2-grenaded", "guard3-grenaded", "guard4-grenaded"}));
}

// A grenade that lands on the booth rolls in: 2 s later the booth blows up
// and the game flashes white to the title.
TEST_F(BorderAttackTest, AGrenadeOnTheBoothEndsTheGame) {
  attackDay(Attack::BIKE);
  double flash = -1;
  gameHooks.flashToTitle = [&](double seconds) { flash = seconds; };
  border->bindGame(gameHooks);
  // Thrown from east of the booth, underhand, it lands in the booth (its
  // picture covers 146..182 x 65..97 in the test art).
  border->throwGrenade({200, 80}, {-40, -20});
  sounds();
  run(1.3);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"grenade-roll"}));
  EXPECT_FALSE(border::BorderPeer::explosionClip(*border)->get_visible());
  EXPECT_EQ(border::BorderPeer::tilemap(*border)->getTileIndex(*border->get_grenades()[0]), -1);
  run(1.7);
  EXPECT_EQ(flash, -1);
  run(0.3);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"booth-boom"}));
  EXPECT_EQ(flash, 0.1);
  EXPECT_TRUE(border->isAlarmSilent());
}

// Flights as a table: a grenade rises and falls under 50 pixels a second
// squared and lands 10 pixels below where it was thrown from.
TEST_F(BorderAttackTest, AGrenadeFliesOnItsArc) {
  struct Row {
    kit::Point vel;
    double landAt;
    double landDx;
    double topAt;  // < 0: never rises
    double topRise;
  };
  const std::vector<Row> rows = {
      {{60, -50}, 2.18, 131, 1.0, 25},
      {{-40, -20}, 1.15, -46, 0.4, 4},
      {{10, 0}, 0.63, 6.3, -1, 0},
      {{0, 30}, 0.27, 0, -1, 0},
  };
  auto tiles = bordertest::makeTileset({"Grenade0", "Grenade1"});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.vel.x) + ", " + std::to_string(row.vel.y));
    Clock clock;
    clock.start();
    border::Grenade grenade(tiles, clock);
    int hits = 0, descents = 0;
    double hitT = -1, descentT = -1, minY = 1e9;
    kit::Point hitPos;
    grenade.whenHit = [&](border::Grenade& g) {
      ++hits;
      hitT = clock.get_time();
      hitPos = g.pos;
    };
    grenade.whenDescend = [&](border::Grenade&) {
      ++descents;
      descentT = clock.get_time();
    };
    // Never thrown: still and hidden.
    clock.update();
    grenade.step();
    EXPECT_EQ(grenade.pos, kit::Point(0, 0));
    const double t0 = clock.get_time();
    grenade.throwFrom({100, 50}, row.vel);
    EXPECT_TRUE(grenade.get_visible());
    for (int i = 0; i < 300; ++i) {
      clock.update();
      grenade.step();
      minY = std::min(minY, grenade.pos.y);
    }
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(hitT - t0, row.landAt, 1.0 / 60 + 0.01);
    EXPECT_NEAR(hitPos.x - 100, row.landDx, 1.5);
    EXPECT_GT(hitPos.y, 60);
    if (row.topAt < 0) {
      EXPECT_EQ(descents, 0);
    } else {
      EXPECT_EQ(descents, 1);
      EXPECT_NEAR(descentT - t0, row.topAt, 1.0 / 60 + 0.01);
      EXPECT_NEAR(50 - minY, row.topRise, 1);
    }
  }
}

}  // namespace
