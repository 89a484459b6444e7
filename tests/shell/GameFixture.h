#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "facts/GameState.h"
#include "kit/KeyboardEvent.h"
#include "kit/System.h"
#include "kit/headless/HeadlessApp.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedGame.h"
#include "shell/Boot.h"
#include "shell/Canvas.h"
#include "shell/Game.h"
#include "shell/GameSnapshots.h"
#include "shell/Options.h"
#include "shell/Story.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"
#include "support/TempFolder.h"

// A screen of the tests: it writes what happens to it into a shared log
// ("a new", "a frame", "a key 65", "a dispose", "a restore"). It resumes a
// snapshot (with the resume overlay) while `acceptStash` points to true.
class LogScreen : public screen::GameScreen {
 public:
  LogScreen(screen::ScreenHost& host, std::string id, std::vector<std::string>& log, bool pausable,
            const bool* acceptStash = nullptr)
      : GameScreen(host), id_(std::move(id)), log_(log), acceptStash_(acceptStash) {
    set_name(id_);
    if (pausable) enablePause();
    log_.push_back(id_ + " new");
  }
  void onEnterFrame() override {
    ++frames;
    if (throwOnFrame) throw std::runtime_error("The screen broke");
    if (playTime && GameState::instance) GameState::instance->incPlaytime(1.0 / 60);
  }
  bool countsPlayTime() const override { return playTime; }
  void onKeyDown(kit::KeyboardEvent& event) override {
    log_.push_back(id_ + " key " + std::to_string(event.keyCode));
  }
  void disposeGameScreen() override {
    log_.push_back(id_ + " dispose");
    if (loopPlayId != 0) Speaker::stop(loopPlayId);
    GameScreen::disposeGameScreen();
  }
  bool restoreFromStash(const stash::StashedGame& stash) override {
    log_.push_back(id_ + " restore");
    restoredScenes = stash.dayScreen;
    if (acceptStash_ == nullptr || !*acceptStash_) return false;
    createUnstashOverlay();
    return true;
  }

  std::shared_ptr<stash::StashedDayScreen> makeStash() override { return scenes; }

  int frames = 0;
  bool throwOnFrame = false;
  // Counts a sixtieth of a second of play time a frame, as the day does.
  bool playTime = false;
  // A sound it stops when disposed, as the booth stops its ambient loops.
  int32_t loopPlayId = 0;
  // What makeStash gives, and the scenes a snapshot restored.
  std::shared_ptr<stash::StashedDayScreen> scenes;
  std::shared_ptr<stash::StashedDayScreen> restoredScenes;

 private:
  std::string id_;
  std::vector<std::string>& log_;
  const bool* acceptStash_;
};

// The whole game on the headless app with the built content, its saves in a
// temporary folder, and the test screens "title" (not pausable), "day" and
// "night" (pausable; they resume snapshots while `acceptStash` is true) and
// a pause screen "pause". Message boxes are kept in
// `boxes` as "title|message".
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::System::setMessageBoxHook([this](const std::string& title, const std::string& message) {
      boxes.push_back(title + "|" + message);
    });
  }

  void TearDown() override {
    if (game) game->dispose();
    game.reset();
  }

  Game::Setup setup() {
    Game::Setup s;
    const std::string saves = temp.path() + "/saves";
    s.boot = [saves](const Options& options) {
      SoundLibrary::setRootFolder(CHECKPOINT_GAME_DIR "/");
      return Boot::setUpFolders(CHECKPOINT_GAME_DIR "/", saves + "/", options);
    };
    s.makeApp = [this](const kit::App::Config& config) {
      auto made = std::make_unique<kit::HeadlessApp>(config);
      app = made.get();
      return std::unique_ptr<kit::App>(std::move(made));
    };
    s.onStartupStep = [this](const std::string& step) { steps.push_back(step); };
    for (const char* name : {"title", "day", "night", "news"}) {
      const std::string id = name;
      s.screens[id] = [this, id](screen::ScreenHost& host) {
        auto made = std::make_shared<LogScreen>(host, id, log, id != "title", &acceptStash);
        last = made;
        return made;
      };
    }
    s.makePauseScreen = [this](screen::ScreenHost& host) {
      return std::make_shared<LogScreen>(host, "pause", log, false);
    };
    return s;
  }

  // Starts the game and runs its first frame (the first screen is built).
  void startGame() { startGame(setup()); }
  void startGame(Game::Setup s) {
    game = Game::start(std::move(s));
    game->step();
  }

  // Ends the game and starts a new one on the same save folder, as the
  // program does when it is run again; the log starts empty.
  void restartGame() { restartGame(setup()); }
  void restartGame(Game::Setup s) {
    game->dispose();
    game.reset();
    takeLog();
    startGame(std::move(s));
  }

  LogScreen& current() { return static_cast<LogScreen&>(*game->screens().gameScreen()); }
  // The log since the last call.
  std::vector<std::string> takeLog() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  TempFolder temp;
  std::shared_ptr<Game> game;
  kit::HeadlessApp* app = nullptr;
  std::vector<std::string> steps;
  std::vector<std::string> log;
  std::vector<std::string> boxes;
  std::shared_ptr<LogScreen> last;
  bool acceptStash = true;
};
