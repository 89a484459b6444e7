#pragma once

#include <cstdint>
#include <vector>

// A shuffled order of the indices 0 ... n-1, handed out one at a time. Each
// pass gives every index once; from n = 4 on, the indices given last in one
// pass cannot come first in the next, so nothing repeats back to back.
class ShuffledSequence {
 public:
  explicit ShuffledSequence(int32_t n);

  // The next index (0 when the sequence is empty).
  int32_t getNext();

  // The current order of the indices.
  std::vector<int32_t> array;
  // The position of the next index in array.
  int32_t cur = 0;
};
