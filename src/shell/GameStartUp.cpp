// The game object's start-up, in the order Game.h tells (the services, the
// window, the parts and the hooks on the lower layers, then the stage's
// listeners once the game is on the stage), and its end: dispose takes
// them down again.

#include <exception>
#include <stdexcept>

#include "core/Helper.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/Util.h"
#include "entrants/Day.h"
#include "entrants/Endless.h"
#include "facts/GameState.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Event.h"
#include "kit/KeyboardEvent.h"
#include "kit/Stage.h"
#include "media/Music.h"
#include "media/Speaker.h"
#include "persistence/SaveManager.h"
#include "shell/Boot.h"
#include "shell/Canvas.h"
#include "shell/Game.h"
#include "shell/GameSnapshots.h"
#include "shell/RendererCheck.h"
#include "shell/Services.h"
#include "shell/Settings.h"
#include "shell/Stats.h"
#include "shell/Story.h"
#include "shell/Wiring.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"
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

Game::Game(Setup setup) : setup_(std::move(setup)), screenSet_(setup_.screens, setup_.makePauseScreen) {
  if (!setup_.makeApp) throw std::runtime_error("Game needs a way to open its window");
  instance_ = this;
  story_ = std::make_unique<Story>(*this);
  try {
    startUp();
  } catch (...) {
    // A start-up that fails leaves no game behind.
    if (screens_) screens_->disposeMachine();
    if (instance_ == this) {
      dropHooks();
      instance_ = nullptr;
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
  Settings::setMusicSource([this]() -> Music* { return music_.get(); });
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

  music_ = std::make_unique<Music>();
  set_tabChildren(false);
  set_mouseEnabled(false);
  set_mouseChildren(true);
  clock_.maxDeltaTime = 0.1;
  clock_.start();
  set_opaqueBackground(0x000000);
  screen::ScreenManager::Hooks hooks;
  hooks.make = [this](const std::string& name) { return screenSet_.make(name, *this); };
  hooks.largePicturesOf = [this](const std::string& name) { return screenSet_.largePicturesOf(name); };
  hooks.warmUpsOf = [this](const std::string& name) { return screenSet_.warmUpsOf(name); };
  hooks.makePause = [this] { return screenSet_.makePause(*this); };
  hooks.leaving = [this] {
    Speaker::stopAll(true);
    canvas_->stopShake();
  };
  hooks.preparing = [this](std::string& name) { story_->prepareScreen(name); };
  hooks.made = [this](const std::string& name) {
    // Starting a day (not resuming one) counts it.
    const std::shared_ptr<Day>& day = story_->day();
    if (name == "day" && day && !screens_->resuming()) day->enter();
  };
  hooks.shown = [this](screen::GameScreen& shown) { music_->play(shown.songId); };
  hooks.windowArea = [this] {
    const kit::Stage& stage = app_->stage();
    return kit::Rectangle(canvas_->borderBitmapT->get_x(), canvas_->borderBitmapT->get_y(),
                          stage.get_stageWidth(), stage.get_stageHeight());
  };
  screens_ = std::make_unique<screen::ScreenManager>(*this, std::move(hooks));
  snapshots_ = std::make_unique<GameSnapshots>(*this, *story_, *screens_);
  canvas_ = std::make_unique<Canvas>(*this);
  set_name("game");
  startupStep("pictures");
  stats_ = std::make_shared<debug::Stats>(false, false);
  stats_->set_visible(false);
  addChild(stats_);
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
  mouseCursor_ = ui::MouseCursor::create(app_->stagePtr());
  stage.addChild(mouseCursor_);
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
  begin();
}

void Game::begin() {
  const Options& options = setup_.options;
  if (options.fastBooth) {
    // A development run: the fast test booth on the day asked for (else
    // the game's), from a fresh game; no stored game is resumed.
    useFastBooth(true);
    if (options.fastBoothDay && GameState::instance) GameState::instance->set_dayId(*options.fastBoothDay);
    fadeToScreen("day", true);
    return;
  }
  if (options.soak) {
    // A soak run starts from the title; no stored game is resumed.
    fadeToScreen("title");
    if (options.seed) Random::seed(*options.seed);
    startSoak(*options.soak, options.headless);
    return;
  }
  if (options.scenario && story_->playScenario(*options.scenario)) return;
  // The save folder is tidied before the first screen, so that what it
  // mended is told there.
  save::SaveManager::startUpOnce();
  if (snapshots_->resumeStoredGame()) return;
  // Deletes a dropped snapshot, and shows the title in place of whatever a
  // failed restore left for this frame.
  fadeToScreen(firstScreenName(), true);
}

// --- the end ------------------------------------------------------------------

void Game::dispose() {
  if (disposed_) return;
  disposed_ = true;
  for (auto& handle : stageListeners_) handle.remove();
  stageListeners_.clear();
  addedHandle_.remove();
  if (screens_) screens_->dispose();
  if (mouseCursor_) {
    if (mouseCursor_->get_parent() != nullptr) mouseCursor_->get_parent()->removeChild(*mouseCursor_);
    mouseCursor_->dispose();
    mouseCursor_.reset();
  }
  if (get_parent() != nullptr) get_parent()->removeChild(*this);
  // The app and its stage are the game's own: the references back to the
  // game go with them.
  if (app_ && app_->gameObject().get() == this) app_->setGameObject(nullptr);
  Helper::setDocumentObject(nullptr);
  if (instance_ == this) {
    dropHooks();
    instance_ = nullptr;
  }
}

void Game::dropHooks() {
  endless::Endless::whenShowResult = nullptr;
  Settings::setMusicSource(nullptr);
}

void Game::reset() {
  instance_ = nullptr;
  ScreenSettings::setResMult(2);
  GameSnapshots::reset();
  RendererCheck::reset();
}
