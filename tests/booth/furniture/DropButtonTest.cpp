// The drop buttons: their three looks, the drop and the lift at the game's
// 60 steps a second, the flashing, and which clicks reach the owner, as a
// table of steps; a click right after a withdrawal is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "booth/furniture/DropButton.h"
#include "booth/furniture/FurnitureFixture.h"
#include "kit/Bitmap.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/ErrorOf.h"

namespace booth {
namespace {

class DropButtonTest : public FurnitureTest {
 protected:
  void SetUp() override {
    FurnitureTest::SetUp();
    fresh();
  }

  // A new stage with a clipping parent at (100, 50), as the booth's desk
  // clip, and a new button at x 20 in it that counts its clicks.
  void fresh() {
    clicks = 0;
    stage = std::make_shared<kit::Stage>(570, 320);
    clip = std::make_shared<kit::Sprite>();
    clip->set_x(100);
    clip->set_y(50);
    clip->set_scrollRect(kit::Rectangle(0, 0, 300, 150));
    stage->addChild(clip);
    button = DropButton::create("assets/SearchButton.png");
    button->set_name("boothSearchButton");
    button->set_x(20);
    button->whenClick = [this](ui::Button&) { ++clicks; };
    clip->addChild(button);
  }

  // The colour of the look the button shows.
  uint32_t shown() const {
    for (const auto& child : button->children()) {
      if (child->get_visible() && child->kind() == kit::DisplayKind::BITMAP)
        return static_cast<kit::Bitmap&>(*child).get_bitmapData()->getPixel32(10, 10);
    }
    return 0;
  }

  std::shared_ptr<kit::Stage> stage;
  std::shared_ptr<kit::Sprite> clip;
  std::shared_ptr<DropButton> button;
  int clicks = 0;
};

TEST_F(DropButtonTest, StartsLiftedDisabledAndNormal) {
  EXPECT_DOUBLE_EQ(button->get_y(), -30);
  EXPECT_FALSE(button->get_enabled());
  EXPECT_FALSE(button->get_dropped());
  EXPECT_EQ(button->get_mode(), "normal");
  EXPECT_EQ(shown(), kButtonNormal);
  EXPECT_TRUE(sounds().empty());
  // Three rows of 30 pixels: normal, flash, pressed (shared).
  ASSERT_EQ(button->modes.size(), 2u);
  EXPECT_EQ(button->modes[0]->name, "normal");
  EXPECT_EQ(button->modes[1]->name, "flash");
  EXPECT_EQ(button->modes[0]->normalBitmap->get_bitmapData()->getPixel32(0, 29), kButtonNormal);
  EXPECT_EQ(button->modes[1]->normalBitmap->get_bitmapData()->getPixel32(0, 0), kButtonFlash);
  EXPECT_EQ(button->modes[0]->pressedBitmap->get_bitmapData(),
            button->modes[1]->pressedBitmap->get_bitmapData());
  EXPECT_EQ(button->modes[0]->pressedBitmap->get_bitmapData()->getPixel32(70, 29), kButtonPressed);
  EXPECT_EQ(button->modes[0]->normalBitmap->get_bitmapData()->get_width(), 71);
  EXPECT_EQ(button->modes[0]->normalBitmap->get_bitmapData()->get_height(), 30);
}

TEST_F(DropButtonTest, DropsFlashesLiftsAndTakesClicksOnlyWhileOffered) {
  // Each step: an action, then the button's y, whether it is enabled, its
  // look, the sounds started and the clicks so far. Actions: 'D' drop, 'L'
  // lift, a number of steps, 'c' a click at (155, 60) on the stage (on the
  // button while it hangs at y 0 or half lifted, clipped away when lifted).
  struct Step {
    std::string action;
    double y;
    bool enabled;
    const char* look;
    std::vector<std::string> sounds;
    int clicks;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<std::string> none;
  const std::vector<std::string> click = {"button-down", "button-up"};
  const std::vector<std::string> drop = {"button-drop"};
  // A sixth into the fall: 1 - cos(pi / 4) of the way down.
  const double kMidway = -30 + 30 * (1 - std::sqrt(0.5));
  const Case cases[] = {
      {"a lifted button takes no click",
       {{"c", -30, false, "normal", none, 0}, {"40", -30, false, "normal", none, 0}}},
      {"dropped: enabled at once, down in a third of its half second, a tenth back, settled",
       {{"D", -30, true, "normal", drop, 0},
        {"11", 0, true, "normal", none, 0},
        {"10", -3, true, "normal", none, 0},
        {"c", -3, true, "normal", click, 1},
        {"10", 0, true, "normal", none, 1},
        {"c", 0, true, "normal", click, 2}}},
      {"its look holds while it falls, then flashes every half second",
       {{"D", -30, true, "normal", drop, 0},
        {"31", 0, true, "normal", none, 0},
        {"14", 0, true, "normal", none, 0},
        {"4", 0, true, "flash", none, 0},
        {"c", 0, true, "flash", click, 1},
        {"15", 0, true, "normal", none, 1},
        {"17", 0, true, "flash", none, 1}}},
      {"withdrawn: no click from that moment on, though still in view",
       {{"D", -30, true, "normal", drop, 0},
        {"60", 0, true, "flash", none, 0},
        {"L", 0, false, "flash", none, 0},
        {"c", 0, false, "flash", none, 0},
        {"11", -30, false, "flash", none, 0},
        {"10", -27, false, "flash", none, 0},
        {"10", -30, false, "flash", none, 0}}},
      {"dropped twice: the sound twice, the flashing from the start again",
       {{"D", -30, true, "normal", drop, 0},
        {"49", 0, true, "flash", none, 0},
        {"D", 0, true, "flash", drop, 0},
        {"20", 0, true, "flash", none, 0},
        {"14", 0, true, "normal", none, 0}}},
      {"lifted midway through its fall: it rises from there",
       {{"D", -30, true, "normal", drop, 0},
        {"6", kMidway, true, "normal", none, 0},
        {"L", kMidway, false, "normal", none, 0},
        {"1", kMidway, false, "normal", none, 0},
        {"40", -30, false, "normal", none, 0},
        {"D", -30, true, "normal", drop, 0},
        {"40", 0, true, "normal", none, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    sounds();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i) + " " + s.action);
      if (s.action == "D") {
        EXPECT_TRUE(button->set_dropped(true));
        EXPECT_TRUE(button->get_dropped());
      } else if (s.action == "L") {
        EXPECT_FALSE(button->set_dropped(false));
        EXPECT_FALSE(button->get_dropped());
      } else if (s.action == "c") {
        stage->injectMouseDown(155, 60);
        stage->injectMouseUp(155, 60);
      } else {
        steps(std::stoi(s.action));
      }
      EXPECT_NEAR(button->get_y(), s.y, 1e-9);
      EXPECT_EQ(button->get_enabled(), s.enabled);
      EXPECT_EQ(button->get_mode(), s.look);
      EXPECT_EQ(sounds(), s.sounds);
      EXPECT_EQ(clicks, s.clicks);
    }
  }
}

TEST_F(DropButtonTest, DisposeTakesItsMachineOffTheFrameAndItsListenersAway) {
  button->set_dropped(true);
  EXPECT_TRUE(Stater::isOnRegistry(button->stater));
  button->dispose();
  EXPECT_FALSE(Stater::isOnRegistry(button->stater));
  EXPECT_FALSE(button->whenClick);
  EXPECT_EQ(button->get_numChildren(), 0);
  const double y = button->get_y();
  steps(40);
  EXPECT_DOUBLE_EQ(button->get_y(), y);
  stage->injectMouseDown(155, 60);
  stage->injectMouseUp(155, 60);
  EXPECT_EQ(clicks, 0);
}

TEST_F(DropButtonTest, AMissingPictureFailsAsTheAssetPackDoes) {
  EXPECT_EQ(errorOf([] { DropButton button("assets/NoSuchButton.png"); }),
            "Art item not found: assets/NoSuchButton.png");
}

}  // namespace
}  // namespace booth
