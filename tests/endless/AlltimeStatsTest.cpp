#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Tweener.h"
#include "endless/AlltimeStats.h"
#include "facts/GameState.h"
#include "kit/Files.h"
#include "kit/LocalSteam.h"
#include "kit/Steam.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveManager.h"
#include "shell/Wiring.h"
#include "support/FifoWatch.h"
#include "support/NamesIn.h"

using kit::LeaderboardScore;

namespace {

// A layer that logs every call it gets and answers through a local service
// kept in memory.
class LoggingSteam : public kit::SteamService {
 public:
  std::vector<std::string> calls;
  kit::LocalSteam local{""};

  bool active() const override { return true; }
  bool setAchievement(const std::string& id) override {
    calls.push_back("setAchievement " + id);
    return id != "Refused";
  }
  bool setStat(const std::string& name, int32_t value) override {
    calls.push_back("setStat " + name + " " + std::to_string(value));
    return true;
  }
  bool storeStats() override {
    calls.push_back("storeStats");
    return true;
  }
  bool uploadLeaderboardScore(const LeaderboardScore& s) override {
    calls.push_back("upload " + s.leaderboardId + " " + std::to_string(s.score) + " " +
                    std::to_string(s.detail) + " " + std::to_string(s.rank) + " '" + s.name + "'");
    return local.uploadLeaderboardScore(s);
  }
  bool downloadLeaderboardScore(const std::string& id) override {
    calls.push_back("download " + id);
    return local.downloadLeaderboardScore(id);
  }
  void runCallbacks(const kit::SteamAnswers& answers) override { local.runCallbacks(answers); }

  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

std::string ranked(const RankedScoreEntry& e) {
  return e.leaderboardId + " " + std::to_string(e.score) + "," + std::to_string(e.time) + " #" +
         std::to_string(e.rank);
}

class AlltimeStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Steam::install(steam);
    clock.start();
    clock.update();
  }

  // Advances the game clock by `seconds` in frames of 15 s, stepping the
  // timers as the game loop does. The clock's readings are large, so each
  // frame is 15 s give or take a rounding: a timer is checked a frame or two
  // after its time.
  void play(double seconds) {
    for (double t = 0; t < seconds; t += 15) {
      clock.update(15);
      Tweener::stepAll(clock);
    }
  }

  std::optional<std::string> stored() {
    std::optional<std::string> text = save::SaveDir::get(AlltimeStats::kEntry);
    while (text && !text->empty() && text->back() == '\0') text->pop_back();
    return text;
  }

  void store(const std::string& text) { ASSERT_TRUE(save::SaveDir::set(AlltimeStats::kEntry, text)); }

  SaveFolder folder;
  std::shared_ptr<LoggingSteam> steam = std::make_shared<LoggingSteam>();
  Clock clock;
};

TEST_F(AlltimeStatsTest, CountsKeepsMaximaAndOrsBits) {
  store(R"(<members><entry key="Day" val="7"/><entry key="Low" val="4"/><entry key="EndBits" val="3"/>)"
        R"(<entry key="Odd" val="abc"/><entry key="Big" val="2147483647"/></members>)");
  // inc, max and or_ load the statistics themselves.
  AlltimeStats::max("Day", 5);
  EXPECT_EQ(AlltimeStats::get("Day"), 7);
  const struct {
    const char* op;
    const char* key;
    int32_t argument;
    int32_t after;
  } cases[] = {
      {"max", "Low", 5, 5},       {"max", "Fresh", -3, -3},
      {"or", "EndBits", 4, 7},    {"or", "NewBits", 8, 8},
      {"inc", "Odd", 3, 3},       {"inc", "NumStamps", 1, 1},
      {"inc", "NumStamps", 1, 2}, {"inc", "Big", 1, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.key);
    const std::string op = c.op;
    if (op == "inc") AlltimeStats::inc(c.key, c.argument);
    if (op == "max") AlltimeStats::max(c.key, c.argument);
    if (op == "or") AlltimeStats::or_(c.key, c.argument);
    EXPECT_EQ(AlltimeStats::get(c.key), c.after);
    EXPECT_EQ(AlltimeStats::getHash()->at(c.key), std::to_string(c.after));
  }
  EXPECT_EQ(AlltimeStats::get("Absent"), 0);
  // One queued save for all those changes.
  EXPECT_TRUE(AlltimeStats::isSaveScheduled());
  EXPECT_EQ(Tweener::count(), 1u);
  // get alone never loads.
  AlltimeStats::reset();
  EXPECT_EQ(AlltimeStats::get("Day"), 0);
  EXPECT_EQ(AlltimeStats::getHash(), nullptr);
}

// A change queues one save 60 s of game time later; saving at once (focus
// loss, quitting) writes and forgets the queued one.
TEST_F(AlltimeStatsTest, AChangeIsSavedAMinuteLaterOrAtOnceOnQuitting) {
  AlltimeStats::init();
  AlltimeStats::inc("NumStamps");
  play(45);
  AlltimeStats::inc("NumStamps");
  EXPECT_EQ(Tweener::count(), 1u);
  EXPECT_EQ(stored(), std::nullopt);
  play(45);
  EXPECT_EQ(stored(), R"(<members><entry key="NumStamps" val="2"/></members>)");
  EXPECT_FALSE(AlltimeStats::isSaveScheduled());

  // The next change queues a new save; quitting saves it at once.
  AlltimeStats::awardAchievement("FirstShift");
  EXPECT_FALSE(AlltimeStats::isSaveScheduled()) << "an achievement queues no save";
  AlltimeStats::max("Day", 3);
  EXPECT_TRUE(AlltimeStats::isSaveScheduled());
  AlltimeStats::save();
  EXPECT_FALSE(AlltimeStats::isSaveScheduled());
  const std::string all = R"(<members><entry key="Day" val="3"/><entry key="NumStamps" val="2"/>)"
                          R"(<entry key="_Achievements" val="FirstShift"/></members>)";
  EXPECT_EQ(stored(), all);
  // A change of screen stops the timers: the next change queues again.
  AlltimeStats::inc("NumStamps");
  Tweener::stopAll();
  AlltimeStats::inc("NumStamps");
  EXPECT_TRUE(AlltimeStats::isSaveScheduled());

  // Saving before the statistics were loaded writes nothing over them.
  AlltimeStats::reset();
  AlltimeStats::save();
  EXPECT_EQ(stored(), all);
  // The game state's statistics reach the store the same way, through the
  // services start-up wires.
  AlltimeStats::init();
  Wiring::connect();
  GameState::create();
  GameState::instance->incStat("NumStamps", 5);
  AlltimeStats::save();
  EXPECT_NE(stored()->find(R"(<entry key="NumStamps" val="3"/>)"), std::string::npos) << *stored();
}

TEST_F(AlltimeStatsTest, ReadsTheStoredFormAndKeepsADamagedOneAside) {
  const struct {
    const char* what;
    std::optional<std::string> text;  // nothing: the file's bytes below
    std::string file;
    std::string hash;        // key=val; in order
    bool keptAside = false;  // as stats_damaged_1
  } cases[] = {
      {"missing", std::nullopt, "", ""},
      {"empty members", "<members/>", "", ""},
      {"escaped", R"(<members><entry key="a&amp;b" val="&lt;1&gt;"/><entry key="x" val='"q"'/></members>)",
       "", "a&b=<1>;x=\"q\";"},
      {"other root", "<stats><entry key=\"a\" val=\"1\"/></stats>", "", "", true},
      {"not xml", "<members><entry", "", "", true},
      {"entry without val", "<members><entry key=\"a\"/></members>", "", "", true},
      {"does not decipher", std::nullopt, "0123456789ABCDEF", "", true},
      {"empty file", std::nullopt, " ", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : namesIn(folder.saves())) kit::Files::remove(folder.saves() + name);
    if (c.text) store(*c.text);
    if (!c.file.empty()) kit::Files::writeText(folder.file("stats"), c.file == " " ? "" : c.file);
    const std::optional<std::string> bytes = kit::Files::exists(folder.file("stats"))
                                                 ? std::optional(kit::Files::readText(folder.file("stats")))
                                                 : std::nullopt;
    AlltimeStats::reset();
    AlltimeStats::init();
    std::string hash;
    for (const auto& [k, v] : *AlltimeStats::getHash()) hash += k + "=" + v + ";";
    EXPECT_EQ(hash, c.hash);
    EXPECT_EQ(kit::Files::exists(folder.file("stats_damaged_1")), c.keptAside);
    // The player is told what was kept, once.
    const std::optional<std::string> notice = save::SaveManager::takeNotice();
    EXPECT_EQ(notice.has_value(), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(kit::Files::readText(folder.file("stats_damaged_1")), *bytes);
      EXPECT_EQ(notice->rfind("The all-time statistics were damaged (", 0), 0u) << *notice;
      EXPECT_TRUE(notice->ends_with("); they start again. It is kept as stats_damaged_1.sav.")) << *notice;
    }
    // Saving afterwards starts again from what was read.
    AlltimeStats::inc("N");
    AlltimeStats::save();
    EXPECT_EQ(AlltimeStats::get("N"), 1);
    if (c.keptAside) {
      EXPECT_EQ(kit::Files::readText(folder.file("stats_damaged_1")), *bytes);
    }
  }
}

// What is no file at all in the entry's place (a folder, a FIFO) would keep
// the name for good, so that the statistics were never saved again: it is
// moved aside as a damaged entry is kept, never opened, and told.
TEST_F(AlltimeStatsTest, WhatIsNoFileInTheEntrysPlaceIsMovedAsideAndTheStatisticsAreSavedAgain) {
  const FifoWatch watch(folder.saves());
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    kit::Files::Kind kind;
    std::string why;
  } cases[] = {
      {"a folder",
       [](const std::string& path) {
         kit::Files::makeFolders(path);
         kit::Files::writeText(path + "/left-here", "x");
       },
       kit::Files::Kind::Folder, "Is a directory"},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       kit::Files::Kind::Fifo, "Is a FIFO, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : namesIn(folder.saves())) {
      if (kit::Files::isFolder(folder.saves() + name))
        kit::Files::remove(folder.saves() + name + "/left-here");
      kit::Files::remove(folder.saves() + name);
    }
    c.make(folder.file("stats"));
    AlltimeStats::reset();
    AlltimeStats::init();
    EXPECT_EQ(kit::Files::kindOf(folder.file("stats_damaged_1")), c.kind);
    EXPECT_EQ(save::SaveManager::takeNotice(), "The all-time statistics were damaged (Could not read " +
                                                   folder.file("stats") + ": " + c.why +
                                                   "); they start again. It is kept as stats_damaged_1.sav.");
    AlltimeStats::inc("N");
    AlltimeStats::save();
    EXPECT_NE(stored().value_or("").find(R"(<entry key="N" val="1"/>)"), std::string::npos);
  }
  EXPECT_EQ(watch.opened(), std::set<std::string>{});
}

// A run's result replaces the stored best unless that is better, and goes
// up to the leaderboard; an equal one too.
TEST_F(AlltimeStatsTest, AddScoreKeepsTheBestAndUploadsIt) {
  store(R"(<members><entry key="_Leaderboard:Strict Dawn" val="1000,300"/>)"
        R"(<entry key="_Leaderboard:Loose Dusk" val="junk"/></members>)");
  AlltimeStats::init();
  EXPECT_EQ(AlltimeStats::toScoreKey("Strict Dawn"), "_Leaderboard:Strict Dawn");
  EXPECT_EQ(AlltimeStats::getScoreInHash("_Leaderboard:Strict Dawn"), ScoreEntry(1000, 300));
  EXPECT_EQ(AlltimeStats::getScoreInHash("_Leaderboard:Loose Dusk"), std::nullopt);
  EXPECT_EQ(AlltimeStats::getScoreInHash("_Leaderboard:Nowhere"), std::nullopt);
  const struct {
    const char* board;
    ScoreEntry entry;
    const char* best;
    bool uploaded;
  } cases[] = {
      {"Strict Dawn", {1000, 200}, "1000,300", false}, {"Strict Dawn", {999, 9999}, "1000,300", false},
      {"Strict Dawn", {1000, 300}, "1000,300", true},  {"Strict Dawn", {1001, 0}, "1001,0", true},
      {"Loose Dusk", {-40, 75}, "-40,75", true},       {"New Board", {5, 6}, "5,6", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.board) + " " + c.entry.toString());
    Tweener::stopAll();
    AlltimeStats::addScore(c.board, c.entry);
    EXPECT_EQ(AlltimeStats::getHash()->at(AlltimeStats::toScoreKey(c.board)), c.best);
    const std::vector<std::string> calls = steam->take();
    if (c.uploaded) {
      EXPECT_EQ(calls, std::vector<std::string>{"upload " + std::string(c.board) + " " +
                                                std::to_string(c.entry.score) + " " +
                                                std::to_string(c.entry.time) + " -1 ''"});
    } else {
      EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(AlltimeStats::isSaveScheduled(), c.uploaded);
  }
}

// The endless screen hears first what is known (the ranked entry of this
// run, else the local best without a rank), then the layer's answers as
// the pump delivers them; they become the local best whatever they are.
TEST_F(AlltimeStatsTest, RankedEntriesReachTheEndlessScreenInOrder) {
  store(
      R"(<members><entry key="_Leaderboard:A" val="50,10"/><entry key="_Leaderboard:B" val="70,20"/></members>)");
  AlltimeStats::init();
  // Nobody listens: nothing happens, not even a request.
  AlltimeStats::getScores({"A", "B"});
  EXPECT_TRUE(steam->take().empty());

  std::vector<std::string> heard;
  AlltimeStats::set_whenGotRankedScore([&](const RankedScoreEntry& e) { heard.push_back(ranked(e)); });
  // The board held a better result than the local best (another machine).
  steam->local.uploadLeaderboardScore(LeaderboardScore{"B", 90, 5, -1, ""});
  steam->local.runCallbacks(kit::SteamAnswers{});
  AlltimeStats::getScores({"A", "B", "C"});
  EXPECT_EQ(heard, (std::vector<std::string>{"A 50,10 #-1", "B 70,20 #-1"}));
  EXPECT_EQ(steam->take(), (std::vector<std::string>{"download A", "download B", "download C"}));
  kit::Steam::runCallbacks();
  EXPECT_EQ(heard, (std::vector<std::string>{"A 50,10 #-1", "B 70,20 #-1", "B 90,5 #1"}));
  EXPECT_EQ(AlltimeStats::getScoreInHash("_Leaderboard:B"), ScoreEntry(90, 5));

  // A lower result from the board replaces the local best too; the ranked
  // entry is told next time without asking the layer first.
  heard.clear();
  AlltimeStats::addRankedScoreEntry(RankedScoreEntry("A", 10, 1, 12));
  EXPECT_EQ(AlltimeStats::getScoreInHash("_Leaderboard:A"), ScoreEntry(10, 1));
  EXPECT_FALSE(AlltimeStats::isSaveScheduled());
  AlltimeStats::getScores({"A"});
  EXPECT_EQ(heard, (std::vector<std::string>{"A 10,1 #12", "A 10,1 #12"}));

  // A new best goes up and comes back ranked; answers after the screen has
  // gone still update both maps.
  heard.clear();
  AlltimeStats::addScore("A", ScoreEntry(60, 3));
  AlltimeStats::set_whenGotRankedScore(nullptr);
  kit::Steam::runCallbacks();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(ranked(AlltimeStats::getRankedScoreEntries().at("A")), "A 60,3 #1");
  EXPECT_EQ(AlltimeStats::getScoreInHash("_Leaderboard:A"), ScoreEntry(60, 3));
}

TEST_F(AlltimeStatsTest, AchievementsAreListedOnceAndSentEveryTime) {
  AlltimeStats::init();
  EXPECT_TRUE(AlltimeStats::awardAchievement("FirstShift"));
  EXPECT_TRUE(AlltimeStats::awardAchievement("FirstShift"));
  EXPECT_FALSE(AlltimeStats::awardAchievement("Refused"));
  EXPECT_TRUE(AlltimeStats::awardAchievement("SharpEyes"));
  EXPECT_EQ(AlltimeStats::getHash()->at("_Achievements"), "FirstShift;Refused;SharpEyes");
  EXPECT_EQ(steam->take(), (std::vector<std::string>{"setAchievement FirstShift", "setAchievement FirstShift",
                                                     "setAchievement Refused", "setAchievement SharpEyes"}));
  // Without the layer the list still grows, and the answer is false.
  kit::Steam::shutdown();
  EXPECT_FALSE(AlltimeStats::get_hasLeaderboards());
  EXPECT_FALSE(AlltimeStats::awardAchievement("WarmHome"));
  EXPECT_EQ(AlltimeStats::getHash()->at("_Achievements"), "FirstShift;Refused;SharpEyes;WarmHome");
}

TEST_F(AlltimeStatsTest, PublishSendsEachStatisticOnceThenStores) {
  store(R"(<members><entry key="Day" val="4"/><entry key="Odd" val="x"/><entry key="_Achievements" val="A"/>)"
        R"(<entry key="_Leaderboard:B" val="1,2"/><entry key="NumStamps" val="12"/></members>)");
  AlltimeStats::init();
  EXPECT_TRUE(AlltimeStats::get_hasLeaderboards());
  AlltimeStats::publishStats();
  EXPECT_EQ(steam->take(), (std::vector<std::string>{"setStat Day 4", "setStat NumStamps 12", "setStat Odd 0",
                                                     "storeStats"}));
}

}  // namespace
