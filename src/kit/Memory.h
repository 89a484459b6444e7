#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace kit {

// Large buffers that come and go (pictures' pixels, sounds' samples, the
// PNG decoder's work) are mapped from the system block by block and given
// back to it when freed, instead of coming from the C library's heap:
// there a large block freed leaves a hole that small long-lived blocks take
// a corner of, the next large one no longer fits and the heap grows, and
// the pages the heap once touched stay resident for good. From this size
// on a block is mapped.
constexpr size_t kMappedBlock = size_t{16} << 10;
// Mapped blocks freed lately are kept, up to this many bytes in all, for
// a block of the same size asked for soon after (a picture made again
// every frame): taking one back costs neither system calls nor page faults.
constexpr size_t kKeptBlockBytes = size_t{256} << 10;

// `bytes` of memory, not zeroed; null when there is none. Blocks from
// kMappedBlock on are mapped (aligned to a page), smaller ones come from
// the heap; so do large ones that the heap places wholly inside the stretch
// set by setHeapStretchForBlocks. freeBlock takes the size that was asked
// for.
void* allocateBlock(size_t bytes);
void freeBlock(void* block, size_t bytes);

// A stretch of the heap that stays resident whole once the game is under
// way (its large pages, see useLargePagesForHeap): large blocks the heap
// can place inside it come from the heap, which costs a page fault per
// 2 MB to touch instead of one per 4 kB, and no memory the heap does not
// hold anyway. `begin` may be null (the heap from its start); `end` null:
// none. Set before blocks are asked for, or with none of them alive.
void setHeapStretchForBlocks(const void* begin, const void* end);

// A container's allocator through allocateBlock, for buffers that may be
// large.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) {}  // NOLINT: allocators convert implicitly
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    void* p = allocateBlock(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) { freeBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const {
    return true;
  }
};
template <class T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

// What the game's memory holds at the moment it is asked, for measuring
// (each call looks over the C library's heap: microseconds, not for every
// draw). Zero where the C library tells nothing.
struct MemoryFigures {
  // Bytes handed out and not yet given back: the C library's blocks and
  // the mapped blocks.
  size_t inUse = 0;
  // Of that, the mapped blocks (whole pages).
  size_t mapped = 0;
  // Mapped blocks freed and kept for reuse (not in use, still resident).
  size_t kept = 0;
  // The C library's heap from its start up to its free top: what has been
  // touched of it, in use or in holes between blocks still in use (it
  // keeps those pages once touched).
  size_t heapExtent = 0;
};
MemoryFigures memoryFigures();

}  // namespace kit
