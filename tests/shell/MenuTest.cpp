#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BitmapDataUtil.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "shell/MenuFixture.h"
#include "shell/screen/Menu.h"
#include "ui/Button.h"
#include "ui/Mode.h"

using screen::Menu;

// The push-button column grows symmetrically around its centre; the first
// y is truncated toward zero, not rounded or floored.
TEST_F(MenuTest, StacksPushButtonsAroundTheCentre) {
  struct Case {
    double centerY;
    int count;
    std::vector<double> ys;
  };
  const Case cases[] = {
      {200, 2, {176, 205}},
      {300, 1, {290}},
      {200, 1, {190}},  // 190.5
      {7, 1, {-2}},     // -2.5
      {160, 3, {121, 150, 179}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.centerY);
    auto holder = std::make_shared<kit::Sprite>();
    Menu menu(*holder, c.centerY);
    for (int i = 0; i < c.count; ++i) menu.addPushButton("b" + std::to_string(i), "Item");
    ASSERT_EQ(menu.centerButtons.size(), c.ys.size());
    for (size_t i = 0; i < c.ys.size(); ++i) {
      EXPECT_EQ(menu.centerButtons[i]->get_y(), c.ys[i]);
      // 110 pixels wide, centred on the 570-pixel canvas.
      EXPECT_EQ(menu.centerButtons[i]->get_x(), 230);
    }
    menu.dispose();
  }
}

TEST_F(MenuTest, ReportsClicksByIdOnlyWhileEnabledAndListened) {
  Menu menu(*root, 160);
  std::vector<std::string> clicks;
  menu.whenClick = [&clicks](const std::string& id) { clicks.push_back(id); };
  menu.addPushButton("story", "Story");
  menu.addPushButton("quit", "Quit");
  app->clickOn("root/story");
  app->clickOn("root/quit");
  EXPECT_EQ(clicks, (std::vector<std::string>{"story", "quit"}));

  menu.getButton("quit")->set_enabled(false);
  app->clickOn("root/quit");
  EXPECT_EQ(clicks.size(), 2u);

  menu.whenClick = nullptr;
  app->clickOn("root/story");
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(menu.getButton("nothing"), nullptr);
  menu.dispose();
}

// A second button of an id takes the id's place in the map; the first
// stays on the container and still reports.
TEST_F(MenuTest, ASecondButtonOfAnIdReplacesTheFirstInTheMap) {
  Menu menu(*root, 160);
  std::vector<std::string> clicks;
  menu.whenClick = [&clicks](const std::string& id) { clicks.push_back(id); };
  auto first = menu.addPushButton("ok", "First");
  auto second = menu.addPushButton("ok", "Second");
  EXPECT_EQ(menu.getButton("ok"), second);
  EXPECT_EQ(first->get_parent(), root.get());
  first->this_onMouseDown();
  first->this_onMouseClick();
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
  menu.dispose();
  // The map's buttons are disposed; both stay on the container.
  EXPECT_EQ(second->whenClick, nullptr);
  EXPECT_EQ(second->get_parent(), root.get());
  EXPECT_TRUE(menu.buttons.empty());
  EXPECT_TRUE(menu.centerButtons.empty());
}

// Picture buttons: the whole picture for both looks, or two stacked frames;
// outside the column, centred, at y 0.
TEST_F(MenuTest, PictureButtonsCutTheirTwoLooks) {
  Menu menu(*root, 160);
  const auto art = Art::getBitmapData("assets/WebpageButton.png");
  ASSERT_EQ(art->get_height(), 22);
  auto whole = menu.addImageButton("whole", art);
  auto cut = menu.addImageButton("cut", art, 11);
  EXPECT_EQ(whole->curMode->normalBitmap, whole->curMode->pressedBitmap);
  EXPECT_EQ(whole->get_height(), 22);
  EXPECT_EQ(cut->get_height(), 11);
  const auto& up = cut->curMode->normalBitmap->get_bitmapData();
  const auto& down = cut->curMode->pressedBitmap->get_bitmapData();
  EXPECT_EQ(up->getPixel32(6, 5), art->getPixel32(6, 5));
  EXPECT_EQ(down->getPixel32(6, 5), art->getPixel32(6, 16));
  EXPECT_EQ(cut->get_x(), 278);  // floor(285 - 6.5)
  EXPECT_EQ(cut->get_y(), 0);
  EXPECT_TRUE(menu.centerButtons.empty());

  auto label = menu.addTextButton("label", "Read me", 0xFFFFFF, 0x000000, "ui_large");
  EXPECT_EQ(label->get_x(), 285);
  EXPECT_EQ(label->curMode->text, "Read me");
  menu.dispose();
}
