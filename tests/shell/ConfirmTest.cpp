#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/Art.h"
#include "media/PxTextField.h"
#include "shell/MenuFixture.h"
#include "shell/screen/Confirm.h"
#include "ui/Button.h"
#include "ui/Mode.h"

using screen::Confirm;

namespace {

std::vector<double> buttonYs(const Confirm& box) {
  std::vector<double> out;
  for (const auto& b : box.buttons) out.push_back(b->get_y());
  return out;
}

}  // namespace

// The box (244 x 190) sits at (163, 65). With a message the column rests
// on the bottom margin; without one it is centred with doubled spacing.
TEST_F(MenuTest, ConfirmLaysOutItsButtons) {
  auto box = Confirm::create();
  EXPECT_EQ(box->boxBitmap->get_x(), 163);
  EXPECT_EQ(box->boxBitmap->get_y(), 65);
  const std::vector<Confirm::ButtonRecord> two = {{"cancel", "Cancel"}, {"ok", "OK"}};

  box->show(*root, nullptr, "Leave the checkpoint?", two);
  EXPECT_EQ(buttonYs(*box), (std::vector<double>{65 + 190 - 63, 65 + 190 - 34}));
  for (const auto& b : box->buttons) EXPECT_EQ(b->get_x(), 230);
  // The message is centred above the buttons, inside the box.
  const auto& message = *box->messageTextField;
  EXPECT_EQ(message.get_text(), "Leave the checkpoint?");
  EXPECT_GE(message.get_x(), 163 + Confirm::kPadding);
  EXPECT_LE(message.get_x() + message.get_width(), 163 + 244 - Confirm::kPadding);
  EXPECT_GT(message.get_y(), 65);
  EXPECT_LT(message.get_y() + message.get_height(), box->buttons[0]->get_y());

  box->show(*root, nullptr, "", two);
  EXPECT_EQ(buttonYs(*box), (std::vector<double>{131, 170}));  // floor(65 + 95 - 29), + 19 + 20

  // A ready-made button stays where its caller put it and lifts the
  // message to the box's top.
  auto custom = ui::Button::create();
  custom->addMode("normal", Art::getBitmapData("assets/NumpadButton.png"));
  custom->set_x(200);
  custom->set_y(170);
  Confirm::ButtonRecord record("7", "");
  record.customButton = custom;
  box->show(*root, nullptr, "Code", {record});
  EXPECT_EQ(custom->get_x(), 200);
  EXPECT_EQ(custom->get_y(), 170);
  EXPECT_EQ(custom->get_name(), "7");
  EXPECT_EQ(box->messageTextField->get_y(), 65 + 10);
  box->dispose();
}

// A message too tall for the tall title font takes a smaller one; one too
// tall for every font keeps the lines that fit. Either way it stays inside
// the box, above the buttons. build/confirm-sheet.png shows the three.
TEST_F(MenuTest, ConfirmFitsALongMessageInsideTheBox) {
  const std::string pack =
      "Invalid Language Pack\n[xx]\n\nLoad failed: The game cannot play its data files:\n"
      "assets/data/Days.csv in /home/player/game/loc/xx.zip:47: day 2, LINE: \"0\" is not a waiting line "
      "of 1 or more\n  47 | LINE,6,0,10,10,12,12,14,14,14,14,14,14,16,16,16,16,16,16,16,16";
  std::string many = "The game cannot play its data files:";
  for (int i = 1; i <= 30; ++i)
    many += "\nassets/data/Nights.txt:" + std::to_string(i) + ": Night event not found";
  struct Case {
    std::string message;
    const char* font;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"Leave the checkpoint?", "title_tall", false},
      {pack, "small_tight", false},
      {many, "small_tight", true},
  };
  auto sheet = kit::BitmapData::create(570 * 3 + 8, 320, false, 0xFF50545Cu);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.message.substr(0, 30));
    auto box = Confirm::create();
    box->show(*root, nullptr, c.message, {{"ok", "OK"}});
    const auto& message = *box->messageTextField;
    EXPECT_EQ(message.get_font(), data::Fonts::get(c.font)->get_font());
    EXPECT_EQ(message.get_text() != c.message, c.cut);
    if (c.cut) {
      EXPECT_TRUE(message.get_text().ends_with("\n...")) << message.get_text();
    }
    EXPECT_GE(message.get_y(), 65 + Confirm::kPadding - 4);
    EXPECT_LE(message.get_y() + message.get_height(), box->buttons[0]->get_y() - Confirm::kPadding + 4);
    const kit::Matrix m(1, 0, 0, 1, static_cast<double>(i) * (570 + 4), 0);
    sheet->draw(*root, &m);
    root->removeChild(*box);
    box->dispose();
  }
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/confirm-sheet.png", sheet->encodePng());
}

TEST_F(MenuTest, ConfirmMakesTheRedButtonForADangerousAnswer) {
  auto box = Confirm::create();
  box->show(*root, nullptr, "Delete this save?", {{"cancel", "Cancel"}, {"delete", "Delete", true}});
  const auto red = Art::getBitmapData("assets/PushButtonRed.png");
  const auto plain = Art::getBitmapData("assets/PushButton.png");
  const auto& cancel = *box->buttons[0]->curMode;
  const auto& del = *box->buttons[1]->curMode;
  EXPECT_EQ(cancel.textNormalColor, 0x556855);
  EXPECT_EQ(del.textNormalColor, 0xCC2E2E);
  EXPECT_EQ(del.textPressedColor, 0x000000);
  EXPECT_EQ(del.normalBitmap->get_bitmapData()->getPixel32(10, 9), red->getPixel32(10, 9));
  EXPECT_EQ(cancel.normalBitmap->get_bitmapData()->getPixel32(10, 9), plain->getPixel32(10, 9));
  EXPECT_NE(red->getPixel32(10, 9), plain->getPixel32(10, 9));
  box->dispose();
}

// The answer is reported while the box is still shown; then it goes. The
// veil takes presses and reports nothing.
TEST_F(MenuTest, ConfirmReportsTheAnswerThenRemovesItself) {
  auto box = Confirm::create();
  std::vector<std::string> answers;
  bool shownDuringCallback = false;
  box->show(*root,
            [&](const std::string& id) {
              answers.push_back(id);
              shownDuringCallback = box->get_parent() == root.get();
            },
            "Return to the main menu?", {{"back", "Back"}, {"menu", "Main menu", true}});
  EXPECT_EQ(root->getChildAt(root->get_numChildren() - 1), box);

  app->click(20, 20);   // the veil
  app->click(200, 80);  // the box picture
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(box->get_parent(), root.get());

  app->clickOn("root/confirm/menu");
  EXPECT_EQ(answers, (std::vector<std::string>{"menu"}));
  EXPECT_TRUE(shownDuringCallback);
  EXPECT_EQ(box->get_parent(), nullptr);

  // Shown again with fewer buttons: none of the earlier ones stays; without
  // a callback the box still closes.
  box->show(*root, nullptr, "Saved.", {{"ok", "OK"}});
  ASSERT_EQ(box->buttons.size(), 1u);
  int buttonsOnBox = 0;
  for (const auto& child : box->children()) buttonsOnBox += dynamic_cast<ui::Button*>(child.get()) != nullptr;
  EXPECT_EQ(buttonsOnBox, 1);
  app->clickOn("root/confirm/ok");
  EXPECT_EQ(box->get_parent(), nullptr);
  EXPECT_EQ(answers.size(), 1u);
  box->dispose();
  EXPECT_TRUE(box->buttons.empty());
}
