// The shutter over the booth window: where its six slats and its back wall
// are through an opening and a closing at the game's 60 steps a second,
// snapToState, its sounds and the switch's look.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "booth/furniture/FurnitureFixture.h"
#include "booth/furniture/Shutter.h"
#include "booth/furniture/TravelerSprite.h"
#include "kit/BitmapData.h"
#include "ui/Button.h"

namespace booth {
namespace {

class ShutterTest : public FurnitureTest {
 protected:
  // The shutter switch as the booth makes it: "down" first, then "up".
  static std::shared_ptr<ui::Button> makeSwitch() {
    auto button = ui::Button::create();
    button->addMode("down", kit::BitmapData::create(20, 20, true, 0xFF3E5468));
    button->addMode("up", kit::BitmapData::create(20, 20, true, 0xFF85A4B1));
    return button;
  }

  struct Layout6 {
    double openT;
    std::array<double, 6> slats;
    double wall;
  };

  static void expectLayout(const Shutter& shutter, const Layout6& want) {
    EXPECT_NEAR(shutter.get_openT(), want.openT, 1e-6);
    for (size_t i = 0; i < 6; ++i) {
      SCOPED_TRACE("slat " + std::to_string(i));
      EXPECT_NEAR(shutter.shutterBitmaps[i]->get_y(), want.slats[i], 1e-5);
    }
    EXPECT_NEAR(shutter.blackWallBitmap->get_y(), want.wall, 1e-5);
  }

  static constexpr Layout6 kClosed{0, {0, 17.833333, 35.666667, 53.5, 71.333333, 87}, 0};
  static constexpr Layout6 kOpen{1, {-110, -100, -90, -80, -70, -60}, -107};
};

TEST_F(ShutterTest, IsBuiltClosedOrOpenBeforeTheFirstFrame) {
  auto button = makeSwitch();
  auto figure = TravelerSprite::create(178);
  auto closed = Shutter::create(button, figure, false);
  EXPECT_EQ(sounds(), std::vector<std::string>{"shutter-drop"});
  EXPECT_EQ(button->get_mode(), "down");
  EXPECT_FALSE(closed->get_open());
  expectLayout(*closed, kClosed);
  EXPECT_DOUBLE_EQ(figure->get_shutterOpenT(), 0);
  // Bottom to top: the back wall, the figure, the slats top first, each a
  // 20 pixel strip of the picture.
  ASSERT_EQ(closed->get_numChildren(), 8);
  EXPECT_EQ(closed->getChildAt(0), closed->blackWallBitmap);
  EXPECT_EQ(closed->getChildAt(1), figure);
  for (int i = 0; i < 6; ++i) {
    const auto& slat = closed->shutterBitmaps[static_cast<size_t>(i)];
    EXPECT_EQ(closed->getChildAt(2 + i), slat);
    EXPECT_EQ(slat->get_bitmapData()->get_width(), 178);
    EXPECT_EQ(slat->get_bitmapData()->get_height(), 20);
    EXPECT_EQ(slat->get_bitmapData()->getPixel32(5, 10),
              kSlatColor0 + static_cast<uint32_t>(i) * 0x00101010u);
  }
  // The opaque back wall covers the whole window.
  const auto& wall = closed->blackWallBitmap->get_bitmapData();
  EXPECT_EQ(wall->get_width(), 178);
  EXPECT_EQ(wall->get_height(), 107);
  EXPECT_EQ(wall->getPixel32(100, 100), Shutter::kBackColor);

  auto open = Shutter::create(button, nullptr, true);
  EXPECT_EQ(sounds(), std::vector<std::string>{"shutter-rise"});
  EXPECT_EQ(button->get_mode(), "up");
  EXPECT_TRUE(open->get_open());
  expectLayout(*open, kOpen);
}

TEST_F(ShutterTest, SlatsThroughAnOpeningAndAClosing) {
  auto button = makeSwitch();
  auto figure = TravelerSprite::create(178);
  auto shutter = Shutter::create(button, figure, false);
  sounds();
  // Steps after the call; the first step of a transition shows its start.
  struct Row {
    int step;
    Layout6 want;
  };
  const Row opening[] = {
      {0, kClosed},
      {1, kClosed},
      // A quarter of the second: the lower slats have begun to bunch.
      {16, {0.103515625, {0, 17.833333, 35.666667, 51.783203, 61.783203, 71.783203}, 0}},
      // Half way: every slat overlaps the next by half; the wall follows.
      {31, {0.5, {-36.5, -26.5, -16.5, -6.5, 3.5, 13.5}, -33.5}},
      {46,
       {0.896484375, {-94.783203, -84.783203, -74.783203, -64.783203, -54.783203, -44.783203}, -91.783203}},
      {61, kOpen},
      {90, kOpen},
  };
  shutter->set_open(true);
  EXPECT_TRUE(shutter->get_open());  // from the first frame of the opening
  EXPECT_EQ(sounds(), std::vector<std::string>{"shutter-rise"});
  EXPECT_EQ(button->get_mode(), "up");
  int done = 0;
  for (const Row& row : opening) {
    SCOPED_TRACE("opening, step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    expectLayout(*shutter, row.want);
    EXPECT_NEAR(figure->get_shutterOpenT(), row.want.openT, 1e-6);
  }
  EXPECT_TRUE(sounds().empty());

  const Row closing[] = {
      {0, kOpen},
      {4, {0.781831, {-77.929228, -67.929228, -57.929228, -47.929228, -37.929228, -27.929228}, -74.929228}},
      // Down in a third of its 0.35 s, back up by a tenth, settled.
      {8, kClosed},
      {15, {0.1, {0, 17.833333, 35.666667, 52.3, 62.3, 72.3}, 0}},
      {22, kClosed},
      {40, kClosed},
  };
  shutter->set_open(false);
  EXPECT_FALSE(shutter->get_open());
  EXPECT_EQ(sounds(), std::vector<std::string>{"shutter-drop"});
  EXPECT_EQ(button->get_mode(), "down");
  done = 0;
  for (const Row& row : closing) {
    SCOPED_TRACE("closing, step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    expectLayout(*shutter, row.want);
  }
  EXPECT_TRUE(sounds().empty());
}

TEST_F(ShutterTest, SetOpenOnlyActsOnAChangeAndSnapAlwaysDoes) {
  auto button = makeSwitch();
  auto shutter = Shutter::create(button, nullptr, true);
  sounds();
  // Already open: no sound, the switch left as it is.
  button->set_mode("down");
  EXPECT_TRUE(shutter->set_open(true));
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(button->get_mode(), "down");

  // A reversal midway starts from where the slats are.
  shutter->set_open(false);
  steps(4);
  const double midway = shutter->get_openT();
  EXPECT_NEAR(midway, 0.781831, 1e-6);
  shutter->set_open(true);
  steps(1);
  EXPECT_NEAR(shutter->get_openT(), midway, 1e-9);
  steps(60);
  expectLayout(*shutter, kOpen);
  sounds();

  // A snap closes at once, with its sound and the switch's look.
  shutter->snapToState(false);
  EXPECT_EQ(sounds(), std::vector<std::string>{"shutter-drop"});
  EXPECT_EQ(button->get_mode(), "down");
  expectLayout(*shutter, kClosed);
  // Again, though closed: the entry runs again.
  button->set_mode("up");
  shutter->snapToState(false);
  EXPECT_EQ(sounds(), std::vector<std::string>{"shutter-drop"});
  EXPECT_EQ(button->get_mode(), "down");
  expectLayout(*shutter, kClosed);
  steps(30);
  expectLayout(*shutter, kClosed);
  shutter->snapToState(true);
  EXPECT_EQ(sounds(), std::vector<std::string>{"shutter-rise"});
  expectLayout(*shutter, kOpen);
}

TEST_F(ShutterTest, AMissingPictureFailsAsTheAssetPackDoes) {
  Art::setLanguagePackHook(nullptr);
  try {
    Shutter shutter(nullptr, nullptr, false);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Art item not found: assets/Shutter.png");
  }
}

}  // namespace
}  // namespace booth
