#include "kit/sdl/SdlMemory.h"

#include <SDL.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace kit {

namespace {

constexpr size_t kLarge = size_t{1} << 20;  // buffers from 1 MB on
constexpr size_t kPage = size_t{2} << 20;   // the size of a large page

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
  if (bytes >= kLarge)
    if (void* p = mapLarge(bytes)) return p;
  return std::malloc(bytes);
}

void* sdlCalloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  if (count * size >= kLarge)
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

}  // namespace kit
