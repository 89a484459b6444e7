// With CHECKPOINT_BENCH_GAME_HEAP set, the benchmarks run on the heap as the
// game sets it up before anything else (kit::useLargePagesForHeap: large
// blocks from the heap itself, its first 16 MB in large pages), so that the
// screen changes pay what they pay in the game, the faults on the pages a
// day gave back included. Unset, the heap is the C library's default, as in
// the tests and in the figures the other benchmarks have always given.

#include <cstdlib>

#include "kit/sdl/SdlMemory.h"

namespace {

const bool gameHeap = [] {
  if (std::getenv("CHECKPOINT_BENCH_GAME_HEAP") != nullptr) kit::useLargePagesForHeap();
  return true;
}();

}  // namespace
