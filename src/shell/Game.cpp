#include "shell/Game.h"

#include <exception>
#include <stdexcept>

#include "core/Helper.h"
#include "core/ScreenSettings.h"
#include "core/Trace.h"
#include "core/Util.h"
#include "data/Days.h"
#include "data/Names.h"
#include "endless/AlltimeStats.h"
#include "entrants/Day.h"
#include "entrants/Endless.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Event.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/Stage.h"
#include "kit/Steam.h"
#include "media/Debug.h"
#include "media/Music.h"
#include "media/Speaker.h"
#include "shell/Boot.h"
#include "shell/Canvas.h"
#include "shell/DevHooks.h"
#include "shell/GameSnapshots.h"
#include "shell/MessageBox.h"
#include "shell/RendererCheck.h"
#include "shell/ScreenCapture.h"
#include "shell/Services.h"
#include "shell/Settings.h"
#include "shell/Stats.h"
#include "shell/Story.h"
#include "shell/Wiring.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"
#include "shell/screen/Screens.h"
#include "ui/AchievementPopup.h"
#include "ui/MouseCursor.h"

// --- start-up ---------------------------------------------------------------

std::shared_ptr<Game> Game::start(Setup setup) {
  auto game = std::make_shared<Game>(std::move(setup));
  kit::App& app = game->app();
  app.setAutoPlacement(false);
  app.setGameObject(game);
  app.stage().addChild(game);
  return game;
}

Game::Game(Setup setup) : setup_(std::move(setup)) {
  if (!setup_.makeApp) throw std::runtime_error("Game needs a way to open its window");
  instance = this;
  story = std::make_unique<Story>(*this);
  try {
    startUp();
  } catch (...) {
    // A start-up that fails leaves no game behind.
    if (screens) screens->stater.dispose();
    if (instance == this) {
      dropHooks();
      instance = nullptr;
    }
    throw;
  }
}

void Game::startUp() {
  folders_ = setup_.boot ? setup_.boot(setup_.options) : Boot::boot(setup_.options);
  // Boot::boot connects them too; a replaced boot (tests) must not leave
  // the lower layers without the shell's services.
  Wiring::connect();
  // A finished endless run shows its result on the endless screen.
  endless::Endless::whenShowResult = [this](const std::shared_ptr<const endless::Result>& fresh) {
    if (fresh) endlessResult_ = fresh;
    fadeToScreen("endless");
  };
  // The settings read and set the volume on the game's music player.
  Settings::setMusicSource([this]() -> Music* { return music.get(); });
  startupStep("boot");
  const Services::Step step = [this](const std::string& name) { startupStep(name); };
  Services::startData(folders_, step);

  // The window, now that the switches are known. The platform's Steam layer
  // would start here; this build has none.
  kit::App::Config config;
  config.softwareRendering = folders_.softwareRendering;
  RendererCheck::setSoftwareActive(folders_.softwareRendering);
  app_ = setup_.makeApp(config);
  if (!app_) throw std::runtime_error("Game could not open its window");
  // The window may present in software though it was not asked to (no
  // graphics device, or OpenGL drawn by the processor): the settings'
  // marker shows whenever it does.
  RendererCheck::setSoftwareActive(folders_.softwareRendering || app_->rendererInfo().software);
  Util::set_stage(app_->stagePtr());
  startupStep("window");
  RendererCheck::verify(app_->rendererInfo());
  startupStep("renderer");

  Services::startGame(folders_, step);

  music = std::make_unique<Music>();
  set_tabChildren(false);
  set_mouseEnabled(false);
  set_mouseChildren(true);
  clock.maxDeltaTime = 0.1;
  clock.start();
  set_opaqueBackground(0x000000);
  screen::ScreenManager::Hooks hooks;
  hooks.make = [this](const std::string& name) { return makeScreen(name); };
  hooks.largePicturesOf = [this](const std::string& name) {
    return screen::Screens::largePicturesOf(builtScreenName(name));
  };
  hooks.warmUpsOf = [this](const std::string& name) {
    return screen::Screens::warmUpsOf(builtScreenName(name));
  };
  hooks.makePause = [this] {
    return setup_.makePauseScreen ? setup_.makePauseScreen(*this) : screen::Screens::makePause(*this);
  };
  hooks.leaving = [this] {
    Speaker::stopAll(true);
    canvas->stopShake();
  };
  hooks.preparing = [this](std::string& name) { story->prepareScreen(name); };
  hooks.made = [this](const std::string& name) {
    // Starting a day (not resuming one) counts it.
    if (name == "day" && day && !screens->resuming()) day->enter();
  };
  hooks.shown = [this](screen::GameScreen& shown) { music->play(shown.songId); };
  hooks.windowArea = [this] {
    const kit::Stage& stage = app_->stage();
    return kit::Rectangle(canvas->borderBitmapT->get_x(), canvas->borderBitmapT->get_y(),
                          stage.get_stageWidth(), stage.get_stageHeight());
  };
  screens = std::make_unique<screen::ScreenManager>(*this, std::move(hooks));
  snapshots = std::make_unique<GameSnapshots>(*this, *screens);
  canvas = std::make_unique<Canvas>(*this);
  set_name("game");
  startupStep("pictures");
  stats = std::make_shared<debug::Stats>(false, false);
  stats->set_visible(false);
  addChild(stats);
  startupStep("stats");

  addedHandle_ = addEventListener(kit::Event::ADDED_TO_STAGE,
                                  [this](kit::Event&) { guarded([this] { this_onAddedToStage(); }); });
  startupStep("states");
}

Game::~Game() { dispose(); }

void Game::startupStep(const std::string& name) {
  if (setup_.onStartupStep) setup_.onStartupStep(name);
}

void Game::this_onAddedToStage() {
  kit::Stage& stage = app_->stage();
  // The game's own pointer, above the game object at window resolution.
  mouseCursor = ui::MouseCursor::create(app_->stagePtr());
  stage.addChild(mouseCursor);
  stage.set_align("TOP_LEFT");
  stage.set_scaleMode("noScale");
  stage.set_quality("low");
  Helper::setDocumentObject(std::static_pointer_cast<kit::DisplayObject>(shared_from_this()));
  ui::AchievementPopup::set_host(std::static_pointer_cast<kit::DisplayObjectContainer>(shared_from_this()));
  // The settings switch the window mode, set the volumes and load the
  // language before the first screen.
  Settings::init(setup_.options.forceWindow);
  applySizing();
  const auto listen = [this](const std::string& type, void (Game::*handler)()) {
    stageListeners_.push_back(app_->stage().addEventListener(
        type, [this, handler](kit::Event&) { guarded([this, handler] { (this->*handler)(); }); }));
  };
  listen(kit::Event::ENTER_FRAME, &Game::stage_onEnterFrame);
  listen(kit::Event::RESIZE, &Game::stage_onResize);
  stageListeners_.push_back(stage.addKeyboardListener(
      kit::KeyboardEvent::KEY_DOWN,
      [this](kit::KeyboardEvent& e) { guarded([this, &e] { stage_onKeyDown(e); }); }));
  stageListeners_.push_back(stage.addKeyboardListener(kit::KeyboardEvent::KEY_UP,
                                                      [this](kit::KeyboardEvent& e) { stage_onKeyUp(e); }));
  listen(kit::Event::ACTIVATE, &Game::stage_onActivate);
  listen(kit::Event::DEACTIVATE, &Game::stage_onDeactivate);
  story->begin(setup_.options);
}

// --- the frame, keys and focus ------------------------------------------------

void Game::stage_onEnterFrame() {
  clock.update(ScreenCapture::get_running() ? 1.0 / ScreenCapture::get_fps() : 0.0);
  music->onEnterFrame();
  canvas->stepShake(clock.get_time());
  screens->onEnterFrame(clock);
  Speaker::onEnterFrame();
  kit::Steam::runCallbacks();
  snapshots->stepSoak();
}

void Game::shake(double duration, double magnitude) { canvas->shake(clock.get_time(), duration, magnitude); }

void Game::stage_onKeyDown(kit::KeyboardEvent& event) {
  const uint32_t k = event.keyCode;
  if (event.repeat || getKeyDown(k)) return;
  keysDown[k] = true;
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
  if (!screens->gameScreen) return;
  screens->onKeyDown(event);
}

void Game::stage_onKeyUp(kit::KeyboardEvent& event) { keysDown[event.keyCode] = false; }

bool Game::getKeyDown(uint32_t keyCode) const {
  const auto it = keysDown.find(keyCode);
  return it != keysDown.end() && it->second;
}

void Game::stage_onActivate() {
  Speaker::set_globalMute(false);
  music->set_mute(false);
}

void Game::stage_onDeactivate() {
  Speaker::set_globalMute(true);
  music->set_mute(true);
  // Keys released while the window had no focus never report their release.
  keysDown.clear();
  AlltimeStats::save();
  // A soak run plays on while the window is in the background.
  if (!DevHooks::soaking()) screens->pauseIfAllowed();
}

void Game::setPause(bool) { screens->togglePause(); }

bool Game::getPause() const { return screens->paused(); }

// --- sizing -----------------------------------------------------------------

void Game::applySizing() {
  const kit::Stage& stage = app_->stage();
  const Canvas::Fit fit = canvas->fit(stage.get_stageWidth(), stage.get_stageHeight());
  Canvas::setBitmapSize(*screens->fadeBitmap, fit.width, fit.height);
  if (mouseCursor) {
    mouseCursor->set_scaleX(fit.resMult);
    mouseCursor->set_scaleY(fit.resMult);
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

std::string Game::builtScreenName(const std::string& name) const {
  return screen::Screens::builtName(name, debugUseFastBooth);
}

Game::ScreenPtr Game::makeScreen(const std::string& name) {
  const std::string built = builtScreenName(name);
  const auto extra = setup_.screens.find(built);
  if (extra != setup_.screens.end()) {
    if (!extra->second) throw std::runtime_error("Screen not found: " + built);
    return extra->second(*this);
  }
  return screen::Screens::make(built, *this);
}

bool Game::hasScreen(const std::string& name) const {
  const std::string built = builtScreenName(name);
  const auto extra = setup_.screens.find(built);
  if (extra != setup_.screens.end()) return static_cast<bool>(extra->second);
  return screen::Screens::has(built);
}

std::string Game::firstScreenName() const {
  const auto& devScreen = setup_.options.devScreen;
  if (devScreen && screen::Screens::isDevelopment(*devScreen)) {
    return *devScreen;
  }
  if (Debug::skipSlowStuff && hasScreen("day")) return "day";
  if (hasScreen("title")) return "title";
  return screen::Screens::kTestCard;
}

void Game::fadeToScreen(const std::string& target, bool instant) {
  std::string name = target;
  if (!hasScreen(name) && screen::Screens::isStory(name)) {
    // A screen of the story this build does not have yet: the title, and a
    // word for the player, rather than an error that ends the game.
    story->reportMissingScreen(name);
    name = "title";
  }
  if (name == "news" && !data::Days::hasDay(Story::currentDayId())) {
    fadeToScreen("title");
    return;
  }
  if (name == "night") {
    snapshots->makeNightStash();
  } else if (name == "end") {
    snapshots->makeEndStash();
  } else {
    snapshots->deleteStashedGame();
  }
  screens->fadeTo(name, instant);
}

// An endless run's day leads to the endless screen: the run ends (forced),
// records its result and asks for that screen itself.
bool Game::inEndlessRun() const { return screens && screens->screenName == "day" && day && day->endless; }

void Game::fadeToMainMenu() {
  if (inEndlessRun()) {
    day->endless->end(true);
    return;
  }
  fadeToScreen("title");
}

void Game::flashToTitle(double duration) { screens->flashTo("title", duration); }

// --- what the screens and the story ask of their host ---------------------------

void Game::advanceToNextDay() { story->advanceToNextDay(); }

void Game::fadeToEnd(const std::string& id) { story->fadeToEnd(id); }

void Game::fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run) { story->fadeToEndlessDay(run); }

std::optional<std::string> Game::takeNotice() { return story->takeNotice(); }

std::shared_ptr<const endless::Result> Game::takeEndlessResult() {
  std::shared_ptr<const endless::Result> taken;
  taken.swap(endlessResult_);
  return taken;
}

void Game::testTraveler(const std::string& travelerId) { story->testTraveler(travelerId, false); }

void Game::jumpToDay(int32_t dayNumber) { story->jumpToDay(dayNumber); }

void Game::startSoak(const std::string& soakId, bool quitAtEnd) {
  const auto& start = DevHooks::get().startSoak;
  if (!start) return;
  start(std::dynamic_pointer_cast<Game>(sharedFromThis()), soakId, quitAtEnd);
}

kit::Stage& Game::stage() { return app_->stage(); }

screen::GameScreen* Game::currentScreen() const { return screens ? screens->gameScreen.get() : nullptr; }

std::string Game::currentScreenName() const { return screens ? screens->screenName : std::string(); }

uint64_t Game::screensBuilt() const { return screens ? screens->get_screensBuilt() : 0; }

double Game::musicBeat() const { return music ? music->get_beat() : 0.0; }

void Game::storeDay() { snapshots->makeDayStash(); }

std::shared_ptr<kit::DisplayObjectContainer> Game::root() {
  return std::dynamic_pointer_cast<kit::DisplayObjectContainer>(sharedFromThis());
}

bool Game::resume(const std::shared_ptr<stash::StashedGame>& stash) {
  return snapshots->restoreFromStash(stash);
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
  if (instance != nullptr && instance->app_) instance->app_->quit(-1);
}

void Game::exit() {
  if (instance == nullptr) return;
  // Where the name pools stand is stored now; the all-time statistics when
  // run returns.
  data::Names::save();
  if (instance->app_) instance->app_->quit(0);
}

void Game::dispose() {
  if (disposed_) return;
  disposed_ = true;
  for (auto& handle : stageListeners_) handle.remove();
  stageListeners_.clear();
  addedHandle_.remove();
  if (screens) screens->dispose();
  if (mouseCursor) {
    if (mouseCursor->get_parent() != nullptr) mouseCursor->get_parent()->removeChild(*mouseCursor);
    mouseCursor->dispose();
    mouseCursor.reset();
  }
  if (get_parent() != nullptr) get_parent()->removeChild(*this);
  // The app and its stage are the game's own: the references back to the
  // game go with them.
  if (app_ && app_->gameObject().get() == this) app_->setGameObject(nullptr);
  Helper::setDocumentObject(nullptr);
  if (instance == this) {
    dropHooks();
    instance = nullptr;
  }
}

void Game::dropHooks() {
  endless::Endless::whenShowResult = nullptr;
  Settings::setMusicSource(nullptr);
}

void Game::reset() {
  instance = nullptr;
  ScreenSettings::setResMult(2);
  GameSnapshots::reset();
  RendererCheck::reset();
}
