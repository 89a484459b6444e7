// The load screen in the whole game on the headless app: the tree of saves
// on its grid for no save, one, twelve and forty (places, tracks, scroll
// limits, headers and drag hints), choosing the new game, a summary and
// continuing a save, the tree full of lines, deleting (one save, a save and
// those after it, the glide of what moves), a damaged save, the labels,
// the endings row and the wall under the band lines. The sheet
// build/load-sheet.png shows a tree of saves with two endings reached.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/StringUtil.h"
#include "data/Ends.h"
#include "endless/AlltimeStats.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Graphics.h"
#include "kit/Keyboard.h"
#include "kit/Matrix.h"
#include "kit/Rectangle.h"
#include "kit/System.h"
#include "media/Art.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveHeader.h"
#include "persistence/SaveManager.h"
#include "persistence/SaveNode.h"
#include "shell/GameFixture.h"
#include "shell/ScreenPeers.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/ScreenManager.h"
#include "shell/screen/Screens.h"
#include "shell/screen/load/LoadButton.h"
#include "shell/screen/load/LoadScreen.h"
#include "support/FifoWatch.h"
#include "ui/Button.h"
#include "ui/Mode.h"

namespace {

using Strings = std::vector<std::string>;
using screen::LoadButton;
using screen::LoadMode;
using screen::LoadScreen;
using screen::LoadScreenPeer;

// A line of saves: days `from` to `to`, continuing the save of day
// `branchDay` on line `branchLine` (no branch: from the new game).
struct SaveLine {
  int32_t from = 2;
  int32_t to = 2;
  int32_t branchLine = -1;
  int32_t branchDay = 0;
};

class LoadScreenTest : public GameTest {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    kit::System::setWallTimeSource(nullptr);
  }

  void startLoad() {
    startGame();
    // Every save a minute after the one before, on a clock of our own
    // that moves a millisecond at every look.
    kit::System::setWallTimeSource([this] { return now_ += 1; });
  }

  // Saves the lines one after the other; ids_[line][day] is each save's id.
  void makeSaves(const std::vector<SaveLine>& lines) {
    for (const SaveLine& line : lines) {
      booth::FactSet facts;
      facts.setValueText("Save/ParentId", line.branchLine < 0 ? std::string("NEW")
                                                              : ids_.at(line.branchLine).at(line.branchDay));
      std::map<int32_t, std::string> saved;
      for (int32_t day = line.from; day <= line.to; ++day) {
        facts.setValueInt("Game/Day", day);
        facts.setValueInt("Night/Savings", 10 * day);
        now_ += 60000;
        saved[day] = save::SaveManager::save(facts);
      }
      ids_.push_back(saved);
    }
  }

  void openLoad() {
    game->fadeToScreen("load", true);
    game->step();
    ASSERT_EQ(game->screens().screenName(), "load");
    load = std::dynamic_pointer_cast<LoadScreen>(game->screens().gameScreen());
    ASSERT_NE(load, nullptr);
  }

  std::string pathOf(const std::string& id) const {
    return "game/loadScreen/scroller/holder/load_" + id + "/button";
  }
  void clickSave(int32_t line, int32_t day) { app->clickOn(pathOf(ids_.at(line).at(day))); }
  void clickNew() { app->clickOn(pathOf("NEW")); }
  std::shared_ptr<LoadButton> button(int32_t line, int32_t day) const {
    return load->findButton(ids_.at(line).at(day));
  }
  // The open question or message, or nothing.
  std::string question() const {
    return LoadScreenPeer::confirm(*load)->get_parent() != nullptr
               ? LoadScreenPeer::confirm(*load)->messageTextField->get_text()
               : "";
  }
  std::string message() const {
    return LoadScreenPeer::messageBox(*load) && LoadScreenPeer::messageBox(*load)->get_parent() != nullptr
               ? LoadScreenPeer::messageBox(*load)->messageTextField->get_text()
               : "";
  }
  void answer(const std::string& id) {
    for (const auto& b : LoadScreenPeer::confirm(*load)->buttons) {
      if (b->get_name() == id) {
        app->clickOn("game/loadScreen/confirm/" + id);
        return;
      }
    }
    FAIL() << "no answer " << id;
  }
  static std::string at(const kit::DisplayObject& o) {
    return std::to_string(int(o.get_x())) + "," + std::to_string(int(o.get_y()));
  }
  // Where a button's link to its parent is drawn, "" for no link.
  static std::string linkBounds(const LoadButton& b) {
    kit::Rectangle r;
    if (!b.get_graphics().bounds(r, true)) return "";
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) +
           "x" + std::to_string(int(r.height));
  }
  int32_t visibleHeaders() const {
    int32_t n = 0;
    for (const auto& h : LoadScreenPeer::dayHeaders(*load)) n += h->get_visible() ? 1 : 0;
    return n;
  }
  std::string hints() const {
    std::string out;
    for (const auto& h : LoadScreenPeer::dragScrollBitmaps(*load)) out += h->get_visible() ? "+" : "-";
    return out;
  }

  double now_ = 1795000000000.0;
  std::vector<std::map<int32_t, std::string>> ids_;
  std::shared_ptr<LoadScreen> load;
};

// The grid on the wide canvas (570 x 320): days 70 apart from x 8, tracks
// 40 apart from y 34; the largest scroll is 70 x highest day + 16 - 570,
// never below 0; the view opens on the newest save, centred as far as the
// limits allow.
TEST_F(LoadScreenTest, TheTreeOnTheGridForNoneOneTwelveAndFortySaves) {
  struct Case {
    const char* name;
    std::vector<SaveLine> lines;
    size_t buttons;
    int32_t highestDay;
    int32_t numTracks;
    double scrollMax;
    double scroll;
    // The newest save's place, "" for none.
    std::string newest;
    std::string hints;
  };
  const std::vector<Case> cases{
      {"no save", {}, 1, 1, 1, 0, 0, "", "---"},
      {"one save", {{2, 2}}, 2, 2, 1, 0, 0, "78,34", "---"},
      // Day 13 at x 848 would be centred at 592.5; the limit is 356.
      {"twelve saves", {{2, 13}}, 13, 13, 1, 356, 356, "848,34", "+--"},
      // Thirty in a line to day 31, ten more from day 21 on a second track.
      {"forty saves", {{2, 31}, {22, 31, 0, 21}}, 41, 31, 2, 1616, 1616, "2108,74", "+++"},
  };
  startLoad();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ids_.clear();
    const auto root = save::SaveManager::getRoot();
    for (const auto& child : root->children) save::SaveManager::deleteSave(child->header.id);
    makeSaves(c.lines);
    openLoad();
    EXPECT_EQ(LoadScreenPeer::loadButtons(*load).size(), c.buttons);
    EXPECT_EQ(LoadScreenPeer::highestDay(*load), c.highestDay);
    EXPECT_EQ(LoadScreenPeer::numTracks(*load), c.numTracks);
    EXPECT_EQ(load->get_scrollMax(), c.scrollMax);
    EXPECT_EQ(LoadScreenPeer::scroll(*load), c.scroll);
    EXPECT_EQ(LoadScreenPeer::scroller(*load)->get_scrollRect()->x, c.scroll);
    const auto fresh = load->findButton("NEW");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(at(*fresh), "8,34");
    if (!c.lines.empty()) {
      const SaveLine& last = c.lines.back();
      const auto newest = button(static_cast<int32_t>(c.lines.size()) - 1, last.to);
      ASSERT_NE(newest, nullptr);
      EXPECT_EQ(at(*newest), c.newest);
      EXPECT_TRUE(newest->saveNode->latest);
      // Its label inside the card.
      const auto label = std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(
          newest->button->findMode("normal")->overlays->at(0));
      ASSERT_NE(label, nullptr);
      EXPECT_GE(label->get_x(), 1);
      EXPECT_LE(label->get_x() + label->finalWidth, 58) << label->get_text();
      EXPECT_GE(label->get_y(), 0);
      EXPECT_LE(label->get_y() + label->finalHeight, 29);
      EXPECT_EQ(newest->button->get_height(), 29);
    }
    EXPECT_EQ(visibleHeaders(), c.highestDay);
    EXPECT_EQ(hints(), c.hints);
    EXPECT_EQ(load->getLoadButtonsHolderX(LoadScreenPeer::numTracks(*load)), 0);
  }
}

// Links: a save on its parent's track draws one line back to the cell
// before; the first save of a new track an elbow to the parent's column.
TEST_F(LoadScreenTest, SavesAreLinkedToTheSaveTheyContinue) {
  startLoad();
  makeSaves({{2, 4}, {4, 5, 0, 3}, {8, 8, 0, 4}});
  openLoad();
  const auto onTrack = button(0, 3);
  const auto branch = button(1, 4);
  ASSERT_NE(onTrack, nullptr);
  ASSERT_NE(branch, nullptr);
  EXPECT_EQ(onTrack->track, 0);
  EXPECT_EQ(branch->track, 1);
  EXPECT_EQ(at(*branch), "218,74");
  // The straight link: x -1 to -11 (59 - 70) at y 14.
  EXPECT_EQ(linkBounds(*onTrack), "-11,14 11x1");
  // The elbow: left to the middle of the parent's column (floor(29.5 -
  // 70) = -41), then up to the bottom of its row (29 - 40 = -11).
  EXPECT_EQ(linkBounds(*branch), "-41,-11 41x26");
  // Days between a save and its parent on one track: the line reaches the
  // parent's cell (59 - 4 x 70 = -221).
  EXPECT_EQ(linkBounds(*button(2, 8)), "-221,14 221x1");
  EXPECT_EQ(button(0, 2)->parentButton.lock(), load->findButton("NEW"));
}

// The new game: no question, a fresh game and the intro.
TEST_F(LoadScreenTest, TheNewGameStartsWithTheIntro) {
  startLoad();
  makeSaves({{2, 3}});
  GameState::instance->set_dayId(3);
  openLoad();
  clickNew();
  EXPECT_EQ(question(), "");
  EXPECT_EQ(GameState::instance->get_dayId(), 1);
  EXPECT_EQ(game->screens().targetScreenName(), "intro");
}

// A save is summarised first; continuing loads it and opens its morning
// paper; cancelling changes nothing.
// The first change to the load screen, and from it to the intro, decodes
// the pictures their builds take ahead, during the fade to black: every
// picture such a build decodes is on the screen's list (once for each time
// it is taken), or is a font's picture and the screen loads the fonts
// ahead. A build cut in at once decodes them all itself.
TEST_F(LoadScreenTest, TheLoadScreenAndTheIntroHaveTheirPicturesDecodedAheadOfTheirFirstBuild) {
  startLoad();
  makeSaves({{2, 4}, {3, 3, 0, 2}});
  for (const std::string name : {"load", "intro"}) {
    game->fadeToScreen(name, true);
    game->step();
    ASSERT_EQ(game->screens().screenName(), name);
    const screen::ScreenRow* row = screen::Screens::find(name);
    ASSERT_NE(row, nullptr);
    std::vector<std::string> listed = row->largePictures;
    const std::vector<std::string> decoded = game->screens().picturesAheadOf(name);
    EXPECT_FALSE(decoded.empty()) << name;
    for (const std::string& picture : decoded) {
      if (picture.starts_with("assets/fonts/")) {
        EXPECT_TRUE(row->fontsAhead) << name << " loads the font of " << picture << " in its build";
        continue;
      }
      const auto found = std::find(listed.begin(), listed.end(), picture);
      EXPECT_NE(found, listed.end()) << name << " decodes " << picture << " in its build";
      if (found != listed.end()) listed.erase(found);
    }
  }
}

TEST_F(LoadScreenTest, ASaveIsSummarisedThenContinued) {
  startLoad();
  makeSaves({{2, 3}});
  openLoad();
  clickSave(0, 3);
  const std::string summary = question();
  EXPECT_TRUE(summary.starts_with("Day 3\n\"")) << summary;
  EXPECT_NE(summary.find("\nSavings: $30\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nApartment: "), std::string::npos) << summary;
  // Six lines fit the box, between its top and the buttons.
  const auto& box = *LoadScreenPeer::confirm(*load)->boxBitmap;
  const auto& text = *LoadScreenPeer::confirm(*load)->messageTextField;
  EXPECT_GE(text.get_y() + text.get_font()->ascent - text.get_font()->capHeight, box.get_y() + 8);
  EXPECT_LE(text.get_y() + text.finalHeight, LoadScreenPeer::confirm(*load)->buttons.at(0)->get_y());
  answer("cancel");
  EXPECT_EQ(question(), "");
  EXPECT_EQ(game->screens().targetScreenName(), "load") << "still here";
  clickSave(0, 2);
  answer("continue");
  EXPECT_EQ(GameState::instance->get_dayId(), 2);
  EXPECT_EQ(GameState::instance->facts->getValueInt("Night/Savings"), 20);
  EXPECT_EQ(game->screens().targetScreenName(), "news");
}

// A headline of more than 30 characters is cut after its last whole word
// that leaves room for the ellipsis, and a comma or colon it ends on goes;
// a single word too long for the line is cut where the line ends.
TEST_F(LoadScreenTest, HeadlinesLongerThanThirtyCharactersAreCutAtAWord) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"Kelmstad checkpoint opens aga", "Kelmstad checkpoint opens aga"},
      {"Kelmstad checkpoint opens agai", "Kelmstad checkpoint opens agai"},
      {"Kelmstad checkpoint opens again", "Kelmstad checkpoint opens…"},
      // Counted in characters, not bytes.
      {"Bořek Bořek Bořek Bořek Bořek Bořek", "Bořek Bořek Bořek Bořek Bořek…"},
      {"Bořek Bořek Bořek Bořek Bořek", "Bořek Bořek Bořek Bořek Bořek"},
      {"Grenze öffnet für ausländische Besucher", "Grenze öffnet für…"},
      {"Ministry: a valid passport, and nothing less", "Ministry: a valid passport…"},
      {"Ministerium: ein gültiger Pass, und nicht weniger", "Ministerium: ein gültiger…"},
      {"Grenzübergangsstellenverwaltungsvorschrift neu", "Grenzübergangsstellenverwaltu…"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadScreen::shortHeadline(c.in), c.out) << c.in;
}

// Every morning's save, summarised as the player sees it when he clicks it,
// in English and in German: the headline in the summary's text field is
// the morning's whole headline, or its first whole words and an ellipsis
// ("Grenze öffnet für ausländis..." was cut in the middle of a word).
TEST_F(LoadScreenTest, TheSummaryShowsTheHeadlineCutAtAWord) {
  startLoad();
  const int32_t last = 25;
  makeSaves({{2, last}});
  int32_t cut = 0;
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
    ASSERT_NO_THROW(loc::Importer::load(code));
    openLoad();
    for (int32_t day = 2; day <= last; ++day) {
      SCOPED_TRACE("day " + std::to_string(day));
      // The day's save in view, then clicked.
      load->set_scroll(std::clamp(button(0, day)->get_x() - 200, 0.0, load->get_scrollMax()));
      clickSave(0, day);
      const std::string summary = question();
      answer("cancel");
      // The second line, without the quotes around it.
      const size_t from = summary.find('\n') + 1;
      std::string shown = summary.substr(from, summary.find('\n', from) - from);
      for (const std::string quote : {"\"", "\xE2\x80\x9E", "\xE2\x80\x9C"}) {
        if (shown.starts_with(quote)) shown.erase(0, quote.size());
        if (shown.ends_with(quote)) shown.erase(shown.size() - quote.size());
      }
      auto facts = std::make_shared<booth::FactSet>();
      facts->setValueInt("Game/Day", day);
      const News paper(day, facts);
      ASSERT_FALSE(paper.articles.empty());
      const std::string headline = paper.articles.front().title.value_or("");
      EXPECT_LE(StringUtil::utf8ToUtf32(shown).size(), 30u) << shown;
      if (shown == headline) continue;
      ++cut;
      const std::string ellipsis = "\xE2\x80\xA6";
      ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
      const std::string words = shown.substr(0, shown.size() - ellipsis.size());
      EXPECT_TRUE(headline.starts_with(words) && headline.size() > words.size() &&
                  std::string(" ,:;").find(headline[words.size()]) != std::string::npos)
          << "\"" << shown << "\" ends in the middle of a word of \"" << headline << "\"";
    }
  }
  EXPECT_GT(cut, 4) << "mornings with a headline too long for the summary";
}

// Five tracks in use: a save with later saves cannot open a sixth line; a
// save at the end of its line can always be continued.
TEST_F(LoadScreenTest, AFullTreeRefusesANewLine) {
  startLoad();
  // Day 2 continued three times, the first day 3 twice and the second
  // day 3 twice: tracks 0 to 4.
  makeSaves({{2, 4}, {3, 4, 0, 2}, {3, 3, 0, 2}, {4, 4, 0, 3}, {4, 4, 1, 3}});
  openLoad();
  ASSERT_EQ(LoadScreenPeer::numTracks(*load), 5);
  clickSave(0, 2);
  EXPECT_EQ(
      question(),
      "There is no room for another line of play. Continue the last save of a line, or delete one first.");
  answer("ok");
  clickNew();
  EXPECT_NE(question(), "") << "the new game opens a line too";
  answer("ok");
  EXPECT_EQ(game->screens().targetScreenName(), "load") << "still here";
  clickSave(0, 4);
  EXPECT_TRUE(question().starts_with("Day 4\n")) << question();
}

// Deleting: the button toggles the mode; the new game is left alone; a
// save alone or with those after it is asked about; after the delete the
// tree is built again, what moved glides into place and the mode is
// normal again.
TEST_F(LoadScreenTest, DeletingAsksThenRemovesTheSaveAndThoseAfterIt) {
  startLoad();
  makeSaves({{2, 5}, {4, 6, 0, 3}});
  openLoad();
  app->clickOn("game/loadScreen/delete");
  EXPECT_EQ(LoadScreenPeer::mode(*load), LoadMode::DELETING);
  EXPECT_EQ(LoadScreenPeer::deleteButton(*load)->get_mode(), "deleting");
  EXPECT_EQ(button(0, 2)->button->get_mode(), "deleting");
  EXPECT_EQ(load->findButton("NEW")->button->get_mode(), "normal") << "never marked";
  clickNew();
  EXPECT_EQ(question(), "");

  const struct {
    int32_t line;
    int32_t day;
    std::string asked;
  } asks[] = {
      {0, 5, "Delete the save of day 5?"},
      {0, 3, "Delete the save of day 3 and every save that follows it, up to day 6?"},
      {1, 4, "Delete the save of day 4 and every save that follows it, up to day 6?"},
  };
  for (const auto& a : asks) {
    clickSave(a.line, a.day);
    EXPECT_EQ(question(), a.asked);
    answer("cancel");
    EXPECT_EQ(LoadScreenPeer::mode(*load), LoadMode::DELETING) << "cancel keeps the mode";
  }
  ASSERT_EQ(LoadScreenPeer::confirm(*load)->buttons.size(), 2u);

  // Day 4 of the first line goes with day 5; the second line moves up to
  // the first track, gliding over half a second.
  clickSave(0, 4);
  answer("delete");
  EXPECT_EQ(LoadScreenPeer::mode(*load), LoadMode::NORMAL);
  EXPECT_EQ(LoadScreenPeer::loadButtons(*load).size(), 6u);
  EXPECT_EQ(load->findButton(ids_[0][4]), nullptr);
  EXPECT_EQ(load->findButton(ids_[0][5]), nullptr);
  EXPECT_EQ(save::SaveManager::getRoot()->getDeepestDay(), 6);
  const auto moved = button(1, 5);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->track, 0);
  EXPECT_EQ(at(*moved), "288,74") << "starts where it was";
  EXPECT_EQ(linkBounds(*moved), "") << "no link while gliding";
  game->step(15);
  EXPECT_GT(moved->get_y(), 34);
  EXPECT_LT(moved->get_y(), 74);
  game->step(20);
  EXPECT_EQ(at(*moved), "288,34");
  EXPECT_EQ(linkBounds(*moved), "-11,14 11x1") << "linked on arrival";
  // A save that stayed drew its link at once.
  EXPECT_EQ(linkBounds(*button(0, 3)), "-11,14 11x1");
}

// A save whose file is damaged says so on its button, cannot be continued
// and never starts a new game in its place; it can still be deleted.
TEST_F(LoadScreenTest, ADamagedSaveIsShownAndNeverLoaded) {
  startLoad();
  makeSaves({{2, 3}, {2, 2}});
  GameState::instance->set_dayId(7);
  kit::Files::writeText(save::SaveFolders::saveDir() + "save_" + ids_[0][3] + ".sav", "not a save");
  // A FIFO in a save's place is never opened (its reader would wait for a
  // writer for good, and the screen with it): the save is shown damaged.
  const FifoWatch watch(save::SaveFolders::saveDir());
  const std::string fifo = save::SaveFolders::saveDir() + "save_" + ids_[1][2] + ".sav";
  kit::Files::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  openLoad();
  EXPECT_TRUE(button(1, 2)->damaged);
  clickSave(1, 2);
  EXPECT_TRUE(message().starts_with("The save of day 2 cannot be read")) << message();
  app->clickOn("game/loadScreen/message/ok");
  EXPECT_EQ(watch.opened(), std::set<std::string>{});

  const auto damaged = button(0, 3);
  ASSERT_NE(damaged, nullptr);
  EXPECT_TRUE(damaged->damaged);
  const auto label = std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(
      damaged->button->findMode("normal")->overlays->at(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_text(), "damaged\n30C");
  EXPECT_EQ(label->get_color(), 0xCC2E2E);
  EXPECT_FALSE(button(0, 2)->damaged);

  clickSave(0, 3);
  EXPECT_EQ(question(), "");
  EXPECT_TRUE(message().starts_with("The save of day 3 cannot be read")) << message();
  EXPECT_EQ(GameState::instance->get_dayId(), 7) << "nothing was loaded";
  EXPECT_EQ(game->screens().targetScreenName(), "load") << "still here";

  app->clickOn("game/loadScreen/message/ok");
  EXPECT_EQ(message(), "");
  app->clickOn("game/loadScreen/delete");
  clickSave(0, 3);
  EXPECT_EQ(question(), "Delete the save of day 3?");
  answer("delete");
  EXPECT_EQ(load->findButton(ids_[0][3]), nullptr);
}

// A save whose day is not a day of the story (its day fact edited) is
// refused as a damaged one is, with why in the box, and left as it is; it
// never leads to the title in silence. So is one that holds no day at all
// (the fact taken out, or every fact), which would play the first day again
// as a new game.
TEST_F(LoadScreenTest, ASaveWhoseDayIsNotTheStorysSaysSoAndIsNeverLoaded) {
  startLoad();
  makeSaves({{2, 3}, {2, 3}, {2, 3}});
  const std::string outside =
      "\", is not a day of the story. You may delete it. Copies of your saves are kept in "
      "the backups folder.";
  const std::string noDay =
      "cannot be continued: it holds no day of the story, so it would start again from the first day. You "
      "may "
      "delete it. Copies of your saves are kept in the backups folder.";
  const struct {
    int32_t line;
    int32_t day;
    std::function<void(booth::FactSet&)> edit;
    std::string message;
  } cases[] = {
      {0, 2, [](booth::FactSet& f) { f.setValueText("Game/Day", "999"); },
       "The save of day 2 cannot be continued: the day it holds, \"999" + outside},
      {0, 3, [](booth::FactSet& f) { f.setValueText("Game/Day", "-5"); },
       "The save of day 3 cannot be continued: the day it holds, \"-5" + outside},
      {1, 2, [](booth::FactSet& f) { f.setValueText("Game/Day", "two"); },
       "The save of day 2 cannot be continued: the day it holds, \"two" + outside},
      {1, 3, [](booth::FactSet& f) { f.setValueText("Game/Day", ""); },
       "The save of day 3 cannot be continued: the day it holds, \"" + outside},
      {2, 2,
       [](booth::FactSet& f) { f.keepOnly([](const std::string& path) { return path != "Game/Day"; }); },
       "The save of day 2 " + noDay},
      {2, 3, [](booth::FactSet& f) { f.keepOnly([](const std::string&) { return false; }); },
       "The save of day 3 " + noDay},
  };
  std::vector<std::string> files;
  for (const auto& c : cases) {
    const std::string file = save::SaveFolders::saveDir() + "save_" + ids_[c.line][c.day] + ".sav";
    booth::FactSet facts = *save::SaveManager::load(ids_[c.line][c.day]);
    c.edit(facts);
    kit::Files::writeText(file, save::SaveDir::encrypt(save::SaveManager::printFacts(facts)));
    files.push_back(kit::Files::readText(file));
  }
  GameState::instance->set_dayId(7);
  openLoad();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.message);
    ASSERT_TRUE(button(c.line, c.day)->damaged);
    clickSave(c.line, c.day);
    EXPECT_EQ(question(), "");
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(GameState::instance->get_dayId(), 7) << "nothing was loaded";
    EXPECT_EQ(game->screens().targetScreenName(), "load") << "still here";
    app->clickOn("game/loadScreen/message/ok");
    EXPECT_EQ(kit::Files::readText(save::SaveFolders::saveDir() + "save_" + ids_[c.line][c.day] + ".sav"),
              files[i]);
  }
}

// The label: the save's local date and time, then its money; a date that
// means nothing shows as unknown.
// In delete mode every save is marked for deletion, and the mark (its red
// rim and its cross) leaves the save's date and money readable: none of its
// pixels falls on a pixel of the label.
TEST_F(LoadScreenTest, TheDeleteMarkLeavesTheLabelClear) {
  startLoad();
  makeSaves({{2, 6}, {4, 5, 0, 3}});
  openLoad();
  app->clickOn("game/loadScreen/delete");
  ASSERT_EQ(LoadScreenPeer::mode(*load), LoadMode::DELETING);
  int32_t marked = 0;
  for (const auto& line : ids_) {
    for (const auto& [day, id] : line) {
      SCOPED_TRACE("day " + std::to_string(day));
      const auto shown = load->findButton(id);
      ASSERT_NE(shown, nullptr);
      const ui::Button& b = *shown->button;
      ASSERT_EQ(b.get_mode(), "deleting");
      const auto mark = std::dynamic_pointer_cast<kit::Bitmap>(b.getChildByName("deleteMark"));
      ASSERT_NE(mark, nullptr);
      ASSERT_TRUE(mark->get_visible());
      const pxBitmapFont::PxTextField* label = nullptr;
      for (const auto& child : b.children()) {
        if (const auto* text = dynamic_cast<const pxBitmapFont::PxTextField*>(child.get())) label = text;
      }
      ASSERT_NE(label, nullptr);
      // The label's own pixels, in the button's coordinates.
      const auto& picture = *mark->get_bitmapData();
      auto written = kit::BitmapData::create(picture.get_width(), picture.get_height(), true, 0);
      const kit::Matrix at(1, 0, 0, 1, label->get_x() - mark->get_x(), label->get_y() - mark->get_y());
      written->draw(*label, &at);
      for (int32_t y = 0; y < picture.get_height(); ++y) {
        for (int32_t x = 0; x < picture.get_width(); ++x) {
          if ((written->getPixel32(x, y) >> 24) == 0) continue;
          EXPECT_EQ(picture.getPixel32(x, y) >> 24, 0u)
              << "the mark over \"" << label->get_text() << "\" at " << x << "," << y;
        }
      }
      ++marked;
    }
  }
  EXPECT_EQ(marked, 7);
}

TEST_F(LoadScreenTest, LabelsShowDateAndMoney) {
  startLoad();
  const char* oldTz = std::getenv("TZ");
  const std::string keptTz = oldTz != nullptr ? oldTz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  const struct {
    double date;
    int32_t money;
    std::string label;
  } cases[] = {
      // 23 November 2026, 09:05 UTC.
      {1795424700000.0, 40, "11/23 09:05\n40C"},
      {1795424700000.0, 0, "11/23 09:05\n0C"},
      {1795424700000.0, -15, "11/23 09:05\n-15C"},
      {0, 5, "date unknown\n5C"},
      {-86400000.0, 5, "date unknown\n5C"},
      {std::numeric_limits<double>::quiet_NaN(), 5, "date unknown\n5C"},
      {std::numeric_limits<double>::infinity(), 5, "date unknown\n5C"},
      {1e300, 5, "date unknown\n5C"},
  };
  for (const auto& c : cases) {
    save::SaveHeader header;
    header.id = "X";
    header.date = c.date;
    header.money = c.money;
    EXPECT_EQ(LoadButton::labelText(header), c.label) << c.date;
  }
  if (oldTz != nullptr) {
    setenv("TZ", keptTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// The endings row: one square per ending at the right of the title band,
// lit for the endings reached in any game; none before the first ending.
TEST_F(LoadScreenTest, TheEndingsReachedAreLit) {
  startLoad();
  makeSaves({{2, 4}, {3, 5, 0, 2}});
  openLoad();
  const auto drawn = [&] {
    auto sheet = kit::BitmapData::create(570, 320, false, 0xFF000000u);
    sheet->draw(*load);
    return sheet;
  };
  const int32_t n = static_cast<int32_t>(data::Ends::getEndIds().size());
  ASSERT_GE(n, 8);
  // Where no square is lit, the wall behind the screen shows.
  const auto backdrop = Art::getBitmapData(screen::GameScreen::kBackdropPicture);
  const auto wall = [&](int32_t x, int32_t y) { return backdrop->getPixel32(x, y); };
  {
    const auto none = drawn();
    for (int32_t i = 0; i < n; ++i)
      EXPECT_EQ(none->getPixel32(570 - 4 * n - 3 + 4 * i + 1, 35), wall(570 - 4 * n - 3 + 4 * i + 1, 35))
          << i;
  }
  AlltimeStats::or_("EndBits", 0b101);
  openLoad();
  const auto lit = drawn();
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t expected = (i == 0 || i == 2) ? 0xFFFFFFFFu : 0xFF546754u;
    for (int32_t dx = 0; dx < 3; ++dx)
      for (int32_t dy = 0; dy < 3; ++dy)
        EXPECT_EQ(lit->getPixel32(570 - 4 * n - 3 + 4 * i + dx, 34 + dy), expected) << i;
    EXPECT_EQ(lit->getPixel32(570 - 4 * n - 3 + 4 * i + 3, 35), wall(570 - 4 * n - 3 + 4 * i + 3, 35))
        << "a gap after " << i;
  }
  EXPECT_EQ(lit->getPixel32(566, 35), wall(566, 35)) << "the row ends 4 from the edge";

  auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
  const kit::Matrix twice(2, 0, 0, 2, 0, 0);
  sheet->draw(*load, &twice);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/load-sheet.png", sheet->encodePng());
}

// The wall behind the screen is one picture, as on the other screens of
// the story's frame, with the band lines and the endings row drawn just
// over it. A picture painted through a drawing is sampled pixel by pixel:
// the wall so cost an idle frame of this screen about three times the
// title page's. No drawing on the screen paints a picture over more than a
// tenth of the canvas (text, dotted links), and the page is drawn as
// before: the lines over the wall, the wall between them.
TEST_F(LoadScreenTest, TheWallIsOnePictureUnderTheBandLines) {
  startLoad();
  makeSaves({{2, 20}, {8, 12, 0, 7}});
  AlltimeStats::or_("EndBits", 0b1);
  openLoad();
  double largest = 0;
  std::string where;
  const std::function<void(const kit::DisplayObject&, const std::string&)> walk =
      [&](const kit::DisplayObject& o, const std::string& path) {
        if (!o.get_visible()) return;
        if (const kit::Graphics* g = o.graphicsOrNull()) {
          for (const kit::Graphics::Fill& f : g->fills()) {
            if (!f.style.bitmap || f.bounds.width * f.bounds.height <= largest) continue;
            largest = f.bounds.width * f.bounds.height;
            where = path;
          }
        }
        if (!o.isContainer()) return;
        for (const auto& child : static_cast<const kit::DisplayObjectContainer&>(o).children())
          walk(*child, path + "/" + child->get_name());
      };
  walk(*load, load->get_name());
  EXPECT_LT(largest, 570 * 320 / 10) << where;
  EXPECT_TRUE(load->get_graphics().empty()) << "the screen itself draws nothing";
  ASSERT_GT(load->get_numChildren(), 2);
  EXPECT_EQ(load->getChildAt(0)->get_name(), "backdrop") << "the wall under everything";
  EXPECT_EQ(load->getChildAt(1)->get_name(), "bands") << "the lines just over it";

  auto frame = kit::BitmapData::create(570, 320, false, 0xFF000000u);
  frame->draw(*load);
  const auto picture = Art::getBitmapData(screen::GameScreen::kBackdropPicture);
  const auto left = static_cast<int32_t>(std::floor(570 / 2.0 - picture->get_width() / 2.0));
  const auto above = static_cast<int32_t>(std::floor(320 / 2.0 - picture->get_height() / 2.0));
  const auto wallAt = [&](int32_t x, int32_t y) { return picture->getPixel32(x - left, y - above); };
  const int32_t top = LoadScreenPeer::grid(*load).scrollerMarginTB - 1;
  const int32_t bottom = 320 - LoadScreenPeer::grid(*load).scrollerMarginTB;
  for (const int32_t x : {0, 1, 285, 568, 569}) {
    EXPECT_EQ(frame->getPixel32(x, top), 0xFF546754u) << x;
    EXPECT_EQ(frame->getPixel32(x, bottom), 0xFF546754u) << x;
    EXPECT_EQ(frame->getPixel32(x, top - 2), wallAt(x, top - 2)) << x;
  }
  const int32_t n = static_cast<int32_t>(data::Ends::getEndIds().size());
  EXPECT_EQ(frame->getPixel32(570 - 4 * n - 3, top - 7), 0xFFFFFFFFu) << "the first ending, reached";
  EXPECT_EQ(frame->getPixel32(570 - 4 * n + 1, top - 7), 0xFF546754u) << "the second, not yet";
}

// Dragging the background scrolls, a press on a save never does; Ctrl+S
// reads the saves again without moving the view.
TEST_F(LoadScreenTest, DraggingScrollsAndControlSReadsTheSavesAgain) {
  startLoad();
  makeSaves({{2, 20}});
  openLoad();
  const double start = LoadScreenPeer::scroll(*load);
  EXPECT_EQ(start, load->get_scrollMax());
  // A press on a save, moved away: no drag.
  app->pressOn(pathOf(ids_[0][20]));
  app->moveTo("game/loadScreen/title");
  app->releaseOn("game/loadScreen/title");
  game->step(30);
  EXPECT_EQ(LoadScreenPeer::scroll(*load), start);
  // The background between the saves drags the view back.
  const kit::Point p = app->pointOf("game/loadScreen/scroller");
  app->press(p.x, p.y);
  app->move(p.x + 60, p.y);
  app->move(p.x + 120, p.y);
  app->release(p.x + 120, p.y);
  EXPECT_LT(LoadScreenPeer::scroll(*load), start);
  game->step(120);
  EXPECT_GE(LoadScreenPeer::scroll(*load), 0);
  const double dragged = LoadScreenPeer::scroll(*load);
  const auto before = LoadScreenPeer::loadButtons(*load).size();
  makeSaves({{21, 21, 0, 20}});
  app->keyDown(kit::Keyboard::A + ('S' - 'A'), {.ctrl = true});
  EXPECT_EQ(LoadScreenPeer::loadButtons(*load).size(), before + 1);
  EXPECT_EQ(LoadScreenPeer::scroll(*load), std::floor(dragged)) << "the view stays, on its whole pixel";
}

}  // namespace
