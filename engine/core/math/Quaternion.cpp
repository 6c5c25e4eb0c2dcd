/*
 * Builds rotation quaternions from axes, angles, matrices and vector pairs, converts them back,
 * and multiplies, rotates and interpolates with them. Each quaternion product goes through
 * Hamilton, which returns a new value, so an output may be the same object as an input. The angle
 * conversions work on half angles, and builders that leave an unscaled result finish with
 * Normalize. The two interpolators share one scheme: Dot4 measures the angle, the second input is
 * negated when the dot is negative, and Blend mixes the lanes.
 */
#include "engine/core/math/Quaternion.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "platform/processor/PortableMath.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

Quaternion Hamilton(const Quaternion& a, const Quaternion& b) {
  return Quaternion{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                    a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                    a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                    a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

float Dot4(const Quaternion& a, const Quaternion& b) {
  return _mm_cvtss_f32(simd::Dot4(simd::Load(a), simd::Load(b)));
}

// wa * a + wb * b on four lanes.
Quaternion Blend(const Quaternion& a, float wa, const Quaternion& b, float wb) {
  Quaternion out;
  simd::Store(&out, _mm_add_ps(_mm_mul_ps(simd::Load(a), _mm_set1_ps(wa)),
                               _mm_mul_ps(simd::Load(b), _mm_set1_ps(wb))));
  return out;
}

Quaternion Negated(const Quaternion& q) { return Quaternion{-q.x, -q.y, -q.z, -q.w}; }

}  // namespace

void Quaternion::MulAssign(const Quaternion& r) { *this = Hamilton(*this, r); }

void Quaternion::SetAxisAngle(const Vector3& axis, float angle) {
  // A zero axis names no rotation; normalising it would spread 0 * inf into every lane.
  if (!axis.IsNormalizable()) {
    *this = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    return;
  }
  Vector3 unit;
  axis.GetNormalized(&unit);
  const float s = Sin(angle * 0.5f);
  *this = Quaternion{unit.x * s, unit.y * s, unit.z * s, Cos(angle * 0.5f)};
}

Quaternion Quaternion::FromAxisAngle(const Vector3& axis, float angle) {
  Quaternion q;
  q.SetAxisAngle(axis, angle);
  return q;
}

void Quaternion::FromEuler(const Euler& angles) {
  const float sx = Sin(angles.x * 0.5f), cx = Cos(angles.x * 0.5f);
  const float sy = Sin(angles.y * 0.5f), cy = Cos(angles.y * 0.5f);
  const float sz = Sin(angles.z * 0.5f), cz = Cos(angles.z * 0.5f);
  *this = Quaternion{sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
                     cx * cy * cz + sx * sy * sz};
}

void Quaternion::FromMatrix(const Matrix& matrix) {
  const auto& m = matrix.m;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  // For a rotation matrix trace + 1 equals 4w^2, so a positive trace means |w| > 0.5 and w can
  // serve as the common factor. The identity has trace 3 and gives (0, 0, 0, 4), which normalises
  // to (0, 0, 0, 1).
  if (trace > 0.0f) {
    *this = Quaternion{m[1][2] - m[2][1], m[2][0] - m[0][2], m[0][1] - m[1][0], trace + 1.0f};
  } else {
    // Here w may be zero, so the largest diagonal entry selects the largest of x, y and z as the
    // factor. A half turn about x has the diagonal (1, -1, -1) and gives (4, 0, 0, 0) before
    // normalising.
    int largest = 0;
    if (m[1][1] > m[0][0]) largest = 1;
    if (m[2][2] > m[0][0] && m[2][2] > m[1][1]) largest = 2;
    if (largest == 0) {
      *this = Quaternion{1.0f + m[0][0] - m[1][1] - m[2][2], m[1][0] + m[0][1], m[2][0] + m[0][2], m[1][2] - m[2][1]};
    } else if (largest == 1) {
      *this = Quaternion{m[1][0] + m[0][1], 1.0f - m[0][0] + m[1][1] - m[2][2], m[2][1] + m[1][2], m[2][0] - m[0][2]};
    } else {
      *this = Quaternion{m[2][0] + m[0][2], m[2][1] + m[1][2], 1.0f - m[0][0] - m[1][1] + m[2][2], m[0][1] - m[1][0]};
    }
  }
  // Each branch is 4 * (one component) times the true quaternion: normalising is enough.
  Normalize();
}

void Quaternion::FromRotationVector(const Vector3& rotation) {
  const float lengthSquared = rotation.LengthSquared();
  // Written as a negated comparison so that a NaN length also ends in the identity.
  if (!(lengthSquared > kSmallestUsableLengthSquared)) {
    *this = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    return;
  }
  const float length = std::sqrt(lengthSquared);
  // Dividing by the length here normalises the vector and applies the sine in one factor.
  const float s = Sin(length * 0.5f) / length;
  *this = Quaternion{rotation.x * s, rotation.y * s, rotation.z * s, Cos(length * 0.5f)};
}

void Quaternion::ToAxisAngle(Vector3* axis, float* angle) const {
  const float half = SafeAcos(w);
  *angle = 2.0f * half;
  const float s = Sin(half);
  // The angle is already written at this point; the identity (w = 1) reports angle 0 with a zero
  // axis instead of dividing by zero.
  if (s == 0.0f) {
    *axis = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  *axis = Vector3{x / s, y / s, z / s, w / s};
}

void Quaternion::FromTwoVectors(const Vector3& p, const Vector3& q) {
  const float pLengthSquared = p.LengthSquared();
  const float qLengthSquared = q.LengthSquared();
  if (!(pLengthSquared > 0.0f) || !(qLengthSquared > 0.0f)) {
    *this = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    return;
  }
  const __m128 u = _mm_mul_ps(simd::Load(p), simd::FastRsqrtSplat(pLengthSquared));
  const __m128 v = _mm_mul_ps(simd::Load(q), simd::FastRsqrtSplat(qLengthSquared));
  Vector3 unitP, half;
  simd::Store(&unitP, u);
  // Half the sum of two unit vectors points midway between them and has length cos(theta/2), so it
  // shrinks to nothing as the directions become opposite.
  simd::Store(&half, _mm_mul_ps(_mm_add_ps(v, u), _mm_set1_ps(0.5f)));

  bool opposite = half.LengthSquared() < 1e-6f;
  if (!opposite) {
    // The cross and dot products of p with the midway vector carry the sine and cosine of the half
    // angle, so no trigonometry is needed. From x to y, half is (0.5, 0.5, 0) and the result (0,
    // 0, 0.5, 0.5) normalises to a quarter turn about z.
    const Vector3 axis = Cross(unitP, half);
    *this = Quaternion{axis.x, axis.y, axis.z, Dot3(unitP, half)};
    opposite = std::fabs(x) <= kNearZeroLane && std::fabs(y) <= kNearZeroLane && std::fabs(z) <= kNearZeroLane &&
               std::fabs(w) <= kNearZeroLane;
  }
  if (opposite) {
    // Half turn about an axis perpendicular to p.
    if (p.z == 0.0f) {
      *this = Quaternion{0.0f, 0.0f, 1.0f, 0.0f};
    } else if (std::fabs(p.z) > 0.5f) {
      *this = Quaternion{p.z, 0.0f, -p.x, 0.0f};
    } else {
      *this = Quaternion{p.y, -p.x, 0.0f, 0.0f};
    }
  }
  Normalize();
}

void QuaternionMultiply(Quaternion* out, const Quaternion& a, const Quaternion& b) { *out = Hamilton(a, b); }

void QuaternionMultiplyUnaligned(float* out, const Quaternion& a, const Quaternion& b) {
  const Quaternion product = Hamilton(a, b);
  std::memcpy(out, &product, sizeof(product));
}

void QuaternionConjugate(Quaternion* out, const Quaternion& q) { *out = Quaternion{-q.x, -q.y, -q.z, q.w}; }

void QuaternionInverse(Quaternion* out, const Quaternion& q) {
  // Dividing by the squared length makes q times its inverse the identity even when q is not unit:
  // (0, 0, 0, 2) gives (0, 0, 0, 0.5). The caller must pass a non-zero quaternion.
  const float scale = 1.0f / (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  *out = Quaternion{-q.x * scale, -q.y * scale, -q.z * scale, q.w * scale};
}

Vector3 QuaternionRotate(const Quaternion& q, const Vector3& v) {
  const Quaternion conjugate{-q.x, -q.y, -q.z, q.w};
  // There is no division by the length, so q must be unit to preserve the length of v; (0, 0, 0,
  // 2) would scale it by 4.
  const Quaternion rotated = Hamilton(Hamilton(q, Quaternion{v.x, v.y, v.z, 0.0f}), conjugate);
  return Vector3{rotated.x, rotated.y, rotated.z, rotated.w};
}

void QuaternionFromEuler(Quaternion* out, const Euler& angles) { out->FromEuler(angles); }

void QuaternionFromMatrix(Quaternion* out, const Matrix& m) { out->FromMatrix(m); }

Vector3 QuaternionToRotationVector(const Quaternion& q) {
  // q and -q are the same rotation. Making w non-negative keeps the half angle within a quarter
  // turn, so the returned vector is at most pi long: 270 degrees about z comes out as 90 degrees
  // about -z.
  const Quaternion shorter = q.w < 0.0f ? Negated(q) : q;
  const float angle = SafeAcos(shorter.w);
  const float s = Sin(angle);
  if (!(s > 0.0f)) return Vector3{0.0f, 0.0f, 0.0f, 0.0f};
  const float scale = 2.0f * angle / s;
  return Vector3{shorter.x * scale, shorter.y * scale, shorter.z * scale, 0.0f};
}

void QuaternionSlerp(Quaternion* out, const Quaternion& a, const Quaternion& b, float t) {
  float d = Dot4(a, b);
  // A negative dot means b lies on the far side of the sphere; its negation is the same rotation
  // reached by the shorter arc.
  const Quaternion target = d < 0.0f ? Negated(b) : b;
  if (d < 0.0f) d = -d;
  if (d == 1.0f) {
    *out = target;
    return;
  }
  float wa = 1.0f - t;
  float wb = t;
  // Closer than this the sine weights become tiny, so the linear weights stay in use. With d = 0.5
  // and t = 0.5, theta is 60 degrees, both weights are 0.5 and the blend has length 0.866 until it
  // is normalised.
  if (d < 0.99999f) {
    // The weights' common factor 1/sin(theta) is left out: the exact normalisation below
    // removes it.
    const float theta = SafeAcos(d);
    wa = Sin((1.0f - t) * theta);
    wb = Sin(t * theta);
  }
  *out = Blend(a, wa, target, wb);
  out->Normalize();
}

void QuaternionSlerpUnaligned(float* out, const Quaternion& a, const Quaternion& b, float t) {
  Quaternion result;
  QuaternionSlerp(&result, a, b, t);
  std::memcpy(out, &result, sizeof(result));
}

void QuaternionRotateTowards(Quaternion* out, const Quaternion& a, const Quaternion& b, float step) {
  float d = Dot4(a, b);
  const Quaternion target = d < 0.0f ? Negated(b) : b;
  if (d < 0.0f) d = -d;
  // Snapping to the target here also keeps theta and its sine away from zero in the divisions
  // below. The result may be -b, which is the same rotation.
  if (1.0f - d <= 0.00001f) {
    *out = target;
    return;
  }
  // This is the angle between the quaternions, half the angle of the rotation between them, so a
  // step of 0.1 turns by 0.2 radians. With theta 0.5 that step gives fraction 0.2.
  const float theta = SafeAcos(d);
  const float fraction = std::fabs(step / theta);
  const float sinTheta = Sin(theta);
  // Unlike QuaternionSlerp, the blend after this test divides by the sine itself and does not
  // normalise, so unit inputs are needed for a unit result.
  if (step > theta || std::fabs(sinTheta) < 0.00001f) {
    *out = target;
    return;
  }
  *out = Blend(a, Sin(theta * (1.0f - fraction)) / sinTheta, target, Sin(theta * fraction) / sinTheta);
}

}  // namespace zyn
