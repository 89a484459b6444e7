// Draws a menu screen (header, corner buttons, a column of push buttons)
// and the same screen under a question box into build/shell-sheet.png, at
// twice the canvas size, with the game's own pictures and fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PxTextField.h"
#include "shell/MenuFixture.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/Menu.h"
#include "ui/Button.h"

namespace {

// A menu page as the front screens build theirs.
class SheetScreen : public screen::GameScreen {
 public:
  SheetScreen() : menu(*this, 190) {
    get_graphics().beginFill(0x1B1F27);
    get_graphics().drawRect(0, 0, 570, 320);
    get_graphics().endFill();
    bottom = addHeader("Checkpoint");
    addMediaButtons(menu);
    menu.addPushButton("story", "Story");
    menu.addPushButton("endless", "Endless");
    menu.addPushButton("settings", "Settings");
    menu.addPushButton("quit", "Quit");
  }
  screen::Menu menu;
  double bottom = 0;
};

}  // namespace

TEST_F(MenuTest, ScreenBaseHeaderSitsOnItsLowerEdge) {
  screen::GameScreen plain;
  EXPECT_EQ(plain.addHeader(""), 13 + 22);
  screen::GameScreen titled;
  const double below = titled.addHeader("Settings");
  const auto title = titled.getChildByName("title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_x(), std::floor(285 - title->get_width() / 2));
  EXPECT_EQ(title->get_y(), std::floor(35 - title->get_height() / 2));
  EXPECT_EQ(below, title->get_y() + title->get_height());
  EXPECT_FALSE(titled.get_canPause());
  titled.enablePause();
  EXPECT_TRUE(titled.get_canPause());
}

TEST_F(MenuTest, WritesTheShellSheet) {
  auto page = std::make_shared<SheetScreen>();
  root->addChild(page);
  ASSERT_EQ(page->menu.getButton("web")->get_x(), 20);
  ASSERT_EQ(page->menu.getButton("twitter")->get_x(), 570 - 13 - 20);

  constexpr int32_t kGap = 8;
  auto sheet = kit::BitmapData::create(1140, 640 * 2 + kGap, false, 0xFF50545Cu);
  const kit::Matrix twice(2, 0, 0, 2, 0, 0);
  sheet->draw(*page, &twice);

  // The same page with a pressed button under a question.
  page->menu.getButton("quit")->pressed = true;
  page->menu.getButton("quit")->applyCurMode();
  auto box = screen::Confirm::create();
  box->show(*page, nullptr, "Quit the game? Today's work since the last save will be lost.",
            {{"cancel", "Cancel"}, {"quit", "Quit", true}});
  const kit::Matrix below(2, 0, 0, 2, 0, 640 + kGap);
  sheet->draw(*page, &below);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/shell-sheet.png", sheet->encodePng());

  // The box's buttons lie inside the box.
  for (const auto& b : box->buttons) {
    EXPECT_GE(b->get_y(), box->boxBitmap->get_y());
    EXPECT_LE(b->get_y() + b->get_height(), box->boxBitmap->get_y() + box->boxBitmap->get_height());
  }
  box->dispose();
  page->menu.dispose();
  page->disposeGameScreen();
}
