#include <cmath>

#include "engine/anim/ik/IKFrameSteps.h"
#include "engine/anim/ik/IKJointLimits.h"
#include "engine/anim/ik/IKMath.h"

namespace zyn {

namespace {

using namespace ik;

// Pass i of n as a fraction; with no iterations every pass is the last.
float PassFraction(int32_t pass, int32_t iterations) {
  return iterations > 0 ? static_cast<float>(pass) / static_cast<float>(iterations) : 1.0f;
}

bool Measure(IKSolveData* data, IKChain* chain) {
  const float d = Separation(data->bones[chain->endBone].worldPosition, chain->targetPosition);
  chain->distanceChange = std::fabs(chain->distance - d);
  chain->distance = d;
  return d < data->tolerance;
}

int32_t JointParent(const IKSolveData& data, const IKChain& chain, int32_t a) {
  return a > 0 ? chain.joints[a - 1].bone : data.bones[chain.joints[0].bone].parent;
}

bool SkipsJoint(const IKSolveData& data, const IKJoint& joint) {
  return joint.stiffness == 0.0f || (data.secondPass != 0 && data.sharedBone[joint.bone] != 0);
}

// Turns joint a's bone so the effector points at the target, by weight f. The turn is found
// between the world directions and put in front of the bone's world rotation W: that is the
// same as turning the local rotation by the turn seen in W's frame, without taking both
// directions into that frame first.
void TurnTowardTarget(IKSolveData* data, const IKChain& chain, int32_t a, float f) {
  IKBone& bone = data->bones[chain.joints[a].bone];
  const IKBone& parent = data->bones[JointParent(*data, chain, a)];
  const Vector3 e = Sub(data->bones[chain.endBone].worldPosition, bone.worldPosition);
  const Vector3 t = Sub(chain.targetPosition, bone.worldPosition);
  // A unit turn with w >= 0 (all but FromTwo's edge cases) is its own slerp by 1.
  const Quaternion aligning = TurnBetween(e, t);
  const Quaternion turn = f == 1.0f && aligning.w >= 0.0f ? aligning : Partial(aligning, f);
  bone.worldRotation = Mul(turn, Mul(parent.worldRotation, bone.localRotation));
  bone.localRotation = Mul(Conj(parent.worldRotation), bone.worldRotation);
}

// Forward kinematics from a bone that just turned to the effector. The turn (and the limit)
// left the bone's world rotation current, so the bone itself only takes its position again.
void ForwardAfterTurn(IKSolveData* data, int32_t first, int32_t last) {
  if (first > last) return;
  IKBone& bone = data->bones[first];
  if (bone.parent >= 0) {
    const IKBone& parent = data->bones[bone.parent];
    bone.worldPosition = MovedBy(parent.worldPosition, parent.worldRotation, bone.localOffset);
  }
  IKForwardKinematics(data, first + 1, last);
}

void CcdStep(IKSolveData* data, int32_t c, int32_t a, int32_t pass) {
  const IKChain& chain = data->chains[c];
  const IKJoint& joint = chain.joints[a];
  if (SkipsJoint(*data, joint)) return;
  const float p = PassFraction(pass, data->iterations);
  float f = data->iterations < pass ? 1.0f : joint.stiffness * (1.0f - p) + p;
  if (data->sharedBone[joint.bone] != 0) f *= 0.5f;
  TurnTowardTarget(data, chain, a, f * chain.weight);
  ApplyIKJointLimit(data, chain, a);
  ForwardAfterTurn(data, joint.bone, chain.endBone);
}

// The bend at K that brings the effector to the target's distance from the chain's root.
bool TwoBoneCorrection(const IKSolveData& data, const IKChain& chain, int32_t a, Quaternion* correction) {
  const IKBone& j = data.bones[chain.joints[a].bone];
  const IKBone& k = data.bones[chain.joints[a + 1].bone];
  const IKBone& e = data.bones[chain.endBone];
  const IKBone& f = data.bones[chain.joints[0].bone];
  const float h = Separation(chain.targetPosition, f.worldPosition) - Separation(e.worldPosition, f.worldPosition);
  if (!(h > data.tolerance)) return false;
  const float u = Separation(k.worldPosition, j.worldPosition);
  const float l = Separation(e.worldPosition, k.worldPosition);
  const float r0 = Separation(e.worldPosition, j.worldPosition);
  float stiffnessSum = 0.0f;
  for (int32_t i = 1; i < chain.endJoint; ++i) {
    if (chain.joints[i].twoBone != 0) stiffnessSum += chain.joints[i].stiffness;
  }
  // No two-bone joints with stiffness, or a bone of no length: nothing to bend by.
  if (!(stiffnessSum > 0.0f) || !(u * l > 0.0f)) return false;
  Quaternion bend = FromTwo(Sub(e.worldPosition, k.worldPosition), Sub(j.worldPosition, k.worldPosition));
  bend.Normalize();
  const float r = r0 + h * chain.joints[a + 1].stiffness / stiffnessSum;
  // Out of reach the knee straightens (angle pi, cosine -1).
  const float cosWanted = u + l < r ? -1.0f : (u * u + l * l - r * r) / (2.0f * u * l);
  return TurnToAngle(bend, cosWanted, correction);
}

void CcdTwoBoneStep(IKSolveData* data, int32_t c, int32_t a, int32_t pass) {
  const IKChain& chain = data->chains[c];
  const IKJoint& joint = chain.joints[a];
  if (SkipsJoint(*data, joint)) return;
  const int32_t kBone = a + 1 < chain.jointCount ? chain.joints[a + 1].bone : chain.endBone;
  Quaternion correction;
  const bool bends = kBone != chain.endBone && chain.joints[a + 1].twoBone != 0 && pass % 2 == 0 &&
                     data->secondPass == 0 && TwoBoneCorrection(*data, chain, a, &correction);
  const float p = PassFraction(pass, data->iterations);
  float f = joint.stiffness * (1.0f - p) + p;
  if (data->sharedBone[joint.bone] != 0) f *= 0.5f * (1.0f - p);
  TurnTowardTarget(data, chain, a, f * chain.weight);
  if (bends) {
    IKBone& k = data->bones[kBone];
    k.localRotation = Mul(Partial(correction, chain.weight * chain.joints[a + 1].stiffness), k.localRotation);
    k.worldRotation = Mul(data->bones[joint.bone].worldRotation, k.localRotation);
  }
  ApplyIKJointLimit(data, chain, a);
  ForwardAfterTurn(data, joint.bone, chain.endBone);
}

void AimStep(IKSolveData* data, const IKChain& chain) {
  IKBone& bone = data->bones[chain.joints[0].bone];
  Vector3 base, from;
  if (chain.positionKind == kIKAimWithEffector) {
    base = bone.worldPosition;
    from = MovedBy(base, bone.worldRotation, bone.localOffset);
  } else {
    base = {chain.goal.m[3][0], chain.goal.m[3][1], chain.goal.m[3][2], 0.0f};
    from = TransformPoint({0.0f, -1.0f, 0.0f, 1.0f}, chain.goal);
  }
  const Vector3 d1 = NormalizedIfPossible(Sub(from, base));
  const Vector3 d2 = NormalizedIfPossible(Sub(chain.targetPoint, base));
  Quaternion turn = FromTwo(d1, d2);
  turn.Normalize();
  bone.worldRotation = Mul(turn, bone.worldRotation);
}

bool Steps(const IKChain& chain) {
  return (chain.state != kIKChainOff && chain.blendDirection != kIKBlendingOut && !(chain.blendWeight < 0.0f)) ||
         chain.state == kIKChainPinned;
}

void StepChain(IKSolveData* data, int32_t c, int32_t pass) {
  IKChain& chain = data->chains[c];
  if (chain.positionKind == kIKAimWithEffector || chain.positionKind == kIKAimWithGoal) {
    AimStep(data, chain);
    return;
  }
  if (chain.solverKind != kIKSolverCcd && chain.solverKind != kIKSolverCcdTwoBone) return;
  const int32_t joints = std::min(chain.endJoint, chain.jointCount);
  for (int32_t n = 0; n < joints; ++n) {
    const int32_t a = chain.jointOrder == 1 ? joints - 1 - n : n;
    if (chain.solverKind == kIKSolverCcd) {
      CcdStep(data, c, a, pass);
    } else {
      CcdTwoBoneStep(data, c, a, pass);
    }
  }
}

}  // namespace

void IKForwardKinematics(IKSolveData* data, int32_t first, int32_t last) {
  for (int32_t b = first; b <= last; ++b) {
    IKBone& bone = data->bones[b];
    if (bone.parent < 0) continue;
    const IKBone& parent = data->bones[bone.parent];
    bone.worldRotation = Mul(parent.worldRotation, bone.localRotation);
    bone.worldPosition = MovedBy(parent.worldPosition, parent.worldRotation, bone.localOffset);
  }
}

void SolveIK(IKSolveData* data) {
  for (int32_t c = 0; c < data->chainCount; ++c) Measure(data, &data->chains[c]);
  for (int32_t pass = 0; pass <= data->iterations; ++pass) {
    bool reached = true;
    for (int32_t c = 0; c < data->chainCount; ++c) {
      IKChain& chain = data->chains[c];
      if (!Steps(chain) || !(chain.distance > data->tolerance)) continue;
      StepChain(data, c, pass);
      if (!Measure(data, &chain)) reached = false;
    }
    if (!reached) {
      if (pass >= data->iterations / 2) data->secondPass = 1;
      continue;
    }
    // Everything reached: shared bones get one more pass without them, once.
    if (data->hasSharedBones == 0 || data->secondPass != 0) break;
    data->secondPass = 1;
  }
  RunIKFrameSteps(data);
}

}  // namespace zyn
