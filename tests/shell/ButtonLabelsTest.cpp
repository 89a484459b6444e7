// Every button's label stands in the middle of its picture, as the toolkit
// centres a label, on every screen of the game and after every change of
// its text (the night's sleep button is renamed as the budget changes).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Keyboard.h"
#include "media/PxTextField.h"
#include "shell/ScreenPeers.h"
#include "shell/screen/night/NightScreen.h"
#include "ui/Button.h"
#include "ui/Mode.h"

namespace {

// "name: label at x, centred at c" for every shown button label under
// `root` that does not stand in the middle of its picture.
void collectUncentred(const kit::DisplayObject& object, std::vector<std::string>& out) {
  if (!object.get_visible()) return;
  if (const auto* button = dynamic_cast<const ui::Button*>(&object)) {
    const auto& field = button->textField;
    const auto& mode = button->curMode;
    if (field && field->get_visible() && mode && mode->normalBitmap->get_bitmapData()) {
      const double w = mode->normalBitmap->get_width();
      const double centred = std::floor(w * 0.5 - field->finalWidth * 0.5);
      if (field->get_x() != centred) {
        out.push_back(button->get_name() + ": \"" + field->get_text() + "\" at " +
                      std::to_string(field->get_x()) + ", centred at " + std::to_string(centred));
      }
    }
    return;
  }
  if (!object.isContainer()) return;
  for (const auto& child : static_cast<const kit::DisplayObjectContainer&>(object).children()) {
    collectUncentred(*child, out);
  }
}

class ButtonLabelsTest : public GameTest {
 protected:
  std::vector<std::string> uncentred() {
    std::vector<std::string> out;
    collectUncentred(*game->screens().gameScreen(), out);
    if (game->screens().pauseScreen()) collectUncentred(*game->screens().pauseScreen(), out);
    return out;
  }
  void show(const std::string& name) {
    game->fadeToScreen(name, true);
    game->step(120);
    ASSERT_EQ(game->screens().screenName(), name);
  }
};

TEST_F(ButtonLabelsTest, EveryLabelIsCentredOnEveryScreen) {
  Game::Setup s = setup();
  for (const char* name : {"title", "night", "news"}) s.screens.erase(name);
  s.makePauseScreen = nullptr;
  startGame(std::move(s));
  for (const char* name : {"title", "settings", "credit", "load", "endless"}) {
    SCOPED_TRACE(name);
    show(name);
    EXPECT_EQ(uncentred(), std::vector<std::string>{});
  }

  // The pause over a day.
  show("day");
  app->typeKey(kit::Keyboard::ESCAPE);
  game->step(30);
  ASSERT_TRUE(game->getPause());
  EXPECT_EQ(uncentred(), std::vector<std::string>{}) << "pause";
  app->typeKey(kit::Keyboard::ESCAPE);
  game->step(30);

  // The night of the first day, before and after the budget changes.
  GameState::instance->set_dayId(1);
  game->story().useDay(DayTables::getDay(1));
  show("night");
  auto night = std::dynamic_pointer_cast<screen::NightScreen>(game->screens().gameScreen());
  ASSERT_NE(night, nullptr);
  for (int i = 0; i < 60 * 30 && !screen::NightScreenPeer::stater(*night)->isInState("on"); ++i) game->step();
  EXPECT_EQ(uncentred(), std::vector<std::string>{}) << "night";
  for (size_t line = 0; line < screen::NightScreenPeer::budgetLineSprites(*night).size(); ++line) {
    app->pressOn("game/nightScreen/budget/line" + std::to_string(line));
    game->step();
    EXPECT_EQ(uncentred(), std::vector<std::string>{}) << "night, line " << line << " pressed";
  }
}

}  // namespace
