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

 private:
  const SkeletonSegment* bones_;
  uint32_t count_;
};

}  // namespace zyn
