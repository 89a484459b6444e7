// The night report in the whole game on the headless app: where everything
// goes on the wide canvas, the reveal step by step, the optional lines
// switched by the player and balanced, a night played through with two
// clicks and sleep into the next morning's paper, the endings, and a
// resumed night. The sheet build/night-sheet.png shows the report.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Days.h"
#include "data/Nights.h"
#include "entrants/Day.h"
#include "entrants/GameState.h"
#include "facts/FactSet.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PlayingSound.h"
#include "media/PxTextField.h"
#include "media/SoundDef.h"
#include "media/Speaker.h"
#include "night/BudgetLineSprite.h"
#include "night/Family.h"
#include "persistence/SaveManager.h"
#include "shell/GameFixture.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/news/NewsScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "support/Fixtures.h"
#include "ui/Button.h"
#include "ui/DiagramLine.h"
#include "ui/RevealTextField.h"

namespace {

using Strings = std::vector<std::string>;
using screen::NightScreen;

class NightScreenTest : public GameTest {
 protected:
  // The game with its own night and news screens (and the test's title,
  // day and pause), the night events of tests/fixtures/nightscreen/ and the
  // three-day table of the night tests.
  Game::Setup nightSetup() {
    Game::Setup s = setup();
    s.screens.erase("night");
    s.screens.erase("news");
    return s;
  }
  void startNights(Game::Setup s) {
    startGame(std::move(s));
    loadNightData();
  }
  static void loadNightData() {
    data::Nights::loadText(fixtureText("nightscreen/Nights.txt"), "Nights.txt");
    data::Days::loadTexts(fixtureText("night/Days.csv"),
                          "DAY,1\nFILL,WALKIN\nLINE,6\nRULES,+RuleCitizensOnly\n", "Days.csv", "Endless.csv");
  }

  // The night of day `dayId` after `paid` entrants in time and tonight's
  // events, shown at once.
  void showNight(int32_t dayId, int32_t paid, const Strings& events) {
    GameState::instance->set_dayId(dayId);
    game->day = data::Days::getDay(dayId);
    ASSERT_NE(game->day, nullptr);
    game->day->numProcessedTravelersPaid = paid;
    for (const std::string& id : events) game->day->addNightEvent(id);
    game->fadeToScreen("night", true);
    game->step();
    ASSERT_EQ(game->screens->screenName, "night");
    night = std::dynamic_pointer_cast<NightScreen>(game->screens->gameScreen);
    ASSERT_NE(night, nullptr);
  }

  // Frames until the report stands in full.
  void untilOn() {
    for (int i = 0; i < 60 * 30 && !night->stater->isInState("on"); ++i) game->step();
    ASSERT_TRUE(night->stater->isInState("on"));
  }

  std::string row(int32_t i) const {
    const auto& r = *night->budgetLineSprites.at(static_cast<size_t>(i));
    return r.budgetLine->name + " " + std::to_string(r.budgetLine->cost) + (r.get_enabled() ? " *" : " -");
  }
  Strings rows() const {
    Strings out;
    for (size_t i = 0; i < night->budgetLineSprites.size(); ++i) out.push_back(row(static_cast<int32_t>(i)));
    return out;
  }
  std::string total() const { return night->budgetTotalTextField->get_text(); }
  std::string sleepLabel() const { return night->sleepButton->textField->get_text(); }
  void pressLine(int32_t i) { app->pressOn("game/nightScreen/budget/line" + std::to_string(i)); }
  int32_t fact(const std::string& path) const { return GameState::instance->facts->getValueInt(path); }

  // The ids of the sounds started since the last call, in order.
  Strings sounds() {
    Strings out;
    for (const auto& [playId, sound] : Speaker::playingSounds) {
      if (playId <= lastPlayId_) continue;
      out.push_back(sound->soundDef->id);
      lastPlayId_ = playId;
    }
    return out;
  }

  std::shared_ptr<NightScreen> night;

 private:
  int32_t lastPlayId_ = 0;
};

std::string at(const kit::DisplayObject& o) {
  return std::to_string(int(o.get_x())) + "," + std::to_string(int(o.get_y()));
}

// Day 2 of the table, six entrants paid, the school play tonight: one
// message of two lines, six budget rows, four members, no token, no
// passport, four upgrades not owned.
TEST_F(NightScreenTest, TheReportOnTheWideCanvas) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  untilOn();
  EXPECT_TRUE(NightScreen::landscape);
  EXPECT_EQ(night->songId, "Theme");
  EXPECT_TRUE(night->get_canPause());
  EXPECT_EQ(night->budgetRect, kit::Rectangle(185, 0, 200, 316));

  const auto child = [this](const std::string& name) {
    const auto found = night->getChildByName(name);
    if (!found) throw std::runtime_error("no " + name);
    return found;
  };
  const auto text = [&](const std::string& name) {
    return std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(child(name));
  };
  EXPECT_EQ(at(*child("background")), "0,0");
  EXPECT_EQ(text("header")->get_text(), "AFTER THE SHIFT");
  EXPECT_EQ(at(*text("header")),
            std::to_string(int(std::floor(285 - text("header")->finalWidth / 2.0))) + ",-1");
  EXPECT_EQ(text("header")->get_color(), 0x556855);
  EXPECT_EQ(night->dayTextField->get_text(), "Day 2");
  EXPECT_EQ(night->dayTextField->get_color(), 0x000000);
  EXPECT_EQ(night->dayTextField->get_y(), 19 - night->dayTextField->finalHeight / 2.0);
  EXPECT_EQ(at(*child("apartment")), "500,9");
  EXPECT_EQ(night->sleepButton->get_y(), 278);
  EXPECT_EQ(night->sleepButton->get_x() + night->sleepButton->get_width(), 570 - 23);
  EXPECT_EQ(sleepLabel(), "Sleep");

  // The message, wider than the report's column, in two lines of "large"
  // from top A (48), 12 apart.
  ASSERT_EQ(night->messageTextFields.size(), 2u);
  EXPECT_EQ(night->messageTextFields[0]->get_text() + " " + night->messageTextFields[1]->get_text(),
            "Your son has a part in the school play, The Snow Miller. He needs a costume.");
  for (size_t i = 0; i < 2; ++i) {
    const auto& line = *night->messageTextFields[i];
    EXPECT_LE(line.finalWidth, 350);
    EXPECT_EQ(line.get_x(), std::floor(285 - line.finalWidth / 2.0));
    EXPECT_EQ(line.get_y(), 48 - 10 + 7 + 12.0 * static_cast<double>(i));
    EXPECT_EQ(line.get_color(), 0xFFFFFF);
  }

  // Tall rows under the message, centred with the total between the
  // messages' end (72) and the column's bottom (316).
  EXPECT_EQ(rows(), (Strings{"SAVINGS 30 *", "WAGES (6 PROCESSED) 30 *", "RENT -20 *", "FOOD -20 *",
                             "HEAT -10 *", "Costume for the school play -5 -"}));
  for (size_t i = 0; i < night->budgetLineSprites.size(); ++i) {
    EXPECT_EQ(at(*night->budgetLineSprites[i]), "185," + std::to_string(17 * int(i)));
    EXPECT_EQ(night->budgetLineSprites[i]->lineHeight, 17);
  }
  EXPECT_EQ(night->budgetDiagramLine->get_y(), 102);
  EXPECT_EQ(night->budgetDiagramLine->points.front().x, 181);
  EXPECT_EQ(night->budgetDiagramLine->points.back().x, 389);
  EXPECT_EQ(night->budgetTotalTextField->get_y(), 102 + 5 - 20 + 14);
  EXPECT_EQ(total(), "$10");
  EXPECT_EQ(night->budgetTotalTextField->get_x() + night->budgetTotalTextField->finalWidth, 385);
  const double blockHeight = night->budgetTotalTextField->get_y() + night->budgetTotalTextField->finalHeight;
  EXPECT_EQ(night->budgetSprite->get_y(), std::floor((72 + 316 - blockHeight) / 2));
  EXPECT_GE(night->budgetSprite->get_y(), 72) << "the budget never runs into the messages";

  // The family down the right, the keepsakes down the left.
  EXPECT_EQ(at(*child("memberwife-OK")), "505,39");
  EXPECT_EQ(at(*child("memberson-OK")), "505,82");
  EXPECT_EQ(at(*child("membermil-OK")), "505,125");
  EXPECT_EQ(at(*child("memberuncle-OK")), "505,168");
  EXPECT_EQ(text("memberuncle-status")->get_text(), "Bořek (uncle)");
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(at(*child("token-empty" + std::to_string(i))), "25," + std::to_string(60 + 31 * i));
  // The family's own passports, one for each of the four.
  EXPECT_EQ(at(*child("passport")), "76,158");
  EXPECT_EQ(text("passportCount")->get_text(), "x4");
  int32_t upgrades = 0;
  for (int32_t i = 0; i < night->get_numChildren(); ++i) {
    const auto& c = *night->getChildAt(i);
    if (!c.get_name().starts_with("upgrade-")) continue;
    EXPECT_EQ(at(c), "69," + std::to_string(205 + 18 * upgrades));
    ++upgrades;
  }
  EXPECT_EQ(upgrades, static_cast<int32_t>(GameState::validUpgrades.size()));

  auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
  const kit::Matrix twice(2, 0, 0, 2, 0, 0);
  sheet->draw(*night, &twice);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/night-sheet.png", sheet->encodePng());
}

// "off" for a second, the message letter by letter, then one row every
// 0.25 s with "text-reveal" for each row, the rule and the total, then
// "on"; the optional line's box blinks once the budget stands.
TEST_F(NightScreenTest, TheReportAppearsStepByStep) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  const int32_t L = static_cast<int32_t>(night->budgetLineSprites.size());
  ASSERT_EQ(L, 6);
  EXPECT_TRUE(night->stater->isInState("off"));
  const auto anyVisible = [this] {
    for (const auto& f : night->messageTextFields)
      if (f->get_visible()) return true;
    for (const auto& r : night->budgetLineSprites)
      if (r->get_visible()) return true;
    return night->budgetDiagramLine->get_visible() || night->budgetTotalTextField->get_visible();
  };
  EXPECT_FALSE(anyVisible());
  int frames = 0;
  while (night->stater->isInState("off")) {
    game->step();
    ++frames;
    ASSERT_LT(frames, 200);
  }
  EXPECT_NEAR(frames, 60, 2) << "one second";
  EXPECT_TRUE(night->stater->isInState("revealText"));
  while (night->stater->isInState("revealText")) {
    game->step();
    ASSERT_LT(++frames, 2000);
  }
  EXPECT_TRUE(night->messageTextFields[0]->get_visible());
  EXPECT_EQ(night->messageTextFields[1]->get_text(), night->messageTextFields[1]->fullText);
  ASSERT_TRUE(night->stater->isInState("revealBudget"));
  sounds();

  // Each frame: the time in the state and what shows.
  int32_t reveals = 0;
  std::vector<double> shownAt(static_cast<size_t>(L + 2), -1);
  double onAt = -1;
  while (!night->stater->isInState("on")) {
    const double before = night->stater->get_stateTime();
    game->step();
    ASSERT_LT(++frames, 4000);
    for (const std::string& s : sounds()) reveals += s == "text-reveal";
    if (!night->stater->isInState("revealBudget")) {
      onAt = before;
      break;
    }
    const double t = night->stater->get_stateTime();
    for (int32_t i = 0; i < L; ++i) {
      if (shownAt[size_t(i)] < 0 && night->budgetLineSprites[size_t(i)]->get_visible())
        shownAt[size_t(i)] = t;
    }
    if (shownAt[size_t(L)] < 0 && night->budgetDiagramLine->get_visible()) shownAt[size_t(L)] = t;
    if (shownAt[size_t(L + 1)] < 0 && night->budgetTotalTextField->get_visible()) shownAt[size_t(L + 1)] = t;
  }
  // The headless clock counts whole milliseconds: a step is 16 or 17 ms,
  // and where a state starts within a step depends on the texts before it.
  const double step = 0.017 + 1e-9;
  for (int32_t i = 0; i < L; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(shownAt[size_t(i)], 0.25 * (i + 1));
    EXPECT_LT(shownAt[size_t(i)], 0.25 * (i + 1) + step);
  }
  EXPECT_GE(shownAt[size_t(L)], 0.25 * L) << "the rule under the rows";
  EXPECT_GE(shownAt[size_t(L + 1)], 0.25 * (L + 1)) << "the total";
  EXPECT_NEAR(onAt, 0.25 * (L + 2), step);
  EXPECT_EQ(reveals, L + 1);
  EXPECT_TRUE(anyVisible());
  // The costume's box blinks: hidden at first, back for good after 2 s.
  const auto& costume = *night->budgetLineSprites.back();
  game->step();
  EXPECT_FALSE(costume.checkDisabledBitmap->get_visible());
  game->step(150);
  EXPECT_TRUE(costume.checkDisabledBitmap->get_visible());
  EXPECT_FALSE(costume.checkEnabledBitmap->get_visible());
}

// Paying for the boat renames the sleep button; paying for the costume as
// well would put the family in debt, so the balancing switches off the
// last optional expense, the boat, and the button is "Sleep" again.
TEST_F(NightScreenTest, TogglingBalancesTheBudgetAndRelabelsSleep) {
  startNights(nightSetup());
  showNight(2, 12, {"SCHOOL_PLAY", "RIVER_BOAT"});
  untilOn();
  EXPECT_EQ(row(6), "Boat across the river -40 -");
  EXPECT_EQ(total(), "$40");
  EXPECT_EQ(night->messageTextFields.size(), 4u) << "two messages of two lines";
  pressLine(6);
  EXPECT_EQ(row(6), "Boat across the river -40 *");
  EXPECT_EQ(total(), "$0");
  EXPECT_EQ(sleepLabel(), "Cross the river");
  pressLine(5);
  EXPECT_EQ(row(5), "Costume for the school play -5 *");
  EXPECT_EQ(row(6), "Boat across the river -40 -");
  EXPECT_EQ(total(), "$35");
  EXPECT_EQ(sleepLabel(), "Sleep");
  EXPECT_EQ(night->budgetLineSprites[6]->textFieldL->get_color(), 0x556855);
  EXPECT_TRUE(night->budgetLineSprites[6]->checkDisabledBitmap->get_visible());
  // A line that must be paid stays as it is.
  pressLine(2);
  EXPECT_EQ(row(2), "RENT -20 *");
}

// The night played through: the player pays for the costume, saves on the
// coal and goes to sleep; the night is applied once, the game is saved and
// the next morning's paper follows.
TEST_F(NightScreenTest, ANightPlayedThroughToTheMorningPaper) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  EXPECT_TRUE(save::SaveManager::getStashedGame() != nullptr) << "the night snapshot is written on the way";
  untilOn();
  pressLine(5);
  pressLine(4);
  EXPECT_EQ(rows(), (Strings{"SAVINGS 30 *", "WAGES (6 PROCESSED) 30 *", "RENT -20 *", "FOOD -20 *",
                             "HEAT -10 -", "Costume for the school play -5 *"}));
  EXPECT_EQ(total(), "$15");
  const std::string saveBefore = GameState::instance->saveId;
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(fact("Night/Savings"), 15);
  EXPECT_EQ(fact("Game/Day"), 3);
  EXPECT_NE(GameState::instance->saveId, saveBefore) << "a save point of the new day";
  EXPECT_EQ(GameState::instance->facts->getValueText("Night/son").value_or(""),
            "alive=true cold=1 hungry=0 justDied=false sick=0");
  EXPECT_EQ(game->screens->targetScreenName, "news");
  // A second click on the way out does nothing.
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(fact("Night/Savings"), 15);
  EXPECT_EQ(fact("Game/Day"), 3);

  game->step(120);
  EXPECT_EQ(game->screens->screenName, "news");
  ASSERT_NE(game->day, nullptr);
  EXPECT_EQ(game->day->id, 3);
  const auto news = std::dynamic_pointer_cast<screen::NewsScreen>(game->screens->gameScreen);
  ASSERT_NE(news, nullptr);
  EXPECT_TRUE(news->goButton->get_enabled()) << "the game has a day screen";
  EXPECT_EQ(save::SaveManager::getStashedGame(), nullptr) << "the snapshot goes on the way to the paper";
  app->clickOn("game/newsScreen/goButton");
  game->step(120);
  EXPECT_EQ(game->screens->screenName, "day");
}

// Sleep works while the report is still appearing, with the lines as they
// stand.
TEST_F(NightScreenTest, SleepDuringTheReveal) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  game->step(10);
  EXPECT_TRUE(night->stater->isInState("off"));
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(fact("Night/Savings"), 10);
  EXPECT_EQ(fact("Game/Day"), 3);
}

// Old debts the family cannot pay end the story; without the ending screen
// the player is told so, then goes to the title; with it, the game goes
// there with the ending's id.
TEST_F(NightScreenTest, ANightInDebtEndsTheStory) {
  Game::Setup withoutEnd = nightSetup();
  withoutEnd.screens["end"] = nullptr;
  startNights(std::move(withoutEnd));
  showNight(2, 6, {"DEBTS"});
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(fact("Game/Day"), 2) << "no next day";
  ASSERT_NE(night->endConfirm, nullptr);
  EXPECT_EQ(night->endConfirm->messageTextField->get_text(),
            "The story ends here (in-debt), but the pages that tell it are not in this build yet.");
  ASSERT_EQ(night->endConfirm->buttons.size(), 1u);
  app->clickOn("game/nightScreen/" + night->endConfirm->get_name() + "/" +
               night->endConfirm->buttons[0]->get_name());
  game->step(120);
  EXPECT_EQ(game->screens->screenName, "title");

  // A game with the ending screen goes there.
  Game::Setup s = nightSetup();
  s.screens["end"] = [this] { return std::make_shared<LogScreen>("end", log, false); };
  restartGame(std::move(s));
  loadNightData();
  showNight(2, 6, {"DEBTS"});
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(game->endId, "in-debt");
  game->step(120);
  EXPECT_EQ(game->screens->screenName, "end");
}

// The night stored on the way there resumes after a restart with the whole
// report shown at once under the resume overlay.
TEST_F(NightScreenTest, AResumedNightShowsEverythingAtOnce) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  restartGame(nightSetup());
  loadNightData();
  ASSERT_EQ(game->screens->screenName, "night");
  night = std::dynamic_pointer_cast<NightScreen>(game->screens->gameScreen);
  ASSERT_NE(night, nullptr);
  EXPECT_TRUE(night->stater->isInState("on"));
  EXPECT_NE(night->unstashOverlay, nullptr);
  for (const auto& f : night->messageTextFields) {
    EXPECT_TRUE(f->get_visible());
    EXPECT_EQ(f->get_text(), f->fullText);
  }
  for (const auto& r : night->budgetLineSprites) EXPECT_TRUE(r->get_visible());
  EXPECT_TRUE(night->budgetTotalTextField->get_visible());
  EXPECT_EQ(total(), "$10");
}

}  // namespace

namespace {

// A development run may start at a moment of the story: the test scenario
// of the command line sets its facts and jumps to its night; an unknown
// scenario is reported and the game starts as usual.
TEST_F(NightScreenTest, ADevelopmentRunStartsAtATestScenario) {
  Game::Setup s = nightSetup();
  s.args = {"scenario", "Night 4: a cold flat"};
  startGame(std::move(s));
  game->step(120);
  ASSERT_EQ(game->screens->screenName, "night");
  night = std::dynamic_pointer_cast<NightScreen>(game->screens->gameScreen);
  ASSERT_NE(night, nullptr);
  EXPECT_EQ(night->day->id, 4);
  EXPECT_EQ(night->dayTextField->get_text(), "Day 4");
  EXPECT_EQ(row(0), "SAVINGS 45 *");
  for (const char* name : {"memberson-COLD", "memberson-SICK", "memberson-HUNGRY", "membermil-VERYSICK",
                           "token-Yelvaria", "token-Quenna", "upgrade-RULEBOOK_TABS"})
    EXPECT_NE(night->getChildByName(name), nullptr) << name;

  testing::internal::CaptureStdout();
  Game::Setup unknown = nightSetup();
  unknown.args = {"scenario", "Night 99: nobody home"};
  restartGame(std::move(unknown));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("There is no test scenario \"Night 99: nobody home\""), std::string::npos) << out;
  // The stored night of the first run is resumed instead.
  EXPECT_EQ(game->screens->screenName, "night");
}

}  // namespace
