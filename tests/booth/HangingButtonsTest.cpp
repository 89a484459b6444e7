// The action buttons (prints, search, detain and the reason stamp's) hang
// from the desk's top edge when they drop. A paper a player brings from
// the counter up to the desk's top lies below them, so that a button that
// drops while the paper lies there never hides the paper's top (its kind,
// its name), and it goes no further down than that.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "booth/BoothFixture.h"
#include "booth/furniture/DropButton.h"
#include "kit/DisplayObjectContainer.h"
#include "rules/engine/EngineEvent.h"

namespace boothtest {
namespace {

class HangingButtonsTest : public BoothTest {
 protected:
  // Day 11 offers every button: prints, search, detain and the reason.
  void SetUp() override {
    BoothTest::SetUp();
    buildReal(11);
    openBooth();
    callEntrant();
    clearCounter();
  }

  // The entrant's other papers, which lie over and under the passport on
  // the counter, are taken to the desk's foot first; the passport, when a
  // drag took it instead, goes back onto the counter.
  void clearCounter() {
    const kit::Point counter(89, 103 + 140);
    for (int pass = 0; pass < 4; ++pass) {
      for (booth::Paper* paper : entrantPapers()) {
        settle(*paper->deskItem);
        if (paper->def->id == "Passport" || paper->deskItem->isOnDesk()) continue;
        drag(middleOf(*paper->deskItem), kit::Point(260, 300));
        settle(*paper->deskItem);
        booth::Paper* taken = passport();
        if (taken != nullptr && taken->deskItem->isOnDesk()) {
          drag(middleOf(*taken->deskItem), counter);
          settle(*taken->deskItem);
        }
      }
    }
    booth::Paper* left = passport();
    ASSERT_NE(left, nullptr);
    ASSERT_FALSE(left->deskItem->isOnDesk());
    ASSERT_FALSE(left->deskItem->wasGiven());
  }

  booth::DropButton* button(const std::string& which) const {
    if (which == "prints") return booth->get_actionButton(booth::EngineAction::FINGERPRINT);
    if (which == "search") return booth->get_actionButton(booth::EngineAction::SEARCH);
    if (which == "detain") return booth->get_actionButton(booth::EngineAction::DETAIN);
    const auto* layer =
        dynamic_cast<const kit::DisplayObjectContainer*>(booth::BoothPeer::layer(*booth, "drop buttons"));
    if (layer == nullptr) return nullptr;
    return dynamic_cast<booth::DropButton*>(layer->getChildByName("stampBarReasonButton").get());
  }

  booth::Paper* passport() const {
    for (booth::Paper* paper : entrantPapers()) {
      if (paper->def->id == "Passport") return paper;
    }
    return nullptr;
  }
};

TEST_F(HangingButtonsTest, APaperBroughtUpUnderAButtonLiesBelowItWhenItDrops) {
  for (const char* which : {"prints", "search", "detain", "reason"}) {
    SCOPED_TRACE(which);
    booth::DropButton* hanging = button(which);
    ASSERT_NE(hanging, nullptr);
    booth::Paper* paper = passport();
    ASSERT_NE(paper, nullptr);
    // The button's place once dropped: its column, from the desk's top.
    const kit::Rectangle lifted = hanging->getBounds(nullptr);
    const double deskTop = booth->get_deskBounds().y;
    const kit::Point to(std::floor(lifted.x + lifted.width / 2), deskTop + 4);
    settle(*paper->deskItem);
    drag(middleOf(*paper->deskItem), to);
    settle(*paper->deskItem);
    ASSERT_TRUE(paper->deskItem->isOnDesk());
    hanging->set_dropped(true);
    frames(60);
    const kit::Rectangle dropped = hanging->getBounds(nullptr);
    const kit::Rectangle page = paper->deskItem->openLook().getBounds(nullptr);
    EXPECT_GE(dropped.bottom(), deskTop + 20) << "the button did not drop";
    EXPECT_FALSE(page.intersects(dropped))
        << "the page at " << page.x << "," << page.y << " " << page.width << "x" << page.height
        << " lies under the button at " << dropped.x << "," << dropped.y << " " << dropped.width << "x"
        << dropped.height;
    EXPECT_LE(page.y, deskTop + booth::DropButton::kRowHeight)
        << "the page went further down than the buttons";
    EXPECT_LE(page.bottom(), 320.0) << "the page was pushed off the desk";
    hanging->set_dropped(false);
    frames(60);
    // Back onto the counter for the next button.
    drag(middleOf(*paper->deskItem), kit::Point(89, 103 + 100));
    settle(*paper->deskItem);
  }
}

}  // namespace
}  // namespace boothtest
