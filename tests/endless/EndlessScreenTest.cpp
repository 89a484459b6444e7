// The endless screen in the whole game on the headless app, and a whole
// short run from its Play button through the booth to the result and its
// place on the leaderboard. Writes build/endless-screen-sheet.png.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/EndlessId.h"
#include "data/EndlessResult.h"
#include "data/Endlesses.h"
#include "endless/AlltimeStats.h"
#include "endless/ScoreEntry.h"
#include "endless/Scoreboard.h"
#include "entrants/Day.h"
#include "entrants/Endless.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Graphics.h"
#include "kit/Keyboard.h"
#include "kit/Sprite.h"
#include "kit/System.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "shell/Game.h"
#include "shell/GameFixture.h"
#include "shell/ScreenPeers.h"
#include "shell/Settings.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/Menu.h"
#include "shell/screen/ScreenManager.h"
#include "shell/screen/endless/EndlessScreen.h"
#include "shell/screen/pause/PauseScreen.h"
#include "support/DayPlayer.h"
#include "ui/Button.h"
#include "ui/Mode.h"

namespace {

using screen::EndlessScreen;
using screen::EndlessScreenPeer;

class EndlessScreenTest : public GameTest {
 protected:
  // The game's own day screen and pause; the endless screen is the
  // game's anyway.
  Game::Setup withDay() {
    Game::Setup s = setup();
    s.screens.erase("day");
    s.makePauseScreen = nullptr;
    return s;
  }

  EndlessScreen* page() const { return dynamic_cast<EndlessScreen*>(game->screens().gameScreen().get()); }

  EndlessScreen& openEndless() {
    Random::seed(4906);
    startGame(withDay());
    game->fadeToScreen("endless");
    game->step(120);
    EndlessScreen* screen = page();
    EXPECT_NE(screen, nullptr) << game->screens().screenName() << " -> "
                               << game->screens().targetScreenName();
    return *screen;
  }

  // The visible score fields as "style:course=text".
  static std::vector<std::string> visibleScores(EndlessScreen& screen) {
    std::vector<std::string> out;
    for (const auto& record : EndlessScreenPeer::scoreTextFields(screen)) {
      if (record.textField->get_visible()) {
        out.push_back(record.endlessId.toString() + "=" + record.textField->get_text());
      }
    }
    return out;
  }

  void writeShot(const std::string& name) {
    kit::BitmapData canvas(570, 320, false, 0xFF000000);
    canvas.draw(*game->screens().gameScreen());
    kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/" + name, canvas.encodePng());
  }
};

TEST_F(EndlessScreenTest, AButtonForEveryStyleAndCourseAndTheChosenStylesScores) {
  Settings::instance().set_endlessId(std::string("borrowed:wanted"));
  EndlessScreen& screen = openEndless();
  const auto& styles = data::Endlesses::getStyles();
  const auto& courses = data::Endlesses::getCourses();
  EXPECT_EQ(EndlessScreenPeer::styleButtons(screen).size(), styles.size());
  EXPECT_EQ(EndlessScreenPeer::courseButtons(screen).size(), courses.size());
  ASSERT_EQ(EndlessScreenPeer::scoreTextFields(screen).size(), styles.size() * courses.size());
  // Course by course, style by style; only the chosen style's are shown.
  EXPECT_EQ(EndlessScreenPeer::scoreTextFields(screen)[0].endlessId.toString(),
            styles[0]->id + ":" + courses[0]->id);
  EXPECT_EQ(EndlessScreenPeer::scoreTextFields(screen)[1].endlessId.toString(),
            styles[1]->id + ":" + courses[0]->id);
  EXPECT_EQ(visibleScores(screen),
            (std::vector<std::string>{"borrowed:post=", "borrowed:papers=", "borrowed:wanted="}));
  // The buttons in their rows, the style row above the course row.
  const auto& shift = *EndlessScreenPeer::styleButtons(screen).at("shift");
  const auto& clean = *EndlessScreenPeer::styleButtons(screen).at("clean");
  EXPECT_EQ(shift.get_y(), EndlessScreenPeer::stylesY(screen));
  EXPECT_EQ(clean.get_x(), shift.get_x() + shift.get_width() + EndlessScreenPeer::styleSpacingX(screen));
  EXPECT_EQ(EndlessScreenPeer::courseButtons(screen).at("post")->get_y(),
            EndlessScreenPeer::coursesY(screen));
  EXPECT_EQ(EndlessScreenPeer::menu(screen)->getButton("back")->get_x(), 20);
  EXPECT_EQ(EndlessScreenPeer::menu(screen)->getButton("back")->get_y(),
            EndlessScreenPeer::menu(screen)->getButton("play")->get_y());
  // The game's leaderboards run on this machine: their button is there.
  EXPECT_NE(EndlessScreenPeer::menu(screen)->getButton("leaderboards"), nullptr);
  EXPECT_EQ(EndlessScreenPeer::confirm(screen), nullptr);

  // A course keeps the style; a style keeps the course and changes the row.
  const kit::Rectangle lineBefore = EndlessScreenPeer::dottedLineSprite(screen)->getBounds(&screen);
  screen.courseButton_onClick(*EndlessScreenPeer::courseButtons(screen).at("post"));
  EXPECT_EQ(Settings::instance().get_endlessId(), std::optional<std::string>("borrowed:post"));
  const kit::Rectangle lineAfter = EndlessScreenPeer::dottedLineSprite(screen)->getBounds(&screen);
  EXPECT_EQ(lineAfter.y, lineBefore.y);
  EXPECT_NE(lineAfter.width, lineBefore.width);
  EXPECT_EQ(lineAfter.bottom(),
            EndlessScreenPeer::coursesY(screen) + 1);  // its last dot on the button's top row
  EXPECT_EQ(lineAfter.y, EndlessScreenPeer::stylesY(screen) + shift.get_height());
  screen.styleButton_onClick(*EndlessScreenPeer::styleButtons(screen).at("shift"));
  EXPECT_EQ(Settings::instance().get_endlessId(), std::optional<std::string>("shift:post"));
  EXPECT_EQ(visibleScores(screen),
            (std::vector<std::string>{"shift:post=", "shift:papers=", "shift:wanted="}));
  EXPECT_EQ(EndlessScreenPeer::dottedLineSprite(screen)->getBounds(&screen).x,
            std::floor(shift.get_x() + shift.get_width() * 0.5));
}

// Every card of the endless screen holds its words, in English and in
// German: each style's name and description and each course's name and
// line (from the language pack: "Erster Posten"), set with their words
// whole, their drawn pixels and those around them on the card's own fill,
// clear of its frame and of its pictures.
TEST_F(EndlessScreenTest, EveryCardHoldsItsWordsInBothLanguages) {
  Random::seed(4906);
  startGame(withDay());
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    Settings::instance().set_languageCode(code);
    game->fadeToScreen(code == "en" ? "endless" : "title");
    game->step(120);
    if (code == "de") {
      game->fadeToScreen("endless");
      game->step(120);
    }
    EndlessScreen* screen = page();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> names;
    for (const auto& style : data::Endlesses::getStyles()) names.push_back("style:" + style->id);
    for (const auto& course : data::Endlesses::getCourses()) names.push_back("course:" + course->id);
    ASSERT_EQ(names.size(), 6u);
    std::vector<std::string> courseNames;
    for (const auto& name : names) {
      SCOPED_TRACE(name);
      const auto button = std::dynamic_pointer_cast<ui::Button>(screen->getChildByName(name));
      ASSERT_NE(button, nullptr);
      const auto& overlays = button->modes.at(0)->overlays;
      ASSERT_TRUE(overlays && overlays->size() == 1);
      const auto card = std::dynamic_pointer_cast<kit::Sprite>(overlays->at(0));
      ASSERT_NE(card, nullptr);
      std::vector<std::shared_ptr<pxBitmapFont::PxTextField>> fields;
      for (const auto& child : card->children()) {
        if (auto field = std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(child)) fields.push_back(field);
      }
      ASSERT_GE(fields.size(), 2u);
      for (const auto& field : fields) {
        EXPECT_FALSE(field->hyphenated) << field->get_text();
        std::string joined;
        for (const auto& row : field->debugRows()) joined += (joined.empty() ? "" : " ") + row;
        EXPECT_EQ(joined, field->get_text());
      }
      if (name.starts_with("course:")) courseNames.push_back(fields[0]->get_text());
      // The card with its words and without them.
      const int32_t w = static_cast<int32_t>(button->get_width()),
                    h = static_cast<int32_t>(button->get_height());
      kit::BitmapData whole(w, h, true, 0), bare(w, h, true, 0);
      whole.draw(*button);
      for (const auto& field : fields) field->set_visible(false);
      bare.draw(*button);
      for (const auto& field : fields) field->set_visible(true);
      // The fill: the colours in the card's bottom right, inside its frame.
      std::set<uint32_t> fill;
      for (int32_t y = h - 8; y < h - 5; ++y)
        for (int32_t x = w - 8; x < w - 5; ++x) fill.insert(bare.getPixel32(x, y));
      int32_t words = 0, offFill = 0;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          if (whole.getPixel32(x, y) == bare.getPixel32(x, y)) continue;
          ++words;
          for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
              const int32_t px = x + dx, py = y + dy;
              if (px < 0 || py < 0 || px >= w || py >= h || !fill.count(bare.getPixel32(px, py))) ++offFill;
            }
        }
      EXPECT_GT(words, 0);
      EXPECT_EQ(offFill, 0) << "pixels of the words on or beside the card's frame or pictures";
    }
    const std::vector<std::string> english{"First Post", "Slips and Cards", "Wanted Notice"};
    const std::vector<std::string> german{"Erster Posten", "Scheine und Karten", "Fahndung"};
    EXPECT_EQ(courseNames, code == "en" ? english : german);
  }
}

// With no leaderboards service (the build names no page), the leaderboards
// button shows this machine's board of the chosen style, course by course;
// no address is opened or shown.
TEST_F(EndlessScreenTest, TheLeaderboardsButtonShowsThisMachinesBoard) {
  Settings::instance().set_endlessId(std::string("shift:post"));
  EndlessScreen& screen = openEndless();
  ASSERT_TRUE(Lang::fixed.leaderboards_url.empty()) << "the game has no leaderboards service";
  AlltimeStats::addScore("Shift Wanted", ScoreEntry(1250, 305));
  kit::System::setUrlOpener("no-such-program-for-checkpoint");
  app->clickOn("game/endlessScreen/leaderboards");
  kit::System::setUrlOpener("");
  ASSERT_NE(EndlessScreenPeer::boardConfirm(screen), nullptr);
  ASSERT_NE(EndlessScreenPeer::boardConfirm(screen)->get_parent(), nullptr);
  const std::string board = EndlessScreenPeer::boardConfirm(screen)->messageTextField->get_text();
  EXPECT_EQ(board,
            "Full Shift: the best runs here\nFirst Post: no run yet\nSlips and Cards: no run yet\n"
            "Wanted Notice: 1250 in 05:05");
  EXPECT_EQ(board.find("http"), std::string::npos);
}

TEST_F(EndlessScreenTest, ScoresShowTheirPlaceWhenRankedAndNothingWhenBelowZero) {
  Settings::instance().set_endlessId(std::string("clean:post"));
  EndlessScreen& screen = openEndless();
  Lang::replHash["endless_ranked"] = std::make_shared<const Repl>("Place $0");
  const struct {
    int32_t score;
    int32_t rank;
    const char* shown;
  } cases[] = {
      {1250, 3, "1250\nPlace 3"}, {1250, 0, "1250"}, {80, -1, "80"}, {-40, 2, ""}, {0, 1, "0\nPlace 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    screen.allTimeStats_onGotRankedScore(RankedScoreEntry("Clean Papers", c.score, 60, c.rank));
    EXPECT_EQ(visibleScores(screen)[1], std::string("clean:papers=") + c.shown);
  }
  const auto& field = *EndlessScreenPeer::scoreTextFields(screen)[4].textField;  // clean:papers
  EXPECT_EQ(field.get_x(),
            std::floor(EndlessScreenPeer::scoreTextFields(screen)[4].centerX - field.finalWidth * 0.5));
  // Boards of no style and course are ignored.
  screen.allTimeStats_onGotRankedScore(RankedScoreEntry("Night Papers", 5, 60, 1));
  screen.allTimeStats_onGotRankedScore(RankedScoreEntry("Clean", 5, 60, 1));
  EXPECT_EQ(visibleScores(screen)[1], "clean:papers=0\nPlace 1");
}

TEST_F(EndlessScreenTest, AFinishedRunIsShownOnceAndBackLeadsToTheTitle) {
  startGame(withDay());
  // The run's end hands the game its result and asks for the endless
  // screen.
  ASSERT_TRUE(endless::Endless::whenShowResult);
  endless::Endless::whenShowResult(std::make_shared<const endless::Result>(
      data::Endlesses::getStyle("shift"), data::Endlesses::getCourse("wanted"), 1250, 305.4));
  game->step(120);
  ASSERT_NE(page(), nullptr);
  ASSERT_NE(EndlessScreenPeer::confirm(*page()), nullptr);
  EXPECT_EQ(
      EndlessScreenPeer::confirm(*page())->messageTextField->get_text(),
      Lang::repl.get("endless_complete")
          .get(Repl::Map{
              {"style", "Full Shift"}, {"course", "Wanted Notice"}, {"time", "05:05"}, {"score", "1250"}}));
  EXPECT_EQ(game->takeEndlessResult(), nullptr) << "the screen took the result";
  // Printed on a chit, in dark ink; the queue at night behind the screen.
  const auto pixels = [](const std::shared_ptr<kit::BitmapData>& b) { return b->getVector(b->get_rect()); };
  EXPECT_EQ(pixels(EndlessScreenPeer::confirm(*page())->boxBitmap->get_bitmapData()),
            pixels(Art::getBitmapData(EndlessScreen::kResultChitPicture)));
  EXPECT_EQ(EndlessScreenPeer::confirm(*page())->messageTextField->get_color(),
            EndlessScreen::kResultInkColor);
  const auto background = std::dynamic_pointer_cast<kit::Bitmap>(page()->getChildByName("background"));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(page()->getChildIndex(*background), 0);
  EXPECT_EQ(pixels(background->get_bitmapData()),
            pixels(Art::getBitmapData(EndlessScreen::kBackgroundPicture)));
  writeShot("endless-screen-result.png");
  EndlessScreenPeer::confirm(*page())->button_onClick(*EndlessScreenPeer::confirm(*page())->buttons.at(0));
  page()->menu_onClick("back");
  game->step(120);
  EXPECT_EQ(game->screens().screenName(), "title");
  game->fadeToScreen("endless");
  game->step(120);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(EndlessScreenPeer::confirm(*page()), nullptr);
  // The screen let go of the leaderboard answers when it left.
  game->fadeToScreen("title");
  game->step(120);
  AlltimeStats::addRankedScoreEntry(RankedScoreEntry("Shift Post", 1, 1, 1));
}

using Play = DayPlayer::Play;

// A run of "Clean Record" on "First Post", played by the rules as written
// (the referee) for two entrants, then one wrong decision: the citation
// ends the run, 5 s later the endless screen shows the result, the score
// is the referee's count of correct visits at 50 each (before 200 s the
// multiplier is 1), and it is the best on its board, in first place.
TEST_F(EndlessScreenTest, AWholeShortRunEndsInItsResultAndItsPlace) {
  Settings::instance().set_endlessId(std::string("clean:post"));
  EndlessScreen& screen = openEndless();
  writeShot("endless-screen-sheet.png");
  DayPlayer player(*game, *app);
  player.click(DayPlayer::middleOf(*EndlessScreenPeer::menu(screen)->getButton("play")));
  ASSERT_TRUE(player.until([&] { return player.page() != nullptr && player.page()->booth != nullptr; }, 600))
      << game->screens().screenName() << " " << (boxes.empty() ? "" : boxes.back());
  const std::shared_ptr<endless::Endless> run = game->currentDay()->endless;
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->style->id, "clean");
  EXPECT_EQ(run->course->id, "post");
  EXPECT_EQ(game->currentDay()->id, 1);
  ASSERT_NE(player.border().get_endlessScoreboard(), nullptr);
  EXPECT_FALSE(run->running);

  int32_t expected = 0;
  for (int32_t i = 0; i < 2; ++i) {
    const std::optional<DayPlayer::Visit> visit = player.playVisit(Play::CORRECT);
    ASSERT_TRUE(visit.has_value());
    EXPECT_TRUE(run->running);
    EXPECT_FALSE(visit->citation) << visit->travelerId;
    expected += visit->verdict.decision == referee::Decision::DETAIN ? 75 : 50;
  }
  ASSERT_LT(run->clock.get_time(), 200);
  EXPECT_EQ(run->score, expected);
  EXPECT_EQ(player.border().get_endlessScoreboard()->totalFlashingScore->get_text(),
            std::to_string(expected));
  {
    kit::BitmapData canvas(570, 320, false, 0xFF000000);
    canvas.draw(*player.page());
    kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/endless-run-sheet.png", canvas.encodePng());
  }

  const std::optional<DayPlayer::Visit> wrong = player.playVisit(Play::WRONG_DECISION);
  ASSERT_TRUE(wrong.has_value());
  EXPECT_TRUE(wrong->citation);
  EXPECT_GT(run->endCountdown, 0);
  EXPECT_EQ(run->score, expected);
  ASSERT_TRUE(player.until([&] { return page() != nullptr; }, 60 * 10));
  EXPECT_FALSE(run->running);

  // The result, once; the best on its board, and first there.
  ASSERT_NE(EndlessScreenPeer::confirm(*page()), nullptr);
  const std::string message = EndlessScreenPeer::confirm(*page())->messageTextField->get_text();
  EXPECT_NE(message.find("Clean Record, First Post"), std::string::npos) << message;
  EXPECT_NE(message.find("Score: " + std::to_string(expected)), std::string::npos) << message;
  const auto best = AlltimeStats::getScoreInHash(AlltimeStats::toScoreKey("Clean Post"));
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->score, expected);
  EXPECT_EQ(best->time, static_cast<int32_t>(run->clock.get_time()));
  game->step(10);
  EXPECT_EQ(visibleScores(*page())[0],
            "clean:post=" + std::to_string(expected) + "\n" + Lang::repl.get("endless_ranked").get(1));
  EXPECT_GE(AlltimeStats::get("NumProcessed"), 3);
  writeShot("endless-screen-ranked.png");
}

TEST_F(EndlessScreenTest, LeavingARunThroughTheMainMenuRecordsItAndShowsTheResult) {
  Settings::instance().set_endlessId(std::string("shift:papers"));
  EndlessScreen& screen = openEndless();
  screen.menu_onClick("play");
  game->step(120);
  ASSERT_EQ(game->screens().screenName(), "day");
  const auto run = game->currentDay()->endless;
  ASSERT_NE(run, nullptr);
  EXPECT_FALSE(game->currentDay()->get_canStash());
  // Through the pause: its box says what leaving does to the run.
  app->typeKey(kit::Keyboard::ESCAPE);
  game->step();
  ASSERT_TRUE(game->getPause());
  app->clickOn("game/pauseScreen/mainmenu");
  auto pause = std::dynamic_pointer_cast<screen::PauseScreen>(game->screens().pauseScreen());
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(pause->confirm, nullptr);
  EXPECT_EQ(pause->confirm->messageTextField->get_text(),
            "Back to the main menu? The run ends here and its score is recorded.");
  app->clickOn("game/pauseScreen/confirm/confirm-mainmenu");
  game->step(120);
  EXPECT_EQ(game->screens().screenName(), "endless");
  ASSERT_NE(page(), nullptr);
  ASSERT_NE(EndlessScreenPeer::confirm(*page()), nullptr);
  const auto best = AlltimeStats::getScoreInHash(AlltimeStats::toScoreKey("Shift Papers"));
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->score, 0);
  // Off the day, the main menu is the title again.
  game->fadeToMainMenu();
  game->step(120);
  EXPECT_EQ(game->screens().screenName(), "title");
}

}  // namespace
