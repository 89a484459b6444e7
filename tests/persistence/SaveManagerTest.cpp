#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Random.h"
#include "entrants/FactSet.h"
#include "kit/Files.h"
#include "kit/System.h"
#include "kit/Zip.h"
#include "persistence/CompactXml.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveManager.h"
#include "persistence/SaveNode.h"
#include "shell/Boot.h"
#include "support/ErrorOf.h"
#include "support/NamesIn.h"

using booth::FactSet;
using kit::Files;
using save::SaveDir;
using save::SaveManager;
using save::SaveNode;

namespace {

FactSet gameAt(int32_t day) {
  FactSet facts;
  facts.setValueInt("Game/Day", day);
  facts.setValueInt("Night/Savings", day * 10);
  facts.setValueInt("Night/FamilyAlive", 4);
  return facts;
}

class SaveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::seed(99);
    Boot::saveBackups = false;
    advanceClock(0);
  }
  void TearDown() override { Random::reset(); }

  // Moves the wall clock on; every save gets its own later date.
  void advanceClock(double seconds) {
    now_ += seconds * 1000;
    const double now = now_;
    kit::System::setWallTimeSource([now] { return now; });
  }

  std::string saveAt(FactSet& facts, int32_t day) {
    facts.setValueInt("Game/Day", day);
    advanceClock(60);
    return SaveManager::save(facts);
  }

  std::string shape() {
    std::function<std::string(const SaveNode&, const std::string&)> walk = [&](const SaveNode& n,
                                                                               const std::string& indent) {
      std::string text = indent + "d" + std::to_string(n.header.day) + (n.latest ? "*" : "") + "\n";
      for (const auto& c : n.children) text += walk(*c, indent + "+");
      return text;
    };
    return walk(*SaveManager::getRoot(), "");
  }

  SaveFolder folder_;
  double now_ = 1712000000000.0;
};

}  // namespace

TEST_F(SaveManagerTest, SavesContinueTheLineTheyWereLoadedFrom) {
  FactSet game = gameAt(2);
  const std::string first = saveAt(game, 2);
  EXPECT_EQ(game.getValueText("Save/ParentId"), first);
  EXPECT_EQ(game.getValueInt("Save/ParentDay"), 2);
  const std::string second = saveAt(game, 3);
  EXPECT_EQ(shape(), "d1\n+d2\n++d3*\n");
  EXPECT_EQ(SaveManager::getLatestId(), second);

  // The saved facts are those from before the save named itself.
  const auto loaded = SaveManager::load(first);
  EXPECT_EQ(loaded->getValueInt("Game/Day"), 2);
  EXPECT_EQ(loaded->getValueText("Save/ParentId"), first);
  EXPECT_EQ(loaded->getValueInt("Save/ParentDay"), 2);
  EXPECT_EQ(SaveDir::get("save_" + first).value().substr(0, 8), "<facts><");

  // Loading the day-2 save twice and playing on gives two branches.
  auto again = SaveManager::load(first);
  const std::string branch1 = saveAt(*again, 3);
  again = SaveManager::load(first);
  const std::string branch2 = saveAt(*again, 3);
  EXPECT_EQ(shape(), "d1\n+d2\n++d3\n++d3\n++d3*\n");
  const std::shared_ptr<SaveNode> root = SaveManager::getRoot();
  const SaveNode* day2 = root->find(first);
  ASSERT_EQ(day2->children.size(), 3u);
  EXPECT_EQ(day2->children[1]->header.id, branch1);
  EXPECT_EQ(day2->children[2]->header.id, branch2);
  EXPECT_EQ(day2->children[2]->header.parentId, first);
  EXPECT_EQ(root->getDeepestDay(), 3);

  // A save at the day of its parent or earlier starts a new line.
  FactSet replay = gameAt(5);
  replay.setValueText("Save/ParentId", branch2);
  replay.setValueInt("Save/ParentDay", 5);
  const std::string fresh = saveAt(replay, 5);
  EXPECT_EQ(SaveManager::getRoot()->find(fresh)->parent->header.id, "NEW");
  EXPECT_EQ(SaveManager::getRoot()->find(fresh)->header.parentId, "NEW");
}

// A value with tabs, line breaks, quotes and markup comes back exactly.
TEST_F(SaveManagerTest, ValuesComeBackExactlyWithWhiteSpaceAndMarkup) {
  FactSet game = gameAt(4);
  const std::string tricky = "a\tb\nc\r\n  d <&> \"e\" 'f' \xC3\xA9";
  game.setValueText("Game/Note", tricky);
  const std::string id = saveAt(game, 4);
  EXPECT_EQ(SaveManager::load(id)->getValueText("Game/Note"), tricky);
}

TEST_F(SaveManagerTest, ASaveWhoseParentIsGoneStartsANewLineAndStaysListed) {
  FactSet game = gameAt(4);
  game.setValueText("Save/ParentId", "NOSUCHSAVE");
  game.setValueInt("Save/ParentDay", 3);
  const std::string id = saveAt(game, 4);
  const std::shared_ptr<SaveNode> root = SaveManager::getRoot();
  ASSERT_NE(root->find(id), nullptr);
  EXPECT_EQ(root->find(id)->parent, root.get());
  EXPECT_EQ(root->find(id)->header.parentId, "NEW");
}

TEST_F(SaveManagerTest, LoadGivesAnEmptyStoreForNewMissingAndDamagedSaves) {
  FactSet game = gameAt(3);
  const std::string id = saveAt(game, 3);
  Files::writeText(folder_.file("save_BADXML"), SaveDir::encrypt("<facts><f p=\"x\""));
  Files::writeText(folder_.file("save_NOTFACTS"), SaveDir::encrypt("<other/>"));
  Files::writeText(folder_.file("save_GARBAGE"), "ZZZZ");
  for (const char* which : {"NEW", "MISSING", "BADXML", "NOTFACTS", "GARBAGE", "../x"}) {
    const auto facts = SaveManager::load(which);
    EXPECT_EQ(facts->size(), 0u) << which;
    EXPECT_FALSE(facts->has("Save/ParentId")) << which;
  }
  SaveManager::deleteSave(id);
  EXPECT_EQ(SaveManager::load(id)->size(), 0u);
  // Values with markup characters survive the round trip.
  FactSet odd = gameAt(2);
  odd.setValueText("Game/Name", "a&b<c>\"d\"'e'");
  const std::string oddId = saveAt(odd, 2);
  EXPECT_EQ(SaveManager::load(oddId)->getValueText("Game/Name"), "a&b<c>\"d\"'e'");
  // A save without a day continues at day 1.
  Files::writeText(folder_.file("save_NODAY"), SaveDir::encrypt("<facts/>"));
  EXPECT_EQ(SaveManager::load("NODAY")->getValueInt("Save/ParentDay"), 1);
}

TEST_F(SaveManagerTest, PrintsFactsCompactlyWithEscapes) {
  FactSet facts;
  EXPECT_EQ(SaveManager::printFacts(facts), "<facts/>");
  facts.setValueText("A/b", "x&y<z>\"q\"'s'");
  facts.setValueInt("Game/Day", -3);
  EXPECT_EQ(SaveManager::printFacts(facts),
            "<facts><f p=\"A/b\" v=\"x&amp;y&lt;z&gt;&quot;q&quot;&#039;s&#039;\"/><f p=\"Game/Day\" "
            "v=\"-3\"/></facts>");
}

TEST_F(SaveManagerTest, DeleteRemovesTheSubtreeAndItsEntries) {
  FactSet game = gameAt(2);
  const std::string a = saveAt(game, 2);
  const std::string a1 = saveAt(game, 3);
  const std::string a11 = saveAt(game, 4);
  FactSet other = gameAt(2);
  const std::string b = saveAt(other, 2);
  SaveManager::deleteSave(a);
  EXPECT_EQ(shape(), "d1\n+d2*\n");
  EXPECT_EQ(SaveManager::getLatestId(), b);
  for (const std::string& id : {a, a1, a11}) EXPECT_FALSE(Files::exists(folder_.file("save_" + id))) << id;
  EXPECT_TRUE(Files::exists(folder_.file("save_" + b)));
  // Unknown ids and the root delete nothing.
  const std::string before = Files::readText(folder_.file("headers"));
  SaveManager::deleteSave("UNKNOWN");
  SaveManager::deleteSave("NEW");
  EXPECT_EQ(Files::readText(folder_.file("headers")), before);
  EXPECT_TRUE(Files::exists(folder_.file("save_" + b)));
  SaveManager::deleteSave(b);
  EXPECT_EQ(SaveManager::getLatestId(), "NEW");
  EXPECT_EQ(namesIn(folder_.saves()), std::vector<std::string>{"headers.sav"});
}

TEST_F(SaveManagerTest, ADamagedSaveListIsReportedAndNeverOverwritten) {
  FactSet game = gameAt(2);
  const std::string kept = saveAt(game, 2);
  const struct {
    const char* what;
    std::string content;
    std::string error;
  } cases[] = {
      {"another cipher", "0123456789ABCDEF0123456789ABCDEF",
       "The list of saves is damaged (" + folder_.file("headers") +
           " does not decipher to a save entry); the saves themselves are kept, and nothing is saved until "
           "it "
           "is repaired or moved away"},
      {"bad indent", SaveDir::encrypt("NEW;;1;1;0;0\n\t\tX;NEW;2;2;0;0\n"),
       "The list of saves in " + folder_.file("headers") + " cannot be read: Invalid indent on line 2 (2)"},
  };
  for (const auto& c : cases) {
    Files::writeText(folder_.file("headers"), c.content);
    EXPECT_EQ(errorOf([] { SaveManager::getRoot(); }), c.error) << c.what;
    FactSet more = gameAt(5);
    EXPECT_EQ(errorOf([&] { SaveManager::save(more); }), c.error) << c.what;
    EXPECT_EQ(errorOf([&] { SaveManager::deleteSave(kept); }), c.error) << c.what;
    EXPECT_FALSE(more.has("Save/ParentId")) << c.what;
    EXPECT_EQ(Files::readText(folder_.file("headers")), c.content) << c.what;
    // The saves themselves still load.
    EXPECT_EQ(SaveManager::load(kept)->getValueInt("Game/Day"), 2) << c.what;
    EXPECT_EQ(namesIn(folder_.saves()).size(), 2u) << c.what;
  }
  // A save in place of the root line is kept below a new root.
  Files::writeText(folder_.file("headers"), SaveDir::encrypt("OLD;NEW;5;2;0;0\n\tOLD1;OLD;9;3;0;0\n"));
  EXPECT_EQ(shape(), "d1\n+d2\n++d3*\n");
  // An empty or missing list is a new tree.
  Files::writeText(folder_.file("headers"), "");
  EXPECT_EQ(shape(), "d1\n");
}

TEST_F(SaveManagerTest, AFailedWriteLeavesTheSavesAsTheyWere) {
  FactSet game = gameAt(2);
  const std::string first = saveAt(game, 2);
  const std::string headersBefore = Files::readText(folder_.file("headers"));
  const std::vector<std::string> filesBefore = namesIn(folder_.saves());
  for (const std::string failing : {"save_", "headers"}) {
    Files::setReplaceHook([&](const std::string& temp) {
      if (temp.find("/." + failing) != std::string::npos) throw std::runtime_error("no space left");
    });
    FactSet next = game;
    const std::string error = errorOf([&] { saveAt(next, 3); });
    EXPECT_EQ(error.rfind("The game was not saved: Save entry \"", 0), 0u) << error;
    EXPECT_NE(error.find("no space left"), std::string::npos) << error;
    Files::setReplaceHook(nullptr);
    EXPECT_EQ(next.getValueText("Save/ParentId"), first) << failing;
    EXPECT_EQ(Files::readText(folder_.file("headers")), headersBefore) << failing;
    EXPECT_EQ(namesIn(folder_.saves()), filesBefore) << failing;
  }
  // Deleting with an unwritable list deletes nothing.
  Files::setReplaceHook([](const std::string&) { throw std::runtime_error("read-only"); });
  EXPECT_NE(errorOf([&] { SaveManager::deleteSave(first); }).find("read-only"), std::string::npos);
  Files::setReplaceHook(nullptr);
  EXPECT_EQ(namesIn(folder_.saves()), filesBefore);
}

TEST(SaveBackupNames, OnlyOurNamesCountAndTheyOrderByTime) {
  for (const char* name : {"backup-2024-03-09-07-05-01.zip", "backup-2024-03-09-07-05-01-1.zip",
                           "backup-2024-03-09-07-05-01-123456789.zip"}) {
    EXPECT_TRUE(SaveManager::isBackupName(name)) << name;
  }
  for (const char* name :
       {"backup-2024-03-09-07-05-01.ZIP", "Backup-2024-03-09-07-05-01.zip", "backup-2024-03-09-07-05.zip",
        "backup-2024-03-09-07-05-0x.zip", "backup-2024-03-09_07-05-01.zip",
        "backup-2024-03-09-07-05-01-0.zip", "backup-2024-03-09-07-05-01-.zip",
        "backup-2024-03-09-07-05-01-01.zip", "backup-2024-03-09-07-05-01x.zip", "mine.zip", "backup-.zip",
        "backup-2024-03-09-07-05-01.zip.old"}) {
    EXPECT_FALSE(SaveManager::isBackupName(name)) << name;
  }
  const std::vector<std::string> ordered = {
      "backup-2024-03-09-07-05-01.zip",   "backup-2024-03-09-07-05-01-1.zip",
      "backup-2024-03-09-07-05-01-2.zip", "backup-2024-03-09-07-05-01-10.zip",
      "backup-2024-03-09-07-05-02.zip",   "backup-2025-01-01-00-00-00.zip"};
  for (size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_TRUE(SaveManager::backupNameLess(ordered[i], ordered[i + 1])) << ordered[i];
    EXPECT_FALSE(SaveManager::backupNameLess(ordered[i + 1], ordered[i])) << ordered[i];
  }
}

TEST_F(SaveManagerTest, BackupsKeepTheNewestFiveOfOursAndLeaveOtherZipsAlone) {
  Boot::saveBackups = true;
  ASSERT_TRUE(SaveDir::set("settings", "<members/>"));
  ASSERT_TRUE(SaveDir::set("stats", "<members/>"));
  Files::writeText(folder_.saves() + "notes.txt", "not a save");
  Files::makeFolders(folder_.saves() + "inner.sav");
  Files::makeFolders(folder_.backups());
  const std::vector<std::string> foreign = {"aaa.zip", "Backup-2000-01-01-00-00-00.zip", "backup-old.zip",
                                            "backup-2000-01-01-00-00-00.zip.txt"};
  for (const std::string& name : foreign) Files::writeText(folder_.backups() + name, "not ours");
  const std::vector<std::string> old = {"backup-2001-01-01-00-00-00.zip",   "backup-2001-01-01-00-00-01.zip",
                                        "backup-2001-01-01-00-00-01-1.zip", "backup-2002-05-05-10-00-00.zip",
                                        "backup-2003-01-01-00-00-00.zip",   "backup-2004-01-01-00-00-00.zip",
                                        "backup-2005-01-01-00-00-00.zip"};
  for (const std::string& name : old) Files::writeText(folder_.backups() + name, "ours");

  const std::optional<std::string> path = SaveManager::makeBackup();
  ASSERT_TRUE(path.has_value());
  const std::string name = path->substr(folder_.backups().size());
  EXPECT_EQ(name, SaveManager::backupName(static_cast<std::time_t>(now_ / 1000)));
  std::vector<std::string> expected = foreign;
  expected.insert(expected.end(), old.end() - 4, old.end());
  expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(folder_.backups()), expected);

  // The archive holds every .sav file of the save folder, stored, with its
  // time; nothing else.
  const std::vector<kit::ZipEntry> entries = kit::Zip::read(Files::readBytes(*path), *path);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "settings.sav");
  EXPECT_EQ(entries[1].name, "stats.sav");
  for (const kit::ZipEntry& entry : entries) {
    EXPECT_FALSE(entry.compressed);
    EXPECT_EQ(entry.data, Files::readBytes(folder_.saves() + entry.name));
    EXPECT_LE(std::abs(entry.mtime - Files::modificationTime(folder_.saves() + entry.name)), 2);
  }

  // Two more within the same second get names of their own; the oldest of
  // ours go, the others' zips stay.
  const std::optional<std::string> second = SaveManager::makeBackup();
  const std::optional<std::string> third = SaveManager::makeBackup();
  EXPECT_EQ(*second, folder_.backups() + name.substr(0, name.size() - 4) + "-1.zip");
  EXPECT_EQ(*third, folder_.backups() + name.substr(0, name.size() - 4) + "-2.zip");
  expected = foreign;
  expected.insert(expected.end(), old.end() - 2, old.end());
  for (const auto& p : {*path, *second, *third}) expected.push_back(p.substr(folder_.backups().size()));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(folder_.backups()), expected);
}

TEST_F(SaveManagerTest, SavingMakesABackupFirstAndGoesOnWhenItFails) {
  Boot::saveBackups = true;
  FactSet game = gameAt(2);
  const std::string first = saveAt(game, 2);
  // The first backup was made before anything existed: an empty archive.
  std::vector<std::string> backups = namesIn(folder_.backups());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(kit::Zip::read(Files::readBytes(folder_.backups() + backups[0]), backups[0]).empty());
  saveAt(game, 3);
  backups = namesIn(folder_.backups());
  ASSERT_EQ(backups.size(), 2u);
  const auto entries = kit::Zip::read(Files::readBytes(folder_.backups() + backups[1]), backups[1]);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "headers.sav");
  EXPECT_EQ(entries[1].name, "save_" + first + ".sav");

  // A backup folder that cannot exist: the save still happens.
  Boot::backupSaveDir = folder_.saves() + "blocked/";
  Files::writeText(folder_.saves() + "blocked", "a file in the way");
  const std::string id = saveAt(game, 4);
  EXPECT_NE(SaveManager::getRoot()->find(id), nullptr);
  EXPECT_THROW(SaveManager::makeBackup(), std::runtime_error);

  // Switched off: no folder, no archive.
  Boot::saveBackups = false;
  Boot::backupSaveDir = folder_.saves() + "off/";
  EXPECT_EQ(SaveManager::makeBackup(), std::nullopt);
  saveAt(game, 5);
  EXPECT_FALSE(Files::exists(Boot::backupSaveDir));
}

TEST(CompactXml, PrintsWithoutWhiteSpaceAndEscapesAttributes) {
  const struct {
    const char* xml;
    const char* printed;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<members>\n  <entry key=\"a\" val=\"1\" />\n</members>\n",
       "<members><entry key=\"a\" val=\"1\"/></members>"},
      {"<a x='&apos;&quot;&amp;&lt;&gt;'><!-- gone --><b>t &amp; \"q\" 'q'</b><c/></a>",
       "<a x=\"&#039;&quot;&amp;&lt;&gt;\"><b>t &amp; \"q\" 'q'</b><c/></a>"},
      {"<a><![CDATA[x<y]]></a>", "<a>x&lt;y</a>"},
  };
  for (const auto& c : cases) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(c.xml)) << c.xml;
    EXPECT_EQ(save::CompactXml::print(document), c.printed) << c.xml;
  }
}
