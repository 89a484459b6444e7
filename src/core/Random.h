#pragma once

#include <cstdint>
#include <functional>

// The general random source: one uniform real in [0, 1) behind every random
// choice of the game except the name pools (which replay a stored seed with
// Twister). It is seeded once, differently on every start; tests seed it or
// replace it with a source of their own and call reset() afterwards.
class Random {
 public:
  // The next draw, always in [0, 1): a replaced source that strays outside
  // (1, a negative number, NaN) is pulled back in, so callers may index
  // arrays with floor(n * next()) without a bounds check.
  static double next();
  // Restarts the built-in generator from a fixed seed and drops any
  // replacement source, so a run can be repeated.
  static void seed(uint64_t seed);
  // Replaces the generator; an empty function restores the built-in one.
  static void setSource(std::function<double()> source);
  // Back to the built-in generator, seeded afresh from the system.
  static void reset();
};
