#include "shell/GameSnapshots.h"

#include <exception>
#include <optional>
#include <string>

#include "core/Trace.h"
#include "data/Names.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedGame.h"
#include "shell/Story.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"
#include "shell/screen/Screens.h"

void GameSnapshots::storeForChangeTo(const std::string& name) {
  const std::optional<stash::Screen> stored = screen::Screens::storedOnArrival(name);
  if (!stored) {
    deleteStashedGame();
    return;
  }
  switch (*stored) {
    case stash::Screen::DAY:
      makeDayStash();
      break;
    case stash::Screen::NIGHT:
      makeNightStash();
      break;
    case stash::Screen::END:
      makeEndStash();
      break;
  }
}

void GameSnapshots::makeDayStash() {
  const std::shared_ptr<Day>& day = story_.day();
  const auto& screen = screens_.gameScreen();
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
  if (!story_.day()) return;
  auto stash = std::make_shared<stash::StashedGame>(stash::Screen::NIGHT);
  stash->day = story_.day()->makeStash();
  stash->gameStateFacts = GameState::instance->facts->clone();
  saveStashedGame(stash);
}

void GameSnapshots::makeEndStash() {
  if (!story_.ending()) return;
  auto stash = std::make_shared<stash::StashedGame>(stash::Screen::END);
  stash->endId = story_.ending();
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
  if (stash && restoreAfterStore && restoreAfterStore(*stash)) soakWantRestoreFromStash_ = true;
}

void GameSnapshots::deleteStashedGame() { save::SaveManager::deleteStashedGame(); }

void GameSnapshots::stepSoak() {
  if (!soakWantRestoreFromStash_) return;
  soakWantRestoreFromStash_ = false;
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
  const std::shared_ptr<booth::FactSet> facts = state.facts;
  const double playtime = state.playtimeAccumulator;
  const Story::Point story = story_.point();
  const std::string target = screens_.targetScreenName();
  const auto undo = [&] {
    state.facts = facts;
    state.playtimeAccumulator = playtime;
    story_.moveTo(story);
    screens_.setTargetScreenName(target);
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

bool GameSnapshots::resumeStoredGame() {
  const std::shared_ptr<stash::StashedGame> stash = save::SaveManager::getStashedGame();
  if (!stash) return false;
  bool resumed = false;
  std::string why;
  try {
    resumed = restoreFromStash(stash);
  } catch (const std::exception& e) {
    // A stored game that cannot be built again is dropped: the player
    // gets the title, not an error box at every start.
    why = e.what();
  }
  if (resumed) return true;
  // Kept for the player (and a developer) to look at, and told.
  save::SaveManager::keepStashAside(why.empty() ? std::string("this game cannot show its screen or day")
                                                : why);
  return false;
}

std::optional<Story::Point> GameSnapshots::storyOf(const stash::StashedGame& stash) const {
  Story::Point point = story_.point();
  if (stash.screen == stash::Screen::END) point.ending = stash.endId;
  point.day = DayTables::getDay(Story::currentDayId());
  // The day and the night resume the day of "Game/Day", and only when the
  // snapshot's day is that one.
  if (stash.screen != stash::Screen::END && !point.day) return std::nullopt;
  if (stash.day && !(point.day && point.day->restoreFromStash(*stash.day))) return std::nullopt;
  return point;
}

bool GameSnapshots::resume(const stash::StashedGame& stash, const std::string& name) {
  GameState::instance->restoreFromStash(*stash.gameStateFacts);
  screens_.setTargetScreenName(name);
  const std::optional<Story::Point> story = storyOf(stash);
  if (!story) return false;
  story_.moveTo(*story);
  screens_.cutInTarget();
  return screens_.gameScreen()->restoreFromStash(stash);
}
