#pragma once

#include <cstdint>

#include "data/Attack.h"
#include "records/DayProgress.h"

// What the night screen takes of a finished day (Day::getSummary): the
// day's progress as it stood when the day ended (the counts that pay the
// salary, the attack's outcome, the bribes and tokens, tonight's events),
// and what the night needs of the day itself besides. Holding the whole
// DayProgress means a new fact of the day reaches the night without being
// copied here by hand. The lists are the summary's own copies, so the day
// may go on changing.
struct Summary : DayProgress {
  int32_t id = 0;
  int32_t numPenalties = 0;
  int32_t penaltyCost = 0;
  Attack attack = Attack::NONE;
  // The day has the feature KEEP_ESCAPE_PASSPORTS.
  bool keepEscapePassports = false;
  // Confiscated passports of Yelvaria; 0 unless keepEscapePassports.
  int32_t numEscapePassports = 0;
};
