// The day screen in the whole game: the booth and the border of the game's
// day in one display list, the game's calls bound, keys to the booth,
// each scene disposed once, and the day kept in the snapshot and resumed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "booth/scene/InspectModeUi.h"
#include "booth/scene/StampBarTray.h"
#include "booth/stamps/StampBar.h"
#include "border/Border.h"
#include "border/RifleButton.h"
#include "core/Random.h"
#include "core/Stater.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Keyboard.h"
#include "kit/Matrix.h"
#include "media/PxTextField.h"
#include "papers/Mark.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/RerivItate.h"
#include "persistence/stash/StashedBooth.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedGame.h"
#include "shell/GameFixture.h"
#include "shell/screen/day/DayScreen.h"
#include "support/DayPlayer.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/UnstashOverlay.h"

namespace {

using Play = DayPlayer::Play;
using referee::Decision;

class DayScreenTest : public GameTest {
 protected:
  // The game's own day screen in place of the fixture's.
  Game::Setup withDay() {
    Game::Setup s = setup();
    s.screens.erase("day");
    return s;
  }
  // The game on the title, then the day screen of that day.
  screen::DayScreen& startDay(int32_t dayNumber = 1) {
    Random::seed(4906);
    startGame(withDay());
    GameState::instance->set_dayId(dayNumber);
    game->fadeToScreen("day");
    game->step(80);
    auto* day = dynamic_cast<screen::DayScreen*>(game->screens().gameScreen().get());
    EXPECT_NE(day, nullptr) << game->screens().screenName();
    return *day;
  }

  // The key of that kind lies still on the desk of that day, and dragged
  // onto its rifle's lock it opens it (and stays in the lock); with a
  // sheet name, the day's screen is drawn there first at twice the size.
  void keyUnlocksItsRifle(int32_t dayNumber, const char* keyId, bool kill, const char* sheet = nullptr) {
    screen::DayScreen& page = startDay(dayNumber);
    DayPlayer player(*game, *app);
    ASSERT_TRUE(player.until([&] { return player.state() == "empty"; }, 60 * 30));
    booth::Paper* key = nullptr;
    for (const auto& paper : page.booth->get_rerivi()) {
      if (paper->def->id == keyId) key = paper.get();
    }
    ASSERT_NE(key, nullptr) << keyId << " is not on the desk of day " << dayNumber;
    ASSERT_TRUE(player.until([&] { return DayPlayer::still(*key); }, 600));
    if (sheet != nullptr) {
      auto picture = kit::BitmapData::create(2 * Layout::current().pixelWidth,
                                             2 * Layout::current().pixelHeight, false, 0xFF000000u);
      const kit::Matrix twice(2, 0, 0, 2, 0, 0);
      picture->draw(page, &twice);
      kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR "/") + sheet, picture->encodePng());
    }
    ASSERT_TRUE(page.border->set_snipingEnabled(true));
    page.booth->goBusyWithBorder();
    border::RifleButton& rifle =
        kill ? page.border->get_killRifleButton() : page.border->get_tranqRifleButton();
    ASSERT_TRUE(player.until([&] { return rifle.get_state() == border::RifleState::LOCKED; }, 120));
    game->step(60);
    const kit::Rectangle lock = rifle.lockNoKeyBitmap->getBounds(nullptr);
    const kit::Point from = DayPlayer::middleOf(*key->deskItem);
    player.drag(from, kit::Point(std::floor(lock.x + lock.width / 2), std::floor(lock.y + lock.height / 2)),
                12);
    EXPECT_TRUE(player.until(
        [&] {
          return rifle.get_state() == border::RifleState::UNLOCKING ||
                 rifle.get_state() == border::RifleState::UNLOCKED;
        },
        120))
        << static_cast<int>(rifle.get_state());
    EXPECT_FALSE(key->deskItem->get_visible()) << "the key stays in the lock";
  }
};

TEST_F(DayScreenTest, BuildsTheBoothBelowTheBorderForTheGamesDay) {
  screen::DayScreen& page = startDay(2);
  ASSERT_TRUE(page.booth);
  ASSERT_TRUE(page.border);
  EXPECT_EQ(page.day, game->currentDay());
  EXPECT_EQ(page.day->id, 2);
  EXPECT_TRUE(page.get_canPause());
  EXPECT_FALSE(page.songId.has_value());
  EXPECT_EQ(page.getChildAt(0).get(), page.booth.get());
  EXPECT_EQ(page.getChildAt(1).get(), page.border.get());
  EXPECT_EQ(&page.border->get_booth(), page.booth.get());
}

// Keys go to the booth (the arrows turn the page of the document under
// the pointer); Escape pauses the game instead, and while paused no key
// reaches the booth; Escape again resumes.
TEST_F(DayScreenTest, KeysReachTheBoothAndEscapePausesTheDay) {
  screen::DayScreen& page = startDay(1);
  DayPlayer player(*game, *app);
  ASSERT_TRUE(player.until([&] { return player.state() == "empty"; }, 60 * 30));
  booth::Paper* rules = nullptr;
  for (const auto& paper : page.booth->get_rerivi()) {
    if (paper->def->id == "Rules") rules = paper.get();
  }
  ASSERT_NE(rules, nullptr);
  ASSERT_TRUE(rules->deskItem->isOnDesk());
  const kit::Point over = DayPlayer::middleOf(rules->deskItem->openPage());
  app->move(over.x, over.y);
  game->step();
  const int32_t first = rules->get_page();
  app->typeKey(kit::Keyboard::RIGHT);
  game->step(30);
  const int32_t second = rules->get_page();
  EXPECT_NE(second, first) << "the arrow turned the page";
  app->typeKey(kit::Keyboard::ESCAPE);
  game->step(5);
  EXPECT_TRUE(game->getPause());
  app->typeKey(kit::Keyboard::LEFT);
  game->step(30);
  EXPECT_EQ(rules->get_page(), second) << "no key reaches the booth while paused";
  const double pausedAt = page.booth->get_clock().get_time();
  game->step(30);
  EXPECT_EQ(page.booth->get_clock().get_time(), pausedAt) << "the booth stands still";
  app->typeKey(kit::Keyboard::ESCAPE);
  game->step(5);
  EXPECT_FALSE(game->getPause());
  app->typeKey(kit::Keyboard::LEFT);
  game->step(30);
  EXPECT_EQ(rules->get_page(), first);
}

// Leaving the day disposes both scenes, the border first (it lets go of
// the booth's callbacks while the booth still lives), each once.
TEST_F(DayScreenTest, LeavingTheDayDisposesEachSceneOnce) {
  startDay(1);
  const auto held = std::dynamic_pointer_cast<screen::DayScreen>(game->screens().gameScreen());
  ASSERT_NE(held, nullptr);
  screen::DayScreen& page = *held;
  const std::shared_ptr<booth::Booth> booth = page.booth;
  const std::shared_ptr<border::Border> border = page.border;
  ASSERT_TRUE(booth->whenTravelerLeaves);
  game->fadeToScreen("title");
  game->step(80);
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_TRUE(booth->get_disposed());
  EXPECT_FALSE(booth->whenTravelerLeaves) << "the border let go of the booth";
  EXPECT_EQ(booth->get_parent(), nullptr);
  EXPECT_EQ(border->get_parent(), nullptr);
  EXPECT_EQ(page.booth, nullptr);
  EXPECT_EQ(page.border, nullptr);
  // The screen's own release again changes nothing.
  page.disposeGameScreen();
  EXPECT_TRUE(booth->get_disposed());
}

// The game's own stamp tray and inspect mode are in the booth; the tray's
// margin area lies on the game root beside the canvas while the day lasts,
// and goes with the day screen.
TEST_F(DayScreenTest, TheBoothHasTheGamesStampTrayAndInspectMode) {
  screen::DayScreen& page = startDay(2);
  const auto tray = std::dynamic_pointer_cast<booth::StampBarTray>(page.booth->get_stampTray());
  ASSERT_NE(tray, nullptr);
  ASSERT_NE(tray->get_bar(), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<booth::InspectModeUi>(page.booth->get_inspectMode()), nullptr);
  const auto margin = tray->get_bar()->extensionSprite;
  ASSERT_NE(margin, nullptr);
  EXPECT_EQ(margin->get_parent(), game.get());
  game->fadeToScreen("title");
  game->step(80);
  EXPECT_EQ(margin->get_parent(), nullptr);
  EXPECT_EQ(game->getChildByName("stampBarMargin"), nullptr);
}

// The commandant hands over his papers, says his piece and walks out on a
// day the filer keeps passports. An inspector who only listened keeps
// nothing of his and earns no citation for it.
TEST_F(DayScreenTest, AVisitorWhoLeavesOfHisOwnAccordTakesHisPapers) {
  screen::DayScreen& page = startDay(22);
  DayPlayer player(*game, *app);
  ASSERT_TRUE(player.until(
      [&] { return player.state() == "empty" && page.border->get_stater().isInState("ready-to-call"); },
      60 * 90));
  // He is the next to come.
  Day& today = page.booth->get_day();
  const auto boss = std::find(today.travelerIds.begin(), today.travelerIds.end(), "BOSS_MOSTEK");
  ASSERT_NE(boss, today.travelerIds.end());
  std::iter_swap(boss, today.travelerIds.begin() + std::max(0, today.numMadeTravelers));
  player.click(DayPlayer::middleOf(page.border->get_outerBoothButton()));
  ASSERT_TRUE(player.until([&] { return player.state() == "working"; }, 60 * 40));
  const auto traveler = page.booth->get_engine()->env->traveler;
  ASSERT_TRUE(traveler);
  ASSERT_EQ(traveler->specId, "BOSS_MOSTEK");
  ASSERT_TRUE(page.booth->get_engine()->env->hadPaper("Passport")) << "he shows his passport";
  ASSERT_TRUE(page.booth->get_day().hasFeature(Feature::FILER));
  ASSERT_TRUE(player.until([&] { return player.state() == "empty"; }, 60 * 60)) << player.state();
  player.until([] { return false; }, 60);
  EXPECT_EQ(page.booth->get_day().get_numCitations(), 0);
  EXPECT_FALSE(page.booth->get_engine()->justMadeMistake);
  for (const auto& paper : page.booth->get_rerivi()) {
    EXPECT_NE(paper->def->id, "FilerEnvelope") << "nothing of his went into the filer";
  }
}

// On day 16 the rifle's key lies on the desk: once an attack arms the
// rifles, the player drags the key from the desk onto the locked
// tranquilliser rifle and lets go there; the rifle unlocks and the key
// stays in its lock.
TEST_F(DayScreenTest, TheKeyFromTheDeskUnlocksTheRifle) { keyUnlocksItsRifle(16, "KeyTranq", false); }

// From day 21 the rifle's own key (live rounds) lies beside it and opens
// the other lock. build/rifle-keys-sheet.png shows that desk with both
// keys, at twice the size.
TEST_F(DayScreenTest, TheRiflesOwnKeyLiesBesideItFromTheMarkedMansDay) {
  keyUnlocksItsRifle(21, "KeyKill", true, "rifle-keys-sheet.png");
}

// A stored day whose booth does not fit the day built again (its engine is
// gone, a paper shows a page it does not have): the day screen takes both
// scenes down at once (nothing half-restored is shown), and the game drops
// the snapshot, keeps it aside and shows the title.
TEST_F(DayScreenTest, ASnapshotWhoseBoothDoesNotFitGivesTheTitle) {
  struct Case {
    const char* what;
    std::function<void(stash::StashedGame&)> change;
  };
  const Case cases[] = {
      {"its engine is gone", [](stash::StashedGame& s) { s.dayScreen->booth->engine = nullptr; }},
      {"a paper shows a page it does not have",
       [](stash::StashedGame& s) {
         ASSERT_FALSE(s.dayScreen->booth->rerivItates.empty());
         s.dayScreen->booth->rerivItates.back()->page = 99;
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (game) {
      game->dispose();
      game.reset();
    }
    startDay(1);
    {
      DayPlayer player(*game, *app);
      player.playDay([](int32_t) { return DayPlayer::Play::CORRECT; }, 1);
      ASSERT_TRUE(player.until([&] { return player.state() == "empty"; }, 60));
    }
    auto stored = save::SaveManager::getStashedGame();
    ASSERT_NE(stored, nullptr);
    c.change(*stored);
    ASSERT_TRUE(save::SaveManager::setStashedGame(stored));

    std::shared_ptr<screen::DayScreen> built;
    Game::Setup s = withDay();
    s.screens["day"] = [&built](screen::ScreenHost& host) {
      built = std::make_shared<screen::DayScreen>(host, host.currentDay());
      return built;
    };
    restartGame(std::move(s));
    EXPECT_EQ(game->screens().screenName(), "title");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->booth, nullptr);
    EXPECT_EQ(built->border, nullptr);
    EXPECT_EQ(built->get_numChildren(), 0);
    EXPECT_FALSE(save::SaveDir::get("stash").has_value()) << "dropped";
    const std::string kept = "stash_damaged_" + std::to_string(++n) + ".sav";
    EXPECT_TRUE(save::SaveManager::takeNotice().value_or("").ends_with("It is kept as " + kept + "."));
  }
}

// Day 1 played by the scripted player through the game, every visit as
// the referee says: each entrant's documents are stamped with the
// referee's decision and go back, no visit earns a citation, every
// entrant who walked in counts as processed within the shift, and the
// shift's end leads to the night.
TEST_F(DayScreenTest, AWholeDayPlayedAsTheRefereeSaysEndsInTheNight) {
  startDay(1);
  DayPlayer player(*game, *app);
  const std::vector<DayPlayer::Visit> visits = player.playDay([](int32_t) { return Play::CORRECT; });
  ASSERT_GT(visits.size(), 5u);
  std::map<Decision, int> decisions;
  for (const auto& v : visits) {
    ++decisions[v.verdict.decision];
    EXPECT_TRUE(v.stamped) << v.travelerId;
    EXPECT_EQ(v.approved, v.verdict.decision == Decision::APPROVE) << v.travelerId;
    EXPECT_FALSE(v.citation) << v.travelerId << " " << referee::toString(v.verdict.decision);
  }
  EXPECT_GT(decisions[Decision::APPROVE], 0);
  EXPECT_GT(decisions[Decision::DENY], 0);
  EXPECT_EQ(visits.front().travelerId, "GRANDMOTHER_ILSE");
  EXPECT_EQ(player.state(), "done");
  EXPECT_EQ(game->currentDay()->get_numCitations(), 0);
  // The boss's word at the start of the day is a visit of the booth too.
  const auto firstIn = std::find_if(player.boothStates.begin(), player.boothStates.end(),
                                    [](const std::string& s) { return s.rfind("entering", 0) == 0; });
  ASSERT_NE(firstIn, player.boothStates.end());
  EXPECT_EQ(*firstIn, "entering BOSS_MOSTEK");
  EXPECT_EQ(game->currentDay()->numProcessedTravelersPaid, player.entrantsIn());
  EXPECT_EQ(player.entrantsIn(), static_cast<int32_t>(visits.size()) + 1);
  EXPECT_EQ(game->currentDay()->numProcessedTravelersUnpaid, 0);
  ASSERT_TRUE(player.until([&] { return game->screens().screenName() == "night"; }, 60 * 20));
  EXPECT_EQ(game->currentDay()->id, 1) << "the night of the same day";
}

// Planted mistakes: exactly those visits earn a citation, each printed on
// the desk as the entrant goes; each slip says what it costs and that the
// entrant earns no wage, and the entrants paid are those without one.
TEST_F(DayScreenTest, EachMistakeEarnsACitationPrintedOnTheDesk) {
  startDay(1);
  DayPlayer player(*game, *app);
  const std::vector<DayPlayer::Visit> visits =
      player.playDay([](int32_t i) { return i == 1 || i == 3 ? Play::WRONG_DECISION : Play::CORRECT; }, 5);
  ASSERT_EQ(visits.size(), 5u);
  for (size_t i = 0; i < visits.size(); ++i) {
    EXPECT_EQ(visits[i].citation, i == 1 || i == 3) << i << " " << visits[i].travelerId;
  }
  EXPECT_EQ(game->currentDay()->get_numCitations(), 2);
  std::vector<std::vector<std::string>> slips;
  for (const auto& paper : player.booth().get_rerivi()) {
    if (paper->def->id != "Citation") continue;
    // The words the slip shows under what was wrong, as drawn.
    std::vector<std::string> shown;
    for (const auto& child : paper->deskItem->openLook().children()) {
      const auto field = std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(child);
      const auto mark = paper->getMarkFromName(child->get_name());
      if (field && mark && mark->textAlignment == booth::Mark::kAlignRight && child->get_visible())
        shown.push_back(field->get_text());
    }
    slips.push_back(shown);
  }
  EXPECT_EQ(slips, (std::vector<std::vector<std::string>>{
                       {"Warning. No penalty.", "No wage for this entrant."},
                       {"Last warning. No penalty.", "No wage for this entrant."}}));
  // Every visit is paid or cited, never both (the commandant's visit at
  // the window is paid as the entrants are).
  EXPECT_EQ(game->currentDay()->numProcessedTravelersPaid + game->currentDay()->get_numCitations(),
            game->currentDay()->numMadeTravelers);
}

// A day in progress survives a kill: between two entrants the game keeps
// the day with both scenes; the next start resumes it under the resume
// overlay, and the rest of the day plays to the same summary as the same
// play without the break: the same citations for the same visits, every
// entrant processed. How many entrants fit before 18:00 depends on the
// walkers' random pace and on the two seconds a resumed shift clock gives
// back, so the count may differ by one.
TEST_F(DayScreenTest, ADayInProgressSurvivesAKillAndEndsAsWithoutIt) {
  const auto plays = [](int32_t i) { return i == 1 || i == 6 ? Play::WRONG_DECISION : Play::CORRECT; };
  struct Summary {
    int32_t visits = 0, citations = 0, processed = 0;
    std::vector<bool> cited;
  };
  const auto summarise = [](const std::vector<DayPlayer::Visit>& visits, const Day& day) {
    Summary out;
    out.visits = static_cast<int32_t>(visits.size());
    out.citations = day.get_numCitations();
    out.processed = day.numProcessedTravelersPaid;
    for (const auto& v : visits) out.cited.push_back(v.citation);
    return out;
  };

  startDay(1);
  Summary whole;
  {
    DayPlayer player(*game, *app);
    whole = summarise(player.playDay(plays), *game->currentDay());
  }
  // Back to the title (which drops the night's snapshot), and day 1 again.
  game->fadeToScreen("title");
  game->step(80);
  GameState::instance->set_dayId(1);
  game->fadeToScreen("day");
  game->step(80);
  std::vector<DayPlayer::Visit> visits;
  {
    DayPlayer player(*game, *app);
    visits = player.playDay(plays, 4);
    ASSERT_TRUE(player.until([&] { return player.state() == "empty"; }, 60));
  }
  const auto stored = save::SaveManager::getStashedGame();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->screen, stash::Screen::DAY);
  EXPECT_EQ(stored->getSoakId(), "day-1-" + std::to_string(game->currentDay()->numMadeTravelers));

  restartGame(withDay());
  ASSERT_EQ(game->screens().screenName(), "day");
  auto* page = dynamic_cast<screen::DayScreen*>(game->screens().gameScreen().get());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->unstashOverlay, nullptr);
  EXPECT_EQ(page->booth->get_stateName(), "empty");
  // Frozen under the overlay until the player resumes.
  game->step(30);
  const double frozenAt = page->booth->get_clock().get_time();
  game->step(30);
  EXPECT_EQ(page->booth->get_clock().get_time(), frozenAt);
  DayPlayer player(*game, *app);
  player.click(DayPlayer::middleOf(*page->unstashOverlay->resumeButton));
  game->step(2);
  EXPECT_EQ(page->unstashOverlay, nullptr);
  const size_t before = visits.size();
  const std::vector<DayPlayer::Visit> rest =
      player.playDay([&](int32_t i) { return plays(static_cast<int32_t>(before) + i); });
  visits.insert(visits.end(), rest.begin(), rest.end());
  Summary broken = summarise(visits, *game->currentDay());
  EXPECT_EQ(broken.citations, whole.citations);
  EXPECT_EQ(whole.citations, 2);
  EXPECT_LE(std::abs(broken.visits - whole.visits), 1) << broken.visits << " " << whole.visits;
  const size_t common = std::min(broken.cited.size(), whole.cited.size());
  broken.cited.resize(common);
  whole.cited.resize(common);
  EXPECT_EQ(broken.cited, whole.cited);
  // The boss's visit, and every entrant but those judged wrong, is paid.
  EXPECT_EQ(whole.processed, whole.visits + 1 - whole.citations);
  EXPECT_EQ(broken.processed, broken.visits + 1 - broken.citations);
  ASSERT_TRUE(player.until([&] { return game->screens().screenName() == "night"; }, 60 * 20));
}

}  // namespace
