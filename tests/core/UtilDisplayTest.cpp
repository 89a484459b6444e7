/*
 * Checks the display helpers on small scenes built from kit objects, with expected rectangles
 * worked out by hand. Bounds are followed from an object through its parents to the stage or into
 * another object's space, and solid areas are searched for in bitmaps. The stage held by Util and
 * the values in ScreenSettings are shared between tests, so they are put back after use. The link
 * test relies on this, as it expects to start without a stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/ScreenSettings.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/System.h"

namespace {

// Zero width and height give a holder that only shifts its children.
std::shared_ptr<kit::Sprite> box(double x, double y, double w, double h) {
  auto s = std::make_shared<kit::Sprite>();
  s->set_x(x);
  s->set_y(y);
  s->get_graphics().beginFill(0x808080);
  s->get_graphics().drawRect(0, 0, w, h);
  s->get_graphics().endFill();
  return s;
}

class UtilDisplayTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so the next test does not inherit this stage.
  void TearDown() override { Util::set_stage(nullptr); }
};

TEST_F(UtilDisplayTest, FillsAndOffsetPictures) {
  auto fill = Util::makeFillBitmap(35, 8, 0x123456);
  // The bitmap stays 10 by 10 pixels and is stretched to the wanted size: 35 / 10 = 3.5 and 8 / 10
  // = 0.8.
  EXPECT_DOUBLE_EQ(fill->get_scaleX(), 3.5);
  EXPECT_DOUBLE_EQ(fill->get_scaleY(), 0.8);
  ASSERT_TRUE(fill->get_bitmapData());
  EXPECT_EQ(fill->get_bitmapData()->get_width(), 10);
  EXPECT_EQ(fill->get_bitmapData()->get_height(), 10);
  EXPECT_FALSE(fill->get_bitmapData()->get_transparent());
  // The colour is passed without alpha and reads back with full alpha, as the bitmap is opaque.
  EXPECT_EQ(fill->get_bitmapData()->getPixel32(9, 9), 0xFF123456u);
  EXPECT_EQ(Util::createTranslationMatrix(3, -4), kit::Matrix(1, 0, 0, 1, 3, -4));

  auto pic = kit::BitmapData::create(6, 4, true, 0xFF00FF00);
  const struct {
    std::optional<kit::Point> offset;
    kit::Rectangle bounds;
    kit::Matrix matrix;
  } cases[] = {
      {kit::Point(5, 7), {5, 7, 6, 4}, kit::Matrix(1, 0, 0, 1, 5, 7)},
      {std::nullopt, {0, 0, 6, 4}, kit::Matrix()},
  };
  for (const auto& c : cases) {
    // A new Graphics for each case keeps the count of fills at one.
    kit::Graphics g;
    Util::drawBitmapDataOffsetIntoGraphics(g, pic, c.offset);
    ASSERT_EQ(g.fills().size(), 1u);
    const kit::Graphics::Fill& f = g.fills()[0];
    EXPECT_EQ(f.style.bitmap, pic);
    EXPECT_FALSE(f.style.repeat);
    // The matrix has to move with the rectangle, or the picture would be drawn shifted inside it.
    EXPECT_EQ(f.style.matrix, c.matrix);
    EXPECT_EQ(f.bounds, c.bounds);
  }
}

TEST_F(UtilDisplayTest, BoundsInStageAndInAnotherSpace) {
  auto stage = std::make_shared<kit::Stage>(570, 320);
  auto holder = box(100, 50, 0, 0);
  auto item = box(10, 20, 30, 40);
  auto scrolled = box(5, 5, 100, 100);
  // The visible size becomes 50 by 20, while the sprite's own position still sets the corner: 100
  // + 5 = 105 and 50 + 5 = 55.
  scrolled->set_scrollRect(kit::Rectangle(10, 10, 50, 20));
  stage->addChild(holder);
  holder->addChild(item);
  holder->addChild(scrolled);
  auto loose = box(10, 10, 30, 30);

  // Enlarging needs both the argument and the layout's wish. Each side then grows by 6 times the
  // multiplier: at 2 that is 12, so x goes from 110 to 98 and the width from 30 to 54; at 3 it is
  // 18.
  const struct {
    const char* name;
    const kit::DisplayObject* object;
    bool large, wantLarger;
    int32_t resMult;
    kit::Rectangle want;
  } cases[] = {
      {"on the stage", item.get(), false, false, 2, {110, 70, 30, 40}},
      {"off the stage", loose.get(), false, false, 2, {0, 0, 1, 1}},
      {"a scroll rectangle's corners", scrolled.get(), false, false, 2, {105, 55, 50, 20}},
      {"large without the layout's wish", item.get(), true, false, 2, {110, 70, 30, 40}},
      {"the wish without large", item.get(), false, true, 2, {110, 70, 30, 40}},
      {"large touch targets", item.get(), true, true, 2, {98, 58, 54, 64}},
      {"large touch targets at 3x", item.get(), true, true, 3, {92, 52, 66, 76}},
  };
  for (const auto& c : cases) {
    ScreenSettings::setTouch(false, c.wantLarger);
    ScreenSettings::setResMult(c.resMult);
    EXPECT_EQ(Util::getBoundsInStage(*c.object, c.large), c.want) << c.name;
  }
  // The settings outlive this test, so the last case's touch mode and multiplier must not stay.
  ScreenSettings::reset();

  // A parent's scroll offset is taken off once more, times the canvas scale.
  holder->set_scrollRect(kit::Rectangle(4, 3, 500, 300));
  EXPECT_EQ(Util::getBoundsInStage(*item), kit::Rectangle(98, 61, 30, 40));  // (106, 67) less (8, 6)
  // Without this the scroll offset would also shift the item's bounds in the last check below.
  holder->set_scrollRect(std::nullopt);
  loose->set_x(0);
  holder->addChild(loose);
  holder->removeChild(*loose);  // off the stage again, with no parent
  EXPECT_EQ(Util::getBoundsInStage(*loose), kit::Rectangle(0, 0, 1, 1));

  auto space = box(50, 60, 0, 0);
  space->set_scaleX(2);
  stage->addChild(space);
  // From stage to the other space: (110 - 50) / 2 = 30 and 70 - 60 = 10, with the width halved to
  // 15 and the height kept.
  EXPECT_EQ(Util::getBoundsInSpace(*item, *space), kit::Rectangle(30, 10, 15, 40));
}

TEST_F(UtilDisplayTest, RectangleHelpers) {
  const kit::Rectangle outer(10, 10, 20, 20);
  // Shared edges count as inside. The outer right edge is at 30, so 26 + 4.01 just misses it, as
  // does 26 + 4.5 at the bottom.
  const struct {
    kit::Rectangle inner;
    bool inside;
  } cases[] = {
      {{10, 10, 20, 20}, true}, {{15, 15, 5, 5}, true},     {{9.9, 10, 5, 5}, false},
      {{10, 9.5, 5, 5}, false}, {{26, 10, 4.01, 5}, false}, {{10, 26, 5, 4.5}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Util::getRectContainsRect(outer, c.inner), c.inside) << c.inner.toString();
  EXPECT_EQ(Util::getScaledRect({1, 2, 3, 4}, 2.5), kit::Rectangle(2.5, 5, 7.5, 10));

  auto bd = kit::BitmapData::create(10, 10, true, 0);
  // With nothing solid the result has negative sizes instead of being an empty rectangle at the
  // origin: it starts at the area's far corner, and 0 - 10 + 1 = -9. Callers can tell by the sign.
  EXPECT_EQ(Util::getSolidBoundsRect(*bd), kit::Rectangle(10, 10, -9, -9));
  // The lowest alpha above zero already counts as solid, even with black as the colour.
  bd->setPixel32(3, 4, 0x01000000);
  EXPECT_EQ(Util::getSolidBoundsRect(*bd), kit::Rectangle(3, 4, 1, 1));
  bd->setPixel32(7, 2, 0xFF000000);
  // Both end pixels are included: columns 3 to 7 make a width of 5 and rows 2 to 4 a height of 3.
  // An area reaching far past the bitmap gives the same result as no area.
  const struct {
    std::optional<kit::Rectangle> area;
    kit::Rectangle want;
  } areas[] = {
      {std::nullopt, {3, 2, 5, 3}},
      {kit::Rectangle(0, 3, 10, 7), {3, 4, 1, 1}},
      {kit::Rectangle(4, 0, 6, 3), {7, 2, 1, 1}},
      {kit::Rectangle(0, 0, 3, 3), {3, 3, -2, -2}},  // nothing solid inside
      {kit::Rectangle(-5, -5, 1e12, 1e12), {3, 2, 5, 3}},
      {kit::Rectangle(NAN, 0, 10, 10), {NAN, 10, NAN, -9}},  // no columns to walk
  };
  for (const auto& a : areas) {
    const kit::Rectangle r = Util::getSolidBoundsRect(*bd, a.area);
    // Compared number by number, because NaN is not equal to itself and whole rectangles holding
    // it would never match.
    const double got[] = {r.x, r.y, r.width, r.height};
    const double want[] = {a.want.x, a.want.y, a.want.width, a.want.height};
    for (int i = 0; i < 4; ++i) {
      if (std::isnan(want[i])) {
        EXPECT_TRUE(std::isnan(got[i])) << r.toString();
      } else {
        EXPECT_EQ(got[i], want[i]) << r.toString();
      }
    }
  }
}

TEST_F(UtilDisplayTest, ExternalLinksLeaveFullScreenFirst) {
  EXPECT_EQ(Util::getPlatform(), "linux");  // the system the game runs on
  EXPECT_EQ(Util::get_stage(), nullptr);
  kit::System::setUrlOpener("true");               // a program that opens nothing
  Util::openExternalLink("https://example.com/");  // no stage yet: only the link
  auto stage = std::make_shared<kit::Stage>(570, 320);
  Util::set_stage(stage);
  EXPECT_EQ(Util::get_stage(), stage);
  const struct {
    kit::StageDisplayState before, after;
  } cases[] = {
      {kit::StageDisplayState::FULL_SCREEN, kit::StageDisplayState::NORMAL},
      {kit::StageDisplayState::FULL_SCREEN_INTERACTIVE, kit::StageDisplayState::FULL_SCREEN_INTERACTIVE},
      {kit::StageDisplayState::NORMAL, kit::StageDisplayState::NORMAL},
  };
  for (const auto& c : cases) {
    // Set anew for each case, since opening a link may have changed the state. Only plain full
    // screen is left; the interactive kind stays.
    stage->set_displayState(c.before);
    Util::openExternalLink("https://example.com/");
    EXPECT_EQ(stage->get_displayState(), c.after);
  }
  try {
    // A file address is refused with an exception that names it, so reaching the next line means
    // that the check did not happen.
    Util::openExternalLink("file:///etc/passwd");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Refused to open the address: file:///etc/passwd");
  }
}

}  // namespace
