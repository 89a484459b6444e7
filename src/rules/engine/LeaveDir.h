#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace booth {

class Traveler;

// The way a leaving entrant walks off: "right" into the country when
// approved, "left" back otherwise, with the special walks of bombers,
// guards, the boss, the poisoned and entrants with a scripted exit.
class LeaveDir {
 public:
  struct Answer {
    std::string dir;
    // What the engine's snapshot guard becomes, when the walk changes it:
    // a bomber or poisoner stops the day's saving for good, a scripted exit
    // skips the next save.
    std::optional<int32_t> preventStashCount;
  };

  // The first rule that applies:
  // 1. the base direction from the decision;
  // 2. a bomb carrier going right: "right-bomb" (no saving any more);
  // 3. the special roles: "guardright" "right-guard", "guardleft"
  //    "left-guard", "boss" "right-boss", whatever the decision;
  // 4. a poisoned entrant: the base direction + "-poisoned" (no saving);
  // 5. a scripted exit that starts with the base direction and "-": that
  //    exit (skip the next save);
  // 6. the base direction.
  // Without an entrant, the base direction.
  static Answer get(bool approved, const Traveler* traveler);

  static constexpr int32_t kPreventForGood = 10000;
  static constexpr int32_t kPreventAfterCustomExit = 2;
};

}  // namespace booth
