#pragma once
// Pose fixtures shared by the pose tests: placed poses filled with distinct values, a
// skeleton with distinct pivots, and a bitwise comparison of two poses.

#include <cstring>
#include <vector>

#include "engine/anim/graph/pose/PoseSlot.h"

namespace test {

/// A pose placed in its own memory.
struct PlacedPose {
  explicit PlacedPose(uint32_t bones) : memory(zyn::PoseSlot::ExternalSize(bones)) {
    slot.PlaceExternal(bones, memory.data());
  }
  ~PlacedPose() { slot.Release(); }
  /// Every float of every bone and of the root motion from a seed.
  void Fill(float seed) {
    float* floats = &slot.Transforms()[0].rotation.x;
    for (uint32_t i = 0; i < slot.BoneCount() * 12; ++i) floats[i] = seed + 0.37f * static_cast<float>(i % 29) - 3.1f;
    slot.Buffer()->rootTranslation = {seed, seed + 1, seed + 2, 0};
    slot.Buffer()->rootRotation = {seed * 0.5f, 0.25f, -seed, 0};
  }
  std::vector<unsigned char> memory;
  zyn::PoseSlot slot;
};

/// Sets a bone record's pivot.
inline void SetPivot(zyn::SkeletonSegment& segment, float x, float y, float z, float w) {
  segment.pivot[0] = x;
  segment.pivot[1] = y;
  segment.pivot[2] = z;
  segment.pivot[3] = w;
}

/// A skeleton of `bones` bones in a chain, each with its own pivot.
struct ChainSkeleton {
  explicit ChainSkeleton(uint32_t bones) : segments(bones), skeleton(segments.data(), bones) {
    for (uint32_t i = 0; i < bones; ++i) {
      segments[i] = {};
      SetPivot(segments[i], 0.1f * static_cast<float>(i), 1.0f, -0.5f * static_cast<float>(i), 0.25f);
      segments[i].parent = static_cast<int32_t>(i) - 1;
    }
  }
  std::vector<zyn::SkeletonSegment> segments;
  zyn::Skeleton skeleton;
};

/// True when both poses have the same bits in every transform and in the root motion.
inline bool SameBits(const zyn::PoseSlot& a, const zyn::PoseSlot& b) {
  return a.BoneCount() == b.BoneCount() &&
         memcmp(a.Transforms(), b.Transforms(), sizeof(zyn::AnimBoneTransform) * a.BoneCount()) == 0 &&
         memcmp(&a.Buffer()->rootTranslation, &b.Buffer()->rootTranslation, 32) == 0;
}

}  // namespace test
