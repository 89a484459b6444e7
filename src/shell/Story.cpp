/*
 * Keeps the story's current day and ending and moves the game between screens. The jumps share one
 * pattern: set the day number in the game state where it applies, build the matching day, then ask
 * the host to fade to a screen. The day or ending is put in place before the fade is requested,
 * and prepareScreen() only fills in a day when none is held. Apart from currentDayId() and the
 * direct path of jumpToDay(), code that touches the game state expects one to exist. Test
 * scenarios come back into the same jumps through a small adapter.
 */
#include "shell/Story.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "core/Trace.h"
#include "data/Days.h"
#include "data/Names.h"
#include "data/TestScenarios.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "shell/screen/Screens.h"

int32_t Story::currentDayId() { return GameState::instance ? GameState::instance->get_dayId() : 1; }

void Story::reportMissingScreen(const std::string& name) {
  Trace::userError("This build has no " + name + " screen; showing the title");
  // Held until takeNotice() fetches it; a second report before then replaces the first.
  notice_ = Lang::repl.get("story_screen_missing").get(name);
}

std::optional<std::string> Story::takeNotice() {
  std::optional<std::string> told;
  // Swapping with an empty value hands the text over and clears the member in one step, so the
  // next call returns none.
  told.swap(notice_);
  return told;
}

// The name is changed in place, so the caller must build the screen it holds afterwards, not the
// one it asked for.
void Story::prepareScreen(std::string& name) {
  if (name == "title") {
    day_.reset();
    ending_.reset();
  }
  // A day already held is kept, which lets an endless day or a test day reach its screen without
  // being replaced by the one for "Game/Day".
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

// Both parts are replaced together, even by none, so no ending from the old point stays beside the
// new day.
void Story::moveTo(Point point) {
  day_ = std::move(point.day);
  ending_ = std::move(point.ending);
}

void Story::advanceToNextDay() {
  GameState& state = *GameState::instance;
  // Raised before the save, so the save point belongs to the new day: finishing day 3 stores 4.
  state.set_dayId(state.get_dayId() + 1);
  data::Names::save();
  try {
    state.save();
  } catch (const std::exception& e) {
    // The day goes on; the player keeps the previous save point.
    Trace::userError(std::string("Could not save the game: ") + e.what());
  }
  // May be null past the end of the table; prepareScreen() then looks once more and falls back to
  // the title.
  day_ = DayTables::getDay(state.get_dayId());
  host_.fadeToScreen("news");
}

void Story::fadeToEnd(const std::string& id) {
  ending_ = id;
  host_.fadeToScreen("end");
}

void Story::fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run) {
  // The day number in the game state is left alone. Without this assignment prepareScreen() could
  // build the story's day instead of the run's.
  day_ = DayTables::getEndlessDay(run);
  host_.fadeToScreen("day");
}

// The reload comes before the number is set, so that the requested day stands over whatever the
// stored game holds. A failed reload is logged and the jump still goes ahead.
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
  // Clearing has to come before set_dayId(), or the chosen number would be lost with the rest.
  if (clear) state.clear();
  // An explicit day wins, even one that does not list the entrant.
  const int32_t n =
      onDay ? *onDay : data::Days::getDayIdForTravelerId(travelerId).value_or(data::Days::kMaxDays);
  state.set_dayId(n);
  day_ = DayTables::getDay(n);
  // Stops before any fade, so the current screen stays, though "Game/Day" and day_ have already
  // changed.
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
    // Passes false so the game in memory is kept rather than read back from the save.
    return;
  }
  // No morning paper in this build: straight to the day.
  if (GameState::instance) GameState::instance->set_dayId(dayNumber);
  day_ = DayTables::getDay(dayNumber);
  host_.fadeToScreen("day");
}

// --- the test scenarios -------------------------------------------------------

namespace {

// The story's jumps, for the test scenarios.
class StoryJumps : public data::ScenarioJumps {
 public:
  // Holds only a reference, so the story must outlive the adapter; playScenario() registers one
  // just before a run and withdraws it once the run returns.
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

bool Story::playScenario(const std::string& id) {
  std::vector<std::string> ids;
  try {
    ids = data::TestScenarios::getScenarioIds();
  } catch (const std::exception& e) {
    Trace::userError(std::string("The test scenarios could not be read: ") + e.what());
    return false;
  }
  // The id is checked first, so an unknown one returns false with the story untouched.
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
    Trace::userError("There is no test scenario \"" + id + "\"");
    return false;
  }
  // The scenario reaches this story through the registered jumps, so they must be in place before
  // run().
  data::TestScenarios::setJumps(std::make_shared<StoryJumps>(*this));
  data::TestScenarios::run(id);
  data::TestScenarios::setJumps(nullptr);
  return true;
}
