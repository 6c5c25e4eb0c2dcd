/*
 * Checks loaded ragdoll data before anything is built from it. ValidateRagdollDesc tests the bone
 * count and the shared settings, then runs BoneProblem over the bones in order and stops at the
 * first one refused. Problems travel as static texts, with null meaning the bone passed, so
 * nothing has to be freed.
 */
#include "engine/physics/ragdolls/RagdollDesc.h"

#include <cmath>

namespace zyn {

namespace {

bool AllFinite(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// Valid indices run from 0 to the count less one: with 20 skeleton bones 19 fits and 20 does not,
// and an empty skeleton fits none.
bool SegmentFits(int32_t segment, uint32_t skeletonBoneCount) {
  return segment >= 0 && static_cast<uint32_t>(segment) < skeletonBoneCount;
}

const char* BoneProblem(const RagdollBoneDesc& bone, int32_t index, uint32_t skeletonBoneCount) {
  // A parent below the bone's own index rules out cycles and lets the bones be built in one pass,
  // parents first.
  if (bone.parent < -1 || bone.parent >= index) return "a bone's parent is not an earlier bone";
  if (!SegmentFits(bone.startSegment, skeletonBoneCount)) return "a bone's start segment is not in the skeleton";
  if (bone.overrideStartSegment >= 0 && !SegmentFits(bone.overrideStartSegment, skeletonBoneCount)) {
    return "a bone's overriding start segment is not in the skeleton";
  }
  if (bone.endSegment >= 0 && !SegmentFits(bone.endSegment, skeletonBoneCount)) {
    return "a bone's end segment is not in the skeleton";
  }
  const float values[] = {bone.offsetA[0], bone.offsetA[1], bone.offsetA[2], bone.offsetB[0], bone.offsetB[1],
                          bone.offsetB[2], bone.mass, bone.radius, bone.boneValue, bone.friction,
                          bone.anchorOffset[0], bone.anchorOffset[1], bone.anchorOffset[2], bone.axis1[0],
                          bone.axis1[1], bone.axis1[2], bone.axis2[0], bone.axis2[1], bone.axis2[2],
                          bone.limits1to4[0], bone.limits1to4[1], bone.limits1to4[2], bone.limits1to4[3],
                          bone.limit0, bone.motorForce, bone.jointFirst, bone.jointSecond};
  // This has to precede the sign checks: a NaN radius would pass the less-than test below, because
  // ordered comparisons with NaN are false.
  if (!AllFinite(values, sizeof(values) / sizeof(values[0]))) return "a bone holds a value that is not finite";
  if (bone.hasSpring != 0 && !AllFinite(bone.spring, sizeof(bone.spring) / sizeof(bone.spring[0]))) {
    return "a bone's spring block holds a value that is not finite";
  }
  if (!(bone.mass > 0.0f)) return "a bone's mass is not positive";
  if (bone.radius < 0.0f) return "a bone's radius is negative";
  return nullptr;
}

}  // namespace

// *why is written only on refusal; on success it keeps what the caller put there.
bool ValidateRagdollDesc(const RagdollDesc& desc, uint32_t skeletonBoneCount, const char** why) {
  const auto refuse = [why](const char* text) {
    if (why != nullptr) *why = text;
    return false;
  };
  // Activation fills fixed arrays of kMaxRagdollBones entries, so a larger count would run past
  // their end.
  if (desc.boneCount > kMaxRagdollBones) return refuse("more than 24 bones");
  if (desc.boneCount != 0 && desc.bones.Get() == nullptr) return refuse("bones counted but no bone array");
  const float values[] = {desc.massScale, desc.radiusScale, desc.angularSleepThreshold, desc.linearSleepThreshold,
                          desc.angularDamping, desc.linearDamping, desc.jointBeta, desc.jointAlpha,
                          desc.jointGamma, desc.motorForceScale, desc.frictionScale, desc.densityFactor,
                          desc.windFactor};
  if (!AllFinite(values, sizeof(values) / sizeof(values[0]))) return refuse("a setting is not finite");
  // Negative friction and motor force scales are let through, since they mean that the scale is
  // not used.
  if (!(desc.massScale > 0.0f)) return refuse("the mass scale is not positive");
  if (desc.radiusScale < 0.0f) return refuse("the radius scale is negative");
  for (uint32_t i = 0; i < desc.boneCount; ++i) {
    if (const char* problem = BoneProblem(desc.bones.Get()[i], static_cast<int32_t>(i), skeletonBoneCount)) {
      return refuse(problem);
    }
  }
  return true;
}

}  // namespace zyn
