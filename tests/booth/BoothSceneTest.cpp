// The booth scene of a story day: how it is built and layered, and the
// visit's state machine from the intro to the night.
#include <gtest/gtest.h>

#include <algorithm>

#include "booth/BoothFixture.h"
#include "booth/furniture/ConsoleSprite.h"
#include "booth/furniture/Curtain.h"
#include "booth/furniture/DropButton.h"
#include "booth/scene/FadeCover.h"
#include "data/Attack.h"
#include "entrants/Endless.h"
#include "entrants/Traveler.h"
#include "facts/FactValue.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PxTextField.h"
#include "papers/Mark.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "support/EngineTap.h"
#include "support/GameLanguage.h"
#include "ui/Button.h"
#include "ui/SpeechBubble.h"
#include "ui/SpeechChat.h"

namespace boothtest {

TEST_F(BoothTest, BuildsUnderTheCoverWithTheDaysDocuments) {
  build(1);
  EXPECT_EQ(state(), "off");
  const kit::DisplayObject& cover = *booth::BoothPeer::layer(*booth, "cover");
  EXPECT_TRUE(cover.get_visible());
  EXPECT_EQ(cover.get_y(), 0);
  EXPECT_EQ(booth->get_y(), Layout::current().booth.y);
  std::vector<std::string> kinds;
  for (const auto& paper : booth->get_rerivi()) kinds.push_back(paper->def->id);
  EXPECT_FALSE(kinds.empty());
}

}  // namespace boothtest

namespace boothtest {

TEST_F(BoothTest, LayersLieBottomToTopInTheirOrder) {
  build(1);
  const char* const order[] = {"wall",       "wall layer",        "shutter",      "curtain",
                               "counter",    "console picture",   "desk",         "shutter switch",
                               "desk layer", "console read-outs", "drop buttons", "speech",
                               "cover"};
  int32_t last = -1;
  for (const char* name : order) {
    const kit::DisplayObject* object = booth::BoothPeer::layer(*booth, name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_EQ(object->get_parent(), booth.get()) << name;
    const int32_t index = booth->getChildIndex(*object);
    EXPECT_GT(index, last) << name;
    last = index;
  }
  EXPECT_EQ(last, booth->get_numChildren() - 1);
  EXPECT_TRUE(tray->added);
  // The drop buttons hang in the desk's clip, the two named ones by name.
  const auto& clip =
      dynamic_cast<const kit::DisplayObjectContainer&>(*booth::BoothPeer::layer(*booth, "drop buttons"));
  EXPECT_EQ(clip.getChildByName("boothSearchButton").get(),
            static_cast<kit::DisplayObject*>(booth->get_actionButton(booth::EngineAction::SEARCH)));
  EXPECT_EQ(clip.getChildByName("boothDetainButton").get(),
            static_cast<kit::DisplayObject*>(booth->get_actionButton(booth::EngineAction::DETAIN)));
}

// Each story day's booth: the documents that stay for the game come first
// and lie open on the desk side by side in order; the bulletin lies over
// the rule book.
TEST_F(BoothTest, DayDocumentsArriveStackedBulletinOverRules) {
  for (int32_t dayNumber : {1, 2, 6, 7}) {
    SCOPED_TRACE(dayNumber);
    build(dayNumber);
    booth::Paper* rules = paperOfKind("Rules");
    booth::Paper* bulletin = paperOfKind("Bulletin");
    ASSERT_NE(rules, nullptr);
    ASSERT_NE(bulletin, nullptr);
    const auto& layer =
        dynamic_cast<const kit::DisplayObjectContainer&>(*booth::BoothPeer::layer(*booth, "desk layer"));
    EXPECT_GT(layer.getChildIndex(*bulletin->deskItem), layer.getChildIndex(*rules->deskItem));
    EXPECT_EQ(booth->getSortedRerivi().front(), bulletin);
    booth->dispose();
    stage->removeChildren();
  }
}

// The booth hears its engine from its building until its disposal, and
// no longer after it: an engine that outlives the scene tells nobody, and a
// word that would have moved the booth's state runs on.
TEST_F(BoothTest, TheEngineTellsTheBoothUntilItIsDisposed) {
  build(1);
  booth::BoothEngine& engine = *booth->get_engine();
  EXPECT_EQ(engine.get_listener(), static_cast<booth::EngineListener*>(booth.get()));
  booth->dispose();
  EXPECT_EQ(engine.get_listener(), nullptr);
  stage->removeChildren();
}

// The visits of day 1 walk the state machine the way the player sees them:
// the boss says his piece and leaves early to the east; the grandmother,
// approved and handed her papers, walks east; the journalist, denied, goes
// back west.
TEST_F(BoothTest, EachVisitWalksItsStatesToItsExit) {
  build(1);
  struct Case {
    const char* who;
    std::optional<booth::ApprovalType> decision;
    std::vector<std::string> states;
    const char* leaves;
  };
  const std::vector<Case> cases = {
      {"boss",
       std::nullopt,
       {"entering", "welcoming", "working", "waiting-to-leave", "leaving", "empty"},
       "travelerLeaves right-boss"},
      {"approved",
       booth::ApprovalType::APPROVED,
       {"entering", "welcoming", "working", "waiting-to-leave", "leaving", "empty"},
       "travelerLeaves right"},
      {"denied",
       booth::ApprovalType::DENIED,
       {"entering", "welcoming", "working", "waiting-to-leave", "leaving", "empty"},
       "travelerLeaves left"},
  };
  std::vector<std::string> seen;
  const auto note = [&] {
    if (seen.empty() || seen.back() != state()) seen.push_back(state());
  };
  booth->startIntro();
  note();
  ASSERT_TRUE(until([&] { return state() == "empty"; }, 200));
  EXPECT_EQ(seen, (std::vector<std::string>{"intro"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    seen.clear();
    calls.clear();
    booth->onCallingNextTraveler();
    booth->acceptNextTraveler();
    note();
    ASSERT_TRUE(until(
        [&] {
          note();
          return state() == "working";
        },
        600));
    if (c.decision) {
      frames(60);
      decide(*c.decision);
    }
    ASSERT_TRUE(until(
        [&] {
          note();
          return state() == "empty";
        },
        60 * 60));
    EXPECT_EQ(seen, c.states);
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.leaves), calls.end())
        << ::testing::PrintToString(calls);
    // The day snapshot is asked for on every return to "empty".
    EXPECT_EQ(calls.back(), "makeDayStash");
  }
  EXPECT_EQ(booth->get_engine()->numTravelers, 3);
  EXPECT_EQ(day->get_numCitations(), 0);
}

// Leaving "working" needs both the decision and every unstamped document
// handed back: a stamped passport still on the desk keeps the entrant.
TEST_F(BoothTest, AStampedButKeptPassportKeepsTheVisitWorking) {
  build(1);
  openBooth();
  callEntrant();  // the boss
  ASSERT_TRUE(until([&] { return state() == "empty"; }, 60 * 60));
  callEntrant();
  frames(60);
  booth::Paper* passport = paperOfKind("Passport");
  ASSERT_NE(passport, nullptr);
  stampOnDesk(*passport, booth::ApprovalType::APPROVED);
  frames(240);
  EXPECT_EQ(state(), "working");
  drag(middleOf(*passport->deskItem), kit::Point(89, 103 + 40));
  EXPECT_TRUE(until([&] { return state() == "leaving" || state() == "empty"; }, 600)) << state();
}

TEST_F(BoothTest, TimeIsUpOnlyOnAnOrdinaryDayPastItsShiftAndItsMinimum) {
  struct Case {
    const char* name;
    bool endless;
    Attack attack;
    int32_t travelers;  // relative to the day's minimum
    double minutesPast;
    bool up;
  };
  const Case cases[] = {
      {"ordinary, past the shift", false, Attack::NONE, 0, 0.5, true},
      {"exactly at the shift's end", false, Attack::NONE, 0, 0, false},
      {"before the shift's end", false, Attack::NONE, 5, -1, false},
      {"too few entrants", false, Attack::NONE, -1, 60, false},
      {"endless run", true, Attack::NONE, 5, 60, false},
      {"attack day", false, Attack::RUNNERSHOT, 5, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(1);
    if (c.endless) day->endless = std::make_shared<endless::Endless>();
    day->attack = c.attack;
    booth->get_engine()->numTravelers = day->minTravelers + c.travelers;
    booth::BoothPeer::clock(*booth).setTime(day->durationInMinutes * 60 + c.minutesPast * 60);
    EXPECT_EQ(booth->get_timeIsUp(), c.up);
    EXPECT_EQ(booth->isBefore6PM(), c.minutesPast <= 0);
    booth->dispose();
    stage->removeChildren();
  }
}

// The shift starts with the first call, not with the screen: before it the
// console shows 6 o'clock however long the player waits, and no chime
// sounds; afterwards the hour runs to 18 and rests there, and it stands
// still while the border is busy.
TEST_F(BoothTest, TheShiftClockStartsAtTheFirstCall) {
  build(1);
  openBooth();
  booth::BoothPeer::clock(*booth).setTime(day->durationInMinutes * 60 + 100);
  frames(10);
  EXPECT_EQ(booth->get_console().get_hour(), 6);
  sounds();
  booth->onCallingNextTraveler();
  frame();
  EXPECT_LT(booth->get_clock().get_time(), 0.1);
  EXPECT_FALSE(booth->isWaitingForFirstTraveler());
  booth::BoothPeer::clock(*booth).setTime(day->durationInMinutes * 30);
  frame();
  EXPECT_NEAR(booth->get_console().get_hour(), 12, 0.01);
  booth->goBusyWithBorder();
  booth::BoothPeer::clock(*booth).setTime(day->durationInMinutes * 45);
  frame();
  EXPECT_NEAR(booth->get_console().get_hour(), 12, 0.01);
  booth::BoothPeer::stater(*booth).go("empty", true);
  booth::BoothPeer::clock(*booth).setTime(day->durationInMinutes * 60 - 0.005);
  sounds();
  frame();
  EXPECT_EQ(sounds(), (std::vector<std::string>{"time-up"}));
  frames(30);
  EXPECT_EQ(booth->get_console().get_hour(), 18);
  EXPECT_TRUE(sounds().empty());
}

// At the end of the shift the booth goes to "done" and changes to the
// night 3 s later, or 8 s later after a visit judged wrong.
TEST_F(BoothTest, TheNightComesLaterAfterAMistake) {
  for (const bool mistake : {false, true}) {
    SCOPED_TRACE(mistake);
    build(1);
    openBooth();
    booth->onCallingNextTraveler();
    booth->get_engine()->numTravelers = day->minTravelers;
    booth->get_engine()->justMadeMistake = mistake;
    booth::BoothPeer::clock(*booth).setTime(day->durationInMinutes * 60 + 1);
    calls.clear();
    frame();
    EXPECT_EQ(state(), "done");
    EXPECT_FALSE(booth->get_readyForNextTraveler());
    int32_t at = -1;
    for (int32_t i = 1; i <= 60 * 10 && at < 0; ++i) {
      frame();
      if (!calls.empty()) at = i;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"fadeToScreen night"}));
    EXPECT_NEAR(at / 60.0, mistake ? 8.0 : 3.0, 0.05);
    booth->dispose();
    stage->removeChildren();
  }
}

// Detaining: the guards come, the entrant is led away to the west, or lies
// on the floor a while when he resisted.
TEST_F(BoothTest, ADetaineeIsLedAwayOrFallsWhenHeResists) {
  for (const bool resists : {false, true}) {
    SCOPED_TRACE(resists);
    build(1);
    openBooth();
    callEntrant();
    booth->get_engine()->wantResist = resists;
    calls.clear();
    booth->dropButton_onClick(*booth->get_actionButton(booth::EngineAction::DETAIN));
    EXPECT_EQ(state(), "waiting-to-detain");
    EXPECT_FALSE(booth->isShutterOpen());
    booth->onGuardsReadyToDetain();
    EXPECT_EQ(state(), "detaining");
    EXPECT_EQ(booth->get_travelerSprite().targetPosition,
              resists ? booth::Position::FLOOR : booth::Position::LEFT);
    int32_t frame_ = 0;
    ASSERT_TRUE(until(
        [&] {
          ++frame_;
          return state() == "empty";
        },
        600));
    if (resists) {
      EXPECT_GT(frame_, 3 * 60);
    }
    const std::string flag = resists ? "1" : "0";
    EXPECT_EQ(calls[0], "detainStart " + flag);
    EXPECT_EQ(calls[1], "detaineeLeaves " + flag);
    EXPECT_EQ(day->numDetains, 1);
    booth->dispose();
    stage->removeChildren();
  }
}

}  // namespace boothtest

namespace boothtest {

// The hint at the desk's foot shows whole or not at all: day 1's papers,
// laid open over part of it, hide it; once nothing lies over it, it shows.
TEST_F(BoothTest, TheDesksHintShowsWholeOrNotAtAll) {
  build(1);
  frame();
  const kit::DisplayObject& hint = booth::BoothPeer::dragHint(*booth);
  const kit::Rectangle box = hint.getBounds(booth.get());
  bool over = false;
  for (const auto& paper : booth->get_rerivi())
    over = over || paper->deskItem->getBounds(booth.get()).intersects(box);
  ASSERT_TRUE(over) << "day 1's papers lie over the hint";
  EXPECT_FALSE(hint.get_visible());
  for (const auto& paper : booth->get_rerivi()) paper->deskItem->set_visible(false);
  frame();
  EXPECT_TRUE(hint.get_visible());
}

// A day that starts with the shutter down (day 2 on) waits a few seconds
// for the player to open it, then says beside the switch how: the text of
// our language file, inside the wall, clear of the switch, on a dark box
// under light letters; it goes when the shutter opens and does not come
// back that day. An entrant called before then opens it as he comes: no
// hint. The
// sheet build/booth-shutter-hint-sheet.png shows the wall with it.
TEST_F(BoothTest, TheShutterHintWaitsForThePlayerThenShowsUntilTheShutterOpens) {
  // An entrant called at once opens the shutter as he comes to the window:
  // no hint on the way nor after.
  build(2);
  openBooth();
  frames(60);
  booth->onCallingNextTraveler();
  booth->acceptNextTraveler();
  bool shown = false;
  for (int i = 0; i < int(booth::Booth::kShutterHintDelay * 60) * 2; ++i) {
    frame();
    shown = shown || booth::BoothPeer::shutterHint(*booth).get_visible();
  }
  EXPECT_EQ(state(), "working");
  EXPECT_TRUE(booth::BoothPeer::shutter(*booth).get_open());
  EXPECT_FALSE(shown);
  booth->dispose();
  stage->removeChildren();

  build(2);
  const pxBitmapFont::PxTextField& hint = booth::BoothPeer::shutterHint(*booth);
  openBooth();
  ASSERT_FALSE(booth::BoothPeer::shutter(*booth).get_open());
  frames(int(booth::Booth::kShutterHintDelay * 60) - 10);
  EXPECT_FALSE(hint.get_visible()) << "shown before the player had a moment";
  frames(20);
  ASSERT_TRUE(hint.get_visible());
  EXPECT_EQ(hint.get_text(), Lang::text.get("booth_shutterhint"));
  EXPECT_FALSE(hint.get_text().empty());
  auto* switchButton = dynamic_cast<ui::Button*>(booth::BoothPeer::layer(*booth, "shutter switch"));
  ASSERT_NE(switchButton, nullptr);
  const kit::Rectangle box = hint.getBounds(booth.get());
  const kit::Rectangle switchBox = switchButton->getBounds(booth.get());
  EXPECT_FALSE(box.intersects(switchBox)) << "over the switch";
  EXPECT_TRUE(Layout::current().wall.containsRect(box));
  // Above the shutter and the switch in the booth's layers.
  EXPECT_GT(booth->getChildIndex(hint), booth->getChildIndex(*booth::BoothPeer::layer(*booth, "shutter")));
  EXPECT_TRUE(hint.get_background());
  EXPECT_LT(hint.get_backgroundColor() & 0xFFFFFF, 0x404040);
  EXPECT_GT(hint.get_color() & 0xFFFFFF, 0xC0C0C0);
  {
    auto sheet = kit::BitmapData::create(int32_t(Layout::current().wall.width * 2),
                                         int32_t(Layout::current().wall.height * 2), false, 0xFF000000u);
    const kit::Matrix twice(2, 0, 0, 2, 0, 0);
    sheet->draw(*booth, &twice);
    kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/booth-shutter-hint-sheet.png",
                           sheet->encodePng());
  }
  switchButton->whenClick(*switchButton);
  frame();
  EXPECT_TRUE(booth::BoothPeer::shutter(*booth).get_open());
  EXPECT_FALSE(hint.get_visible());
  // Shut again later the same day: no hint.
  frames(70);
  switchButton->whenClick(*switchButton);
  frames(int(booth::Booth::kShutterHintDelay * 60) + 60);
  EXPECT_FALSE(booth::BoothPeer::shutter(*booth).get_open());
  EXPECT_FALSE(hint.get_visible());
}

// The commandant's speech on day 1 (six long lines said at once) never
// reaches down to the console's date: the lines wait above its row for
// those before to be read, and every one of them is shown.
TEST_F(BoothTest, TheCommandantsSpeechLeavesTheConsolesDateReadable) {
  build(1);
  openBooth();
  callEntrant();  // the commandant
  const kit::DisplayObject& date = *booth::BoothPeer::layer(*booth, "console read-outs");
  const auto& console = dynamic_cast<const booth::ConsoleSprite&>(date);
  const kit::Rectangle dateBox = console.dateTextField->getBounds(booth.get());
  ASSERT_GT(dateBox.width, 0);
  const auto& chat = dynamic_cast<const ui::SpeechChat&>(*booth::BoothPeer::layer(*booth, "speech"));
  std::vector<std::string> seen;
  int32_t covered = 0;
  for (int f = 0; f < 90 * 60; ++f) {
    frame();
    for (const auto& bubble : chat.bubbles) {
      if (!bubble->get_visible()) continue;
      const std::string& text = bubble->textField->get_text();
      if (std::find(seen.begin(), seen.end(), text) == seen.end()) seen.push_back(text);
      // Down to the date's row, or its frame on the row above the digits:
      // over it, or as long a line would be (a bubble's width follows its
      // words), or run into it.
      if (bubble->getBounds(booth.get()).bottom() > dateBox.y - 2) ++covered;
    }
  }
  EXPECT_GE(seen.size(), 6u);
  EXPECT_EQ(covered, 0) << "lines down to the date's row";
}

// The commandant's speech on day 1, in English and in the German pack
// (whose lines run to four and five rows): the column of lines stays over
// the window and makes room by scrolling up before it reaches the console,
// read on the pixels the column draws, frame after frame; every line is
// shown.
TEST_F(BoothTest, TheCommandantsSpeechStaysOverTheWindowInBothLanguages) {
  const kit::Rectangle& console = Layout::current().console;
  const kit::Rectangle& wall = Layout::current().wall;
  for (const std::string code : {"", "de"}) {
    SCOPED_TRACE(code.empty() ? std::string("English") : code);
    support::useGameLanguage(code);
    build(1);
    openBooth();
    callEntrant();  // the commandant
    auto& chat = dynamic_cast<ui::SpeechChat&>(*booth::BoothPeer::layer(*booth, "speech"));
    std::vector<std::string> seen;
    // The lowest row of the booth that a line drew on, and when.
    int32_t lowest = -1;
    int32_t lowestFrame = -1;
    kit::BitmapData drawn(static_cast<int32_t>(wall.width), 320, true, 0);
    for (int32_t f = 0; f < 90 * 60; ++f) {
      frame();
      for (const auto& bubble : chat.bubbles) {
        if (!bubble->get_visible()) continue;
        const std::string& text = bubble->textField->get_text();
        if (std::find(seen.begin(), seen.end(), text) == seen.end()) seen.push_back(text);
      }
      if (f % 4 != 0) continue;
      drawn.fillRect(kit::Rectangle(0, 0, drawn.get_width(), drawn.get_height()), 0);
      const kit::Matrix at(1, 0, 0, 1, chat.get_x() - wall.x, chat.get_y());
      drawn.draw(chat, &at);
      const kit::Rectangle ink = drawn.getColorBoundsRect(0xFF000000, 0, false);
      if (ink.height > 0 && ink.bottom() - 1 > lowest) {
        lowest = static_cast<int32_t>(ink.bottom()) - 1;
        lowestFrame = f;
      }
    }
    EXPECT_GE(seen.size(), 6u) << "every line is shown";
    EXPECT_LT(lowest, console.y - 1) << "a line drew down to row " << lowest << " at frame " << lowestFrame
                                     << ", the console's top is row " << console.y;
    booth->dispose();
    booth.reset();
  }
}

// The stamped passport goes back when it is let go with its closed
// picture's foot inside the layout's hand-over area, (39, 0, 100, 107) of
// the booth: over the window, above the counter's top edge, and nowhere
// else. The pointer holds the picture by its middle.
TEST_F(BoothTest, PapersGoBackOverTheCounterInTheLayoutsGiveArea) {
  const kit::Rectangle give = Layout::current().give;
  ASSERT_EQ(give, kit::Rectangle(39, 0, 100, 107));
  struct Case {
    const char* name;
    double x;      // the pointer, booth coordinates
    double footY;  // where the closed picture's foot comes to lie
    bool given;
  };
  const Case cases[] = {
      {"the middle of the window", 89, 80, true},
      {"the area's left column", 39, 80, true},
      {"one column left of it", 38, 80, false},
      {"the area's right column", 138, 80, true},
      {"one column right of it", 139, 80, false},
      {"the foot on the counter's top row", 89, 106, true},
      {"the foot on the counter's edge", 89, 107, false},
      {"down on the counter", 89, 140, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(1);
    openBooth();
    callEntrant();  // the commandant
    ASSERT_TRUE(until([&] { return state() == "empty"; }, 60 * 60));
    callEntrant();
    frames(60);
    booth::Paper* passport = paperOfKind("Passport");
    ASSERT_NE(passport, nullptr);
    stampOnDesk(*passport, booth::ApprovalType::APPROVED);
    frames(10);
    // The desk item is held here: a passport handed back leaves with the
    // entrant, and the booth lets go of its paper.
    const std::shared_ptr<booth::DeskItem> item = passport->deskItem;
    const double half = std::floor(item->closedSize().y * 0.5);
    const double h = item->closedSize().y;
    drag(middleOf(*item), kit::Point(c.x, 103 + c.footY - (h - half)));
    frames(60);
    EXPECT_EQ(item->wasGiven(), c.given) << "foot at " << c.footY;
    booth->dispose();
    stage->removeChildren();
  }
}

// The first day teaches what the booth does not show: the commandant, first
// at the window, says where the stamps are (behind the tab at the desk's
// right edge) and that papers go back over the counter to the window. Day 1
// is the first day with stamps.
TEST_F(BoothTest, TheFirstDayTellsWhereTheStampsAreAndHowPapersGoBack) {
  build(1);
  ASSERT_TRUE(tray);
  EXPECT_TRUE(tray->enabled) << "day 1 has its stamps";
  support::EngineTap tap(*booth->get_engine());
  const std::vector<std::string>& said = tap.said;
  openBooth();
  callEntrant();  // the commandant
  ASSERT_TRUE(until([&] { return state() == "empty"; }, 60 * 60));
  const auto anyLine = [&said](const std::vector<const char*>& words) {
    return std::any_of(said.begin(), said.end(), [&words](const std::string& line) {
      return std::all_of(words.begin(), words.end(),
                         [&line](const char* word) { return line.find(word) != std::string::npos; });
    });
  };
  EXPECT_TRUE(anyLine({"stamps", "right edge of the desk"})) << "where the stamps are";
  EXPECT_TRUE(anyLine({"papers", "over the counter", "window"})) << "how papers go back";
}

// Every sealed paper an entrant hands over shows its seal as its seal fact
// holds it: the true seal or a forged one drawn on the page, none for a
// paper without a seal. A player judges seals by what the page shows.
TEST_F(BoothTest, APapersSealIsDrawnAsItsSealFactHoldsIt) {
  int32_t checked = 0;
  for (const int32_t dayNumber : {1, 3, 8}) {
    SCOPED_TRACE("day " + std::to_string(dayNumber));
    build(dayNumber);
    openBooth();
    callEntrant();
    if (dayNumber == 1) {  // the commandant
      ASSERT_TRUE(until([&] { return state() == "empty"; }, 60 * 60));
      callEntrant();
    }
    frames(120);
    for (booth::Paper* paper : entrantPapers()) {
      const auto hasSealMark = [&] {
        for (const auto& mark : paper->def->pages[paper->get_page()]->marks) {
          if (mark->type == booth::MarkType::EMBLEM) return true;
        }
        return false;
      };
      if (!hasSealMark()) continue;
      SCOPED_TRACE(paper->idWithIndex);
      for (const char* seal : {"VALID", "INVALID", "NONE"}) {
        booth->get_engine()->env->setFactValue(paper->idWithIndex + "/Emblem",
                                               std::make_shared<booth::FactValue>(seal));
        paper->updatePage();
        int32_t drawn = 0;
        for (const auto& child : paper->deskItem->openLook().children()) {
          const booth::MarkPtr mark = paper->getMarkFromName(child->get_name());
          if (mark && mark->type == booth::MarkType::EMBLEM) ++drawn;
        }
        EXPECT_EQ(drawn, std::string(seal) == "NONE" ? 0 : 1) << seal;
        ++checked;
      }
    }
    booth->dispose();
    booth.reset();
    stage->removeChildren();
  }
  EXPECT_GE(checked, 9) << "a passport each day, and the papers of day 8";
}

}  // namespace boothtest
