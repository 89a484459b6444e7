#include "shell/GameSnapshots.h"

#include <optional>
#include <string>

#include "core/Trace.h"
#include "data/Names.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/StashedDay.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedGame.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"
#include "shell/screen/Screens.h"

void GameSnapshots::makeDayStash() {
  const std::shared_ptr<Day>& day = game_.storyDay();
  const auto& screen = screens_.gameScreen;
  if (!day || !screen || !day->get_canStash()) return;
  // Only the day screen has scenes to store.
  std::shared_ptr<stash::StashedDayScreen> scenes = screen->makeStash();
  if (!scenes) return;
  auto stash = std::make_shared<stash::StashedGame>(stash::Screen::DAY);
  stash->day = day->makeStash();
  stash->dayScreen = std::move(scenes);
  stash->gameStateFacts = GameState::instance->facts->clone();
  saveStashedGame(stash);
}

void GameSnapshots::makeNightStash() {
  if (!game_.storyDay()) return;
  auto stash = std::make_shared<stash::StashedGame>(stash::Screen::NIGHT);
  stash->day = game_.storyDay()->makeStash();
  stash->gameStateFacts = GameState::instance->facts->clone();
  saveStashedGame(stash);
}

void GameSnapshots::makeEndStash() {
  if (!game_.storyEnding()) return;
  auto stash = std::make_shared<stash::StashedGame>(stash::Screen::END);
  stash->endId = game_.storyEnding();
  stash->gameStateFacts = GameState::instance->facts->clone();
  saveStashedGame(stash);
}

void GameSnapshots::saveStashedGame(const std::shared_ptr<stash::StashedGame>& stash) {
  // The name pools go on from here when this point is resumed.
  data::Names::save();
  std::string error;
  if (!save::SaveManager::setStashedGame(stash, &error)) {
    // The game goes on; only a resume after a quit would miss this point.
    Trace::userError("The game in progress was not stored: " + error);
  }
  if (stash && restoreAfterStore && restoreAfterStore(*stash)) soakWantRestoreFromStash = true;
}

void GameSnapshots::deleteStashedGame() { save::SaveManager::deleteStashedGame(); }

void GameSnapshots::stepSoak() {
  if (!soakWantRestoreFromStash) return;
  soakWantRestoreFromStash = false;
  restoreFromStash(save::SaveManager::getStashedGame());
}

bool GameSnapshots::restoreFromStash(const std::shared_ptr<stash::StashedGame>& stash) {
  if (!stash) return false;
  const std::string name = screen::Screens::forSnapshot(stash->screen);
  // A snapshot of a screen this game cannot build is no game to resume.
  if (!game_.hasScreen(name) || !GameState::instance) return false;

  // What a resume changes, put back when it fails at any step after the
  // facts were taken back: the game as it was before it began.
  GameState& state = *GameState::instance;
  screen::ScreenManager& screens = screens_;
  const std::shared_ptr<booth::FactSet> facts = state.facts;
  const double playtime = state.playtimeAccumulator;
  const std::shared_ptr<Day> day = game_.storyDay();
  const std::optional<std::string> endId = game_.storyEnding();
  const std::string target = screens.targetScreenName;
  const auto undo = [&] {
    state.facts = facts;
    state.playtimeAccumulator = playtime;
    game_.storyDay() = day;
    game_.storyEnding() = endId;
    screens.targetScreenName = target;
    // The pools deal on from their stored places again, as before the
    // resumed day could draw from them.
    data::Names::reset();
  };
  bool resumed = false;
  try {
    resumed = resume(*stash, name);
  } catch (...) {
    undo();
    throw;
  }
  if (!resumed) undo();
  return resumed;
}

bool GameSnapshots::resume(const stash::StashedGame& stash, const std::string& name) {
  GameState::instance->restoreFromStash(*stash.gameStateFacts);
  screen::ScreenManager& screens = screens_;
  screens.targetScreenName = name;
  if (stash.screen == stash::Screen::END) game_.storyEnding() = stash.endId;
  std::shared_ptr<Day>& day = game_.storyDay();
  day = DayTables::getDay(GameState::instance->get_dayId());
  // The day and the night resume the day of "Game/Day", and only when the
  // snapshot's day is that one.
  if (stash.screen != stash::Screen::END && !day) return false;
  if (stash.day && (!day || !day->restoreFromStash(*stash.day))) return false;
  screens.cutInTarget();
  return screens.gameScreen->restoreFromStash(stash);
}
