#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Attack.h"
#include "records/AttackResult.h"

// What the night screen takes of a finished day (Day::getSummary): the
// counts that pay the salary and the penalties, the attack and its outcome,
// the bribes and tokens, tonight's events and the escape passports kept.
// The lists are the summary's own copies, so the day may go on changing.
struct Summary {
  int32_t id = 0;
  int32_t numProcessedTravelersPaid = 0;
  int32_t numProcessedTravelersUnpaid = 0;
  int32_t numMadeTravelers = 0;
  int32_t numPenalties = 0;
  int32_t penaltyCost = 0;
  AttackResult attackResult;
  Attack attack = Attack::NONE;
  bool hadBomber = false;
  bool hadPoisoning = false;
  int32_t numGuardsLost = 0;
  bool runnerGotThrough = false;
  bool attackerHitByTranq = false;
  bool attackerHitByRifle = false;
  int32_t bribeMoney = 0;
  std::vector<std::string> tokenIds;
  std::vector<std::string> nightEventIds;
  // The day has the feature KEEP_ESCAPE_PASSPORTS.
  bool keepEscapePassports = false;
  // Confiscated passports of Yelvaria; 0 unless keepEscapePassports.
  int32_t numEscapePassports = 0;
};
