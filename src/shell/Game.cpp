#include "shell/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "core/Helper.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/State.h"
#include "core/Trace.h"
#include "core/Tweener.h"
#include "core/Util.h"
#include "data/DataLookup.h"
#include "data/Days.h"
#include "data/Facts.h"
#include "data/Names.h"
#include "devtools/Soaker.h"
#include "devtools/Stats.h"
#include "endless/AlltimeStats.h"
#include "entrants/Day.h"
#include "entrants/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/LocalSteam.h"
#include "kit/Stage.h"
#include "kit/Steam.h"
#include "kit/System.h"
#include "media/Art.h"
#include "media/Debug.h"
#include "media/Lang.h"
#include "media/Music.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "persistence/SaveManager.h"
#include "persistence/StashedDay.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedGame.h"
#include "shell/Boot.h"
#include "shell/CommandLine.h"
#include "shell/MessageBox.h"
#include "shell/ScreenCapture.h"
#include "shell/Settings.h"
#include "shell/Wiring.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/Screens.h"
#include "ui/AchievementPopup.h"
#include "ui/Layout.h"
#include "ui/MouseCursor.h"

Game* Game::instance = nullptr;
int32_t Game::kPixelWidth = 0;
int32_t Game::kPixelHeight = 0;
std::vector<std::string> Game::stashSoakIds;

namespace {

// The fade time: the fade-out and the fade-in take half of it each.
double fadeTime() { return Debug::skipSlowStuff ? 0.01 : 0.5; }
double blackHold() { return Debug::skipSlowStuff ? 0.0 : 1.0; }

// The screens that are built for the game's day.
bool needsDay(const std::string& name) { return name == "day" || name == "night" || name == "news"; }

int32_t currentDayId() { return GameState::instance ? GameState::instance->get_dayId() : 1; }

// The software-rendering switch the window was opened with.
bool& softwareRendering() {
  static bool on = false;
  return on;
}

std::shared_ptr<kit::BitmapData> solid(uint32_t rgb) {
  return kit::BitmapData::create(10, 10, false, 0xFF000000u | rgb);
}

}  // namespace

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
  try {
    startUp();
  } catch (...) {
    // A start-up that fails leaves no game behind.
    stater.dispose();
    if (instance == this) instance = nullptr;
    throw;
  }
}

void Game::startUp() {
  if (setup_.boot) {
    setup_.boot(setup_.args);
  } else {
    Boot::boot(setup_.args);
  }
  // Boot::boot connects them too; a replaced boot (tests) must not leave
  // the lower layers without the shell's services.
  Wiring::connect();
  startupStep("boot");
  loc::Importer::init();
  startupStep("languagePacks");
  Art::load(Boot::assetsDir);
  startupStep("art");
  data::Facts::load();
  startupStep("facts");
  Lang::load();
  startupStep("texts");
  // Scripts read from here on are checked against the documents and facts
  // the data defines.
  data::DataLookup::install();
  startupStep("dataLookup");

  // The window, now that the switches are known. The platform's Steam layer
  // would start here; this build has none.
  kit::App::Config config;
  config.softwareRendering = Boot::softwareRendering;
  softwareRendering() = Boot::softwareRendering;
  app_ = setup_.makeApp(config);
  if (!app_) throw std::runtime_error("Game could not open its window");
  Util::set_stage(app_->stagePtr());
  startupStep("window");
  verifyRenderer(app_->rendererInfo());
  startupStep("renderer");

  Layout::init();
  kPixelWidth = Layout::kPixelWidth;
  kPixelHeight = Layout::kPixelHeight;
  startupStep("layout");
  GameState::create();
  startupStep("gameState");
  Speaker::init();
  startupStep("sounds");
  // Achievements, statistics and leaderboards go to the service of this
  // machine (no Steam client in this build), kept in the save folder.
  kit::Steam::install(
      std::make_shared<kit::LocalSteam>(Boot::saveDir.empty() ? "" : Boot::saveDir + "achievements.txt"));
  AlltimeStats::init();
  startupStep("alltimeStats");

  music = std::make_unique<Music>();
  set_tabChildren(false);
  const auto black = solid(0x000000);
  fadeBitmap = std::make_shared<kit::Bitmap>(black);
  fadeBitmap->set_name("fade");
  borderBitmapT = std::make_shared<kit::Bitmap>(black);
  borderBitmapB = std::make_shared<kit::Bitmap>(black);
  borderBitmapL = std::make_shared<kit::Bitmap>(black);
  borderBitmapR = std::make_shared<kit::Bitmap>(black);
  borderBitmapT->set_name("borderT");
  borderBitmapB->set_name("borderB");
  borderBitmapL->set_name("borderL");
  borderBitmapR->set_name("borderR");
  fadeBitmap->set_alpha(1);
  set_mouseEnabled(false);
  set_mouseChildren(true);
  flashBitmap = std::make_shared<kit::Bitmap>(solid(0xFFFFFF));
  flashBitmap->set_name("flash");
  clock.maxDeltaTime = 0.1;
  clock.start();
  fadeSprite = std::make_shared<kit::Sprite>();
  fadeSprite->set_name("fadeSprite");
  fadeSprite->addChild(fadeBitmap);
  fadeSprite->set_mouseEnabled(true);
  fadeSprite->set_mouseChildren(false);
  set_opaqueBackground(0x000000);
  addChild(fadeSprite);
  addChild(borderBitmapT);
  addChild(borderBitmapB);
  addChild(borderBitmapL);
  addChild(borderBitmapR);
  set_name("game");
  startupStep("pictures");
  stats = std::make_shared<debug::Stats>(false, false);
  stats->set_visible(false);
  addChild(stats);
  startupStep("stats");

  addedHandle_ = addEventListener(kit::Event::ADDED_TO_STAGE,
                                  [this](kit::Event&) { guarded([this] { this_onAddedToStage(); }); });
  buildStates();
  startupStep("states");
}

Game::~Game() { dispose(); }

void Game::startupStep(const std::string& name) {
  if (setup_.onStartupStep) setup_.onStartupStep(name);
}

void Game::buildStates() {
  stater.debugName = "Game";
  stater.addState("on").setInterpDuration(0.5 * fadeTime()).addTarget(*this, {{"fade", 0.0}});
  stater.addState("off")
      .setInterpDuration(0.5 * fadeTime())
      .addTarget(*this, {{"fade", 1.0}})
      .setDuration(blackHold(), "on")
      .addFunc(TimedFunc::EXIT, [this] {
        stater.getState("on")->setInterpDuration(0.5 * fadeTime());
        createTargetScreen();
      });
  stater.addState("off-instant")
      .setInterpDuration(0)
      .addTarget(*this, {{"fade", 1.0}})
      .setDuration(0, "on")
      .addFunc(TimedFunc::EXIT, [this] {
        stater.getState("on")->setInterpDuration(0);
        createTargetScreen();
      });
  stater.addState("flashing")
      .addFunc(TimedFunc::ENTER, [this] { flashEnter(); })
      .addFunc(TimedFunc::STEP, [this] { flashStep(); })
      .addFunc(TimedFunc::EXIT, [this] {
        if (flashBitmap->get_parent() == this) removeChild(*flashBitmap);
      });
  stater.addState("paused")
      .addFunc(TimedFunc::ENTER, [this] { pauseSetUp(); })
      .addFunc(TimedFunc::EXIT, [this] { pauseTearDown(); });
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
  Settings::init();
  applySizing();
  stageListeners_.push_back(stage.addEventListener(
      kit::Event::ENTER_FRAME, [this](kit::Event&) { guarded([this] { stage_onEnterFrame(); }); }));
  stageListeners_.push_back(stage.addEventListener(
      kit::Event::RESIZE, [this](kit::Event&) { guarded([this] { stage_onResize(); }); }));
  stageListeners_.push_back(stage.addKeyboardListener(
      kit::KeyboardEvent::KEY_DOWN,
      [this](kit::KeyboardEvent& e) { guarded([this, &e] { stage_onKeyDown(e); }); }));
  stageListeners_.push_back(stage.addKeyboardListener(kit::KeyboardEvent::KEY_UP,
                                                      [this](kit::KeyboardEvent& e) { stage_onKeyUp(e); }));
  stageListeners_.push_back(stage.addEventListener(
      kit::Event::ACTIVATE, [this](kit::Event&) { guarded([this] { stage_onActivate(); }); }));
  stageListeners_.push_back(stage.addEventListener(
      kit::Event::DEACTIVATE, [this](kit::Event&) { guarded([this] { stage_onDeactivate(); }); }));
  if (CommandLine::soak) {
    // A soak run starts from the title; no stored game is resumed.
    fadeToScreen("title");
    Soaker::start(*CommandLine::soak);
    return;
  }
  resumeOrStart();
}

void Game::resumeOrStart() {
  const std::shared_ptr<stash::StashedGame> stash = save::SaveManager::getStashedGame();
  if (stash) {
    bool resumed = false;
    try {
      resumed = restoreFromStash(stash);
    } catch (const std::exception& e) {
      // A stored game that cannot be built again is dropped: the player
      // gets the title, not an error box at every start.
      Trace::userError(std::string("The game in progress could not be resumed: ") + e.what());
    }
    if (resumed) return;
  }
  // Deletes the dropped snapshot, and shows the title in place of whatever
  // a failed restore left for this frame.
  fadeToScreen(firstScreenName(), true);
}

// --- the frame --------------------------------------------------------------

void Game::stage_onEnterFrame() {
  clock.update(ScreenCapture::get_running() ? 1.0 / ScreenCapture::fps : 0.0);
  music->onEnterFrame();
  if (shakeStartTime != 0) stepShake();
  if (stater.isInState("paused")) {
    if (pauseScreen) pauseScreen->onEnterFrameBase();
  } else {
    if (gameScreen) gameScreen->onEnterFrameBase();
    Tweener::stepAll(clock);
    Stater::stepAll(clock.get_dt());
  }
  Speaker::onEnterFrame();
  kit::Steam::runCallbacks();
  if (soakWantRestoreFromStash) {
    soakWantRestoreFromStash = false;
    restoreFromStash(save::SaveManager::getStashedGame());
  }
}

void Game::stepShake() {
  const double p = Util::lerpScale(clock.get_time() - shakeStartTime, 0, shakeDuration, 1, 0);
  const double s = std::pow(p, 1.5) * (ScreenSettings::resMult() * shakeMagnitude);
  if (!(s >= 0.001)) {
    shakeStartTime = 0;
    set_x(basePos.x);
    set_y(basePos.y);
    return;
  }
  const double a = Random::next() * 2 * M_PI;
  set_x(basePos.x + std::floor(s * std::cos(a)));
  set_y(basePos.y + std::floor(s * std::sin(a)));
}

void Game::shake(double duration, double magnitude) {
  shakeStartTime = clock.get_time();
  shakeDuration = duration;
  shakeMagnitude = magnitude;
  // A shake asked for at time 0 would read as none.
  if (shakeStartTime == 0) shakeStartTime = 1e-9;
}

// --- keys and focus ---------------------------------------------------------

void Game::stage_onKeyDown(kit::KeyboardEvent& event) {
  const uint32_t k = event.keyCode;
  if (event.repeat || getKeyDown(k)) return;
  keysDown[k] = true;
  if (!gameScreen) return;
  if (event.altKey && k == kit::Keyboard::F4) {
    exit();
    return;
  }
  if (!gameScreen->get_canPause()) {
    gameScreen->onKeyDown(event);
    return;
  }
  if (stater.isInState("on")) {
    if (k == kit::Keyboard::ESCAPE) {
      stater.go("paused");
    } else {
      gameScreen->onKeyDown(event);
    }
  } else if (stater.isInState("paused")) {
    if (k == kit::Keyboard::ESCAPE) {
      stater.go("on");
    } else if (pauseScreen) {
      pauseScreen->onKeyDown(event);
    }
  }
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
  if (!Soaker::active && gameScreen && gameScreen->get_canPause() && stater.isInState("on")) {
    stater.go("paused");
  }
}

// --- pause ------------------------------------------------------------------

void Game::setPause(bool) {
  if (stater.isInState("paused")) {
    stater.go("on");
  } else if (stater.isInState("on")) {
    stater.go("paused");
  }
}

bool Game::getPause() const { return stater.isInState("paused"); }

void Game::pauseSetUp() {
  Speaker::pauseAll();
  if (!pauseScreen) pauseScreen = makePauseScreen();
  if (pauseScreen) addChild(pauseScreen);
  if (gameScreen) gameScreen->set_visible(false);
}

void Game::pauseTearDown() {
  Speaker::resumeAll();
  if (pauseScreen) {
    const ScreenPtr leaving = pauseScreen;
    if (leaving->get_parent() == this) removeChild(*leaving);
    leaving->disposeGameScreen();
    pauseScreen.reset();
  }
  if (gameScreen) gameScreen->set_visible(true);
}

// --- flash ------------------------------------------------------------------

void Game::flashEnter() {
  const kit::Stage& stage = app_->stage();
  flashBitmap->set_x(borderBitmapT->get_x());
  flashBitmap->set_y(borderBitmapT->get_y());
  setBitmapSize(*flashBitmap, stage.get_stageWidth(), stage.get_stageHeight());
  flashBitmap->set_alpha(0);
  addChild(flashBitmap);
}

void Game::flashStep() {
  const double t = stater.get_stateTime();
  const double d = flashDuration;
  const double b = Util::clamp((t - d) * 0.5, 0, 1);
  if (b > 0) {
    flashBitmap->set_alpha(1 - b);
    set_fade(1);
  } else {
    flashBitmap->set_alpha(d > 0 ? std::min(1.0, t / d) : 1.0);
  }
  if (t > d + 2) stater.go("off");
}

// --- sizing -----------------------------------------------------------------

void Game::setBitmapSize(kit::Bitmap& bitmap, double width, double height) {
  const auto& data = bitmap.get_bitmapData();
  if (!data) return;
  bitmap.set_scaleX(width / data->get_width());
  bitmap.set_scaleY(height / data->get_height());
}

void Game::applySizing() {
  const kit::Stage& stage = app_->stage();
  const int32_t w = stage.get_stageWidth();
  const int32_t h = stage.get_stageHeight();
  const int32_t resMult = Layout::findBestScreenSize(w, h, Layout::aspect).resMult;
  ScreenSettings::setResMult(resMult);
  const double sx = resMult;
  const double sy = resMult;
  set_scaleX(sx);
  set_scaleY(sy);
  const double x = std::floor((w - sx * kPixelWidth) / 2);
  const double y = std::floor((h - sy * kPixelHeight) / 2);
  const double cw = std::floor(w / sx);
  const double ch = std::floor(h / sy);
  setBitmapSize(*fadeBitmap, cw, ch);
  const double bx = std::floor((cw - kPixelWidth) / 2);
  const double by = std::floor((ch - kPixelHeight) / 2);
  setBitmapSize(*borderBitmapT, cw, by);
  borderBitmapT->set_x(-bx);
  borderBitmapT->set_y(-by);
  setBitmapSize(*borderBitmapB, cw, by + 1);
  borderBitmapB->set_x(-bx);
  borderBitmapB->set_y(kPixelHeight);
  setBitmapSize(*borderBitmapL, bx, ch - 2 * by);
  borderBitmapL->set_x(-bx);
  borderBitmapL->set_y(0);
  setBitmapSize(*borderBitmapR, bx + 1, ch - 2 * by);
  borderBitmapR->set_x(kPixelWidth);
  borderBitmapR->set_y(0);
  basePos = kit::Point(x, y);
  set_x(x);
  set_y(y);
  if (mouseCursor) {
    mouseCursor->set_scaleX(resMult);
    mouseCursor->set_scaleY(resMult);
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

// --- fade property ------------------------------------------------------------

double Game::get_fade() const { return fadeBitmap->get_alpha(); }

double Game::set_fade(double value) {
  fadeBitmap->set_alpha(value);
  fadeSprite->set_visible(value != 0);
  return value;
}

PropValue Game::getProp(const std::string& name) const {
  if (name == "fade") return get_fade();
  throw std::runtime_error("Game has no property " + name);
}

void Game::setProp(const std::string& name, const PropValue& value) {
  if (name != "fade") throw std::runtime_error("Game has no property " + name);
  set_fade(value.asNumber());
}

// --- screens ----------------------------------------------------------------

Game::ScreenPtr Game::makeScreen(const std::string& name) const {
  const auto extra = setup_.screens.find(name);
  if (extra != setup_.screens.end() && extra->second) return extra->second();
  return screen::Screens::make(name);
}

Game::ScreenPtr Game::makePauseScreen() const {
  if (setup_.makePauseScreen) return setup_.makePauseScreen();
  return screen::Screens::makePause();
}

bool Game::hasScreen(const std::string& name) const {
  return setup_.screens.count(name) != 0 || screen::Screens::has(name);
}

std::string Game::firstScreenName() const {
  if (Debug::skipSlowStuff && hasScreen("day")) return "day";
  if (hasScreen("title")) return "title";
  return screen::Screens::kTestCard;
}

void Game::fadeToScreen(const std::string& name, bool instant) {
  if (name == "news" && !data::Days::hasDay(currentDayId())) {
    fadeToScreen("title");
    return;
  }
  if (name == "night") {
    makeNightStash();
  } else if (name == "end") {
    makeEndStash();
  } else {
    deleteStashedGame();
  }
  if (instant) {
    stater.go("off-instant", true);
  } else {
    stater.go("off");
  }
  targetScreenName = name;
}

void Game::deleteStashedGame() {
  // The store reports a delete that fails and never throws: the switch
  // goes on.
  save::SaveManager::deleteStashedGame();
}

void Game::makeDayStash() {
  if (!day || !gameScreen || !day->get_canStash()) return;
  // Only the day screen has scenes to store.
  std::shared_ptr<stash::StashedDayScreen> scenes = gameScreen->makeStash();
  if (!scenes) return;
  auto stash = std::make_shared<stash::StashedGame>(stash::Screen::DAY);
  stash->day = day->makeStash();
  stash->dayScreen = std::move(scenes);
  stash->gameStateFacts = GameState::instance->facts->clone();
  saveStashedGame(stash);
}

void Game::makeNightStash() {
  if (!day) return;
  auto stash = std::make_shared<stash::StashedGame>(stash::Screen::NIGHT);
  stash->day = day->makeStash();
  stash->gameStateFacts = GameState::instance->facts->clone();
  saveStashedGame(stash);
}

void Game::makeEndStash() {
  if (!endId) return;
  auto stash = std::make_shared<stash::StashedGame>(stash::Screen::END);
  stash->endId = endId;
  stash->gameStateFacts = GameState::instance->facts->clone();
  saveStashedGame(stash);
}

void Game::saveStashedGame(const std::shared_ptr<stash::StashedGame>& stash) {
  // The name pools go on from here when this point is resumed.
  data::Names::save();
  std::string error;
  if (!save::SaveManager::setStashedGame(stash, &error)) {
    // The game goes on; only a resume after a quit would miss this point.
    Trace::userError("The game in progress was not stored: " + error);
  }
  if (!stash || !Soaker::active || !Soaker::testStash || !stash->isValid()) return;
  const std::string soakId = stash->getSoakId();
  if (std::find(stashSoakIds.begin(), stashSoakIds.end(), soakId) != stashSoakIds.end()) return;
  stashSoakIds.push_back(soakId);
  soakWantRestoreFromStash = true;
}

bool Game::restoreFromStash(const std::shared_ptr<stash::StashedGame>& stash) {
  if (!stash) return false;
  std::string name;
  switch (stash->screen) {
    case stash::Screen::DAY:
      name = "day";
      break;
    case stash::Screen::NIGHT:
      name = "night";
      break;
    case stash::Screen::END:
      name = "end";
      break;
  }
  // A snapshot of a screen this game cannot build is no game to resume.
  if (!hasScreen(name)) return false;
  GameState::instance->restoreFromStash(*stash->gameStateFacts);
  targetScreenName = name;
  if (stash->screen == stash::Screen::END) endId = stash->endId;
  day = data::Days::getDay(currentDayId());
  // The day and the night resume the day of "Game/Day", and only when the
  // snapshot's day is that one.
  if (stash->screen != stash::Screen::END && !day) return false;
  if (stash->day && (!day || !day->restoreFromStash(*stash->day))) return false;
  // The restored screen fades in from black. Leaving a fade builds the
  // target screen already (the soak tester restores at any time); it is
  // not built twice.
  stater.getState("on")->setInterpDuration(0.5);
  const uint64_t built = screensBuilt_;
  restoring_ = true;
  try {
    stater.go("on");
    if (screensBuilt_ == built) createTargetScreen();
  } catch (...) {
    restoring_ = false;
    throw;
  }
  restoring_ = false;
  return gameScreen->restoreFromStash(*stash);
}

void Game::createTargetScreen() {
  Speaker::stopAll(true);
  shakeStartTime = 0;
  set_x(basePos.x);
  set_y(basePos.y);
  if (gameScreen) {
    Tweener::stopAll();
    const ScreenPtr leaving = gameScreen;
    gameScreen.reset();
    if (leaving->get_parent() == this) removeChild(*leaving);
    leaving->disposeGameScreen();
  }
  // Nothing is collected here: the old screen's memory went with its last
  // reference above.
  Speaker::ignoreNonLoopingPlaysThisFrame();
  if (targetScreenName == "title") {
    day.reset();
    endId.reset();
  }
  if (needsDay(targetScreenName) && !day) {
    day = data::Days::getDay(currentDayId());
    if (!day) {
      // No row of the day table for "Game/Day": the story has no such day
      // to show.
      Trace::userError("There is no day " + std::to_string(currentDayId()) + " for the " + targetScreenName +
                       " screen; showing the title");
      targetScreenName = "title";
    }
  }
  ScreenPtr made = makeScreen(targetScreenName);
  // Starting a day (not resuming one) counts it.
  if (targetScreenName == "day" && day && !restoring_) day->enter();
  gameScreen = made;
  screenName = targetScreenName;
  ++screensBuilt_;
  music->play(gameScreen->songId);
  addChildAt(gameScreen, 0);
}

void Game::advanceToNextDay() {
  GameState& state = *GameState::instance;
  state.set_dayId(state.get_dayId() + 1);
  data::Names::save();
  try {
    state.save();
  } catch (const std::exception& e) {
    // The day goes on; the player keeps the previous save point.
    Trace::userError(std::string("Could not save the game: ") + e.what());
  }
  day = data::Days::getDay(state.get_dayId());
  fadeToScreen("news");
}

void Game::fadeToEnd(const std::string& id) {
  endId = id;
  fadeToScreen("end");
}

void Game::fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run) {
  day = data::Days::getEndlessDay(run);
  fadeToScreen("day");
}

// A run of the endless mode would end here (forced) from its day and show
// the endless screen itself; this build's endless run has no end yet, so
// every way leads to the title.
void Game::fadeToMainMenu() { fadeToScreen("title"); }

void Game::flashToTitle(double duration) {
  stater.go("flashing");
  flashDuration = duration;
  targetScreenName = "title";
}

void Game::skipToDay(int32_t dayNumber, bool reload) {
  GameState& state = *GameState::instance;
  if (reload) {
    try {
      state.load();
    } catch (const std::exception& e) {
      Trace::userError(std::string("Could not reload the game: ") + e.what());
    }
  }
  state.set_dayId(dayNumber);
  day = data::Days::getDay(dayNumber);
  fadeToScreen("news");
}

void Game::skipToNight(int32_t dayNumber) {
  GameState::instance->set_dayId(dayNumber);
  day = data::Days::getDay(dayNumber);
  fadeToScreen("night");
}

void Game::testTraveler(const std::string& travelerId, bool clear) {
  GameState& state = *GameState::instance;
  if (clear) state.clear();
  const int32_t n = data::Days::getDayIdForTravelerId(travelerId).value_or(data::Days::kMaxDays);
  state.set_dayId(n);
  day = data::Days::getDay(n);
  if (!day) {
    Trace::userError("There is no day " + std::to_string(n) + " to test " + travelerId + " on");
    return;
  }
  if (travelerId == "TIME_BOMBER") {
    day->makeTravelerTest({"TIME_BOMBER", "PRISON_GUARD_BOMB"});
  } else {
    day->makeTravelerTest({travelerId});
  }
  fadeToScreen("day");
}

// --- running and errors -------------------------------------------------------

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

bool Game::softwareRendererIsActive() { return softwareRendering(); }

std::pair<int32_t, int32_t> Game::parseGlVersion(const std::string& version) {
  const std::string first = version.substr(0, version.find(' '));
  const auto leading = [](const std::string& piece) {
    int32_t value = 0;
    for (const char c : piece) {
      if (c < '0' || c > '9') break;
      value = value * 10 + (c - '0');
      if (value > 100000) break;
    }
    return value;
  };
  const size_t dot = first.find('.');
  const std::string majorText = first.substr(0, dot);
  const std::string rest = dot == std::string::npos ? "" : first.substr(dot + 1);
  const std::string minorText = rest.substr(0, rest.find('.'));
  return {leading(majorText), leading(minorText)};
}

bool Game::glVersionTooOld(const std::string& version) {
  const auto [major, minor] = parseGlVersion(version);
  return major < 2 && minor < 4;
}

std::string Game::renderingErrorMessage(const kit::App::RendererInfo& info) {
  return "\"checkpoint\" needs a way to draw its window: no renderer could be made.\n"
         "Please update your video card drivers or run the game in software rendering mode "
         "(the \"softren\" switch, or <softwarerendering>true</softwarerendering> in boot.xml).\n\n"
         "Detected: " +
         (info.driver.empty() ? std::string("none") : info.driver) + " / " + info.vendor + " / " +
         info.renderer + " / " + info.version;
}

void Game::verifyRenderer(const kit::App::RendererInfo& info) {
  if (info.software) {
    std::printf("Renderer: Software (%s)\n", info.driver.c_str());
    std::fflush(stdout);
    return;
  }
  if (info.driver.empty()) {
    const std::string message = renderingErrorMessage(info);
    MessageBox::show("Rendering Error", message);
    throw std::runtime_error(message);
  }
  if (info.version.empty()) {
    std::printf("Renderer: %s\n", info.driver.c_str());
  } else {
    std::printf("Renderer: OpenGL (%s // %s // %s)\n", info.vendor.c_str(), info.renderer.c_str(),
                info.version.c_str());
    // SDL made the renderer and it presents, so an old driver is only a
    // warning: software rendering is the way out if the picture is wrong.
    if (glVersionTooOld(info.version)) {
      std::fprintf(stderr,
                   "checkpoint: OpenGL %s is older than 1.4; if the picture is wrong, run with "
                   "\"softren\" for software rendering\n",
                   info.version.c_str());
    }
  }
  std::fflush(stdout);
}

// --- end --------------------------------------------------------------------

void Game::dispose() {
  if (disposed_) return;
  disposed_ = true;
  for (auto& handle : stageListeners_) handle.remove();
  stageListeners_.clear();
  addedHandle_.remove();
  stater.dispose();
  if (pauseScreen) {
    pauseScreen->disposeGameScreen();
    pauseScreen.reset();
  }
  if (gameScreen) {
    gameScreen->disposeGameScreen();
    gameScreen.reset();
  }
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
  if (instance == this) instance = nullptr;
}

void Game::reset() {
  instance = nullptr;
  ScreenSettings::setResMult(2);
  kPixelWidth = 0;
  kPixelHeight = 0;
  stashSoakIds.clear();
  softwareRendering() = false;
}
