// The booth's part of the day snapshot: taken between two entrants, written
// through the snapshot format, and restored into a fresh booth of the same
// day, which goes on with the next entrant.
#include <gtest/gtest.h>

#include "booth/BoothFixture.h"
#include "booth/furniture/ConsoleSprite.h"
#include "entrants/DayTables.h"
#include "entrants/Traveler.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "media/PxTextField.h"
#include "persistence/stash/RerivItate.h"
#include "persistence/stash/StashTypes.h"
#include "persistence/stash/StashedBooth.h"
#include "persistence/stash/StashedDay.h"
#include "persistence/stash/StashedEngine.h"
#include "support/DaySnapshotTypes.h"

namespace boothtest {

namespace {

std::shared_ptr<stash::StashedBooth> throughText(const std::shared_ptr<stash::StashedBooth>& stashed) {
  kit::SerialRegistry types = daySnapshotTypes();
  stash::StashTypes::registerRecords(types);
  const std::string text = kit::Serializer::run(kit::SerialValue::instance(stashed));
  return kit::Unserializer::run(text, types).asInstanceOf<stash::StashedBooth>();
}

}  // namespace

TEST_F(BoothTest, ASnapshotBetweenEntrantsResumesInAFreshBooth) {
  build(1);
  openBooth();
  callEntrant();  // the boss
  ASSERT_TRUE(until([&] { return state() == "empty"; }, 60 * 60));
  callEntrant();  // the grandmother, approved
  frames(60);
  decide(booth::ApprovalType::APPROVED);
  ASSERT_TRUE(until([&] { return state() == "empty"; }, 60 * 60));
  booth::BoothPeer::shutter(*booth).snapToState(false);
  booth::Paper* rules = paperOfKind("Rules");
  ASSERT_NE(rules, nullptr);
  const kit::Point rulesAt(rules->deskItem->get_x(), rules->deskItem->get_y());
  const double savedAt = booth->get_clock().get_time();
  const auto stashed = throughText(booth->makeStash());
  // The day's own part goes with it (the day screen saves both).
  const auto savedDay = day->makeStash();
  ASSERT_TRUE(stashed);
  EXPECT_EQ(stashed->time, savedAt);
  EXPECT_FALSE(stashed->shutterOpen);
  std::vector<std::string> kinds;
  for (const auto& record : stashed->rerivItates) kinds.push_back(record->id);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "Rules"), kinds.end());
  // The entrant's documents left with him: none is written.
  EXPECT_EQ(std::find(kinds.begin(), kinds.end(), "Passport"), kinds.end());

  booth->dispose();
  stage->removeChildren();
  auto freshDay = DayTables::getDay(1);
  ASSERT_TRUE(freshDay->restoreFromStash(*savedDay));
  build(freshDay);
  ASSERT_TRUE(booth->restoreFromStash(*stashed));
  EXPECT_EQ(state(), "empty");
  EXPECT_FALSE(booth->isWaitingForFirstTraveler());
  EXPECT_DOUBLE_EQ(booth->get_clock().get_time(), savedAt - stash::StashedBooth::kGraceTime);
  EXPECT_FALSE(booth->isShutterOpen());
  EXPECT_EQ(booth::BoothPeer::shutter(*booth).get_openT(), 0);
  EXPECT_EQ(booth->get_engine()->numTravelers, 2);
  EXPECT_EQ(booth->get_console().travelerCountTextField->get_text(), "02");
  rules = paperOfKind("Rules");
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(kit::Point(rules->deskItem->get_x(), rules->deskItem->get_y()), rulesAt);
  EXPECT_EQ(calls.back(), "makeDayStash");

  // The day goes on with its third entrant, who is denied and goes west.
  calls.clear();
  callEntrant();
  ASSERT_TRUE(booth->get_engine()->env->traveler);
  EXPECT_EQ(booth->get_engine()->env->traveler->specId, "JOURNALIST_ROE");
  frames(60);
  decide(booth::ApprovalType::DENIED);
  ASSERT_TRUE(until([&] { return state() == "empty"; }, 60 * 60));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "travelerLeaves left"), calls.end());
  EXPECT_EQ(day->get_numCitations(), 0);
}

// The papers lie on the desk in the snapshot's order after a resume: the one
// the player read last stays on top, whatever order the day lays them out in.
TEST_F(BoothTest, ASnapshotKeepsTheOrderThePapersLieIn) {
  using Kinds = std::vector<std::string>;
  for (const Kinds& bottomUp :
       {Kinds{"Rules", "Bulletin", "Transcript"}, Kinds{"Transcript", "Bulletin", "Rules"},
        Kinds{"Bulletin", "Rules", "Transcript"}}) {
    SCOPED_TRACE(bottomUp.back() + " on top");
    build(1);
    openBooth();
    // Docked papers taken onto the desk, over the rule book.
    for (const char* kind : {"Bulletin", "Transcript"}) {
      booth::DeskItem& item = *paperOfKind(kind)->deskItem;
      settle(item);
      drag(middleOf(item), kit::Point(360, 103 + 100));
      settle(item);
      ASSERT_TRUE(item.isOnDesk()) << kind;
    }
    for (const std::string& kind : bottomUp) paperOfKind(kind)->deskItem->moveDepthToTop();
    const auto order = [this](const Kinds& kinds) {
      std::vector<std::pair<int32_t, std::string>> at;
      for (const std::string& kind : kinds) {
        const booth::DeskItem& item = *paperOfKind(kind)->deskItem;
        at.emplace_back(item.get_parent()->getChildIndex(item), kind);
      }
      std::sort(at.begin(), at.end());
      Kinds out;
      for (const auto& [index, kind] : at) out.push_back(kind);
      return out;
    };
    ASSERT_EQ(order(bottomUp), bottomUp);
    const auto stashed = throughText(booth->makeStash());
    const auto savedDay = day->makeStash();
    booth->dispose();
    stage->removeChildren();
    auto freshDay = DayTables::getDay(1);
    ASSERT_TRUE(freshDay->restoreFromStash(*savedDay));
    build(freshDay);
    ASSERT_TRUE(booth->restoreFromStash(*stashed));
    frames(2);
    EXPECT_EQ(order(bottomUp), bottomUp);
    booth->dispose();
    stage->removeChildren();
  }
}

// A snapshot whose engine part does not fit is refused before anything of
// the booth changes: the caller discards this booth.
TEST_F(BoothTest, ARefusedSnapshotChangesNothing) {
  build(1);
  stash::StashedBooth stashed;
  stashed.shutterOpen = true;
  stashed.time = 500;
  EXPECT_FALSE(booth->restoreFromStash(stashed));
  EXPECT_EQ(state(), "off");
  EXPECT_LT(booth->get_clock().get_time(), 1);

  // The engine part of another day.
  booth->dispose();
  stage->removeChildren();
  build(2);
  openBooth();
  const auto other = booth->makeStash();
  booth->dispose();
  stage->removeChildren();
  build(1);
  EXPECT_FALSE(booth->restoreFromStash(*other));
  EXPECT_EQ(state(), "off");
}

}  // namespace boothtest
