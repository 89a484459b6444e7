#pragma once

#include <string>
#include <vector>

class Day;

// Whether the faults a day's entrants may carry can be seen at the booth.
//
// A fault makes facts wrong. The inspector finds a wrong fact only by
// holding it against something else on the desk that day: another document
// the entrant carries, what the entrant says at the window, the face in the
// window, the clock, or a page of the rule book or bulletin in force (the
// facts file's groups say which facts must agree). A fault whose wrong
// facts have no such partner on a day can be drawn but never found: the
// "correct" denial is a guess.
//
// The check walks every fault of the faults file (drawn and ALWAYS) and
// every entrant the day can make of the world (each nation with each of its
// purposes under the day's rules, carrying the documents the rules hand
// that purpose); where the fault's conditions fit that entrant and none of
// its wrong facts has a partner, it reports the fault once for the day.
class FaultSight {
 public:
  // The problems of one day, each "<faults file>:<line>: day N: fault ID
  // makes PATH wrong, and nothing on the desk states it for an entrant of
  // NATION (purpose PURPOSE)".
  static std::vector<std::string> check(const Day& day);
};
