#pragma once
// The ragdoll description of a character (loaded data) and its bone descriptions, with the
// check a description passes once when its owner loads it: activation trusts what passed.
//
//   const char* why = nullptr;
//   if (!zyn::ValidateRagdollDesc(desc, skeletonBoneCount, &why)) refuse the ragdoll (why says why);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// One bone of a ragdoll description (stored layout, 216 bytes).
struct RagdollBoneDesc {
  uint32_t reserved0;
  int16_t startSegment;
  int16_t overrideStartSegment;  ///< replaces startSegment when not negative
  float offsetA[3];              ///< point A from the start segment
  int16_t endSegment;            ///< negative: the start segment
  int16_t pad22;
  float offsetB[3];              ///< point B from the end segment
  int32_t parent;                ///< an earlier bone, -1 for the root
  float mass;
  float radius;
  float boneValue;
  float friction;
  uint32_t jointKind;
  float anchorOffset[3];  ///< joint anchor from point A
  float axis1[3];
  float axis2[3];
  float limits1to4[4];  ///< degrees
  float limit0;         ///< degrees
  float motorForce;
  float jointFirst;   ///< force factor of the joint
  float jointSecond;  ///< velocity factor of the joint
  uint8_t driven;     ///< follows the animation; its body ignores gravity
  uint8_t pad129[3];
  uint32_t dataWord;  ///< returned by Ragdoll::FindBoneData
  uint32_t boneWord;  ///< 0: the description's default
  uint8_t hasSpring;
  uint8_t pad141[3];
  float spring[18];   ///< six rows of frequency, then six of damping, then six unused
};
static_assert(sizeof(RagdollBoneDesc) == 216);
static_assert(offsetof(RagdollBoneDesc, offsetB) == 24 && offsetof(RagdollBoneDesc, parent) == 36);
static_assert(offsetof(RagdollBoneDesc, jointKind) == 56 && offsetof(RagdollBoneDesc, limits1to4) == 96);
static_assert(offsetof(RagdollBoneDesc, limit0) == 112 && offsetof(RagdollBoneDesc, driven) == 128);
static_assert(offsetof(RagdollBoneDesc, dataWord) == 132 && offsetof(RagdollBoneDesc, spring) == 144);

/// A character's ragdoll description (stored layout, 92 bytes).
struct RagdollDesc {
  uint32_t reserved0;
  float massScale;    ///< bone mass = description mass x 0.01 x this
  uint32_t bodyWord;
  float radiusScale;
  uint8_t maySleep;
  uint8_t pad17[3];
  float angularSleepThreshold;
  float linearSleepThreshold;
  float spare;
  float angularDamping;
  float linearDamping;
  float jointBeta;
  float jointAlpha;
  float jointGamma;
  float motorForceScale;  ///< used when not negative
  float frictionScale;    ///< used when not negative
  uint32_t jointSolverByte;
  float densityFactor;
  float windFactor;
  uint32_t reserved72;
  uint32_t defaultBoneWord;
  uint32_t componentValue;
  Ptr32<const RagdollBoneDesc> bones;
  uint32_t boneCount;  ///< 0 disables the ragdoll
};
static_assert(sizeof(RagdollDesc) == 92);
static_assert(offsetof(RagdollDesc, maySleep) == 16 && offsetof(RagdollDesc, jointSolverByte) == 60);
static_assert(offsetof(RagdollDesc, windFactor) == 68 && offsetof(RagdollDesc, bones) == 84);
static_assert(offsetof(RagdollDesc, boneCount) == 88);

/// Bones a ragdoll holds at most.
inline constexpr uint32_t kMaxRagdollBones = 24;

/// True when every bone count, segment, parent and value can be built: at most 24 bones (a
/// bone array when there are any), each parent -1 or an earlier bone, every segment used below
/// the skeleton's bone count, finite values, positive masses and non-negative radii. Otherwise
/// false with the reason in *why (a static text).
bool ValidateRagdollDesc(const RagdollDesc& desc, uint32_t skeletonBoneCount, const char** why);

}  // namespace zyn
