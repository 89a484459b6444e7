#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/AttackResult.h"

namespace booth {
class Citation;
class ConfiscatedPaper;
}  // namespace booth

// What happens during a working day and a snapshot of it keeps: the day
// (entrants::Day) holds it while it runs, the day's snapshot record
// (stash::StashedDay) holds a copy, and the snapshot's field table
// (StashedDay.cpp) writes and reads each member by its key. The night
// takes the whole of it in the day's summary (entrants::Summary). A new
// kept member is declared here and given its row there.
struct DayProgress {
  // Entrants detained today.
  int32_t numDetains = 0;
  // Entrants processed without a citation, within the shift (they earn the
  // salary) and after it.
  int32_t numProcessedTravelersPaid = 0;
  int32_t numProcessedTravelersUnpaid = 0;
  AttackResult attackResult;
  // Entrants made so far; also the position of the next entrant id.
  int32_t numMadeTravelers = 0;
  // Set by the border scene.
  bool hadBomber = false;
  bool hadPoisoning = false;
  // Guards an explosion killed today, and whether the runner of today's
  // attack got away into the town (the night tells of both).
  int32_t numGuardsLost = 0;
  bool runnerGotThrough = false;
  // Which rifles put a shot into an attacker (the runner, a man of the
  // attack or his motorcycle) today: the night names the one that did.
  bool attackerHitByTranq = false;
  bool attackerHitByRifle = false;
  // The men of today's attack (the runner among them) that the player's
  // shots brought down, each counted once; a motorcycle hit where it stands
  // is no man. The night says how many fell to the shots.
  int32_t numAttackersDown = 0;
  // The marked man of the wanted page (a day with BORDER_TARGET) ran through
  // the broken wall towards the town before the day ended, not stopped.
  bool markedManGotThrough = false;
  // Money on the desk, kept by the rules environment.
  int32_t bribeMoney = 0;
  // Tokens handed over today (document id after "Token").
  std::vector<std::string> tokenIds;
  // Tonight's night events: the table's, then those the day adds.
  std::vector<std::string> nightEventIds;
  std::vector<std::shared_ptr<booth::Citation>> citations;
  std::vector<std::shared_ptr<booth::ConfiscatedPaper>> confiscatedRerivi;
};
