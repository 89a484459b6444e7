/*
 * Checks that score entries survive their text form, that they rank by score and then by time, and
 * that a leaderboard row becomes a ranked entry.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "endless/RankedScoreEntry.h"
#include "endless/ScoreEntry.h"
#include "kit/Steam.h"

// The number of pieces decides whether a text is an entry: "12" and "1,2,3" are refused, while ","
// has its two pieces and reads as 0,0. A piece without a number counts as 0.
TEST(ScoreEntry, ReadsAndWritesItsTextForm) {
  const struct {
    const char* text;
    std::optional<ScoreEntry> entry;
    const char* written;  // toString of the entry read; null when not read
  } cases[] = {
      {"1250,300", ScoreEntry(1250, 300), "1250,300"},
      {"-40,75", ScoreEntry(-40, 75), "-40,75"},
      {"12", std::nullopt, nullptr},
      {"", std::nullopt, nullptr},
      {"1,2,3", std::nullopt, nullptr},
      {",", ScoreEntry(0, 0), "0,0"},
      {"5,", ScoreEntry(5, 0), "5,0"},
      {"abc,def", ScoreEntry(0, 0), "0,0"},
      {" 7,+8", ScoreEntry(7, 8), "7,8"},
      {"2147483647,-2147483648", ScoreEntry(2147483647, -2147483647 - 1), "2147483647,-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ScoreEntry> read = ScoreEntry::fromString(c.text);
    EXPECT_EQ(read, c.entry);
    if (read) {
      EXPECT_EQ(read->toString(), c.written);
    }
  }
}

// Time matters only between equal scores, so 101 after 0 s beats 100 after 999 s. The order is
// strict: an entry is not better than its equal.
TEST(ScoreEntry, AHigherScoreWinsAndOfEqualScoresTheLongerRun) {
  const struct {
    ScoreEntry a, b;
    bool better;
  } cases[] = {
      {{100, 60}, {100, 50}, true},  {{101, 0}, {100, 999}, true}, {{100, 60}, {100, 60}, false},
      {{100, 50}, {100, 60}, false}, {{-5, 9}, {-6, 99}, true},    {{-6, 99}, {-5, 9}, false},
      {{0, -1}, {0, -2}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.isBetterThan(c.b), c.better) << c.a.toString() << " over " << c.b.toString();
  }
}

// The row's last text is dropped, and a rank of -1 is passed on as it stands.
TEST(RankedScoreEntry, TakesTheRowOfALeaderboardWithItsDetailAsTheTime) {
  const struct {
    kit::LeaderboardScore record;
    RankedScoreEntry entry;
  } cases[] = {
      {{"Strict Dawn", 1250, 300, 7, "inspector"}, {"Strict Dawn", 1250, 300, 7}},
      {{"Loose Dusk", -40, 75, -1, ""}, {"Loose Dusk", -40, 75, -1}},
  };
  for (const auto& c : cases) EXPECT_EQ(RankedScoreEntry::fromLeaderboardScore(c.record), c.entry);
}
