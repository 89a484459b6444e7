#include "shell/Game.h"

#include <exception>
#include <stdexcept>

#include "data/Days.h"
#include "data/Names.h"
#include "endless/AlltimeStats.h"
#include "entrants/Day.h"
#include "entrants/Endless.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/Stage.h"
#include "kit/Steam.h"
#include "media/Music.h"
#include "media/Speaker.h"
#include "shell/Canvas.h"
#include "shell/DevHooks.h"
#include "shell/GameSnapshots.h"
#include "shell/MessageBox.h"
#include "shell/ScreenCapture.h"
#include "shell/Settings.h"
#include "shell/Story.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"
#include "shell/screen/Screens.h"
#include "ui/MouseCursor.h"

// --- the frame, keys and focus ------------------------------------------------

void Game::stage_onEnterFrame() {
  clock_.update(ScreenCapture::get_running() ? 1.0 / ScreenCapture::get_fps() : 0.0);
  music_->onEnterFrame();
  canvas_->stepShake(clock_.get_time());
  screens_->onEnterFrame(clock_);
  Speaker::onEnterFrame();
  kit::Steam::runCallbacks();
  snapshots_->stepSoak();
}

void Game::shake(double duration, double magnitude) {
  canvas_->shake(clock_.get_time(), duration, magnitude);
}

void Game::stage_onKeyDown(kit::KeyboardEvent& event) {
  const uint32_t k = event.keyCode;
  if (event.repeat || getKeyDown(k)) return;
  keysDown_[k] = true;
  // Alt+F4 and F11 work also while no screen is up (under the black cover
  // of a change).
  if (event.altKey && k == kit::Keyboard::F4) {
    exit();
    return;
  }
  if (k == kit::Keyboard::F11) {
    // Full screen on and off on every screen, through the settings, so
    // that their row and their entry follow.
    Settings& settings = Settings::instance();
    settings.set_fullscreen(!settings.get_fullscreen());
    return;
  }
  if (!screens_->gameScreen()) return;
  screens_->onKeyDown(event);
}

void Game::stage_onKeyUp(kit::KeyboardEvent& event) { keysDown_[event.keyCode] = false; }

bool Game::getKeyDown(uint32_t keyCode) const {
  const auto it = keysDown_.find(keyCode);
  return it != keysDown_.end() && it->second;
}

void Game::stage_onActivate() {
  Speaker::set_globalMute(false);
  music_->set_mute(false);
}

void Game::stage_onDeactivate() {
  Speaker::set_globalMute(true);
  music_->set_mute(true);
  // Keys released while the window had no focus never report their release.
  keysDown_.clear();
  AlltimeStats::save();
  // A soak run plays on while the window is in the background.
  if (!DevHooks::soaking()) screens_->pauseIfAllowed();
}

void Game::togglePause() { screens_->togglePause(); }

bool Game::getPause() const { return screens_->paused(); }

// --- sizing -----------------------------------------------------------------

void Game::applySizing() {
  const kit::Stage& stage = app_->stage();
  const Canvas::Fit fit = canvas_->fit(stage.get_stageWidth(), stage.get_stageHeight());
  Canvas::setBitmapSize(*screens_->fadeBitmap(), fit.width, fit.height);
  if (mouseCursor_) {
    mouseCursor_->set_scaleX(fit.resMult);
    mouseCursor_->set_scaleY(fit.resMult);
  }
}

void Game::stage_onResize() {
  applySizing();
  // The window may have entered or left full screen by itself.
  if (Settings::exists()) Settings::instance().handleAutoFullscreenToggle();
  // The game draws its own pointer.
  app_->stage().set_systemCursorVisible(true);
  app_->stage().set_systemCursorVisible(false);
}

// --- screens ----------------------------------------------------------------

bool Game::hasScreen(const std::string& name) const { return screenSet_.has(name); }

std::string Game::firstScreenName() const { return screenSet_.firstName(setup_.options); }

void Game::fadeToScreen(const std::string& target, bool instant) {
  std::string name = target;
  if (!hasScreen(name) && screen::Screens::isStory(name)) {
    // A screen of the story this build does not have yet: the title, and a
    // word for the player, rather than an error that ends the game.
    story_->reportMissingScreen(name);
    name = "title";
  }
  if (name == "news" && !data::Days::hasDay(Story::currentDayId())) {
    fadeToScreen("title");
    return;
  }
  snapshots_->storeForChangeTo(name);
  screens_->fadeTo(name, instant);
}

// An endless run's day leads to the endless screen: the run ends (forced),
// records its result and asks for that screen itself.
bool Game::inEndlessRun() const {
  const std::shared_ptr<Day>& day = story_->day();
  return screens_ && screens_->screenName() == "day" && day && day->endless;
}

void Game::fadeToMainMenu() {
  if (inEndlessRun()) {
    story_->day()->endless->end(true);
    return;
  }
  fadeToScreen("title");
}

void Game::flashToTitle(double duration) { screens_->flashTo("title", duration); }

// --- what the screens and the story ask of their host ---------------------------

void Game::advanceToNextDay() { story_->advanceToNextDay(); }

void Game::fadeToEnd(const std::string& id) { story_->fadeToEnd(id); }

void Game::fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run) { story_->fadeToEndlessDay(run); }

std::optional<std::string> Game::takeNotice() { return story_->takeNotice(); }

std::shared_ptr<const endless::Result> Game::takeEndlessResult() {
  std::shared_ptr<const endless::Result> taken;
  taken.swap(endlessResult_);
  return taken;
}

void Game::testTraveler(const std::string& travelerId) { story_->testTraveler(travelerId, false); }

void Game::jumpToDay(int32_t dayNumber) { story_->jumpToDay(dayNumber); }

void Game::startSoak(const std::string& soakId, bool quitAtEnd) {
  const auto& start = DevHooks::get().startSoak;
  if (!start) return;
  start(std::dynamic_pointer_cast<Game>(sharedFromThis()), soakId, quitAtEnd);
}

kit::Stage& Game::stage() { return app_->stage(); }

screen::GameScreen* Game::currentScreen() const { return screens_ ? screens_->gameScreen().get() : nullptr; }

std::string Game::currentScreenName() const { return screens_ ? screens_->screenName() : std::string(); }

uint64_t Game::screensBuilt() const { return screens_ ? screens_->get_screensBuilt() : 0; }

double Game::musicBeat() const { return music_ ? music_->get_beat() : 0.0; }

void Game::storeDay() { snapshots_->makeDayStash(); }

std::shared_ptr<Day> Game::currentDay() const { return story_->day(); }

std::optional<std::string> Game::currentEnding() const { return story_->ending(); }

std::shared_ptr<kit::DisplayObjectContainer> Game::root() {
  return std::dynamic_pointer_cast<kit::DisplayObjectContainer>(sharedFromThis());
}

// --- running, errors and the end ------------------------------------------------

void Game::guarded(const std::function<void()>& frame) {
  try {
    frame();
  } catch (const std::exception& e) {
    uncaughtErrorHandler(e.what());
  }
}

int32_t Game::run() {
  int32_t code = 0;
  try {
    code = app_->run();
  } catch (const std::exception& e) {
    uncaughtErrorHandler(e.what());
    code = app_->exitCode();
  }
  // However the program ends (Alt+F4, the window closed, exit), the queued
  // save of the all-time statistics is written now.
  AlltimeStats::save();
  kit::Steam::shutdown();
  return code;
}

void Game::step(int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) {
    try {
      app_->step();
    } catch (const std::exception& e) {
      uncaughtErrorHandler(e.what());
    }
  }
}

void Game::uncaughtErrorHandler(const std::string& text, const std::string& stack) {
  const std::string head = text.empty() ? "" : text + "\n";
  MessageBox::show("Error", head + stack + "\n");
  if (instance_ != nullptr && instance_->app_) instance_->app_->quit(-1);
}

void Game::exit() {
  if (instance_ == nullptr) return;
  // Where the name pools stand is stored now; the all-time statistics when
  // run returns.
  data::Names::save();
  if (instance_->app_) instance_->app_->quit(0);
}
