#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "night/Emotion.h"
#include "night/Stat.h"

namespace night {

// One member of the inspector's family: three bounded hardships (hunger,
// cold, sickness), death when sickness reaches its maximum, and a mood that
// a night step may set for one night. The family makes the members each
// night, reads their state back from the game facts ("Night/" + id, the
// text form below), moves their counters when the budget is applied and
// stores them again. A member knows nothing of the budget, the screen or
// the facts.
class FamilyMember {
 public:
  // The maxima come in the order sick, hungry, cold; every counter starts
  // at 0, with no mood.
  FamilyMember(std::string id, int32_t sickMax, int32_t hungryMax, int32_t coldMax, std::string statusName,
               std::string messageName, std::string budgetName, bool male);

  // Moves the counter named "cold", "hungry" or "sick" by one step: up when
  // the amount is above 0, down otherwise (0 included), whatever its size.
  // Any other name, or a dead member, changes nothing.
  void adjustStat(const std::string& statName, int32_t amount);
  // The end of a night: a member at its hunger maximum gets one step
  // sicker, one at its cold maximum one more; the mood ends; a member
  // whose sickness reaches its maximum has `justDied`. For a member dead
  // before, only `justDied` is cleared.
  void updateSickness();

  bool get_isAlive() const { return sick.val < sick.max; }
  // One step from death, or dead.
  bool get_isVerySick() const { return sick.val >= sick.max - 1; }
  // The bits of the Emotion values the member shows (emotionFlag): DEAD
  // alone for a dead member; else HUNGRY, COLD, VERYSICK or SICK as the
  // counters say, and the mood's; OK when none of them.
  int32_t get_emotionFlags() const;

  // The stored form: "key=value" entries joined by blanks, for hungry,
  // cold, sick, justDied, alive (written, never read) and, while there is a
  // mood, moodEmotion (its name).
  std::string toString() const;
  // Restores what toString stored; an absent entry leaves its value (an
  // absent mood clears the mood), a counter that does not begin with a
  // number reads 0. Stored data never stops the night: a counter outside
  // 0..max is held to that range, and a mood that names no Emotion is
  // dropped; each such repair is logged and, when `repairs` is given,
  // described there.
  void fromString(const std::string& text, std::vector<std::string>* repairs = nullptr);
  // One line for the logs: the id padded to 5, ": ", the names of the
  // flags shown each followed by a blank, then "(sick = n) (hungry = n)
  // (cold = n) ".
  std::string getDescription() const;

  // "wife", "son", "mil", "uncle" or "niece"; the last part of the fact
  // path that stores the member.
  std::string id;
  // The display texts the family looked up: the label of the member's row
  // on the night screen, the name used in report messages, the name used
  // in the member's medicine line.
  std::string statusName;
  std::string messageName;
  std::string budgetName;
  bool male = false;
  // Set by updateSickness in the night the member dies, cleared by it the
  // night after.
  bool justDied = false;
  Stat hungry;
  Stat cold;
  Stat sick;
  // A mood for this night only; none when there is none.
  std::optional<Emotion> moodEmotion;
};

}  // namespace night
