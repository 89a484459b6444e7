#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A local best of endless mode: the score of a run and how long it lasted,
// in whole seconds. Its text form "score,time" (such as "1250,300" or
// "-40,75") is what the all-time statistics store.
class ScoreEntry {
 public:
  ScoreEntry(int32_t score_, int32_t time_) : score(score_), time(time_) {}

  int32_t score = 0;
  int32_t time = 0;

  std::string toString() const;
  // Nothing unless the text has exactly two comma-separated parts; a part
  // that is not a number reads as 0.
  static std::optional<ScoreEntry> fromString(std::string_view text);
  // A higher score wins; of equal scores the LONGER run wins. An entry is
  // never better than an equal one.
  bool isBetterThan(const ScoreEntry& other) const;

  bool operator==(const ScoreEntry&) const = default;
};
