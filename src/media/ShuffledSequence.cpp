/*
 * Draws each new pass from the positions of the pass just finished, keeping its last k positions
 * out of the first draws and letting one more in with every draw.
 */
#include "media/ShuffledSequence.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/Util.h"

ShuffledSequence::ShuffledSequence(int32_t n) : array(Util::makeShuffledArray(n)) {}

int32_t ShuffledSequence::getNext() {
  const auto n = static_cast<int32_t>(array.size());
  if (cur >= n) {
    cur = 0;
    // The k indices given last may not open the next pass.
    const auto k = static_cast<int32_t>(n * 0.5 - 1);
    std::vector<int32_t> next;
    std::vector<bool> taken(static_cast<size_t>(n), false);
    for (int32_t i = 0; i < n; ++i) {
      // With n = 6, k is 2: the first draw picks from positions 0 to 3, the second from 0 to 4,
      // later ones from all six. The window exceeds i, so a free position is left.
      const int32_t window = std::min(i + n - k, n);
      std::vector<int32_t> candidates;
      for (int32_t j = 0; j < window; ++j)
        if (!taken[static_cast<size_t>(j)]) candidates.push_back(j);
      const auto count = static_cast<int32_t>(candidates.size());
      const auto pick = std::min(static_cast<int32_t>(std::floor(Random::next() * count)), count - 1);
      const int32_t at = candidates[static_cast<size_t>(pick)];
      taken[static_cast<size_t>(at)] = true;
      next.push_back(array[static_cast<size_t>(at)]);
    }
    array = std::move(next);
  }
  const int32_t value = cur < n ? array[static_cast<size_t>(cur)] : 0;
  cur += 1;
  return value;
}
