#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Choice.h"

// Picks one name out of weighted entries with a chance proportional to its
// weight, drawing from the general random source. Entries of weight 0 (or
// less) are never drawn; no entries, or no positive weight, give nothing.
class Probability {
 public:
  std::vector<Choice> choices;

  // Appends an entry; the same name twice gives two entries whose weights
  // add up for that name.
  void addChoice(const std::string& val, double prob) { choices.emplace_back(val, prob); }
  // One draw r in [0, 1): the first entry, in order, at which the running
  // total of weights exceeds r times their sum; the last entry of positive
  // weight when none does (weights whose sum is infinite). The list stays
  // unchanged.
  std::optional<std::string> select() const;
  int32_t get_numChoices() const { return static_cast<int32_t>(choices.size()); }
};
