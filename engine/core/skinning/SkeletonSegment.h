#pragma once
// One bone record of a model's skeleton (64 bytes): the bind pivot relative to the parent
// at byte 32, the parent index at byte 56 (negative for a root). Read by the skinning job
// and by the animation's pose operations.

#include <cstddef>
#include <cstdint>

namespace zyn {

struct SkeletonSegment {
  uint8_t unread0[32];
  float pivot[4];
  uint8_t unread1[8];
  int32_t parent;
  uint8_t unread2[4];
};
static_assert(sizeof(SkeletonSegment) == 64);
static_assert(offsetof(SkeletonSegment, pivot) == 32 && offsetof(SkeletonSegment, parent) == 56);

}  // namespace zyn
