// The picture stories and the end of a game, in the whole game on the
// headless app: the intro's wipe and typing at fixed steps, its skip and
// its "next"; pages passed over by their condition, their colours and the
// game's facts in them; the end screen's pages, fade and statistics page
// for several endings; and the story's way from the title through the load
// screen, the intro and the newspaper to the day, and from the night to an
// ending. The sheets build/intro-sheet.png (a wipe half done),
// build/end-sheet.png (an ending's page and the statistics) and
// build/end-code-sheet.png (the full story's last page, with the endless
// mode's code) show them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/Days.h"
#include "data/Ends.h"
#include "data/Nights.h"
#include "data/StoryPages.h"
#include "endless/AlltimeStats.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "kit/Rectangle.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "shell/GameFixture.h"
#include "shell/screen/Screens.h"
#include "shell/screen/end/EndScreen.h"
#include "shell/screen/intro/Intro.h"
#include "shell/screen/intro/IntroScreen.h"
#include "shell/screen/load/LoadScreen.h"
#include "shell/screen/news/NewsScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "support/Fixtures.h"
#include "ui/Button.h"
#include "ui/RevealTextField.h"

namespace {

using Strings = std::vector<std::string>;
using screen::EndScreen;
using screen::Intro;
using screen::IntroScreen;

class StoryScreensTest : public GameTest {
 protected:
  template <class T>
  std::shared_ptr<T> showScreen(const std::string& name) {
    game->step(120);
    EXPECT_EQ(game->screens().screenName(), name);
    return std::dynamic_pointer_cast<T>(game->screens().gameScreen());
  }

  // "x,y wxh" of a bitmap's scroll window and place, "hidden" when hidden.
  static std::string window(const kit::Bitmap& b) {
    if (!b.get_visible()) return "hidden";
    const auto r = b.get_scrollRect();
    const std::string place = std::to_string(int(b.get_x())) + "," + std::to_string(int(b.get_y()));
    if (!r) return place + " whole";
    return place + " " + std::to_string(int(r->x)) + "+" + std::to_string(int(r->width));
  }

  // Frames until the page stands (next shows), at most ten seconds.
  void untilIdle(Intro& intro) {
    for (int i = 0; i < 600 && !intro.stater.isInState("idle"); ++i) game->step();
    ASSERT_TRUE(intro.stater.isInState("idle"));
  }

  // A text as typed, without the breaks the field put in to wrap it.
  static std::string flat(const std::string& text) {
    std::string out;
    for (const char ch : text) out += ch == '\n' ? ' ' : ch;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

  static void setFacts(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [path, text] : values) GameState::instance->facts->setValueText(path, text);
  }
};

// The intro's first two pages at fixed steps: the new page wipes in from
// the frame's right edge over one second, the old one giving way column by
// column, both standing still; then the text types; then "next" shows.
TEST_F(StoryScreensTest, TheIntroWipesThenTypesThenOffersNext) {
  startGame();
  game->fadeToScreen("intro", true);
  const auto screen = showScreen<IntroScreen>("intro");
  ASSERT_NE(screen, nullptr);
  Intro& intro = *screen->intro;
  EXPECT_EQ(screen->songId, "Theme");
  EXPECT_TRUE(screen->get_canPause());
  const auto pages = data::StoryPages::loadIntro();
  ASSERT_GE(pages.size(), 3u);
  // The first page, standing; its text whole and "next" shown.
  untilIdle(intro);
  EXPECT_EQ(window(*intro.curBitmap), "165,30 whole");
  EXPECT_EQ(window(*intro.nexBitmap), "hidden");
  EXPECT_EQ(flat(intro.textField->get_text()), pages[0].text);
  EXPECT_TRUE(intro.nexButton->get_visible());

  app->clickOn("game/introScreen/intro/next");
  EXPECT_EQ(intro.pageIndex, 1);
  EXPECT_TRUE(intro.stater.isInState("flipping")) << "a press on next is never a skip";
  EXPECT_FALSE(intro.nexButton->get_visible());
  EXPECT_EQ(intro.textField->get_text(), "") << "the new text starts empty";
  EXPECT_EQ(flat(intro.textField->fullText), pages[1].text);
  // e = round(240 - 240 t) columns of the old picture from the left, g =
  // round(240 t) of the new one at the right, its place 405 - g.
  const struct {
    int frames;
    std::string old, fresh;
  } steps[] = {
      {15, "165,30 0+180", "345,30 180+60"},
      {15, "165,30 0+120", "285,30 120+120"},
      {15, "165,30 0+60", "225,30 60+180"},
      {15, "hidden", "165,30 0+240"},
  };
  int frames = 0;
  for (const auto& s : steps) {
    game->step(s.frames);
    frames += s.frames;
    EXPECT_EQ(window(*intro.curBitmap), s.old) << frames;
    EXPECT_EQ(window(*intro.nexBitmap), s.fresh) << frames;
    EXPECT_EQ(intro.textField->get_text(), "") << frames;
    if (frames == 30) {
      auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
      const kit::Matrix twice(2, 0, 0, 2, 0, 0);
      sheet->draw(*screen, &twice);
      kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/intro-sheet.png", sheet->encodePng());
    }
  }
  // Typing: letter by letter, next still hidden.
  game->step(10);
  const std::string typed = intro.textField->get_text();
  EXPECT_FALSE(typed.empty());
  EXPECT_LT(typed.size(), pages[1].text.size());
  EXPECT_TRUE(pages[1].text.starts_with(flat(typed))) << typed;
  EXPECT_FALSE(intro.nexButton->get_visible());
  untilIdle(intro);
  EXPECT_EQ(window(*intro.curBitmap), "165,30 whole");
  EXPECT_EQ(window(*intro.nexBitmap), "hidden");
  EXPECT_EQ(flat(intro.textField->get_text()), pages[1].text);
}

// A click away from the button during the wipe or the typing shows the
// page whole at once; while the page stands it changes nothing. After the
// last page the story goes on to the morning paper.
TEST_F(StoryScreensTest, AClickShowsThePageWholeAndTheLastNextLeadsToThePaper) {
  startGame();
  game->fadeToScreen("intro", true);
  const auto screen = showScreen<IntroScreen>("intro");
  ASSERT_NE(screen, nullptr);
  Intro& intro = *screen->intro;
  const size_t numPages = intro.pages.size();
  for (int at : {5, 80}) {
    SCOPED_TRACE(at);
    untilIdle(intro);
    app->clickOn("game/introScreen/intro/next");
    game->step(at);
    ASSERT_TRUE(intro.stater.isInState("flipping"));
    app->clickOn("game/introScreen/fill");
    EXPECT_TRUE(intro.stater.isInState("idle"));
    EXPECT_TRUE(intro.nexButton->get_visible());
    EXPECT_EQ(window(*intro.curBitmap), "165,30 whole");
    EXPECT_EQ(window(*intro.nexBitmap), "hidden");
    EXPECT_EQ(intro.textField->get_text(), intro.textField->fullText);
  }
  const int32_t index = intro.pageIndex;
  app->clickOn("game/introScreen/fill");
  EXPECT_TRUE(intro.stater.isInState("idle"));
  EXPECT_EQ(intro.pageIndex, index);

  for (size_t i = static_cast<size_t>(index) + 1; i < numPages; ++i) {
    app->clickOn("game/introScreen/intro/next");
    app->clickOn("game/introScreen/fill");
  }
  EXPECT_EQ(game->screens().targetScreenName(), "intro");
  app->clickOn("game/introScreen/intro/next");
  EXPECT_EQ(game->screens().targetScreenName(), "news");
}

// Pages passed over by their condition (the first too), texts and pictures
// named by game facts, the text colours; when no page is left, "next"
// wipes the page onto itself once and the following press ends the story.
TEST_F(StoryScreensTest, PagesFollowTheGamesFacts) {
  startGame();
  setFacts(
      {{"Game/HelpedCorvane", "YES"}, {"End/Line", "A line from the facts"}, {"End/Picture", "EndCell.png"}});
  const auto pages = data::StoryPages::introFromText(
      "<story>"
      "<page when=\"Game/HelpedCorvane == NO\" image=\"IntroLetter.png\" text=\"skipped first\"/>"
      "<page when=\"Game/HelpedCorvane == YES\" image=\"IntroRiver.png\" color=\"0x00FF00\" text=\"One\"/>"
      "<page image=\"$End/Picture\" color=\"green\" text=\"$End/Line\"/>"
      "<page image=\"$End/Nothing\" color=\"255\" text=\"$End/Nothing\"/>"
      "<page image=\"IntroBlock.png\" text=\"Say &quote;bread&quote;\"/>"
      "<page when=\"Game/HelpedCorvane == NO\" image=\"IntroLetter.png\" text=\"skipped last\"/>"
      "</story>",
      "story.xml");
  auto intro = std::make_shared<Intro>(pages);
  int done = 0;
  intro->whenDone = [&done] { ++done; };
  current().addChild(intro);
  const std::string path = "game/title/intro/next";
  const struct {
    int32_t index;
    std::string text;
    int32_t color;
    std::string picture;
  } shown[] = {
      {1, "One", 0x00FF00, "IntroRiver.png"},
      {2, "A line from the facts", 0x000000, "EndCell.png"},
      // No such fact: the text is empty and the picture stays.
      {3, "", 255, "EndCell.png"},
      {4, "Say \"bread\"", 0xFFFFFF, "IntroBlock.png"},
  };
  for (const auto& s : shown) {
    SCOPED_TRACE(s.index);
    intro->endFlipNow();
    EXPECT_EQ(intro->pageIndex, s.index);
    EXPECT_EQ(flat(intro->textField->get_text()), s.text);
    EXPECT_EQ(intro->textField->get_color(), s.color);
    const auto expected = Art::getBitmapData("assets/intro/" + s.picture);
    EXPECT_EQ(intro->curBitmap->get_bitmapData()->getVector(expected->get_rect()),
              expected->getVector(expected->get_rect()));
    app->clickOn(path);
  }
  // The last page fails: the same page wipes onto itself, once.
  EXPECT_TRUE(intro->stater.isInState("flipping"));
  EXPECT_EQ(intro->pageIndex, 6);
  intro->endFlipNow();
  EXPECT_EQ(flat(intro->textField->get_text()), "Say \"bread\"");
  EXPECT_EQ(done, 0);
  app->clickOn(path);
  EXPECT_EQ(done, 1);

  // No pages at all: nothing shown, the first press ends it.
  auto empty = std::make_shared<Intro>(std::vector<data::StoryPage>{});
  empty->set_name("empty");
  int emptyDone = 0;
  empty->whenDone = [&emptyDone] { ++emptyDone; };
  current().addChild(empty);
  empty->endFlipNow();
  EXPECT_EQ(empty->textField->get_text(), "");
  EXPECT_EQ(empty->curBitmap->get_bitmapData(), nullptr);
  app->clickOn("game/title/empty/next");
  EXPECT_EQ(emptyDone, 1);
}

// Endings: the song and button each names, the pages, then two seconds to
// black, two of black, the statistics page behind it and two seconds back;
// the ending's bit in "EndBits", and the button leads where it says.
TEST_F(StoryScreensTest, AnEndingsPagesThenTheStatistics) {
  const struct {
    std::string id;
    std::string song;
    std::string button;
    std::string leadsTo;
    int32_t bits;
    std::string lastLine;
  } cases[] = {
      {"in-debt", "Defeat", "mainmenu", "title", 1 << 0, "Ending 1 of 11"},
      {"escape", "Victory", "credits", "credit", 1 << 2, "Ending 3 of 11"},
      {"served", "Victory", "credits", "credit", 1 << 10, "Ending 11 of 11"},
  };
  startGame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    game->fadeToScreen("title", true);
    game->step();
    // Forty-four at the window: thirty approved, eleven denied, two
    // detained, and the commandant's visit, which is none of them.
    setFacts({{"Game/Stat/PlayTime", "3725"},
              {"Game/Stat/NumProcessed", "44"},
              {"Game/Stat/NumApproved", "30"},
              {"Game/Stat/NumDenied", "11"},
              {"Game/Stat/NumDetained", "2"},
              {"Game/Stat/NumCitations", "3"},
              {"Game/Stat/NumStamps", "44"},
              {"End/FamilyPassportsImage", "Passport4.png"},
              {"End/FamilyEscapeIntro", "Four passports in a tin."}});
    const int32_t bitsBefore = AlltimeStats::get("EndBits");
    game->story().fadeToEnd(c.id);
    const auto end = showScreen<EndScreen>("end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->songId, c.song);
    EXPECT_FALSE(end->get_canPause());
    EXPECT_EQ(AlltimeStats::get("EndBits"), bitsBefore | c.bits);
    EXPECT_EQ(end->mainMenuButton->id, c.button);
    EXPECT_FALSE(end->mainMenuButton->get_visible());
    EXPECT_FALSE(end->statsTextField->get_visible());
    EXPECT_EQ(end->statsTextField->get_text(),
              "Time served: 01:02:05\nEntrants processed: 43\nApproved: 30    Denied: 11    Detained: 2\n"
              "Citations: 3\nStamps pressed: 44\n\n" +
                  c.lastLine);
    const auto pages = data::Ends::getPages(*data::Ends::getEnd(c.id));
    Intro& intro = *end->intro;
    // A click on the picture does not skip here.
    game->step(10);
    app->clickOn("game/endScreen/intro/nexBitmap");
    EXPECT_TRUE(intro.stater.isInState("flipping"));
    Strings texts;
    while (true) {
      untilIdle(intro);
      texts.push_back(flat(intro.textField->get_text()));
      if (c.id == "in-debt" && texts.size() == 1) {
        auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
        const kit::Matrix twice(2, 0, 0, 2, 0, 0);
        sheet->draw(*end, &twice);
        kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/end-sheet.png", sheet->encodePng());
      }
      if (intro.pageIndex + 1 >= static_cast<int32_t>(pages.size())) break;
      app->clickOn("game/endScreen/intro/next");
    }
    // Served's feather needs the Corvane, and of its two suppers one shows.
    EXPECT_EQ(texts.size(), pages.size() - (c.id == "served" ? 2 : 0));
    if (c.id == "escape") {
      EXPECT_EQ(texts.at(1), "Four passports in a tin.");
    }
    // The full story's last page tells the code that opens endless mode;
    // no other ending's does.
    const std::string code = Lang::fixed.endless_code;
    for (size_t i = 0; i < texts.size(); ++i) {
      const bool tells = texts[i].find(code) != std::string::npos;
      EXPECT_EQ(tells, c.id == "served" && i + 1 == texts.size()) << texts[i];
    }
    if (c.id == "served") {
      EXPECT_NE(texts.back().find(Lang::text.get("menu_endless")), std::string::npos) << texts.back();
      auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
      const kit::Matrix twice(2, 0, 0, 2, 0, 0);
      sheet->draw(*end, &twice);
      kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/end-code-sheet.png", sheet->encodePng());
    }

    app->clickOn("game/endScreen/intro/next");
    EXPECT_TRUE(end->stater.isInState("transition"));
    EXPECT_TRUE(end->fadeBitmap->get_visible());
    game->step(60);
    EXPECT_NEAR(end->fadeBitmap->get_alpha(), 0.5, 0.02);
    game->step(60);
    EXPECT_NEAR(end->fadeBitmap->get_alpha(), 1.0, 0.02);
    EXPECT_FALSE(end->statsTextField->get_visible()) << "two seconds of black first";
    game->step(125);
    EXPECT_TRUE(end->stater.isInState("stats"));
    EXPECT_FALSE(end->intro->get_visible());
    EXPECT_TRUE(end->statsTextField->get_visible());
    EXPECT_TRUE(end->mainMenuButton->get_visible());
    EXPECT_EQ(end->getChildIndex(*end->fadeBitmap), end->get_numChildren() - 1) << "black over the header";
    game->step(125);
    EXPECT_FALSE(end->fadeBitmap->get_visible());
    if (c.id == "served") {
      auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
      const kit::Matrix twice(2, 0, 0, 2, 0, 0);
      sheet->draw(*end, &twice);
      kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/end-stats-sheet.png", sheet->encodePng());
    }
    app->clickOn("game/endScreen/" + end->mainMenuButton->get_name());
    EXPECT_EQ(game->screens().targetScreenName(), c.leadsTo);
  }
}

// An ending may play another's pages; music, number and button stay its
// own. Statistics the game never counted show 0.
TEST_F(StoryScreensTest, AnEndingMayBorrowPagesAndMissingCountsAreZero) {
  startGame();
  data::Ends::loadText(
      "<ends>"
      "<end id=\"first\" music=\"Defeat\" num=\"1\"><page image=\"EndCell.png\" text=\"The cell.\"/></end>"
      "<end id=\"second\" music=\"Victory\" num=\"32\" gocredits=\"yes\" pages=\"first\"/>"
      "</ends>",
      "Ends.xml");
  game->story().fadeToEnd("second");
  const auto end = showScreen<EndScreen>("end");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->songId, "Victory");
  EXPECT_EQ(end->mainMenuButton->id, "mainmenu") << "only \"true\" leads to the credits";
  ASSERT_EQ(end->intro->pages.size(), 1u);
  EXPECT_EQ(end->intro->pages[0].text, "The cell.");
  EXPECT_EQ(static_cast<uint32_t>(AlltimeStats::get("EndBits")), 1u << 31);
  EXPECT_EQ(end->statsTextField->get_text(),
            "Time served: 00:00\nEntrants processed: 0\nApproved: 0    Denied: 0    Detained: 0\n"
            "Citations: 0\nStamps pressed: 0\n\nEnding 32 of 2");
}

// The way to an ending stores the game; a restart resumes on the ending
// with its first page whole under the resume overlay, and building it
// again sets the same bit without further effect.
TEST_F(StoryScreensTest, AStoredEndingResumesWithItsFirstPageWhole) {
  startGame();
  game->story().fadeToEnd("family-dead");
  game->step(120);
  ASSERT_EQ(game->screens().screenName(), "end");
  EXPECT_EQ(AlltimeStats::get("EndBits"), 1 << 1);
  restartGame();
  const auto end = std::dynamic_pointer_cast<EndScreen>(game->screens().gameScreen());
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->endId, "family-dead");
  EXPECT_TRUE(end->intro->stater.isInState("idle"));
  EXPECT_EQ(flat(end->intro->textField->get_text()), "There is nobody left in C8 to buy coal for.");
  EXPECT_EQ(window(*end->intro->curBitmap), "165,30 whole");
  EXPECT_NE(end->unstashOverlay, nullptr);
  EXPECT_EQ(AlltimeStats::get("EndBits"), 1 << 1);
}

// A night the family cannot pay ends the story on that ending's pages.
TEST_F(StoryScreensTest, ANightInDebtLeadsToItsEnding) {
  Game::Setup s = setup();
  s.screens.erase("night");
  startGame(std::move(s));
  data::Nights::loadText(fixtureText("nightscreen/Nights.txt"), "Nights.txt");
  data::Days::loadTexts(fixtureText("night/Days.csv"),
                        "DAY,1\nFILL,WALKIN\nLINE,6\nRULES,+RuleCitizensOnly\n", "Days.csv", "Endless.csv");
  GameState::instance->set_dayId(2);
  game->story().useDay(DayTables::getDay(2));
  ASSERT_NE(game->currentDay(), nullptr);
  game->currentDay()->numProcessedTravelersPaid = 6;
  game->currentDay()->addNightEvent("DEBTS");
  game->fadeToScreen("night", true);
  game->step();
  ASSERT_EQ(game->screens().screenName(), "night");
  app->clickOn("game/nightScreen/sleepButton");
  const auto end = showScreen<EndScreen>("end");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->endId, "in-debt");
  untilIdle(*end->intro);
  EXPECT_EQ(flat(end->intro->textField->get_text()),
            "The debts of C8 came due before the pay did. The landlord does not wait, and neither does the "
            "Ministry.");
  EXPECT_EQ(GameState::instance->get_dayId(), 2) << "no next day";
}

// The story's way: the title's story button opens the load screen, a new
// game plays the intro and then the first morning paper; its button goes
// to the day, which this build hides here, so the title tells the player.
// The load screen and the picture stories stand before the wall of the
// family's flat, not on black: behind the intro's and an ending's pages
// (over the intro's click-taking black), and drawn first on the load
// screen, under its lines.
TEST_F(StoryScreensTest, TheFrameScreensStandBeforeTheFlatsWall) {
  startGame();
  const auto backdrop = Art::getBitmapData(screen::GameScreen::kBackdropPicture);
  const auto pixels = [](const kit::BitmapData& b) { return b.getVector(b.get_rect()); };
  const auto check = [&](screen::GameScreen& screen, int32_t index) {
    const auto bitmap = std::dynamic_pointer_cast<kit::Bitmap>(screen.getChildByName("backdrop"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(screen.getChildIndex(*bitmap), index);
    EXPECT_EQ(pixels(*bitmap->get_bitmapData()), pixels(*backdrop));
  };
  game->fadeToScreen("intro", true);
  const auto intro = showScreen<IntroScreen>("intro");
  ASSERT_NE(intro, nullptr);
  check(*intro, 1);
  EXPECT_LT(intro->getChildIndex(*intro->getChildByName("backdrop")), intro->getChildIndex(*intro->intro));
  game->story().fadeToEnd("served");
  const auto end = showScreen<EndScreen>("end");
  ASSERT_NE(end, nullptr);
  check(*end, 0);
  game->fadeToScreen("load", true);
  const auto load = showScreen<screen::LoadScreen>("load");
  ASSERT_NE(load, nullptr);
  auto drawn = kit::BitmapData::create(570, 320, false, 0xFF000000u);
  drawn->draw(*load);
  EXPECT_EQ(drawn->getPixel32(2, 160), backdrop->getPixel32(2, 160));
  EXPECT_EQ(drawn->getPixel32(300, 310), backdrop->getPixel32(300, 310));
  // The pages of the menus stand before it too, under everything they show.
  for (const char* name : {"settings", "credit"}) {
    SCOPED_TRACE(name);
    game->fadeToScreen(name, true);
    const auto screen = showScreen<screen::GameScreen>(name);
    ASSERT_NE(screen, nullptr);
    check(*screen, 0);
  }
  check(*screen::Screens::makePause(*game), 0);
}

TEST_F(StoryScreensTest, FromTheTitleThroughTheIntroToTheFirstPaper) {
  Game::Setup s = setup();
  s.screens.erase("news");
  s.screens["day"] = nullptr;
  startGame(std::move(s));
  game->fadeToScreen("load", true);
  const auto load = showScreen<screen::LoadScreen>("load");
  ASSERT_NE(load, nullptr);
  app->clickOn("game/loadScreen/scroller/holder/load_NEW/button");
  const auto intro = showScreen<IntroScreen>("intro");
  ASSERT_NE(intro, nullptr);
  for (size_t i = 0; i < intro->intro->pages.size(); ++i) {
    app->clickOn("game/introScreen/fill");
    app->clickOn("game/introScreen/intro/next");
  }
  const auto news = showScreen<screen::NewsScreen>("news");
  ASSERT_NE(news, nullptr);
  ASSERT_NE(game->currentDay(), nullptr);
  EXPECT_EQ(game->currentDay()->id, 1);
  EXPECT_TRUE(news->goButton->get_enabled());
  app->clickOn("game/newsScreen/goButton");
  game->step(120);
  EXPECT_EQ(game->screens().screenName(), "title");
  EXPECT_EQ(game->story().takeNotice().value_or(""),
            "The day screen is not part of this build yet, so the story stops here for now.");
}

}  // namespace
