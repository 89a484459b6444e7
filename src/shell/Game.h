#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "kit/App.h"
#include "kit/EventDispatcher.h"
#include "kit/Point.h"
#include "kit/Sprite.h"

class Day;
class Music;

namespace kit {
class Bitmap;
class KeyboardEvent;
}  // namespace kit
namespace debug {
class Stats;
}
namespace endless {
class Endless;
}
namespace screen {
class GameScreen;
}
namespace stash {
class StashedGame;
}
namespace ui {
class MouseCursor;
}

// The game object: the root of the running program, the one display object
// on the stage that holds the canvas. It starts every service in a fixed
// order, runs the main loop on the stage's frame event, owns the current
// screen and the pause screen, switches screens with a fade through black,
// flashes, shakes the picture, pauses, routes keys, sizes the canvas to the
// window with black bars, reports errors that escape and quits.
//
// Start-up (the constructor), in order: folders and switches (Boot), the
// language packs, the asset pack, the facts file and the texts, the window
// (the platform app), the renderer check, the layout, the game state, the
// sound effects, the music player, the fade and border pictures, the game
// clock and the state machine. Once added to the stage it sizes the canvas,
// listens to the stage and fades to the first screen.
//
// One frame (stage_onEnterFrame): game clock, music, shake, then either the
// pause screen alone or the current screen followed by every tween and every
// state machine, then the sound effects, then a snapshot restore the soak
// tester asked for. So nothing animates while paused.
//
// States of the machine: "on" (fade to 0), "off" (fade to black over 0.25 s,
// held black 1 s, then the target screen is built), "off-instant" (black at
// once, the screen is built on the next frame), "flashing" (white rises and
// fades over black, then "off"), "paused" (sounds paused, the pause screen
// on top, the current screen hidden).
class Game : public kit::Sprite, public IPropTarget {
 public:
  using ScreenPtr = std::shared_ptr<screen::GameScreen>;

  // What the program (or a test) hands the game object.
  struct Setup {
    // The command line without the program's name.
    std::vector<std::string> args;
    // The folder start-up; none: Boot::boot(args).
    std::function<void(const std::vector<std::string>&)> boot;
    // Opens the platform's window once the folders and switches are known
    // (the configuration carries the software-rendering switch). Required.
    std::function<std::unique_ptr<kit::App>(const kit::App::Config&)> makeApp;
    // Screens besides the game's own, by name, found before the game's
    // own; tests bring theirs this way.
    std::map<std::string, std::function<ScreenPtr()>> screens;
    // The pause screen; none: the game's own when it has one.
    std::function<ScreenPtr()> makePauseScreen;
    // Told the name of each start-up step once it is done.
    std::function<void(const std::string& step)> onStartupStep;
  };

  // The one game object while it lives, else null.
  static Game* instance;
  // (Window pixels per canvas pixel: ScreenSettings::resMult, set by
  // applySizing.)
  // The canvas size, from the layout at start-up.
  static int32_t kPixelWidth;
  static int32_t kPixelHeight;
  // Soak ids of snapshots restored once by the soak tester.
  static std::vector<std::string> stashSoakIds;

  // Constructs the game (the whole start-up), adds it to the app's stage
  // as its game object and starts it. Errors of the start-up propagate.
  static std::shared_ptr<Game> start(Setup setup);
  // The start-up without the stage; start() is the way in.
  explicit Game(Setup setup);
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  kit::App& app() { return *app_; }

  // The frames until quit; an error that escapes a frame is reported
  // (uncaughtErrorHandler) and ends the run with -1.
  int32_t run();
  // The same for a given number of frames (headless runs and tests).
  void step(int64_t frames = 1);

  std::unique_ptr<Music> music;
  Clock clock;
  // The frame-rate and memory overlay: made hidden; nothing shows it.
  std::shared_ptr<debug::Stats> stats;
  Stater stater;
  ScreenPtr gameScreen;
  ScreenPtr pauseScreen;
  // The screen asked for last, and the screen built last.
  std::string targetScreenName;
  std::string screenName;
  std::shared_ptr<kit::Bitmap> fadeBitmap;
  std::shared_ptr<kit::Sprite> fadeSprite;
  std::shared_ptr<kit::Bitmap> borderBitmapT;
  std::shared_ptr<kit::Bitmap> borderBitmapB;
  std::shared_ptr<kit::Bitmap> borderBitmapL;
  std::shared_ptr<kit::Bitmap> borderBitmapR;
  std::shared_ptr<kit::Bitmap> flashBitmap;
  // The game's pointer on the stage, scaled with the canvas.
  std::shared_ptr<ui::MouseCursor> mouseCursor;
  std::map<uint32_t, bool> keysDown;
  // The resting position on the window; the shake moves away from it.
  kit::Point basePos;
  double shakeStartTime = 0;
  double shakeDuration = 0;
  double shakeMagnitude = 0;
  double flashDuration = 1.0;
  // The day the day, night and news screens are built for; made from the
  // fact "Game/Day" when one of them is asked for without it.
  std::shared_ptr<Day> day;
  // "day" builds the fast day screen instead (development).
  bool debugUseFastBooth = false;
  // The ending the end screen shows.
  std::optional<std::string> endId;
  bool soakWantRestoreFromStash = false;

  // The fade cover's alpha; the cover shows (and takes the mouse) exactly
  // while it is not 0.
  double get_fade() const;
  double set_fade(double value);
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;

  void this_onAddedToStage();
  void stage_onEnterFrame();
  void stage_onKeyDown(kit::KeyboardEvent& event);
  void stage_onKeyUp(kit::KeyboardEvent& event);
  void stage_onResize();
  // Focus: losing it mutes sounds and music and pauses a screen that
  // allows it; getting it back unmutes both.
  void stage_onActivate();
  void stage_onDeactivate();

  // Scale, position, fade cover and bars for the stage's size.
  void applySizing();
  static void setBitmapSize(kit::Bitmap& bitmap, double width, double height);
  // Shakes the picture; a running shake is replaced.
  void shake(double duration = 1.0, double magnitude = 2.0);
  // "paused" <-> "on"; in any other state nothing.
  void setPause(bool unused = false);
  bool getPause() const;
  bool getKeyDown(uint32_t keyCode) const;

  // Asks for a screen by name: the snapshot is written or deleted for it,
  // the picture fades to black (or goes black at once when instant) and the
  // screen is built when the machine leaves "off" / "off-instant".
  void fadeToScreen(const std::string& name, bool instant = false);
  // Stops sounds, shake and tweens, disposes the current screen, builds the
  // one named targetScreenName and asks for its song. Throws
  // "Screen not found: " + name for a name the game has no screen of. The
  // day, night and news screens get the day (made from "Game/Day" when
  // there is none; a day the table lacks gives the title instead), and a
  // day screen that starts a day enters it.
  void createTargetScreen();
  // "Game/Day" + 1, a save point, the new day, then the news.
  void advanceToNextDay();
  void fadeToEnd(const std::string& id);
  // The day of an endless run, then the day screen.
  void fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run);
  void fadeToMainMenu();
  // A white flash, then black, then the title; the snapshot stays.
  void flashToTitle(double duration = 1.0);
  // Development jumps: "Game/Day" = number and its day, then the news or
  // the night.
  void skipToDay(int32_t dayNumber, bool reload = true);
  void skipToNight(int32_t dayNumber);
  // Development: plays one entrant by id on the first day that lists it
  // (day 100 when none does) as the day's only entrant ("TIME_BOMBER"
  // comes with "PRISON_GUARD_BOMB"); with clear, from an empty game state.
  void testTraveler(const std::string& travelerId, bool clear = false);
  // The snapshot of a game in progress: of the day screen between two
  // entrants, for the night screen, for the end screen. Each does nothing
  // without what it stores (no day, not on a day screen, a day that may not
  // be stored now, no ending).
  void makeDayStash();
  void makeNightStash();
  void makeEndStash();
  // Stores the snapshot; a write that fails is reported and the game goes
  // on. While a soak run tests snapshots, each one (by its soak id) is read
  // back and restored once, at the end of the frame.
  void saveStashedGame(const std::shared_ptr<stash::StashedGame>& stash);
  // Resumes a stored game: its facts, its day, then its screen built at
  // once and given the snapshot, fading in from black over 0.5 s. False
  // when there is no snapshot, the game has no such screen, the day is
  // another, or the screen refuses it.
  bool restoreFromStash(const std::shared_ptr<stash::StashedGame>& stash);

  // Whether the game can build a screen of that name.
  bool hasScreen(const std::string& name) const;
  // The screen start-up shows: "title", or "day" with Debug::skipSlowStuff;
  // while the game has no title screen, the test card.
  std::string firstScreenName() const;

  // Quits: stores what must survive, then asks the app to end with 0.
  static void exit();
  // Shows "Error" with the text and the stack (each followed by a line
  // break) in the message box and ends the run with -1.
  static void uncaughtErrorHandler(const std::string& text, const std::string& stack = "");
  // Prints the renderer line; refuses (the "Rendering Error" box, then a
  // throw of the same text) only when nothing can present the picture.
  static void verifyRenderer(const kit::App::RendererInfo& info);
  // The message of a refused renderer.
  static std::string renderingErrorMessage(const kit::App::RendererInfo& info);
  // Major and minor of an OpenGL version text ("4.6.0 NVIDIA ..."); a
  // piece that does not start with a number counts 0.
  static std::pair<int32_t, int32_t> parseGlVersion(const std::string& version);
  // Below 1.4, or unreadable.
  static bool glVersionTooOld(const std::string& version);
  static bool softwareRendererIsActive();

  // Takes the game off the stage and drops its listeners, screens and
  // machine (for tests and the end of the program).
  void dispose();
  // Statics back to their start values (for tests).
  static void reset();

 private:
  void startUp();
  void startupStep(const std::string& name);
  void buildStates();
  void stepShake();
  void flashEnter();
  void flashStep();
  void pauseSetUp();
  void pauseTearDown();
  void deleteStashedGame();
  // At start-up: the stored game when it resumes, else the first screen.
  void resumeOrStart();
  ScreenPtr makeScreen(const std::string& name) const;
  ScreenPtr makePauseScreen() const;
  void guarded(const std::function<void()>& frame);

  Setup setup_;
  std::unique_ptr<kit::App> app_;
  std::vector<kit::ListenerHandle> stageListeners_;
  kit::ListenerHandle addedHandle_;
  bool disposed_ = false;
  // Screens built so far.
  uint64_t screensBuilt_ = 0;
  // A screen is being built to resume a snapshot: its day was entered
  // before the snapshot was taken.
  bool restoring_ = false;
};
