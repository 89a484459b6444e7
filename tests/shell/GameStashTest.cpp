#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Names.h"
#include "devtools/Soaker.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Files.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/StashedDay.h"
#include "persistence/stash/StashedGame.h"
#include "shell/GameFixture.h"
#include "shell/Options.h"
#include "shell/VersionChecker.h"
#include "ui/UnstashOverlay.h"

using save::SaveManager;
using stash::Screen;
using stash::StashedGame;
using Strings = std::vector<std::string>;

namespace {

// The game with an "end" screen of the tests besides the fixture's own.
class GameStashTest : public GameTest {
 protected:
  Game::Setup withEnd() {
    Game::Setup s = setup();
    s.screens["end"] = [this](screen::ScreenHost& host) {
      auto made = std::make_shared<LogScreen>(host, "end", log, false, &acceptStash);
      last = made;
      return made;
    };
    return s;
  }
  // A build without an end screen.
  Game::Setup withoutEnd() {
    Game::Setup s = setup();
    s.screens["end"] = nullptr;
    return s;
  }

  // Stores a snapshot in the game's save folder before the game starts.
  void storeBeforeStart(const std::shared_ptr<StashedGame>& stash) {
    const std::string saves = temp.path() + "/saves/";
    kit::Files::makeFolders(saves);
    save::SaveFolders::setSaveDir(saves);
    ASSERT_TRUE(SaveManager::setStashedGame(stash));
  }

  static std::shared_ptr<StashedGame> endStash(const std::string& endId, int32_t day) {
    auto s = std::make_shared<StashedGame>(Screen::END);
    s->endId = endId;
    s->gameStateFacts = std::make_shared<booth::FactSet>();
    s->gameStateFacts->setValueInt("Game/Day", day);
    s->gameStateFacts->setValueText("Night/Savings", "45");
    return s;
  }

  static bool stored() { return save::SaveDir::get("stash").has_value(); }

  // The game state's facts just before the first screen, and their text.
  std::shared_ptr<booth::FactSet> before;
  std::string beforeText;
};

// A valid stored game is resumed at start-up without the title: the facts
// come back, the screen is built at once, restored, and fades in from black
// over half a second under the resume overlay.
TEST_F(GameStashTest, StartUpResumesAStoredGameInsteadOfTheTitle) {
  storeBeforeStart(endStash("killed-target", 9));
  startGame(withEnd());
  EXPECT_EQ(game->screens().screenName(), "end");
  EXPECT_EQ(game->currentEnding(), "killed-target");
  EXPECT_EQ(takeLog(), (Strings{"end new", "end restore"}));
  EXPECT_EQ(GameState::instance->facts->getValueInt("Game/Day"), 9);
  EXPECT_EQ(GameState::instance->facts->getValueText("Night/Savings"), "45");
  EXPECT_NE(last->unstashOverlay, nullptr);
  EXPECT_TRUE(stored()) << "the snapshot stays until the next change of screen";
  // Half way through the fade-in.
  game->step(14);
  EXPECT_GT(game->screens().get_fade(), 0.3);
  EXPECT_LT(game->screens().get_fade(), 0.7);
  game->step(20);
  EXPECT_EQ(game->screens().get_fade(), 0);
}

// A stored game that its screen refuses, or whose screen the game does not
// have, is dropped: the title follows and the snapshot is deleted.
TEST_F(GameStashTest, AStoredGameThatCannotResumeGivesTheTitleAndGoes) {
  acceptStash = false;
  storeBeforeStart(endStash("killed-target", 9));
  startGame(withEnd());
  // The refused screen stands for the first frame, black; the next builds
  // the title.
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_EQ(takeLog(), (Strings{"end new", "end restore", "end dispose", "title new"}));
  EXPECT_FALSE(stored());
  game->dispose();
  game.reset();
  takeLog();

  storeBeforeStart(endStash("killed-target", 9));
  startGame(withoutEnd());
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_EQ(takeLog(), (Strings{"title new"}));
  EXPECT_FALSE(stored());
}

// Whatever kept it from resuming (its screen refused it, the game has no
// such screen, it does not read), the dropped game is kept as
// stash_damaged_N.sav and the player is told through the save manager.
TEST_F(GameStashTest, AStoredGameThatCannotResumeIsKeptAsideAndTold) {
  const std::string saves = temp.path() + "/saves/";
  struct Case {
    const char* what;
    bool accept;
    bool withEndScreen;
    bool damaged;
  };
  const Case cases[] = {
      {"its screen refuses it", false, true, false},
      {"the game has no such screen", true, false, false},
      {"its text is damaged", true, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acceptStash = c.accept;
    storeBeforeStart(endStash("killed-target", 9 + n));
    if (c.damaged) {
      ASSERT_TRUE(save::SaveDir::set("stash", "this is no snapshot"));
    }
    const std::vector<uint8_t> bytes = kit::Files::readBytes(saves + "stash.sav");
    startGame(c.withEndScreen ? withEnd() : withoutEnd());
    EXPECT_EQ(game->screens().screenName(), "title");
    const std::string kept = "stash_damaged_" + std::to_string(++n) + ".sav";
    EXPECT_EQ(kit::Files::readBytes(saves + kept), bytes);
    const std::optional<std::string> notice = SaveManager::takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->ends_with("It is kept as " + kept + ".")) << *notice;
    game->dispose();
    game.reset();
    takeLog();
  }
}

// However the snapshot's file is damaged, the next start shows the title,
// keeps what was there as stash_damaged_N.sav and tells the player through
// the save manager's notice: the title's change of screen deletes only an
// entry whose copy is kept, and a folder in the entry's place is moved
// aside whole.
TEST_F(GameStashTest, ADamagedSnapshotFileIsKeptAsideAndToldAtTheNextStart) {
  const std::string saves = temp.path() + "/saves/";
  const std::string file = saves + "stash.sav";
  const auto change = [&](const std::function<void(std::vector<uint8_t>&)>& edit) {
    std::vector<uint8_t> bytes = kit::Files::readBytes(file);
    edit(bytes);
    kit::Files::writeBytes(file, bytes);
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string why;
  };
  const Case cases[] = {
      {"one bit flipped", [&] { change([](auto& b) { b[3] ^= 0x01; }); },
       "does not decipher to a save entry"},
      {"one byte cut off", [&] { change([](auto& b) { b.pop_back(); }); },
       "does not decipher to a save entry"},
      {"cut to half", [&] { change([](auto& b) { b.resize(b.size() / 2); }); },
       "does not decipher to a save entry"},
      {"emptied", [&] { change([](auto& b) { b.clear(); }); }, file + " is empty"},
      {"garbage", [&] { kit::Files::writeText(file, "the snapshot of day nine"); },
       "does not decipher to a save entry"},
      {"a folder in its place",
       [&] {
         kit::Files::remove(file);
         kit::Files::makeFolders(file);
         kit::Files::writeText(file + "/left-here", "x");
       },
       "Could not read " + file + ": Is a directory"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    storeBeforeStart(endStash("killed-target", 9 + n));
    const bool folder = std::string(c.what) == "a folder in its place";
    c.damage();
    const std::vector<uint8_t> bytes = folder ? std::vector<uint8_t>() : kit::Files::readBytes(file);
    startGame(withEnd());
    EXPECT_EQ(game->screens().screenName(), "title");
    EXPECT_EQ(takeLog(), (Strings{"title new"})) << "no screen was built for it";
    const std::string kept = "stash_damaged_" + std::to_string(++n) + ".sav";
    if (folder) {
      EXPECT_EQ(kit::Files::readText(saves + kept + "/left-here"), "x");
    } else {
      EXPECT_EQ(kit::Files::readBytes(saves + kept), bytes);
    }
    EXPECT_FALSE(kit::Files::exists(file)) << "the next snapshot has its place";
    const std::optional<std::string> notice = SaveManager::takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->rfind("The game in progress could not be resumed (", 0), 0u) << *notice;
    EXPECT_NE(notice->find(c.why), std::string::npos) << *notice;
    EXPECT_TRUE(notice->ends_with("). It is kept as " + kept + ".")) << *notice;
    game->dispose();
    game.reset();
    takeLog();
  }
  // The place is free again: the next game in progress is stored.
  startGame(withEnd());
  game->story().fadeToEnd("killed-guard");
  EXPECT_NE(SaveManager::getStashedGame(), nullptr);
}

// A screen whose restore fails with an error.
class BreakingScreen : public LogScreen {
 public:
  using LogScreen::LogScreen;
  bool restoreFromStash(const stash::StashedGame&) override {
    throw std::runtime_error("the desk's papers are not the day's");
  }
};

// A resume that fails after the snapshot's facts were taken back, however
// it fails (its screen refuses it, its day is another, its screen's
// restore throws), leaves the game as it was before: its facts, its day,
// its ending and the name pools; the title follows.
TEST_F(GameStashTest, AFailedResumeLeavesTheGameAsItWasBefore) {
  struct Case {
    const char* what;
    std::shared_ptr<StashedGame> stash;
    std::function<std::shared_ptr<LogScreen>(screen::ScreenHost&, std::vector<std::string>&)> endScreen;
  };
  auto nightOfAnotherDay = std::make_shared<StashedGame>(Screen::NIGHT);
  nightOfAnotherDay->gameStateFacts = endStash("killed-target", 9)->gameStateFacts;
  nightOfAnotherDay->day = std::make_shared<stash::StashedDay>();
  nightOfAnotherDay->day->id = 8;
  const Case cases[] = {
      {"its screen refuses it", endStash("killed-target", 9), nullptr},
      {"its day is another", nightOfAnotherDay, nullptr},
      {"its screen's restore throws", endStash("killed-target", 9),
       [](screen::ScreenHost& host, std::vector<std::string>& log) {
         return std::make_shared<BreakingScreen>(host, "end", log, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acceptStash = false;
    storeBeforeStart(c.stash);
    Game::Setup s = withEnd();
    if (c.endScreen) {
      s.screens["end"] = [this, make = c.endScreen](screen::ScreenHost& host) { return make(host, log); };
    }
    // What the game held before the resume began: a fresh game's facts.
    s.onStartupStep = [this](const std::string& step) {
      if (step != "states" || !GameState::instance) return;
      before = GameState::instance->facts;
      beforeText = before->toXmlString();
    };
    startGame(std::move(s));
    EXPECT_EQ(game->screens().screenName(), "title");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(GameState::instance->facts.get(), before.get()) << "the same store";
    EXPECT_EQ(GameState::instance->facts->toXmlString(), beforeText);
    EXPECT_FALSE(GameState::instance->facts->has("Night/Savings"));
    EXPECT_EQ(game->currentDay(), nullptr);
    EXPECT_EQ(game->currentEnding(), std::nullopt);
    SaveManager::takeNotice();
    game->dispose();
    game.reset();
    takeLog();
    before.reset();
  }
}

// On the way to an ending the snapshot holds the ending and the facts; on
// the way to a screen not named for snapshots it goes.
TEST_F(GameStashTest, AnEndingIsStoredBeforeItsFadeAndOtherScreensDeleteIt) {
  startGame(withEnd());
  GameState::instance->facts->setValueInt("Game/Day", 14);
  game->story().fadeToEnd("tranqed-innocent");
  const auto written = SaveManager::getStashedGame();
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->screen, Screen::END);
  EXPECT_EQ(written->endId, "tranqed-innocent");
  EXPECT_EQ(written->gameStateFacts->getValueInt("Game/Day"), 14);
  EXPECT_TRUE(game->screens().stater().isInState("off"));
  // The stored facts are a copy.
  GameState::instance->facts->setValueInt("Game/Day", 15);
  EXPECT_EQ(SaveManager::getStashedGame()->gameStateFacts->getValueInt("Game/Day"), 14);
  game->step(90);
  EXPECT_EQ(game->screens().screenName(), "end");
  game->fadeToScreen("title");
  EXPECT_FALSE(stored());
}

// Storing the game in progress stores where the name pools stand, so a
// resumed game deals on from there.
TEST_F(GameStashTest, StoringTheGameStoresTheNamePools) {
  startGame(withEnd());
  data::Names::loadText("Ann Lee\nBo Mar\n", "Cy Dor\nDi Eve\n");
  data::Names::get(false);
  EXPECT_FALSE(save::SaveDir::get(data::Names::kSaveEntry));
  game->story().fadeToEnd("tranqed-innocent");
  std::string entry = save::SaveDir::get(data::Names::kSaveEntry).value_or("");
  while (!entry.empty() && entry.back() == '\0') entry.pop_back();
  EXPECT_EQ(entry, data::Names::getPool(true)->getPositionStr() + "\n" +
                       data::Names::getPool(false)->getPositionStr());
  EXPECT_TRUE(data::Names::getPool(false)->getPositionStr().ends_with(":1"));
}

// A snapshot write that fails is reported and the change of screen goes on.
TEST_F(GameStashTest, AFailedSnapshotWriteIsReportedAndTheChangeGoesOn) {
  startGame(withEnd());
  kit::Files::makeFolders(save::SaveFolders::saveDir() + "stash.sav/inside");
  testing::internal::CaptureStdout();
  game->story().fadeToEnd("killed-guard");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("The game in progress was not stored: "), std::string::npos) << out;
  game->step(90);
  EXPECT_EQ(game->screens().screenName(), "end");
}

// With a soak id the game fades to the title (not at once), starts the run
// and resumes no stored game; during the run a lost focus does not pause.
TEST_F(GameStashTest, ASoakRunStartsOnTheTitleAndPlaysOnWithoutFocus) {
  storeBeforeStart(endStash("killed-target", 9));
  Game::Setup s = withEnd();
  s.options = Options::parse({"soak", "help-corvane"});
  game = Game::start(std::move(s));
  game->step();
  EXPECT_TRUE(Soaker::active);
  ASSERT_NE(Soaker::instance, nullptr);
  EXPECT_EQ(Soaker::instance->soakId, "help-corvane");
  EXPECT_TRUE(game->screens().stater().isInState("off"));
  game->step(90);
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_EQ(takeLog(), (Strings{"title new"}));
  EXPECT_FALSE(stored()) << "the fade to the title deleted it";

  game->fadeToScreen("day", true);
  game->step();
  app->focus(false);
  EXPECT_FALSE(game->getPause());
}

// While a soak run tests snapshots, each stored snapshot is read back and
// restored once, by its soak id, at the end of a frame.
TEST_F(GameStashTest, ASoakRunRestoresEachSnapshotOnce) {
  startGame(withEnd());
  Soaker::start(game, "stash-test");
  Soaker::testStash = true;
  game->story().fadeToEnd("killed-guard");
  EXPECT_TRUE(game->snapshots().restorePending());
  EXPECT_EQ(Soaker::restoredStashes(), (Strings{"end-killed-guard"}));
  takeLog();
  game->step();
  EXPECT_FALSE(game->snapshots().restorePending());
  EXPECT_EQ(game->screens().screenName(), "end");
  EXPECT_EQ(takeLog(), (Strings{"title dispose", "end new", "end restore"}));

  // The same snapshot again is not restored again.
  game->story().fadeToEnd("killed-guard");
  EXPECT_FALSE(game->snapshots().restorePending());
  game->story().fadeToEnd("killed-target");
  EXPECT_TRUE(game->snapshots().restorePending());
  EXPECT_EQ(Soaker::restoredStashes(), (Strings{"end-killed-guard", "end-killed-target"}));

  // Without the stash test, nothing is restored.
  Soaker::testStash = false;
  game->story().fadeToEnd("tranqed-guard");
  EXPECT_EQ(Soaker::restoredStashes().size(), 2u);
}

// A game stored while the achievements service ran (its version text
// carries the service's marker) resumes without the service, and the other
// way round.
TEST_F(GameStashTest, TheServiceMarkerAloneDoesNotDropAStoredGame) {
  const struct {
    bool serviceWhenStored, serviceNow;
  } cases[] = {
      {true, false},
      {false, true},
      {true, true},
  };
  for (const auto& c : cases) {
    VersionChecker::reset();
    VersionChecker::setSteamSource([&c] { return c.serviceWhenStored; });
    auto stash = endStash("killed-target", 9);
    stash->gameVersion = VersionChecker::decoratedVersion();
    storeBeforeStart(stash);
    VersionChecker::reset();
    VersionChecker::setSteamSource([&c] { return c.serviceNow; });
    if (game) {
      restartGame(withEnd());
    } else {
      startGame(withEnd());
    }
    EXPECT_EQ(game->screens().screenName(), "end") << c.serviceWhenStored << " " << c.serviceNow;
  }
}

}  // namespace
