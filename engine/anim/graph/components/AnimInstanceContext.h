#pragma once
// One animated instance's view of a shared graph: a block pointer per descriptor of the
// graph's block layout, made on first use from the descriptor's pool, plus the instance,
// its animated component and a user word (a hosted graph's source, the target of end-of-
// state events).
//
//   zyn::AnimInstanceContext* ctx = graph->CreateContext(instance, component);
//   auto* block = static_cast<MyBlock*>(ctx->GetBlock(blockIndex_));   // zeroed or initialised
//   zyn::AnimInstanceContext::Destroy(ctx);                             // releases every block

#include <cstdint>

#include "engine/core/memory/FixedAllocator.h"

namespace zyn {

class AnimComponentAccess;
class Instance;

/// Describes one per-instance block of a graph's layout.
struct AnimInstanceBlockDesc {
  using Function = void (*)(void* block);
  uint32_t size;         // a multiple of 16
  FixedAllocator* pool;  // serves blocks of that size class
  Function init;         // null: the block is zero-filled
  Function release;      // null: nothing to release
};

class AnimInstanceContext {
 public:
  /// A context for `count` descriptors of `layout`, every block absent.
  static AnimInstanceContext* Create(const AnimInstanceBlockDesc* layout, uint32_t count, Instance* owner,
                                     AnimComponentAccess* component);
  /// Releases every block and frees the context.
  static void Destroy(AnimInstanceContext* ctx);

  /// The block of a descriptor, made (initialised or zeroed) when absent. Every node operation
  /// asks for its block: the present one is answered here, without a call.
  void* GetBlock(uint32_t index) {
    void* block = index < count_ ? blocks_[index] : nullptr;
    return block != nullptr ? block : MakeBlock(index);
  }
  /// The block of a descriptor, or null when absent (nothing is made).
  void* PeekBlock(uint32_t index) const;
  /// Runs the release function of a present block, returns it to its pool, clears it.
  void ReleaseBlock(uint32_t index);
  /// ReleaseBlock on every index.
  void ReleaseAll();
  /// Descriptors the context covers.
  uint32_t BlockCount() const { return count_; }

  Instance* owner = nullptr;
  AnimComponentAccess* component = nullptr;
  void* user = nullptr;  // a real pointer: contexts are never stored
  uint32_t hostingDepth = 0;  // graphs hosting this one (0: the instance's own graph)

 private:
  AnimInstanceContext() = default;
  void CheckIndex(uint32_t index) const;
  // GetBlock's first use of a block (and its fatal error for an index past the layout).
  void* MakeBlock(uint32_t index);

  void** blocks_ = nullptr;
  uint32_t count_ = 0;
  const AnimInstanceBlockDesc* layout_ = nullptr;
};

}  // namespace zyn
