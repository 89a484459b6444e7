// The attacks of the story answered at a new player's pace, through the
// real day screen and the pointer alone (tests/support/HandPlayer.h). He
// is slow at every step: before each gesture he lets some seconds pass,
// counted from the moment the gesture became possible. The case out, he
// drags the key into its lock at a hand's pace; the rifle out, he chooses
// it; the rifle his and the attacker on the street, he fires. The
// attackers' walks must leave him the time: his dart stops the attack
// before anyone comes to harm, and the day ends in the night with the
// attack solved.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/paper/Paper.h"
#include "border/Border.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "core/Random.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "records/AttackResult.h"
#include "shell/GameFixture.h"
#include "shell/screen/day/DayScreen.h"
#include "support/HandPlayer.h"
#include "ui/Layout.h"

namespace {

// One attack of the story and the pace it must allow.
struct PacedAttack {
  const char* name;
  int32_t day;
  std::vector<std::string> entrants;
  int32_t before;  // entrants made before the one whose arrival brings the attack
  double pause;    // seconds he lets pass before each gesture
  // The attacker he aims at.
  std::function<border::Person*(border::Border&)> target;
};

const std::vector<PacedAttack>& pacedAttacks() {
  static const std::vector<PacedAttack> table = {
      {"Day16TheRunnerAt3sAGesture",
       16,
       {"FRIENDLY_GUARD_DRUNIK", "WALKIN", "WALKIN"},
       1,  // the friendly guard only talks
       3.0,
       [](border::Border& b) { return b.get_runner(); }},
      // The man by the wall throws at the booth; the guards deal with the
      // one who runs at them.
      {"Day21TheLorryAt5sAGesture",
       21,
       {"WALKIN", "WALKIN"},
       0,
       5.0,
       [](border::Border& b) { return b.get_enemies().size() < 2 ? nullptr : b.get_enemies()[1].get(); }},
  };
  return table;
}

// Whether the walker shows in the street's window now.
bool showsOnStreet(HandPlayer& p, const border::Person& walker) {
  const kit::Rectangle& region = Layout::current().border;
  const kit::Point at = p.border().streetToStage(kit::Point(walker.pos.x, walker.pos.y - 6));
  const kit::Point topLeft = p.border().localToGlobal(kit::Point(region.x, region.y));
  const kit::Point bottomRight =
      p.border().localToGlobal(kit::Point(region.x + Layout::current().pixelWidth, region.bottom()));
  return at.x >= topLeft.x && at.x < bottomRight.x && at.y >= topLeft.y && at.y < bottomRight.y;
}

// The street's own time, in seconds: the pauses are counted on it.
struct PaceClock {
  HandPlayer& p;
  double now() const { return p.border().get_clock().get_time(); }
  // Frames until the test holds (at most `seconds`); whether it came.
  bool until(const std::function<bool()>& test, double seconds) {
    return p.until(test, static_cast<int>(std::lround(seconds * 60)));
  }
  void waitFor(double seconds) {
    const double end = now() + seconds;
    p.until([&] { return now() >= end; }, 60 * 120);
  }
};

class AttackPaceTest : public GameTest, public ::testing::WithParamInterface<size_t> {
 protected:
  screen::DayScreen& startDay(const PacedAttack& a) {
    Random::seed(7300 + static_cast<uint64_t>(a.day));
    Game::Setup s = setup();
    s.screens.erase("day");
    startGame(s);
    GameState::instance->set_dayId(a.day);
    game->fadeToScreen("day");
    game->step(80);
    auto* page = dynamic_cast<screen::DayScreen*>(game->screens().gameScreen().get());
    if (page == nullptr) throw std::runtime_error("no day screen");
    page->booth->get_day().makeTravelerTest(a.entrants);
    return *page;
  }
};

TEST_P(AttackPaceTest, ANewPlayerStopsTheAttack) {
  const PacedAttack& a = pacedAttacks()[GetParam()];
  startDay(a);
  HandPlayer p(*game, *app);
  ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30)) << p.state();
  // The attack comes a few seconds after the entrant reaches the window;
  // nobody is decided.
  p.booth().get_day().minTravelers = a.before;
  for (int32_t i = 0; i < 4 && p.state() != "busy-with-border"; ++i) {
    p.until(
        [&] {
          return p.state() == "busy-with-border" ||
                 (p.state() == "empty" && p.border().get_stater().isInState("ready-to-call"));
        },
        60 * 60);
    if (p.state() == "empty") p.click(DayPlayer::middleOf(p.border().get_outerBoothButton()));
    p.until([&] { return p.state() == "busy-with-border"; }, 60 * 20);
  }
  ASSERT_EQ(p.state(), "busy-with-border") << "the attack never came";

  border::RifleButton& rifle = p.border().get_tranqRifleButton();
  booth::Paper* key = p.paperOf("KeyTranq");
  ASSERT_NE(key, nullptr);
  PaceClock clock{p};
  // The case comes out; he takes the key and carries it over the desk up
  // to the case at a hand's pace, most of a second from press to release.
  ASSERT_TRUE(clock.until(
      [&] { return rifle.get_state() == border::RifleState::LOCKED && rifle.stater.interpCountdown <= 0; },
      30));
  const double caseOut = clock.now();
  clock.waitFor(a.pause);
  const kit::Rectangle lock = rifle.lockNoKeyBitmap->getBounds(nullptr);
  p.drag(p.gripOf(*key).value_or(DayPlayer::middleOf(key->deskItem->openPage())),
         kit::Point(std::floor(lock.x + lock.width / 2), std::floor(lock.y + lock.height / 2)), 42);
  // The rifle comes out of its case: he chooses it.
  ASSERT_TRUE(clock.until(
      [&] { return rifle.get_state() == border::RifleState::UNLOCKED && rifle.stater.interpCountdown <= 0; },
      5))
      << "the key did not open the case" << p.debugDesk();
  clock.waitFor(a.pause);
  const kit::Rectangle gun = rifle.rifleNormalBitmap->getBounds(nullptr);
  p.click(kit::Point(std::floor(gun.x + gun.width / 2), std::floor(gun.y + gun.height / 2)));
  ASSERT_TRUE(rifle.get_selected());
  // The attacker on the street: he aims and fires.
  const auto attackOver = [&] {
    return p.border().get_stater().isInState("waiting-to-fade-to-night") ||
           p.border().get_stater().isInState("fade-to-night");
  };
  border::Person* target = nullptr;
  ASSERT_TRUE(clock.until(
      [&] {
        target = a.target(p.border());
        return attackOver() || (target != nullptr && !target->isDead && showsOnStreet(p, *target));
      },
      30))
      << "the attacker never showed";
  ASSERT_FALSE(attackOver()) << "the attack was over before the attacker showed, " << clock.now() - caseOut
                             << " s after the case came out";
  clock.waitFor(a.pause);
  const double fired = clock.now() - caseOut;
  ASSERT_FALSE(attackOver()) << "the attack was over before the dart, " << fired << " s after the case";
  ASSERT_TRUE(p.border().get_grenades().empty()) << "a grenade flew before the dart, " << fired << " s";
  ASSERT_FALSE(target->isDead) << "someone else stopped him";
  ASSERT_TRUE(showsOnStreet(p, *target)) << "he is off the street " << fired << " s after the case";
  p.fireAt(*target);
  EXPECT_TRUE(p.until([&] { return target->isDead; }, 30)) << "the dart missed";
  // Nothing blows up afterwards: the night follows, the attack solved.
  const std::shared_ptr<Day> day = game->currentDay();
  bool grenade = false;
  EXPECT_TRUE(p.until(
      [&] {
        if (game->screens().screenName() != "day" || p.page() == nullptr || !p.page()->border) return true;
        grenade = grenade || !p.border().get_grenades().empty();
        return false;
      },
      60 * 60));
  EXPECT_EQ(game->screens().screenName(), "night");
  EXPECT_FALSE(grenade) << "a grenade flew after the dart";
  EXPECT_EQ(day->attackResult.toString(), AttackResult::SOLVED().toString());
}

INSTANTIATE_TEST_SUITE_P(Attacks, AttackPaceTest, ::testing::Range<size_t>(0, 2),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(pacedAttacks()[info.param].name);
                         });

}  // namespace
