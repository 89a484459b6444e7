/*
 * Generates 32-bit pseudo-random words in blocks of 624. Construction fills state from a key, a
 * seed or the clock and sets statePos to N, so the first getInt call regenerates the block before
 * handing out a word. getPositiveInt and getFloat each draw one word through getInt, so mixing
 * them advances the one shared sequence.
 */
#include "core/Twister.h"

#include <algorithm>
#include <chrono>

Twister::Twister(std::optional<int32_t> seed, const std::vector<int32_t>& key) {
  if (!key.empty()) {
    seedByArray(key);
  } else if (seed) {
    init(*seed);
  } else {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    init(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(now.count()))));
  }
  statePos = N;
}

void Twister::init(int32_t seed) {
  state.assign(N, 0);
  state[0] = static_cast<uint32_t>(seed);
  for (uint32_t i = 1; i < static_cast<uint32_t>(N); ++i) {
    state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
  }
}

void Twister::seedByArray(const std::vector<int32_t>& key) {
  init(19650218);
  uint32_t i = 1;
  size_t j = 0;
  const size_t length = key.size();
  // Runs max(624, length) rounds so that each key word is used at least once; a key of 4 words is
  // cycled 156 times.
  for (size_t k = std::max(static_cast<size_t>(N), length); k > 0; --k) {
    state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1664525u)) +
               static_cast<uint32_t>(key[j]) + static_cast<uint32_t>(j);
    ++i;
    ++j;
    if (i >= static_cast<uint32_t>(N)) {
      state[0] = state[N - 1];
      i = 1;
    }
    if (j >= length) j = 0;
  }
  for (int k = N - 1; k > 0; --k) {
    state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1566083941u)) - i;
    ++i;
    if (i >= static_cast<uint32_t>(N)) {
      state[0] = state[N - 1];
      i = 1;
    }
  }
  state[0] = 0x80000000u;
}

void Twister::regenerate() {
  for (int32_t k = 0; k < N; ++k) {
    const uint32_t y = (state[k] & UPPER_MASK) | (state[(k + 1) % N] & LOWER_MASK);
    // The update is in place: from k = 227 on, (k + M) % N points at words already replaced in
    // this pass, which the recurrence needs.
    state[k] = state[(k + M) % N] ^ (y >> 1) ^ MAG01[y & 1u];
  }
  statePos = 0;
}

int32_t Twister::getInt() {
  // state and statePos are public, so a position or size set from outside is checked before
  // indexing.
  if (statePos < 0 || statePos >= N || state.size() != static_cast<size_t>(N)) {
    if (state.size() != static_cast<size_t>(N)) init(5489);
    regenerate();
  }
  uint32_t y = state[statePos++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return static_cast<int32_t>(y);
}

int32_t Twister::getPositiveInt() { return static_cast<int32_t>(static_cast<uint32_t>(getInt()) >> 1); }

double Twister::getFloat() { return getPositiveInt() * (1.0 / 2147483648.0); }

int32_t Twister::unsignedMultiply(int32_t a, int32_t b) {
  const uint32_t ua = static_cast<uint32_t>(a);
  const uint32_t ub = static_cast<uint32_t>(b);
  uint32_t product = 0;
  // Adds ub shifted by each set bit of ua; unsigned arithmetic wraps, so 65536 * 65536 gives 0.
  for (uint32_t bit = 0; bit < 32; ++bit) {
    if ((ua >> bit) & 1u) product += ub << bit;
  }
  return static_cast<int32_t>(product);
}
