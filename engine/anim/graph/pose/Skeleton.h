#pragma once
// The bones of a model as the pose operations read them: 64-byte bone records (pivot at
// byte 32, parent index at byte 56, -1 for the root).
//
//   zyn::Skeleton skeleton(segments, 60);
//   const float* pivot = skeleton.GetBones()[i].pivot;

#include <cstdint>

#include "engine/core/skinning/SkeletonSegment.h"

namespace zyn {

/// Most bones an animated skeleton has.
inline constexpr uint32_t kMaxAnimatedBones = 250;

class Skeleton {
 public:
  /// Bones read in place from `bones` (16-aligned, `count` records).
  Skeleton(const SkeletonSegment* bones, uint32_t count) : bones_(bones), count_(count) {}

  /// The bone records.
  const SkeletonSegment* GetBones() const { return bones_; }
  /// Number of bones.
  uint32_t GetBoneCount() const { return count_; }
  /// The model's mirror tables: swap triples {first A, first B, run length} ended by a run
  /// length of 0, and the bones kept unmirrored, ended by 255 (null: none).
  void SetMirrorTables(const uint8_t* swaps, const uint8_t* exempt) {
    mirrorSwaps_ = swaps;
    mirrorExempt_ = exempt;
  }
  const uint8_t* MirrorSwaps() const { return mirrorSwaps_; }
  const uint8_t* MirrorExempt() const { return mirrorExempt_; }

 private:
  const SkeletonSegment* bones_;
  uint32_t count_;
  const uint8_t* mirrorSwaps_ = nullptr;
  const uint8_t* mirrorExempt_ = nullptr;
};

}  // namespace zyn
