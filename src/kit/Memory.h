#pragma once

#include <cstddef>
#include <cstdint>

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
  // The holes: the heap's free memory between blocks in use (its free top
  // not counted), what giveBackFreeMemory hands back.
  size_t freeBetween = 0;
};
MemoryFigures memoryFigures();

// Hands the whole free pages inside the C library's heap back to the
// system: the holes a screen's pictures, papers and sounds leave between
// blocks still in use stay resident otherwise, for as long as the game
// runs. One to three milliseconds over the game's heap; a page given back
// costs a fault when it is used again, so it pays only for holes the game
// will not fill again soon. The first call also takes the
// stretch noted by noteLargePages off the kernel's large pages: their job
// (fewer faults while the game starts) is done, and the kernel would fill
// every 2 MB page given back in part with zeros again.
void giveBackFreeMemory();
// How many times giveBackFreeMemory was called (for tests).
uint64_t freeMemoryGivenBack();
// The stretch of the heap marked for large pages at start-up.
void noteLargePages(void* start, size_t bytes);

}  // namespace kit
