#include "kit/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kit {

namespace {

std::atomic<size_t> mappedBytes{0};
std::atomic<uintptr_t> stretchBegin{0};
std::atomic<uintptr_t> stretchEnd{0};

struct Kept {
  std::mutex mutex;
  std::vector<std::pair<void*, size_t>> blocks;  // address, mapped bytes; oldest first
  size_t bytes = 0;
};

// Never destroyed: pictures held by static objects are freed after main
// has returned.
Kept& kept() {
  static Kept* const k = new Kept;
  return *k;
}

bool inStretch(const void* block, size_t bytes) {
  const auto at = reinterpret_cast<uintptr_t>(block);
  const uintptr_t end = stretchEnd.load(std::memory_order_relaxed);
  return at >= stretchBegin.load(std::memory_order_relaxed) && at < end && bytes <= end - at;
}

size_t mappedSize(size_t bytes) {
  static const size_t page = [] {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : size_t{4096};
  }();
  return (bytes + page - 1) / page * page;
}

}  // namespace

void* allocateBlock(size_t bytes) {
  if (bytes < kMappedBlock) return std::malloc(bytes == 0 ? 1 : bytes);
  if (stretchEnd.load(std::memory_order_relaxed) != 0) {
    void* p = std::malloc(bytes);
    if (p != nullptr && inStretch(p, bytes)) return p;
    std::free(p);
  }
  if (bytes > SIZE_MAX / 2) return nullptr;
  const size_t size = mappedSize(bytes);
  {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    for (size_t i = k.blocks.size(); i-- > 0;) {
      if (k.blocks[i].second != size) continue;
      void* p = k.blocks[i].first;
      k.blocks.erase(k.blocks.begin() + static_cast<std::ptrdiff_t>(i));
      k.bytes -= size;
      mappedBytes += size;
      return p;
    }
  }
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  mappedBytes += size;
  return p;
}

void freeBlock(void* block, size_t bytes) {
  if (block == nullptr) return;
  if (bytes < kMappedBlock || inStretch(block, bytes)) {
    std::free(block);
    return;
  }
  const size_t size = mappedSize(bytes);
  mappedBytes -= size;
  if (size > kKeptBlockBytes) {
    munmap(block, size);
    return;
  }
  Kept& k = kept();
  const std::lock_guard lock(k.mutex);
  k.blocks.emplace_back(block, size);
  k.bytes += size;
  while (k.bytes > kKeptBlockBytes) {
    munmap(k.blocks.front().first, k.blocks.front().second);
    k.bytes -= k.blocks.front().second;
    k.blocks.erase(k.blocks.begin());
  }
}

void setHeapStretchForBlocks(const void* begin, const void* end) {
  stretchBegin = reinterpret_cast<uintptr_t>(begin);
  stretchEnd = reinterpret_cast<uintptr_t>(end);
}

MemoryFigures memoryFigures() {
  MemoryFigures f;
  f.mapped = mappedBytes.load();
  {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    f.kept = k.bytes;
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  f.inUse = info.uordblks + info.hblkhd;
  f.heapExtent = info.arena > info.keepcost ? info.arena - info.keepcost : 0;
#endif
  f.inUse += f.mapped;
  return f;
}

}  // namespace kit
