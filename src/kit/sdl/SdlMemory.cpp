#include "kit/sdl/SdlMemory.h"

#include <SDL.h>
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "kit/Memory.h"

namespace kit {

namespace {

constexpr size_t kPage = size_t{2} << 20;  // the size of a large page

struct Large {
  std::mutex mutex;
  std::vector<std::pair<void*, size_t>> blocks;  // address, mapped bytes
};

Large& large() {
  static Large l;
  return l;
}

// Zeroed memory in whole 2 MB pages, aligned to them; null when the
// system gives none.
void* mapLarge(size_t bytes) {
  const size_t size = (bytes + kPage - 1) / kPage * kPage;
  void* raw = mmap(nullptr, size + kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kPage - 1) / kPage * kPage;
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + size + kPage;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  void* p = reinterpret_cast<void*>(aligned);
  madvise(p, size, MADV_HUGEPAGE);  // a hint: without large pages it is ordinary memory
  std::lock_guard lock(large().mutex);
  large().blocks.emplace_back(p, size);
  return p;
}

// The mapped size of a block of ours, or 0; `forget` takes it off the list.
size_t sizeOf(void* p, bool forget) {
  if (p == nullptr) return 0;
  std::lock_guard lock(large().mutex);
  auto& blocks = large().blocks;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].first != p) continue;
    const size_t size = blocks[i].second;
    if (forget) blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
    return size;
  }
  return 0;
}

void* sdlMalloc(size_t bytes) {
  if (bytes >= kLargeBlock)
    if (void* p = mapLarge(bytes)) return p;
  return std::malloc(bytes);
}

void* sdlCalloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  if (count * size >= kLargeBlock)
    if (void* p = mapLarge(count * size)) return p;  // mapped memory is zeroed
  return std::calloc(count, size);
}

void sdlFree(void* p) {
  if (const size_t size = sizeOf(p, true)) {
    munmap(p, size);
    return;
  }
  std::free(p);
}

void* sdlRealloc(void* p, size_t bytes) {
  const size_t size = sizeOf(p, false);
  if (size == 0) return std::realloc(p, bytes);
  if (bytes <= size) return p;
  void* q = sdlMalloc(bytes);
  if (q == nullptr) return nullptr;
  std::memcpy(q, p, size);
  sdlFree(p);
  return q;
}

}  // namespace

void useLargePagesForSdl() {
  static const bool done = [] {
    SDL_SetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    return true;
  }();
  (void)done;
}

void useLargePagesForHeap() {
  // The stretch set aside below (kept here, so that it is not a leak).
  static void* const setAside = []() -> void* {
    constexpr size_t kHeapBlocks = size_t{32} << 20;  // blocks the heap gives, up to the C library's limit
    constexpr size_t kReserve = size_t{24} << 20;     // heap grown at once
    // The part of it in large pages: less than the game holds at any time
    // once the first day is under way (about 17 MB), so that every large
    // page is full of what is in use. A 2 MB page is resident whole as
    // soon as any of it is touched (and the kernel fills pages half in use
    // to whole ones), so large pages above that would each cost up to
    // 2 MB of resident memory the heap does not use, in steps of 2 MB as
    // the heap's high-water mark drifts up over a story; above it the heap
    // is in ordinary 4 kB pages, resident only as far as touched.
    constexpr size_t kLargePart = size_t{16} << 20;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlocks));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kReserve * 2));
    mallopt(M_TOP_PAD, static_cast<int>(kPage));
    // One block the size of the reserve grows the heap past it; the first
    // 2 MB pages inside it are marked, and freed it stays as the heap's
    // free top (below the trim threshold), where later blocks are cut
    // from. Nothing of it is touched here, so none of it is resident until
    // used.
    void* block = std::malloc(kReserve);
    if (block == nullptr) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + kPage - 1) / kPage * kPage;
    const uintptr_t last = std::min(first + kLargePart, (start + kReserve) / kPage * kPage);
    if (last > first) {
      madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
      noteLargePages(reinterpret_cast<void*>(first), last - first);
    }
    std::free(block);
    // Below the first 2 MB boundary there are no large pages: that stretch
    // is set aside (untouched, so never resident) for blocks to be cut from
    // above it.
    return first - start > 64 ? std::malloc(first - start - 32) : nullptr;
  }();
  (void)setAside;
}

}  // namespace kit
