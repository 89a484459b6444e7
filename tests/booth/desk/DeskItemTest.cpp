#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "booth/desk/DeskFixture.h"
#include "booth/desk/DeskItem.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "persistence/stash/RerivItate.h"
#include "persistence/stash/StashTypes.h"
#include "ui/DockPoint.h"
#include "ui/Layout.h"

namespace {

using booth::DeskItem;
using booth::FilerType;
using booth::Placement;
using booth::Reveal;
using kit::Point;
using kit::Rectangle;
using Strings = std::vector<std::string>;

class DeskItemTest : public support::DeskTest {
 protected:
  // The item lying still on the counter after its drop out of the slot
  // (at (79, 138), its closed picture 20 x 14).
  std::shared_ptr<DeskItem> onCounter(const std::string& id = "Passport", bool mount = false) {
    auto item = makeItem(id, Reveal::FROMSLOT(), FilerType::NONE, mount);
    frames(*item, 7);
    sounds();
    return item;
  }

  // The item lying open on the desk at (188, 10), its page 60 x 40.
  std::shared_ptr<DeskItem> onDesk(const std::string& id = "Passport", bool mount = false) {
    auto item = makeItem(id, Reveal::ONDESK(10, 10), FilerType::NONE, mount);
    frames(*item, 1);
    sounds();
    return item;
  }

  static std::vector<bool> looks(const DeskItem& item) {
    return {item.closedLook().get_visible(), item.openLook().get_visible(), item.filedLook().get_visible(),
            item.mountedLook() && item.mountedLook()->get_visible()};
  }
};

TEST_F(DeskItemTest, ANewItemHasEmptyLooksAndFindsItsDockPointByLowerCaseId) {
  const auto bulletin = DeskItem::create("Bulletin", nullptr, Reveal::DOCKED(), booth::Hide::OFFBOTTOM,
                                         FilerType::NONE, paperSounds, nullptr);
  EXPECT_EQ(bulletin->get_dockPoint(), Layout::current().dockPoints.at("bulletin"));
  EXPECT_TRUE(bulletin->hasDockPoint());
  for (const Point* size : {&bulletin->closedSize(), &bulletin->openSize(), &bulletin->filedSize()}) {
    EXPECT_EQ(size->x, 10);
    EXPECT_EQ(size->y, 10);
  }
  EXPECT_EQ(bulletin->get_state(), booth::State::NORMAL);
  EXPECT_FALSE(bulletin->get_placement().has_value());
  EXPECT_EQ(bulletin->get_touchGlowId(), -1);
  EXPECT_EQ(bulletin->get_innerShadowOffset().x, 4);
  EXPECT_EQ(bulletin->openShadow().get_x(), 4);
  EXPECT_EQ(bulletin->openShadow().get_alpha(), 0.5);
  // Bottom to top: shadow, page, closed look, filed look, give icon.
  ASSERT_EQ(bulletin->get_numChildren(), 5);
  EXPECT_EQ(bulletin->getChildAt(0).get(), &bulletin->openShadow());
  EXPECT_EQ(bulletin->getChildAt(1).get(), &bulletin->openLook());
  EXPECT_EQ(bulletin->getChildAt(4).get(), &bulletin->giveIcon());
  const auto passport = DeskItem::create("Passport", nullptr, Reveal::FROMSLOT(), booth::Hide::OFFBOTTOM,
                                         FilerType::NONE, paperSounds, nullptr);
  EXPECT_FALSE(passport->hasDockPoint());
}

TEST_F(DeskItemTest, ThePlacementChoosesTheLook) {
  struct Case {
    const char* name;
    FilerType filerType;
    Placement asked;
    Placement taken;
    std::vector<bool> looks;  // closed, open, filed, wall
  };
  const Case cases[] = {
      {"on the counter", FilerType::NONE, Placement::OUTER, Placement::OUTER, {true, false, false, false}},
      {"on the desk", FilerType::NONE, Placement::INNER, Placement::INNER, {false, true, false, false}},
      {"the filer without one is the desk",
       FilerType::CANFILER,
       Placement::FILER,
       Placement::INNER,
       {false, true, false, false}},
      {"on the wall", FilerType::NONE, Placement::MOUNT, Placement::MOUNT, {true, false, false, true}},
      {"a filer-only item on the counter",
       FilerType::ONLYFILER,
       Placement::OUTER,
       Placement::OUTER,
       {true, false, false, false}},
      {"a filer-only item on the desk",
       FilerType::ONLYFILER,
       Placement::INNER,
       Placement::INNER,
       {false, true, false, false}},
      {"a filer-only item on the wall shows nothing",
       FilerType::ONLYFILER,
       Placement::MOUNT,
       Placement::MOUNT,
       {false, false, false, false}},
  };
  for (const Case& c : cases) {
    auto item = makeItem("Passport", Reveal::ONDESK(0, 0), c.filerType, true);
    booth::DeskItemPeer::showGiveIcon(*item);
    EXPECT_EQ(item->set_placement(c.asked), c.taken) << c.name;
    EXPECT_EQ(looks(*item), c.looks) << c.name;
    EXPECT_FALSE(item->openShadow().get_visible()) << c.name;
    EXPECT_FALSE(item->giveIcon().get_visible()) << c.name;
    item->removeFromParent();
  }
  // On the wall the closed look stays, nearly clear, stretched over the
  // wall picture (30 x 20 over 20 x 14); any other placement undoes it.
  auto item = makeItem("Passport", Reveal::ONDESK(0, 0), FilerType::NONE, true);
  item->set_placement(Placement::MOUNT);
  EXPECT_EQ(item->closedLook().get_alpha(), 0.01);
  EXPECT_EQ(item->closedLook().get_scaleX(), 1.5);
  EXPECT_DOUBLE_EQ(item->closedLook().get_scaleY(), 20.0 / 14);
  item->set_placement(Placement::OUTER);
  EXPECT_EQ(item->closedLook().get_alpha(), 1);
  EXPECT_EQ(item->closedLook().get_scaleX(), 1);
  EXPECT_EQ(item->closedLook().get_scaleY(), 1);
}

TEST_F(DeskItemTest, LooksAreClippedToTheirRegions) {
  // A page 8 pixels over the desk's left edge: the clip starts 2 pixels in
  // from the edge, at x 180.
  auto item = makeItem("Passport", Reveal::ONDESK(0, 0));
  frames(*item, 1);
  item->set_x(170);
  item->updateClipRects();
  EXPECT_EQ(item->openLook().get_scrollRect(), Rectangle(10, 0, 50, 40));
  EXPECT_EQ(item->openLook().get_x(), 10);
  EXPECT_EQ(item->openLook().get_y(), 0);
  // A closed picture over the counter's right edge is cut at x 178.
  item->set_placement(Placement::OUTER);
  item->set_x(170.4);
  item->set_y(100);
  item->updateClipRects();
  EXPECT_EQ(item->closedLook().get_scrollRect(), Rectangle(0, 0, 8, 14));
  // A region that the look does not reach moves it out of sight.
  item->clip(booth::DeskItemPeer::filedLook(*item), Point(0, 0), item->filedSize(),
             Rectangle(1000, 1000, 5, 5));
  EXPECT_EQ(item->filedLook().get_y(), 10000);
  // While revealing, the part above the slot's centre line is cut away.
  booth::DeskItemPeer::setState(*item, booth::State::REVEALING);
  item->set_y(110);
  item->updateClipRects();
  EXPECT_EQ(item->closedLook().get_scrollRect(), Rectangle(0, 6, 20, 14));
  EXPECT_EQ(item->closedLook().get_y(), 6);
  // While handed back, the part below the counter's top edge (107).
  booth::DeskItemPeer::setState(*item, booth::State::GIVING);
  item->set_y(100);
  item->updateClipRects();
  EXPECT_EQ(item->closedLook().get_scrollRect(), Rectangle(0, 0, 20, 7));
  item->set_y(108);
  item->updateClipRects();
  EXPECT_EQ(item->closedLook().get_y(), 10000);
}

TEST_F(DeskItemTest, ClampsKeepItemsOnTheDeskAndTheCounter) {
  struct Case {
    const char* name;
    Placement placement;
    int32_t pageWidth;
    Point from;
    Point to;
  };
  const Case cases[] = {
      // The desk is (178, 0, 392, 217); a page 40 high keeps 30 rows inside.
      {"a 69-wide page keeps its whole width in", Placement::INNER, 69, {-100, -100}, {178, -10}},
      {"a 70-wide page keeps 40 pixels in", Placement::INNER, 70, {-100, 1000}, {148, 187}},
      {"and on the right", Placement::INNER, 70, {1000, 50}, {530, 50}},
      // The counter clamp is (0, 0, 178, 145), the closed picture 20 x 14.
      {"the counter's corner", Placement::OUTER, 60, {-5, -5}, {0, 0}},
      {"its centre never passes the right or bottom edge", Placement::OUTER, 60, {200, 200}, {168, 138}},
  };
  for (const Case& c : cases) {
    auto item = makeItem("Passport", Reveal::ONDESK(0, 0));
    item->setInnerBitmapData(plain(c.pageWidth, 40, 0xFFE2DFD8), false);
    item->set_placement(c.placement);
    item->set_x(c.from.x);
    item->set_y(c.from.y);
    item->clampInnerOuterPos();
    EXPECT_EQ(item->get_x(), c.to.x) << c.name;
    EXPECT_EQ(item->get_y(), c.to.y) << c.name;
    item->removeFromParent();
  }
}

TEST_F(DeskItemTest, HitsTestTheVisibleLook) {
  auto item = onDesk();
  // Page pixel (px, py) is booth (188 + px, 10 + py): stage twice that,
  // here at the pixel's middle.
  const auto pagePixel = [](double px, double py) { return stageAt(188 + px + 0.5, 10 + py + 0.5); };
  EXPECT_TRUE(item->hitTestPointVisible(pagePixel(0, 0).x, pagePixel(0, 0).y));
  EXPECT_TRUE(item->hitTestPointVisible(pagePixel(59, 39).x, pagePixel(59, 39).y));
  EXPECT_FALSE(item->hitTestPointVisible(pagePixel(60, 10).x, pagePixel(60, 10).y));
  // An odd-shaped page asks the alpha: 8 misses, 9 hits.
  auto odd = plain(60, 40, 0);
  odd->setPixel32(5, 5, 0x08FFFFFF);
  odd->setPixel32(6, 5, 0x09FFFFFF);
  item->setInnerBitmapData(odd, true);
  EXPECT_FALSE(item->hitTestPointVisible(pagePixel(5, 5).x, pagePixel(5, 5).y));
  EXPECT_TRUE(item->hitTestPointVisible(pagePixel(6, 5).x, pagePixel(6, 5).y));
  EXPECT_FALSE(item->hitTestPointVisible(pagePixel(7, 5).x, pagePixel(7, 5).y));
  // On the counter, the closed picture's pixels.
  auto counter = onCounter();
  EXPECT_TRUE(counter->hitTestPointVisible(stageAt(80, 139).x, stageAt(80, 139).y));
  EXPECT_FALSE(counter->hitTestPointVisible(stageAt(100, 139).x, stageAt(100, 139).y));
}

TEST_F(DeskItemTest, InnerHittablesListTheMarksTopmostFirstThenThePage) {
  auto item = onDesk();
  for (const auto& [name, x] : {std::pair{"MARK#0", 0.0}, std::pair{"MARK#2", 20.0}}) {
    auto mark = std::make_shared<kit::Sprite>();
    mark->get_graphics().beginFill(0x141519);
    mark->get_graphics().drawRect(0, 0, 10, 10);
    mark->get_graphics().endFill();
    mark->set_name(name);
    mark->set_x(x);
    item->addInnerChild(mark);
  }
  booth::DeskItemPeer::openLook(*item).set_name("inner");
  const auto hits = item->getInnerHittables(Rectangle(stageAt(188, 10).x, stageAt(188, 10).y, 2 * 40, 2));
  ASSERT_TRUE(hits.has_value());
  Strings names;
  for (const auto& hit : *hits) names.push_back(hit.name);
  EXPECT_EQ(names, (Strings{"MARK#2", "MARK#0", "", "inner"}));
  EXPECT_EQ(hits->front().rect, Rectangle(208, 10, 10, 10));
  EXPECT_EQ(hits->back().rect, Rectangle(188, 10, 60, 40));
  EXPECT_FALSE(item->getInnerHittables(Rectangle(0, 0, 2, 2)).has_value());
  EXPECT_FALSE(item->getOuterHittable(Rectangle(0, 0, 1140, 640)).has_value()) << "the closed look is hidden";
  item->set_placement(Placement::MOUNT);
  EXPECT_FALSE(item->getInnerHittables(Rectangle(0, 0, 1140, 640)).has_value());
}

// Fixed steps: the same motion at 30 frames a second as at 60.
TEST_F(DeskItemTest, MotionIsTheSameAtAnyFrameRate) {
  auto at60 = makeItem("Passport", Reveal::FROMSLOT());
  auto at30 = makeItem("Passport", Reveal::FROMSLOT());
  for (int32_t i = 0; i < 4; ++i) {
    at60->onEnterFrame(1.0 / 60);
    at60->onEnterFrame(1.0 / 60);
    at30->onEnterFrame(1.0 / 30);
    EXPECT_EQ(at60->get_y(), at30->get_y()) << i;
    EXPECT_EQ(at60->get_state(), at30->get_state()) << i;
  }
  // A long frame takes at most six steps (0.1 s): the drop has not landed.
  auto slow = makeItem("Passport", Reveal::FROMSLOT());
  slow->onEnterFrame(1.0);
  EXPECT_EQ(slow->get_y(), 138);
  EXPECT_EQ(slow->get_state(), booth::State::REVEALING);
  slow->onEnterFrame(1.0 / 60);
  EXPECT_EQ(slow->get_state(), booth::State::NORMAL);
}

}  // namespace
