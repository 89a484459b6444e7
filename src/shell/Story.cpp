#include "shell/Story.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "core/Random.h"
#include "core/Trace.h"
#include "data/Days.h"
#include "data/Names.h"
#include "data/TestScenarios.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/StashedGame.h"
#include "shell/Options.h"
#include "shell/screen/Screens.h"

int32_t Story::currentDayId() { return GameState::instance ? GameState::instance->get_dayId() : 1; }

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
    day_.reset();
    ending_.reset();
  }
  if (screen::Screens::needsDay(name) && !day_) {
    day_ = DayTables::getDay(currentDayId());
    if (!day_) {
      // No row of the day table for "Game/Day": the story has no such day
      // to show.
      Trace::userError("There is no day " + std::to_string(currentDayId()) + " for the " + name +
                       " screen; showing the title");
      name = "title";
    }
  }
}

void Story::returnTo(Point point) {
  day_ = std::move(point.day);
  ending_ = std::move(point.ending);
}

bool Story::resume(const stash::StashedGame& stash) {
  if (stash.screen == stash::Screen::END) ending_ = stash.endId;
  day_ = DayTables::getDay(currentDayId());
  // The day and the night resume the day of "Game/Day", and only when the
  // snapshot's day is that one.
  if (stash.screen != stash::Screen::END && !day_) return false;
  return !stash.day || (day_ && day_->restoreFromStash(*stash.day));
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
  day_ = DayTables::getDay(state.get_dayId());
  host_.fadeToScreen("news");
}

void Story::fadeToEnd(const std::string& id) {
  ending_ = id;
  host_.fadeToScreen("end");
}

void Story::fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run) {
  day_ = DayTables::getEndlessDay(run);
  host_.fadeToScreen("day");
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
  day_ = DayTables::getDay(dayNumber);
  host_.fadeToScreen("news");
}

void Story::skipToNight(int32_t dayNumber) {
  GameState::instance->set_dayId(dayNumber);
  day_ = DayTables::getDay(dayNumber);
  host_.fadeToScreen("night");
}

void Story::testTraveler(const std::string& travelerId, bool clear, std::optional<int32_t> onDay) {
  GameState& state = *GameState::instance;
  if (clear) state.clear();
  const int32_t n =
      onDay ? *onDay : data::Days::getDayIdForTravelerId(travelerId).value_or(data::Days::kMaxDays);
  state.set_dayId(n);
  day_ = DayTables::getDay(n);
  if (!day_) {
    Trace::userError("There is no day " + std::to_string(n) + " to test " + travelerId + " on");
    return;
  }
  if (travelerId == "TIME_BOMBER") {
    day_->makeTravelerTest({"TIME_BOMBER", "PRISON_GUARD_BOMB"});
  } else {
    day_->makeTravelerTest({travelerId});
  }
  host_.fadeToScreen("day");
}

void Story::jumpToDay(int32_t dayNumber) {
  if (host_.hasScreen("news")) {
    skipToDay(dayNumber, false);
    return;
  }
  // No morning paper in this build: straight to the day.
  if (GameState::instance) GameState::instance->set_dayId(dayNumber);
  day_ = DayTables::getDay(dayNumber);
  host_.fadeToScreen("day");
}

// --- the first screen ---------------------------------------------------------

namespace {

// The story's jumps, for the test scenarios.
class StoryJumps : public data::ScenarioJumps {
 public:
  explicit StoryJumps(Story& story) : story_(story) {}
  void skipToDay(int32_t day, bool reloadSave) override { story_.skipToDay(day, reloadSave); }
  void skipToNight(int32_t day) override { story_.skipToNight(day); }
  void testTraveler(const std::string& travelerId, bool clearGameState,
                    std::optional<int32_t> onDay) override {
    story_.testTraveler(travelerId, clearGameState, onDay);
  }

 private:
  Story& story_;
};

}  // namespace

void Story::begin(const Options& options) {
  if (options.fastBooth) {
    // A development run: the fast test booth on the day asked for (else
    // the game's), from a fresh game; no stored game is resumed.
    host_.useFastBooth(true);
    if (options.fastBoothDay && GameState::instance) GameState::instance->set_dayId(*options.fastBoothDay);
    host_.fadeToScreen("day", true);
    return;
  }
  if (options.soak) {
    // A soak run starts from the title; no stored game is resumed.
    host_.fadeToScreen("title");
    if (options.seed) Random::seed(*options.seed);
    host_.startSoak(*options.soak, options.headless);
    return;
  }
  if (options.scenario && startScenario(*options.scenario)) return;
  resumeOrStart();
}

bool Story::startScenario(const std::string& id) {
  std::vector<std::string> ids;
  try {
    ids = data::TestScenarios::getScenarioIds();
  } catch (const std::exception& e) {
    Trace::userError(std::string("The test scenarios could not be read: ") + e.what());
    return false;
  }
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
    Trace::userError("There is no test scenario \"" + id + "\"");
    return false;
  }
  data::TestScenarios::setJumps(std::make_shared<StoryJumps>(*this));
  data::TestScenarios::run(id);
  data::TestScenarios::setJumps(nullptr);
  return true;
}

void Story::resumeOrStart() {
  // The save folder is tidied before the first screen, so that what it
  // mended is told there.
  save::SaveManager::startUpOnce();
  const std::shared_ptr<stash::StashedGame> stash = save::SaveManager::getStashedGame();
  if (stash) {
    bool resumed = false;
    std::string why;
    try {
      resumed = host_.resume(stash);
    } catch (const std::exception& e) {
      // A stored game that cannot be built again is dropped: the player
      // gets the title, not an error box at every start.
      why = e.what();
    }
    if (resumed) return;
    // Kept for the player (and a developer) to look at, and told.
    save::SaveManager::keepStashAside(why.empty() ? std::string("this game cannot show its screen or day")
                                                  : why);
  }
  // Deletes the dropped snapshot, and shows the title in place of whatever
  // a failed restore left for this frame.
  host_.fadeToScreen(host_.firstScreenName(), true);
}
