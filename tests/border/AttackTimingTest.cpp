// The attacks of our story against the time a player needs to answer them.
// From the moment the rifle's case comes out (sniping switched on, with
// the alarm) the player has to see it, drag the key from the desk into the
// lock, wait for the rifle to come out, choose it and aim; the attacker
// must still be stoppable then. Each attack the player may stop is played
// out untouched on the street's own paths, and the time from the case to
// the point of no return (a grenade on its way, the runner off the street)
// is measured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "border/AttackScene.h"
#include "border/Border.h"
#include "border/Person.h"
#include "core/Tweener.h"
#include "data/Attack.h"

namespace {

// What a player needs, in seconds, from the case coming out to a dart on
// its way: the rifle's own motions (the case slides in, the key turns, the
// rifle slides out, the chosen rifle kicks back) and the player's hands
// (seeing the alarm and the case, dragging the key over the desk, aiming
// at a walker on the street), and some leeway for a first miss.
struct Need {
  const char* what;
  double seconds;
};
const Need kNeeds[] = {
    {"hear the alarm, see the case", 1.0},
    {"the case slides in", 0.25},
    {"drag the key from the desk into the lock", 1.5},
    {"the key turns", 0.5},
    {"the rifle slides out", 1.0},
    {"choose the rifle", 0.5},
    {"aim and fire", 1.5},
    {"a second dart after a miss", 2.0},
};

double needed() {
  double sum = 0;
  for (const Need& n : kNeeds) sum += n.seconds;
  return sum;
}

using AttackTimingTest = bordertest::AttackPlayTest;

struct Timed {
  double caseOut = -1;   // seconds into the attack
  double noReturn = -1;  // a throw begun, or the runner off the street
  double ended = -1;     // the scene turned to the end of the day
};

Timed playUntouched(Attack attack) {
  bordertest::AttackScene scene(attack);
  const std::shared_ptr<border::Border>& border = scene.border;
  scene.waitUntilReady();
  scene.send(attack);
  Timed t;
  bool runnerOut = false;
  for (int i = 1; i <= 60 * 60 && t.ended < 0; ++i) {
    scene.frame();
    const double now = i / 60.0;
    if (t.caseOut < 0 && border->get_snipingEnabled()) t.caseOut = now;
    const border::Person& runner = *border->get_runner();
    if (!runner.get_isOffscreen()) runnerOut = true;
    bool lost = runnerOut && runner.get_isOffscreen() && !runner.isDead;
    for (const auto& enemy : border->get_enemies()) {
      if (!enemy->isDead && enemy->get_pathId().find("throw") != std::string::npos) lost = true;
    }
    if (t.noReturn < 0 && lost) t.noReturn = now;
    if (border->get_stater().isInState("waiting-to-fade-to-night") ||
        border->get_stater().isInState("fade-to-night"))
      t.ended = now;
  }
  border->dispose();
  Tweener::stopAll();
  return t;
}

TEST_F(AttackTimingTest, EachAttackLeavesThePlayerTheTimeToAnswerIt) {
  const struct {
    const char* what;
    Attack attack;
  } attacks[] = {{"a runner (days 16 and 24)", Attack::RUNNER},
                 {"a motorbike (day 17)", Attack::BIKE},
                 {"two bikes cover a runner (day 20)", Attack::BIKERUNNER},
                 {"the lorry (day 21)", Attack::TRUCK}};
  for (const auto& a : attacks) {
    SCOPED_TRACE(a.what);
    const Timed t = playUntouched(a.attack);
    ASSERT_GT(t.caseOut, 0) << "the case never came out";
    ASSERT_GT(t.noReturn, 0) << "left alone, the attack does its harm";
    EXPECT_GE(t.noReturn - t.caseOut, needed())
        << "the case out at " << t.caseOut << " s, no return at " << t.noReturn << " s";
    EXPECT_GE(t.ended, t.noReturn);
  }
}

}  // namespace
