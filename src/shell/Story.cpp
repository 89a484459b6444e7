#include "shell/Story.h"

#include <exception>

#include "core/Trace.h"
#include "data/Days.h"
#include "data/Names.h"
#include "entrants/Day.h"
#include "entrants/GameState.h"
#include "media/Lang.h"
#include "shell/Game.h"

namespace {

// The screens that are built for the game's day.
bool needsDay(const std::string& name) { return name == "day" || name == "night" || name == "news"; }

}  // namespace

int32_t Story::currentDayId() { return GameState::instance ? GameState::instance->get_dayId() : 1; }

bool Story::isStoryScreen(const std::string& name) {
  for (const char* story : {"credit", "day", "end", "endless", "intro", "load", "news", "night"}) {
    if (name == story) return true;
  }
  return false;
}

void Story::reportMissingScreen(const std::string& name) {
  Trace::userError("This build has no " + name + " screen; showing the title");
  notice_ = Lang::repl.get("story_screen_missing").get(name);
}

std::optional<std::string> Story::takeNotice() {
  std::optional<std::string> told;
  told.swap(notice_);
  return told;
}

void Story::prepareScreen(std::string& name) {
  if (name == "title") {
    game_.day.reset();
    game_.endId.reset();
  }
  if (needsDay(name) && !game_.day) {
    game_.day = data::Days::getDay(currentDayId());
    if (!game_.day) {
      // No row of the day table for "Game/Day": the story has no such day
      // to show.
      Trace::userError("There is no day " + std::to_string(currentDayId()) + " for the " + name +
                       " screen; showing the title");
      name = "title";
    }
  }
}

void Story::advanceToNextDay() {
  GameState& state = *GameState::instance;
  state.set_dayId(state.get_dayId() + 1);
  data::Names::save();
  try {
    state.save();
  } catch (const std::exception& e) {
    // The day goes on; the player keeps the previous save point.
    Trace::userError(std::string("Could not save the game: ") + e.what());
  }
  game_.day = data::Days::getDay(state.get_dayId());
  game_.fadeToScreen("news");
}

void Story::fadeToEnd(const std::string& id) {
  game_.endId = id;
  game_.fadeToScreen("end");
}

void Story::fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run) {
  game_.day = data::Days::getEndlessDay(run);
  game_.fadeToScreen("day");
}

void Story::skipToDay(int32_t dayNumber, bool reload) {
  GameState& state = *GameState::instance;
  if (reload) {
    try {
      state.load();
    } catch (const std::exception& e) {
      Trace::userError(std::string("Could not reload the game: ") + e.what());
    }
  }
  state.set_dayId(dayNumber);
  game_.day = data::Days::getDay(dayNumber);
  game_.fadeToScreen("news");
}

void Story::skipToNight(int32_t dayNumber) {
  GameState::instance->set_dayId(dayNumber);
  game_.day = data::Days::getDay(dayNumber);
  game_.fadeToScreen("night");
}

void Story::testTraveler(const std::string& travelerId, bool clear) {
  GameState& state = *GameState::instance;
  if (clear) state.clear();
  const int32_t n = data::Days::getDayIdForTravelerId(travelerId).value_or(data::Days::kMaxDays);
  state.set_dayId(n);
  game_.day = data::Days::getDay(n);
  if (!game_.day) {
    Trace::userError("There is no day " + std::to_string(n) + " to test " + travelerId + " on");
    return;
  }
  if (travelerId == "TIME_BOMBER") {
    game_.day->makeTravelerTest({"TIME_BOMBER", "PRISON_GUARD_BOMB"});
  } else {
    game_.day->makeTravelerTest({travelerId});
  }
  game_.fadeToScreen("day");
}
