#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "kit/App.h"
#include "kit/EventDispatcher.h"
#include "kit/Sprite.h"
#include "shell/DevHost.h"
#include "shell/Folders.h"
#include "shell/Options.h"
#include "shell/screen/ScreenSet.h"

class Canvas;
class Day;
class GameSnapshots;
class Music;
class Story;

namespace kit {
class KeyboardEvent;
}
namespace debug {
class Stats;
}
namespace screen {
class GameScreen;
class ScreenManager;
}  // namespace screen
namespace ui {
class MouseCursor;
}

// The game object: the root of the running program, the one display object
// on the stage that holds the canvas, and the host of what the game is made
// of. It starts every service in a fixed order, runs the main loop on the
// stage's frame event, routes keys and focus, and reports errors that
// escape. The rest is in its parts:
//   screens    screen/ScreenManager: the current screen, the pause screen,
//              the fades (screen/Transitions) and the screen table
//              (screen/Screens)
//   canvas     Canvas: whole scale, black bars, the shake
//   snapshots  GameSnapshots: the game in progress kept and resumed
//   story      Story: the day and the ending the screens are built for,
//              the next day, development jumps
//   RendererCheck: the renderer at start-up
//
// Start-up (the constructor), in order: folders and switches (Boot), the
// data services (Services::startData), the window (the platform app), the
// renderer check, the game's services (Services::startGame), the music
// player, the game clock, the screen manager with the fade cover and its
// machine, the bars and the overlay. Once added to the stage it sizes
// the canvas, listens to the stage and fades to the first screen
// (GameStartUp.cpp, with dispose).
//
// One frame (stage_onEnterFrame): game clock, music, shake, then the
// screens (the pause screen alone, or the current screen followed by every
// tween and every state machine), then the sound effects, then the
// achievements layer's callbacks (kit::Steam::runCallbacks), then a
// snapshot restore the soak tester asked for. So nothing animates while
// paused.
//
// The screens see it only as their ScreenHost, the story as its
// StoryHost, the development tools as their DevHost (each host the one
// before it with more).
class Game : public kit::Sprite, public DevHost {
 public:
  using ScreenPtr = std::shared_ptr<screen::GameScreen>;
  using ScreenBuilder = std::function<ScreenPtr(screen::ScreenHost& host)>;

  // What the program (or a test) hands the game object.
  struct Setup {
    // The command line's switches (Options::parse).
    Options options;
    // The folder start-up, which gives the folders; none:
    // Boot::boot(options).
    std::function<Folders(const Options&)> boot;
    // Opens the platform's window once the folders and switches are known
    // (the configuration carries the software-rendering switch). Required.
    std::function<std::unique_ptr<kit::App>(const kit::App::Config&)> makeApp;
    // Screens besides the game's own, by name, found before the game's
    // own; tests bring theirs this way. An empty builder hides the game's
    // own screen of that name (a build without it).
    std::map<std::string, ScreenBuilder> screens;
    // The pause screen; none: the game's own.
    ScreenBuilder makePauseScreen;
    // Told the name of each start-up step once it is done.
    std::function<void(const std::string& step)> onStartupStep;
  };

  // The one game object while it lives, else null (tests).
  static const Game* running() { return instance_; }

  // Constructs the game (the whole start-up), adds it to the app's stage
  // as its game object and starts it. Errors of the start-up propagate.
  static std::shared_ptr<Game> start(Setup setup);
  // The start-up without the stage; start() is the way in.
  explicit Game(Setup setup);
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  kit::App& app() { return *app_; }
  // Where the game's files and saves are (start-up's folders).
  const Folders& folders() const { return folders_; }

  // The frames until quit; an error that escapes a frame is reported
  // (uncaughtErrorHandler) and ends the run with -1.
  int32_t run();
  // The same for a given number of frames (headless runs and tests).
  void step(int64_t frames = 1);

  // The parts, to read (tests and the development tools): the screens and
  // their changes, the canvas, the music player, the game clock, the
  // snapshots, the frame-rate overlay (made hidden; nothing shows it) and
  // the game's pointer on the stage (scaled with the canvas; none before
  // the game is on the stage and after dispose).
  const screen::ScreenManager& screens() const { return *screens_; }
  const Canvas& canvas() const { return *canvas_; }
  const Music& music() const { return *music_; }
  const Clock& clock() const { return clock_; }
  const GameSnapshots& snapshots() const { return *snapshots_; }
  const debug::Stats& stats() const { return *stats_; }
  const ui::MouseCursor* mouseCursor() const { return mouseCursor_.get(); }
  // The story: the day and the ending the screens are built for, the
  // next day, the development jumps.
  Story& story() { return *story_; }
  // Whether "day" builds the fast day screen (development: the command
  // line's "fastbooth").
  bool usesFastBooth() const { return screenSet_.usesFastBooth(); }

  // Shakes the picture; a running shake is replaced.
  void shake(double duration = 1.0, double magnitude = 2.0) override;
  // "paused" <-> "on"; in any other state nothing.
  void togglePause() override;
  bool getPause() const;
  bool getKeyDown(uint32_t keyCode) const;

  // Asks for a screen by name: the snapshot is written or deleted for it
  // as its row says (GameSnapshots::storeForChangeTo),
  // the picture fades to black (or goes black at once when instant) and the
  // screen is built when the fade ends (Story::prepareScreen gives it its
  // day), and a day screen that starts a day enters it. A screen of the
  // story that this build lacks leads to the title, which tells the player
  // (Story::reportMissingScreen); building any other name the game has no
  // screen of throws "Screen not found: " + name.
  void fadeToScreen(const std::string& name, bool instant = false) override;
  // The title; from the day screen of an endless run, the end of the run
  // (which shows its result on the endless screen).
  void fadeToMainMenu() override;
  // Whether the day screen of an endless run is up (fadeToMainMenu ends
  // the run there).
  bool inEndlessRun() const override;
  // A white flash, then black, then the title; the snapshot stays.
  void flashToTitle(double duration = 1.0) override;
  // Whether the game can build a screen of that name.
  bool hasScreen(const std::string& name) const override;
  // The screen start-up shows when there is nothing to resume: a
  // development screen the command line asks for, "day" with
  // Debug::skipSlowStuff, else "title"; while the game has no title screen,
  // the test card.
  std::string firstScreenName() const;

  // The rest of what the screens ask of their host: the story's steps (its
  // Story), the story's day and ending, the music's beat, the day's
  // snapshot (GameSnapshots::makeDayStash), the game object itself as the
  // root, and exit.
  void advanceToNextDay() override;
  void fadeToEnd(const std::string& endId) override;
  void fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run) override;
  std::optional<std::string> takeNotice() override;
  std::shared_ptr<const endless::Result> takeEndlessResult() override;
  std::shared_ptr<Day> currentDay() const override;
  std::optional<std::string> currentEnding() const override;
  double musicBeat() const override;
  void storeDay() override;
  std::shared_ptr<kit::DisplayObjectContainer> root() override;
  uint64_t screensBuilt() const override;
  const Options& options() const override { return setup_.options; }
  void quit() override { exit(); }
  // The story's development jumps (Story::testTraveler from a clean day,
  // Story::jumpToDay), and a soak run through the development tools'
  // hooks (DevHooks), which get the game as their DevHost.
  void testTraveler(const std::string& travelerId) override;
  void jumpToDay(int32_t dayNumber) override;
  void startSoak(const std::string& soakId) override { startSoak(soakId, false); }
  // With quitAtEnd the program ends at the soak run's ending (nothing
  // without the development tools).
  void startSoak(const std::string& soakId, bool quitAtEnd);

  // What the development tools watch: the stage, the screen shown now and
  // its name; errors reported as a frame's (uncaughtErrorHandler).
  kit::Stage& stage() override;
  screen::GameScreen* currentScreen() const override;
  std::string currentScreenName() const override;
  void reportError(const std::string& text) override { uncaughtErrorHandler(text); }

  // Whether "day" builds the fast test booth from now on.
  void useFastBooth(bool on) { screenSet_.useFastBooth(on); }

  // Quits: stores what must survive, then asks the app to end with 0.
  static void exit();
  // Shows "Error" with the text and the stack (each followed by a line
  // break) in the message box and ends the run with -1.
  static void uncaughtErrorHandler(const std::string& text, const std::string& stack = "");

  // Takes the game off the stage and drops its listeners, screens and
  // machine (for tests and the end of the program).
  void dispose();
  // Statics back to their start values (for tests).
  static void reset();

 private:
  // The one game object while it lives, else null: read only where no game
  // is at hand (exit, uncaughtErrorHandler).
  static inline Game* instance_ = nullptr;

  void this_onAddedToStage();
  void stage_onEnterFrame();
  void stage_onKeyDown(kit::KeyboardEvent& event);
  void stage_onKeyUp(kit::KeyboardEvent& event);
  void stage_onResize();
  // Focus: losing it mutes sounds and music and pauses a screen that
  // allows it; getting it back unmutes both.
  void stage_onActivate();
  void stage_onDeactivate();
  // Scale, position, fade cover, bars and pointer for the stage's size.
  void applySizing();

  void startUp();
  // The first screen, as the command line's switches ask: the fast test
  // booth, a soak run from the title, a test scenario (Story::playScenario),
  // else the stored game when it resumes (GameSnapshots::resumeStoredGame),
  // else the first screen (firstScreenName).
  void begin();
  void startupStep(const std::string& name);
  void guarded(const std::function<void()>& frame);
  // The hooks start-up sets on the lower layers, which reach this game,
  // dropped when it goes.
  void dropHooks();

  Setup setup_;
  Folders folders_;
  std::unique_ptr<Music> music_;
  Clock clock_;
  std::unique_ptr<screen::ScreenManager> screens_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<GameSnapshots> snapshots_;
  std::unique_ptr<Story> story_;
  std::shared_ptr<debug::Stats> stats_;
  std::shared_ptr<ui::MouseCursor> mouseCursor_;
  std::map<uint32_t, bool> keysDown_;
  screen::ScreenSet screenSet_;
  std::unique_ptr<kit::App> app_;
  std::vector<kit::ListenerHandle> stageListeners_;
  kit::ListenerHandle addedHandle_;
  bool disposed_ = false;
  // The result of the endless run that ended last, until the endless screen
  // takes it.
  std::shared_ptr<const endless::Result> endlessResult_;
};
