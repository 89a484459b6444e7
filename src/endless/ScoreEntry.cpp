/*
 * Turns a run's result into its stored text and back, and orders two results.
 */
#include "endless/ScoreEntry.h"

#include "core/Num.h"

std::string ScoreEntry::toString() const { return Num::formatInt(score) + "," + Num::formatInt(time); }

std::optional<ScoreEntry> ScoreEntry::fromString(std::string_view text) {
  const size_t comma = text.find(',');
  // A second comma is refused as well: "12,30,5" gives nothing, while "abc,30" gives score 0.
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
    return std::nullopt;
  return ScoreEntry(Num::parseInt(text.substr(0, comma)), Num::parseInt(text.substr(comma + 1)));
}

bool ScoreEntry::isBetterThan(const ScoreEntry& other) const {
  if (score != other.score) return score > other.score;
  return time > other.time;
}
