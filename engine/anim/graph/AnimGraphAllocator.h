#pragma once
// The bump allocator that holds a graph's nodes, links and tables: 4096-byte payload
// blocks from the game heap, chained newest first, freed all at once. A request larger
// than a block's payload gets a block of its own in the chain.
//
//   zyn::AnimGraphAllocator memory;                 // the first request opens a block
//   void* node = memory.Alloc(sizeof(MyNode));
//   memory.FreeAll();

#include <cstddef>
#include <cstdint>

namespace zyn {

class AnimGraphAllocator {
 public:
  /// Payload bytes of one block.
  static constexpr uint32_t kBlockPayload = 4096;

  AnimGraphAllocator() = default;
  AnimGraphAllocator(const AnimGraphAllocator&) = delete;
  AnimGraphAllocator& operator=(const AnimGraphAllocator&) = delete;
  ~AnimGraphAllocator() { FreeAll(); }

  /// `bytes` at a multiple of 8 (nodes and links hold pointers); never split across blocks.
  void* Alloc(size_t bytes) { return Place(bytes, kPointerAlignment); }
  /// `bytes` at a multiple of 2, for arrays of 16-bit values.
  void* AllocHalfWords(size_t bytes) { return Place(bytes, 2); }
  /// Gives every block back to the game heap; the next request opens a new chain.
  void FreeAll();
  /// Blocks in the chain.
  uint32_t BlockCount() const;

 private:
  static constexpr uint32_t kPointerAlignment = 8;
  struct Block {
    Block* previous;
  };
  static constexpr size_t kHeader = 16;  // keeps payloads 16-aligned

  void* Place(size_t bytes, uint32_t alignment);

  Block* newest_ = nullptr;
  uint32_t used_ = kBlockPayload;  // full: the first request opens the first block
};

}  // namespace zyn
