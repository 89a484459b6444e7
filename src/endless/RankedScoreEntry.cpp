/*
 * Builds a ranked row from a service record, reading detail as time.
 */
#include "endless/RankedScoreEntry.h"

#include "kit/Steam.h"

RankedScoreEntry RankedScoreEntry::fromLeaderboardScore(const kit::LeaderboardScore& record) {
  return RankedScoreEntry(record.leaderboardId, record.score, record.detail, record.rank);
}
