#include "core/SharedArena.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <new>

#include "core/Sanitizers.h"

namespace {

// The unaddressable bytes after each piece under AddressSanitizer.
constexpr size_t kGap = kUnderAddressSanitizer ? 16 : 0;

// The first block is at most kLargestFirst bytes (a larger block costs the
// fuzz build's allocator far more, and an estimate may be far off); a block
// after it is twice the one before, up to a megabyte: few blocks for any
// number of pieces (a piece given back looks through them).
constexpr size_t kSmallestBlock = 256;
constexpr size_t kLargestFirst = 16384;
constexpr size_t kLargestBlock = 1 << 20;

}  // namespace

SharedArena* SharedArena::create(size_t firstBlock) {
  constexpr size_t kHead = (sizeof(SharedArena) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                           alignof(std::max_align_t);
  const size_t size = std::clamp<size_t>(firstBlock, kSmallestBlock, kLargestFirst);
  auto* raw = static_cast<std::byte*>(::operator new(kHead + size));
  return new (raw) SharedArena(raw + kHead, size);
}

SharedArena::SharedArena(std::byte* first, size_t firstSize)
    : first_(first), firstSize_(firstSize), current_(first), currentSize_(firstSize), blockSize_(firstSize) {
  ASAN_POISON_MEMORY_REGION(first_, firstSize_);
}

SharedArena::~SharedArena() {
  ASAN_UNPOISON_MEMORY_REGION(first_, firstSize_);
  for (const Block& block : more_) ASAN_UNPOISON_MEMORY_REGION(block.bytes.get(), block.size);
}

void SharedArena::destroy() {
  this->~SharedArena();
  ::operator delete(static_cast<void*>(this));
}

void* SharedArena::do_allocate(size_t bytes, size_t align) {
  holds_.fetch_add(1, std::memory_order_relaxed);
  if (closed_ || align > alignof(std::max_align_t))
    return std::pmr::new_delete_resource()->allocate(bytes, align);
  size_t at = (used_ + align - 1) / align * align;
  if (at + bytes + kGap > currentSize_) {
    blockSize_ = std::min(blockSize_ * 2, kLargestBlock);
    // A piece larger than a block has a block of its own.
    const size_t size = std::max(blockSize_, bytes + kGap);
    Block block{std::make_unique_for_overwrite<std::byte[]>(size), size};
    ASAN_POISON_MEMORY_REGION(block.bytes.get(), block.size);
    current_ = block.bytes.get();
    currentSize_ = size;
    more_.push_back(std::move(block));
    at = 0;
  }
  used_ = at + bytes + kGap;
  std::byte* place = current_ + at;
  ASAN_UNPOISON_MEMORY_REGION(place, bytes);
  return place;
}

void SharedArena::do_deallocate(void* place, size_t bytes, size_t align) {
  if (owns(place)) {
    ASAN_POISON_MEMORY_REGION(place, bytes);
  } else {
    std::pmr::new_delete_resource()->deallocate(place, bytes, align);
  }
  release();
}

bool SharedArena::owns(const void* place) const {
  const auto* at = static_cast<const std::byte*>(place);
  if (at >= first_ && at < first_ + firstSize_) return true;
  for (const Block& block : more_) {
    if (at >= block.bytes.get() && at < block.bytes.get() + block.size) return true;
  }
  return false;
}
