/*
 * Selects in two passes, because WeightedDraw needs the sum before the first feed: weights 1 and 3
 * with a draw of 0.5 give target 2 and the second entry.
 */
#include "core/Probability.h"

#include "core/Random.h"

WeightedDraw::WeightedDraw(double sum) : target_(Random::next() * sum) {}

std::optional<std::string> Probability::select() const {
  double sum = 0;
  for (const Choice& c : choices) sum += c.prob;
  WeightedDraw draw(sum);
  for (size_t i = 0; i < choices.size(); ++i) draw.feed(i, choices[i].prob);
  if (const std::optional<size_t> drawn = draw.drawn()) return choices[*drawn].val;
  return std::nullopt;
}
