#pragma once

#include <string>

// One entry of a weighted choice: the name drawn and its weight (any
// non-negative real, not normalised).
class Choice {
 public:
  Choice(std::string val, double prob) : val(std::move(val)), prob(prob) {}

  std::string val;
  double prob = 0;
};
