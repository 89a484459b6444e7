// The attacks of the story answered at a new player's pace, through the
// real day screen and the pointer alone (tests/support/HandPlayer.h). The
// attack begins for him with the alarm: the shutter slams and the desk
// darkens. He is slow at every step: before each gesture he lets some
// seconds pass, counted from the alarm for the first and from the moment
// the screen offers the next for the others. The case out, he drags the
// key into its lock at a hand's pace; the rifle out of its case, he
// chooses it; the rifle his and the attacker on the street, he fires. The
// attackers' walks must leave him the time: his dart stops the attack
// before anyone comes to harm, and the day ends in the night with the
// attack solved and every guard standing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/paper/Paper.h"
#include "border/Border.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "entrants/Day.h"
#include "records/AttackResult.h"
#include "shell/DayGameFixture.h"
#include "shell/screen/day/DayScreen.h"
#include "support/HandPlayer.h"
#include "ui/Layout.h"

namespace {

// Seconds before each gesture: a new player's pace with room to spare.
constexpr double kPause = 4.0;

// One attack of the story that the player is meant to answer.
struct PacedAttack {
  const char* name;
  int32_t day;
  std::vector<std::string> entrants;
  int32_t before;  // entrants made before the one whose arrival brings the attack
  // The attacker he aims at.
  std::function<border::Person*(border::Border&)> target;
};

border::Person* theRunner(border::Border& b) { return b.get_runner(); }
border::Person* enemy(border::Border& b, size_t i) {
  return b.get_enemies().size() <= i ? nullptr : b.get_enemies()[i].get();
}

const std::vector<PacedAttack>& pacedAttacks() {
  static const std::vector<PacedAttack> table = {
      {"Day16TheRunner", 16, {"FRIENDLY_GUARD_DRUNIK", "WALKIN", "WALKIN"}, 1, theRunner},
      {"Day17TheMotorbike", 17, {"WALKIN", "WALKIN"}, 0, [](border::Border& b) { return enemy(b, 0); }},
      // The two bikes cover the runner; he is the one who must not get
      // through.
      {"Day20TheRunnerUnderCover", 20, {"WALKIN", "WALKIN"}, 0, theRunner},
      // The man by the wall throws at the booth; the guards deal with the
      // one who runs at them.
      {"Day21TheManByTheWall", 21, {"WALKIN", "WALKIN"}, 0, [](border::Border& b) { return enemy(b, 1); }},
      {"Day24TheLastRunner", 24, {"WALKIN", "WALKIN"}, 0, theRunner},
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

// The game's own time, in seconds: the pauses are counted on it. Every
// wait ends when the day does (the night's screen in place of the day's).
struct PaceClock {
  Game& game;
  HandPlayer& p;
  double now() const { return game.clock().get_time(); }
  bool dayOn() const {
    return game.screens().screenName() == "day" && p.page() != nullptr && p.page()->border;
  }
  // Frames until the test holds, `seconds` have passed or the day ended;
  // whether it held, the day still on.
  bool until(const std::function<bool()>& test, double seconds) {
    const double end = now() + seconds;
    bool held = false;
    p.until(
        [&] {
          if (!dayOn()) return true;
          held = test();
          return held || now() >= end;
        },
        static_cast<int>(std::ceil(seconds * 60)) + 60);
    return held && dayOn();
  }
  // Frames until that time; whether the day is still on.
  bool waitUntil(double time) {
    until([] { return false; }, time - now());
    return dayOn();
  }
};

// How a paced answer went: what stopped it short (empty when his dart
// flew at an attacker who had done no harm yet), and when each step came,
// in seconds after the alarm.
struct Paced {
  std::string failure;
  std::string timeline;
};

class AttackPaceFixture : public DayGameTest {
 protected:
  // The day's attack brought on and answered with `pause` seconds before
  // each gesture.
  Paced answer(const PacedAttack& a, double pause) {
    Paced out;
    startDay(a.day, 7300 + static_cast<uint64_t>(a.day), a.entrants);
    HandPlayer p(*game, *app);
    if (!p.until([&] { return p.state() == "empty"; }, 60 * 30)) return {"the day never began", ""};
    if (!p.bringTheAttack(a.before)) return {"the attack never came", ""};
    PaceClock clock{*game, p};
    const double alarm = clock.now();
    const auto note = [&](const char* what) {
      char line[64];
      std::snprintf(line, sizeof line, "%s %.1f s; ", what, clock.now() - alarm);
      out.timeline += line;
    };
    const auto stop = [&](const std::string& why) {
      out.failure = why + " (" + std::to_string(clock.now() - alarm) + " s after the alarm)";
      return out;
    };

    border::RifleButton& rifle = p.border().get_tranqRifleButton();
    booth::Paper* key = p.paperOf("KeyTranq");
    if (key == nullptr) return stop("no key on the desk");
    // The case comes out with the alarm; a few seconds later he takes the
    // key and carries it over the desk up to the case at a hand's pace,
    // most of a second from press to release. A case not out by then
    // leaves him nothing to carry the key to.
    const auto caseOut = [&] {
      return rifle.get_state() == border::RifleState::LOCKED && rifle.stater.interpCountdown <= 0;
    };
    if (clock.until(caseOut, pause)) note("case out");
    if (!clock.waitUntil(alarm + pause)) return stop("the day ended while he waited to take the key");
    if (!caseOut()) return stop("the case was not out when he reached for the key");
    // A key lying where it was laid in the morning opens nothing.
    if (p.paperOf("KeyKill") != nullptr &&
        p.border().get_killRifleButton().get_state() != border::RifleState::LOCKED)
      return stop("the second case opened with its key still on the desk");
    const kit::Rectangle lock = rifle.lockNoKeyBitmap->getBounds(nullptr);
    p.drag(p.gripOf(*key).value_or(DayPlayer::middleOf(key->deskItem->openPage())),
           kit::Point(std::floor(lock.x + lock.width / 2), std::floor(lock.y + lock.height / 2)), 42);
    note("key in");
    // The rifle comes out of its case: he chooses it.
    if (!clock.until(
            [&] {
              return rifle.get_state() == border::RifleState::UNLOCKED && rifle.stater.interpCountdown <= 0;
            },
            5))
      return stop("the key did not open the case" + p.debugDesk());
    note("rifle out");
    if (!clock.waitUntil(clock.now() + pause)) return stop("the day ended while he waited to take the rifle");
    const kit::Rectangle gun = rifle.rifleNormalBitmap->getBounds(nullptr);
    p.click(kit::Point(std::floor(gun.x + gun.width / 2), std::floor(gun.y + gun.height / 2)));
    if (!rifle.get_selected()) return stop("the rifle was not chosen");
    note("chosen");
    // The attacker on the street: he aims and fires.
    const auto attackOver = [&] {
      return p.border().get_stater().isInState("waiting-to-fade-to-night") ||
             p.border().get_stater().isInState("fade-to-night");
    };
    border::Person* target = nullptr;
    if (!clock.until(
            [&] {
              target = a.target(p.border());
              return attackOver() || (target != nullptr && !target->isDead && showsOnStreet(p, *target));
            },
            30))
      return stop("the attacker never showed");
    if (attackOver()) return stop("the attack was over before the attacker showed");
    note("in sight");
    if (!clock.waitUntil(clock.now() + pause)) return stop("the day ended while he waited to fire");
    if (attackOver()) return stop("the attack was over before the dart");
    if (!p.border().get_grenades().empty()) return stop("a grenade flew before the dart");
    if (target->isDead) return stop("someone else stopped him");
    if (!showsOnStreet(p, *target)) return stop("he is off the street");
    note("dart");
    p.fireAt(*target);
    if (!clock.until([&] { return target->isDead; }, 0.5)) return stop("the dart missed");
    return out;
  }
};

class AttackPaceTest : public AttackPaceFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(AttackPaceTest, ANewPlayerStopsTheAttack) {
  const PacedAttack& a = pacedAttacks()[GetParam()];
  const Paced paced = answer(a, kPause);
  ASSERT_EQ(paced.failure, "") << paced.timeline;
  // Nothing blows up afterwards and no guard falls: the night follows, the
  // attack solved.
  HandPlayer p(*game, *app);
  const std::shared_ptr<Day> day = game->currentDay();
  bool grenade = false, guardDown = false;
  EXPECT_TRUE(p.until(
      [&] {
        if (game->screens().screenName() != "day" || p.page() == nullptr || !p.page()->border) return true;
        grenade = grenade || !p.border().get_grenades().empty();
        for (int32_t g = 0; g < 5; ++g)
          guardDown = guardDown || (day->hasGuard(g) && p.border().guard(g).isDead);
        return false;
      },
      60 * 60));
  EXPECT_EQ(game->screens().screenName(), "night");
  EXPECT_FALSE(grenade) << "a grenade flew after the dart; " << paced.timeline;
  EXPECT_FALSE(guardDown) << "a guard fell; " << paced.timeline;
  EXPECT_EQ(day->attackResult.toString(), AttackResult::SOLVED().toString());
}

INSTANTIATE_TEST_SUITE_P(Attacks, AttackPaceTest, ::testing::Range<size_t>(0, pacedAttacks().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(pacedAttacks()[info.param].name);
                         });

// A player who reaches for the keys the moment the alarm sounds: he drags
// each key on the desk at once, at a quick hand's pace, to where its case
// comes out (the second rifle's key first: its case comes last), and lets
// go there whether the case has come or not. Each case opens, without a
// second drag.
TEST_P(AttackPaceTest, KeysTakenAtTheAlarmOpenTheirCases) {
  const PacedAttack& a = pacedAttacks()[GetParam()];
  startDay(a.day, 7300 + static_cast<uint64_t>(a.day), a.entrants);
  HandPlayer p(*game, *app);
  ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30));
  ASSERT_TRUE(p.bringTheAttack(a.before));
  std::vector<border::RifleButton*> opened;
  for (const bool kill : {true, false}) {
    border::RifleButton& rifle = kill ? p.border().get_killRifleButton() : p.border().get_tranqRifleButton();
    booth::Paper* key = p.paperOf(kill ? "KeyKill" : "KeyTranq");
    if (key == nullptr) continue;
    const kit::Rectangle out = rifle.get_lockedBounds();
    const kit::Point lock = rifle.get_parent()->localToGlobal(
        kit::Point(out.x + std::floor(rifle.lockWidth / 2), out.y + std::floor(out.height / 2)));
    p.drag(p.gripOf(*key).value_or(DayPlayer::middleOf(key->deskItem->openPage())),
           kit::Point(std::floor(lock.x), std::floor(lock.y)), 18);
    opened.push_back(&rifle);
  }
  ASSERT_FALSE(opened.empty()) << "no key on the desk";
  for (border::RifleButton* rifle : opened) {
    EXPECT_TRUE(p.until(
        [&] {
          return rifle->get_state() == border::RifleState::UNLOCKED && rifle->stater.interpCountdown <= 0;
        },
        60 * 3))
        << rifle->keyDeskItemId << " did not open its case" << p.debugDesk();
  }
}

using AttackPaceLimitTest = AttackPaceFixture;

// A player who waits longer than the day lasts fails the play, and the
// play says so, without reaching for the day's screen after the night has
// taken its place.
TEST_F(AttackPaceLimitTest, ADayThatEndsWhileHeWaitsFailsThePlay) {
  const Paced paced = answer(pacedAttacks().front(), 60);
  EXPECT_EQ(paced.failure.rfind("the day ended while he waited to take the key", 0), 0u) << paced.failure;
  EXPECT_EQ(game->screens().screenName(), "night");
}

}  // namespace
