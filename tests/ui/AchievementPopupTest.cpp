#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Stater.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/PxTextField.h"
#include "support/ErrorOf.h"
#include "support/GamePack.h"
#include "ui/AchievementPopup.h"
#include "ui/Layout.h"
#include "ui/UiFixture.h"

using kit::BitmapData;
using ui::AchievementPopup;

namespace {

class AchievementPopupTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    rig.writeLevelWav("assets/sound/ui-achievement.wav", 0.1, 30);
    Speaker::setTextSource(
        [](const std::string&) { return std::string("<sounds><sound id='ui-achievement'/></sounds>"); });
    Speaker::init();
    AchievementPopup::set_host(host);
    Layout::init();
    ASSERT_EQ(Layout::current().pixelWidth, 570);
  }

  // Frames of a quarter second: every time of the pop-up's timeline falls
  // on a frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) Stater::stepAll(0.25);
  }

  std::shared_ptr<kit::Sprite> host = std::make_shared<kit::Sprite>();
  std::shared_ptr<BitmapData> picture = BitmapData::create(100, 40, true, 0xFF3A5A78);
};

// One pop-up of a 100 x 40 picture on the 570-pixel canvas, frame by frame.
TEST_F(AchievementPopupTest, SlidesDownRestsFiveSecondsAndSlidesBackUp) {
  const auto popup = AchievementPopup::create(picture);
  ASSERT_EQ(host->get_numChildren(), 1);
  EXPECT_EQ(host->getChildAt(0), popup);
  EXPECT_EQ(popup->get_x(), 450);
  EXPECT_EQ(popup->get_y(), -40);
  EXPECT_EQ(popup->slot, 0);
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), 1);
  EXPECT_EQ(sounds(), std::vector<std::string>{"ui-achievement"});

  // Sliding down over 0.75 s with one bounce: it passes its goal on the way.
  double lowest = -40;
  for (int i = 0; i < 3; ++i) {
    frames(1);
    lowest = std::max(lowest, popup->get_y());
    EXPECT_TRUE(popup->stater.isInState("appear"));
  }
  EXPECT_GT(lowest, -40);
  frames(1);
  EXPECT_EQ(popup->get_y(), 0);
  EXPECT_EQ(popup->get_x(), 450);
  // Resting five seconds.
  frames(20);
  EXPECT_EQ(popup->get_y(), 0);
  EXPECT_TRUE(popup->stater.isInState("appear"));
  EXPECT_DOUBLE_EQ(popup->stater.get_stateTime(), 5.0);
  // Then sliding up over 0.5 s to 10 - h.
  frames(1);
  EXPECT_TRUE(popup->stater.isInState("hide"));
  frames(2);
  EXPECT_GT(popup->get_y(), -30);
  frames(1);
  EXPECT_EQ(popup->get_y(), -30);
  // Its place is free 0.4 s after the slide, and it goes a little after.
  frames(1);
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), 1);
  frames(1);
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), 0);
  EXPECT_EQ(host->get_numChildren(), 1);
  frames(1);
  EXPECT_EQ(host->get_numChildren(), 0);
  EXPECT_EQ(AchievementPopup::liveCount(), 0u);
  EXPECT_FALSE(Stater::isOnRegistry(popup->stater));
  EXPECT_TRUE(sounds().empty());
}

// Each takes the lowest free place, leftwards from the right edge; a place
// given back is taken again while others are still shown.
TEST_F(AchievementPopupTest, PopUpsTakeTheLowestFreePlace) {
  const auto first = AchievementPopup::create(picture);
  frames(8);
  const auto second = AchievementPopup::create(picture);
  EXPECT_EQ(second->slot, 1);
  EXPECT_EQ(second->get_x(), 345);
  const auto third = AchievementPopup::create(BitmapData::create(60, 20, true, 0xFF808080));
  EXPECT_EQ(third->slot, 2);
  EXPECT_EQ(third->get_x(), 570 - 2 * 65 - 60 - 20);
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), 0b111);
  // The first goes; the next one takes its place while the second is shown.
  frames(23);
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), 0b110);
  const auto fourth = AchievementPopup::create(picture);
  EXPECT_EQ(fourth->slot, 0);
  EXPECT_EQ(fourth->get_x(), 450);
  EXPECT_TRUE(second->stater.isInState("appear"));
  // Everything gone: every place is free.
  frames(40);
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), 0);
  EXPECT_EQ(host->get_numChildren(), 0);
}

// With all twenty places taken a new pop-up waits, unseen, for the first
// place to come free instead of covering a pop-up that is still shown.
TEST_F(AchievementPopupTest, ATwentyFirstPopUpWaitsForAFreePlace) {
  std::vector<std::shared_ptr<AchievementPopup>> shown;
  for (int i = 0; i < AchievementPopup::kSlots; ++i) {
    shown.push_back(AchievementPopup::create(picture));
    frames(1);
  }
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), (1 << 20) - 1);
  sounds();
  const auto waiting = AchievementPopup::create(picture);
  EXPECT_EQ(AchievementPopup::waitingCount(), 1u);
  EXPECT_EQ(waiting->get_parent(), nullptr);
  EXPECT_TRUE(sounds().empty());
  // The first pop-up gives back place 0 at its 30th frame: the waiting one
  // takes it then, and only then.
  frames(30 - AchievementPopup::kSlots - 1);
  EXPECT_EQ(AchievementPopup::waitingCount(), 1u);
  frames(1);
  EXPECT_EQ(AchievementPopup::waitingCount(), 0u);
  EXPECT_EQ(waiting->slot, 0);
  EXPECT_EQ(waiting->get_parent(), host.get());
  EXPECT_EQ(sounds(), std::vector<std::string>{"ui-achievement"});
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), (1 << 20) - 1);
  frames(60);
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), 0);
  EXPECT_EQ(host->get_numChildren(), 0);
}

TEST_F(AchievementPopupTest, AnIdWithoutAPictureShowsNothing) {
  EXPECT_EQ(errorOf([] { AchievementPopup::show("Nowhere"); }),
            "Art item not found: assets/achievements/Nowhere.png");
  EXPECT_EQ(AchievementPopup::get_slotsTaken(), 0);
  EXPECT_EQ(host->get_numChildren(), 0);
  Art::loadBytes(Art::pack({{"assets/achievements/Found.png", picture->encodePng()}}), "Art.dat");
  AchievementPopup::show("Found");
  EXPECT_EQ(host->get_numChildren(), 1);
}

// Draws the canvas with three pop-ups of our achievements (one resting, one
// arriving, one leaving) and every achievement picture at 1x below it into
// build/achievement-sheet.png, at twice the size.
TEST(AchievementSheet, DrawsOurPopUpsAndEveryAchievementPicture) {
  support::loadGamePack();
  Layout::init();
  std::vector<std::string> ids;
  for (const auto& [name, item] : Art::getItems()) {
    const std::string prefix = "assets/achievements/";
    if (name.rfind(prefix, 0) == 0)
      ids.push_back(name.substr(prefix.size(), name.size() - prefix.size() - 4));
  }
  ASSERT_GE(ids.size(), 11u);

  const int32_t width = Layout::current().pixelWidth, height = Layout::current().pixelHeight;
  const int32_t rows = static_cast<int32_t>((ids.size() + 2) / 3);
  const int32_t sheetHeight = height + 8 + rows * 38;
  auto root = std::make_shared<kit::Sprite>();
  root->get_graphics().beginFill(0x23262B);
  root->get_graphics().drawRect(0, 0, width, sheetHeight);
  root->get_graphics().endFill();
  // The canvas: a plain wall with a horizon, and the pop-ups above it.
  auto canvas = std::make_shared<kit::Sprite>();
  canvas->get_graphics().beginFill(0x5E6A70);
  canvas->get_graphics().drawRect(0, 0, width, height);
  canvas->get_graphics().endFill();
  canvas->get_graphics().beginFill(0x3B4449);
  canvas->get_graphics().drawRect(0, height * 2 / 3, width, height / 3);
  canvas->get_graphics().endFill();
  canvas->set_scrollRect(kit::Rectangle(0, 0, width, height));
  root->addChild(canvas);
  AchievementPopup::set_host(canvas);
  const auto frames = [](int n) {
    for (int i = 0; i < n; ++i) Stater::stepAll(0.25);
  };
  // The first ends its slide up, the second rests, the third is arriving.
  AchievementPopup::show(ids[0]);
  frames(10);
  AchievementPopup::show(ids[1]);
  frames(18);
  AchievementPopup::show(ids[2]);
  for (const double dt : {0.05, 0.1, 0.05}) Stater::stepAll(dt);
  for (size_t i = 0; i < ids.size(); ++i) {
    auto picture =
        std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/achievements/" + ids[i] + ".png"));
    picture->set_x(4 + static_cast<double>(i % 3) * 190);
    picture->set_y(height + 8 + static_cast<double>(i / 3) * 38);
    root->addChild(picture);
  }
  auto drawn = BitmapData::create(width, sheetHeight, true, 0xFF23262B);
  drawn->draw(*root);
  auto doubled = BitmapData::create(width * 2, sheetHeight * 2, true, 0);
  const kit::Matrix twice(2, 0, 0, 2, 0, 0);
  doubled->draw(*drawn, &twice);
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/achievement-sheet.png", doubled->encodePng());

  // The resting pop-up is drawn at its place (the second), whole.
  const auto first = Art::getBitmapData("assets/achievements/" + ids[1] + ".png");
  const int32_t x0 = width - 2 * first->get_width() - 5 - 20;
  for (int32_t y = 0; y < first->get_height(); y += 7) {
    for (int32_t x = 0; x < first->get_width(); x += 9) {
      const uint32_t pixel = first->getPixel32(x, y);
      if ((pixel >> 24) == 0xFF) {
        EXPECT_EQ(drawn->getPixel32(x0 + x, y), pixel) << x << "," << y;
      }
    }
  }
}

}  // namespace
