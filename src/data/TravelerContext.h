#pragma once

#include <memory>
#include <optional>
#include <string>

namespace booth {

class FactSet;

// What an entrant's script reads its conditions against while its
// definition is built: the entrant's id and the day's facts. Fact paths go
// to the store that holds them: "Day/" to the day's facts, "Game/" and
// "Night/" to the game state's.
class TravelerContext {
 public:
  // `dayFacts` is the day's own store, shared, not copied; null reads as an
  // empty one.
  TravelerContext(std::string travelerId, std::shared_ptr<const FactSet> dayFacts);

  std::string travelerId;
  std::shared_ptr<const FactSet> dayFacts;

  // The value text of the fact at the path, none when it is not set (or
  // when there is no game state for "Game/" and "Night/"). The prefixes are
  // matched exactly, case included; any other path throws
  // "Invalid TravelerContext lhs: " + lhs.
  std::optional<std::string> expandExpressionLhs(const std::string& lhs) const;
  // The text of "Day/Rules", none when the day has none.
  std::optional<std::string> getDayRules() const;
  // Whether the rule occurs anywhere in the day's rules text (a plain
  // substring search, so part of a longer rule's name counts).
  bool hasDayRule(const std::string& rule) const;
};

}  // namespace booth
