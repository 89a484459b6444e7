// The booth's hazards and the player's hands: the time bomb's countdown and
// its wires, poison on a document, the keys, a click during the greeting,
// the speech column and the give and shutter rules.
#include <gtest/gtest.h>

#include "booth/BoothFixture.h"
#include "booth/furniture/Curtain.h"
#include "booth/furniture/DropButton.h"
#include "facts/Upgrade.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "media/Lang.h"
#include "steps/Op.h"
#include "ui/SpeechChat.h"

namespace boothtest {

// Day 1 with its first visit over (the boss) and the second entrant at the
// window, his passport opened on the desk.
class BoothDeskTest : public BoothTest {
 protected:
  void SetUp() override {
    BoothTest::SetUp();
    build(1);
    openBooth();
    callEntrant();
    ASSERT_TRUE(until([&] { return state() == "empty"; }, 60 * 60));
    callEntrant();
    frames(60);
    passport = paperOfKind("Passport");
    ASSERT_NE(passport, nullptr);
    settle(*passport->deskItem);
    drag(middleOf(*passport->deskItem), kit::Point(470, 103 + 120));
    settle(*passport->deskItem);
    ASSERT_TRUE(passport->deskItem->isOnDesk());
    // The entrant has said what he had to say.
    ASSERT_TRUE(until([&] { return !booth->get_engine()->getOpQueHasItems(); }, 60 * 30));
  }

  booth::Paper* passport = nullptr;
};

namespace {

// The seconds, from the bomb's start, of each frame in which it beeped
// (its countdown was wound up again).
std::vector<double> boothBeepTimes(const std::function<void()>& frame, int32_t frames, double start,
                                   const booth::Booth& booth) {
  std::vector<double> times;
  for (int32_t i = 0; i < frames && booth.isTimeBombTicking(); ++i) {
    const double before = booth::BoothPeer::beepCountdown(booth);
    frame();
    if (booth::BoothPeer::beepCountdown(booth) > before || !booth.isTimeBombTicking()) {
      times.push_back(booth.get_clock().get_time() - start);
    }
  }
  return times;
}

}  // namespace

// A bomb started at shift time s beeps in the next frame, then every 5 s
// while more than 30 s are left, every 3, 2 and 1 s after, twice a second
// in the last 4 s, and goes off at the first beep at or after s + 60: a
// white flash of 0.1 s to the title.
TEST_F(BoothDeskTest, TheTimeBombBeepsFasterAndGoesOffAfterAMinute) {
  const double start = booth->get_clock().get_time();
  booth->engine_onWantCustomAction("StartTimeBomb");
  sounds();
  calls.clear();
  const auto times = boothBeepTimes([&] { frame(); }, 62 * 60, start, *booth);
  ASSERT_FALSE(times.empty());
  EXPECT_NEAR(times.front(), kFrame, 1e-6);
  for (size_t i = 1; i < times.size(); ++i) {
    const double left = 60 - times[i - 1];
    double expected = 0.5;
    if (left > 30) {
      expected = 5;
    } else if (left > 15) {
      expected = 3;
    } else if (left > 7) {
      expected = 2;
    } else if (left > 4) {
      expected = 1;
    }
    // A beep comes in the first frame after its countdown ran out.
    EXPECT_NEAR(times[i] - times[i - 1], expected + kFrame, kFrame * 1.01) << "beep " << i;
  }
  EXPECT_GE(times.back(), 60);
  EXPECT_LT(times.back(), 60.5 + 2 * kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"flashToTitle 0.1"}));
  EXPECT_FALSE(booth->isTimeBombTicking());
}

// Cutting a wire: the last one in order disarms (the beeping stops), one
// cut while an earlier wire is whole sets the bomb off at once, any other
// does nothing more. Bomb links wait while the entrant still acts.
TEST_F(BoothDeskTest, WiresDisarmOrSetOffTheBomb) {
  struct Case {
    const char* name;
    bool firstWireWhole;
    const char* link;
    bool stillRunning;
    bool flashed;
  };
  const Case cases[] = {
      {"the last wire, the others cut", false, "#timebomb-wire3", false, false},
      {"a middle wire", false, "#timebomb-wire1", true, false},
      {"a wire before its turn", true, "#timebomb-wire2", false, true},
      {"a wire without a number is the first", false, "#timebomb-wire", true, false},
  };
  // While the entrant still acts, a wire cannot be cut.
  booth->engine_onWantCustomAction("StartTimeBomb");
  booth->get_engine()->opQue.push(booth::Op::SETFACT("TimeBomb/Queued", "yes"), 1.0);
  ASSERT_TRUE(booth->get_engine()->getOpQueHasItems());
  sounds();
  booth->paper_onUnhandledLinkClicked(*passport, "#timebomb-wire3", kit::Rectangle(0, 0, 4, 4));
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(booth->isTimeBombTicking());
  ASSERT_TRUE(until([&] { return !booth->get_engine()->getOpQueHasItems(); }, 60 * 30));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    booth::BoothPeer::stopTimeBomb(*booth);
    booth->engine_onWantCustomAction("StartTimeBomb");
    frame();
    booth->get_engine()->applyOps({booth::Op::SETFACT("TimeBomb/Wire0", c.firstWireWhole ? "whole" : "")});
    calls.clear();
    sounds();
    booth->paper_onUnhandledLinkClicked(*passport, c.link, kit::Rectangle(0, 0, 4, 4));
    const auto played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "timebomb-wirecut"), played.end());
    EXPECT_EQ(booth->isTimeBombTicking(), c.stillRunning);
    EXPECT_EQ(calls.size(), c.flashed ? 1u : 0u);
  }
}

// Touching poison: the screen shakes harder and harder and the game ends on
// the title after 6 s; a second touch changes nothing.
TEST_F(BoothDeskTest, TouchingPoisonShakesAndEndsTheGameOnce) {
  calls.clear();
  booth->paper_onUnhandledLinkClicked(*passport, "#poison-touch", kit::Rectangle(0, 0, 4, 4));
  EXPECT_EQ(state(), "poisoned");
  frames(60);
  booth->paper_onUnhandledLinkClicked(*passport, "#poison-touch", kit::Rectangle(0, 0, 4, 4));
  frames(6 * 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"shake 0.5 2", "shake 1 2", "shake 6 3", "flashToTitle 3"}));
}

// Poison powder lands on the topmost document under it that takes stamps
// and poisons it, without counting as a stamp; over none, nothing happens.
TEST_F(BoothDeskTest, PoisonPowderPoisonsTheDocumentBelowButIsNoStamp) {
  booth::Paper* rules = paperOfKind("Rules");
  ASSERT_NE(rules, nullptr);
  const kit::Point onPassport = booth->globalToLocal(middleOf(*passport->deskItem));
  const kit::Rectangle rulesBounds = rules->deskItem->getBounds(booth.get());
  struct Case {
    const char* name;
    kit::Rectangle rect;
    bool poisons;
  };
  const Case cases[] = {
      {"over the rule book only", kit::Rectangle(rulesBounds.x + 10, rulesBounds.y + 10, 4, 4), false},
      {"over the passport", kit::Rectangle(onPassport.x - 10, onPassport.y - 8, 4, 4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds();
    booth->paper_onUnhandledLinkClicked(*passport, "#poison-apply", c.rect);
    EXPECT_EQ(booth->get_engine()->getPaperPoisoned(passport->idWithIndex), c.poisons);
    EXPECT_EQ(sounds(), c.poisons ? std::vector<std::string>{"poison-apply"} : std::vector<std::string>{});
    EXPECT_FALSE(booth->get_engine()->haveStampedSomething);
    EXPECT_EQ(booth->get_engine()->getPaperApproval(passport->idWithIndex), booth::Approval());
  }
}

// Keys: space and tab or enter need their upgrades; the arrows turn the
// open document under the mouse; nothing works during the intro.
TEST_F(BoothDeskTest, KeysNeedTheirUpgradesAndTheArrowsTurnPages) {
  struct Case {
    const char* name;
    std::optional<Upgrade> upgrade;
    uint32_t key;
    bool trayOpens;
  };
  const Case cases[] = {
      {"tab without the upgrade", std::nullopt, kit::Keyboard::TAB, false},
      {"enter without the upgrade", std::nullopt, kit::Keyboard::ENTER, false},
      {"tab with it", Upgrade::STAMPBAR_HOTKEY, kit::Keyboard::TAB, true},
      {"enter with it", Upgrade::STAMPBAR_HOTKEY, kit::Keyboard::ENTER, true},
      {"space without inspect mode", Upgrade::INSPECT_HOTKEY, kit::Keyboard::SPACE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState::create();
    if (c.upgrade) GameState::instance->giveUpgrade(*c.upgrade);
    tray->open = false;
    kit::KeyboardEvent key(kit::KeyboardEvent::KEY_DOWN, c.key);
    booth->onKeyDown(key);
    EXPECT_EQ(tray->open, c.trayOpens);
  }
  // The rule book lies open beside the passport; the arrows turn it while
  // the mouse is over it.
  booth::Paper* rules = paperOfKind("Rules");
  ASSERT_NE(rules, nullptr);
  ASSERT_TRUE(rules->deskItem->isOnDesk());
  const kit::Rectangle r = rules->deskItem->getBounds(nullptr);
  const int32_t first = rules->get_page();
  kit::KeyboardEvent right(kit::KeyboardEvent::KEY_DOWN, kit::Keyboard::RIGHT);
  kit::KeyboardEvent left(kit::KeyboardEvent::KEY_DOWN, kit::Keyboard::LEFT);
  stage->injectMouseMove(2, 2);  // over no document
  booth->onKeyDown(right);
  EXPECT_EQ(rules->get_page(), first);
  stage->injectMouseMove(r.x + 30, r.y + 100);
  booth->onKeyDown(right);
  EXPECT_NE(rules->get_page(), first);
  booth->onKeyDown(left);
  EXPECT_EQ(rules->get_page(), first);
}

TEST_F(BoothTest, NoKeyWorksDuringTheIntro) {
  GameState::instance->giveUpgrade(Upgrade::STAMPBAR_HOTKEY);
  build(1);
  booth->startIntro();
  kit::KeyboardEvent tab(kit::KeyboardEvent::KEY_DOWN, kit::Keyboard::TAB);
  booth->onKeyDown(tab);
  EXPECT_FALSE(tray->open);
}

// A click while the entrant greets cuts the greeting short and starts no
// drag.
TEST_F(BoothTest, AClickDuringTheGreetingSkipsToWork) {
  build(1);
  openBooth();
  booth->onCallingNextTraveler();
  booth->acceptNextTraveler();
  ASSERT_TRUE(until([&] { return state() == "welcoming"; }, 600));
  const kit::Point at = middleOf(*paperOfKind("Rules")->deskItem);
  stage->injectMouseMove(at.x, at.y);
  stage->injectMouseDown(at.x, at.y);
  EXPECT_EQ(state(), "working");
  EXPECT_FALSE(booth->isDragging());
  stage->injectMouseUp(at.x, at.y);
}

// Speech: an empty line shows and plays nothing; a line of the entrant
// stands in the column with its sound.
TEST_F(BoothTest, EmptySpeechShowsNothing) {
  build(1);
  openBooth();
  sounds();
  const int32_t before = booth->get_speechChat().get_numChildren();
  booth->engine_onSpeak("", false);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(booth->get_speechChat().get_numChildren(), before);
  // The inspector's own greeting, as our texts give it.
  booth->engine_onSpeak(Lang::text.get("kestrova"), true);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"speech-inspector"}));
}

// A document may be handed back only while working (or resisting), the
// shutter open and the curtain not drawn.
TEST_F(BoothDeskTest, GivingNeedsWorkAnOpenShutterAndNoCurtain) {
  struct Case {
    const char* name;
    const char* state;
    bool shutterOpen;
    bool curtainOpen;
    bool giveable;
  };
  const Case cases[] = {
      {"working", "working", true, true, true},
      {"resisting", "resisting", true, true, true},
      {"shutter closed", "working", false, true, false},
      {"curtain drawn", "working", true, false, false},
      {"leaving", "waiting-to-leave", true, true, false},
      {"busy with the border", "busy-with-border", true, true, false},
  };
  const kit::Point mid = middleOf(*passport->deskItem);
  tray->press(booth::ApprovalType::APPROVED, kit::Point(mid.x - 4, mid.y + 10));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    booth::BoothPeer::stater(*booth).go(c.state, true);
    booth::BoothPeer::shutter(*booth).snapToState(c.shutterOpen);
    booth::BoothPeer::curtain(*booth).set_open(c.curtainOpen);
    EXPECT_EQ(booth->deskItem_testGiveable(*passport->deskItem), c.giveable);
  }
}

// The shutter switch does nothing while the border is busy; otherwise it
// acts on the shutter as the window shows it: it closes one that shows
// more up than down (the entrant hears of it first when it was open) and
// opens one that shows more down than up, whichever way its slats are
// going.
TEST_F(BoothDeskTest, TheShutterSwitchWaitsForTheBorderAndActsOnTheShutterAsShown) {
  booth::Shutter& shutter = booth::BoothPeer::shutter(*booth);
  ASSERT_TRUE(booth->isShutterOpen());
  booth->goBusyWithBorder();
  EXPECT_FALSE(booth->isShutterOpen());
  frames(30);
  booth->shutterSwitch_onClick();
  EXPECT_FALSE(booth->isShutterOpen());
  booth::BoothPeer::stater(*booth).go("working", true);
  booth->shutterSwitch_onClick();
  EXPECT_TRUE(booth->isShutterOpen());
  // Only starting to rise, it still shows down: a press leaves it rising.
  frames(2);
  ASSERT_FALSE(shutter.isShownOpen());
  booth->shutterSwitch_onClick();
  EXPECT_TRUE(booth->isShutterOpen());
  frames(70);
  ASSERT_TRUE(shutter.isUp());
  booth->shutterSwitch_onClick();
  EXPECT_FALSE(booth->isShutterOpen());
  // Just starting to drop, it still shows up: a press leaves it dropping.
  ASSERT_TRUE(shutter.isShownOpen());
  booth->shutterSwitch_onClick();
  EXPECT_FALSE(booth->isShutterOpen());
  frames(30);
  ASSERT_FALSE(shutter.isShownOpen());
  booth->shutterSwitch_onClick();
  EXPECT_TRUE(booth->isShutterOpen());
}

}  // namespace boothtest
