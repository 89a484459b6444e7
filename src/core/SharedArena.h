#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

// The memory of many small pieces made together and dropped together (the
// nodes of a text tree and their lists, the steps of a script line): each
// piece is taken in turn from a few large blocks instead of being allocated
// on its own, and the blocks go when the last piece goes. The fuzz build's
// allocator pays far more for each allocation than for each byte.
//
// The maker opens the arena (see Use) and closes it when done; every piece
// holds the arena until it is given back, so a piece may outlive the maker
// and every other piece. Once closed, what its pieces still allocate (a
// list that grows) comes from the heap, as other threads may do so, and
// still holds the arena, whose address such a list keeps. Under
// AddressSanitizer a piece given back stays unaddressable (its place is not
// used again) and every piece is followed by a few unaddressable bytes, so
// a use after it is gone, or past its end, is still caught.
class SharedArena final : public std::pmr::memory_resource {
 public:
  // The maker's use of a new arena whose first block has `firstBlock`
  // bytes: the arena is closed, and the maker's hold dropped, when it ends.
  class Use {
   public:
    explicit Use(size_t firstBlock) : arena_(create(firstBlock)) {}
    ~Use() {
      arena_->closed_ = true;
      arena_->release();
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    SharedArena* get() const { return arena_; }

   private:
    SharedArena* arena_;
  };

  SharedArena(const SharedArena&) = delete;
  SharedArena& operator=(const SharedArena&) = delete;

 private:
  // The arena and its first block are one allocation.
  static SharedArena* create(size_t firstBlock);
  SharedArena(std::byte* first, size_t firstSize);
  ~SharedArena() override;

  // Drops one hold (the maker's, or a piece's when it is given back); the
  // arena goes with the last.
  void release() {
    if (holds_.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
  }
  void destroy();

  void* do_allocate(size_t bytes, size_t align) override;
  void do_deallocate(void* place, size_t bytes, size_t align) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
  // Whether `place` is in one of the blocks (which never change once the
  // arena is closed).
  bool owns(const void* place) const;

  struct Block {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
  };
  // The first block, made with the arena, then the blocks after it.
  std::byte* first_;
  size_t firstSize_;
  std::vector<Block> more_;
  // The block pieces are taken from, and how much of it is taken.
  std::byte* current_;
  size_t currentSize_;
  size_t used_ = 0;
  size_t blockSize_;
  bool closed_ = false;
  // The maker until it closes the arena, and every piece not yet given
  // back. Pieces may be given back on different threads.
  std::atomic<size_t> holds_{1};
};
