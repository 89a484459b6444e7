/*
 * Tests the static Steam calls and the LocalSteam service that answers them. An upload or download
 * is accepted at once, its answer is queued, and runCallbacks() hands it to the registered
 * callback, which the fixture turns into a line of log. Achievements, statistics and scores are
 * also kept as lines of text in a file, and the later tests check when that file is written, how
 * it is read back and what happens to content that does not parse. Some tests skip the static
 * calls and use a LocalSteam object directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "kit/LocalSteam.h"
#include "kit/Steam.h"
#include "support/NamesIn.h"
#include "support/TempFolder.h"

using kit::LeaderboardScore;
using kit::LocalSteam;
using kit::Steam;

namespace {

// Installs a service and writes every answer it delivers, in order.
class LocalSteamTest : public ::testing::Test {
 protected:
  // Only the callbacks are set here. Installing a service is left to the test, since the first one
  // depends on there being none.
  void SetUp() override {
    Steam::set_whenLeaderboardScoreDownloaded([this](const std::vector<LeaderboardScore>& rows) {
      std::string line = "down";
      for (const LeaderboardScore& r : rows) line += " " + row(r);
      log.push_back(line);
    });
    Steam::set_whenLeaderboardScoreUploaded(
        [this](const LeaderboardScore& r) { log.push_back("up " + row(r)); });
  }

  // Formats a row as board:score,detail#rank. A download that finds nothing adds no row, leaving
  // the bare word "down".
  static std::string row(const LeaderboardScore& r) {
    return r.leaderboardId + ":" + std::to_string(r.score) + "," + std::to_string(r.detail) + "#" +
           std::to_string(r.rank);
  }
  // The time goes into the detail field. Rank -1 is a filler: the answers carry the rank the
  // service worked out.
  static LeaderboardScore result(const std::string& board, int32_t score, int32_t time) {
    return LeaderboardScore{board, score, time, -1, ""};
  }

  TempFolder folder;
  std::vector<std::string> log;
};

// Without a service, or before it is installed, nothing happens and every
// call says so.
TEST_F(LocalSteamTest, WithoutAServiceEveryCallDoesNothing) {
  EXPECT_FALSE(Steam::active());
  EXPECT_FALSE(Steam::setAchievement("FirstShift"));
  EXPECT_FALSE(Steam::setStat("NumStamps", 3));
  EXPECT_FALSE(Steam::storeStats());
  EXPECT_FALSE(Steam::uploadLeaderboardScore(result("A", 1, 1)));
  EXPECT_FALSE(Steam::downloadLeaderboardScore("A"));
  // Pumping must not deliver anything for the requests refused above.
  Steam::runCallbacks();
  EXPECT_TRUE(log.empty());
}

// Ranks count the results that beat one (a higher score, or the same score
// and a longer run); answers wait for the pump and come in request order.
TEST_F(LocalSteamTest, RanksResultsAndAnswersInTheOrderAsked) {
  // The test keeps its own reference so that it can look at the whole board further down.
  auto service = std::make_shared<LocalSteam>("");
  Steam::install(service);
  ASSERT_TRUE(Steam::active());
  // A rank is one plus the number of better results at the time of the upload. The repeated 100,60
  // is again first because an equal result does not beat it; -5,999 has five better ones and gets
  // 6. The first answer stays #1 although 120,0 arrives before the pump.
  const struct {
    int32_t score, time;
    const char* answer;
  } uploads[] = {
      {100, 60, "up Dawn:100,60#1"}, {90, 10, "up Dawn:90,10#2"}, {100, 50, "up Dawn:100,50#2"},
      {100, 60, "up Dawn:100,60#1"}, {120, 0, "up Dawn:120,0#1"}, {-5, 999, "up Dawn:-5,999#6"},
  };
  for (const auto& u : uploads) EXPECT_TRUE(Steam::uploadLeaderboardScore(result("Dawn", u.score, u.time)));
  EXPECT_TRUE(Steam::downloadLeaderboardScore("Dawn"));
  EXPECT_TRUE(Steam::downloadLeaderboardScore("Dusk"));
  EXPECT_TRUE(Steam::uploadLeaderboardScore(result("Dusk", 7, 7)));
  EXPECT_TRUE(log.empty()) << "answered before the pump";
  Steam::runCallbacks();
  std::vector<std::string> expected;
  for (const auto& u : uploads) expected.push_back(u.answer);
  expected.push_back("down Dawn:120,0#1");
  // Dusk was asked for before its first upload, so this answer is empty even though the board has
  // a row by the time of the pump.
  expected.push_back("down");
  expected.push_back("up Dusk:7,7#1");
  EXPECT_EQ(log, expected);

  std::string board;
  for (const LeaderboardScore& r : service->board("Dawn")) board += row(r) + " ";
  // Ranks on the board are worked out afresh: the two equal results share 2 and the next one is 4.
  // Repeated results are kept as separate rows.
  EXPECT_EQ(board, "Dawn:120,0#1 Dawn:100,60#2 Dawn:100,60#2 Dawn:100,50#4 Dawn:90,10#5 Dawn:-5,999#6 ");

  // A request made by a callback is answered at the next pump.
  log.clear();
  Steam::set_whenLeaderboardScoreUploaded([this](const LeaderboardScore& r) {
    log.push_back("up " + row(r));
    Steam::downloadLeaderboardScore(r.leaderboardId);
  });
  Steam::uploadLeaderboardScore(result("Dusk", 8, 0));
  // One pump answers just the upload. Serving requests made during the pump in the same call could
  // keep it running forever if a callback always asks again.
  Steam::runCallbacks();
  EXPECT_EQ(log, std::vector<std::string>{"up Dusk:8,0#1"});
  Steam::runCallbacks();
  EXPECT_EQ(log, (std::vector<std::string>{"up Dusk:8,0#1", "down Dusk:8,0#1"}));
}

TEST_F(LocalSteamTest, KeepsTheBestHundredResultsOfABoard) {
  LocalSteam service("");
  // Scores 0 to 74 come twice each, the second time with a detail 75 higher. The best hundred are
  // therefore both results of scores 74 down to 25, led by the one with detail 149.
  for (int32_t i = 0; i < 150; ++i) service.uploadLeaderboardScore(result("B", i % 75, i));
  const std::vector<LeaderboardScore> rows = service.board("B");
  ASSERT_EQ(rows.size(), LocalSteam::kMaxRows);
  EXPECT_EQ(rows.front().score, 74);
  EXPECT_EQ(rows.front().detail, 149);
  EXPECT_EQ(rows.back().score, 25);
}

// Everything is in one file of the folder, replaced whole after each
// change; a new service reads it back.
TEST_F(LocalSteamTest, KeepsAchievementsStatisticsAndBoardsInItsFile) {
  // The test does not create the folder "saves"; the service has to make it before it can write.
  const std::string path = folder / "saves/achievements.txt";
  {
    auto service = std::make_shared<LocalSteam>(path);
    Steam::install(service);
    EXPECT_TRUE(Steam::setAchievement("FirstShift"));
    // Setting an achievement again succeeds but must not add a second line to the file.
    EXPECT_TRUE(Steam::setAchievement("FirstShift"));
    EXPECT_TRUE(Steam::setStat("NumStamps", 12));
    EXPECT_TRUE(Steam::setStat("Day", 4));
    // Statistics reach the file when stored.
    EXPECT_EQ(kit::Files::readText(path), "checkpoint-achievements 1\nachievement\tFirstShift\n");
    EXPECT_TRUE(Steam::storeStats());
    EXPECT_TRUE(Steam::uploadLeaderboardScore(LeaderboardScore{"Strict Dawn", 1250, 300, -1, "Inspector"}));
  }
  // Fields are separated by tabs, and statistics are sorted by name, so Day precedes NumStamps
  // although it was set later. The rank is not stored, as it follows from the other rows.
  const std::string expected =
      "checkpoint-achievements 1\n"
      "achievement\tFirstShift\n"
      "stat\tDay\t4\n"
      "stat\tNumStamps\t12\n"
      "score\tStrict Dawn\t1250\t300\tInspector\n";
  EXPECT_EQ(kit::Files::readText(path), expected);
  EXPECT_EQ(namesIn(folder / "saves"), std::vector<std::string>{"achievements.txt"})
      << "a temporary file is left";

  // Reading without problems and producing the same text shows that nothing was lost or reordered
  // on the way through the file.
  LocalSteam again(path);
  EXPECT_TRUE(again.problems().empty());
  EXPECT_EQ(again.achievements(), (std::set<std::string>{"FirstShift"}));
  EXPECT_EQ(again.storedStats(), (std::map<std::string, int32_t>{{"Day", 4}, {"NumStamps", 12}}));
  EXPECT_EQ(again.toText(), expected);

  // Names that would break a line are refused.
  EXPECT_FALSE(again.setAchievement("Two\tParts"));
  EXPECT_FALSE(again.setAchievement(""));
  EXPECT_FALSE(again.setStat("Line\nBreak", 1));
  EXPECT_FALSE(again.uploadLeaderboardScore(LeaderboardScore{"B\n", 1, 1, -1, ""}));
  // The refused calls must not have touched the file either.
  EXPECT_EQ(kit::Files::readText(path), expected);
}

// Lines it cannot read stay in the file as they were; a file it cannot read
// at all is never written over.
TEST_F(LocalSteamTest, LosesNothingOfAFileItCannotRead) {
  const std::string path = folder / "achievements.txt";
  kit::Files::writeText(path,
                        "checkpoint-achievements 1\n"
                        "achievement\tA\n"
                        "stat\tNumStamps\tmany\n"
                        "medal\tgold\n"
                        "score\tB\t1\t2\n");
  LocalSteam service(path);
  EXPECT_EQ(service.problems(), (std::vector<std::string>{
                                    path + ":3: not a record: \"stat\tNumStamps\tmany\"; kept as it is",
                                    path + ":4: not a record: \"medal\tgold\"; kept as it is",
                                    path + ":5: not a record: \"score\tB\t1\t2\"; kept as it is",
                                }));
  // Writing again puts the new record among those understood and appends the unread lines after
  // them in their old order.
  EXPECT_TRUE(service.setAchievement("C"));
  EXPECT_EQ(kit::Files::readText(path),
            "checkpoint-achievements 1\nachievement\tA\nachievement\tC\n"
            "stat\tNumStamps\tmany\nmedal\tgold\nscore\tB\t1\t2\n");

  const std::string blocked = folder / "blocked.txt";
  // A folder under the file's name makes the read fail, which is not the same as having no file
  // yet: the service must then refuse changes instead of starting afresh.
  kit::Files::makeFolders(blocked);
  LocalSteam refused(blocked);
  ASSERT_EQ(refused.problems().size(), 1u);
  EXPECT_NE(refused.problems()[0].find("nothing is written to it in this run"), std::string::npos);
  EXPECT_FALSE(refused.setAchievement("D"));
  EXPECT_TRUE(kit::Files::isFolder(blocked));
}

// What is written back reads back to the same text, whatever the file held.
TEST(LocalSteamText, WhatItWritesReadsBackTheSame) {
  // The samples mix carriage returns at line ends and inside names, signed numbers, one number too
  // large for 32 bits, repeated records, empty fields, another header number and a last line cut
  // off in the middle.
  const char* texts[] = {
      "",
      "checkpoint-achievements 1\r\nachievement\tA\r\nstat\tN\t-0\r\n",
      "score\tB\t1\t2\tname\r\r\nscore\tB\t1\t2\tna\rme\n",
      "checkpoint-achievements 2\nachievement\tA\nachievement\tA\nstat\tN\t+5\nstat\tN\t99999999999\n",
      "\n\n\r\nscore\t\t1\t2\t\nscore\tB\t1\t2\t\nachievement\nchec",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    LocalSteam first("");
    first.readText(text);
    LocalSteam second("");
    second.readText(first.toText());
    // The comparison is between the two outputs, not with the input: the first pass may tidy the
    // text, but a second pass must change nothing more.
    EXPECT_EQ(second.toText(), first.toText());
  }
}

}  // namespace
