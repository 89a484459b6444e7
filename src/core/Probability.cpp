#include "core/Probability.h"

#include "core/Random.h"

std::optional<std::string> Probability::select() const {
  double sum = 0;
  for (const Choice& c : choices) sum += c.prob;
  const double target = Random::next() * sum;
  double total = 0;
  const Choice* lastPositive = nullptr;
  for (const Choice& c : choices) {
    if (c.prob > 0) lastPositive = &c;
    total += c.prob;
    if (target < total) return c.val;
  }
  // With a positive weight something is drawn, also when the weights are
  // too large to add up (an infinite sum, which no draw is below) or the
  // draw rounds up to the sum: the last entry that can be drawn.
  if (lastPositive != nullptr) return lastPositive->val;
  return std::nullopt;
}
