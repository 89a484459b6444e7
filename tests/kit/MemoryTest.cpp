// Large blocks of their own: mapped and given back to the system when
// freed, kept a while for a block of the same size, taken from the heap
// inside its large-page stretch; pictures, sounds and the PNG decoder
// through them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Memory.h"
#include "kit/Mixer.h"
#include "kit/Sound.h"
#include "support/Wav.h"

namespace {

size_t mapped() { return kit::memoryFigures().mapped; }
size_t kept() { return kit::memoryFigures().kept; }

TEST(BlockMemoryTest, LargeBlocksAreMappedOfTheirOwnAndGivenBackWhenFreed) {
  struct Case {
    size_t bytes;
    size_t mappedBytes;  // 0: from the heap
  };
  const Case cases[] = {
      {0, 0},
      {1, 0},
      {kit::kMappedBlock - 1, 0},
      {kit::kMappedBlock, kit::kMappedBlock},
      {100000, 102400},
      {(size_t{3} << 20) + 1, (size_t{3} << 20) + 4096},
  };
  for (const Case& c : cases) {
    const size_t before = mapped();
    auto* p = static_cast<unsigned char*>(kit::allocateBlock(c.bytes));
    ASSERT_NE(p, nullptr) << c.bytes;
    if (c.bytes > 0) {
      p[0] = 1;
      p[c.bytes - 1] = 2;
    }
    EXPECT_EQ(mapped() - before, c.mappedBytes) << c.bytes;
    if (c.mappedBytes > 0) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u) << c.bytes;
    }
    kit::freeBlock(p, c.bytes);
    EXPECT_EQ(mapped(), before) << c.bytes;
  }
}

TEST(BlockMemoryTest, AFreedBlockServesTheNextOfItsSizeAndTheKeptOnesStayWithinTheirRoom) {
  // The same pages asked for again: the very block, with what it held.
  auto* a = static_cast<unsigned char*>(kit::allocateBlock(20000));
  ASSERT_NE(a, nullptr);
  std::memset(a, 7, 20000);
  kit::freeBlock(a, 20000);
  EXPECT_GE(kept(), size_t{20480});
  auto* b = static_cast<unsigned char*>(kit::allocateBlock(20400));
  EXPECT_EQ(b, a);
  kit::freeBlock(b, 20400);

  // Many freed at once: the oldest go back to the system.
  std::vector<void*> blocks;
  for (int i = 0; i < 40; ++i) blocks.push_back(kit::allocateBlock(size_t{64} << 10));
  for (void* p : blocks) kit::freeBlock(p, size_t{64} << 10);
  EXPECT_GT(kept(), 0u);
  EXPECT_LE(kept(), kit::kKeptBlockBytes);

  // A block larger than the room goes back at once.
  const size_t before = kept();
  void* big = kit::allocateBlock(kit::kKeptBlockBytes + 4096);
  kit::freeBlock(big, kit::kKeptBlockBytes + 4096);
  EXPECT_EQ(kept(), before);
}

TEST(BlockMemoryTest, LargeBlocksTheHeapPlacesInsideItsStretchComeFromTheHeap) {
  // A stretch over all memory: every large block fits in it.
  kit::setHeapStretchForBlocks(reinterpret_cast<const void*>(uintptr_t{1}),
                               reinterpret_cast<const void*>(UINTPTR_MAX));
  size_t before = mapped();
  void* p = kit::allocateBlock(100000);
  EXPECT_EQ(mapped(), before);
  kit::freeBlock(p, 100000);
  EXPECT_EQ(mapped(), before);
  // A stretch where nothing fits: mapped as without one.
  kit::setHeapStretchForBlocks(reinterpret_cast<const void*>(uintptr_t{4096}),
                               reinterpret_cast<const void*>(uintptr_t{8192}));
  p = kit::allocateBlock(100000);
  EXPECT_EQ(mapped() - before, size_t{102400});
  kit::freeBlock(p, 100000);
  EXPECT_EQ(mapped(), before);
  kit::setHeapStretchForBlocks(nullptr, nullptr);
}

TEST(BlockMemoryTest, PicturesSoundsAndTheDecoderGiveTheirLargeBlocksBack) {
  const size_t before = mapped();
  {
    auto picture = kit::BitmapData::create(200, 150, true, 0x80336699);
    EXPECT_GE(mapped() - before, size_t{200 * 150 * 4});
    picture->setPixel32(199, 149, 0xFF010203);
    const auto copy = picture->clone();
    EXPECT_EQ(copy->getPixel32(199, 149), 0xFF010203u);
    // Decoded (the decoder's rows and result through blocks too): the
    // same pixels.
    const auto decoded = kit::BitmapData::fromBytes(picture->encodePng(), "test");
    EXPECT_EQ(decoded->getVector(decoded->get_rect()), picture->getVector(picture->get_rect()));

    // A second of 16-bit mono samples, kept as they are.
    std::vector<uint8_t> samples;
    for (int i = 0; i < kit::Mixer::kSampleRate; ++i) put16(samples, static_cast<uint32_t>(i * 7) & 0xFFFF);
    const auto sound = kit::Sound::fromBytes(makeWav(1, 1, kit::Mixer::kSampleRate, 16, samples));
    ASSERT_EQ(sound->data()->pcm.size(), static_cast<size_t>(kit::Mixer::kSampleRate));
    EXPECT_EQ(sound->data()->pcm[1000], static_cast<int16_t>(7000));
    EXPECT_GE(mapped() - before, size_t{3 * 200 * 150 * 4 + kit::Mixer::kSampleRate * 2});
  }
  EXPECT_EQ(mapped(), before);
}

}  // namespace
