#pragma once
// The fixed-size pools of per-instance node blocks, by size in 16-byte granules: 16, 32,
// 48, 80 and 128 bytes, then 192 and 256 for the larger blocks 64-bit nodes need. A
// block beyond the largest class is fatal, naming the node type.
//
//   zyn::FixedAllocator* pool = zyn::AnimNodeBlockPools::ForSize(48, "Blend");

#include <cstdint>

#include "engine/core/memory/FixedAllocator.h"

namespace zyn {

class AnimNodeBlockPools {
 public:
  /// Bytes of a granule.
  static constexpr uint32_t kGranule = 16;
  /// Largest block a node can reserve.
  static constexpr uint32_t kLargestBlock = 256;

  /// The pool serving blocks of `bytes` (rounded up to granules); fatal beyond the largest.
  static FixedAllocator* ForSize(uint32_t bytes, const char* nodeType);
  /// The block size the pool of `bytes` serves.
  static uint32_t ClassSize(uint32_t bytes);
};

}  // namespace zyn
