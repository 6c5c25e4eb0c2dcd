#pragma once
// The bones of a model as the pose operations read them: 64-byte bone records (pivot at
// byte 32, parent index at byte 56, -1 for the root).
//
//   zyn::Skeleton skeleton(segments, 60);
//   const zyn::Vector4& pivot = skeleton.GetBones()[i].pivot;

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// One bone record of a model's skeleton, as stored in model data.
struct alignas(16) SkeletonSegment {
  Vector4 rotation;  // bind rotation (not read by the pose operations)
  Vector4 reserved;
  Vector4 pivot;  // the bone's rest translation from its parent
  uint32_t words[2];
  int32_t parent;  // -1 for the root
  uint32_t tail;
};
static_assert(sizeof(SkeletonSegment) == 64);
static_assert(offsetof(SkeletonSegment, pivot) == 32 && offsetof(SkeletonSegment, parent) == 56);

/// Most bones a skeleton may have.
inline constexpr uint32_t kMaxSkeletonBones = 250;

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
