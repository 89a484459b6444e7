#pragma once

#include <cstddef>

namespace kit {

// What the game's memory holds at the moment it is asked, for measuring
// (each call looks over the C library's heap: microseconds, not for every
// draw). Zero where the C library tells nothing.
struct MemoryFigures {
  // Bytes handed out and not yet given back.
  size_t inUse = 0;
  // The C library's heap from its start up to its free top: what has been
  // touched of it, in use or in holes between blocks still in use (it
  // keeps those pages once touched).
  size_t heapExtent = 0;
};
MemoryFigures memoryFigures();

}  // namespace kit
