#pragma once
// Small quaternion and vector helpers of the IK solver, inline so the compiler folds them into
// the steps; rotations are unit quaternions throughout.

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/ik/IKLanes.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/math/Vector.h"

namespace zyn::ik {

inline Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

/// Hamilton product a * b.
inline Quaternion Mul(const Quaternion& a, const Quaternion& b) { return ToQuaternion(MulLanes(Lanes(a), Lanes(b))); }

inline Quaternion Conj(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

inline Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
inline Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
inline Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

/// |a - b| over xyz.
inline float Separation(const Vector3& a, const Vector3& b) { return std::sqrt(Sub(a, b).LengthSquared()); }

/// base + q offset q* for a unit q, w lane 0: where a bone sits from its parent.
inline Vector3 MovedBy(const Vector3& base, const Quaternion& q, const Vector3& offset) {
  const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
  return ToVector(_mm_and_ps(_mm_add_ps(Lanes(base), RotateLanes(Lanes(q), Lanes(offset))), xyz));
}

/// 1/sqrt(s), rounded twice (square root, then quotient): within about an ulp, the same bits
/// on every processor since both operations are correctly rounded. Cheaper than an estimate
/// made portable and then refined, which needs the exact root and quotient to begin with.
inline float InverseSqrt(float s) { return 1.0f / std::sqrt(s); }

/// x^2 + y^2 + z^2 is finite and above the smallest normal float (Vector3::IsNormalizable).
inline bool IsUsableLengthSquared(float lengthSquared) {
  return std::isfinite(lengthSquared) && lengthSquared > kSmallestUsableLengthSquared;
}

/// v normalised when it can be, else v as it is.
inline Vector3 NormalizedIfPossible(const Vector3& v) {
  const float lengthSquared = v.LengthSquared();
  return IsUsableLengthSquared(lengthSquared) ? Scale(v, InverseSqrt(lengthSquared)) : v;
}

inline Quaternion FromTwo(const Vector3& from, const Vector3& to) {
  Quaternion q;
  q.FromTwoVectors(from, to);
  return q;
}

/// Near-opposite directions: the half vector u + v shorter than this squared, or the turn's w
/// (u . (u + v), twice FromTwo's) not above twice FromTwo's near-zero lane.
inline constexpr float kOppositeHalfLengthSquared = 4e-6f;
inline constexpr float kNearOppositeW = 2.0f * kNearZeroLane;

/// The CCD turn from direction e to direction t. Each is normalised by InverseSqrt (never by
/// the processor's estimate, which differs between processors, and so would every solve); the turn is the
/// shortest arc through their half vector h = u + v, (u x h, u . h), normalised the same way.
/// Directions that cannot be normalised and near-opposite ones take FromTwo's handling.
/// Always inlined: called, it hands its quaternion back in two halves through memory, and the
/// step's next product waits for them to be read back as one.
[[gnu::always_inline]] inline Quaternion TurnBetween(const Vector3& e, const Vector3& t) {
  const float eLengthSquared = e.LengthSquared();
  const float tLengthSquared = t.LengthSquared();
  if (!IsUsableLengthSquared(eLengthSquared) || !IsUsableLengthSquared(tLengthSquared)) return FromTwo(e, t);
  const Vector3 u = Scale(e, InverseSqrt(eLengthSquared));
  const Vector3 v = Scale(t, InverseSqrt(tLengthSquared));
  const Vector3 h = Add(u, v);
  const float hLengthSquared = h.LengthSquared();
  const Vector3 axis = Cross(u, h);
  const float w = Dot3(u, h);
  // Near-opposite: FromTwo picks the half turn. Otherwise w > 0, the shorter arc.
  if (!(hLengthSquared >= kOppositeHalfLengthSquared) || !(w > kNearOppositeW)) return FromTwo(u, v);
  // |u x h|^2 + (u . h)^2 = |u|^2 |h|^2: the length is known before the cross product is.
  const float s = InverseSqrt(u.LengthSquared() * hLengthSquared);
  return {axis.x * s, axis.y * s, axis.z * s, w * s};
}

/// The turn about the axis of the unit quaternion `bend` that takes its angle (made at most pi,
/// the axis flipping with it) to the angle whose cosine is cosWanted (clamped to [-1, 1]).
/// Built from the half angles' cosines and sines (sum formulas) instead of acos, sin and cos.
/// False when bend has no axis.
inline bool TurnToAngle(const Quaternion& bend, float cosWanted, Quaternion* turn) {
  const Quaternion shorter = bend.w < 0.0f ? Quaternion{-bend.x, -bend.y, -bend.z, -bend.w} : bend;
  const float sinHalf = std::sqrt(shorter.x * shorter.x + shorter.y * shorter.y + shorter.z * shorter.z);
  if (!(shorter.w < 1.0f) || !(sinHalf > 0.0f)) return false;
  const float cosHalf = shorter.w;
  const float c = std::clamp(cosWanted, -1.0f, 1.0f);
  const float cosWantedHalf = std::sqrt(0.5f * (1.0f + c));
  const float sinWantedHalf = std::sqrt(0.5f * (1.0f - c));
  const float cosChange = cosWantedHalf * cosHalf + sinWantedHalf * sinHalf;
  const float sinChange = sinWantedHalf * cosHalf - cosWantedHalf * sinHalf;
  const float perAxis = sinChange / sinHalf;
  *turn = {shorter.x * perAxis, shorter.y * perAxis, shorter.z * perAxis, cosChange};
  return true;
}

/// Slerp from the identity to q by t. At t = 1 that is q on the shorter arc, normalised (as
/// it is when its w is 1): no trigonometry.
inline Quaternion Partial(const Quaternion& q, float t) {
  if (t == 1.0f) {
    Quaternion out = q.w < 0.0f ? Quaternion{-q.x, -q.y, -q.z, -q.w} : q;
    if (out.w != 1.0f) out.Normalize();
    return out;
  }
  Quaternion out;
  QuaternionSlerp(&out, Identity(), q, t);
  return out;
}

inline Quaternion FromRotationVector(const Vector3& v) {
  Quaternion q;
  q.FromRotationVector(v);
  return q;
}

inline Quaternion AxisAngle(const Vector3& axis, float angle) {
  Quaternion q;
  q.SetAxisAngle(axis, angle);
  return q;
}

/// (v . u) u.
inline Vector3 Project(const Vector3& v, const Vector3& u) { return Scale(u, Dot3(v, u)); }

}  // namespace zyn::ik
