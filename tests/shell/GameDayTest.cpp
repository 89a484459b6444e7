// The game object with the day: the day, night and news screens get the
// game's day, a started day counts in the statistics, the night and the day
// between entrants are stored and resumed, and the development jumps.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calendar/Gregorian.h"
#include "data/Days.h"
#include "devtools/Soaker.h"
#include "entrants/Day.h"
#include "entrants/TravelerName.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"
#include "facts/GameState.h"
#include "kit/Files.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/RerivItate.h"
#include "persistence/stash/StashedBooth.h"
#include "persistence/stash/StashedBorder.h"
#include "persistence/stash/StashedDay.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedEngine.h"
#include "persistence/stash/StashedEnv.h"
#include "persistence/stash/StashedGame.h"
#include "shell/GameFixture.h"

using save::SaveManager;
using stash::Screen;
using Strings = std::vector<std::string>;

namespace {

class GameDayTest : public GameTest {
 protected:
  int32_t dayFact() const { return GameState::instance->facts->getValueInt("Game/Day"); }
  int32_t dayStat() const { return GameState::instance->facts->getValueInt("Game/Stat/Day"); }

  // Changes to the screen at once and builds it.
  void goTo(const std::string& name) {
    game->fadeToScreen(name, true);
    game->step();
  }

  static std::shared_ptr<stash::StashedDayScreen> scenes(double pan) {
    auto s = std::make_shared<stash::StashedDayScreen>();
    s->booth = std::make_shared<stash::StashedBooth>();
    s->booth->time = 40;
    s->border = std::make_shared<stash::StashedBorder>();
    s->border->borderPan = pan;
    return s;
  }
};

// Screens of the day get the day of "Game/Day"; the title lets it go;
// starting a day raises the "Day" statistic, looking at one does not.
TEST_F(GameDayTest, TheScreensOfADayGetTheDayOfTheGame) {
  startGame();
  EXPECT_EQ(game->currentDay(), nullptr);
  GameState::instance->set_dayId(3);
  goTo("news");
  ASSERT_NE(game->currentDay(), nullptr);
  EXPECT_EQ(game->currentDay()->id, 3);
  EXPECT_EQ(dayStat(), 0);
  const Day* news = game->currentDay().get();
  goTo("day");
  EXPECT_EQ(game->currentDay().get(), news) << "the same day goes on";
  EXPECT_EQ(dayStat(), 3);
  goTo("title");
  EXPECT_EQ(game->currentDay(), nullptr);
}

// A day, night or news screen for a day the table lacks shows the title.
TEST_F(GameDayTest, ADayTheTableLacksGivesTheTitle) {
  startGame();
  GameState::instance->set_dayId(500);
  testing::internal::CaptureStdout();
  goTo("night");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_EQ(game->currentDay(), nullptr);
  EXPECT_NE(out.find("There is no day 500 for the night screen"), std::string::npos) << out;
}

// The next day: one more in "Game/Day", a save point before the fade, the
// new day, then the news.
TEST_F(GameDayTest, AdvancingSavesBeforeTheFadeAndMakesTheNextDay) {
  startGame();
  GameState::instance->set_dayId(4);
  goTo("night");
  EXPECT_EQ(SaveManager::getLatestId(), "NEW");
  // Saves are dated to the millisecond, and on a tie the list's first line
  // stays the latest: let the clock move past the list's own date.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  game->story().advanceToNextDay();
  EXPECT_EQ(dayFact(), 5);
  EXPECT_NE(SaveManager::getLatestId(), "NEW");
  EXPECT_EQ(GameState::instance->saveId, SaveManager::getLatestId());
  EXPECT_EQ(game->currentDay()->id, 5);
  EXPECT_TRUE(game->screens().stater().isInState("off"));
  EXPECT_EQ(game->screens().targetScreenName(), "news");
  game->step(90);
  EXPECT_EQ(game->screens().screenName(), "news");
}

// On the way to the night the day's run state and the facts are stored;
// resumed at start-up, the same day comes back with its counters and the
// night screen is restored from it.
TEST_F(GameDayTest, TheNightIsStoredAndResumedWithItsDay) {
  startGame();
  GameState::instance->set_dayId(2);
  goTo("day");
  game->currentDay()->numMadeTravelers = 6;
  game->currentDay()->numProcessedTravelersPaid = 5;
  game->currentDay()->bribeMoney = 20;
  game->fadeToScreen("night");
  const auto written = SaveManager::getStashedGame();
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->screen, Screen::NIGHT);
  EXPECT_EQ(written->getSoakId(), "night-2");
  EXPECT_EQ(written->day->numProcessedTravelersPaid, 5);

  restartGame();
  EXPECT_EQ(game->screens().screenName(), "night");
  EXPECT_EQ(takeLog(), (Strings{"night new", "night restore"}));
  ASSERT_NE(game->currentDay(), nullptr);
  EXPECT_EQ(game->currentDay()->id, 2);
  EXPECT_EQ(game->currentDay()->numMadeTravelers, 6);
  EXPECT_EQ(game->currentDay()->numProcessedTravelersPaid, 5);
  EXPECT_EQ(game->currentDay()->bribeMoney, 20);
  EXPECT_EQ(dayFact(), 2);
}

// A snapshot whose day is not the day of its facts is dropped.
TEST_F(GameDayTest, ASnapshotOfAnotherDayIsDropped) {
  startGame();
  GameState::instance->set_dayId(2);
  goTo("day");
  game->fadeToScreen("night");
  auto stored = SaveManager::getStashedGame();
  ASSERT_NE(stored, nullptr);
  stored->day->id = 3;
  ASSERT_TRUE(SaveManager::setStashedGame(stored));

  restartGame();
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_EQ(takeLog(), (Strings{"title new"}));
  EXPECT_FALSE(save::SaveDir::get("stash").has_value());
}

// Between two entrants the day screen's scenes are stored with the day,
// once the day allows it; the resumed day screen gets them back and the
// resumed day is not counted again.
TEST_F(GameDayTest, TheDayScreenIsStoredBetweenEntrantsAndResumed) {
  startGame();
  GameState::instance->set_dayId(2);
  goTo("day");
  current().scenes = scenes(77);
  game->storeDay();
  EXPECT_FALSE(save::SaveDir::get("stash").has_value()) << "no entrant made yet";
  game->currentDay()->numMadeTravelers = 1;
  game->storeDay();
  auto written = SaveManager::getStashedGame();
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->screen, Screen::DAY);
  EXPECT_EQ(written->getSoakId(), "day-2-1");
  // Another screen has no scenes: nothing is written.
  save::SaveManager::deleteStashedGame();
  goTo("news");
  game->storeDay();
  EXPECT_FALSE(save::SaveDir::get("stash").has_value());
  ASSERT_TRUE(SaveManager::setStashedGame(written));

  restartGame();
  EXPECT_EQ(game->screens().screenName(), "day");
  EXPECT_EQ(takeLog(), (Strings{"day new", "day restore"}));
  ASSERT_NE(last->restoredScenes, nullptr);
  EXPECT_EQ(last->restoredScenes->border->borderPan, 77);
  EXPECT_EQ(last->restoredScenes->booth->time, 40);
  EXPECT_EQ(game->currentDay()->numMadeTravelers, 1);
  EXPECT_EQ(dayStat(), 2) << "from the stored facts, not counted again";
  EXPECT_NE(last->unstashOverlay, nullptr);
}

// The development jumps set "Game/Day" and its day.
TEST_F(GameDayTest, TheJumpsSetTheDay) {
  startGame();
  game->story().skipToNight(3);
  EXPECT_EQ(dayFact(), 3);
  EXPECT_EQ(game->currentDay()->id, 3);
  EXPECT_EQ(game->screens().targetScreenName(), "night");
  game->step(90);
  game->story().skipToDay(5, false);
  EXPECT_EQ(dayFact(), 5);
  EXPECT_EQ(game->currentDay()->id, 5);
  EXPECT_EQ(game->screens().targetScreenName(), "news");
}

// One entrant on the first day that lists it; the time bomber brings the
// prison guard; an entrant no day lists goes to day 100, which the story
// lacks.
TEST_F(GameDayTest, TestingAnEntrantPlaysItAloneOnItsDay) {
  startGame();
  GameState::instance->facts->setValueText("Game/Something", "kept");
  game->story().testTraveler("JOURNALIST_ROE", true);
  EXPECT_EQ(dayFact(), 1);
  EXPECT_FALSE(GameState::instance->facts->has("Game/Something"));
  ASSERT_NE(game->currentDay(), nullptr);
  EXPECT_TRUE(game->currentDay()->testingTraveler);
  EXPECT_EQ(game->currentDay()->travelerIds, (Strings{"JOURNALIST_ROE"}));
  EXPECT_EQ(game->screens().targetScreenName(), "day");
  game->step(90);
  EXPECT_EQ(game->screens().screenName(), "day");

  // On a day of its own when one is given (Roe comes again on day 7).
  game->story().testTraveler("JOURNALIST_ROE", false, 7);
  EXPECT_EQ(dayFact(), 7);
  EXPECT_EQ(game->currentDay()->id, 7);
  EXPECT_EQ(game->currentDay()->travelerIds, (Strings{"JOURNALIST_ROE"}));
  game->step(90);

  // Our table with the bomber on day 2.
  std::string table = kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/assets/data/Days.csv");
  const std::string day2 = "\",JOURNALIST_ROE,";
  ASSERT_NE(table.find(day2), std::string::npos);
  table.replace(table.find(day2), day2.size(), "\",TIME_BOMBER,");
  data::Days::loadTexts(table,
                        kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/assets/data/Endless.csv"));
  game->story().testTraveler("TIME_BOMBER");
  EXPECT_EQ(game->currentDay()->id, 2);
  EXPECT_EQ(game->currentDay()->travelerIds, (Strings{"TIME_BOMBER", "PRISON_GUARD_BOMB"}));

  game->step(90);
  testing::internal::CaptureStdout();
  game->story().testTraveler("NOBODY_AT_ALL");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(dayFact(), 100);
  EXPECT_NE(out.find("There is no day 100 to test NOBODY_AT_ALL on"), std::string::npos) << out;
  EXPECT_EQ(game->screens().screenName(), "day");
}

// While a soak run tests snapshots, a night is read back and restored once.
TEST_F(GameDayTest, ASoakRunRestoresTheNightOnce) {
  startGame();
  GameState::instance->set_dayId(2);
  goTo("day");
  Soaker::start(game, "stash-test");
  Soaker::testStash = true;
  game->fadeToScreen("night");
  EXPECT_EQ(Soaker::restoredStashes(), (Strings{"night-2"}));
  takeLog();
  game->step();
  EXPECT_EQ(game->screens().screenName(), "night");
  EXPECT_EQ(takeLog(), (Strings{"day dispose", "night new", "night restore"}));
}

// A day snapshot made of the game's real records (the day's, the rules
// environment's with a name and a date among its facts, the engine's) goes
// through the store and comes back whole.
TEST_F(GameDayTest, AWholeDaySnapshotOfTheRealRecordsReadsBack) {
  startGame();
  GameState::instance->set_dayId(2);
  goTo("day");
  game->currentDay()->numMadeTravelers = 3;
  auto env = std::make_shared<stash::StashedEnv>();
  env->facts = std::make_shared<booth::FactSet>();
  env->facts->set("Passport/Name",
                  booth::FactValue::makeName("Kesto, Ivan",
                                             std::make_shared<booth::TravelerName>(true, "Ivan", "Kesto")));
  auto date = std::make_shared<altdate::Gregorian>();
  date->set(false, nullptr, 1982, 10, 25);
  env->facts->set("Passport/Expiry", booth::FactValue::makeDate("1982.11.25", date));
  env->dayPaperIds = {"Bulletin"};
  env->dayId = 2;
  auto engine = std::make_shared<stash::StashedEngine>();
  engine->numTravelers = 3;
  engine->env = env;
  auto screenRecord = scenes(12.5);
  screenRecord->booth->engine = engine;
  auto paper = std::make_shared<stash::RerivItate>();
  paper->id = "Passport";
  paper->pos = kit::Point(200, 150);
  paper->page = 1;
  paper->state = booth::State::NORMAL;
  paper->placement = booth::Placement::INNER;
  screenRecord->booth->rerivItates.push_back(paper);
  current().scenes = screenRecord;
  game->storeDay();

  const auto back = SaveManager::getStashedGame();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->day->id, 2);
  EXPECT_EQ(back->day->numMadeTravelers, 3);
  const auto backEngine = std::dynamic_pointer_cast<stash::StashedEngine>(back->dayScreen->booth->engine);
  ASSERT_NE(backEngine, nullptr);
  EXPECT_EQ(backEngine->numTravelers, 3);
  ASSERT_NE(backEngine->env, nullptr);
  EXPECT_EQ(backEngine->env->dayPaperIds, (Strings{"Bulletin"}));
  EXPECT_EQ(backEngine->env->dayId, 2);
  const auto name = backEngine->env->facts->getValue("Passport/Name");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->name(), nullptr);
  EXPECT_EQ(name->name()->first, "Ivan");
  EXPECT_EQ(name->name()->last, "Kesto");
  const auto expiry = backEngine->env->facts->getValue("Passport/Expiry");
  ASSERT_NE(expiry->date(), nullptr);
  EXPECT_EQ(expiry->date()->year, 1982);
  EXPECT_EQ(expiry->date()->month, 10);
  EXPECT_EQ(expiry->date()->day, 25);
  ASSERT_EQ(back->dayScreen->booth->rerivItates.size(), 1u);
  EXPECT_EQ(back->dayScreen->booth->rerivItates[0]->placement, booth::Placement::INNER);
  EXPECT_EQ(back->dayScreen->border->borderPan, 12.5);
}

}  // namespace
