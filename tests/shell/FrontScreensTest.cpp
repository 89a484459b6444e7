// The settings page, the pause overlay and the credits, in the whole game on
// the headless app; the sheet build/front-sheet.png shows the four front
// screens at the window's size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../media/LocTestPacks.h"
#include "GameFixture.h"
#include "core/Tweener.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Keyboard.h"
#include "kit/Matrix.h"
#include "media/Lang.h"
#include "media/Music.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "persistence/SaveDir.h"
#include "shell/ScreenPeers.h"
#include "shell/Settings.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/Menu.h"
#include "shell/screen/credits/CreditScreen.h"
#include "shell/screen/pause/PauseScreen.h"
#include "shell/screen/settings/SettingsMenu.h"
#include "shell/screen/settings/SettingsScreen.h"
#include "shell/screen/title/TitleScreen.h"
#include "shell/screen/title/UnlockConfirm.h"
#include "support/Bytes.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace {

using screen::SettingsMenu;
using screen::SettingsMenuPeer;

class FrontTest : public GameTest {
 protected:
  // The game with its own title, settings, credit and pause screens.
  void startFront() {
    Game::Setup s = setup();
    s.screens.erase("title");
    s.makePauseScreen = nullptr;
    startGame(std::move(s));
  }
  void show(const std::string& name) {
    game->fadeToScreen(name, true);
    game->step(2);
    ASSERT_EQ(game->screens().screenName(), name);
  }
  template <class T>
  std::shared_ptr<T> screenAs() {
    return std::dynamic_pointer_cast<T>(game->screens().gameScreen());
  }
  std::string stored(const std::string& key) {
    const auto text = save::SaveDir::get(Settings::kEntry).value_or("");
    const std::string needle = "key=\"" + key + "\" val=\"";
    const size_t at = text.find(needle);
    if (at == std::string::npos) return "(none)";
    const size_t start = at + needle.size();
    return text.substr(start, text.find('"', start) - start);
  }
  void click(const std::string& path) { app->clickOn(path); }
  // The day, with the pause page called over it by Escape.
  std::shared_ptr<screen::PauseScreen> pauseOverTheDay() {
    game->fadeToScreen("day", true);
    game->step(2);
    app->typeKey(kit::Keyboard::ESCAPE);
    game->step();
    return std::dynamic_pointer_cast<screen::PauseScreen>(game->screens().pauseScreen());
  }
};

TEST_F(FrontTest, EverySettingsRowChangesItsSettingAndIsSaved) {
  startFront();
  show("settings");
  auto page = screenAs<screen::SettingsScreen>();
  ASSERT_NE(page, nullptr);
  SettingsMenu& rows = *page->settingsMenu;
  // 15-pixel pictures: the value column at 170, bars 50 wide, rows 19 apart.
  EXPECT_EQ(SettingsMenuPeer::columnX(rows), 170);
  EXPECT_EQ(SettingsMenuPeer::barWidth(rows), 50);
  EXPECT_EQ(SettingsMenuPeer::rowHeight(rows), 19);
  std::vector<double> ys;
  for (const auto& row : {SettingsMenuPeer::fullscreenSprite(rows), SettingsMenuPeer::nuditySprite(rows),
                          SettingsMenuPeer::easyModeSprite(rows), SettingsMenuPeer::dateFormatSprite(rows),
                          SettingsMenuPeer::musicSprite(rows), SettingsMenuPeer::soundSprite(rows),
                          SettingsMenuPeer::langSprite(rows)})
    ys.push_back(row->get_y());
  EXPECT_EQ(ys, (std::vector<double>{19, 38, 57, 76, 95, 114, 133}));

  Settings& s = Settings::instance();
  const std::string rowsPath = "game/settingsScreen/settingsMenu/";
  EXPECT_TRUE(s.get_fullscreen());
  click(rowsPath + "fullscreen/button");
  EXPECT_FALSE(s.get_fullscreen());
  EXPECT_EQ(stored("fullscreen"), "false");
  EXPECT_EQ(SettingsMenu::getButtonFromParentSprite(*SettingsMenuPeer::fullscreenSprite(rows))->get_mode(),
            "off");
  // The window going back to full screen by itself shows in the row.
  app->stage().set_displayState(kit::StageDisplayState::FULL_SCREEN);
  app->stage().injectResize(1140, 640);
  EXPECT_EQ(SettingsMenu::getButtonFromParentSprite(*SettingsMenuPeer::fullscreenSprite(rows))->get_mode(),
            "on");
  EXPECT_EQ(stored("fullscreen"), "true");

  click(rowsPath + "nudity/button");
  EXPECT_EQ(stored("nudity"), "false");
  click(rowsPath + "easy/button");
  EXPECT_EQ(stored("easyMode"), "true");
  EXPECT_TRUE(SettingsMenuPeer::easyModeTipTextField(rows)->get_visible());
  game->step(200);
  EXPECT_FALSE(SettingsMenuPeer::easyModeTipTextField(rows)->get_visible());

  click(rowsPath + "date/PLUS");
  EXPECT_EQ(stored("dateFormatIndex"), "1");
  EXPECT_EQ(SettingsMenuPeer::dateFormatTextField(rows)->get_text(), "23-1-1982");
  // The value ends `padding` left of the column.
  EXPECT_EQ(SettingsMenuPeer::dateFormatTextField(rows)->get_x() +
                SettingsMenuPeer::dateFormatTextField(rows)->get_width(),
            170 - 4);
  click(rowsPath + "date/PLUS");
  click(rowsPath + "date/PLUS");
  EXPECT_EQ(s.get_dateFormatIndex(), 2);
  click(rowsPath + "date/MINUS");
  EXPECT_EQ(stored("dateFormatIndex"), "1");

  click(rowsPath + "for-music/MINUS");
  EXPECT_EQ(stored("musicVolume"), "0.9");
  EXPECT_DOUBLE_EQ(game->music().volume, 0.9);
  click(rowsPath + "for-sound/MINUS");
  click(rowsPath + "for-sound/MINUS");
  EXPECT_EQ(stored("soundVolume"), "0.8");

  // The level meters show the volumes as lit steps out of ten.
  const struct {
    double volume;
    int32_t lit;
  } levels[] = {{0, 0}, {0.04, 0}, {0.34, 3}, {0.5, 5}, {0.96, 10}, {1, 10}, {1.4, 10}};
  for (const auto& l : levels) EXPECT_EQ(SettingsMenu::volumeSteps(l.volume), l.lit) << l.volume;
  const auto steps = [&rows](const kit::Sprite& row) {
    auto picture = kit::BitmapData::create(400, 30, false, 0xFF000000u);
    const kit::Matrix down(1, 0, 0, 1, 0, 10);
    picture->draw(row, &down);
    const int32_t y = 10 + SettingsMenuPeer::fontAscent(rows) / 2;
    std::pair<int32_t, int32_t> litAndDim{0, 0};
    uint32_t before = 0;
    for (int32_t x = 0; x < 400; ++x) {
      const uint32_t colour = picture->getPixel32(x, y) & 0xFFFFFF;
      if (colour != before && colour == SettingsMenu::kVolumeLitColor) ++litAndDim.first;
      if (colour != before && colour == SettingsMenu::kVolumeDimColor) ++litAndDim.second;
      before = colour;
    }
    return litAndDim;
  };
  EXPECT_EQ(steps(*SettingsMenuPeer::musicSprite(rows)), std::make_pair(9, 1));
  EXPECT_EQ(steps(*SettingsMenuPeer::soundSprite(rows)), std::make_pair(8, 2));

  // Ten steps from silent to full, rounded to tenths.
  EXPECT_NEAR(SettingsMenu::stepVolume(0.73, true), 0.6, 1e-9);
  EXPECT_EQ(SettingsMenu::stepVolume(0.95, false), 1.0);
  EXPECT_EQ(SettingsMenu::stepVolume(0, true), 0.0);

  // The rows let go of the settings with the page.
  const size_t callbacks = s.countChangeCallbacks();
  click("game/settingsScreen/back");
  game->step(100);
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_EQ(s.countChangeCallbacks(), callbacks - 1);
}

TEST_F(FrontTest, TheLanguageRowSwitchesPacksAndABadPackKeepsTheLanguage) {
  const std::string loc = temp.path() + "/loc/";
  kit::Files::makeFolders(loc);
  startFront();
  loc::Importer::setLocDir(loc);
  kit::Files::writeBytes(loc + "de.zip",
                         loctest::makeZip({{"data/Loc.csv", "context,english,translation\n"},
                                           {"data/LocVersion.txt", "1"},
                                           {"data/Text.xml",
                                            R"(<t><item id="menu_settings"><t>Einstellungen</t></item>
                                                              <item id="language_name"><t>Deutsch</t></item>
                                                              <item id="language_author"><t>Anna B.</t></item></t>)"}}));
  kit::Files::writeBytes(loc + "zz.zip", bytesOf("no zip at all"));
  show("settings");
  // The codes run de, en, zz: "de" comes before "en", and the page is
  // rebuilt in German at once.
  click("game/settingsScreen/settingsMenu/language/MINUS");
  game->step(2);
  auto page = screenAs<screen::SettingsScreen>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Settings::instance().get_languageCode(), std::optional<std::string>("de"));
  EXPECT_EQ(stored("languageCode"), "de");
  EXPECT_EQ(SettingsMenuPeer::langTextField(*page->settingsMenu)->get_text(), "Deutsch");
  EXPECT_NO_THROW(app->find("game/settingsScreen/settingsMenu/language/author"));

  // Before "de" comes "zz" (wrapping round), which is broken: the box says
  // so, German stays, and OK rebuilds the page.
  click("game/settingsScreen/settingsMenu/language/MINUS");
  auto box = SettingsMenuPeer::confirm(*page->settingsMenu);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->get_parent(), game.get());
  EXPECT_EQ(box->messageTextField->get_text().rfind("Invalid Language Pack\n[zz]\n\n", 0), 0u)
      << box->messageTextField->get_text();
  EXPECT_EQ(Settings::instance().get_languageCode(), std::optional<std::string>("de"));
  EXPECT_EQ(stored("languageCode"), "de");
  EXPECT_EQ(Lang::text.get("menu_settings"), "Einstellungen");
  click("game/confirm/ok");
  game->step(2);
  EXPECT_NE(screenAs<screen::SettingsScreen>(), page);
  EXPECT_EQ(Lang::text.get("menu_settings"), "Einstellungen");
  // English again, the other way round; without an author no author line.
  click("game/settingsScreen/settingsMenu/language/PLUS");
  game->step(2);
  EXPECT_EQ(Settings::instance().get_languageCode(), std::optional<std::string>("en"));
  EXPECT_THROW(app->find("game/settingsScreen/settingsMenu/language/author"), std::exception);
}

TEST_F(FrontTest, ThePauseScreenOffersItsThreeChoices) {
  startFront();
  auto pause = pauseOverTheDay();
  ASSERT_NE(pause, nullptr);
  // The short rows: full screen, nudity, music, sound.
  SettingsMenu& rows = *pause->settingsMenu;
  EXPECT_EQ(SettingsMenuPeer::easyModeSprite(rows), nullptr);
  EXPECT_EQ(SettingsMenuPeer::langSprite(rows), nullptr);
  EXPECT_EQ(SettingsMenuPeer::musicSprite(rows)->get_y(), 3 * SettingsMenuPeer::rowHeight(rows));
  EXPECT_EQ(SettingsMenuPeer::soundSprite(rows)->get_y(), 4 * SettingsMenuPeer::rowHeight(rows));
  click("game/pauseScreen/settingsMenu/for-music/MINUS");
  EXPECT_EQ(stored("musicVolume"), "0.9");

  // Quit, cancel, quit again: a fresh box.
  click("game/pauseScreen/quit");
  auto first = pause->confirm;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->messageTextField->get_text(), "Quit the game?");
  EXPECT_EQ(first->buttons[0]->get_name(), "confirm-quit");
  click("game/pauseScreen/confirm/confirm-cancel");
  EXPECT_EQ(pause->confirm, nullptr);
  EXPECT_TRUE(game->getPause());
  click("game/pauseScreen/quit");
  EXPECT_NE(pause->confirm, first);
  click("game/pauseScreen/confirm/confirm-cancel");
  EXPECT_FALSE(app->quitRequested());

  // Main menu, confirmed: the title follows. The box asks what leaving
  // costs.
  click("game/pauseScreen/mainmenu");
  ASSERT_NE(pause->confirm, nullptr);
  EXPECT_EQ(pause->confirm->messageTextField->get_text(),
            "Back to the main menu? The day will start again from its morning paper.");
  click("game/pauseScreen/confirm/confirm-mainmenu");
  game->step();
  EXPECT_EQ(game->screens().targetScreenName(), "title");
  game->step(100);
  EXPECT_EQ(game->screens().screenName(), "title");

  // Resume ends the pause; quit, confirmed, quits.
  game->fadeToScreen("day", true);
  game->step(2);
  app->typeKey(kit::Keyboard::ESCAPE);
  game->step();
  click("game/pauseScreen/resume");
  game->step();
  EXPECT_FALSE(game->getPause());
  app->typeKey(kit::Keyboard::ESCAPE);
  game->step();
  click("game/pauseScreen/quit");
  click("game/pauseScreen/confirm/confirm-quit");
  EXPECT_TRUE(app->quitRequested());
}

// The pause page's buttons stand on the wall of the backdrop: each one
// below the option rows and above the skirting board (the first row of the
// floor), none of them overlapping another.
TEST_F(FrontTest, ThePauseButtonsStandBetweenTheRowsAndTheSkirting) {
  startFront();
  auto pause = pauseOverTheDay();
  ASSERT_NE(pause, nullptr);
  const double floorTop = pause->getChildByName("backdrop")->get_y() + screen::GameScreen::kBackdropFloorTop;
  const kit::Rectangle rows = pause->settingsMenu->getBounds(pause.get());
  double lastBottom = rows.bottom();
  for (const char* id : {"resume", "mainmenu", "quit"}) {
    const kit::Rectangle r = pause->menu->getButton(id)->getBounds(pause.get());
    EXPECT_GT(r.y, lastBottom) << id << " starts at " << r.y;
    EXPECT_LT(r.bottom(), floorTop) << id << " ends at " << r.bottom() << ", the skirting at " << floorTop;
    lastBottom = r.bottom();
  }
}

TEST_F(FrontTest, TheCreditsRestScrollAndComeBackFromBelow) {
  startFront();
  show("credit");
  auto page = screenAs<screen::CreditScreen>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(game->music().songId, std::optional<std::string>("Victory"));
  EXPECT_EQ(page->menu->getButton("back")->get_x(), 20);
  // Its label stands in the middle of the button, clear of both edges.
  const auto& label = *page->menu->getButton("back")->textField;
  const double leftGap = label.get_x();
  const double rightGap = 110 - (label.get_x() + label.finalWidth);
  EXPECT_GE(leftGap, 6);
  EXPECT_LE(std::abs(leftGap - rightGap), 1) << leftGap << " " << rightGap;
  const double height = page->bitmap->get_height();
  // 4 s at rest (the headless clock runs 60 frames a second).
  game->step(235);
  EXPECT_EQ(page->bitmap->get_y(), screen::CreditScreen::kStopY);
  game->step(10);
  const double y1 = page->bitmap->get_y();
  EXPECT_LT(y1, screen::CreditScreen::kStopY);
  // 15 pixels a second, no pause on the way out.
  game->step(60);
  EXPECT_NEAR(y1 - page->bitmap->get_y(), 15, 0.5);
  const int framesOut = static_cast<int>((page->bitmap->get_y() + height) / 15 * 60) + 2;
  game->step(framesOut);
  EXPECT_GE(page->bitmap->get_y(), 300);  // back below
  // It rises and rests again at the line.
  const int framesBack = static_cast<int>((320 - screen::CreditScreen::kStopY) / 15.0 * 60) + 30;
  game->step(framesBack);
  EXPECT_EQ(page->bitmap->get_y(), screen::CreditScreen::kStopY);
  EXPECT_GT(page->stopCountdown, 0);
  click("game/creditScreen/back");
  EXPECT_EQ(game->screens().targetScreenName(), "title");
}

TEST_F(FrontTest, WritesTheFrontSheet) {
  startFront();
  constexpr int32_t kGap = 8;
  auto sheet = kit::BitmapData::create(1140 * 3 + 2 * kGap, 640 * 2 + kGap, false, 0xFF50545Cu);
  auto drawAt = [&](int col, int row) {
    const kit::Matrix m(2, 0, 0, 2, col * (1140 + kGap), row * (640 + kGap));
    sheet->draw(*game->screens().gameScreen(), &m);
  };
  auto title = screenAs<screen::TitleScreen>();
  ASSERT_NE(title, nullptr);
  screen::TitleScreenPeer::beat(*title) = [] { return 41.0; };
  game->step();
  drawAt(0, 0);
  // The unlock pad over the title, three digits typed.
  auto pad = std::make_shared<screen::UnlockConfirm>(Lang::text.get("endless_unlock"), "30594", nullptr);
  pad->show(*title);
  for (int i : {3, 0, 5}) pad->button_onClick(*pad->buttons[static_cast<size_t>(i == 0 ? 10 : i)]);
  drawAt(2, 0);
  pad->dispose();
  show("settings");
  drawAt(1, 0);
  show("credit");
  game->step(60 * 6);
  drawAt(1, 1);
  pauseOverTheDay();
  const kit::Matrix m(2, 0, 0, 2, 0, 640 + kGap);
  sheet->draw(*game->screens().pauseScreen(), &m);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/front-sheet.png", sheet->encodePng());
}

}  // namespace
