#include "shell/screen/day/DayScreen.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "booth/Booth.h"
#include "border/Border.h"
#include "core/Trace.h"
#include "entrants/Day.h"
#include "kit/DisplayObjectContainer.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedGame.h"
#include "shell/screen/ScreenHost.h"

namespace screen {

namespace {

// One error for every content problem of the day's booth.
std::string dayScreenContentError(const Day& day, const std::vector<std::string>& problems) {
  std::string text = "The booth of day " + std::to_string(day.id) + " cannot be built:";
  for (const std::string& problem : problems) text += "\n" + problem;
  return text;
}

}  // namespace

DayScreen::DayScreen(ScreenHost& host, std::shared_ptr<Day> d) : GameScreen(host), day(std::move(d)) {
  set_name("dayScreen");
  if (!day) throw std::runtime_error("The day screen needs a day");
  enablePause();
  const std::vector<std::string> problems = booth::Booth::findContentProblems(*day);
  if (!problems.empty()) throw std::runtime_error(dayScreenContentError(*day, problems));
  // The game's own stamp tray (its margin area on the game root) and
  // inspect mode.
  const std::weak_ptr<kit::DisplayObjectContainer> gameRoot = host.root();
  booth = booth::Booth::create(day, booth::Booth::realParts(gameRoot));
  booth->set_name("booth");
  try {
    border = std::make_shared<border::Border>(*day, *booth);
  } catch (...) {
    // The border's own data failed (its paths or atlas): the booth built
    // so far goes too, with its sounds and its state machine.
    booth->dispose();
    booth.reset();
    throw;
  }
  border->set_name("border");
  booth->set_border(border.get());
  bindGame();
  addChild(booth);
  addChild(border);
}

// Unless disposed before, the members go in reverse order: the border
// (which lets go of the booth's callbacks) before the booth.
DayScreen::~DayScreen() = default;

void DayScreen::bindGame() {
  // The host outlives the screen (tests and benchmarks bring their own).
  ScreenHost& host = this->host();
  booth->bindGame({
      .makeDayStash = [&host] { host.storeDay(); },
      .fadeToScreen = [&host](const std::string& name) { host.fadeToScreen(name); },
      .fadeToEnd = [&host](const std::string& endId) { host.fadeToEnd(endId); },
      .flashToTitle = [&host](double duration) { host.flashToTitle(duration); },
      .shake = [&host](double duration, double magnitude) { host.shake(duration, magnitude); },
  });
  border->bindGame({
      .shake = [&host] { host.shake(); },
      .fadeToEnd = [&host](const std::string& endId) { host.fadeToEnd(endId); },
      // The day is over on an attack day: straight to the night, no fade.
      .fadeToNight = [&host] { host.fadeToScreen("night", true); },
      .flashToTitle = [&host](double duration) { host.flashToTitle(duration); },
  });
}

void DayScreen::onEnterFrame() {
  if (!booth || !border) return;
  booth->onEnterFrame();
  border->onEnterFrame();
}

void DayScreen::onKeyDown(kit::KeyboardEvent& event) {
  if (booth) booth->onKeyDown(event);
}

std::shared_ptr<stash::StashedDayScreen> DayScreen::makeStash() {
  if (!booth || !border) return nullptr;
  auto scenes = std::make_shared<stash::StashedDayScreen>();
  scenes->booth = booth->makeStash();
  scenes->border = border->makeStash();
  return scenes;
}

bool DayScreen::restoreFromStash(const stash::StashedGame& stash) {
  if (!stash.dayScreen || !booth || !border) return false;
  const stash::StashedDayScreen& scenes = *stash.dayScreen;
  std::string failed;
  if (!scenes.booth || !booth->restoreFromStash(*scenes.booth)) {
    failed = "booth";
  } else if (!scenes.border || !border->restoreFromStash(*scenes.border)) {
    failed = "border";
  }
  if (!failed.empty()) {
    Trace::userError("The day in progress could not be resumed: its " + failed + " did not fit");
    disposeScenes();
    return false;
  }
  createUnstashOverlay();
  return true;
}

void DayScreen::disposeScenes() {
  if (booth && booth->get_parent() == this) removeChild(*booth);
  if (border && border->get_parent() == this) removeChild(*border);
  // Each scene holds the other; each is released through its own dispose,
  // once: the border drops the booth's callbacks, then the booth goes.
  if (border) border->dispose();
  if (booth) booth->dispose();
  border.reset();
  booth.reset();
}

void DayScreen::disposeGameScreen() {
  disposeUnstashOverlay();
  disposeScenes();
  GameScreen::disposeGameScreen();
}

}  // namespace screen
