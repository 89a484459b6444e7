// Draws a menu screen (header, corner buttons, a column of push buttons)
// and the same screen under a question box into build/shell-sheet.png, at
// twice the canvas size, with the game's own pictures and fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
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
  explicit SheetScreen(screen::ScreenHost& host) : GameScreen(host), menu(*this, 190) {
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

// The title is written on the header's plate, no box of its own: every
// pixel of its ink lies inside the plate's rim, and the header's bottom is
// where the page goes on.
TEST_F(MenuTest, ScreenBaseHeaderCarriesTheTitleOnItsPlate) {
  screen::GameScreen plain(host);
  EXPECT_EQ(plain.addHeader(""), 13 + 26);
  const struct {
    const char* title;
    bool descends;  // a letter below the line
  } cases[] = {{"Settings", true}, {"Credits", false}, {"Paused", false}, {"Einstellungen", true}};
  std::optional<double> firstY;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    screen::GameScreen titled(host);
    const double below = titled.addHeader(c.title);
    EXPECT_EQ(below, 13 + 26);
    const auto title = std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(titled.getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->get_background());
    EXPECT_EQ(title->get_x(), std::floor(285 - title->get_width() / 2));
    auto page = kit::BitmapData::create(570, 320, false, 0xFF000000u);
    page->draw(titled);
    int32_t top = 320, bottom = -1, left = 570, right = -1;
    for (int32_t y = 0; y < 60; ++y) {
      for (int32_t x = 0; x < 570; ++x) {
        if ((page->getPixel32(x, y) & 0xFFFFFF) != screen::GameScreen::kHeaderTitleColor) continue;
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
    }
    ASSERT_GE(bottom, 0) << "no ink of the title";
    // The plate spans x 165..404 and y 14..37 on the canvas; its rim is one
    // pixel, so the ink keeps a row and a column of the plate's face free.
    EXPECT_GE(top, 13 + 3);
    EXPECT_LE(bottom, 13 + 22);
    EXPECT_GE(left, 165 + 3);
    EXPECT_LE(right, 404 - 3);
    // Every title stands on the same line, and one that reaches below it
    // is centred on the plate.
    if (!firstY) firstY = title->get_y();
    EXPECT_EQ(title->get_y(), *firstY);
    if (c.descends) {
      EXPECT_LE(std::abs((top - 14) - (37 - bottom)), 2) << top << ".." << bottom;
    }
  }
  screen::GameScreen pausable(host);
  EXPECT_FALSE(pausable.get_canPause());
  pausable.enablePause();
  EXPECT_TRUE(pausable.get_canPause());
}

TEST_F(MenuTest, WritesTheShellSheet) {
  auto page = std::make_shared<SheetScreen>(host);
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
