#pragma once
// One bone record of a model's skeleton (64 bytes): the bind pivot relative to the parent
// at byte 32, the parent index at byte 56 (negative for a root), the geometry record at 60. Read by the skinning job
// and by the animation's pose operations.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// The start of a bone's geometry record: its five size words (all zero: the bone carries
/// no geometry).
struct BoneGeometry {
  uint32_t sizes[5];
};
static_assert(sizeof(BoneGeometry) == 20);

struct SkeletonSegment {
  uint8_t unread0[32];
  float pivot[4];
  uint8_t unread1[8];
  int32_t parent;
  Ptr32<const BoneGeometry> geometry;  // +60 null: none
};
static_assert(sizeof(SkeletonSegment) == 64);
static_assert(offsetof(SkeletonSegment, geometry) == 60);
static_assert(offsetof(SkeletonSegment, pivot) == 32 && offsetof(SkeletonSegment, parent) == 56);

}  // namespace zyn
