#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Choice.h"

// One draw r in [0, 1) of the general random source over weights fed in
// order: the first entry at which the running total of weights exceeds r
// times their sum; the last entry of positive weight when none does (weights
// whose sum is infinite, or a draw that rounds up to the sum); nothing
// without a positive weight. Probability::select and the entrant scripts'
// assignments, which read their weights in place, draw with it.
class WeightedDraw {
 public:
  // Draws once from the random source.
  explicit WeightedDraw(double sum);
  // Feeds entry i's weight; entries fed after one was drawn are ignored.
  void feed(size_t i, double weight) {
    if (drawn_) return;
    if (weight > 0) lastPositive_ = i;
    total_ += weight;
    if (target_ < total_) drawn_ = i;
  }
  std::optional<size_t> drawn() const { return drawn_ ? drawn_ : lastPositive_; }

 private:
  double target_;
  double total_ = 0;
  std::optional<size_t> drawn_;
  std::optional<size_t> lastPositive_;
};

// Picks one name out of weighted entries with a chance proportional to its
// weight, drawing from the general random source. Entries of weight 0 (or
// less) are never drawn; no entries, or no positive weight, give nothing.
class Probability {
 public:
  std::vector<Choice> choices;

  // Appends an entry; the same name twice gives two entries whose weights
  // add up for that name.
  void addChoice(const std::string& val, double prob) { choices.emplace_back(val, prob); }
  // One WeightedDraw over the entries. The list stays unchanged.
  std::optional<std::string> select() const;
  int32_t get_numChoices() const { return static_cast<int32_t>(choices.size()); }
};
