// The heap's figures the game reads for its memory.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "kit/Memory.h"

namespace {

// Blocks freed between blocks still in use are holes, counted whole in the
// heap's free memory between blocks in use; what the heap has touched
// holds them. (Where the C library tells nothing, every figure is 0.)
TEST(MemoryTest, BlocksFreedBetweenBlocksInUseAreCountedAsHoles) {
  if (kit::memoryFigures().heapExtent == 0) GTEST_SKIP() << "the C library tells nothing of its heap";
  constexpr size_t kBlock = 48 << 10;  // from the heap itself, below the size mapped on its own
  constexpr size_t kCount = 128;       // every other one freed: 3 MB
  std::vector<void*> blocks;
  for (size_t i = 0; i < kCount; ++i) blocks.push_back(std::malloc(kBlock));
  const kit::MemoryFigures held = kit::memoryFigures();
  // The last one made, nearest the heap's free top, stays.
  for (size_t i = 0; i < kCount; i += 2) std::free(blocks[i]);
  const kit::MemoryFigures holed = kit::memoryFigures();
  EXPECT_GE(holed.freeBetween, held.freeBetween + kCount / 2 * kBlock);
  EXPECT_LE(holed.freeBetween, holed.heapExtent);
  for (size_t i = 1; i < kCount; i += 2) std::free(blocks[i]);
}

}  // namespace
