/*
 * Reports on the glibc heap and returns its free pages to the system, remembering one large-page
 * stretch between calls.
 */
#include "kit/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kit {

namespace {

uint64_t givenBack = 0;
void* largeStart = nullptr;
size_t largeBytes = 0;

}  // namespace

void noteLargePages(void* start, size_t bytes) {
  largeStart = start;
  largeBytes = bytes;
}

void giveBackFreeMemory() {
#if defined(__linux__)
  if (largeBytes > 0) madvise(largeStart, largeBytes, MADV_NOHUGEPAGE);
#endif
  // Later calls skip the madvise until another stretch is noted.
  largeBytes = 0;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  ++givenBack;
}

uint64_t freeMemoryGivenBack() { return givenBack; }

MemoryFigures memoryFigures() {
  MemoryFigures f;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  // Blocks mapped on their own are counted only in hblkhd.
  f.inUse = info.uordblks + info.hblkhd;
  // The comparison keeps the unsigned subtraction from wrapping below zero.
  f.heapExtent = info.arena > info.keepcost ? info.arena - info.keepcost : 0;
  f.freeBetween = info.fordblks > info.keepcost ? info.fordblks - info.keepcost : 0;
#endif
  return f;
}

}  // namespace kit
