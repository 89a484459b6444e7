#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace kit {
struct LeaderboardScore;
}

// One row of a leaderboard as the endless screen shows it: the result, the
// leaderboard it belongs to and the player's rank there (from 1; -1 for a
// local result without a rank).
class RankedScoreEntry {
 public:
  RankedScoreEntry(std::string leaderboardId_, int32_t score_, int32_t time_, int32_t rank_)
      : leaderboardId(std::move(leaderboardId_)), score(score_), time(time_), rank(rank_) {}

  std::string leaderboardId;
  int32_t score = 0;
  int32_t time = 0;
  int32_t rank = -1;

  // The row as the service sent it; the time travels as its detail value.
  static RankedScoreEntry fromLeaderboardScore(const kit::LeaderboardScore& record);

  bool operator==(const RankedScoreEntry&) const = default;
};
