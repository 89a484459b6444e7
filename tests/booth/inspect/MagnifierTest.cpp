#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/inspect/InspectFixture.h"
#include "booth/inspect/Magnifier.h"
#include "booth/inspect/MagnifierGlass.h"
#include "facts/GameState.h"
#include "kit/Stage.h"
#include "ui/FrameSprite.h"

namespace booth {
namespace {

// A card lying open at (182, 4): the name at (194, 20, 16, 5), the height
// beside it; the card itself may not be picked (no fact defines "Card").
const char* const kLensCard = R"(
<paper id="Card" outer="T-Outer.png" fromtraveler="true" rotate="false" textcolor="0x141519">
  <page id="main" image="T-Plain.png">
    <mark text="$Name" pos="12 20"/>
    <mark text="$Height" pos="60 20"/>
  </page>
</paper>)";

class MagnifierTest : public InspectTest {
 protected:
  void SetUp() override {
    InspectTest::SetUp();
    setFact("Card/Name", "ANNA");
    setFact("Card/Height", "164CM");
    booth->papers.push_back(&paper(kind(kLensCard), 0, 0));
    // A dark sheet over the whole booth that takes the presses, as the
    // inspect overlay does.
    overlay = std::make_shared<kit::Sprite>();
    overlay->get_graphics().beginFill(0x191212, 1);
    overlay->get_graphics().drawRect(0, 0, 570, 217);
    overlay->get_graphics().endFill();
    root->addChild(overlay);
    magnifier =
        std::make_shared<Magnifier>(*booth, *overlay, std::vector<std::weak_ptr<kit::DisplayObject>>{overlay},
                                    [this](const kit::Point& p) { reported.push_back(p); });
    root->addChild(magnifier);
  }

  void TearDown() override {
    magnifier->dispose();
    magnifier.reset();
    InspectTest::TearDown();
  }

  std::shared_ptr<kit::Sprite> overlay;
  std::shared_ptr<Magnifier> magnifier;
  std::vector<kit::Point> reported;
};

TEST_F(MagnifierTest, TheGlassShowsTheBoothsPixelsUnderIt) {
  MagnifierGlass& glass = *magnifier->glass0;
  glass.startCustomDrag(0, at(200, 22));
  ASSERT_TRUE(glass.get_visible());
  ASSERT_TRUE(glass.zoomBitmap->get_visible());
  // The overlay, hidden for the copy, is back.
  EXPECT_TRUE(overlay->get_visible());
  // The booth without inspect mode's own pictures.
  overlay->set_visible(false);
  magnifier->set_visible(false);
  const auto booth = drawBooth();
  const kit::BitmapData& zoom = *glass.zoomBitmapData;
  // The frame (191, 17, 22, 11): the copy holds the booth inside the
  // mask's rim of 2 pixels, and nothing on the rim.
  int32_t differ = 0;
  for (int32_t y = 2; y < 11 - 2; ++y) {
    for (int32_t x = 2; x < 22 - 2; ++x)
      differ += zoom.getPixel32(x, y) != booth->getPixel32(191 + x, 17 + y);
  }
  EXPECT_EQ(differ, 0);
  // The name's ink is among what it shows.
  EXPECT_EQ(zoom.getPixel32(3, 3), booth->getPixel32(194, 20));
  EXPECT_NE(zoom.getPixel32(3, 3), kChalk);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 5}, std::pair{21, 5}, std::pair{10, 10}}) {
    EXPECT_EQ(zoom.getPixel32(x, y), 0x00000000u) << x << "," << y;
  }
  // Outside the frame the copy stays empty.
  EXPECT_EQ(zoom.getPixel32(30, 5), 0x00000000u);
}

TEST_F(MagnifierTest, TheGlassFramesTheInspectableAndPlacesTheCopyAboveTheFinger) {
  booth->areas = {Inspectable("Booth/Counter", kit::Rectangle(170, 100, 20, 10)),
                  Inspectable("Booth/Face", kit::Rectangle(2, 30, 20, 12)),
                  Inspectable("Booth/Weight", kit::Rectangle(540, 150, 25, 10)),
                  Inspectable("Booth/Clock", kit::Rectangle(30, 60, 20, 20)),
                  Inspectable("Booth/Wide", kit::Rectangle(200, 180, 198, 10))};
  struct Case {
    const char* name;
    double x, y;  // the finger, booth coordinates
    kit::Rectangle frame;
    std::optional<kit::Point> zoomAt;  // none: no enlarged copy
  };
  const Case cases[] = {
      {"a field of the card", 200, 22, {191, 17, 22, 11}, kit::Point(178, -10)},
      {"across the desk's left edge: cut to the desk", 180, 105, {178, 97, 15, 16}, kit::Point(165, 63)},
      {"off the desk at the booth's left: never left of 0", 5, 35, {-1, 27, 26, 18}, kit::Point(0, -11)},
      {"at the right: never past the desk's width", 560, 155, {537, 147, 31, 16}, kit::Point(330, 113)},
      {"taller than the copy: framed only", 40, 70, {27, 57, 26, 26}, std::nullopt},
      {"wider than the copy: framed only", 300, 185, {197, 177, 204, 16}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MagnifierGlass& glass = *magnifier->glass0;
    glass.startCustomDrag(0, at(c.x, c.y));
    ASSERT_TRUE(glass.get_visible());
    EXPECT_TRUE(glass.highlightSprite->get_visible());
    EXPECT_FALSE(glass.highlightMaskSprite->get_visible());
    EXPECT_EQ(
        kit::Rectangle(glass.highlightSprite->get_x(), glass.highlightSprite->get_y(),
                       glass.highlightSprite->get_frameSize().x, glass.highlightSprite->get_frameSize().y),
        c.frame);
    EXPECT_EQ(glass.zoomBitmap->get_visible(), c.zoomAt.has_value());
    if (c.zoomAt) {
      EXPECT_EQ(kit::Point(glass.zoomBitmap->get_x(), glass.zoomBitmap->get_y()), *c.zoomAt);
      EXPECT_EQ(glass.zoomBitmap->get_scrollRect(), kit::Rectangle(0, 0, c.frame.width, c.frame.height));
    }
    glass.endCustomDragAndGetStageMouse(at(c.x, c.y));
    EXPECT_FALSE(glass.get_visible());
    EXPECT_FALSE(glass.get_inUse());
  }
}

// The lift-off correction: where the pick lands when the finger slid just
// before lifting.
TEST_F(MagnifierTest, ALiftJustAfterSlidingPicksWhereTheFingerRested) {
  const kit::Point onName = at(200, 22), onName2 = at(202, 22), onHeight = at(250, 22), offAll = at(300, 150);
  struct Step {
    int32_t ms;  // since the press
    kit::Point where;
  };
  struct Case {
    const char* name;
    std::vector<Step> moves;  // the press first, the lift last
    kit::Point picked;
  };
  const Case cases[] = {
      {"rests on the name, slides to the height, lifts 0.02 s later",
       {{0, onName}, {300, onName2}, {360, onHeight}, {380, onHeight}},
       onName2},
      {"rests on the height 0.5 s without moving, then lifts",
       {{0, onName}, {300, onName2}, {360, onHeight}, {860, onHeight}},
       onHeight},
      {"slides off everything and lifts at once", {{0, onName}, {300, onName2}, {330, offAll}}, onName2},
      {"never left the name", {{0, onName}, {300, onName2}, {900, onName}}, onName},
      {"crossed the name onto the height within 0.1 s: the name",
       {{0, offAll}, {400, onName}, {440, onHeight}, {460, onHeight}},
       onName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t start = nowMs;
    MagnifierGlass& glass = *magnifier->glass0;
    glass.startCustomDrag(0, c.moves.front().where);
    for (size_t i = 1; i + 1 < c.moves.size(); ++i) {
      nowMs = start + c.moves[i].ms;
      glass.updateCustomDrag(c.moves[i].where);
    }
    nowMs = start + c.moves.back().ms;
    EXPECT_EQ(glass.endCustomDragAndGetStageMouse(c.moves.back().where), c.picked);
    nowMs += 1000;
  }
}

TEST_F(MagnifierTest, TheHitListKeepsOneEntryPerStretchAndTenAtMost) {
  MagnifierGlass& glass = *magnifier->glass0;
  // Over nothing, over other nothing, over the card's blank page (which may
  // not be picked): one empty stretch.
  glass.startCustomDrag(0, at(300, 150));
  glass.updateCustomDrag(at(320, 160));
  glass.updateCustomDrag(at(250, 60));
  EXPECT_FALSE(glass.get_visible());
  ASSERT_EQ(glass.hits.size(), 1u);
  EXPECT_FALSE(glass.hits[0].inspectable.has_value());
  EXPECT_EQ(glass.hits[0].stageMouse, at(250, 60));
  // Onto the name, along it, onto the height: newest first.
  glass.updateCustomDrag(at(200, 22));
  glass.updateCustomDrag(at(201, 22));
  glass.updateCustomDrag(at(250, 22));
  ASSERT_EQ(glass.hits.size(), 3u);
  EXPECT_EQ(glass.hits[0].inspectable->factPath, "Card/Height");
  EXPECT_EQ(glass.hits[1].inspectable->factPath, "Card/Name");
  EXPECT_EQ(glass.hits[1].stageMouse, at(201, 22));
  for (int32_t i = 0; i < 12; ++i) glass.updateCustomDrag(i % 2 ? at(200, 22) : at(300, 150));
  EXPECT_EQ(glass.hits.size(), MagnifierGlass::kMaxHits);
  // A new drag starts a new list.
  glass.endCustomDragAndGetStageMouse(at(300, 150));
  glass.startCustomDrag(0, at(200, 22));
  EXPECT_EQ(glass.hits.size(), 1u);
}

// Each finger drives its own glass; a third finger finds none.
TEST_F(MagnifierTest, EachPointerKeepsItsOwnGlass) {
  MagnifierGlass& g0 = *magnifier->glass0;
  MagnifierGlass& g1 = *magnifier->glass1;
  magnifier->pointerDown(0, at(200, 22));
  magnifier->pointerDown(1, at(250, 22));
  magnifier->pointerDown(2, at(300, 150));
  EXPECT_EQ(g0.touchPointId, 0);
  EXPECT_EQ(g1.touchPointId, 1);
  // The second finger moves only its glass.
  magnifier->pointerDrag(1, at(201, 22));
  EXPECT_EQ(g0.hits.front().stageMouse, at(200, 22));
  EXPECT_EQ(g1.hits.front().inspectable->factPath, "Card/Name");
  // The third finger's moves and lift move no glass; its lift still
  // reports its point.
  magnifier->pointerDrag(2, at(300, 160));
  EXPECT_EQ(g0.hits.size(), 1u);
  EXPECT_EQ(g1.hits.size(), 2u);
  magnifier->pointerUp(2, at(300, 160));
  EXPECT_TRUE(g0.get_inUse());
  EXPECT_TRUE(g1.get_inUse());
  // The first finger lifts: its glass is free, the other still held.
  magnifier->pointerUp(0, at(200, 22));
  EXPECT_FALSE(g0.get_inUse());
  EXPECT_TRUE(g1.get_inUse());
  EXPECT_EQ(reported, (std::vector<kit::Point>{at(300, 160), at(200, 22)}));
  // A new press takes the free glass.
  magnifier->pointerDown(3, at(250, 22));
  EXPECT_EQ(g0.touchPointId, 3);
}

TEST_F(MagnifierTest, APressOnTheStageGoesThroughTheGlass) {
  // The mouse: press on the name, drag onto the height, lift there at once.
  stage->injectMouseDown(at(200, 22).x, at(200, 22).y);
  EXPECT_TRUE(magnifier->glass0->get_inUse());
  EXPECT_TRUE(magnifier->glass0->get_visible());
  EXPECT_TRUE(reported.empty());
  nowMs += 500;
  stage->injectMouseMove(at(201, 22).x, at(201, 22).y);
  nowMs += 30;
  stage->injectMouseMove(at(250, 22).x, at(250, 22).y);
  stage->injectMouseUp(at(250, 22).x, at(250, 22).y);
  EXPECT_FALSE(magnifier->glass0->get_inUse());
  EXPECT_EQ(reported, std::vector<kit::Point>{at(201, 22)});
}

TEST_F(MagnifierTest, OneTouchAtATimeUnlessTheBoothTakesSeveral) {
  for (const bool upgraded : {false, true}) {
    SCOPED_TRACE(upgraded);
    GameState::create();
    if (upgraded) GameState::instance->giveUpgrade(Upgrade::BOOTH_MULTITOUCH);
    const auto m = std::make_shared<Magnifier>(*booth, *overlay,
                                               std::vector<std::weak_ptr<kit::DisplayObject>>{}, nullptr);
    EXPECT_EQ(m->mouseCapture->forceSingleTouch, !upgraded);
    m->dispose();
  }
}

}  // namespace
}  // namespace booth
