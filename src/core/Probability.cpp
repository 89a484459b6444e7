#include "core/Probability.h"

#include "core/Random.h"

std::optional<std::string> Probability::select() const {
  double sum = 0;
  for (const Choice& c : choices) sum += c.prob;
  const double target = Random::next() * sum;
  double total = 0;
  for (const Choice& c : choices) {
    total += c.prob;
    if (target < total) return c.val;
  }
  return std::nullopt;
}
