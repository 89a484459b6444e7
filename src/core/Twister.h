#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The seeded 32-bit Mersenne Twister MT19937 of the name pools, with the
// reference seeding by one integer (init_genrand) and by an array
// (init_by_array) and the reference tempering: the same seed always gives
// the same sequence, word for word that of the reference generator.
class Twister {
 public:
  static constexpr int32_t N = 624;
  static constexpr int32_t M = 397;
  static constexpr uint32_t MAG01[2] = {0, 0x9908B0DFu};
  static constexpr uint32_t UPPER_MASK = 0x80000000u;
  static constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;

  // With a non-empty key, seeded by the key (the seed is ignored); else by
  // the seed; with neither, by the wall clock in milliseconds (low 32
  // bits). An empty key counts as no key.
  explicit Twister(std::optional<int32_t> seed = std::nullopt, const std::vector<int32_t>& key = {});

  // Seeds the state from one integer; the next output regenerates it only
  // if statePos says so (the constructor sets it to N).
  void init(int32_t seed);
  // The next output as a signed Int (words of 2^31 and above are negative).
  int32_t getInt();
  // getInt() shifted right by one bit without sign: 0 ... 2^31 - 1.
  int32_t getPositiveInt();
  // getPositiveInt() * 2^-31: in [0, 1), never 1.
  double getFloat();
  // a * b modulo 2^32.
  static int32_t unsignedMultiply(int32_t a, int32_t b);

  // The state words (as unsigned 32-bit values) and the next word to temper.
  std::vector<uint32_t> state;
  int32_t statePos = N;

 private:
  void seedByArray(const std::vector<int32_t>& key);
  void regenerate();
};
