/*
 * Checks the geometry of a slot that holds an item: where a dragged item may go, and how a
 * released one travels back. clampDrag works on the item's centre and changes the point it is
 * given, while returnHome works on the top-left corner and gives back a new position. returnHome
 * keeps no motion of its own between calls, so a caller has to pass the returned position and drop
 * speed into the next one. The last test covers two small records used for hit testing and
 * dragging.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "ui/DockPoint.h"
#include "ui/Dragging.h"
#include "ui/Hittable.h"

using booth::DockPoint;
using booth::DockPointEntry;
using kit::Point;
using kit::Rectangle;

namespace {

// Spans x 113 to 139 and y 174 to 208. Its top-left corner is where a returned item comes to rest,
// and its size also serves as the item's size.
const Rectangle kHome(113, 174, 26, 34);

}  // namespace

TEST(DockPoint, KeepsItsArgumentsAndLiftsTheItemOutOnTheEntrySide) {
  const DockPoint top(DockPointEntry::TOP, kHome, {0, 0, 570, 178});
  EXPECT_EQ(top.home, kHome);
  EXPECT_EQ(top.clamp, Rectangle(0, 0, 570, 178));
  EXPECT_FALSE(top.clip);
  EXPECT_TRUE(top.boundarySegLens.empty());
  EXPECT_EQ(top.boundaryLen, 0);
  // The item is lifted 6 pixels out of its slot, upwards for a TOP entry: 174 - 6. A BOTTOM entry
  // moves it the other way, to 180.
  EXPECT_EQ(top.get_toasterPos(), Point(113, 168));
  const DockPoint bottom(DockPointEntry::BOTTOM, kHome, {0, 0, 570, 178}, Rectangle(1, 2, 3, 4));
  EXPECT_EQ(bottom.get_toasterPos(), Point(113, 180));
  EXPECT_EQ(*bottom.clip, Rectangle(1, 2, 3, 4));
}

TEST(DockPoint, ClampsADragNearTheSlot) {
  // Half sizes 13 x 17; the slot's centre line is x 126, its middle y 191.
  struct Case {
    const char* name;
    DockPointEntry entry;
    Rectangle clamp;
    Point centre;
    Point expected;
  };
  const Rectangle topClamp(0, 0, 570, 178), bottomClamp(0, 200, 570, 178);
  // The clamp keeps the whole item inside, so its centre stays half a size from each edge: x from
  // 13 to 570 - 13 = 557, y from 17 to 178 - 17 = 161. In the last row the centre is 11 of 13
  // pixels off the centre line; the part beyond one half, doubled and scaled by 17, pushes the
  // item about 11.8 down from 191. That is lower than the clamp's own limit of 197, so the push
  // decides the result.
  const Case cases[] = {
      {"well above the clamp's lower edge: only the final clamp",
       DockPointEntry::TOP,
       topClamp,
       {300, 100},
       {300, 100}},
      {"past the left edge", DockPointEntry::TOP, topClamp, {5, 100}, {13, 100}},
      {"past the right edge and the top", DockPointEntry::TOP, topClamp, {569, 3}, {557, 17}},
      {"against the lower edge beside the slot", DockPointEntry::TOP, topClamp, {300, 170}, {300, 161}},
      {"against the lower edge just beside the slot",
       DockPointEntry::TOP,
       topClamp,
       {112.9, 170},
       {112.9, 161}},
      {"within the slot's span: snaps onto the centre line",
       DockPointEntry::TOP,
       topClamp,
       {120, 170},
       {126, 161}},
      {"on the slot's left side counts as inside", DockPointEntry::TOP, topClamp, {113, 175}, {126, 161}},
      {"on the slot's right side counts as inside", DockPointEntry::TOP, topClamp, {139, 175}, {126, 161}},
      {"below the clamp altogether", DockPointEntry::TOP, topClamp, {126, 400}, {126, 161}},
      {"from below: against the upper edge beside the slot",
       DockPointEntry::BOTTOM,
       bottomClamp,
       {300, 210},
       {300, 217}},
      {"from below: within the span, held down at the slot's middle",
       DockPointEntry::BOTTOM,
       bottomClamp,
       {120, 210},
       {126, 217}},
      {"from below: within the span at a quarter and more",
       DockPointEntry::BOTTOM,
       {0, 180, 570, 178},
       {137, 190},
       {126, 191 + (11.0 / 13 - 0.5) * 2 * 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DockPoint dock(c.entry, kHome, c.clamp);
    // A copy, because clampDrag writes its result into the point it receives.
    Point p = c.centre;
    Point& result = dock.clampDrag(p);
    EXPECT_EQ(&result, &p);  // in place
    EXPECT_DOUBLE_EQ(p.x, c.expected.x);
    EXPECT_DOUBLE_EQ(p.y, c.expected.y);
  }
}

// The phases are backing out of the slot's far side, sliding sideways and dropping in. The first
// two move by time, the drop by a speed counted in pixels per call, which is why it advances even
// with dt = 0.
TEST(DockPoint, ReturnsAReleasedItemHomeInThreePhases) {
  struct Case {
    const char* name;
    DockPointEntry entry;
    double x, y, dt, dropVel, dropAccel;
    DockPoint::ReturnHome expected;
  };
  // Backing out and sliding run at 500 pixels a second: 0.1 s takes y from 300 to 250, 0.05 s
  // takes x from 50 to 75. Both stop at their goal however long the step: one pixel outside the
  // slot, or the slot's x. A drop adds the acceleration to the speed first and uses at least 1, so
  // 0 + 0.5 moves 1 pixel and 1 + 0.5 moves 1.5. An item already at rest gets its speed back
  // unchanged and reports no landing.
  const Case cases[] = {
      {"at rest: unchanged and silent", DockPointEntry::TOP, 113, 174, 0.016, 0, 0, {113, 174, 0, false}},
      {"below the slot: backs out upwards", DockPointEntry::TOP, 113, 300, 0.1, 0, 0, {113, 250, 0, false}},
      {"a long step stops one pixel above the slot",
       DockPointEntry::TOP,
       113,
       300,
       1,
       0,
       0,
       {113, 173, 0, false}},
      {"beside it: slides towards the slot", DockPointEntry::TOP, 50, 173, 0.05, 0, 0, {75, 173, 0, false}},
      {"slides no further than the slot", DockPointEntry::TOP, 300, 173, 1, 0, 0, {113, 173, 0, false}},
      {"within 0.1 px it snaps", DockPointEntry::TOP, 113.05, 173, 0, 0, 0, {113, 173, 0, false}},
      {"no time: no sideways movement", DockPointEntry::TOP, 50, 173, 0, 0, 0, {50, 173, 0, false}},
      {"the drop starts at 1 px a call", DockPointEntry::TOP, 113, 160, 0, 0, 0.5, {113, 161, 1, false}},
      {"and grows by the acceleration", DockPointEntry::TOP, 113, 161, 0, 1, 0.5, {113, 162.5, 1.5, false}},
      {"ending exactly on the slot lands too", DockPointEntry::TOP, 113, 173, 0, 0, 0, {113, 174, 1, true}},
      {"passing the slot lands", DockPointEntry::TOP, 113, 173, 0, 1, 0.5, {113, 174, 1.5, true}},
      {"from below: above the slot backs out downwards",
       DockPointEntry::BOTTOM,
       113,
       100,
       1,
       0,
       0,
       {113, 175, 0, false}},
      {"from below: slides", DockPointEntry::BOTTOM, 200, 175, 0.1, 0, 0, {150, 175, 0, false}},
      {"from below: rises", DockPointEntry::BOTTOM, 113, 176, 0, 1, 0, {113, 175, 1, false}},
      {"from below: ending on the slot lands too",
       DockPointEntry::BOTTOM,
       113,
       175,
       0,
       0,
       0,
       {113, 174, 1, true}},
      {"from below: passing lands", DockPointEntry::BOTTOM, 113, 176, 0, 1, 2, {113, 174, 3, true}},
      {"from below: at rest", DockPointEntry::BOTTOM, 113, 174, 1, 5, 5, {113, 174, 5, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DockPoint dock(c.entry, kHome, {0, 0, 570, 178});
    const auto r = dock.returnHome(c.x, c.y, c.dt, c.dropVel, c.dropAccel);
    // The result is dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->x, c.expected.x);
    EXPECT_DOUBLE_EQ(r->y, c.expected.y);
    EXPECT_DOUBLE_EQ(r->dropVel, c.expected.dropVel);
    EXPECT_EQ(r->landed, c.expected.landed);
  }
}

TEST(DockPoint, AFullReturnFromAboveLandsOnceAndThenRests) {
  // Where a drag leaves a docked item: above its slot, held there by the clamp.
  const DockPoint dock(DockPointEntry::TOP, kHome, {0, 0, 570, 178});
  double x = 20, y = 100, vel = 0;
  int landings = 0, frames = 0;
  // Runs far longer than the trip needs: the 93 pixels sideways take about 12 frames at 500 pixels
  // a second, and the drop speeds up by 50 / 60 each frame. The spare frames show that a resting
  // item neither moves nor lands again.
  for (; frames < 200; ++frames) {
    const auto r = dock.returnHome(x, y, 1.0 / 60, vel, 50.0 / 60);
    // The speed is fed back together with the position; without it each frame would start the drop
    // afresh at 1 pixel.
    x = r->x, y = r->y, vel = r->dropVel;
    landings += r->landed ? 1 : 0;
  }
  EXPECT_EQ(Point(x, y), kHome.topLeft());
  EXPECT_EQ(landings, 1);
}

TEST(DockPoint, AReturnWhoseDropEndsExactlyOnTheSlotLandsOnce) {
  // From one pixel above with no speed: a drop of exactly 1 pixel, which
  // used to bring the item to rest in its slot silently.
  const DockPoint dock(DockPointEntry::TOP, kHome, {0, 0, 570, 178});
  double x = kHome.x, y = kHome.y - 1, vel = 0;
  int landings = 0;
  // The first call lands with a speed of 1. The other nine start in the slot with that speed still
  // set and must not report another landing.
  for (int frame = 0; frame < 10; ++frame) {
    const auto r = dock.returnHome(x, y, 1.0 / 60, vel, 0);
    x = r->x, y = r->y, vel = r->dropVel;
    landings += r->landed ? 1 : 0;
  }
  EXPECT_EQ(Point(x, y), kHome.topLeft());
  EXPECT_EQ(landings, 1);
}

// The parent stands at x = 100, so bounds measured on the stage would start at 103. The expected 3
// shows that they are taken in the space passed as the second argument.
TEST(Hittable, NamesAnObjectAndItsBoundsInASpace) {
  kit::Stage stage(400, 300);
  auto parent = std::make_shared<kit::Sprite>();
  parent->set_x(100);
  stage.addChild(parent);
  auto picture = std::make_shared<kit::Bitmap>(kit::BitmapData::create(10, 5));
  picture->set_name("MARK#2");
  picture->set_x(3);
  picture->set_y(4);
  parent->addChild(picture);
  const booth::Hittable hit(*picture, *parent);
  EXPECT_EQ(hit.name, "MARK#2");
  EXPECT_EQ(hit.rect, Rectangle(3, 4, 10, 5));
  // A drag can exist without a desk item; the null pointer is kept as given.
  const booth::Dragging drag(nullptr, {5, 6});
  EXPECT_EQ(drag.stageMouse, Point(5, 6));
  EXPECT_EQ(drag.deskItem, nullptr);
}
