/*
 * Limits one joint's local rotation after the solver has turned it. The entry is found by the
 * child joint's bone, and its kind decides how the rotation is split into parts about the limit
 * axis, the bone's direction or a third axis. Parts are clamped separately and multiplied back in
 * the order they were split, then the world rotation is rebuilt to match. Quaternion products
 * apply the right factor first.
 */
#include "engine/anim/ik/IKJointLimits.h"

#include <algorithm>

#include "engine/anim/ik/IKMath.h"
#include "engine/core/math/Angles.h"

namespace zyn {

namespace {

using namespace ik;

enum LimitKind : uint32_t { kHinge = 1, kHingeTwist = 2, kCone = 3, kConeTwist = 4, kThreeAxes = 5 };

// Keeps q (made from rotation vector v) within [lo, hi] about direction u.
Quaternion Limit(const Quaternion& q, const Vector3& v, const Vector3& u, float lo, float hi) {
  // Without a usable axis there is nothing to clamp about, so q is returned even if lo to hi
  // leaves out zero.
  if (!v.IsNormalizable()) return q;
  Vector3 n = Scale(v, 1.0f / v.Length());
  float angle = WrapAnglePi(v.Length());
  // The angle is signed by u. For example, 30 degrees about -u becomes -30 about u, and a range of
  // -10 to 45 then gives -10 about u.
  if (Dot3(n, u) < 0.0f) {
    angle = -angle;
    n = Scale(n, -1.0f);
  }
  if (angle > hi) return AxisAngle(n, hi);
  if (angle < lo) return AxisAngle(n, lo);
  return q;
}

// The twist of L about D, and the swing left of L once the twist is taken away.
struct SwingTwist {
  Quaternion twist;
  Quaternion swing;
  Quaternion reference;   // from D to the limit axis
};

SwingTwist Split(const Quaternion& local, const Vector3& d, const Vector3& axis) {
  SwingTwist parts;
  parts.twist = FromRotationVector(Project(QuaternionToRotationVector(local), d));
  // Taking the twist off the right side makes local equal swing times twist, the order in which
  // the cone-and-twist case joins them again.
  parts.swing = Mul(local, Conj(parts.twist));
  parts.reference = FromTwo(d, axis);
  return parts;
}

// Measures how far the swing departs from the reference turn and caps that departure: 50 degrees
// with a maximum of 30 becomes 30 about the same axis.
Quaternion ClampSwing(const SwingTwist& parts, float maxAngle) {
  Vector3 n;
  float angle;
  Mul(parts.swing, Conj(parts.reference)).ToAxisAngle(&n, &angle);
  // No swing: there is no axis to turn about (a zero one would make the turn NaN) and
  // nothing to clamp.
  if (angle == 0.0f) return parts.reference;
  return Mul(AxisAngle(n, std::clamp(angle, -maxAngle, maxAngle)), parts.reference);
}

Quaternion Limited(const IKJointLimit& limit, const Quaternion& local, const Vector3& d) {
  const Vector3 axis = {limit.axis[0], limit.axis[1], limit.axis[2], 0.0f};
  float a[6];
  for (int i = 0; i < 6; ++i) a[i] = limit.angles[i] * kRadiansPerDegree;
  switch (limit.kind) {
    case kHinge:
    case kHingeTwist: {
      // Only the part about the axis survives for a plain hinge; any other rotation is dropped.
      const Vector3 v = Project(QuaternionToRotationVector(local), axis);
      const Quaternion hinge = Limit(FromRotationVector(v), v, axis, a[0], a[1]);
      if (limit.kind == kHinge) return hinge;
      // What remains is taken after the clamped hinge, and only its part about the bone's
      // direction is kept.
      const Vector3 t = Project(QuaternionToRotationVector(Mul(Conj(hinge), local)), d);
      return Mul(hinge, Limit(FromRotationVector(t), t, d, a[2], a[3]));
    }
    case kCone: return ClampSwing(Split(local, d, axis), a[0]);
    case kConeTwist: {
      SwingTwist parts = Split(local, d, axis);
      Vector3 n;
      float angle;
      parts.twist.ToAxisAngle(&n, &angle);
      // A twist without an axis is left as it is.
      if (n.IsNormalizable()) {
        angle = WrapAnglePi(angle);
        if (Dot3(n, d) < 0.0f) {
          angle = -angle;
          n = Scale(n, -1.0f);
        }
        if (angle < a[1] || angle > a[2]) parts.twist = AxisAngle(n, std::clamp(angle, a[1], a[2]));
      }
      return Mul(ClampSwing(parts, a[0]), parts.twist);
    }
    case kThreeAxes: {
      Vector3 e = Cross(axis, d);
      // An axis parallel to the bone gives no third direction, so the rotation stays unlimited.
      if (e.IsNearZero()) return local;
      e.NormalizeOrZero();   // a unit axis, so projections onto it measure angles
      const Vector3 v1 = Project(QuaternionToRotationVector(local), axis);
      const Quaternion r1 = FromRotationVector(v1);
      // Each remainder is peeled off with the unclamped factor, so local equals r1 r2 r3 and
      // clamping one factor does not shift the others.
      const Quaternion m = Mul(Conj(r1), local);
      const Vector3 v2 = Project(QuaternionToRotationVector(m), e);
      const Quaternion r2 = FromRotationVector(v2);
      const Quaternion r3 = Mul(Conj(r2), m);
      const Vector3 v3 = QuaternionToRotationVector(r3);
      return Mul(Mul(Limit(r1, v1, axis, a[0], a[1]), Limit(r2, v2, e, a[2], a[3])), Limit(r3, v3, d, a[4], a[5]));
    }
    default: return local;
  }
}

}  // namespace

void ApplyIKJointLimit(IKSolveData* data, const IKChain& chain, int32_t a) {
  const int32_t j = a + 1;
  // The last joint has no child joint in the chain and is therefore never limited.
  if (chain.limitSet < 0 || chain.limitSet >= data->limitSetCount || j >= chain.jointCount) return;
  const IKJointLimitSet& set = data->limitSets[chain.limitSet];
  const uint16_t childBone = chain.joints[j].bone;
  const IKJointLimit* entry = nullptr;
  for (int32_t i = 0; i < set.count && entry == nullptr; ++i) {
    // The first entry for the bone wins; later duplicates are ignored.
    if (set.entries[i].boneId == static_cast<int16_t>(childBone)) entry = &set.entries[i];
  }
  if (entry == nullptr) return;
  IKBone& bone = data->bones[chain.joints[a].bone];
  const Vector3 d = NormalizedIfPossible(data->bones[childBone].localOffset);
  const Quaternion old = bone.localRotation;
  bone.localRotation = Limited(*entry, old, d);
  // World times the inverse of the old local gives the parent's world rotation, so both must agree
  // on entry. Positions and descendant bones are not updated here.
  bone.worldRotation = Mul(Mul(bone.worldRotation, Conj(old)), bone.localRotation);
}

}  // namespace zyn
