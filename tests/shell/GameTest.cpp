#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/MemberDisposal.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/Tweener.h"
#include "data/Names.h"
#include "endless/AlltimeStats.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/Files.h"
#include "kit/Keyboard.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/Steam.h"
#include "media/Art.h"
#include "media/Debug.h"
#include "media/Music.h"
#include "media/Speaker.h"
#include "persistence/SaveDir.h"
#include "shell/GameFixture.h"
#include "shell/RendererCheck.h"
#include "shell/ScreenCapture.h"
#include "shell/Stats.h"
#include "shell/screen/Menu.h"
#include "shell/screen/Screens.h"
#include "shell/screen/Transitions.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/MouseCursor.h"
#include "ui/UnstashOverlay.h"

using Strings = std::vector<std::string>;

namespace {

std::string rect(const kit::DisplayObject& o) {
  return std::to_string(static_cast<int>(o.get_x())) + "," + std::to_string(static_cast<int>(o.get_y())) +
         " " + std::to_string(static_cast<int>(std::lround(o.get_width()))) + "x" +
         std::to_string(static_cast<int>(std::lround(o.get_height())));
}

}  // namespace

// The services start in their fixed order; the first frame builds the first
// screen under the fade, the bars and the overlays, and fades it in at once.
TEST_F(GameTest, StartsInOrderAndOpensOnTheTitle) {
  startGame();
  EXPECT_EQ(steps, (Strings{"boot", "languagePacks", "art", "facts", "texts", "dataLookup", "dataCheck",
                            "window", "renderer", "layout", "gameState", "sounds", "alltimeStats", "pictures",
                            "stats", "states"}));
  EXPECT_EQ(Game::running(), game.get());
  EXPECT_EQ(Layout::current().pixelWidth, 570);
  EXPECT_EQ(Layout::current().pixelHeight, 320);
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_EQ(takeLog(), (Strings{"title new"}));
  EXPECT_EQ(game->screens().get_fade(), 0);
  EXPECT_FALSE(game->screens().fadeSprite()->get_visible());
  Strings order;
  for (const auto& child : game->children()) order.push_back(child->get_name());
  EXPECT_EQ(order, (Strings{"title", "fadeSprite", "borderT", "borderB", "borderL", "borderR", "stats"}));
  EXPECT_FALSE(game->stats().get_visible());
  EXPECT_EQ(app->stage().get_quality(), "low");
  EXPECT_EQ(app->gameObject(), game);
}

// The game's own title page opens the game; the test card is still a
// screen by name, and Escape quits from it through the game.
TEST_F(GameTest, TheTitleOpensTheGameAndTheTestCardStaysByName) {
  Game::Setup s = setup();
  s.screens.erase("title");
  startGame(std::move(s));
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_NE(app->find("game/titleScreen/container/titlePicture"), nullptr);
  game->fadeToScreen("testcard", true);
  game->step(2);
  EXPECT_EQ(game->screens().screenName(), "testcard");
  EXPECT_NE(app->find("game/testCardScreen/testCard/spinner"), nullptr);
  EXPECT_EQ(game->music().songId, std::nullopt);
  app->typeKey(kit::Keyboard::ESCAPE);
  EXPECT_TRUE(app->quitRequested());
  EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(GameTest, AppliesAWholeScaleCentredWithBlackBars) {
  struct Case {
    int w, h;
    int scale;
    const char* place;  // the game object's x,y
    const char* top;
    const char* bottom;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {1140, 640, 2, "0,0", "0,0 570x0", "0,320 570x1", "0,0 0x320", "570,0 1x320"},
      {1280, 720, 2, "70,40", "-35,-20 640x20", "-35,320 640x21", "-35,0 35x320", "570,0 36x320"},
      {1920, 1080, 3, "105,60", "-35,-20 640x20", "-35,320 640x21", "-35,0 35x320", "570,0 36x320"},
      // One canvas pixel too wide: the right bar is the wider one.
      {573, 320, 1, "1,0", "-1,0 573x0", "-1,320 573x1", "-1,0 1x320", "570,0 2x320"},
      {1141, 641, 2, "0,0", "0,0 570x0", "0,320 570x1", "0,0 0x320", "570,0 1x320"},
      // Smaller than the canvas: scale 1, cut on every side.
      {500, 300, 1, "-35,-10", nullptr, nullptr, nullptr, nullptr},
  };
  startGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    app->resize(c.w, c.h);
    EXPECT_EQ(ScreenSettings::resMult(), c.scale);
    EXPECT_EQ(game->get_scaleX(), c.scale);
    EXPECT_EQ(std::to_string(static_cast<int>(game->get_x())) + "," +
                  std::to_string(static_cast<int>(game->get_y())),
              c.place);
    EXPECT_EQ(game->canvas().basePos.x, game->get_x());
    if (c.top == nullptr) continue;
    EXPECT_EQ(rect(*game->canvas().borderBitmapT), c.top);
    EXPECT_EQ(rect(*game->canvas().borderBitmapB), c.bottom);
    EXPECT_EQ(rect(*game->canvas().borderBitmapL), c.left);
    EXPECT_EQ(rect(*game->canvas().borderBitmapR), c.right);
  }
  // The fade cover spans the window in canvas pixels.
  app->resize(1280, 720);
  EXPECT_EQ(rect(*game->screens().fadeBitmap()), "0,0 640x360");
  EXPECT_FALSE(app->stage().get_systemCursorVisible());
}

// A change fades to black over 0.25 s, holds 1 s, then the old screen goes,
// the new one is built and fades in over 0.25 s; the screen under the fade
// takes no mouse.
TEST_F(GameTest, FadesThroughBlackBetweenTwoScreens) {
  startGame();
  takeLog();
  game->fadeToScreen("day");
  EXPECT_TRUE(game->screens().stater().isInState("off"));
  EXPECT_EQ(game->screens().targetScreenName(), "day");
  int built = -1;
  int clear = -1;
  double fadeAt8 = -1;
  double fadeBeforeBuild = -1;
  for (int frame = 1; frame <= 120; ++frame) {
    if (built < 0) fadeBeforeBuild = game->screens().get_fade();
    game->step();
    if (frame == 8) fadeAt8 = game->screens().get_fade();
    if (built < 0 && game->screens().screenName() == "day") built = frame;
    if (built > 0 && clear < 0 && game->screens().get_fade() == 0) clear = frame;
  }
  EXPECT_NEAR(fadeAt8, 0.5, 0.07);
  EXPECT_EQ(fadeBeforeBuild, 1);
  // 1.25 s at 60 frames a second, and the frames in which the machine
  // notices that the fade and the hold are over.
  EXPECT_GE(built, 75);
  EXPECT_LE(built, 78);
  EXPECT_GE(clear - built, 14);
  EXPECT_LE(clear - built, 16);
  EXPECT_EQ(takeLog(), (Strings{"title dispose", "day new"}));
  EXPECT_TRUE(game->screens().stater().isInState("on"));
}

// A change takes the screen it leaves down once the cover is black, a
// second before the next is built. The hold still counts the play time of
// the screen left, frame for frame, and the sounds it stops in its
// disposal play on until the build stops them, as when it was disposed
// there.
TEST_F(GameTest, TheScreenLeftGoesUnderTheBlackCoverAndTheHoldKeepsItsPlayTimeAndSounds) {
  startGame();
  game->fadeToScreen("day", true);
  game->step();
  LogScreen& day = current();
  day.playTime = true;
  const int32_t loop = Speaker::play("border-ambient");
  ASSERT_TRUE(Speaker::isPlaying(loop));
  day.loopPlayId = loop;
  GameState& state = *GameState::instance;
  const auto counted = [&state] {
    return state.facts->getValueInt("Game/Stat/PlayTime", 0) + state.playtimeAccumulator;
  };
  const double before = counted();
  takeLog();
  game->fadeToScreen("night");
  int frames = 0;
  int disposedAt = -1;
  while (game->screens().screenName() != "night" && frames < 200) {
    game->step();
    ++frames;
    const std::vector<std::string> happened = takeLog();
    if (game->screens().screenName() == "night") {
      EXPECT_EQ(happened, Strings{"night new"});
      break;
    }
    if (!happened.empty()) {
      EXPECT_EQ(happened, Strings{"day dispose"});
      EXPECT_EQ(game->screens().get_fade(), 1);
      disposedAt = frames;
    }
    if (disposedAt > 0) {
      EXPECT_EQ(game->screens().gameScreen(), nullptr);
      EXPECT_TRUE(Speaker::isPlaying(loop)) << "frame " << frames;
    }
  }
  ASSERT_EQ(game->screens().screenName(), "night");
  // Down a second before the build (the hold, less a frame or two).
  EXPECT_GT(disposedAt, 0);
  EXPECT_GE(frames - disposedAt, 55);
  EXPECT_FALSE(Speaker::isPlaying(loop));
  // Every frame up to the build counted a sixtieth of a second.
  EXPECT_NEAR(counted() - before, frames / 60.0, 1e-6);
}

TEST_F(GameTest, AnInstantChangeIsBlackForOneFrame) {
  startGame();
  game->fadeToScreen("day", true);
  EXPECT_EQ(game->screens().get_fade(), 1);
  EXPECT_TRUE(game->screens().fadeSprite()->get_visible());
  EXPECT_EQ(game->screens().screenName(), "title");
  game->step();
  EXPECT_EQ(game->screens().screenName(), "day");
  EXPECT_EQ(game->screens().get_fade(), 0);
}

// With the development switch for slow stuff the game opens on the day and
// a change takes a few frames.
TEST_F(GameTest, SkippingSlowStuffStartsOnTheDayAndChangesFast) {
  Debug::skipSlowStuff = true;
  startGame();
  EXPECT_EQ(game->screens().screenName(), "day");
  game->fadeToScreen("night");
  game->step(4);
  EXPECT_EQ(game->screens().screenName(), "night");
}

// A restored screen runs its first frames under the resume overlay, then
// stands still until the player resumes; the overlay then goes.
TEST_F(GameTest, TheResumeOverlayHoldsTheScreenUntilResumed) {
  startGame();
  game->fadeToScreen("day", true);
  game->step();
  LogScreen& day = current();
  day.createUnstashOverlay();
  ASSERT_NE(day.unstashOverlay, nullptr);
  EXPECT_EQ(day.getChildAt(day.get_numChildren() - 1), day.unstashOverlay);
  const int before = day.frames;
  game->step(30);
  const int ran = day.frames - before;
  EXPECT_GE(ran, 9);
  EXPECT_LE(ran, 10);
  auto overlay = day.unstashOverlay;
  overlay->resumeButton_onClick(*overlay->resumeButton);
  game->step();
  EXPECT_EQ(day.unstashOverlay, nullptr);
  EXPECT_EQ(overlay->get_parent(), nullptr);
  EXPECT_EQ(day.frames, before + ran + 1);
}

// The game's pointer sits on the stage above the game, at the canvas scale.
TEST_F(GameTest, ThePointerFollowsTheScale) {
  startGame();
  ASSERT_NE(game->mouseCursor(), nullptr);
  const auto& children = app->stage().children();
  EXPECT_EQ(children.back().get(), game->mouseCursor());
  app->resize(1920, 1080);
  EXPECT_EQ(game->mouseCursor()->get_scaleX(), 3);
  game->dispose();
  EXPECT_EQ(game->mouseCursor(), nullptr);
  EXPECT_EQ(ui::MouseCursor::get_instance(), nullptr);
}

// A second request while the first fades out turns the fade to the
// second: the first screen is never built (it would show half-dark for a
// moment and start its song), and the title goes when the second comes.
TEST_F(GameTest, ASecondRequestDuringTheFadeBuildsOnlyTheSecond) {
  startGame();
  takeLog();
  game->fadeToScreen("day");
  game->step(5);
  game->fadeToScreen("night");
  EXPECT_EQ(takeLog(), Strings{});
  EXPECT_EQ(game->screens().targetScreenName(), "night");
  game->step(90);
  EXPECT_EQ(takeLog(), (Strings{"title dispose", "night new"}));
  EXPECT_EQ(game->currentScreenName(), "night");
}

// A name the game has no screen of fails when the fade-out ends, after the
// old screen is gone: the error box, then the end with -1.
TEST_F(GameTest, AScreenThatDoesNotExistIsAnError) {
  startGame();
  takeLog();
  game->fadeToScreen("nowhere");
  app->setFrameLimit(200);
  EXPECT_EQ(game->run(), -1);
  EXPECT_EQ(takeLog(), (Strings{"title dispose"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error|Screen not found: nowhere\n\n");
  EXPECT_TRUE(app->quitRequested());
  EXPECT_EQ(app->exitCode(), -1);
  EXPECT_EQ(errorOf([this] { screen::Screens::make("Title", *game); }), "Screen not found: Title");
}

TEST_F(GameTest, AnErrorInAFrameIsShownAndEndsTheRun) {
  startGame();
  current().throwOnFrame = true;
  app->setFrameLimit(100);
  EXPECT_EQ(game->run(), -1);
  EXPECT_EQ(boxes, (Strings{"Error|The screen broke\n\n"}));
}

// Keys: a held key reports once; on a pausable screen Escape pauses and
// keys during a fade are dropped; elsewhere every key reaches the screen.
TEST_F(GameTest, RoutesKeysAndDropsAutoRepeat) {
  startGame();
  takeLog();
  app->keyDown('A');
  app->keyDown('A', {}, true);
  app->keyDown('A');
  app->keyUp('A');
  app->keyDown('A');
  app->keyUp('A');
  EXPECT_EQ(takeLog(), (Strings{"title key 65", "title key 65"}));
  EXPECT_TRUE(game->getKeyDown('A') == false);

  // The title does not pause: Escape is its key, during a fade too.
  game->fadeToScreen("day");
  app->typeKey(kit::Keyboard::ESCAPE);
  EXPECT_EQ(takeLog(), (Strings{"title key 27"}));
  EXPECT_FALSE(game->getPause());

  game->step(100);
  takeLog();
  app->typeKey('B');
  EXPECT_EQ(takeLog(), (Strings{"day key 66"}));
  // During a fade a pausable screen gets no keys.
  game->fadeToScreen("night");
  app->typeKey('B');
  app->typeKey(kit::Keyboard::ESCAPE);
  EXPECT_EQ(takeLog(), Strings{});
  EXPECT_FALSE(game->getPause());
}

TEST_F(GameTest, EscapePausesAndNothingRunsButThePauseScreen) {
  startGame();
  game->fadeToScreen("day", true);
  game->step();
  takeLog();
  LogScreen& day = current();
  int tweenFrames = 0;
  Tweener::step(
      HandlerKey(this, "count"), [&tweenFrames] { ++tweenFrames; }, 100);
  game->step(3);
  const int framesBefore = day.frames;
  const int tweensBefore = tweenFrames;
  EXPECT_EQ(tweensBefore, 3);

  app->typeKey(kit::Keyboard::ESCAPE);
  EXPECT_TRUE(game->getPause());
  EXPECT_EQ(takeLog(), (Strings{"pause new"}));
  EXPECT_FALSE(day.get_visible());
  ASSERT_NE(game->screens().pauseScreen(), nullptr);
  EXPECT_EQ(game->getChildAt(game->get_numChildren() - 1), game->screens().pauseScreen());
  const double time = game->clock().get_time();
  game->step(10);
  EXPECT_EQ(day.frames, framesBefore);
  EXPECT_EQ(tweenFrames, tweensBefore);
  EXPECT_EQ(static_cast<LogScreen&>(*game->screens().pauseScreen()).frames, 10);
  EXPECT_GT(game->clock().get_time(), time);
  // Other keys go to the pause screen.
  app->typeKey('C');
  EXPECT_EQ(takeLog(), (Strings{"pause key 67"}));

  app->typeKey(kit::Keyboard::ESCAPE);
  EXPECT_FALSE(game->getPause());
  EXPECT_EQ(takeLog(), (Strings{"pause dispose"}));
  EXPECT_EQ(game->screens().pauseScreen(), nullptr);
  EXPECT_TRUE(day.get_visible());
  game->step();
  EXPECT_EQ(day.frames, framesBefore + 1);
  EXPECT_EQ(tweenFrames, tweensBefore + 1);

  // togglePause toggles the same way.
  game->togglePause();
  EXPECT_TRUE(game->getPause());
  game->togglePause();
  EXPECT_FALSE(game->getPause());
}

// Losing the focus mutes sounds and music and pauses a pausable screen;
// getting it back unmutes and leaves the pause to the player.
TEST_F(GameTest, LosingTheFocusMutesAndPauses) {
  startGame();
  app->focus(false);
  EXPECT_TRUE(Speaker::get_globalMute());
  EXPECT_TRUE(game->music().mute);
  EXPECT_FALSE(game->getPause());  // the title does not pause
  app->focus(true);
  EXPECT_FALSE(Speaker::get_globalMute());
  EXPECT_FALSE(game->music().mute);

  game->fadeToScreen("day", true);
  game->step();
  app->focus(false);
  EXPECT_TRUE(game->getPause());
  app->focus(true);
  EXPECT_TRUE(game->getPause());
  EXPECT_FALSE(Speaker::get_globalMute());
}

TEST_F(GameTest, AltF4Quits) {
  startGame();
  game->fadeToScreen("day", true);
  game->step();
  app->typeKey(kit::Keyboard::ESCAPE);
  ASSERT_TRUE(game->getPause());
  kit::KeyModifiers alt;
  alt.alt = true;
  app->keyDown(kit::Keyboard::F4, alt);
  EXPECT_TRUE(app->quitRequested());
  EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(GameTest, ShakesAroundTheRestingPlaceAndStops) {
  startGame();
  app->resize(1280, 720);
  Random::seed(7);
  game->shake(0.5, 2.0);
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    game->step();
    const double dx = game->get_x() - game->canvas().basePos.x;
    const double dy = game->get_y() - game->canvas().basePos.y;
    EXPECT_LE(std::abs(dx), 4);
    EXPECT_LE(std::abs(dy), 4);
    moved = moved || dx != 0 || dy != 0;
  }
  EXPECT_TRUE(moved);
  game->step(20);
  EXPECT_EQ(game->canvas().shakeStartTime, 0);
  EXPECT_EQ(game->get_x(), game->canvas().basePos.x);
  EXPECT_EQ(game->get_y(), game->canvas().basePos.y);
  // Magnitude 0 stops on its first frame.
  game->shake(1.0, 0);
  game->step();
  EXPECT_EQ(game->canvas().shakeStartTime, 0);
  EXPECT_EQ(game->get_x(), game->canvas().basePos.x);
}

// The white flash rises, fades over black, and leads to the title.
TEST_F(GameTest, FlashesToTheTitle) {
  startGame();
  game->fadeToScreen("day", true);
  game->step();
  takeLog();
  game->flashToTitle(0.5);
  game->step(15);
  EXPECT_NEAR(game->screens().flash().bitmap->get_alpha(), 0.5, 0.05);
  EXPECT_EQ(game->screens().flash().bitmap->get_parent(), game.get());
  game->step(60);
  EXPECT_EQ(game->screens().get_fade(), 1);
  EXPECT_LT(game->screens().flash().bitmap->get_alpha(), 1);
  game->step(200);
  EXPECT_EQ(game->screens().flash().bitmap->get_parent(), nullptr);
  EXPECT_EQ(takeLog(), (Strings{"day dispose", "title new"}));
}

// The snapshot entry goes on the way to any screen but the night and the
// end; a delete that fails is reported and the change goes on.
TEST_F(GameTest, TheSnapshotIsDeletedOnTheWayToOtherScreens) {
  startGame();
  ASSERT_TRUE(save::SaveDir::set("stash", std::string("a snapshot")));
  game->fadeToScreen("night", true);
  EXPECT_NE(save::SaveDir::get("stash"), std::nullopt);
  game->step();
  game->fadeToScreen("day", true);
  EXPECT_EQ(save::SaveDir::get("stash"), std::nullopt);
  game->step();

  // A folder where the entry's file should be cannot be deleted.
  std::filesystem::create_directories(game->folders().saveDir + "stash.sav/inside");
  testing::internal::CaptureStdout();
  game->fadeToScreen("title", true);
  game->step();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Save entry \"stash\""), std::string::npos) << out;
  EXPECT_EQ(game->screens().screenName(), "title");
}

TEST_F(GameTest, NewsAfterTheLastDayGoesToTheTitle) {
  startGame();
  game->fadeToScreen("day", true);
  game->step();
  GameState::instance->set_dayId(1000);
  game->fadeToScreen("news", true);
  EXPECT_EQ(game->screens().targetScreenName(), "title");
  EXPECT_TRUE(game->screens().stater().isInState("off"));
}

// While frames are captured the game clock takes the fixed step.
TEST_F(GameTest, ACaptureGivesTheClockAFixedStep) {
  startGame();
  ScreenCapture::start(game, "day", 30, 2);
  game->step();
  const double before = game->clock().get_time();
  game->step();
  EXPECT_DOUBLE_EQ(game->clock().get_time() - before, 1.0 / 30);
  ScreenCapture::stop();
  EXPECT_EQ(Clock::fixedFrameDelta, 0);
}

namespace {

// A front screen as the title will be: a menu whose "next" button asks the
// game for the day screen.
class MenuScreen : public screen::GameScreen {
 public:
  explicit MenuScreen(screen::ScreenHost& host)
      : GameScreen(host), menu(std::make_shared<screen::Menu>(*this, 160)) {
    set_name("menu");
    menu->addPushButton("next", "Next");
    menu->whenClick = [this](const std::string& id) {
      if (id == "next") this->host().fadeToScreen("day");
    };
  }
  void listMembers(MemberDisposal& members) override {
    GameScreen::listMembers(members);
    members.member("menu", menu);
  }
  std::shared_ptr<screen::Menu> menu;
};

}  // namespace

// The headless app runs the whole game: a button pressed by name changes
// the screen; while the fade covers the screen it takes no presses; the old
// screen's menu is disposed with it.
TEST_F(GameTest, AButtonPressedByNameChangesTheScreen) {
  Game::Setup s = setup();
  std::shared_ptr<MenuScreen> page;
  s.screens["title"] = [&page](screen::ScreenHost& host) {
    return page = std::make_shared<MenuScreen>(host);
  };
  startGame(std::move(s));
  auto next = page->menu->getButton("next");
  app->clickOn("game/menu/next");
  EXPECT_EQ(game->screens().targetScreenName(), "day");
  game->step(5);
  // Under the fade the button takes no press.
  EXPECT_EQ(app->stage().findMouseTarget(app->pointOf("game/menu/next").x, app->pointOf("game/menu/next").y),
            game->screens().fadeSprite().get());
  game->step(100);
  EXPECT_EQ(game->screens().screenName(), "day");
  EXPECT_EQ(page->menu, nullptr);
  EXPECT_EQ(next->whenClick, nullptr);
}

// A capture of 2 s at 30 frames a second names about 61 frames, and the
// numbers go on across captures.
TEST_F(GameTest, ScreenCaptureCountsAndNamesItsFrames) {
  startGame();
  ScreenCapture::stop();
  EXPECT_EQ(Clock::fixedFrameDelta, 0);
  ScreenCapture::start(game, "day", 30, 2);
  int frames = 0;
  while (ScreenCapture::get_running() && frames < 200) {
    game->step();
    ++frames;
  }
  EXPECT_EQ(ScreenCapture::get_frame(), 61);
  EXPECT_EQ(ScreenCapture::get_lastFrameName(), "Z-day-000000060.png");
  // Ended by itself, the capture leaves the clocks on the fixed step.
  EXPECT_DOUBLE_EQ(Clock::fixedFrameDelta, 1.0 / 30);
  ScreenCapture::start(game, "night", 30, 0.1);
  game->step();
  EXPECT_EQ(ScreenCapture::get_lastFrameName(), "Z-night-000000061.png");
  ScreenCapture::stop();
  EXPECT_EQ(Clock::fixedFrameDelta, 0);
  EXPECT_EQ(ScreenCapture::frameName("day", 12), "Z-day-000000012.png");
}

TEST(GameRenderer, ReadsTheOpenGlVersion) {
  const struct {
    const char* version;
    int major, minor;
    bool tooOld;
  } cases[] = {
      {"1.3.0 Build 7", 1, 3, true},
      {"1.4.0", 1, 4, false},
      {"2.1 Mesa 22.3.6", 2, 1, false},
      {"4.6.0 NVIDIA 535.1", 4, 6, false},
      {"OpenGL ES 3.2", 0, 0, true},
      {"3", 3, 0, false},
      {"", 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(RendererCheck::parseGlVersion(c.version), std::make_pair(c.major, c.minor));
    EXPECT_EQ(RendererCheck::glVersionTooOld(c.version), c.tooOld);
  }
}

namespace {

// A window whose renderer is whatever the test says.
class RendererApp : public kit::HeadlessApp {
 public:
  RendererApp(const Config& config, RendererInfo info) : kit::HeadlessApp(config), info_(std::move(info)) {}
  RendererInfo rendererInfo() const override { return info_; }

 private:
  RendererInfo info_;
};

}  // namespace

// The renderer line goes to standard output; only a window that nothing can
// draw is refused, with the "Rendering Error" box and the same text thrown
// out of the start-up, which leaves no game behind.
TEST_F(GameTest, TheRendererCheckRefusesOnlyWhenNothingCanDraw) {
  kit::App::RendererInfo old;
  old.driver = "opengl";
  old.vendor = "Acme";
  old.renderer = "Old card";
  old.version = "1.3.0";
  kit::App::RendererInfo none;
  Game::Setup s = setup();
  s.makeApp = [&old](const kit::App::Config& config) {
    return std::unique_ptr<kit::App>(std::make_unique<RendererApp>(config, old));
  };
  testing::internal::CaptureStdout();
  startGame(std::move(s));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Renderer: OpenGL (Acme // Old card // 1.3.0)\n");
  EXPECT_TRUE(boxes.empty());
  game->dispose();
  game.reset();

  Game::Setup refused = setup();
  refused.makeApp = [&none](const kit::App::Config& config) {
    return std::unique_ptr<kit::App>(std::make_unique<RendererApp>(config, none));
  };
  const std::string error = errorOf([&refused] { Game::start(std::move(refused)); });
  EXPECT_EQ(error.rfind("\"checkpoint\" needs a way to draw its window", 0), 0u) << error;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Rendering Error|" + error);
  EXPECT_EQ(Game::running(), nullptr);
}

// An error without text gives the box one line break; a start-up that
// fails (no asset pack) leaves no game behind.
TEST_F(GameTest, ErrorsOutsideTheFrames) {
  Game::uncaughtErrorHandler("");
  EXPECT_EQ(boxes, (Strings{"Error|\n"}));
  Game::Setup s = setup();
  const std::string saves = temp.path() + "/saves/";
  s.boot = [saves](const Options&) { return Boot::setUpFolders("/nonexistent/", saves); };
  EXPECT_NE(errorOf([&s] { Game::start(std::move(s)); }), "");
  EXPECT_EQ(Game::running(), nullptr);
}

// A data file the game cannot play stops it while it starts, before the
// window opens and the title shows, with the file named (the program's
// entry shows the error in its box and ends): an asset pack whose day table
// is empty, which would otherwise send a new game back to the title.
TEST_F(GameTest, ADayTableWithoutDaysStopsTheStartBeforeTheTitle) {
  Art::load(CHECKPOINT_GAME_DIR "/assets/");
  std::vector<std::pair<std::string, std::vector<uint8_t>>> items;
  for (const auto& [name, item] : Art::getItems()) {
    if (name == "assets/data/Days.csv") continue;
    items.emplace_back(name, item.text ? bytesOf(*item.text) : *item.imageOrZipBytes);
  }
  items.emplace_back("assets/data/Days.csv", std::vector<uint8_t>{});
  const std::string program = temp.path() + "/program/";
  kit::Files::makeFolders(program + "assets");
  kit::Files::writeBytes(program + "assets/Art.dat", Art::pack(items));
  Art::reset();

  Game::Setup s = setup();
  const std::string saves = temp.path() + "/saves/";
  s.boot = [program, saves](const Options&) { return Boot::setUpFolders(program, saves); };
  EXPECT_EQ(
      errorOf([&s] { Game::start(std::move(s)); }),
      "The game cannot play its data files:\n"
      "assets/data/Days.csv:1: no day 1 (the first day is the column \"1\" with a DESC) (there is no DESC "
      "row; the table ends here)");
  EXPECT_EQ(Game::running(), nullptr);
  EXPECT_EQ(steps.back(), "dataLookup");
  EXPECT_EQ(app, nullptr);  // no window
}

// Quitting stores where the name pools stand (a deal does not).
TEST_F(GameTest, QuittingStoresTheNamePools) {
  startGame();
  data::Names::loadText("Ann Lee\nBo Mar\n", "Cy Dor\nDi Eve\n");
  data::Names::get(true);
  ASSERT_TRUE(save::SaveDir::set(data::Names::kSaveEntry, std::nullopt));
  Game::exit();
  // (The store pads an entry with NULs.)
  std::string stored = save::SaveDir::get(data::Names::kSaveEntry).value_or("");
  while (!stored.empty() && stored.back() == '\0') stored.pop_back();
  EXPECT_EQ(stored, data::Names::getPool(true)->getPositionStr() + "\n" +
                        data::Names::getPool(false)->getPositionStr());
  EXPECT_TRUE(data::Names::getPool(true)->getPositionStr().ends_with(":1"));
}

// The all-time statistics are read at start-up and written at once when the
// window loses the focus and when the program ends, whatever queued save is
// still waiting; achievements go to the service of this machine.
TEST_F(GameTest, TheAllTimeStatisticsAreSavedOnFocusLossAndAtTheEnd) {
  const auto stored = [] {
    std::string text = save::SaveDir::get(AlltimeStats::kEntry).value_or("");
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  };
  startGame();
  EXPECT_TRUE(AlltimeStats::get_hasLeaderboards());
  AlltimeStats::inc("NumStamps");
  EXPECT_TRUE(AlltimeStats::awardAchievement("FirstShift"));
  app->focus(false);
  EXPECT_EQ(
      stored(),
      R"(<members><entry key="NumStamps" val="1"/><entry key="_Achievements" val="FirstShift"/></members>)");
  app->focus(true);
  AlltimeStats::inc("NumStamps");
  ASSERT_TRUE(AlltimeStats::isSaveScheduled());
  Game::exit();
  EXPECT_EQ(game->run(), 0);
  EXPECT_NE(stored().find(R"(<entry key="NumStamps" val="2"/>)"), std::string::npos) << stored();
  EXPECT_FALSE(kit::Steam::active());
  EXPECT_EQ(kit::Files::readText(game->folders().saveDir + "achievements.txt"),
            "checkpoint-achievements 1\nachievement\tFirstShift\n");
}
