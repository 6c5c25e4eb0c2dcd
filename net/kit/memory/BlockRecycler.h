#pragma once
// Fixed-size blocks kept for reuse: objects made and let go at a high rate (one per
// received message) take their memory from here, so the steady state allocates nothing.
// Up to a bound of blocks are kept; past it a freed block goes back to the kit's memory.
// Safe to use from several threads.
//
//   static void* operator new(size_t bytes) noexcept { return Recycler().Take(bytes); }
//   static void operator delete(void* block) noexcept { Recycler().Give(block); }

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Corvane {

class BlockRecycler {
 public:
  /// Blocks kept by default: a burst of this many live objects is served without
  /// allocating again.
  static constexpr uint32_t kDefaultKept = 16384;

  explicit BlockRecycler(size_t blockSize, uint32_t kept = kDefaultKept);
  ~BlockRecycler();
  BlockRecycler(const BlockRecycler&) = delete;
  BlockRecycler& operator=(const BlockRecycler&) = delete;

  /// A block of the recycler's size (a kept one when there is one); null when the bytes
  /// asked for are more than a block holds or the memory cannot be had.
  void* Take(size_t bytes) noexcept;
  /// Keeps the block for the next Take, or frees it when enough are kept; null is ignored.
  void Give(void* block) noexcept;
  uint32_t GetKeptCount() const;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  const size_t blockSize_;
  const uint32_t kept_;
  mutable std::mutex lock_;
  FreeBlock* free_ = nullptr;
  uint32_t freeCount_ = 0;
};

}  // namespace Corvane
