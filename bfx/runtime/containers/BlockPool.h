#pragma once
// Fixed-size records handed out from blocks (of a hundred unless asked otherwise): a block
// links to the one before it, its free records are threaded in address order, and a record given back heads the
// free list.
//
//   bfx::BlockPool pool(sizeof(Node), bfx::kCategorySystem);
//   void* node = pool.Take();
//   pool.GiveBack(node);
//   pool.FreeAll();

#include <cstddef>
#include <cstdint>

namespace bfx {

class BlockPool {
 public:
  /// Records per block unless the pool is given its own count.
  static constexpr int32_t kElementsPerBlock = 100;

  /// Records of `elementSize` bytes (at least a pointer's size) in `category`, `elementsPerBlock` (at least 1) a block.
  BlockPool(size_t elementSize, uint8_t category, int32_t elementsPerBlock = kElementsPerBlock);
  ~BlockPool() { FreeAll(); }
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  /// A record, from a new block when none is free.
  void* Take();
  /// Returns a record to the head of the free list.
  void GiveBack(void* element);
  /// Frees every block; records taken before are gone.
  void FreeAll();

  int32_t GetBlockCount() const { return blockCount_; }

 private:
  void AddBlock();

  size_t elementSize_;
  uint32_t category_;
  int32_t elementsPerBlock_;
  void* blocks_ = nullptr;  // newest block; its first word links to the one before
  void* free_ = nullptr;    // first free record; its first word links to the next
  int32_t blockCount_ = 0;
};

}  // namespace bfx
