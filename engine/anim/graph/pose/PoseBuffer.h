#pragma once
// A pose: a header with the pose's root motion, followed by one local transform per bone.
// Poses are premultiplied: a transform written with weight w holds w times its value, so a
// blend of stored poses is a weighted sum. Rotations are rotation vectors (axis x angle).
//
//   alignas(16) uint8_t memory[zyn::PoseSlot::ExternalSize(60)];   // PoseSlot.h
//   slot.PlaceExternal(60, memory);   // header at the first 16-aligned address, bones after it

#include <cstdint>

#include "engine/core/InList.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// Local transform of one bone: rotation vector, translation, scale (all four lanes kept).
struct alignas(16) AnimBoneTransform {
  Vector4 rotation;
  Vector4 translation;
  Vector4 scale;
};
static_assert(sizeof(AnimBoneTransform) == 48);

/// A pose header; heap buffers keep their transforms elsewhere, placed ones right after it.
struct alignas(16) PoseBuffer {
  InListNode link;  // the pose heap's free or used list
  AnimBoneTransform* transforms;
  uint32_t boneCount;
  Vector4 rootTranslation;  // root motion accumulated during evaluation
  Vector4 rootRotation;     // rotation vector
};

/// A weighted bone range {weight, first bone, last bone (inclusive)}; lists end at first -1.
struct BoneWeightRange {
  float weight;
  int16_t first;
  int16_t last;
};
static_assert(sizeof(BoneWeightRange) == 8);

/// First bone of the entry that ends a range list.
inline constexpr int16_t kBoneRangeEnd = -1;
/// Last bone of the default list: one range of weight 1 over every bone a skeleton can have.
inline constexpr int16_t kDefaultRangeLastBone = 249;
/// The default list used when a caller passes none.
extern const BoneWeightRange kDefaultBoneRanges[2];

}  // namespace zyn
