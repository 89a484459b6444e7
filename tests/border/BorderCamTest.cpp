#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "border/BorderCam.h"
#include "border/BorderPan.h"
#include "border/BorderSceneFixture.h"
#include "border/Person.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "ui/Button.h"
#include "ui/SpeechBubble.h"

using border::BorderCam;

namespace {

const std::array<uint32_t, 4> kCamPalette = {0x102010, 0x305030, 0x709060, 0xD0E0B0};

// The four colours by the blue channel alone: below 64, 96, 128, the rest.
TEST(BorderCamPaletteTest, EachPixelTakesTheColourOfItsBlueValue) {
  const std::vector<std::pair<uint32_t, uint32_t>> rows = {
      {0xFF000000, 0xFF102010}, {0xFFFFFF3F, 0xFF102010}, {0x00000040, 0xFF305030}, {0xFF12345F, 0xFF305030},
      {0xFF000060, 0xFF709060}, {0xFFFF007F, 0xFF709060}, {0xFF000080, 0xFFD0E0B0}, {0xFF0000FF, 0xFFD0E0B0}};
  kit::BitmapData picture(static_cast<int32_t>(rows.size()), 1, true, 0);
  for (size_t i = 0; i < rows.size(); ++i) picture.setPixel32(static_cast<int32_t>(i), 0, rows[i].first);
  BorderCam::applyPalette(picture, kCamPalette);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(picture.getPixel32(static_cast<int32_t>(i), 0), rows[i].second) << std::hex << rows[i].first;
  }
}

class BorderCamTest : public bordertest::BorderSceneTest {
 protected:
  void press(BorderCam& cam) {
    kit::MouseEvent down(kit::MouseEvent::MOUSE_DOWN);
    cam.this_onMouseDown(down);
  }
};

TEST_F(BorderCamTest, AMonitorIsBlackUntilItFilmsAndReadsItsPalette) {
  BorderCam cam(kit::Rectangle(12, 30, 80.7, 50.2), true);
  EXPECT_EQ(cam.get_x(), 12);
  EXPECT_EQ(cam.get_y(), 30);
  EXPECT_EQ(cam.screenBitmapData->get_width(), 80);
  EXPECT_EQ(cam.screenBitmapData->get_height(), 50);
  EXPECT_EQ(cam.screenBitmapData->getPixel32(40, 25), 0xFF000000u);
  EXPECT_FALSE(cam.noiseBitmap->get_visible());
  EXPECT_EQ(cam.palette, kCamPalette);
  EXPECT_TRUE(cam.get_buttonMode());
  // Without a scene nothing is drawn, but a press still hisses.
  cam.update();
  EXPECT_EQ(cam.screenBitmapData->getPixel32(40, 25), 0xFF000000u);
  sounds();
  press(cam);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"border-pan"}));
}

TEST_F(BorderCamTest, EachMonitorFilmsItsEndOfTheArtAtHalfSize) {
  makeBorder();
  // A guard in view of each monitor, feet at art (40, 90) and (600, 90),
  // showing the same frame.
  auto& left = border->guard(1);
  auto& right = border->guard(2);
  for (auto* g : {&left, &right}) g->pathMode = border::PathMode::IDLE;
  left.set_pos({40, 90});
  right.set_pos({600, 90});
  frame();
  border::BorderPeer::callNextSpeechBubble(*border)->showText("x");
  const auto overlays = border->get_overlayObjectsVisible();

  BorderCam camL(kit::Rectangle(0, 0, 80, 50), true);
  BorderCam camR(kit::Rectangle(0, 0, 80, 50), false);
  camL.border = border.get();
  camR.border = border.get();
  camL.update();
  camR.update();
  // The art's top two rows are light (blue 0xA0), the street below them
  // blue 0x60.
  EXPECT_EQ(camL.screenBitmapData->getPixel32(0, 0), 0xFFD0E0B0u);
  EXPECT_EQ(camL.screenBitmapData->getPixel32(0, 10), 0xFF709060u);
  // The guard's tile (8 x 16, centred 7 above the feet) at half size: art
  // x 36 ... 43, y 75 ... 90 is monitor x 3 ... 6, y 37 ... 45 on the left
  // one (from art x 30), and art x 596 ... from 540 on the right one.
  const uint32_t guardColour = camL.screenBitmapData->getPixel32(4, 42);
  EXPECT_NE(guardColour, 0xFF709060u);
  EXPECT_EQ(camL.screenBitmapData->getPixel32(12, 42), 0xFF709060u);
  EXPECT_EQ(camR.screenBitmapData->getPixel32(30, 42), guardColour);
  EXPECT_EQ(camR.screenBitmapData->getPixel32(36, 42), 0xFF709060u);
  // Only the four colours, and the overlays are as they were.
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 80; ++x) {
      const uint32_t p = camR.screenBitmapData->getPixel32(x, y) & 0xFFFFFF;
      EXPECT_NE(std::find(kCamPalette.begin(), kCamPalette.end(), p), kCamPalette.end()) << x << "," << y;
    }
  EXPECT_EQ(border->get_overlayObjectsVisible(), overlays);
}

TEST_F(BorderCamTest, APressPansToItsSideBehindHalfASecondOfStatic) {
  makeBorder();
  BorderCam cam(kit::Rectangle(0, 0, 80, 50), false);
  cam.border = border.get();
  cam.update();
  const uint32_t before = cam.screenBitmapData->getPixel32(0, 10);
  sounds();
  press(cam);
  EXPECT_EQ(border->get_pan().wantSide, border::BorderPanSide::RIGHT);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"border-pan"}));
  frame();
  EXPECT_TRUE(cam.noiseBitmap->get_visible());
  // Random 0.5: the middle of the 120 x 80 static.
  EXPECT_EQ(cam.noiseBitmap->get_x(), -20);
  EXPECT_EQ(cam.noiseBitmap->get_y(), -15);
  // Under the static the picture freezes, and presses do nothing.
  border::BorderPeer::backgroundBitmap(*border)->get_bitmapData()->fillRect(kit::Rectangle(0, 0, 720, 103),
                                                                            0xFF000000);
  cam.update();
  EXPECT_EQ(cam.screenBitmapData->getPixel32(0, 10), before);
  border->panToSide(true);
  press(cam);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(border->get_pan().wantSide, border::BorderPanSide::LEFT);
  run(0.6);
  EXPECT_FALSE(cam.noiseBitmap->get_visible());
  cam.update();
  EXPECT_EQ(cam.screenBitmapData->getPixel32(0, 10), 0xFF102010u);
}

}  // namespace
