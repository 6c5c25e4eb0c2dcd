#pragma once
// One bone record of a model's skeleton, as stored in model data (64 bytes): read in place by
// the pose operations and by the skinning job.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct alignas(16) SkeletonSegment {
  Vector4 rotation;      // bind rotation (not read by the pose operations)
  Vector4 reserved;
  Vector4 pivot;         // bind pivot: the bone's rest translation from its parent
  uint32_t words[2];
  int32_t parent;        // negative for a root
  uint32_t tail;
};
static_assert(sizeof(SkeletonSegment) == 64);
static_assert(offsetof(SkeletonSegment, pivot) == 32 && offsetof(SkeletonSegment, parent) == 56);

}  // namespace zyn
