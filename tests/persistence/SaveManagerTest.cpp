#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Random.h"
#include "facts/FactSet.h"
#include "kit/Digest.h"
#include "kit/Files.h"
#include "kit/System.h"
#include "kit/Zip.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "persistence/SaveNode.h"
#include "persistence/stash/StashedGame.h"
#include "support/ErrorOf.h"
#include "support/FifoWatch.h"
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

// Sets the local time zone for one test and puts the old one back.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ZoneForTest(const ZoneForTest&) = delete;
  ZoneForTest& operator=(const ZoneForTest&) = delete;
  ~ZoneForTest() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

class SaveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::seed(99);
    save::SaveFolders::setBackups(false);
    advanceClock(0);
  }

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

// The list's first line stands for no save, and on a tie of dates it wins:
// a first save made in the millisecond its list was begun (the clock stands
// still here, as it seems to on a fast disk), or after the clock was set
// back behind the list's own date, would leave no save the newest. The
// load screen would mark none, and the newest would be "NEW".
TEST_F(SaveManagerTest, ANewSaveIsNewerThanTheListsFirstLineWhateverItsDate) {
  const double now = now_;
  const struct {
    const char* what;
    std::optional<double> listDate;  // a list begun earlier, dated so; none: no list yet
  } cases[] = {
      {"the list begun by the save itself, in the same millisecond", std::nullopt},
      {"a list dated in the same millisecond", now},
      {"a list dated a day later, the clock set back since", now + 86400000.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Files::Entry& file : Files::list(folder_.saves())) {
      if (!file.isFolder) Files::remove(folder_.saves() + file.name);
    }
    SaveManager::reset();
    if (c.listDate) {
      ASSERT_TRUE(SaveDir::set("headers", "NEW;;" + save::SaveHeader::formatDate(*c.listDate) + ";1;0;0\n"));
    }
    FactSet game = gameAt(2);
    const std::string first = SaveManager::save(game);
    EXPECT_EQ(SaveManager::getLatestId(), first);
    EXPECT_EQ(shape(), "d1\n+d2*\n");
    EXPECT_EQ(SaveManager::getRoot()->find(first)->header.date, now) << "the save keeps its own date";
  }
}

TEST_F(SaveManagerTest, LoadGivesAnEmptyStoreForNewAndUnknownSaves) {
  FactSet game = gameAt(3);
  const std::string id = saveAt(game, 3);
  for (const char* which : {"NEW", "MISSING", "../x", ""}) {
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
  // A save without a day is refused: it would play the first day again as
  // if it were that save (ASaveWhoseDayIsNotTheStorysIsRefusedAndKept).
  Files::writeText(folder_.file("save_NODAY"), SaveDir::encrypt("<facts/>"));
  EXPECT_THROW(SaveManager::load("NODAY"), save::SaveOutsideStory);
}

// A save that cannot be read is reported, never passed off as a new game,
// and nothing writes over it.
TEST_F(SaveManagerTest, ADamagedSaveIsReportedAndKeptAsItIs) {
  save::SaveFolders::setBackups(true);
  FactSet game = gameAt(3);
  const std::string flipped = saveAt(game, 3);
  const std::string empty = saveAt(game, 4);
  const std::string gone = saveAt(game, 5);
  const std::string good = saveAt(game, 6);
  std::string hex = Files::readText(folder_.file("save_" + flipped));
  hex[hex.size() / 2] = hex[hex.size() / 2] == 'A' ? 'B' : 'A';
  Files::writeText(folder_.file("save_" + flipped), hex);
  Files::writeText(folder_.file("save_" + empty), "");
  Files::remove(folder_.file("save_" + gone));
  Files::writeText(folder_.file("save_BADXML"), SaveDir::encrypt("<facts><f p=\"x\""));
  Files::writeText(folder_.file("save_NOTFACTS"), SaveDir::encrypt("<other/>"));
  Files::writeText(folder_.file("save_GARBAGE"), "ZZZZ");
  std::map<std::string, std::string> before;
  for (const std::string& name : namesIn(folder_.saves())) {
    if (name.rfind("save_", 0) == 0) before[name] = Files::readText(folder_.saves() + name);
  }
  const struct {
    std::string id;
    std::string error;
  } cases[] = {
      {flipped, folder_.file("save_" + flipped) + " does not decipher to a save entry"},
      {empty, folder_.file("save_" + empty) + " is empty"},
      {gone, "its file " + folder_.file("save_" + gone) + " is missing"},
      {"BADXML", "Could not read the facts in save_BADXML: Error parsing start element tag at offset 14"},
      {"NOTFACTS", "Could not read the facts in save_NOTFACTS: Facts document has no \"facts\" element"},
      {"GARBAGE", folder_.file("save_GARBAGE") + " does not decipher to a save entry"},
  };
  for (const auto& c : cases) {
    try {
      SaveManager::load(c.id);
      ADD_FAILURE() << c.id << " loaded";
    } catch (const save::DamagedSave& e) {
      EXPECT_EQ(std::string(e.what()), "Save " + c.id + " is damaged and cannot be loaded: " + c.error);
    }
  }
  // Start-up, saving, backups and deleting others leave them alone.
  SaveManager::reset();
  SaveManager::startUp();
  FactSet next = *SaveManager::load(good);
  saveAt(next, 7);
  SaveManager::deleteSave(saveAt(next, 8));
  for (const auto& [name, content] : before)
    EXPECT_EQ(Files::readText(folder_.saves() + name), content) << name;
  EXPECT_NE(SaveManager::getRoot()->find(flipped), nullptr);
  EXPECT_NE(SaveManager::getRoot()->find(empty), nullptr);
}

// Entries that no file of ours can be, put there by hand or by another
// program: a FIFO (its reader would wait for a writer for good) or a file
// far longer than any entry. None is ever opened for reading. The game in
// progress and the store's other entries are moved aside and told, as
// damaged ones are; a save is refused as damaged, left as it is and out of
// the backups, and deleting it takes it away; one the list does not name
// is passed over.
TEST_F(SaveManagerTest, OddEntriesAreNeverOpenedOrReadAndSavingGoesOn) {
  save::SaveFolders::setBackups(true);
  const FifoWatch watch(folder_.saves());
  FactSet game = gameAt(3);
  const std::string fifoSave = saveAt(game, 3);
  const std::string largeSave = saveAt(game, 4);
  const std::string good = saveAt(game, 5);
  const auto makeFifo = [](const std::string& path) {
    if (Files::exists(path)) Files::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
  };
  const auto makeLarge = [](const std::string& path) {
    Files::writeText(path, "");
    ASSERT_EQ(::truncate(path.c_str(), 300000000), 0) << path;
  };
  makeFifo(folder_.file("save_" + fifoSave));
  makeLarge(folder_.file("save_" + largeSave));
  makeFifo(folder_.file("save_UNLISTED"));
  for (const char* entry : {"stash", "settings", "names"}) makeFifo(folder_.file(entry));
  makeLarge(folder_.file("stats"));

  SaveManager::reset();
  testing::internal::CaptureStdout();
  SaveManager::startUp();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Save UNLISTED is not in the list of saves and cannot be read (Could not read " +
                     folder_.file("save_UNLISTED") + ": Is a FIFO, not a file); it is left as it is"),
            std::string::npos)
      << log;
  EXPECT_EQ(shape(), "d1\n+d3\n++d4\n+++d5*\n");

  const struct {
    std::string id;
    std::string error;
  } refused[] = {
      {fifoSave, "Could not read " + folder_.file("save_" + fifoSave) + ": Is a FIFO, not a file"},
      {largeSave, folder_.file("save_" + largeSave) +
                      " is 300000000 bytes long, more than any save entry can be (16777216)"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.id);
    try {
      SaveManager::load(c.id);
      ADD_FAILURE() << "loaded";
    } catch (const save::DamagedSave& e) {
      EXPECT_EQ(std::string(e.what()), "Save " + c.id + " is damaged and cannot be loaded: " + c.error);
    }
  }

  // The game in progress and the other entries: moved aside, their names
  // free again, each told once.
  EXPECT_EQ(SaveManager::getStashedGame(), nullptr);
  for (const char* entry : {"settings", "names", "stats"}) {
    EXPECT_EQ(SaveManager::keepEntryAside(entry, std::string("The ") + entry + " could not be read."),
              std::string(entry) + "_damaged_1.sav");
  }
  for (const char* entry : {"stash", "settings", "names", "stats"}) {
    SCOPED_TRACE(entry);
    EXPECT_FALSE(Files::isNameTaken(folder_.file(entry)));
    const std::string kept = folder_.file(std::string(entry) + "_damaged_1");
    if (std::string(entry) == "stats") {
      EXPECT_EQ(Files::size(kept), 300000000);
    } else {
      EXPECT_EQ(Files::kindOf(kept), Files::Kind::Fifo);
    }
  }
  using Kind = SaveManager::Notice::Kind;
  EXPECT_EQ(SaveManager::takePlayerNotices(),
            (std::vector<SaveManager::Notice>{{Kind::KeptAside, "stash", "stash_damaged_1.sav", 0},
                                              {Kind::KeptAside, "settings", "settings_damaged_1.sav", 0},
                                              {Kind::KeptAside, "names", "names_damaged_1.sav", 0},
                                              {Kind::KeptAside, "stats", "stats_damaged_1.sav", 0}}));

  // Saving goes on; the backups leave out what cannot be an entry.
  FactSet next = *SaveManager::load(good);
  const std::string sixth = saveAt(next, 6);
  const std::vector<std::string> backups = namesIn(folder_.backups());
  ASSERT_FALSE(backups.empty());
  std::vector<std::string> inBackup;
  for (const kit::ZipEntry& entry : kit::Zip::read(Files::readBytes(folder_.backups() + backups.back()), ""))
    inBackup.push_back(entry.name);
  EXPECT_EQ(inBackup, (std::vector<std::string>{"headers.sav", "save_" + good + ".sav"}));

  // Deleting the refused saves takes their files away.
  SaveManager::deleteSave(largeSave);
  SaveManager::deleteSave(fifoSave);
  EXPECT_EQ(shape(), "d1\n");
  EXPECT_FALSE(Files::isNameTaken(folder_.file("save_" + fifoSave)));
  EXPECT_FALSE(Files::isNameTaken(folder_.file("save_" + largeSave)));
  EXPECT_FALSE(Files::isNameTaken(folder_.file("save_" + sixth)));
  EXPECT_EQ(Files::kindOf(folder_.file("save_UNLISTED")), Files::Kind::Fifo) << "not ours: left as it is";
  EXPECT_EQ(watch.opened(), std::set<std::string>{}) << "a FIFO was opened for reading";
}

// A save that reads but whose day the story lacks (its day fact edited,
// say) is refused as a damaged one is and left as it is: continuing it
// would find no day to play. The day is read as the game reads it. A save
// that holds no day at all (the fact taken out, or every fact) is refused
// too: it would play the first day again as a new game, and the game's
// next save would name it as its parent.
TEST_F(SaveManagerTest, ASaveWhoseDayIsNotTheStorysIsRefusedAndKept) {
  SaveManager::setDayCheck([](int32_t day) { return day >= 1 && day <= 25; });
  struct Case {
    std::string what;
    std::function<void(FactSet&)> edit;
    bool loads;
    std::optional<std::string> day;  // as the refusal tells it; none: no day
  };
  const auto dayIs = [](const std::string& day) {
    return [day](FactSet& facts) { facts.setValueText("Game/Day", day); };
  };
  std::vector<Case> cases;
  for (const char* day : {"2", "25", "3 apples"}) cases.push_back({day, dayIs(day), true, day});  // read as 3
  for (const char* day : {"999", "-5", "two", "", "0", "26"}) cases.push_back({day, dayIs(day), false, day});
  cases.push_back(
      {"no day fact",
       [](FactSet& facts) { facts.keepOnly([](const std::string& path) { return path != "Game/Day"; }); },
       false, std::nullopt});
  cases.push_back({"no facts at all",
                   [](FactSet& facts) { facts.keepOnly([](const std::string&) { return false; }); }, false,
                   std::nullopt});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FactSet game = gameAt(2);
    const std::string id = saveAt(game, 2);
    // The save's own file, edited.
    FactSet edited = *SaveManager::load(id);
    c.edit(edited);
    Files::writeText(folder_.file("save_" + id), SaveDir::encrypt(SaveManager::printFacts(edited)));
    const std::string before = Files::readText(folder_.file("save_" + id));
    if (c.loads) {
      EXPECT_NO_THROW(SaveManager::load(id));
      continue;
    }
    try {
      SaveManager::load(id);
      ADD_FAILURE() << "loaded";
    } catch (const save::SaveOutsideStory& e) {
      EXPECT_EQ(
          std::string(e.what()),
          c.day ? "Save " + id + " cannot be continued: its day \"" + *c.day + "\" is not a day of the story"
                : "Save " + id + " cannot be continued: it holds no day (\"Game/Day\" is missing)");
      EXPECT_EQ(e.dayText(), c.day);
    }
    // Kept as it is, and still listed.
    EXPECT_EQ(Files::readText(folder_.file("save_" + id)), before);
    EXPECT_NE(SaveManager::getRoot()->find(id), nullptr);
  }
  // Without a check (the store alone) every day loads, but never a save
  // without one.
  SaveManager::setDayCheck(nullptr);
  FactSet game = gameAt(999);
  EXPECT_EQ(SaveManager::load(saveAt(game, 999))->getValueInt("Game/Day"), 999);
  FactSet none;
  const std::string empty = saveAt(none, 2);
  Files::writeText(folder_.file("save_" + empty), SaveDir::encrypt("<facts/>"));
  EXPECT_THROW(SaveManager::load(empty), save::SaveOutsideStory);
}

// A save holding its day twice was written by no game (each fact is
// printed once), and which day it means cannot be told: it played the
// later one in silence. It is refused as a damaged one, both days named,
// and kept as it is.
TEST_F(SaveManagerTest, ASaveHoldingTwoDaysIsRefusedNamingBoth) {
  FactSet game = gameAt(2);
  const std::string id = saveAt(game, 2);
  const std::string printed = SaveManager::printFacts(*SaveManager::load(id));
  ASSERT_TRUE(printed.starts_with("<facts>"));
  for (const char* other : {"7", "2"}) {
    SCOPED_TRACE(other);
    const std::string text =
        "<facts><f p=\"Game/Day\" v=\"" + std::string(other) + "\"/>" + printed.substr(7);
    Files::writeText(folder_.file("save_" + id), SaveDir::encrypt(text));
    EXPECT_EQ(errorOf([&] { (void)SaveManager::load(id); }),
              "Save " + id + " is damaged and cannot be loaded: it holds two days (\"Game/Day\" is \"" +
                  other + "\" and \"2\")");
    EXPECT_EQ(Files::readText(folder_.file("save_" + id)), SaveDir::encrypt(text));
    EXPECT_NE(SaveManager::getRoot()->find(id), nullptr);
  }
}

TEST_F(SaveManagerTest, PrintsFactsCompactlyWithEscapes) {
  FactSet facts;
  EXPECT_EQ(SaveManager::printFacts(facts), "<facts/>");
  facts.setValueText("A/b", "x&y<z>\"q\"'s'");
  facts.setValueInt("Game/Day", -3);
  EXPECT_EQ(SaveManager::printFacts(facts),
            "<facts><f p=\"A/b\" v=\"x&amp;y&lt;z&gt;&quot;q&quot;&#039;s&#039;\"/><f p=\"Game/Day\" "
            "v=\"-3\"/></facts>");
  // One printer: a save holds the very text the facts' hash is taken of,
  // whatever a value holds.
  facts.setValueText("C/nul", std::string("a\0b", 3));
  EXPECT_EQ(SaveManager::printFacts(facts), facts.toXmlString());
  EXPECT_EQ(facts.getHash(), kit::Digest::md5Hex(SaveManager::printFacts(facts)));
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

// An empty, garbled, cut-short or badly indented list must neither unlist
// the saves nor block saving: it is kept aside, the list is rebuilt from
// the saves that load (their own facts give the headers), and the player
// is told once.
TEST_F(SaveManagerTest, ADamagedSaveListIsKeptAsideAndRebuiltFromTheSaves) {
  FactSet game = gameAt(2);
  const std::string first = saveAt(game, 2);
  const std::string second = saveAt(game, 3);
  FactSet other = gameAt(4);
  const std::string third = saveAt(other, 4);
  const std::string intact = Files::readText(folder_.file("headers"));
  const std::string expectedShape = "d1\n+d2\n++d3\n+d4*\n";
  ASSERT_EQ(shape(), expectedShape);
  const struct {
    const char* what;
    std::string content;
    std::string damage;
  } cases[] = {
      {"empty list", SaveDir::encrypt(""), folder_.file("headers") + " holds no list of saves"},
      {"empty file", "", folder_.file("headers") + " is empty"},
      {"another cipher", "0123456789ABCDEF0123456789ABCDEF",
       folder_.file("headers") + " does not decipher to a save entry"},
      {"cut short", intact.substr(0, intact.size() - 9),
       folder_.file("headers") + " does not decipher to a save entry"},
      {"bad indent", SaveDir::encrypt("NEW;;1;1;0;0\n\t\tX;NEW;2;2;0;0\n"),
       folder_.file("headers") + " cannot be read: Invalid indent on line 2 (2)"},
  };
  int asideCount = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Files::writeText(folder_.file("headers"), c.content);
    SaveManager::reset();
    EXPECT_EQ(shape(), expectedShape);
    const std::string aside = "headers_damaged_" + std::to_string(++asideCount) + ".sav";
    EXPECT_EQ(Files::readText(folder_.saves() + aside), c.content);
    EXPECT_EQ(SaveManager::takeNotice(),
              "The list of saves was damaged and has been rebuilt from the saves themselves (3 saves found). "
              "The damaged list is kept as " +
                  aside + ".");
    EXPECT_EQ(SaveManager::takeNotice(), std::nullopt) << "told twice";
    // The rebuilt headers are those of the saves themselves.
    const std::shared_ptr<SaveNode> root = SaveManager::getRoot();
    EXPECT_EQ(root->find(second)->header.parentId, first);
    EXPECT_EQ(root->find(third)->header.money, 40);
    EXPECT_EQ(root->find(third)->header.family, 4);
    // Saving goes on from the rebuilt list.
    FactSet more = *SaveManager::load(second);
    const std::string fourth = saveAt(more, 4);
    EXPECT_EQ(SaveManager::getRoot()->find(fourth)->parent->header.id, second);
    SaveManager::deleteSave(fourth);
    EXPECT_EQ(shape(), expectedShape);
  }
  // The bad indent kept the dates of its lines: the dates of the rebuilt
  // list come from it where it had them.
  Files::writeText(folder_.file("headers"),
                   SaveDir::encrypt("NEW;;1;1;0;0\n\t\t" + first + ";NEW;5000;2;0;0\n"));
  SaveManager::reset();
  EXPECT_EQ(SaveManager::getRoot()->find(first)->header.date, 5000);
  // Damaged again in the middle of a run: rebuilt again, and a copy of the
  // same damage is not kept twice.
  Files::writeText(folder_.file("headers"), "");
  EXPECT_EQ(shape(), expectedShape);
  EXPECT_NE(SaveManager::takeNotice()->find("kept as headers_damaged_2.sav"), std::string::npos);
  // A save in place of the root line is kept below a new root.
  Files::writeText(folder_.file("headers"), SaveDir::encrypt("OLD;NEW;5;2;0;0\n\tOLD1;OLD;9;3;0;0\n"));
  EXPECT_EQ(shape(), "d1\n+d2\n++d3*\n");
  // A missing list with no saves is a new tree, and nothing is written.
  for (const std::string& name : namesIn(folder_.saves())) Files::remove(folder_.saves() + name);
  SaveManager::reset();
  EXPECT_EQ(shape(), "d1\n");
  EXPECT_TRUE(namesIn(folder_.saves()).empty());
  EXPECT_EQ(SaveManager::takeNotice(), std::nullopt);
}

// Something that is no file at all where the list belongs (a folder, a link
// to a folder, a link to nothing) would stop all saving, as no list can be
// read from it or written through it: it is moved aside as a damaged list
// is kept, the list is rebuilt from the saves and saving goes on.
TEST_F(SaveManagerTest, ASaveListThatIsNoFileIsMovedAsideAndSavingGoesOn) {
  FactSet game = gameAt(2);
  saveAt(game, 2);
  const std::string second = saveAt(game, 3);
  const std::string headers = folder_.file("headers");
  Files::makeFolders(folder_.root() + "/elsewhere");
  const struct {
    const char* what;
    std::function<void()> make;
    std::string damage;
    std::function<bool(const std::string& kept)> keptAsMade;
  } cases[] = {
      {"a folder", [&] { Files::makeFolders(headers); }, headers + " is a folder",
       [](const std::string& kept) { return Files::isFolder(kept); }},
      {"a link to a folder",
       [&] { ASSERT_EQ(::symlink((folder_.root() + "/elsewhere").c_str(), headers.c_str()), 0); },
       headers + " is a folder", [](const std::string& kept) { return Files::isFolder(kept); }},
      {"a link to nothing",
       [&] { ASSERT_EQ(::symlink((folder_.root() + "/gone/headers.sav").c_str(), headers.c_str()), 0); },
       headers + " is a link to nothing",
       [](const std::string& kept) { return Files::isDanglingLink(kept); }},
      {"a link to a file that is not there yet",
       [&] { ASSERT_EQ(::symlink((folder_.root() + "/elsewhere/headers.sav").c_str(), headers.c_str()), 0); },
       headers + " is a link to nothing",
       [](const std::string& kept) { return Files::isDanglingLink(kept); }},
      // No write goes through a link to itself: it stopped all saving.
      {"a link to itself", [&] { ASSERT_EQ(::symlink("headers.sav", headers.c_str()), 0); },
       headers + " is a link that loops",
       [](const std::string& kept) {
         struct stat st {};
         return ::lstat(kept.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
       }},
      // A FIFO is never opened: its reader would wait for a writer for good.
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(headers.c_str(), 0600), 0); }, headers + " is a FIFO",
       [](const std::string& kept) { return Files::kindOf(kept) == Files::Kind::Fifo; }},
      // Longer than any list can be: moved, never read.
      {"a file of 300 MB",
       [&] {
         Files::writeText(headers, "");
         ASSERT_EQ(::truncate(headers.c_str(), 300000000), 0);
       },
       headers + " is 300000000 bytes long, more than any save entry can be (16777216)",
       [](const std::string& kept) { return Files::size(kept) == 300000000; }},
  };
  const FifoWatch watch(folder_.saves());
  int asideCount = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Files::remove(headers);
    c.make();
    SaveManager::reset();
    // Listed again from the saves, the damage told.
    testing::internal::CaptureStdout();
    EXPECT_EQ(shape(), "d1\n+d2\n++d3*\n");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("The list of saves was damaged: " + c.damage + "\n"), std::string::npos) << log;
    const std::string aside = "headers_damaged_" + std::to_string(++asideCount) + ".sav";
    EXPECT_TRUE(c.keptAsMade(folder_.saves() + aside)) << aside;
    EXPECT_EQ(SaveManager::takeNotice(),
              "The list of saves was damaged and has been rebuilt from the saves themselves (2 saves found). "
              "The damaged list is kept as " +
                  aside + ".");
    // Saving and deleting go on, the list a file of its own again.
    FactSet more = *SaveManager::load(second);
    const std::string third = saveAt(more, 4);
    EXPECT_EQ(SaveManager::getRoot()->find(third)->parent->header.id, second);
    SaveManager::deleteSave(third);
    EXPECT_EQ(shape(), "d1\n+d2\n++d3*\n");
    EXPECT_TRUE(Files::exists(headers) && !Files::isFolder(headers));
    EXPECT_EQ(
        Files::isNameTaken(folder_.saves() + "headers_damaged_" + std::to_string(asideCount + 1) + ".sav"),
        false);
  }
  EXPECT_EQ(watch.opened(), std::set<std::string>{}) << "a FIFO was opened for reading";
}

// A save whose file is a link to itself is told as one that is no file
// (not as a missing one), left out of the backups, and saving goes on.
TEST_F(SaveManagerTest, ASaveWhoseFileIsALinkToItselfIsToldAndSavingGoesOn) {
  save::SaveFolders::setBackups(true);
  FactSet game = gameAt(2);
  const std::string first = saveAt(game, 2);
  const std::string path = folder_.file("save_" + first);
  Files::remove(path);
  ASSERT_EQ(::symlink(("save_" + first + ".sav").c_str(), path.c_str()), 0);
  EXPECT_EQ(SaveDir::read("save_" + first).status, SaveDir::Status::NotAFile);
  testing::internal::CaptureStdout();
  EXPECT_EQ(errorOf([&] { (void)SaveManager::load(first); }),
            "Save " + first + " is damaged and cannot be loaded: " + path + " is a link that loops");
  // The next save is made, its backup leaving the link out.
  const std::string second = saveAt(game, 3);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Left out of the backup: " + path + " cannot be a save entry"), std::string::npos)
      << log;
  EXPECT_EQ(SaveManager::load(second)->getValueInt("Game/Day", 0), 3);
  EXPECT_EQ(shape(), "d1\n+d2\n++d3*\n");
}

// A link to nothing (its folder there or not) where the game in progress,
// a delete's record or a save belongs was taken for no entry: never moved
// aside, and every write went through it, failing for good ("The game in
// progress was not stored" between every two entrants) or making the
// entry's file outside the save folder. The game in progress is moved
// aside and told, the record moved aside without a save deleted for it, a
// save is told damaged and its delete takes the link away; saving goes on
// in files of the save folder, and nothing is written where a link points.
TEST_F(SaveManagerTest, LinksToNothingAreMovedAsideOrToldAndSavingGoesOn) {
  using Kind = SaveManager::Notice::Kind;
  FactSet game = gameAt(2);
  const std::string first = saveAt(game, 2);
  const std::string elsewhere = folder_.root() + "/elsewhere";
  Files::makeFolders(elsewhere);
  const struct {
    const char* what;
    std::string folder;  // where the links lead
  } cases[] = {
      {"links into a folder that exists", elsewhere},
      {"links into no folder", folder_.root() + "/gone"},
  };
  int32_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    const auto link = [&](const std::string& entry) {
      ASSERT_EQ(::symlink((c.folder + "/" + entry + ".sav").c_str(), folder_.file(entry).c_str()), 0);
    };

    // The game in progress: kept aside as it is, told, and stored again.
    link("stash");
    EXPECT_EQ(SaveManager::getStashedGame(), nullptr);
    const std::string keptStash = "stash_damaged_" + std::to_string(n) + ".sav";
    EXPECT_TRUE(Files::isDanglingLink(folder_.saves() + keptStash));
    EXPECT_EQ(SaveManager::takeNotice(), "The game in progress could not be resumed (" +
                                             folder_.file("stash") +
                                             " is a link to nothing). It is kept as " + keptStash + ".");
    EXPECT_EQ(SaveManager::takePlayerNotices(),
              (std::vector<SaveManager::Notice>{{Kind::KeptAside, "stash", keptStash, 0}}));
    auto stash = std::make_shared<stash::StashedGame>(stash::Screen::END);
    stash->endId = "killed-target";
    stash->gameStateFacts = std::make_shared<FactSet>(gameAt(2));
    std::string why;
    EXPECT_TRUE(SaveManager::setStashedGame(stash, &why)) << why;
    EXPECT_EQ(Files::kindOf(folder_.file("stash")), Files::Kind::File);
    ASSERT_TRUE(SaveManager::deleteStashedGame());

    // A delete's record: kept aside at the next start, and the save the
    // list lost (cut off before the list named it) listed again, not
    // deleted.
    const std::string list = Files::readText(folder_.file("headers"));
    FactSet more = gameAt(2);
    more.setValueText("Save/ParentId", first);
    const std::string unlisted = saveAt(more, 3);
    Files::writeText(folder_.file("headers"), list);
    link("deleting");
    SaveManager::reset();
    testing::internal::CaptureStdout();
    EXPECT_EQ(shape(), "d1\n+d2\n++d3*\n");
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string keptRecord = "deleting_damaged_" + std::to_string(n) + ".sav";
    EXPECT_NE(
        log.find("The record of an unfinished delete was damaged (" + folder_.file("deleting") +
                 " is a link to nothing); no save is deleted for it; the record is kept as " + keptRecord),
        std::string::npos)
        << log;
    EXPECT_TRUE(Files::isDanglingLink(folder_.saves() + keptRecord));
    EXPECT_FALSE(Files::isNameTaken(folder_.file("deleting")));
    EXPECT_EQ(SaveManager::takeNotice(),
              "1 save was missing from the list of saves and has been listed again.");
    SaveManager::takePlayerNotices();

    // A save whose file is a link to nothing: told damaged, not missing.
    Files::remove(folder_.file("save_" + unlisted));
    link("save_" + unlisted);
    testing::internal::CaptureStdout();
    EXPECT_EQ(errorOf([&] { (void)SaveManager::load(unlisted); }),
              "Save " + unlisted + " is damaged and cannot be loaded: " + folder_.file("save_" + unlisted) +
                  " is a link to nothing");
    // A new save never takes its name, so never writes through it: the id
    // the save would draw first is the link's.
    Random::seed(1000 + n);
    const std::string drawn = save::SaveHeader::makeGuid();
    Random::seed(1000 + n);
    link("save_" + drawn);
    FactSet next = *SaveManager::load(first);
    const std::string saved = saveAt(next, 3);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(saved, drawn);
    EXPECT_TRUE(Files::isDanglingLink(folder_.file("save_" + drawn)));
    EXPECT_EQ(Files::kindOf(folder_.file("save_" + saved)), Files::Kind::File);
    EXPECT_EQ(SaveManager::load(saved)->getValueInt("Game/Day", 0), 3);
    // Deleting the saves takes the links away with them.
    SaveManager::deleteSave(unlisted);
    SaveManager::deleteSave(saved);
    Files::remove(folder_.file("save_" + drawn));
    EXPECT_FALSE(Files::isNameTaken(folder_.file("save_" + unlisted)));
    EXPECT_EQ(shape(), "d1\n+d2*\n");
    EXPECT_EQ(SaveManager::takeNotice(), std::nullopt);
  }
  EXPECT_EQ(namesIn(elsewhere), std::vector<std::string>{});
  EXPECT_FALSE(Files::isNameTaken(folder_.root() + "/gone"));
  EXPECT_EQ(
      namesIn(folder_.saves()),
      (std::vector<std::string>{"deleting_damaged_1.sav", "deleting_damaged_2.sav", "headers.sav",
                                "save_" + first + ".sav", "stash_damaged_1.sav", "stash_damaged_2.sav"}));
}

// What has the backup folder's name but is no folder (a file, a FIFO, a
// link to itself, a link to nothing) stopped every backup ("Save backup
// not made" at each save): it is moved aside beside it, told, and the
// backups go on in a new folder.
TEST_F(SaveManagerTest, ABackupFolderThatIsNoFolderIsMovedAsideAndBackupsGoOn) {
  save::SaveFolders::setBackups(true);
  FactSet game = gameAt(2);
  saveAt(game, 2);
  std::string backups = folder_.backups();
  while (backups.back() == '/') backups.pop_back();
  const std::string elsewhere = folder_.root() + "/elsewhere";
  const struct {
    const char* what;
    std::function<void()> make;
    const char* told;
  } cases[] = {
      {"a file", [&] { Files::writeText(backups, "not a folder"); }, "a file"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(backups.c_str(), 0600), 0); }, "a FIFO"},
      {"a link to itself", [&] { ASSERT_EQ(::symlink("backups", backups.c_str()), 0); }, "a link that loops"},
      {"a link to nothing", [&] { ASSERT_EQ(::symlink("gone/backups", backups.c_str()), 0); },
       "a link to nothing"},
      // Backups made through it would land, and the oldest be deleted,
      // outside the save folder.
      {"a link to a folder elsewhere",
       [&] {
         Files::makeFolders(elsewhere);
         ASSERT_EQ(::symlink(elsewhere.c_str(), backups.c_str()), 0);
       },
       "a link to another folder"},
  };
  int32_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : namesIn(folder_.backups())) Files::remove(folder_.backups() + name);
    Files::remove(backups);
    c.make();
    const std::string kept = "backups_damaged_" + std::to_string(++n);
    const std::optional<std::string> made = SaveManager::makeBackup();
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(Files::isFolder(backups));
    EXPECT_EQ(namesIn(folder_.backups()), std::vector<std::string>{made->substr(folder_.backups().size())});
    // Moved as it was (a link to itself now leads to the new folder).
    struct stat st {};
    EXPECT_EQ(::lstat((folder_.saves() + kept).c_str(), &st), 0);
    EXPECT_FALSE(S_ISDIR(st.st_mode));
    const std::string noFolder = std::string(c.told) == "a link to another folder" ? "" : ", no folder";
    EXPECT_EQ(SaveManager::takeNotice(), "The backup folder " + backups + " was " + c.told + noFolder +
                                             ". It is kept as " + kept +
                                             ", and the backups go on in a new folder.");
    const std::vector<SaveManager::Notice> told = {
        {SaveManager::Notice::Kind::KeptAside, "backups", kept, 0}};
    EXPECT_EQ(SaveManager::takePlayerNotices(), told);
    // A save's own backup goes on too, with nothing more to tell.
    Files::remove(folder_.backups() + made->substr(folder_.backups().size()));
    advanceClock(1);
    saveAt(game, 3 + n);
    EXPECT_EQ(namesIn(folder_.backups()).size(), 1u);
    EXPECT_EQ(SaveManager::takeNotice(), std::nullopt);
  }
  EXPECT_EQ(namesIn(elsewhere + "/"), std::vector<std::string>{});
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
    EXPECT_TRUE(save::SaveBackups::isName(name)) << name;
  }
  for (const char* name :
       {"backup-2024-03-09-07-05-01.ZIP", "Backup-2024-03-09-07-05-01.zip", "backup-2024-03-09-07-05.zip",
        "backup-2024-03-09-07-05-0x.zip", "backup-2024-03-09_07-05-01.zip",
        "backup-2024-03-09-07-05-01-0.zip", "backup-2024-03-09-07-05-01-.zip",
        "backup-2024-03-09-07-05-01-01.zip", "backup-2024-03-09-07-05-01x.zip", "mine.zip", "backup-.zip",
        "backup-2024-03-09-07-05-01.zip.old"}) {
    EXPECT_FALSE(save::SaveBackups::isName(name)) << name;
  }
  const std::vector<std::string> ordered = {
      "backup-2024-03-09-07-05-01.zip",   "backup-2024-03-09-07-05-01-1.zip",
      "backup-2024-03-09-07-05-01-2.zip", "backup-2024-03-09-07-05-01-10.zip",
      "backup-2024-03-09-07-05-02.zip",   "backup-2025-01-01-00-00-00.zip"};
  for (size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_TRUE(save::SaveBackups::nameLess(ordered[i], ordered[i + 1])) << ordered[i];
    EXPECT_FALSE(save::SaveBackups::nameLess(ordered[i + 1], ordered[i])) << ordered[i];
  }
}

TEST_F(SaveManagerTest, BackupsKeepTheNewestFiveOfOursAndLeaveOtherZipsAlone) {
  save::SaveFolders::setBackups(true);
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
  // Each made when its name says (the order is what counts).
  for (size_t i = 0; i < old.size(); ++i) {
    Files::writeText(folder_.backups() + old[i], "ours");
    Files::setModificationTimeNs(folder_.backups() + old[i],
                                 (978307200LL + static_cast<int64_t>(i) * 86400) * 1000000000);
  }

  const std::optional<std::string> path = SaveManager::makeBackup();
  ASSERT_TRUE(path.has_value());
  const std::string name = path->substr(folder_.backups().size());
  EXPECT_EQ(name, save::SaveBackups::name(static_cast<std::time_t>(now_ / 1000)));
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
  save::SaveFolders::setBackups(true);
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

  // A backup folder that cannot exist (under a file; a file in its own
  // place is moved aside): the save still happens.
  save::SaveFolders::setBackupDir(folder_.saves() + "blocked/backups/");
  Files::writeText(folder_.saves() + "blocked", "a file in the way");
  const std::string id = saveAt(game, 4);
  EXPECT_NE(SaveManager::getRoot()->find(id), nullptr);
  EXPECT_THROW(SaveManager::makeBackup(), std::runtime_error);

  // Switched off: no folder, no archive.
  save::SaveFolders::setBackups(false);
  save::SaveFolders::setBackupDir(folder_.saves() + "off/");
  EXPECT_EQ(SaveManager::makeBackup(), std::nullopt);
  saveAt(game, 5);
  EXPECT_FALSE(Files::exists(save::SaveFolders::backupDir()));
}

// When the rename of the list succeeded but the folder flush failed, the
// save is in the list: it must stay whole, never be taken back.
TEST_F(SaveManagerTest, AListWrittenButNotConfirmedKeepsTheSave) {
  FactSet game = gameAt(2);
  const std::string first = saveAt(game, 2);
  Files::setFolderSyncHook([](const std::string&) { throw std::runtime_error("Input/output error"); });
  FactSet next = game;
  const std::string second = saveAt(next, 3);
  EXPECT_EQ(next.getValueText("Save/ParentId"), second);
  EXPECT_NE(SaveManager::getRoot()->find(second), nullptr);
  EXPECT_EQ(SaveManager::load(second)->getValueInt("Game/Day"), 3);
  // Deleting goes through too.
  SaveManager::deleteSave(first);
  Files::reset();
  EXPECT_EQ(SaveManager::getRoot()->find(first), nullptr);
  EXPECT_EQ(namesIn(folder_.saves()), std::vector<std::string>{"headers.sav"});
}

// A real write failure: the file-size limit stands in for a full disk.
TEST_F(SaveManagerTest, AFullDiskLeavesTheSavesAsTheyWere) {
  FactSet game = gameAt(2);
  const std::string first = saveAt(game, 2);
  const std::vector<std::string> filesBefore = namesIn(folder_.saves());
  const std::string headersBefore = Files::readText(folder_.file("headers"));
  FactSet big = game;
  big.setValueText("Game/Notes", std::string(20000, 'n'));
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 8192;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = errorOf([&] { saveAt(big, 3); });
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(error.rfind("The game was not saved: Save entry \"save_", 0), 0u) << error;
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(big.getValueText("Save/ParentId"), first);
  EXPECT_EQ(namesIn(folder_.saves()), filesBefore);
  EXPECT_EQ(Files::readText(folder_.file("headers")), headersBefore);
}

// Backups are ordered by when they were made: many in one second, or a
// local clock that goes back an hour, never cost the newest one.
TEST_F(SaveManagerTest, TheNewestBackupAlwaysSurvivesPruning) {
  save::SaveFolders::setBackups(true);
  ASSERT_TRUE(SaveDir::set("settings", "<members/>"));
  std::vector<std::string> made;
  for (int i = 0; i < 8; ++i) {
    const std::optional<std::string> path = SaveManager::makeBackup();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(Files::exists(*path)) << "backup " << i << " was pruned at once";
    made.push_back(path->substr(folder_.backups().size()));
  }
  std::vector<std::string> newest(made.end() - 5, made.end());
  std::sort(newest.begin(), newest.end());
  EXPECT_EQ(namesIn(folder_.backups()), newest);

  // The end of summer time: the local clock shows an hour earlier, so the
  // new names sort before the old ones.
  ZoneForTest zone("CET-1CEST,M3.5.0,M10.5.0/3");
  for (const std::string& name : namesIn(folder_.backups())) Files::remove(folder_.backups() + name);
  // 2024-10-27 00:30 UTC is 02:30 summer time; 01:30 UTC is 02:30 winter time.
  const double summer = 1729989000000.0;
  made.clear();
  for (int i = 0; i < 8; ++i) {
    const double at = summer + (i < 4 ? 10 + i : 3600 + i) * 1000.0;
    kit::System::setWallTimeSource([at] { return at; });
    const std::optional<std::string> path = SaveManager::makeBackup();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(Files::exists(*path)) << "backup " << i << " was pruned at once";
    made.push_back(path->substr(folder_.backups().size()));
  }
  EXPECT_EQ(made[0], "backup-2024-10-27-02-30-10.zip");
  EXPECT_EQ(made[4], "backup-2024-10-27-02-30-04.zip");
  newest.assign(made.end() - 5, made.end());
  std::sort(newest.begin(), newest.end());
  EXPECT_EQ(namesIn(folder_.backups()), newest);
}

// Temporary files of cut-off writes go at start-up, a running writer's stay;
// saves written but never listed are listed again, damaged ones left alone;
// backups hold the saves the list names.
TEST_F(SaveManagerTest, StartUpClearsLeftoversAndListsLostSaves) {
  save::SaveFolders::setBackups(true);
  FactSet game = gameAt(2);
  const std::string first = saveAt(game, 2);
  // A save cut off between its entry and the list: write the entry alone.
  FactSet lost = game;
  lost.setValueInt("Game/Day", 3);
  const std::string lostId = "LOSTLOSTLOSTLOSTLOSTLOSTLOSTLOST";
  ASSERT_TRUE(SaveDir::set("save_" + lostId, SaveManager::printFacts(lost)));
  Files::setModificationTimeNs(folder_.file("save_" + lostId), 1712000999000LL * 1000000);
  Files::writeText(folder_.file("save_BROKEN"), "0123");
  for (const char* name : {".headers.sav.tmp-abcdefghij", ".stash.sav.tmp-0123456789"}) {
    Files::writeText(folder_.saves() + std::string(name), "cut off");
  }
  Files::writeText(folder_.backups() + ".backup-2024-01-01-00-00-00.zip.tmp-abcdefghij", "cut off");

  SaveManager::reset();
  const std::shared_ptr<SaveNode> root = SaveManager::getRoot();
  const SaveNode* found = root->find(lostId);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->parent->header.id, first);
  EXPECT_EQ(found->header.day, 3);
  EXPECT_EQ(found->header.date, 1712000999000.0);
  EXPECT_EQ(root->find("BROKEN"), nullptr);
  EXPECT_EQ(SaveManager::takeNotice(),
            "1 save was missing from the list of saves and has been listed again.");
  for (const std::string& name : namesIn(folder_.saves())) EXPECT_FALSE(Files::isTemporaryName(name)) << name;
  for (const std::string& name : namesIn(folder_.backups()))
    EXPECT_FALSE(Files::isTemporaryName(name)) << name;
  EXPECT_EQ(Files::readText(folder_.file("save_BROKEN")), "0123");

  // The next backup holds the listed saves, not the unlisted broken one.
  const std::optional<std::string> backup = SaveManager::makeBackup();
  std::vector<std::string> zipped;
  for (const kit::ZipEntry& entry : kit::Zip::read(Files::readBytes(*backup), *backup))
    zipped.push_back(entry.name);
  std::vector<std::string> listed = {"headers.sav", "save_" + first + ".sav", "save_" + lostId + ".sav"};
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(zipped, listed);
  // Nothing more to tell at the next start.
  SaveManager::reset();
  SaveManager::startUp();
  EXPECT_EQ(SaveManager::takeNotice(), std::nullopt);
}

// A delete cut off after it recorded what goes is finished at start-up,
// whether the list was written or not, and its saves never come back.
TEST_F(SaveManagerTest, ACutOffDeleteIsFinishedAtStartUp) {
  FactSet game = gameAt(2);
  const std::string a = saveAt(game, 2);
  const std::string a1 = saveAt(game, 3);
  FactSet other = gameAt(2);
  const std::string b = saveAt(other, 2);
  const std::string fullList = Files::readText(folder_.file("headers"));
  SaveManager::deleteSave(a);
  const std::string shortList = Files::readText(folder_.file("headers"));
  for (const std::string& list : {fullList, shortList}) {
    SCOPED_TRACE(list == fullList ? "list not yet written" : "list written");
    // Put back the state of the cut: the record, the list, the entries.
    Files::writeText(folder_.file("headers"), list);
    ASSERT_TRUE(SaveDir::set("deleting", a1 + "\n" + a + "\n"));
    ASSERT_TRUE(SaveDir::set("save_" + a, SaveManager::printFacts(gameAt(2))));
    ASSERT_TRUE(SaveDir::set("save_" + a1, SaveManager::printFacts(gameAt(3))));
    SaveManager::reset();
    EXPECT_EQ(shape(), "d1\n+d2*\n");
    EXPECT_EQ(namesIn(folder_.saves()), (std::vector<std::string>{"headers.sav", "save_" + b + ".sav"}));
    EXPECT_EQ(SaveManager::takeNotice(), std::nullopt);
  }
}

// A delete cut off after the list was written, whose record is damaged:
// the list says what goes, the delete is finished, and the record is kept
// aside, so that it is reported once and not at every start.
TEST_F(SaveManagerTest, ACutOffDeleteWithADamagedRecordFollowsTheList) {
  FactSet game = gameAt(2);
  const std::string a = saveAt(game, 2);
  const std::string a1 = saveAt(game, 3);
  FactSet other = gameAt(2);
  const std::string b = saveAt(other, 2);
  SaveManager::deleteSave(a);
  // The state of the cut: the list written, the saves still there, the
  // record unreadable.
  ASSERT_TRUE(SaveDir::set("save_" + a, SaveManager::printFacts(gameAt(2))));
  ASSERT_TRUE(SaveDir::set("save_" + a1, SaveManager::printFacts(gameAt(3))));
  Files::writeText(folder_.file("deleting"), "not a record at all");
  SaveManager::reset();
  testing::internal::CaptureStdout();
  EXPECT_EQ(shape(), "d1\n+d2*\n");
  const std::string first = testing::internal::GetCapturedStdout();
  EXPECT_NE(first.find("The record of an unfinished delete was damaged"), std::string::npos) << first;
  EXPECT_NE(first.find("the record is kept as deleting_damaged_1.sav"), std::string::npos) << first;
  EXPECT_EQ(namesIn(folder_.saves()),
            (std::vector<std::string>{"deleting_damaged_1.sav", "headers.sav", "save_" + b + ".sav"}));
  // The next start has nothing to say.
  SaveManager::reset();
  testing::internal::CaptureStdout();
  EXPECT_EQ(shape(), "d1\n+d2*\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Header dates are whole milliseconds, whatever the clock's fraction.
TEST_F(SaveManagerTest, HeaderDatesAreWholeMilliseconds) {
  kit::System::setWallTimeSource([] { return 1712000000123.875; });
  FactSet game = gameAt(2);
  const std::string id = SaveManager::save(game);
  const std::shared_ptr<SaveNode> root = SaveManager::getRoot();
  const SaveNode* node = root->find(id);
  EXPECT_EQ(node->header.date, 1712000000123.0);
  EXPECT_EQ(node->header.toString(), id + ";NEW;1712000000123;2;20;4");
  EXPECT_EQ(save::SaveHeader().date, 1712000000123.0);
}

TEST_F(SaveManagerTest, DeletingTheStashRemovesItsEntry) {
  ASSERT_TRUE(SaveDir::set("stash", "snapshot"));
  SaveManager::deleteStashedGame();
  EXPECT_FALSE(Files::exists(folder_.file("stash")));
  SaveManager::deleteStashedGame();
}

}  // namespace
