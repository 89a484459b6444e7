/*
 * Exercises the SDL side of the application: the picture put in the window, the translation of SDL
 * input into stage events, display state changes, the choice between OpenGL and software drawing,
 * and the behaviour with no display. Tests that need an app select SDL's dummy drivers first,
 * create a fresh SdlApp, change its stage or queue SDL events, and call step() to run one frame
 * before checking the window, the stage or a log filled by listeners. The driver choices travel
 * through environment variables, which the whole process shares and child programs inherit, so
 * tests that change them put them back or unset them at the end. The last display test also runs
 * the built game as a separate program and reads its output and exit status.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"
#include "kit/sdl/SdlApp.h"
#include "kit/sdl/SdlKeys.h"

namespace {

using kit::App;
using kit::SdlApp;

// Never a real window or sound card in a test, whatever the environment.
void useDummyDrivers() {
  // The final 1 overwrites a value already set. SDL reads these variables when it starts its video
  // and audio, so this has to run before SdlApp::create().
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A canvas where every pixel differs from its neighbours and none is black.
std::shared_ptr<kit::BitmapData> knownCanvas() {
  auto b = kit::BitmapData::create(570, 320, false, 0);
  // Red runs from 1 to 251, green from 1 to 241 and blue from 20 to 219, so no channel is ever 0
  // and no canvas pixel can pass for the black margin or the pure red cursor. Pixel (0, 0), for
  // example, is 0xFF010114.
  for (int32_t y = 0; y < 320; ++y)
    for (int32_t x = 0; x < 570; ++x)
      b->setPixel32(x, y,
                    0xFF000000u | static_cast<uint32_t>(x % 251 + 1) << 16 |
                        static_cast<uint32_t>(y % 241 + 1) << 8 | static_cast<uint32_t>((x + y) % 200 + 20));
  return b;
}

TEST(SdlAppTest, PresentsTheCanvasAtAWholeScaleWithBlackMargins) {
  useDummyDrivers();
  const auto app = SdlApp::create();
  EXPECT_TRUE(app->rendererInfo().software);
  const auto canvas = knownCanvas();
  auto game = std::make_shared<kit::Sprite>();
  game->addChild(std::make_shared<kit::Bitmap>(canvas));
  app->stage().addChild(game);
  app->setGameObject(game);
  // A stage child above the canvas, drawn at window resolution.
  auto cursor = std::make_shared<kit::Sprite>();
  cursor->get_graphics().beginFill(0xFF0000);
  cursor->get_graphics().drawRect(0, 0, 3, 2);
  cursor->set_x(5);
  cursor->set_y(6);
  app->stage().addChild(cursor);

  // A window size, then the whole scale and the left and top margins expected for it. For 1280 x
  // 800 the 570 x 320 canvas fits twice (1140 x 640), which leaves (1280 - 1140) / 2 = 70 and (800
  // - 640) / 2 = 80.
  struct Case {
    int32_t w, h, scale, x, y;
  };
  const Case cases[] = {{1140, 640, 2, 0, 0}, {1280, 800, 2, 70, 80}, {800, 600, 1, 115, 140}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    app->setWindowSize(c.w, c.h);
    app->step();
    // The sizes are asserted, not just expected, because the pixel loop below relies on them for
    // its bounds.
    ASSERT_EQ(app->stage().get_stageWidth(), c.w);
    ASSERT_EQ(app->stage().get_stageHeight(), c.h);
    EXPECT_EQ(game->get_scaleX(), c.scale);
    const auto pixels = app->readWindowPixels();
    ASSERT_EQ(pixels->get_width(), c.w);
    ASSERT_EQ(pixels->get_height(), c.h);
    // Both loops stop at the third wrong pixel, so a shifted picture gives three messages and not
    // hundreds of thousands.
    int32_t wrong = 0;
    for (int32_t y = 0; y < c.h && wrong < 3; ++y) {
      for (int32_t x = 0; x < c.w && wrong < 3; ++x) {
        uint32_t want = 0xFF000000u;
        // The cursor is tested first because it lies above the canvas. It covers x 5 to 7 and y 6
        // to 7 in window pixels at either scale: over the canvas in the first case, over the black
        // margin in the other two.
        if (x >= 5 && x < 8 && y >= 6 && y < 8) {
          want = 0xFFFF0000u;
        } else if (x >= c.x && x < c.x + 570 * c.scale && y >= c.y && y < c.y + 320 * c.scale) {
          // Integer division sends each block of scale x scale window pixels to one canvas pixel:
          // at 1280 x 800, window pixel (73, 81) is (3 / 2, 1 / 2), canvas pixel (1, 0).
          want = canvas->getPixel32((x - c.x) / c.scale, (y - c.y) / c.scale);
        }
        const uint32_t got = pixels->getPixel32(x, y);
        if (got != want) {
          ++wrong;
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << " instead of " << want;
        }
      }
    }
    // What the window shows is what the software picture of the frame says.
    const auto software = app->renderWindow();
    ASSERT_EQ(software->get_width(), c.w);
    EXPECT_EQ(software->getVector(software->get_rect()), pixels->getVector(pixels->get_rect()));
  }
}

// One log line per mouse event. The delta is added only when it is not zero, so just the wheel's
// line is expected to carry it.
std::string mouseText(const kit::MouseEvent& e) {
  return e.get_type() + " " + std::to_string(static_cast<int>(e.stageX)) + "," +
         std::to_string(static_cast<int>(e.stageY)) +
         (e.delta != 0 ? " delta " + std::to_string(e.delta) : "");
}

// SDL_zero clears the whole event union, so fields not set here are 0. The pressed state is
// derived from the type to keep the two in agreement, and SDL_PushEvent copies the event, so a
// local variable is enough.
void pushKey(uint32_t type, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod, uint8_t repeat) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

// Motion and button events use different members of the union, so only the one that matches the
// type is filled in. `button` has no effect on a motion event.
void pushMouse(uint32_t type, int32_t x, int32_t y, uint8_t button = 0) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  SDL_PushEvent(&e);
}

// SDL's window events name their window by id, which is why this helper needs the window while the
// key and mouse helpers leave the id at 0.
void pushWindow(SDL_Window* window, uint8_t event) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = event;
  SDL_PushEvent(&e);
}

TEST(SdlAppTest, InputBecomesStageEventsInOrder) {
  useDummyDrivers();
  const auto app = SdlApp::create();
  std::vector<std::string> log;
  kit::Stage& s = app->stage();
  for (const char* type : {"mouseMove", "mouseDown", "mouseUp", "click", "rightMouseDown", "rightMouseUp",
                           "rightClick", "mouseWheel"})
    s.addMouseListener(type, [&](kit::MouseEvent& e) { log.push_back(mouseText(e)); });
  // Serves both keyDown and keyUp. The flags are written in a fixed order (alt, ctrl, shift,
  // repeat), which the expected strings below must follow.
  auto key = [&](kit::KeyboardEvent& e) {
    log.push_back(e.get_type() + " " + std::to_string(e.keyCode) + " " + std::to_string(e.charCode) +
                  (e.altKey ? " alt" : "") + (e.ctrlKey ? " ctrl" : "") + (e.shiftKey ? " shift" : "") +
                  (e.repeat ? " repeat" : ""));
  };
  s.addKeyboardListener("keyDown", key);
  s.addKeyboardListener("keyUp", key);
  for (const char* type : {"activate", "deactivate", "mouseLeave", "exiting", "enterFrame"})
    s.addEventListener(type, [&](kit::Event& e) { log.push_back(e.get_type()); });
  // A first frame runs and its events are thrown away, so the log compared below holds only what
  // the queued input causes.
  app->step();
  log.clear();

  SDL_Window* window = app->window();
  ASSERT_NE(window, nullptr);
  // Events that SDL queued by itself are removed before the first push; left in, they could add
  // lines to the log.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Move, press and release each have their own position, which shows that a button event's
  // coordinates are taken from that event. The click follows the release and has its position,
  // 12,22, not that of the press.
  pushMouse(SDL_MOUSEMOTION, 10, 20);
  pushMouse(SDL_MOUSEBUTTONDOWN, 11, 21, SDL_BUTTON_LEFT);
  pushMouse(SDL_MOUSEBUTTONUP, 12, 22, SDL_BUTTON_LEFT);
  pushMouse(SDL_MOUSEBUTTONDOWN, 13, 23, SDL_BUTTON_RIGHT);
  pushMouse(SDL_MOUSEBUTTONUP, 13, 23, SDL_BUTTON_RIGHT);
  pushMouse(SDL_MOUSEBUTTONDOWN, 13, 23, SDL_BUTTON_X1);  // no such button in the game
  // No position is set on the wheel event, yet the log expects 13,23: the wheel is reported where
  // the pointer last was.
  SDL_Event wheel;
  SDL_zero(wheel);
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&wheel);
  pushKey(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, 0);
  pushKey(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, 1);
  pushKey(SDL_KEYUP, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, 0);
  // Left Shift with right Ctrl shows that either side's key sets the flag. Shift also makes the
  // character code 65, a capital A, while the key code of the letter is 65 with or without it.
  pushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_RCTRL, 0);
  pushKey(SDL_KEYDOWN, SDLK_MUTE, SDL_SCANCODE_MUTE, 0, 0);  // no key code: dropped
  pushWindow(window, SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindow(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindow(window, SDL_WINDOWEVENT_LEAVE);
  app->step();
  // A single step() delivers the whole queue in the order pushed, and enterFrame comes after all
  // of it. The extra mouse button and the mute key leave no line.
  EXPECT_EQ(log,
            (std::vector<std::string>{
                "mouseMove 10,20", "mouseDown 11,21", "mouseUp 12,22", "click 12,22", "rightMouseDown 13,23",
                "rightMouseUp 13,23", "rightClick 13,23", "mouseWheel 13,23 delta -2", "keyDown 115 0 alt",
                "keyDown 115 0 alt repeat", "keyUp 115 0 alt", "keyDown 65 65 ctrl shift", "deactivate",
                "activate", "mouseLeave", "enterFrame"}));

  // Closing the window: "exiting", and the loop ends with code 0 after the
  // frame.
  log.clear();
  SDL_Event quit;
  SDL_zero(quit);
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The quit event is already queued when run() starts, so the loop ends by itself. The single
  // enterFrame in the log shows that it ran exactly one frame.
  EXPECT_EQ(app->run(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"exiting", "enterFrame"}));
}

TEST(SdlAppTest, KeysGetTheGamesKeyCodes) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint32_t code;
  };
  // Return and keypad Enter share code 13, but keypad digits have codes of their own: 0 is 48 in
  // the main row and 96 on the keypad. Letters use the code of their capital. A key that has no
  // code gives 0, which the input test above sees as an event dropped.
  const Case cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
      {SDLK_TAB, SDL_SCANCODE_TAB, 9},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
      {SDLK_UP, SDL_SCANCODE_UP, 38},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_0, SDL_SCANCODE_0, 48},
      {SDLK_9, SDL_SCANCODE_9, 57},
      {SDLK_a, SDL_SCANCODE_A, 65},
      {SDLK_z, SDL_SCANCODE_Z, 90},
      {SDLK_F1, SDL_SCANCODE_F1, 112},
      {SDLK_F12, SDL_SCANCODE_F12, 123},
      {SDLK_F15, SDL_SCANCODE_F15, 126},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
      {SDLK_LALT, SDL_SCANCODE_LALT, 18},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
      {SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
      // A French layout's "a" sits where a US keyboard has "q": the symbol wins.
      {SDLK_a, SDL_SCANCODE_Q, 65},
      // A German layout's "ö" is no ASCII symbol: the US key at that place.
      {0xF6, SDL_SCANCODE_SEMICOLON, 186},
      {SDLK_MUTE, SDL_SCANCODE_MUTE, 0},
  };
  // The message shows only the symbol's name, so a failure in either of the two rows for "a" reads
  // the same; the scancode tells them apart.
  for (const Case& c : cases)
    EXPECT_EQ(kit::SdlKeys::keyCode(c.sym, c.scancode), c.code) << SDL_GetKeyName(c.sym);
  // Shift changes the character of a letter. Return has a character code, 13, while a function key
  // types nothing and gives 0.
  EXPECT_EQ(kit::SdlKeys::charCode(SDLK_a, false), 'a');
  EXPECT_EQ(kit::SdlKeys::charCode(SDLK_a, true), 'A');
  EXPECT_EQ(kit::SdlKeys::charCode(SDLK_RETURN, false), 13u);
  EXPECT_EQ(kit::SdlKeys::charCode(SDLK_F1, false), 0u);
}

TEST(SdlAppTest, TheWindowFollowsTheStagesDisplayState) {
  useDummyDrivers();
  const auto app = SdlApp::create();
  std::vector<std::string> log;
  app->stage().addEventListener("resize", [&](kit::Event&) {
    log.push_back("resize " + std::to_string(app->stage().get_stageWidth()) + "x" +
                  std::to_string(app->stage().get_stageHeight()));
  });
  SDL_Window* window = app->window();
  ASSERT_NE(window, nullptr);
  // Each change of state gets two frames before it is checked. The log must still hold just one
  // resize for each change, so the second frame may not report it again.
  app->stage().set_displayState(kit::StageDisplayState::FULL_SCREEN);
  app->step();
  app->step();
  // SDL's desktop full screen flag includes this bit, so the test passes for either kind of full
  // screen.
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  SDL_DisplayMode mode;
  // The expected size is asked of SDL instead of written here, as it depends on the video driver.
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  EXPECT_EQ(app->stage().get_stageWidth(), mode.w);
  app->stage().set_displayState(kit::StageDisplayState::NORMAL);
  app->step();
  app->step();
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"resize " + std::to_string(mode.w) + "x" + std::to_string(mode.h),
                                           "resize 1140x640"}));
}

// The window is hidden until its first frame is drawn, and shows that frame
// in the display state the stage asked for by then.
TEST(SdlAppTest, TheWindowShowsWithItsFirstFrame) {
  useDummyDrivers();
  const auto app = SdlApp::create();
  SDL_Window* window = app->window();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0u);
  // Set before any frame has run, so the one step() below has to both show the window and make it
  // full screen.
  app->stage().set_displayState(kit::StageDisplayState::FULL_SCREEN);
  app->step();
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  EXPECT_EQ(app->stage().get_stageWidth(), mode.w);
  EXPECT_EQ(app->stage().get_stageHeight(), mode.h);
}

// Mesa's switches for drawing in software are read without loading OpenGL.
TEST(SdlAppTest, OpenGlToldToDrawInSoftwareIsNotTried) {
  struct Case {
    const char* always;
    const char* gallium;
    bool software;
  };
  const Case cases[] = {
      {nullptr, nullptr, false},   {"1", nullptr, true},         {"true", nullptr, true},
      {"0", nullptr, false},       {"false", nullptr, false},    {nullptr, "llvmpipe", true},
      {nullptr, "softpipe", true}, {nullptr, "radeonsi", false}, {"", "", false},
  };
  // A null value means the variable is absent. It has to be removed, not skipped, or the value
  // from the previous row would still apply.
  const auto set = [](const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("LIBGL_ALWAYS_SOFTWARE", c.always);
    set("GALLIUM_DRIVER", c.gallium);
    EXPECT_EQ(SdlApp::openGlWouldBeSoftware(nullptr), c.software)
        << (c.always ? c.always : "-") << " " << (c.gallium ? c.gallium : "-");
  }
  // The environment outlives the test, so a value left here would steer the renderer choice of
  // apps created later in this process.
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
  unsetenv("GALLIUM_DRIVER");
}

// A renderer asked for by name is made, unless it is OpenGL that the
// processor would draw: then the window is presented in software and OpenGL
// never loaded.
TEST(SdlAppTest, ForcedOpenGlDrawnInSoftwareIsNotTried) {
  struct Case {
    const char* driver;
    const char* always;
    const char* gallium;
    bool tried;
  };
  // Both conditions must hold for a refusal: the driver is some form of OpenGL, and Mesa is told
  // to draw in software. The same switch leaves the software renderer alone, since it is not
  // OpenGL.
  const Case cases[] = {
      {"opengl", "1", nullptr, false},
      {"opengles2", nullptr, "llvmpipe", false},
      {"opengles", "true", nullptr, false},
      {"opengl", nullptr, nullptr, true},
      {"opengl", "0", "radeonsi", true},
      {"software", "1", nullptr, true},
      // An empty name names nothing: SDL would pick OpenGL.
      {"", "1", nullptr, false},
  };
  const auto set = [](const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("SDL_RENDER_DRIVER", c.driver);
    set("LIBGL_ALWAYS_SOFTWARE", c.always);
    set("GALLIUM_DRIVER", c.gallium);
    // Every row gives a driver, so it is printed directly; the other two may be null, which must
    // not be streamed as a C string, and print as "-".
    EXPECT_EQ(SdlApp::tryGraphicsCard(nullptr), c.tried)
        << c.driver << " " << (c.always ? c.always : "-") << " " << (c.gallium ? c.gallium : "-");
  }
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
  unsetenv("GALLIUM_DRIVER");
}

// The output and exit status of the program run with `environment` before it.
std::pair<std::string, int> runProgram(const std::string& environment) {
  // The shell splits `environment` at its spaces, so it can hold several assignments as well as
  // `-u NAME` options for env. popen reads only standard output, so 2>&1 is needed to catch error
  // messages too.
  const std::string command = "env " + environment + " " + CHECKPOINT_GAME_DIR + "/checkpoint 2>&1";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return {"(could not start)", -1};
  std::string text;
  char buf[256];
  while (fgets(buf, sizeof buf, out) != nullptr) text += buf;
  // pclose waits for the end and gives a wait status, not an exit code, so it is unpacked. An end
  // that was no normal exit becomes -1, which no real exit code can equal.
  const int status = pclose(out);
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(SdlAppTest, WithoutADisplayTheProgramSaysSoAndEnds) {
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  try {
    SdlApp::create();
    ADD_FAILURE() << "a window opened without a display";
  } catch (const SdlApp::NoDisplay& e) {
    EXPECT_NE(std::string(e.what()), "");
  }
  // Puts the dummy drivers back for later tests. Programs started below inherit them, which is why
  // the environment without display variables also removes SDL_VIDEODRIVER with -u.
  useDummyDrivers();

  // The program itself: a clear last line and an error exit, not a hang on
  // one of SDL's drivers that draw nowhere.
  std::vector<std::string> environments = {"SDL_VIDEODRIVER=no-such-display SDL_AUDIODRIVER=dummy"};
  // Without display variables, a machine with a graphics device might
  // offer a console display.
  if (access("/dev/dri", F_OK) != 0)
    environments.push_back("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
  for (const std::string& environment : environments) {
    const auto [text, status] = runProgram(environment);
    const size_t line = text.find("checkpoint: no display available (");
    // Asserted because the checks below index the text from this position.
    ASSERT_NE(line, std::string::npos) << environment << ": " << text;
    // Other output may come before the message, but it must start a line of its own. The first
    // newline after it must then be the very last character, so nothing follows it.
    EXPECT_TRUE(line == 0 || text[line - 1] == '\n') << text;
    EXPECT_EQ(text.find('\n', line), text.size() - 1) << "the message ends the output: " << text;
    EXPECT_EQ(status, 1) << environment;
  }
}

}  // namespace

// One of the hardware names contains "LLVM" as well, so that word alone must not count as
// software; "llvmpipe" does. The capitals in "SWRAST" must be recognised too, and an empty name is
// not taken for software.
TEST(SdlAppTest, MesasSoftwareRasterisersAreRecognisedByName) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
      {"Software Rasterizer", true},
      {"SWRAST", true},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-10-amd64)", false},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(kit::SdlApp::isSoftwareOpenGl(name), software) << name;
}
