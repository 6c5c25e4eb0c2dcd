/*
 * Allocates a context together with its table of block pointers, then fills the table on demand
 * from the pools the layout names. A null slot marks an absent block: MakeBlock allocates,
 * initialises and stores one, and ReleaseBlock undoes that and nulls the slot, so a block can be
 * made again later. The layout is kept by pointer, not copied, so it must outlive the context.
 */
#include "engine/anim/graph/components/AnimInstanceContext.h"

#include <cstring>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/memory/FixedAllocator.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

AnimInstanceContext* AnimInstanceContext::Create(const AnimInstanceBlockDesc* layout, uint32_t count, Instance* owner,
                                                 AnimComponentAccess* component) {
  const size_t bytes = sizeof(AnimInstanceContext) + sizeof(void*) * count;
  void* memory = GameHeap().Alloc(bytes, kMemMisc);
  memset(memory, 0, bytes);
  auto* ctx = new (memory) AnimInstanceContext();
  // The table starts right behind the object in the same allocation, so Destroy frees both with
  // one call; with 8-byte pointers, 3 descriptors add 24 bytes. The memset above already made the
  // slots null.
  ctx->blocks_ = reinterpret_cast<void**>(ctx + 1);
  ctx->count_ = count;
  ctx->layout_ = layout;
  ctx->owner = owner;
  ctx->component = component;
  return ctx;
}

void AnimInstanceContext::Destroy(AnimInstanceContext* ctx) {
  if (ctx == nullptr) return;
  ctx->ReleaseAll();
  ctx->~AnimInstanceContext();
  GameHeap().Free(ctx);
}

void AnimInstanceContext::CheckIndex(uint32_t index) const {
  if (index >= count_) FatalError("Animation block %u asked of a context with %u blocks\n", index, count_);
}

void* AnimInstanceContext::MakeBlock(uint32_t index) {
  CheckIndex(index);
  if (blocks_[index] == nullptr) {
    const AnimInstanceBlockDesc& desc = layout_[index];
    void* block = desc.pool->Alloc(desc.size, kMemMisc);
    if (desc.init != nullptr) {
      desc.init(block);
    } else {
      memset(block, 0, desc.size);
    }
    blocks_[index] = block;
  }
  return blocks_[index];
}

void* AnimInstanceContext::PeekBlock(uint32_t index) const {
  CheckIndex(index);
  return blocks_[index];
}

void AnimInstanceContext::ReleaseBlock(uint32_t index) {
  CheckIndex(index);
  void* block = blocks_[index];
  if (block == nullptr) return;
  const AnimInstanceBlockDesc& desc = layout_[index];
  if (desc.release != nullptr) desc.release(block);
  desc.pool->Free(block);
  blocks_[index] = nullptr;
}

void AnimInstanceContext::ReleaseAll() {
  for (uint32_t i = 0; i < count_; ++i) ReleaseBlock(i);
}

}  // namespace zyn
