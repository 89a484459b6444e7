#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "shell/ScreenPeers.h"
#include "shell/Settings.h"
#include "shell/VersionChecker.h"
#include "shell/screen/Menu.h"
#include "shell/screen/title/TitleScreen.h"
#include "shell/screen/title/UnlockConfirm.h"
#include "support/HeardSounds.h"
#include "ui/Button.h"
#include "ui/PushButton.h"

namespace {

using screen::TitleScreen;
using screen::TitleScreenPeer;

// The whole game with the real title page; "endless" and "load" are test
// screens only where a test asks for them.
class TitleTest : public GameTest {
 protected:
  void startTitle(bool withStoryScreens) {
    Game::Setup s = setup();
    s.screens.erase("title");
    for (const char* name : {"endless", "load"}) {
      const std::string id = name;
      s.screens[id] = nullptr;  // hidden unless the test brings its own
      if (withStoryScreens) {
        s.screens[id] = [this, id](screen::ScreenHost& host) {
          return std::make_shared<LogScreen>(host, id, log, false);
        };
      }
    }
    startGame(std::move(s));
    title = std::dynamic_pointer_cast<TitleScreen>(game->screens().gameScreen());
    ASSERT_NE(title, nullptr);
    TitleScreenPeer::beat(*title) = [this] { return beat; };
  }
  // One frame at the beat.
  void at(double b) {
    beat = b;
    game->step();
  }
  std::shared_ptr<ui::Button> button(const std::string& id) {
    return TitleScreenPeer::menu(*title)->getButton(id);
  }

  double beat = 0;
  std::shared_ptr<TitleScreen> title;
};

TEST_F(TitleTest, TheFirstTitleRisesOnTheBeatThenBobs) {
  startTitle(false);
  EXPECT_EQ(TitleScreenPeer::numInstancesCreated(), 1);
  // No song: the content waits just below the canvas.
  at(0);
  EXPECT_EQ(TitleScreenPeer::container(*title)->get_y(), 329);
  EXPECT_FALSE(TitleScreenPeer::quitButton(*title)->get_visible());
  // One step every two beats, eased over the first 0.4 beat.
  at(10.13);  // b = 5.1: half way through the sixth step's ease
  EXPECT_EQ(TitleScreenPeer::container(*title)->get_y(), 239);
  at(38.33);
  EXPECT_EQ(TitleScreenPeer::container(*title)->get_y(), 0);
  EXPECT_FALSE(TitleScreenPeer::quitButton(*title)->get_visible());
  // b reaches 20: the bob starts and quit shows.
  at(39.93);
  EXPECT_TRUE(TitleScreenPeer::quitButton(*title)->get_visible());
  EXPECT_EQ(TitleScreenPeer::container(*title)->get_y(), 0);
  // The picture sinks 5 pixels early in the bar and is back by its middle.
  at(4 * 10 + 1 - 0.07);
  EXPECT_EQ(TitleScreenPeer::titleBitmap(*title)->get_y(), TitleScreen::kTitleTop + 5);
  at(4 * 10 + 2.5 - 0.07);
  EXPECT_EQ(TitleScreenPeer::titleBitmap(*title)->get_y(), TitleScreen::kTitleTop);
}

TEST_F(TitleTest, APressEndsTheSlideInAndALaterTitleStartsInTheBob) {
  startTitle(false);
  at(4);
  EXPECT_GT(TitleScreenPeer::container(*title)->get_y(), 100);
  app->clickOn("game/titleScreen/fill");
  at(4.1);
  EXPECT_EQ(TitleScreenPeer::container(*title)->get_y(), 0);
  EXPECT_TRUE(TitleScreenPeer::quitButton(*title)->get_visible());

  // A second title page in the same run: the final layout at once.
  game->fadeToScreen("title", true);
  game->step(2);
  title = std::dynamic_pointer_cast<TitleScreen>(game->screens().gameScreen());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(TitleScreenPeer::numInstancesCreated(), 2);
  TitleScreenPeer::beat(*title) = [] { return 0.0; };
  game->step();
  EXPECT_EQ(TitleScreenPeer::container(*title)->get_y(), 0);
  EXPECT_TRUE(TitleScreenPeer::quitButton(*title)->get_visible());
}

// The press that ends the rise does nothing else. A new player aims at a
// button on its way up (or at where it stood, another having risen under
// the pointer since): the page stands in its final place from the next
// frame, and the release, some frames later over whatever button is now
// under the pointer, clicks nothing: no screen, no number pad, not a
// button's sound. The next click, on the page at rest, counts.
TEST_F(TitleTest, ThePressThatEndsTheRiseClicksNothing) {
  struct Case {
    const char* name;
    double beat;         // when the press comes
    const char* button;  // where it is aimed
    double below;        // pixels below the button's middle
  };
  // A step moves the column in the first 0.4 beat of its two; the press
  // and the release come in one step's rest, or as it moves.
  const Case cases[] = {
      {"Story, at rest low on its way up", 36.6, "story", 0},
      {"Story, at rest two steps lower", 32.6, "story", 0},
      {"just under Story, where Endless rises to", 34.9, "story", 12},
      {"Endless, at rest low on its way up", 36.6, "endless", 0},
      {"Endless, as its step moves it", 36.02, "endless", 0},
      {"the settings, at rest in the last step", 37.2, "settings", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TitleScreen::reset();
    startTitle(true);
    HeardSounds heard;
    at(c.beat);
    ASSERT_GT(TitleScreenPeer::container(*title)->get_y(), 0) << "still rising";
    const auto canvas = app->find("game");
    kit::Point p = app->pointOf(std::string("game/titleScreen/container/") + c.button);
    p.y += c.below * canvas->get_scaleY();
    ASSERT_LT(p.y, canvas->localToGlobal(kit::Point(0, 320)).y) << "on the canvas";
    heard.take();
    app->move(p.x, p.y);
    app->press(p.x, p.y);
    at(c.beat + 0.1);
    EXPECT_EQ(TitleScreenPeer::container(*title)->get_y(), 0) << "the rise ends at the press";
    EXPECT_TRUE(TitleScreenPeer::quitButton(*title)->get_visible());
    at(c.beat + 0.2);
    at(c.beat + 0.3);
    app->release(p.x, p.y);
    at(c.beat + 0.4);
    game->step(30);
    EXPECT_EQ(game->screens().targetScreenName(), "title");
    EXPECT_EQ(TitleScreenPeer::unlockConfirm(*title), nullptr) << "no number pad";
    EXPECT_TRUE(heard.take().empty()) << "no button's sound";
    if (game->screens().targetScreenName() == "title") {
      app->clickOn("game/titleScreen/container/story");
      EXPECT_EQ(game->screens().targetScreenName(), "load");
    }
    game->dispose();
    game.reset();
  }
}

// Only the run's first page rises: a title first reached later, after a
// resumed day or an ending, stands in place as soon as it fades in, and its
// first click counts.
TEST_F(TitleTest, ATitleReachedLaterAnswersItsFirstClick) {
  Game::Setup s = setup();
  int32_t titles = 0;
  s.screens["title"] = [this, &titles](screen::ScreenHost& host) -> std::shared_ptr<screen::GameScreen> {
    if (titles++ == 0) return std::make_shared<LogScreen>(host, "title", log, false);
    return std::make_shared<TitleScreen>(host);
  };
  s.screens["load"] = [this](screen::ScreenHost& host) {
    return std::make_shared<LogScreen>(host, "load", log, false);
  };
  startGame(std::move(s));
  game->fadeToScreen("day");
  game->step(120);
  game->fadeToScreen("title");
  game->step(120);
  title = std::dynamic_pointer_cast<TitleScreen>(game->screens().gameScreen());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(TitleScreenPeer::numInstancesCreated(), 1) << "the first title page of the run";
  EXPECT_EQ(TitleScreenPeer::container(*title)->get_y(), 0);
  app->clickOn("game/titleScreen/container/story");
  EXPECT_EQ(game->screens().targetScreenName(), "load");
}

TEST_F(TitleTest, ButtonsLeadWhereTheySay) {
  startTitle(false);
  // Story and endless are disabled, not broken, while their screens are missing.
  EXPECT_FALSE(button("story")->get_enabled());
  EXPECT_FALSE(button("endless")->get_enabled());
  // They look it: the flat grey look with a grey label, fully opaque so
  // that the label stays readable.
  for (const char* id : {"story", "endless"}) {
    EXPECT_EQ(button(id)->get_mode(), "disabled") << id;
    EXPECT_EQ(button(id)->get_alpha(), 1.0) << id;
    EXPECT_EQ(button(id)->textField->get_color(), Util::kDisabledLabelColor) << id;
  }
  title->menu_onClick("story");
  title->menu_onClick("endless");
  title->menu_onClick("nothing");
  EXPECT_EQ(game->screens().targetScreenName(), "title");
  EXPECT_EQ(TitleScreenPeer::unlockConfirm(*title), nullptr);
  // The version line and the update page.
  EXPECT_EQ(button("version")->findMode("normal")->text, VersionChecker::decoratedVersion());
  EXPECT_EQ(VersionChecker::downloadLink(), "https://checkpoint-game.example.org/updates/?ver=" +
                                                VersionChecker::decoratedVersion() + "&os=linux");
  // Places: quit top right, settings bottom left, the makers' line and the version at the foot.
  EXPECT_EQ(button("quit")->get_x(), 570 - 17 - 10);
  EXPECT_EQ(button("settings")->get_y(), 320 - 10 - 29);
  EXPECT_EQ(button("credit")->get_y(), 320 - 12 - 10);
  EXPECT_EQ(button("version")->get_x(), 570 - 64 - 10);
  at(40);
  app->clickOn("game/titleScreen/container/credit");
  EXPECT_EQ(game->screens().targetScreenName(), "credit");
  title->menu_onClick("quit");
  EXPECT_TRUE(app->quitRequested());
}

TEST_F(TitleTest, TheUnlockPadOpensEndlessModeWithTheRightCode) {
  startTitle(true);
  at(40);
  EXPECT_TRUE(button("story")->get_enabled());
  EXPECT_EQ(button("story")->get_mode(), "normal");
  app->clickOn("game/titleScreen/container/endless");
  auto pad = TitleScreenPeer::unlockConfirm(*title);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->code, "30594");
  // A press on the veil reaches nothing below.
  app->clickOn("game/titleScreen/unlockConfirm/box");
  EXPECT_EQ(game->screens().targetScreenName(), "title");

  // Cancel, then open again: the same pad, empty.
  app->clickOn("game/titleScreen/unlockConfirm/numpad3");
  EXPECT_EQ(pad->codeTextField->get_text(), "3");
  app->clickOn("game/titleScreen/unlockConfirm/cancel");
  EXPECT_EQ(pad->get_parent(), nullptr);
  app->clickOn("game/titleScreen/container/endless");
  EXPECT_EQ(TitleScreenPeer::unlockConfirm(*title), pad);
  EXPECT_EQ(pad->builtCode, "");

  // A wrong code blinks, is reported false and closes the pad.
  for (const char* d : {"1", "2", "3"})
    app->clickOn(std::string("game/titleScreen/unlockConfirm/numpad") + d);
  EXPECT_EQ(pad->codeTextField->get_text(), "1 2 3");
  app->clickOn("game/titleScreen/unlockConfirm/numpad4");
  app->clickOn("game/titleScreen/unlockConfirm/numpad0");
  EXPECT_EQ(pad->codeTextField->get_text(), Lang::text.get("endless_wrongcode"));
  // It stands alone on the code's line, centred in the box, not on the
  // places of the digits.
  EXPECT_FALSE(pad->underscores->get_visible());
  const kit::Rectangle box = pad->boxBitmap->getBounds(pad.get());
  const kit::Rectangle said = pad->codeTextField->getBounds(pad.get());
  EXPECT_TRUE(box.containsRect(said));
  EXPECT_LE(std::abs((said.x + said.width / 2) - (box.x + box.width / 2)), 1.0);
  for (const auto& b : pad->buttons) EXPECT_FALSE(b->get_enabled());
  // No digit beyond the code's length.
  pad->button_onClick(*pad->buttons[1]);
  EXPECT_EQ(pad->builtCode, "12340");
  int shown = 0, hidden = 0;
  for (int i = 0; i < 170; ++i) {
    game->step();
    (pad->codeTextField->get_visible() ? shown : hidden) += 1;
  }
  EXPECT_GT(shown, 60);
  EXPECT_GT(hidden, 60);
  game->step(20);
  EXPECT_EQ(pad->get_parent(), nullptr);
  EXPECT_FALSE(Settings::instance().get_endlessUnlocked());
  EXPECT_EQ(game->screens().targetScreenName(), "title");

  // The right code (its 0 is the last key of the second row), on the
  // places of the digits again.
  app->clickOn("game/titleScreen/container/endless");
  EXPECT_TRUE(pad->underscores->get_visible());
  EXPECT_EQ(pad->codeTextField->get_x(), pad->underscores->get_x() + 2);
  EXPECT_TRUE(pad->buttons[1]->get_enabled());
  EXPECT_EQ(pad->buttons[10]->id, std::optional<std::string>("numpad0"));
  for (const char* d : {"3", "0", "5", "9", "4"})
    app->clickOn(std::string("game/titleScreen/unlockConfirm/numpad") + d);
  game->step(185);
  EXPECT_TRUE(Settings::instance().get_endlessUnlocked());
  EXPECT_EQ(game->screens().targetScreenName(), "endless");
  // The pad stays while the title fades away.
  EXPECT_NE(pad->get_parent(), nullptr);
}

TEST_F(TitleTest, AnUnlockedEndlessModeNeedsNoPad) {
  startTitle(true);
  Settings::instance().set_endlessUnlocked(true);
  title->menu_onClick("endless");
  EXPECT_EQ(TitleScreenPeer::unlockConfirm(*title), nullptr);
  EXPECT_EQ(game->screens().targetScreenName(), "endless");
}

}  // namespace
