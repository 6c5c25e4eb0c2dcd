/*
 * Finishes a frame's IK on the solve data: it updates the chains' blends, limits how fast bones
 * turn, applies end-bone goals, mixes the result with the animated pose and recomputes the bones
 * of chains that are on. The steps talk through the records: blending sets resultWeight and clears
 * dirty bytes, and the speed limit and the mixing skip bones whose byte is zero. savedRotation is
 * the base of the speed limit and, held still during a blend-out, the pose a chain fades from.
 */
#include "engine/anim/ik/IKFrameSteps.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ik/IKMath.h"
#include "platform/processor/PortableMath.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

using namespace ik;

constexpr float kSixPointCurve[] = {0.0f, 0.1f, 0.25f, 0.75f, 0.9f, 1.0f};
constexpr float kFourPointCurve[] = {0.0f, 0.0625f, 0.25f, 1.0f};
enum BlendCurve : uint32_t { kSixPoints = 0, kFourPoints = 1, kLinear = 2 };

// Spreads the points evenly over 0 to 1 and interpolates between neighbours. With six points, w =
// 0.5 gives x = 2.5, halfway from 0.25 to 0.75, so 0.5; w = 1 gives x = 5, where the cap on i
// keeps points[i + 1] inside the array.
float Sample(const float* points, uint32_t count, float w) {
  const float x = std::clamp(w, 0.0f, 1.0f) * static_cast<float>(count - 1);
  const uint32_t i = std::min(static_cast<uint32_t>(x), count - 2);
  return points[i] + (points[i + 1] - points[i]) * (x - static_cast<float>(i));
}

int32_t FirstBone(const IKChain& chain) { return chain.joints[0].bone; }

bool On(const IKChain& chain) { return chain.state != kIKChainOff && chain.jointCount > 0; }

void SetBoneResultWeights(IKSolveData* data, const IKChain& chain, float weight) {
  for (int32_t b = FirstBone(chain); b < chain.lastBone; ++b) data->bones[b].resultWeight = weight;
}

void ClearDirty(IKSolveData* data, int32_t c) {
  const IKChain& chain = data->chains[c];
  // A sharing chain leaves the bytes set, as another chain may still need those bones.
  if (data->sharedChain[c] != 0 || chain.jointCount == 0) return;
  for (int32_t b = FirstBone(chain); b <= chain.lastBone; ++b) data->dirty[b] = 0;
}

void ReachCheck(IKSolveData* data) {
  for (int32_t c = 0; c < data->chainCount; ++c) {
    IKChain& chain = data->chains[c];
    // A chain already blending out is skipped, so its rate is not set again. A limit of 0 or less
    // means none, and a distance equal to the limit counts as reached.
    if (chain.state != kIKChainActive || chain.blendDirection == kIKBlendingOut || !(chain.reachLimit > 0.0f) ||
        chain.distance < chain.reachLimit) {
      continue;
    }
    if (chain.blendOutTime != 0.0f) {
      chain.blendDirection = kIKBlendingOut;
      chain.blendRate = 1.0f / chain.blendOutTime;
    } else {
      chain.state = kIKChainOff;
      chain.blendWeight = 0.0f;
      chain.blendDirection = kIKSteady;
      if (chain.jointCount > 0) SetBoneResultWeights(data, chain, 0.0f);
    }
    // Overrides an off state set just above: a pinned chain can fade to weight 0, but BlendUpdate
    // does not turn it off, and this check passes it over from then on.
    if (chain.pin != 0) chain.state = kIKChainPinned;
  }
}

void SetJointResultWeights(IKSolveData* data, const IKChain& chain) {
  const float value = IKBlendCurveValue(chain.blendCurve, chain.blendWeight);
  for (int32_t j = 0; j < chain.jointCount; ++j) data->bones[chain.joints[j].bone].resultWeight = value;
}

void BlendUpdate(IKSolveData* data) {
  const float dt = data->timeStep;
  for (int32_t c = 0; c < data->chainCount; ++c) {
    IKChain& chain = data->chains[c];
    if (chain.state == kIKChainPinned && chain.blendWeight == 0.0f) {
      chain.blendDirection = kIKSteady;
      ClearDirty(data, c);
      continue;
    }
    if (chain.blendDirection == kIKBlendingIn) {
      chain.blendWeight = std::min(chain.blendWeight + chain.blendRate * dt, 1.0f);
      SetJointResultWeights(data, chain);
      if (chain.blendWeight >= 1.0f) chain.blendDirection = kIKSteady;
    } else if (chain.blendDirection == kIKBlendingOut) {
      chain.blendWeight = std::max(chain.blendWeight - chain.blendRate * dt, 0.0f);
      SetJointResultWeights(data, chain);
      if (chain.blendWeight <= 0.0f) {
        chain.blendDirection = kIKSteady;
        if (chain.state == kIKChainActive) chain.state = kIKChainOff;
        ClearDirty(data, c);
      }
    }
  }
}

void SpeedLimit(IKSolveData* data) {
  // A negative component speed disables the bones' own speeds too, while 0 leaves only those in
  // force.
  if (data->maxSpeed < 0.0f) return;
  for (int32_t b = 0; b < data->boneCount; ++b) {
    if (data->dirty[b] == 0) continue;
    IKBone& bone = data->bones[b];
    const float speed = bone.maxSpeed > 0.0f ? bone.maxSpeed : data->maxSpeed;
    const float maxAngle = speed * kRadiansPerDegree * data->timeStep;
    if (!(maxAngle > 0.0f)) continue;
    // The change's angle 2 acos(w) exceeds the maximum exactly when w is below the cosine of
    // half the maximum (half of it below pi); the clamped change keeps the change's axis.
    const float halfMax = 0.5f * maxAngle;
    if (!(halfMax < kPi)) continue;
    // Speed 60 and time step 0.5 allow 30 degrees, so cosHalfMax is cos 15 = 0.966. A turn of 40
    // degrees has w = cos 20 = 0.940, which is below that, and is cut to 30.
    const Quaternion change = Mul(Conj(bone.savedRotation), bone.localRotation);
    const float cosHalfMax = zyn::Cos(halfMax);
    const float axisLength = std::sqrt(change.x * change.x + change.y * change.y + change.z * change.z);
    if (!(change.w < cosHalfMax) || !(axisLength > 0.0f)) continue;
    const float perAxis = std::sqrt(1.0f - cosHalfMax * cosHalfMax) / axisLength;
    const Quaternion clamped = {change.x * perAxis, change.y * perAxis, change.z * perAxis, cosHalfMax};
    bone.localRotation = Mul(bone.savedRotation, clamped);
  }
}

void OrientationGoals(IKSolveData* data) {
  for (int32_t c = 0; c < data->chainCount; ++c) {
    IKChain& chain = data->chains[c];
    if (!On(chain) || !(chain.blendWeight > 0.0f) || chain.goalMode == 0) continue;
    Quaternion goal;
    goal.FromMatrix(chain.goal);
    IKBone& end = data->bones[chain.endBone];
    // Mode 1 goals are world rotations, so the world rotation of the joint before is taken out;
    // the first joint has none before it and is left alone.
    if (chain.goalMode == 1 && chain.endJoint > 0) {
      end.localRotation = Mul(Conj(data->bones[chain.joints[chain.endJoint - 1].bone].worldRotation), goal);
    } else if (chain.goalMode == 2) {
      end.localRotation = goal;
    }
  }
}

void ResultBlendAndWrite(IKSolveData* data) {
  for (int32_t c = 0; c < data->chainCount; ++c) {
    const IKChain& chain = data->chains[c];
    if (!On(chain)) continue;
    const bool out = chain.blendDirection == kIKBlendingOut;
    for (int32_t b = FirstBone(chain); b < chain.lastBone; ++b) {
      if (data->dirty[b] == 0) continue;
      IKBone& bone = data->bones[b];
      const Quaternion& from = out ? bone.savedRotation : bone.localRotation;
      bone.resultRotation = Partial(Mul(Conj(bone.animatedRotation), from), bone.resultWeight);
    }
  }
  // A separate pass, because chains can share bones: writing localRotation in the first would feed
  // an already mixed rotation to the next chain. Here a repeated write gives the same value.
  for (int32_t c = 0; c < data->chainCount; ++c) {
    const IKChain& chain = data->chains[c];
    if (!On(chain)) continue;
    for (int32_t b = FirstBone(chain); b < chain.lastBone; ++b) {
      if (data->dirty[b] == 0) continue;
      IKBone& bone = data->bones[b];
      bone.localRotation = bone.resultWeight != 0.0f ? Mul(bone.animatedRotation, bone.resultRotation) : bone.animatedRotation;
      if (chain.blendDirection != kIKBlendingOut) bone.savedRotation = bone.localRotation;
    }
  }
}

}  // namespace

float IKBlendCurveValue(uint32_t curve, float w) {
  switch (curve) {
    case kSixPoints: return Sample(kSixPointCurve, 6, w);
    case kFourPoints: return Sample(kFourPointCurve, 4, w);
    case kLinear: return w;
    default: return 0.0f;
  }
}

// The reach check runs first, so a blend-out it starts already advances in this call. The goals
// come after the speed limit and are therefore not held back by it.
void RunIKFrameSteps(IKSolveData* data) {
  ReachCheck(data);
  BlendUpdate(data);
  SpeedLimit(data);
  OrientationGoals(data);
  ResultBlendAndWrite(data);
  for (int32_t c = 0; c < data->chainCount; ++c) {
    const IKChain& chain = data->chains[c];
    if (On(chain)) IKForwardKinematics(data, FirstBone(chain), chain.lastBone);
  }
}

}  // namespace zyn
