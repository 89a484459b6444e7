#include "kit/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kit {

MemoryFigures memoryFigures() {
  MemoryFigures f;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  f.inUse = info.uordblks + info.hblkhd;
  f.heapExtent = info.arena > info.keepcost ? info.arena - info.keepcost : 0;
#endif
  return f;
}

}  // namespace kit
