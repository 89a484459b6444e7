/*
 * Checks the overlay that is shown before a paused game goes on: its placing, its run through
 * update(), its button's pictures and its disposal. Each call of update() counts as one frame and
 * returns whether the game runs, stays paused or is done. A click merely sets a flag, which the
 * next update() reports. The expected numbers rest on the fixture's 40 x 30 icon, its 100 x 51
 * button picture and a 570 x 320 canvas.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Stage.h"
#include "media/Lang.h"
#include "media/LangTextProxy.h"
#include "media/PxTextField.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/UiFixture.h"
#include "ui/UnstashOverlay.h"

using ui::UnstashOverlay;
using ui::UpdateResult;

namespace {

class UnstashOverlayTest : public UiTest {
 protected:
  void SetUp() override {
    // Comes first: it loads the fonts, sounds and pictures that the overlays built in the tests
    // use.
    UiTest::SetUp();
    // Gives the 570 x 320 canvas from which the positions below are worked out.
    Layout::initForWindow(1140, 640);
    Lang::text = LangTextProxy([](const std::string& id) -> std::optional<std::string> {
      if (id == "menu_resume") return std::string("Resume");
      return std::nullopt;
    });
  }
};

TEST_F(UnstashOverlayTest, RunsNineFramesHiddenThenWaitsForTheButton) {
  auto stage = std::make_shared<kit::Stage>(570, 320);
  auto overlay = std::make_shared<UnstashOverlay>();
  stage->addChild(overlay);
  // ASSERT, because the lines below fetch the three children by index.
  ASSERT_EQ(overlay->get_numChildren(), 3);
  EXPECT_EQ(overlay->getChildAt(0), overlay->backgroundBitmap);
  EXPECT_EQ(overlay->getChildAt(1), overlay->iconBitmap);
  EXPECT_EQ(overlay->getChildAt(2), overlay->resumeButton);
  EXPECT_TRUE(overlay->get_mouseEnabled());
  EXPECT_EQ(overlay->backgroundBitmap->get_width(), 570);
  EXPECT_EQ(overlay->backgroundBitmap->get_height(), 320);
  // A 40 x 30 icon in the middle, the button 10 below it.
  EXPECT_EQ(overlay->iconBitmap->get_x(), 265);
  // The icon stands 20 above the exact middle, (320 - 30) / 2 = 145.
  EXPECT_EQ(overlay->iconBitmap->get_y(), 125);
  // 125 + 30 for the icon + 10 for the gap.
  EXPECT_EQ(overlay->resumeButton->get_y(), 165);
  // (570 - 100) / 2, for a button 100 wide.
  EXPECT_EQ(overlay->resumeButton->get_x(), 235);
  EXPECT_EQ(overlay->resumeButton->textField->get_text(), "Resume");
  EXPECT_EQ(overlay->resumeButton->textField->get_color(), 0x85A4B1);

  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(overlay->update(), UpdateResult::RUNGAME) << i;
    EXPECT_EQ(overlay->backgroundBitmap->get_alpha(), 1);
    EXPECT_FALSE(overlay->iconBitmap->get_visible());
    EXPECT_FALSE(overlay->resumeButton->get_visible());
  }
  // Hidden, the button cannot be clicked.
  stage->injectMouseDown(280, 170);
  stage->injectMouseUp(280, 170);
  EXPECT_FALSE(overlay->resumeButtonClicked);
  EXPECT_EQ(overlay->update(), UpdateResult::PAUSED);
  EXPECT_EQ(overlay->backgroundBitmap->get_alpha(), 0.5);
  EXPECT_TRUE(overlay->iconBitmap->get_visible());
  EXPECT_TRUE(overlay->resumeButton->get_visible());
  // Without a click the pause has no end of its own.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(overlay->update(), UpdateResult::PAUSED);
  // The point lies inside the button, which covers x 235 to 335 and y 165 to 190. It is the same
  // point that did nothing while the button was hidden.
  stage->injectMouseDown(280, 170);
  stage->injectMouseUp(280, 170);
  EXPECT_TRUE(overlay->resumeButtonClicked);
  EXPECT_EQ(overlay->update(), UpdateResult::DONE);

  // Clicked by other means before the tenth call: DONE at the next one.
  UnstashOverlay early;
  early.update();
  early.resumeButtonClicked = true;
  // One of the nine hidden frames has passed, so the click counts for more than the frames still
  // to come.
  EXPECT_EQ(early.update(), UpdateResult::DONE);
}

TEST_F(UnstashOverlayTest, CutsTheButtonsTwoLooksFromOnePicture) {
  UnstashOverlay overlay;
  const auto& mode = *overlay.resumeButton->modes.at(0);
  const auto& normal = *mode.normalBitmap->get_bitmapData();
  const auto& pressed = *mode.pressedBitmap->get_bitmapData();
  // 51 rows: two looks of 25, the last row unused.
  EXPECT_EQ(normal.get_height(), 25);
  EXPECT_EQ(pressed.get_height(), 25);
  EXPECT_EQ(normal.get_width(), 100);
  // The rows on either side of the cut are tested: row 24 is the last blue one and row 25 the
  // first green. The pressed look's row 24 is row 49 of the source; a cut one row too low would
  // end on the red row 50.
  EXPECT_EQ(normal.getPixel32(0, 24), 0xFF0000FFu);
  EXPECT_EQ(pressed.getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(pressed.getPixel32(0, 24), 0xFF00FF00u);
}

TEST_F(UnstashOverlayTest, DisposeLetsGoOfItsPictures) {
  UnstashOverlay overlay;
  // The pictures are fetched before dispose(), which empties the bitmaps and the list of modes.
  // Holding them here lets the test ask afterwards whether they were freed.
  const auto background = overlay.backgroundBitmap->get_bitmapData();
  const auto icon = overlay.iconBitmap->get_bitmapData();
  const auto look = overlay.resumeButton->modes.at(0)->normalBitmap->get_bitmapData();
  overlay.dispose();
  EXPECT_EQ(overlay.get_numChildren(), 0);
  EXPECT_FALSE(overlay.backgroundBitmap->get_bitmapData());
  EXPECT_FALSE(overlay.iconBitmap->get_bitmapData());
  // The background and the cut-out looks are the overlay's own, so it disposes of them itself.
  EXPECT_TRUE(background->isDisposed());
  EXPECT_TRUE(look->isDisposed());
  // The icon is the asset pack's: freed only of this overlay's hold.
  EXPECT_FALSE(icon->isDisposed());
  EXPECT_TRUE(overlay.resumeButton->modes.empty());
}

}  // namespace
