// What the save manager mended at start-up, told on the title: a damaged
// snapshot, settings or list of saves is kept aside, and the first title
// says so once, in the loaded language, in a box the player closes. The
// sheet build/title-notice-sheet.png shows the title with the notice of a
// damaged snapshot in English and in German.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "data/Names.h"
#include "endless/AlltimeStats.h"
#include "facts/FactSet.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/StashedGame.h"
#include "shell/ScreenPeers.h"
#include "shell/Settings.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/title/SaveNoticeText.h"
#include "shell/screen/title/TitleScreen.h"
#include "support/NamesIn.h"

namespace {

using save::SaveManager;
using screen::TitleScreen;
using screen::TitleScreenPeer;
using Notice = save::SaveManager::Notice;

class TitleNoticeTest : public GameTest {
 protected:
  std::string saves() const { return temp.path() + "/saves/"; }

  // The game with the real title page, started on the save folder as it
  // stands.
  void startTitle() {
    Game::Setup s = setup();
    s.screens.erase("title");
    startGame(std::move(s));
    title = std::dynamic_pointer_cast<TitleScreen>(game->screens().gameScreen());
    ASSERT_NE(title, nullptr);
  }

  // Writes an entry of the store before the game starts.
  void storeBeforeStart(const std::string& entry, const std::string& text) {
    kit::Files::makeFolders(saves());
    save::SaveFolders::setSaveDir(saves());
    ASSERT_TRUE(save::SaveDir::set(entry, text));
  }

  // A game in progress at an ending, stored, with one bit of its file
  // flipped.
  void storeDamagedSnapshot(int32_t day = 9) {
    kit::Files::makeFolders(saves());
    save::SaveFolders::setSaveDir(saves());
    auto stash = std::make_shared<stash::StashedGame>(stash::Screen::END);
    stash->endId = "killed-target";
    stash->gameStateFacts = std::make_shared<booth::FactSet>();
    stash->gameStateFacts->setValueInt("Game/Day", day);
    ASSERT_TRUE(SaveManager::setStashedGame(stash));
    std::vector<uint8_t> bytes = kit::Files::readBytes(saves() + "stash.sav");
    bytes[5] ^= 0x04;
    kit::Files::writeBytes(saves() + "stash.sav", bytes);
  }

  // The notice box when it is on the title, else nothing.
  std::shared_ptr<screen::Confirm> shownNotice() const {
    if (!TitleScreenPeer::noticeConfirm(*title) ||
        TitleScreenPeer::noticeConfirm(*title)->get_parent() != title.get())
      return nullptr;
    return TitleScreenPeer::noticeConfirm(*title);
  }
  std::string shownText() const {
    const auto box = shownNotice();
    return box ? box->messageTextField->get_text() : std::string();
  }

  std::shared_ptr<TitleScreen> title;
};

// A snapshot with one bit flipped: the title shows the damaged snapshot's
// notice with the kept file's name, whole, in the language of the
// settings; OK closes it, and neither a later title of the run nor the
// next start shows it again.
TEST_F(TitleNoticeTest, ADamagedSnapshotIsToldOnTheFirstTitleOnce) {
  auto sheet = kit::BitmapData::create(2 * 570 + 4, 320, false, 0xFF50545Cu);
  int column = 0;
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    if (game) {
      game->dispose();
      game.reset();
    }
    SaveManager::reset();
    Settings::reset();
    storeBeforeStart("settings", "<members><entry key=\"languageCode\" val=\"" + code + "\"/></members>");
    storeDamagedSnapshot(9 + column);
    startTitle();
    const std::string kept = "stash_damaged_" + std::to_string(column + 1) + ".sav";
    ASSERT_TRUE(kit::Files::exists(saves() + kept));
    const std::string expected = Lang::repl.get("notice_kept_stash").get(kept);
    EXPECT_EQ(shownText(), expected) << "shown whole, not cut to fit";
    EXPECT_NE(expected.find("\n" + kept), std::string::npos) << "the name on a line of its own";
    if (code == "de") {
      EXPECT_EQ(expected.find("resumed"), std::string::npos) << expected;
    }

    // The title at rest behind the box, as after its rise.
    TitleScreenPeer::beat(*title) = [] { return 41.0; };
    game->step(60);
    const kit::Matrix at(1, 0, 0, 1, column * (570 + 4), 0);
    sheet->draw(*game, &at);
    ++column;

    app->clickOn("game/titleScreen/notice/ok");
    game->step(2);
    EXPECT_EQ(shownNotice(), nullptr) << "closed by OK";
    game->step(30);
    EXPECT_EQ(shownNotice(), nullptr) << "and not shown again";

    // Another title of the same run has nothing to tell.
    game->fadeToScreen("title", true);
    game->step(2);
    title = std::dynamic_pointer_cast<TitleScreen>(game->screens().gameScreen());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(shownNotice(), nullptr);

    // Nor the next start: the kept file stays, the snapshot is gone.
    game->dispose();
    game.reset();
    SaveManager::reset();
    startTitle();
    EXPECT_EQ(shownNotice(), nullptr) << shownText();
    EXPECT_TRUE(kit::Files::exists(saves() + kept));
    EXPECT_FALSE(kit::Files::exists(saves() + "stash.sav"));
  }
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/title-notice-sheet.png", sheet->encodePng());
}

// Damaged settings, a damaged snapshot and a damaged list of saves at one
// start: the title tells each in a box of its own, in the order they were
// found, the next after the one before is closed.
TEST_F(TitleNoticeTest, SeveralNoticesFollowOneAnother) {
  storeBeforeStart("headers", "NEW;;1;1;0;0\n");
  kit::Files::writeText(saves() + "headers.sav", "not a list");
  kit::Files::writeText(saves() + "settings.sav", "0123");
  storeDamagedSnapshot();
  startTitle();
  const std::vector<std::string> expected = {
      Lang::repl.get("notice_kept_settings").get("settings_damaged_1.sav"),
      Lang::repl.get("notice_list_rebuilt_many").get("headers_damaged_1.sav", 0),
      Lang::repl.get("notice_kept_stash").get("stash_damaged_1.sav"),
  };
  for (const std::string& text : expected) {
    SCOPED_TRACE(text);
    EXPECT_EQ(shownText(), text);
    ASSERT_NE(shownNotice(), nullptr);
    app->clickOn("game/titleScreen/notice/ok");
    game->step();
  }
  EXPECT_EQ(shownNotice(), nullptr);
}

// Links that lead nowhere (to themselves, or to nothing, in a folder that
// exists or not) where the settings, the list of saves, the game in
// progress, the all-time statistics and the names dealt belong, as the real
// store finds them at a start. Taken for no entry, such a link stopped its
// saving for good (no save listed, no snapshot of a day in progress, settings
// and statistics never stored: "Save entry "settings" not stored" and
// nothing else), or had its entry written outside the save folder. Each is
// told and moved aside, saving goes on through files of their own, and
// nothing is written where the links point.
TEST_F(TitleNoticeTest, LinksThatLeadNowhereAreMovedAsideToldAndSavingGoesOn) {
  const std::string elsewhere = temp.path() + "/elsewhere";
  kit::Files::makeFolders(elsewhere);
  const struct {
    const char* what;
    std::string folder;  // where the links lead; empty: each to itself
  } cases[] = {
      {"links to themselves", ""},
      {"links to nothing in a folder that exists", elsewhere},
      {"links to nothing in no folder", temp.path() + "/gone"},
  };
  const std::vector<std::string> entries = {"settings", "headers", "stash", "stats", "names"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (game) {
      game->dispose();
      game.reset();
    }
    SaveManager::reset();
    Settings::reset();
    data::Names::reset();
    std::filesystem::remove_all(saves());
    kit::Files::makeFolders(saves());
    save::SaveFolders::setSaveDir(saves());
    for (const std::string& entry : entries) {
      const std::string target = c.folder.empty() ? entry + ".sav" : c.folder + "/" + entry + ".sav";
      ASSERT_EQ(::symlink(target.c_str(), (saves() + entry + ".sav").c_str()), 0) << entry;
    }
    startTitle();
    const std::vector<std::string> expected = {
        Lang::repl.get("notice_kept_stats").get("stats_damaged_1.sav"),
        Lang::repl.get("notice_kept_settings").get("settings_damaged_1.sav"),
        Lang::repl.get("notice_list_rebuilt_many").get("headers_damaged_1.sav", 0),
        Lang::repl.get("notice_kept_stash").get("stash_damaged_1.sav"),
    };
    std::vector<std::string> shown;
    for (int i = 0; i < 6 && shownNotice(); ++i) {
      shown.push_back(shownText());
      app->clickOn("game/titleScreen/notice/ok");
      game->step();
    }
    EXPECT_EQ(shown, expected);
    // The names dealt are read when the first name is, and told then.
    data::Names::get(true);
    EXPECT_EQ(SaveManager::takePlayerNotices(),
              (std::vector<Notice>{{Notice::Kind::KeptAside, "names", "names_damaged_1.sav", 0}}));
    for (const std::string& entry : entries) {
      SCOPED_TRACE(entry);
      EXPECT_TRUE(kit::Files::isLink(saves() + entry + "_damaged_1.sav")) << "the link itself is kept";
    }
    // Saving goes on: a save, a snapshot, a setting, the statistics and the
    // names dealt, each in a file of its own.
    booth::FactSet facts;
    facts.setValueInt("Game/Day", 2);
    const std::string id = SaveManager::save(facts);
    EXPECT_NE(SaveManager::getRoot()->find(id), nullptr);
    auto stash = std::make_shared<stash::StashedGame>(stash::Screen::END);
    stash->endId = "killed-target";
    stash->gameStateFacts = std::make_shared<booth::FactSet>();
    stash->gameStateFacts->setValueInt("Game/Day", 2);
    EXPECT_TRUE(SaveManager::setStashedGame(stash));
    Settings::instance().set_nudity(!Settings::instance().get_nudity());
    AlltimeStats::inc("test-loops");
    AlltimeStats::save();
    EXPECT_TRUE(data::Names::save());
    for (const std::string& entry : entries) {
      EXPECT_EQ(kit::Files::kindOf(saves() + entry + ".sav"), kit::Files::Kind::File) << entry;
      EXPECT_TRUE(save::SaveDir::get(entry).has_value()) << entry;
    }
  }
  EXPECT_EQ(namesIn(elsewhere), std::vector<std::string>{});
  EXPECT_FALSE(kit::Files::isNameTaken(temp.path() + "/gone"));
}

// Each thing the save manager tells, in each language: its own text, the
// kept file's name on a line of its own, the number where there is one,
// and short enough for the box without cutting.
TEST_F(TitleNoticeTest, EachNoticeHasItsOwnWordsAndFitsTheBox) {
  struct Case {
    Notice notice;
    const char* id;
    std::vector<std::string> values;
  };
  const std::vector<Case> cases = {
      {{Notice::Kind::KeptAside, "stash", "stash_damaged_1.sav", 0},
       "notice_kept_stash",
       {"stash_damaged_1.sav"}},
      {{Notice::Kind::KeptAside, "settings", "settings_damaged_2.sav", 0},
       "notice_kept_settings",
       {"settings_damaged_2.sav"}},
      {{Notice::Kind::KeptAside, "stats", "stats_damaged_1.sav", 0},
       "notice_kept_stats",
       {"stats_damaged_1.sav"}},
      {{Notice::Kind::KeptAside, "names", "names_damaged_1.sav", 0},
       "notice_kept_names",
       {"names_damaged_1.sav"}},
      {{Notice::Kind::KeptAside, "deleting", "deleting_damaged_1.sav", 0},
       "notice_kept_file",
       {"deleting_damaged_1.sav"}},
      {{Notice::Kind::ListRebuilt, "headers", "headers_damaged_1.sav", 1},
       "notice_list_rebuilt_one",
       {"headers_damaged_1.sav"}},
      {{Notice::Kind::ListRebuilt, "headers", "headers_damaged_3.sav", 12},
       "notice_list_rebuilt_many",
       {"headers_damaged_3.sav", "12"}},
      {{Notice::Kind::SavesListed, "headers", "", 1}, "notice_relisted_one", {}},
      {{Notice::Kind::SavesListed, "headers", "", 4}, "notice_relisted_many", {"4"}},
  };
  Game::Setup s = setup();
  startGame(std::move(s));
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    Lang::load();
    std::vector<std::string> seen;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.id);
      const std::string text = screen::saveNoticeText(c.notice);
      std::string own = Lang::text.get(c.id);
      for (size_t i = 0; i < c.values.size(); ++i) {
        const std::string token = "$" + std::to_string(i);
        own.replace(own.find(token), token.size(), c.values[i]);
      }
      EXPECT_EQ(text, own);
      EXPECT_EQ(text.find('$'), std::string::npos) << text;
      if (!c.notice.kept.empty()) {
        EXPECT_TRUE(text.ends_with("\n" + c.notice.kept)) << text;
      }
      EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << "words of its own";
      seen.push_back(text);

      auto box = screen::Confirm::create();
      box->show(*game, nullptr, text, {{"ok", "OK"}});
      EXPECT_EQ(box->messageTextField->get_text(), text) << "cut to fit";
      game->removeChild(*box);
      box->dispose();
    }
  }
}

}  // namespace
