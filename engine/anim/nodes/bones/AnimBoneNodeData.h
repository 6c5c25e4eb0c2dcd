#pragma once
// The parameter records of the bone and root-motion nodes, read in place from graph data.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// "ApplyRotation" (degrees about x, y, z) and "ApplyTranslation".
struct ApplyBoneData {
  float values[3];  // used when input 1 is not linked
  uint32_t unused;
  int16_t bone;     // used when no bone set is linked; negative or past the pose: none
  uint8_t debugDraw;
  uint8_t pad;
};
static_assert(sizeof(ApplyBoneData) == 20 && offsetof(ApplyBoneData, bone) == 16);

/// "BoneSet": the bone-set number it answers.
struct BoneSetData {
  uint8_t number;
};
static_assert(sizeof(BoneSetData) == 1);

/// "bonetransform".
struct BoneTransformData {
  enum Space : uint32_t { kModel = 0, kModelTurned = 1, kWorld = 2 };
  int16_t bone;
  uint16_t pad;
  uint32_t space;
};
static_assert(sizeof(BoneTransformData) == 8 && offsetof(BoneTransformData, space) == 4);

/// "AnimTarget".
struct AnimTargetData {
  uint8_t followCarrier;  // add the carrier's motion each evaluation
};
static_assert(sizeof(AnimTargetData) == 1);

}  // namespace zyn
