/*
 * Keeps one generator for the whole program and an optional replacement function, which next
 * prefers whenever it is set. setSource leaves the generator's state alone, so removing a
 * replacement resumes the built-in sequence where it stood.
 */
#include "core/Random.h"

#include <chrono>
#include <cmath>
#include <random>
#include <utility>

namespace {

struct Source {
  std::mt19937_64 generator;
  std::function<double()> replacement;
};

uint64_t freshSeed() {
  std::random_device device;
  const uint64_t high = device();
  const uint64_t low = device();
  const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Two 32-bit draws fill the 64 bits, and the clock varies the seed even where random_device
  // repeats itself.
  return ((high << 32) | low) ^ now;
}

Source& source() {
  static Source instance{std::mt19937_64(freshSeed()), {}};
  return instance;
}

}  // namespace

double Random::next() {
  Source& s = source();
  if (!s.replacement) {
    // 53 random bits: every double of the form k / 2^53.
    return static_cast<double>(s.generator() >> 11) * 0x1.0p-53;
  }
  const double value = s.replacement();
  // Negated on purpose: every comparison with NaN is false, so "value < 0" would let NaN through.
  if (!(value >= 0)) return 0;  // NaN and negative numbers
  if (value >= 1) return std::nextafter(1.0, 0.0);
  return value;
}

void Random::seed(uint64_t seed) {
  Source& s = source();
  s.generator.seed(seed);
  s.replacement = nullptr;
}

void Random::setSource(std::function<double()> replacement) { source().replacement = std::move(replacement); }

void Random::reset() {
  Source& s = source();
  s.generator.seed(freshSeed());
  s.replacement = nullptr;
}
