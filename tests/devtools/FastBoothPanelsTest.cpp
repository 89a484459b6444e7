// The fast booth's status bar (the day's counters and earnings), its text
// logs (lines that scroll up and out), and its facts panel (the game's
// facts, new ones blue and changed ones orange for two seconds; LOAD and
// SAVE on the development tools' saves, never the player's).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devtools/FastBooth.h"
#include "devtools/FastBoothFacts.h"
#include "devtools/FastBoothFixture.h"
#include "devtools/FastBoothLog.h"
#include "devtools/FastBoothMenu.h"
#include "devtools/FastBoothStatus.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/PxTextField.h"
#include "persistence/DevSaves.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "support/NamesIn.h"
#include "support/TempFolder.h"

namespace {

using Field = pxBitmapFont::PxTextField;
using test::FastBoothFactLine;
using test::FastBoothFacts;
using test::FastBoothLog;
using test::FastBoothStatus;

// --- the status bar -------------------------------------------------------------

TEST_F(FastBoothTest, StatusBarShowsTheDayAndItsCountersWithEarningsAsTheNightPaysThem) {
  auto day = DayTables::getDay(2);
  ASSERT_TRUE(day);
  auto status = std::make_shared<FastBoothStatus>(day);
  root->addChild(status);
  const auto text = [&status](const char* name) {
    return std::dynamic_pointer_cast<Field>(status->getChildByName(name))->get_text();
  };
  EXPECT_EQ(text("dayLabel"), "DAY 2");
  EXPECT_EQ(text("salary"), "$0");
  status->update();
  // Nothing yet: plain digits, without the dollar sign.
  EXPECT_EQ(text("salary"), "0");

  // Earnings = 5 a paid entrant + bribes - penalties (the third and later
  // citations cost 5, 5, 10, 15 ...).
  struct Case {
    int32_t paid;
    int32_t unpaid;
    int32_t bribes;
    int32_t citations;
    const char* earnings;
  };
  const Case cases[] = {
      {3, 0, 0, 0, "15"}, {3, 2, 0, 0, "15"}, {4, 0, 10, 0, "30"},
      {4, 0, 0, 2, "20"}, {4, 0, 0, 4, "10"}, {0, 0, 0, 5, "-20"},
  };
  for (const Case& c : cases) {
    day = DayTables::getDay(2);
    status->day = day;
    day->numProcessedTravelersPaid = c.paid;
    day->numProcessedTravelersUnpaid = c.unpaid;
    day->bribeMoney = c.bribes;
    for (int32_t i = 0; i < c.citations; ++i) day->addCitation("Protocol violated");
    status->update();
    EXPECT_EQ(text("salary"), c.earnings) << c.paid << " paid, " << c.citations << " citations";
    EXPECT_EQ(FastBoothStatus::earnings(*day), std::stoll(c.earnings));
    EXPECT_EQ(text("processedPaid"), std::to_string(c.paid));
    EXPECT_EQ(text("processedUnpaid"), std::to_string(c.unpaid));
    EXPECT_EQ(text("citations"), std::to_string(c.citations));
  }
  // The labels at their fixed distances.
  const auto at = [&status](const char* name) { return status->getChildByName(name)->get_x(); };
  EXPECT_EQ(at("dayLabel"), 4);
  EXPECT_EQ(at("processedLabel"), 4 + 60 + 4);
  EXPECT_EQ(at("processedUnpaid"), at("processedPaid") + 15 + 4);
  EXPECT_EQ(at("citationsLabel"), at("processedUnpaid") + 30 + 4);
  EXPECT_EQ(at("earningsLabel"), at("citations") + 30 + 4);
}

// --- the logs ------------------------------------------------------------------

TEST_F(FastBoothTest, ALogGrowsDownThenScrollsItsLinesUpTogether) {
  auto log = std::make_shared<FastBoothLog>(kit::Point(200, 40));
  root->addChild(log);
  EXPECT_EQ(log->getBottomY(), 0);
  log->addLine("first");
  ASSERT_EQ(log->lines.size(), 1u);
  const double h = log->lines[0]->finalHeight;
  ASSERT_GT(h, 0);
  EXPECT_EQ(log->lines[0]->get_x(), 4);
  EXPECT_EQ(log->lines[0]->get_y(), 0);
  EXPECT_EQ(log->lines[0]->get_color(), 0xFFFFFF);
  EXPECT_EQ(log->getBottomY(), h);
  log->addLine("second", 0x8080FF);
  EXPECT_EQ(log->lines[1]->get_y(), h);
  EXPECT_EQ(log->lines[1]->get_color(), 0x8080FF);
  // Fill the box, then one more: every line moves up by the same amount and
  // the new one ends at the bottom.
  while (log->getBottomY() + h <= 40) log->addLine("more");
  const size_t before = log->lines.size();
  const double firstY = log->lines[0]->get_y();
  log->addLine("over");
  const double shift = h + before * h - 40;
  EXPECT_EQ(log->getBottomY(), 40);
  for (size_t i = 0; i + 1 < log->lines.size(); ++i) {
    EXPECT_EQ(log->lines[i + 1]->get_y() - log->lines[i]->get_y(), h) << i;
  }
  // The first line left only when its bottom went above the top.
  if (firstY - shift + h < 0) {
    EXPECT_EQ(log->lines.size(), before);
  } else {
    EXPECT_EQ(log->lines.size(), before + 1);
  }
  log->clearLines();
  EXPECT_TRUE(log->lines.empty());
  EXPECT_EQ(log->get_numChildren(), 0);
  EXPECT_EQ(log->getBottomY(), 0);
}

TEST_F(FastBoothTest, ALogLineEndingExactlyAtTheTopStaysAndATallLineIsClippedThenPushedOut) {
  auto log = std::make_shared<FastBoothLog>(kit::Point(200, 30));
  root->addChild(log);
  log->addLine("one");
  const double h = log->lines[0]->finalHeight;
  // A box exactly two lines high: the third line moves the first up to end
  // at 0, where it stays.
  log = std::make_shared<FastBoothLog>(kit::Point(200, 2 * h));
  log->addLine("one");
  log->addLine("two");
  log->addLine("three");
  ASSERT_EQ(log->lines.size(), 3u);
  EXPECT_EQ(log->lines[0]->get_y() + h, 0);
  // One more and it is gone, with every other line moved by the same shift.
  log->addLine("four");
  ASSERT_EQ(log->lines.size(), 3u);
  EXPECT_EQ(log->lines[0]->get_text(), "two");
  EXPECT_EQ(log->lines[0]->get_y(), -h);

  // A line taller than the box sits at 0 and is clipped by the box.
  log = std::make_shared<FastBoothLog>(kit::Point(60, h));
  log->addLine("a line far too long for so narrow a box, wrapped onto many rows");
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_GT(log->lines[0]->finalHeight, h);
  EXPECT_EQ(log->lines[0]->get_y(), 0);
  ASSERT_TRUE(log->get_scrollRect().has_value());
  EXPECT_EQ(log->get_scrollRect()->height, h);
  // The next line pushes it up out of the box: it ends at the top, where
  // it stays (only a line above the top leaves), and the new one is at 0.
  const double tall = log->lines[0]->finalHeight;
  log->addLine("next");
  ASSERT_EQ(log->lines.size(), 2u);
  EXPECT_EQ(log->lines[0]->get_y(), -tall);
  EXPECT_EQ(log->lines[1]->get_text(), "next");
  EXPECT_EQ(log->lines[1]->get_y(), 0);
  // The one after pushes the tall line out; "next" ends at the top and stays.
  log->addLine("last");
  ASSERT_EQ(log->lines.size(), 2u);
  EXPECT_EQ(log->lines[0]->get_text(), "next");
  EXPECT_EQ(log->lines[0]->get_y(), -h);
  EXPECT_EQ(log->lines[1]->get_text(), "last");
  EXPECT_EQ(log->lines[1]->get_y(), 0);
}

// --- the facts panel --------------------------------------------------------------

class FastBoothFactsTest : public FastBoothTest {
 protected:
  void SetUp() override {
    FastBoothTest::SetUp();
    GameState::instance->facts = std::make_shared<booth::FactSet>();
    panel = std::make_shared<FastBoothFacts>(281);
    panel->whenProblem = [this](const std::string& problem) { problems.push_back(problem); };
    root->addChild(panel);
  }
  booth::FactSet& facts() { return *GameState::instance->facts; }
  FastBoothFactLine* line(const std::string& path) {
    for (const auto& each : panel->lines) {
      if (each->factPath == path) return each.get();
    }
    return nullptr;
  }
  // 0 (and a failure) when the panel shows no line for the path.
  uint32_t colorOf(const std::string& path) {
    const auto* shown = line(path);
    if (shown == nullptr) {
      ADD_FAILURE() << "no line for " << path;
      return 0;
    }
    return static_cast<uint32_t>(shown->textField->get_color());
  }

  std::shared_ptr<FastBoothFacts> panel;
  std::vector<std::string> problems;
};

TEST_F(FastBoothFactsTest, AnEmptyStoreShowsOnlyTheMenuOfLoadSaveAndClear) {
  panel->update();
  EXPECT_TRUE(panel->lines.empty());
  EXPECT_EQ(panel->linesParent->get_numChildren(), 0);
  std::vector<std::string> tabs;
  for (const auto& child : panel->menu->children()) tabs.push_back(child->get_name());
  EXPECT_EQ(tabs, (std::vector<std::string>{"LOAD", "SAVE", "CLEAR"}));
  EXPECT_TRUE(panel->get_graphics().empty());
  EXPECT_EQ(panel->menu->get_x(), 0);
}

TEST_F(FastBoothFactsTest, NewFactsAreBlueAndChangedOnesOrangeForTwoSecondsThenWhite) {
  facts().setValueText("Game/Day", "3");
  panel->update();
  ASSERT_NE(line("Game/Day"), nullptr);
  EXPECT_EQ(line("Game/Day")->textField->get_text(), "Game/Day = 3");
  EXPECT_EQ(colorOf("Game/Day"), 0x8080FFu);
  EXPECT_EQ(line("Game/Day")->textField->get_x(), 4);
  EXPECT_EQ(line("Game/Day")->textField->get_y(), 11);
  passTime(1.9);
  EXPECT_EQ(colorOf("Game/Day"), 0x8080FFu);
  passTime(0.2);
  EXPECT_EQ(colorOf("Game/Day"), 0xFFFFFFu);

  // A change: orange, and a second change within the two seconds keeps it
  // orange until two seconds after the second.
  facts().setValueText("Game/Day", "4");
  panel->update();
  EXPECT_EQ(colorOf("Game/Day"), 0xFF8000u);
  EXPECT_EQ(line("Game/Day")->textField->get_text(), "Game/Day = 4");
  passTime(1.5);
  facts().setValueText("Game/Day", "5");
  panel->update();
  passTime(1.5);
  EXPECT_EQ(colorOf("Game/Day"), 0xFF8000u);
  passTime(0.6);
  EXPECT_EQ(colorOf("Game/Day"), 0xFFFFFFu);
  // An unchanged value keeps its colour.
  panel->update();
  EXPECT_EQ(colorOf("Game/Day"), 0xFFFFFFu);
}

TEST_F(FastBoothFactsTest, VanishedFactsLoseTheirLinesAndTheRestMovesUp) {
  for (const char* path : {"Game/A", "Game/B", "Game/C", "Game/D"}) facts().setValueText(path, "x");
  panel->update();
  ASSERT_EQ(panel->lines.size(), 4u);
  const double h = line("Game/A")->textField->finalHeight;
  EXPECT_EQ(line("Game/D")->textField->get_y(), 11 + 3 * h);
  // Two neighbours gone in one frame.
  auto kept = std::make_shared<booth::FactSet>();
  kept->setValueText("Game/A", "x");
  kept->setValueText("Game/D", "x");
  GameState::instance->facts = kept;
  panel->update();
  ASSERT_EQ(panel->lines.size(), 2u);
  EXPECT_EQ(panel->linesParent->get_numChildren(), 2);
  EXPECT_EQ(line("Game/D")->textField->get_y(), 11 + h);
  // CLEAR empties the game state: only the device fact stays.
  panel->menu_onClickItem("CLEAR", "");
  ASSERT_EQ(panel->lines.size(), 1u);
  EXPECT_EQ(panel->lines[0]->factPath, "Game/Device");
  EXPECT_EQ(panel->lines[0]->textField->get_y(), 11);
}

TEST_F(FastBoothFactsTest, SetStoresAValueAndRefusesTooFewWords) {
  struct Case {
    const char* item;
    const char* path;
    const char* value;  // null: nothing stored
  };
  const Case cases[] = {
      {"Game/Day = 5", "Game/Day", "5"},
      {"Night/Note = \"a word or two\"", "Night/Note", "a word or two"},
      {"Game/Empty = \"\"", "Game/Empty", ""},
      {"Game/Half =", "Game/Half", nullptr},
      {"Game/Alone", "Game/Alone", nullptr},
      {"", "", nullptr},
  };
  for (const Case& c : cases) {
    problems.clear();
    panel->menu_onClickItem("SET", c.item);
    if (c.value != nullptr) {
      EXPECT_EQ(facts().getValueText(c.path), std::optional<std::string>(c.value)) << c.item;
      EXPECT_TRUE(problems.empty()) << c.item;
      EXPECT_NE(line(c.path), nullptr) << c.item;
    } else {
      EXPECT_FALSE(facts().has(c.path)) << c.item;
      ASSERT_EQ(problems.size(), 1u) << c.item;
      EXPECT_EQ(problems[0], std::string("SET needs a fact path, = and a value: \"") + c.item + "\"");
    }
  }
}

TEST_F(FastBoothFactsTest, LoadAndSaveUseTheDevelopmentFolderNeverThePlayersSaves) {
  TempFolder temp;
  const std::string saves = temp.path() + "/saves/";
  kit::Files::makeFolders(saves);
  save::SaveFolders::set(saves, saves + "backups/", true);
  GameState::Services services;
  services.load = [](const std::string& id) { return save::SaveManager::load(id); };
  services.save = [](booth::FactSet& facts) { return save::SaveManager::save(facts); };
  GameState::setServices(services);

  // The player has a save of their own.
  booth::FactSet players;
  players.setValueText("Game/Day", "9");
  const std::string playerSave = save::SaveManager::save(players);
  const auto listed = [](const std::string& folder) {
    const auto names = namesIn(folder);
    return std::set<std::string>(names.begin(), names.end());
  };
  std::set<std::string> playerFiles = listed(saves);
  const std::set<std::string> playerBackups = listed(saves + "backups");

  facts().setValueText("Game/Day", "4");
  panel->menu_onClickItem("SAVE", "");
  EXPECT_TRUE(problems.empty());
  // Nothing new among the player's files and backups; the save is in
  // devtools/, with its own backups.
  playerFiles.insert("devtools");
  EXPECT_EQ(listed(saves), playerFiles);
  EXPECT_EQ(listed(saves + "backups"), playerBackups);
  EXPECT_EQ(save::SaveFolders::saveDir(), saves);
  EXPECT_TRUE(kit::Files::isFolder(saves + "devtools"));
  EXPECT_TRUE(listed(saves + "devtools").count("headers.sav"));
  EXPECT_FALSE(listed(saves + "devtools/backups").empty());
  EXPECT_EQ(save::SaveManager::getLatestId(), playerSave);

  facts().setValueText("Game/Day", "6");
  panel->update();
  panel->menu_onClickItem("LOAD", "");
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(facts().getValueText("Game/Day"), std::optional<std::string>("4"));
  EXPECT_EQ(colorOf("Game/Day"), 0xFF8000u);
  // The player's save is as it was.
  EXPECT_EQ(save::SaveManager::load(playerSave)->getValueText("Game/Day"), std::optional<std::string>("9"));
}

TEST_F(FastBoothFactsTest, LoadFindsTheSaveJustWrittenWhenItTiesWithItsNewFolder) {
  // A first SAVE makes the development folder and its save in one go; when
  // both get the same millisecond, the folder's root counts as the newest
  // entry. The root's date is moved past the save here to show it every
  // time: LOAD still loads the save, not a new game.
  TempFolder temp;
  const std::string saves = temp.path() + "/saves/";
  kit::Files::makeFolders(saves);
  save::SaveFolders::set(saves, saves + "backups/", true);
  GameState::Services services;
  services.load = [](const std::string& id) { return save::SaveManager::load(id); };
  services.save = [](booth::FactSet& facts) { return save::SaveManager::save(facts); };
  GameState::setServices(services);

  facts().setValueText("Game/Day", "5");
  panel->menu_onClickItem("SAVE", "");
  ASSERT_TRUE(problems.empty());
  test::DevSaves::inFolder([] {
    std::string list = save::SaveDir::get("headers").value_or("");
    ASSERT_EQ(list.rfind("NEW;;", 0), 0u) << list;
    const size_t dateEnd = list.find(';', 5);
    list.replace(5, dateEnd - 5, "4102444800000");  // 2100
    ASSERT_TRUE(save::SaveDir::set("headers", list));
    ASSERT_EQ(save::SaveManager::getLatestId(), GameState::kNewSaveId);
  });

  facts().setValueText("Game/Day", "7");
  panel->menu_onClickItem("LOAD", "");
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(facts().getValueText("Game/Day"), std::optional<std::string>("5"));
}

TEST_F(FastBoothFactsTest, ADevelopmentFolderIsNotNestedAndWithoutAFolderNothingIsWritten) {
  EXPECT_EQ(test::DevSaves::folderFor("/home/a/saves/"), "/home/a/saves/devtools/");
  EXPECT_EQ(test::DevSaves::folderFor("/home/a/saves"), "/home/a/saves/devtools/");
  EXPECT_EQ(test::DevSaves::folderFor("/home/a/saves/devtools/"), "/home/a/saves/devtools/");
  EXPECT_EQ(test::DevSaves::folderFor("/home/a/mydevtools/"), "/home/a/mydevtools/devtools/");
  EXPECT_EQ(test::DevSaves::folderFor(""), "");
  // No save folder yet: SAVE says so and writes nothing anywhere.
  panel->menu_onClickItem("SAVE", "");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "SAVE: The save folder is not set");
  EXPECT_FALSE(kit::Files::exists("devtools"));
}

TEST_F(FastBoothFactsTest, TheOverlayFormHasScenariosAndEntrantsOnATranslucentGround) {
  auto overlay = std::make_shared<FastBoothFacts>(200, true, 120);
  std::vector<std::string> tabs;
  for (const auto& child : overlay->menu->children()) {
    if (std::dynamic_pointer_cast<Field>(child)) tabs.push_back(child->get_name());
  }
  EXPECT_EQ(tabs, (std::vector<std::string>{"SCEN", "TRAV", "LOAD", "SAVE", "CLEAR"}));
  EXPECT_EQ(overlay->menu->get_x(), 2);
  EXPECT_EQ(overlay->menu->get_y(), 2);
  EXPECT_TRUE(overlay->menu->get_graphics().empty());
  for (const auto& child : overlay->menu->panelSprites.at("TRAV")->children()) {
    EXPECT_EQ(child->get_name().find("_APPEARANCE"), std::string::npos);
  }
  auto picture = kit::BitmapData::create(210, 130, false, 0xFF808080u);
  picture->draw(*overlay);
  EXPECT_EQ(picture->getPixel32(0, 60), 0xFFFFFFFFu);     // the outline
  EXPECT_EQ(picture->getPixel32(100, 100), 0xFF202020u);  // grey under 75 % black
}

TEST_F(FastBoothFactsTest, WithAHeightALongListIsClippedAndScrollsWithTheWheel) {
  auto clipped = std::make_shared<FastBoothFacts>(200, false, 60);
  clipped->set_name("clipped");
  root->addChild(clipped);
  for (int32_t i = 0; i < 30; ++i) facts().setValueInt("Game/Stat/N" + std::to_string(10 + i), i);
  clipped->update();
  ASSERT_TRUE(clipped->linesParent->get_scrollRect().has_value());
  EXPECT_EQ(clipped->linesParent->get_scrollRect()->height, 60 - 11);
  EXPECT_EQ(clipped->linesParent->get_scrollRect()->y, 11);
  const kit::Point at = app->pointOf("root/clipped/lines");
  app->wheel(at.x, at.y, -2);
  EXPECT_EQ(clipped->linesParent->get_scrollRect()->y, 31);
  app->wheel(at.x, at.y, -1000);
  const double h = clipped->lines[0]->textField->finalHeight;
  EXPECT_EQ(clipped->linesParent->get_scrollRect()->y, 11 + 30 * h - (60 - 11));
  app->wheel(at.x, at.y, 1000);
  EXPECT_EQ(clipped->linesParent->get_scrollRect()->y, 11);
}

}  // namespace
