/*
 * Tests a layer that lends out highlight frames from a pool of three and places each frame around
 * a given rectangle. Creating a glow takes a free pool entry, shows the layer and returns an id;
 * destroying by that id frees the entry, and the layer hides once none is in use. The id counter
 * is shared by all layers, so the exact ids expected in the first test depend on its order of
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Rectangle.h"
#include "ui/TouchGlow.h"
#include "ui/UiFixture.h"

using kit::Rectangle;
using ui::TouchGlow;
using ui::TouchGlows;

namespace {

class TouchGlowTest : public UiTest {};

std::string placeOf(const TouchGlow& glow) {
  return std::to_string(glow.get_x()) + "," + std::to_string(glow.get_y()) + " " +
         std::to_string(glow.get_frameSize().x) + "x" + std::to_string(glow.get_frameSize().y);
}

// Formats through std::to_string just as placeOf does, so both sides carry the same six decimals
// and can be compared as text.
std::string place(double x, double y, double w, double h) {
  return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
}

TEST_F(TouchGlowTest, HandsOutThreeGlowsByIdsNeverReused) {
  TouchGlows layer;
  EXPECT_FALSE(layer.get_visible());
  EXPECT_FALSE(layer.get_mouseEnabled());
  EXPECT_FALSE(layer.get_mouseChildren());
  ASSERT_EQ(layer.get_numChildren(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(layer.getChildAt(i).get(), layer.glows[i].get());
    EXPECT_EQ(layer.glows[i]->id, -1);
    EXPECT_FALSE(layer.glows[i]->get_visible());
    EXPECT_FALSE(layer.glows[i]->get_mouseEnabled());
  }
  // A negative id changes nothing, not even the layer's visibility.
  layer.set_visible(true);
  layer.destroyGlow(-1);
  EXPECT_TRUE(layer.get_visible());
  // An id that no glow carries still hides a layer with no glow in use.
  layer.destroyGlow(7);
  EXPECT_FALSE(layer.get_visible());

  EXPECT_EQ(layer.createGlow({0, 0, 10, 10}), 0);
  EXPECT_TRUE(layer.get_visible());
  layer.destroyGlow(0);
  EXPECT_FALSE(layer.get_visible());
  // Id 0 is free again, so ids 1, 2 and 3 land in glows[0], glows[1] and glows[2]; from here on id
  // and index differ by one.
  EXPECT_EQ(layer.createGlow({0, 0, 10, 10}), 1);
  EXPECT_EQ(layer.createGlow({50, 0, 10, 10}), 2);
  EXPECT_EQ(layer.createGlow({100, 0, 10, 10}), 3);
  EXPECT_EQ(TouchGlow::get_idCounter(), 4);
  // Full: -1, nothing moves and the counter stays.
  EXPECT_EQ(layer.createGlow({300, 300, 10, 10}), -1);
  EXPECT_EQ(TouchGlow::get_idCounter(), 4);
  // The 10 wide rectangle at 100 has its centre at 105, and half of the minimum width 32 is 16:
  // 105 - 16 = 89.
  EXPECT_EQ(layer.glows[2]->get_x(), 89);
  // The first free glow in pool order is taken.
  layer.destroyGlow(2);
  EXPECT_FALSE(layer.glows[1]->get_visible());
  EXPECT_TRUE(layer.get_visible());
  EXPECT_EQ(layer.createGlow({0, 0, 10, 10}), 4);
  EXPECT_EQ(layer.glows[1]->id, 4);
  // Ids go on across layers.
  TouchGlows other;
  EXPECT_EQ(other.createGlow({0, 0, 10, 10}), 5);
  layer.destroyAll();
  EXPECT_FALSE(layer.get_visible());
  for (const auto& glow : layer.glows) {
    EXPECT_EQ(glow->id, -1);
    EXPECT_FALSE(glow->get_visible());
  }
  layer.destroyAll();
  EXPECT_FALSE(layer.get_visible());
}

TEST_F(TouchGlowTest, FramesTheRectangleAtLeast32Wide) {
  TouchGlows layer;
  struct Case {
    Rectangle rect;
    std::string expected;
  };
  // A side grows by 4 at both ends: 40 becomes 48. If that stays below 32, the side becomes 32
  // around the same centre, rounded down: 10.5 - 16 = -5.5 gives -6, while the 48 wide frame keeps
  // its 6.5.
  const std::vector<Case> cases = {
      {{100, 50, 10, 40}, place(89, 46, 32, 48)},
      {{10.5, 20.5, 0, 0}, place(-6, 4, 32, 32)},
      {{10.5, 10.5, 40, 40}, place(6.5, 6.5, 48, 48)},
  };
  for (const Case& c : cases) {
    const Rectangle before = c.rect;
    const int32_t id = layer.createGlow(c.rect);
    const TouchGlow& glow = *layer.glows[0];
    EXPECT_EQ(glow.id, id);
    EXPECT_EQ(placeOf(glow), c.expected) << c.rect.toString();
    EXPECT_TRUE(glow.get_visible());
    EXPECT_EQ(c.rect.toString(), before.toString());
    // A glow in use refuses another rectangle.
    EXPECT_FALSE(layer.glows[0]->set({0, 0, 1, 1}));
    EXPECT_EQ(placeOf(glow), c.expected);
    // Frees glows[0], which the next case reads again as the first free entry.
    layer.destroyGlow(id);
  }
}

}  // namespace
