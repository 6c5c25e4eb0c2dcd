#pragma once
// Temporary culling storage of one job: a bump cursor over a block the job owns (the
// traversal's stack scratch). A user may save `used` before a piece of work and write it
// back afterwards, which frees everything taken in between.
//
//   zyn::ScratchAllocator scratch(stackScratch, 0xC000, "traversal scratch");
//   const uint32_t mark = scratch.used;
//   scratch.Alloc(&planes, 16, 64, zyn::kCullingTagMisc);
//   scratch.used = mark;                                 // rewind for the next target cell
//
// Never shared between threads. Running past the block's end is a fatal error naming it.

#include <cstdint>

#include "engine/scene/culling/CullingArray.h"

namespace zyn {

/// Every culling arena step is a multiple of this, so each block starts 16-byte aligned.
inline constexpr uint32_t kCullingArenaStep = 16;

/// Bytes of `elementSize` x `count`, rounded up to the arena step; fatal past 4 GiB.
uint32_t CullingArenaBytes(uint32_t elementSize, uint32_t count, const char* arenaName);

class ScratchAllocator final : public CullingAllocator {
 public:
  /// Over `size` bytes at `base` (16-byte aligned); `name` is the block's name in the fatal report.
  ScratchAllocator(void* base, uint32_t size, const char* name) : base(static_cast<unsigned char*>(base)), size(size), name(name) {}

  /// Gives the array the next `count` elements of the block; the tag is ignored.
  void Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t tag) override;
  /// Nothing: the block is rewound as a whole.
  void Free(const CullingBlock&, uint32_t, uint32_t) override {}

  unsigned char* base;
  uint32_t used = 0;  ///< bytes taken from base
  uint32_t size;      ///< bytes of the block
  const char* name;
};

}  // namespace zyn
