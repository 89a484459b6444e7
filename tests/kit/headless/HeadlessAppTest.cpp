/*
 * Drives HeadlessApp through virtual frames, mouse and key input, window changes and PNG output,
 * and checks what reaches the stage. The tests build small trees of named objects, mostly with
 * box, add them to the stage and address them by slash-separated paths of those names. Listeners
 * append to a log whose whole content is compared, so missing, extra and misplaced events all
 * fail. The game object is scaled by a whole factor and centred in the window, and the expected
 * coordinates follow from that placement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"
#include "kit/System.h"
#include "kit/headless/HeadlessApp.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace {

using kit::App;
using kit::HeadlessApp;

// Makes a named sprite filled with one rectangle. The rectangle starts at the sprite's own origin
// and x and y move the sprite, so a local point is measured from the box's top left corner. Path
// lookups match the name given here.
std::shared_ptr<kit::Sprite> box(const std::string& name, double x, double y, double w, double h,
                                 uint32_t rgb = 0x808080, double alpha = 1) {
  auto s = std::make_shared<kit::Sprite>();
  s->set_name(name);
  s->set_x(x);
  s->set_y(y);
  s->get_graphics().beginFill(rgb, alpha);
  s->get_graphics().drawRect(0, 0, w, h);
  s->get_graphics().endFill();
  return s;
}

TEST(HeadlessAppTest, VirtualTimeAdvancesByExactFramesWithoutDrift) {
  struct Case {
    double rate;
    int64_t frames;
    int32_t ms;
  };
  // The millisecond reads floor(frames x 1000 / rate): no rounding adds up
  // over a long run.
  const Case cases[] = {{60, 0, 0},    {60, 1, 16},    {60, 2, 33},    {60, 3, 50},
                        {60, 59, 983}, {60, 60, 1000}, {60, 61, 1016}, {60, 21600, 360000},
                        {30, 1, 33},   {30, 30, 1000}, {50, 7, 140},   {50, 50, 1000}};
  std::unique_ptr<HeadlessApp> app;
  double rate = 0;
  int64_t done = 0;
  // Worked example: 61 frames at 60 per second are 61000 / 60 = 1016.67, read as 1016. Adding a
  // rounded 16 ms per frame would give only 976.
  for (const Case& c : cases) {
    if (c.rate != rate) {
      // The timer in System is shared by the whole process, so the old app is destroyed before the
      // next one takes it over.
      app.reset();
      App::Config config;
      config.frameRate = c.rate;
      app = std::make_unique<HeadlessApp>(config);
      rate = c.rate;
      done = 0;
      EXPECT_EQ(kit::System::getTimer(), 0) << "a new app starts its own time at 0";
    }
    // The app is kept between rows of the same rate and only the missing frames are stepped: the
    // row for 59 frames adds 56 to the 3 already done. Rows must therefore be grouped by rate,
    // with frame counts that do not fall.
    app->step(c.frames - done);
    done = c.frames;
    EXPECT_EQ(kit::System::getTimer(), c.ms) << c.frames << " frames at " << c.rate;
    EXPECT_EQ(app->virtualTime(), c.ms);
    EXPECT_EQ(app->frameCount(), c.frames);
    // The null audio device mixes exactly the virtual time: 44100 / rate
    // sample frames per frame at these rates.
    EXPECT_EQ(app->audio().framesMixed(), c.frames * 44100 / static_cast<int64_t>(c.rate));
  }
}

TEST(HeadlessAppTest, EnterFrameSeesTheFramesTimeAndRunStopsAtQuit) {
  HeadlessApp app;
  std::vector<int32_t> seen;
  app.stage().addEventListener(kit::Event::ENTER_FRAME, [&](kit::Event&) {
    seen.push_back(kit::System::getTimer());
    // The value given to quit becomes the result of run, and the frame that asks for it is the
    // last one seen.
    if (seen.size() == 4) app.quit(3);
  });
  EXPECT_EQ(app.run(), 3);
  // The first frame already reads 16, not 0, so time moves on before the listeners are called. The
  // fourth is 4000 / 60 = 66.67, read as 66.
  EXPECT_EQ(seen, (std::vector<int32_t>{16, 33, 50, 66}));

  // A run that never quits ends with an error instead of running forever.
  HeadlessApp endless;
  // Without a limit this run would never return, since nothing calls quit.
  endless.setFrameLimit(10);
  EXPECT_EQ(errorOf([&] { endless.run(); }), "Headless run reached its limit of 10 frames without quitting");
  EXPECT_EQ(endless.frameCount(), 10);
}

TEST(HeadlessAppTest, PressDragReleaseReachesTheNamedObjectsInOrder) {
  App::Config config;
  config.windowWidth = 1280;
  config.windowHeight = 800;
  HeadlessApp app(config);
  // The tree is game with desk and tray, and paper inside desk. Its shape sets both the paths used
  // below and the order in which events bubble.
  auto game = box("game", 0, 0, 570, 320, 0x000000);
  auto desk = box("desk", 0, 0, 300, 200);
  auto paper = box("paper", 20, 20, 40, 30, 0xFFFFFF);
  auto tray = box("tray", 400, 50, 100, 100);
  desk->addChild(paper);
  game->addChild(desk);
  game->addChild(tray);
  app.stage().addChild(game);
  // Hands the object to the app, which from then on scales and places it to fit the window.
  app.setGameObject(game);
  // The 570 x 320 canvas fits twice into 1280 x 800, which leaves 140 x 160 and so margins of 70
  // and 80. The window coordinates below rest on this, so the test stops if it is wrong.
  ASSERT_EQ(game->get_scaleX(), 2);
  ASSERT_EQ(game->get_x(), 70);
  ASSERT_EQ(game->get_y(), 80);

  std::vector<std::string> log;
  kit::Point downLocal;
  const char* types[] = {"mouseOver", "mouseOut", "mouseMove",     "mouseDown",
                         "mouseUp",   "click",    "releaseOutside"};
  // Game is not watched, so it is missing from the expected lines although it lies between desk
  // and stage.
  const std::pair<std::string, kit::EventDispatcher*> watched[] = {
      {"paper", paper.get()}, {"desk", desk.get()}, {"tray", tray.get()}, {"stage", &app.stage()}};
  for (const auto& [who, object] : watched) {
    for (const char* type : types) {
      // The name is copied into the lambda under its own capture, because before C++20 a
      // structured binding cannot be captured directly.
      object->addMouseListener(type, [&, who = who](kit::MouseEvent& e) {
        // Each line holds the object whose listener ran, the event type and the target. "desk
        // mouseOver paper" is thus an event on paper that bubbled up to desk.
        log.push_back(who + " " + e.get_type() + " " +
                      kit::DisplayObject::fromTarget(e.get_target())->get_name());
        if (who == "paper" && e.get_type() == "mouseDown") downLocal = {e.localX, e.localY};
      });
    }
  }

  // The paper's centre on the window: (70 + 2 x 40, 80 + 2 x 35).
  EXPECT_EQ(app.pointOf("game/desk/paper"), kit::Point(150, 150));
  app.moveTo("game/desk/paper");
  // The pointer is already on the paper, so pressing adds no second mouseMove to the log.
  app.pressOn("game/desk/paper");
  app.moveTo("game/tray");
  app.releaseOn("game/tray");
  // Crossing to the tray sends mouseOut up the old chain before mouseOver goes up the new one. The
  // button comes up over a different object than it went down on, so no click follows; the paper
  // gets releaseOutside after the tray's mouseUp.
  const std::vector<std::string> drag = {
      "paper mouseOver paper",      "desk mouseOver paper",      "stage mouseOver paper",
      "paper mouseMove paper",      "desk mouseMove paper",      "stage mouseMove paper",
      "paper mouseDown paper",      "desk mouseDown paper",      "stage mouseDown paper",
      "paper mouseOut paper",       "desk mouseOut paper",       "stage mouseOut paper",
      "tray mouseOver tray",        "stage mouseOver tray",      "tray mouseMove tray",
      "stage mouseMove tray",       "tray mouseUp tray",         "stage mouseUp tray",
      "paper releaseOutside paper", "desk releaseOutside paper", "stage releaseOutside paper"};
  EXPECT_EQ(log, drag);
  // The window point (150, 150) is (40, 35) on the canvas after taking off the margins and
  // halving. Less the paper's own position of (20, 20), that is (20, 15), the middle of its 40 x
  // 30 area.
  EXPECT_EQ(downLocal, kit::Point(20, 15));

  log.clear();
  // The pointer still rests on the tray from the drag, so only press, release and click are
  // logged, with no mouseOver or mouseMove.
  app.clickOn("game/tray");
  EXPECT_EQ(log, (std::vector<std::string>{"tray mouseDown tray", "stage mouseDown tray", "tray mouseUp tray",
                                           "stage mouseUp tray", "tray click tray", "stage click tray"}));
}

TEST(HeadlessAppTest, NamedObjectsThatCannotBePressedAreReportedByPath) {
  HeadlessApp app;
  // Each child stands for one way a path can fail: desk has no child of the wanted name, picture
  // is a bitmap and cannot hold children, hidden is invisible, and empty has nothing drawn that
  // could be hit.
  auto game = box("game", 0, 0, 570, 320);
  game->addChild(box("desk", 0, 0, 100, 100));
  auto picture = std::make_shared<kit::Bitmap>(kit::BitmapData::create(4, 4));
  picture->set_name("picture");
  game->addChild(picture);
  auto hidden = box("hidden", 0, 0, 10, 10);
  hidden->set_visible(false);
  game->addChild(hidden);
  auto empty = std::make_shared<kit::Sprite>();
  empty->set_name("empty");
  game->addChild(empty);
  app.stage().addChild(game);

  // A leading, doubled or trailing slash counts as an empty name, even where the rest would name
  // an existing object as in game/. A failed lookup reports how far the path could be followed, or
  // "at the top" if its first name was already missing.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Display object path is empty"},
      {"game//desk", "Display object path has an empty name: game//desk"},
      {"/game", "Display object path has an empty name: /game"},
      {"game/", "Display object path has an empty name: game/"},
      {"nothing", "Display object not found: nothing (no \"nothing\" at the top)"},
      {"game/chair", "Display object not found: game/chair (no \"chair\" in game)"},
      {"game/desk/paper", "Display object not found: game/desk/paper (no \"paper\" in game/desk)"},
      {"game/picture/x", "Display object not found: game/picture/x (game/picture holds no children)"},
      {"game/hidden", "Display object game/hidden is not visible"},
      {"game/empty", "Display object game/empty has no area on the stage"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf([&] { app.clickOn(c.first); }), c.second) << c.first;
}

TEST(HeadlessAppTest, SavedFramesDecodeToTheCanvasAndTheWindowPixels) {
  TempFolder temp;
  App::Config config;
  config.windowWidth = 1280;
  config.windowHeight = 800;
  HeadlessApp app(config);
  // Red follows the column and green the row, with different repeat lengths, so swapped or shifted
  // pixels show up. The added 1 and the fixed blue keep every pattern pixel different from the
  // black around the canvas.
  auto pattern = kit::BitmapData::create(570, 320, false, 0);
  for (int32_t y = 0; y < 320; ++y)
    for (int32_t x = 0; x < 570; ++x)
      pattern->setPixel32(x, y,
                          0xFF000000u | static_cast<uint32_t>(x % 251 + 1) << 16 |
                              static_cast<uint32_t>(y % 241 + 1) << 8 | 0x40u);
  auto game = std::make_shared<kit::Sprite>();
  game->addChild(std::make_shared<kit::Bitmap>(pattern));
  // Half-transparent white over part of it: the canvas holds the blend.
  game->addChild(box("veil", 100, 50, 20, 10, 0xFFFFFF, 0.5));
  app.stage().addChild(game);
  app.setGameObject(game);
  // A cursor at window resolution, above the canvas.
  auto cursor = box("cursor", 3, 4, 2, 2, 0xFF0000);
  // Added to the stage and not to game, so it is not scaled with the canvas and must not appear in
  // the canvas image.
  app.stage().addChild(cursor);
  app.step();

  app.saveCanvasPng(temp / "canvas.png");
  const auto canvas = kit::BitmapData::fromBytes(kit::Files::readBytes(temp / "canvas.png"));
  ASSERT_EQ(canvas->get_width(), 570);
  ASSERT_EQ(canvas->get_height(), 320);
  // Rendered again directly, so the loop below compares the saved and decoded PNG with pixels that
  // never went through a file.
  const auto direct = app.renderCanvas();
  // Counts every difference, but only the first three are reported in detail, which keeps a broken
  // image from flooding the output.
  int32_t mismatches = 0;
  for (int32_t y = 0; y < 320; ++y)
    for (int32_t x = 0; x < 570; ++x)
      if (canvas->getPixel32(x, y) != direct->getPixel32(x, y) && mismatches++ < 3)
        ADD_FAILURE() << "canvas PNG differs at " << x << "," << y;
  // Untouched pattern pixels, and the veil's blend: (c + 255) / 2 per channel.
  EXPECT_EQ(canvas->getPixel32(0, 0), 0xFF010140u);
  // Column 569 gives 569 % 251 + 1 = 68 (0x44) and row 319 gives 319 % 241 + 1 = 79 (0x4F).
  EXPECT_EQ(canvas->getPixel32(569, 319), 0xFF444F40u);
  // The point (105, 55) lies inside the veil, which covers columns 100 to 119 and rows 50 to 59.
  const uint32_t under = pattern->getPixel32(105, 55);
  const uint32_t veiled = canvas->getPixel32(105, 55);
  for (int shift : {16, 8, 0}) {
    const int32_t c = static_cast<int32_t>((under >> shift) & 0xFF);
    const int32_t v = static_cast<int32_t>((veiled >> shift) & 0xFF);
    // Red is 106 here, so the exact blend is 180.5. The tolerance of 1 accepts rounding in either
    // direction.
    EXPECT_NEAR(v, (c + 255) / 2.0, 1.0) << "channel at bit " << shift;
  }

  // The window: scale 2 at (70, 80), black around, the cursor unscaled.
  app.saveWindowPng(temp / "window.png");
  const auto window = kit::BitmapData::fromBytes(kit::Files::readBytes(temp / "window.png"));
  ASSERT_EQ(window->get_width(), 1280);
  ASSERT_EQ(window->get_height(), 800);
  mismatches = 0;
  for (int32_t y = 0; y < 800; ++y) {
    for (int32_t x = 0; x < 1280; ++x) {
      uint32_t want = 0xFF000000u;
      // The cursor is tested first because it is drawn above everything else; its 2 x 2 pixels
      // keep their size whatever the canvas scale.
      if (x >= 3 && x < 5 && y >= 4 && y < 6) {
        want = 0xFFFF0000u;
      } else if (x >= 70 && x < 70 + 1140 && y >= 80 && y < 80 + 640) {
        // Every canvas pixel must fill a 2 x 2 block without smoothing. Window columns 70 and 71
        // both read canvas column 0, and the last one, 1209, reads column 569.
        want = canvas->getPixel32((x - 70) / 2, (y - 80) / 2);
      }
      if (window->getPixel32(x, y) != want && mismatches++ < 3)
        ADD_FAILURE() << "window PNG at " << x << "," << y << ": " << std::hex << window->getPixel32(x, y)
                      << " instead of " << want;
    }
  }
  EXPECT_EQ(mismatches, 0);

  // Searching backwards from position 0 can match only at the very start, so the system's own
  // reason after the colon is left open.
  EXPECT_EQ(errorOf([&] {
              app.saveCanvasPng(temp / "no-such-folder/canvas.png");
            }).rfind("Could not write " + temp / "no-such-folder/canvas.png" + ": ", 0),
            0u);
}

TEST(HeadlessAppTest, WindowSizeAndDisplayStatePlaceTheGameObjectBeforeResize) {
  struct Case {
    int32_t w, h;
    App::Placement placement;
  };
  // The scale is the largest whole number that fits both ways, but at least 1. For 1710 x 959 the
  // height allows only 2, and the top margin of 159.5 becomes 159. Negative margins are rounded
  // down as well, not towards zero: a 1 x 1 window gives -284.5, which becomes -285.
  const Case fits[] = {{1140, 640, {2, 0, 0}},     {1280, 800, {2, 70, 80}},   {800, 600, {1, 115, 140}},
                       {1920, 1080, {3, 105, 60}}, {1710, 959, {2, 285, 159}}, {500, 300, {1, -35, -10}},
                       {570, 320, {1, 0, 0}},      {1, 1, {1, -285, -160}}};
  for (const Case& c : fits)
    EXPECT_EQ(App::fitCanvas(c.w, c.h, 570, 320), c.placement) << c.w << " x " << c.h;

  HeadlessApp app;
  auto game = box("game", 0, 0, 570, 320);
  app.stage().addChild(game);
  app.setGameObject(game);
  std::vector<std::string> log;
  // The object's scale and position are read inside the listener, so the log proves that it was
  // already placed when RESIZE arrived.
  app.stage().addEventListener(kit::Event::RESIZE, [&](kit::Event&) {
    log.push_back("resize " + std::to_string(app.stage().get_stageWidth()) + "x" +
                  std::to_string(app.stage().get_stageHeight()) + " scale " +
                  std::to_string(static_cast<int>(game->get_scaleX())) + " at " +
                  std::to_string(static_cast<int>(game->get_x())) + "," +
                  std::to_string(static_cast<int>(game->get_y())));
  });
  app.stage().addEventListener(kit::Event::FULLSCREEN, [&](kit::Event&) {
    log.push_back(std::string("fullScreen ") + (app.stage().isFullScreen() ? "on" : "off"));
  });
  app.resize(800, 600);
  app.stage().set_displayState(kit::StageDisplayState::FULL_SCREEN);
  app.step();
  // Leaving full screen brings back the 800 x 600 from before, as the third line of the log shows.
  app.stage().set_displayState(kit::StageDisplayState::NORMAL);
  app.step();
  // The user's own full-screen key: the state first, then the size.
  app.changeDisplayState(kit::StageDisplayState::FULL_SCREEN, 1920, 1080);
  app.step();
  // The full-screen changes set through the stage log only a resize. The one made with
  // changeDisplayState also sends FULLSCREEN, and sends it before the resize.
  EXPECT_EQ(log,
            (std::vector<std::string>{
                "resize 800x600 scale 1 at 115,140", "resize 1920x1080 scale 3 at 105,60",
                "resize 800x600 scale 1 at 115,140", "fullScreen on", "resize 1920x1080 scale 3 at 105,60"}));

  // The game's layout takes over: the app no longer moves the object.
  app.setAutoPlacement(false);
  game->set_x(7);
  // Automatic placement would put the object at x 0 for this size, so a kept 7 shows that it was
  // left alone.
  app.resize(1140, 640);
  EXPECT_EQ(game->get_x(), 7);
  EXPECT_EQ(errorOf([&] { app.resize(0, 640); }), "Window size must be at least 1 x 1: 0 x 640");

  App::Config bad;
  bad.frameRate = 0;
  EXPECT_EQ(errorOf([&] { HeadlessApp a(bad); }), "Frame rate must be a number above 0 and up to 1000: 0");
  // Starts again from the defaults, so that the canvas width is the only wrong value and the frame
  // rate error cannot come first.
  bad = App::Config();
  bad.canvasWidth = 0;
  EXPECT_EQ(errorOf([&] { HeadlessApp a(bad); }), "Canvas size must be from 1 x 1 to 16384 x 16384: 0 x 320");
}

TEST(HeadlessAppTest, KeysFocusAndCloseReachTheStage) {
  HeadlessApp app;
  std::vector<std::string> log;
  // One lambda serves both key events and writes to the same log as the others, which checks the
  // order across all kinds of event.
  auto key = [&](kit::KeyboardEvent& e) {
    log.push_back(e.get_type() + " " + std::to_string(e.keyCode) + " " + std::to_string(e.charCode) +
                  (e.altKey ? " alt" : "") + (e.ctrlKey ? " ctrl" : "") + (e.shiftKey ? " shift" : "") +
                  (e.repeat ? " repeat" : ""));
  };
  app.stage().addKeyboardListener(kit::KeyboardEvent::KEY_DOWN, key);
  app.stage().addKeyboardListener(kit::KeyboardEvent::KEY_UP, key);
  for (const char* type :
       {kit::Event::ACTIVATE, kit::Event::DEACTIVATE, kit::Event::EXITING, kit::Event::MOUSE_LEAVE})
    app.stage().addEventListener(type, [&](kit::Event& e) { log.push_back(e.get_type()); });

  // The three flags are alt, ctrl and shift, in that order. No character is passed, so charCode is
  // logged as 0.
  app.keyDown(kit::Keyboard::F4, {true, false, false});
  // The last argument marks the press as a repeat of a key that is held down.
  app.keyDown(kit::Keyboard::F4, {true, false, false}, true);
  app.keyUp(kit::Keyboard::F4, {true, false, false});
  // One call sends both the press and the release, and each carries the character code 65.
  app.typeKey(kit::Keyboard::A, {false, true, true}, 'A');
  app.focus(false);
  app.focus(true);
  app.leave();
  // Alt with F4 arrives as ordinary key events, and neither it nor losing focus ends the app.
  EXPECT_FALSE(app.quitRequested());
  // Closing sends the exiting event, the last line of the log, and leaves a quit request with exit
  // code 0.
  app.close();
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(app.exitCode(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"keyDown 115 0 alt", "keyDown 115 0 alt repeat", "keyUp 115 0 alt",
                                           "keyDown 65 65 ctrl shift", "keyUp 65 65 ctrl shift", "deactivate",
                                           "activate", "mouseLeave", "exiting"}));
}

}  // namespace
