/*
 * Serves requests by advancing an offset through the newest block and chains a new block when the
 * rest is too small. The offset describes the newest block only; older ones are just kept until
 * FreeAll.
 */
#include "engine/anim/graph/AnimGraphAllocator.h"

#include "engine/core/memory/MemorySystem.h"

namespace zyn {

void* AnimGraphAllocator::Place(size_t bytes, uint32_t alignment) {
  auto payload = [](Block* block) { return reinterpret_cast<uint8_t*>(block) + kHeader; };
  if (bytes > kBlockPayload) {
    // Never split: a block of its own, pushed behind the newest so the newest keeps its room.
    auto* block = static_cast<Block*>(GameHeap().Alloc(kHeader + bytes, kMemMisc));
    if (newest_ == nullptr) {
      block->previous = nullptr;
      newest_ = block;
      // Marks the oversized block as full, so the next request does not land inside it.
      used_ = kBlockPayload;
    } else {
      block->previous = newest_->previous;
      newest_->previous = block;
    }
    return payload(block);
  }
  // Rounds up to the alignment: used_ 13 at alignment 8 gives 20 & ~7 = 16.
  uint32_t offset = (used_ + alignment - 1) & ~(alignment - 1);
  if (newest_ == nullptr || offset + bytes > kBlockPayload) {
    auto* block = static_cast<Block*>(GameHeap().Alloc(kHeader + kBlockPayload, kMemMisc));
    block->previous = newest_;
    newest_ = block;
    offset = 0;
  }
  used_ = offset + static_cast<uint32_t>(bytes);
  return payload(newest_) + offset;
}

void AnimGraphAllocator::FreeAll() {
  while (newest_ != nullptr) {
    // Read before the free, because the link is stored in the block itself.
    Block* previous = newest_->previous;
    GameHeap().Free(newest_);
    newest_ = previous;
  }
  used_ = kBlockPayload;
}

uint32_t AnimGraphAllocator::BlockCount() const {
  uint32_t count = 0;
  for (const Block* block = newest_; block != nullptr; block = block->previous) ++count;
  return count;
}

}  // namespace zyn
