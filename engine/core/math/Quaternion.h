#pragma once
// Rotation quaternions {x, y, z, w}; identity (0, 0, 0, 1).
//
//   zyn::Quaternion turn = zyn::Quaternion::FromAxisAngle(up, zyn::kHalfPi);
//   zyn::Quaternion blended;
//   zyn::QuaternionSlerp(&blended, from, to, 0.25f);          // shorter arc, unit result
//   zyn::Vector3 rotated = zyn::QuaternionRotate(blended, v);  // q v q*
//
// Products are Hamilton products; a * b rotates by b first, then by a (q v q*). The matrix of
// a unit quaternion follows Matrix's row-vector convention.

#include <xmmintrin.h>

#include "engine/core/math/Simd.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct Matrix;
struct Euler;

struct alignas(16) Quaternion {
  float x, y, z, w;

  /// q = q * r.
  void MulAssign(const Quaternion& r);
  /// All four lanes times 1/sqrt of the four-lane squared length; no zero test.
  void Normalize() {
    const __m128 q = simd::Load(*this);
    simd::Store(this, simd::MulByInverseSqrt(q, simd::Dot4(q, q)));
  }
  /// (sin(a/2) * axis normalised fast, cos(a/2)).
  void SetAxisAngle(const Vector3& axis, float angle);
  /// SetAxisAngle into a new quaternion.
  static Quaternion FromAxisAngle(const Vector3& axis, float angle);
  /// The default-order rotation of the Euler angles (qz * qy * qx).
  void FromEuler(const Euler& angles);
  /// The rotation of a matrix's 3x3 part (unit result; no square root of the trace).
  void FromMatrix(const Matrix& m);
  /// (v / L * sin(L/2), cos(L/2)) for a usable length L of v, else the identity.
  void FromRotationVector(const Vector3& rotation);
  /// Angle 2 acos(w) and the axis q / sin(acos(w)) on four lanes (all zero when that sine is 0).
  void ToAxisAngle(Vector3* axis, float* angle) const;
  /// Shortest-arc rotation from direction p to direction q; identity for a zero-length input.
  void FromTwoVectors(const Vector3& p, const Vector3& q);
};

static_assert(sizeof(Quaternion) == 16 && alignof(Quaternion) == 16);

/// Hamilton product a * b.
void QuaternionMultiply(Quaternion* out, const Quaternion& a, const Quaternion& b);
/// Hamilton product a * b written to four floats without alignment.
void QuaternionMultiplyUnaligned(float* out, const Quaternion& a, const Quaternion& b);
/// (-x, -y, -z, w).
void QuaternionConjugate(Quaternion* out, const Quaternion& q);
/// The conjugate divided by the four-lane squared length.
void QuaternionInverse(Quaternion* out, const Quaternion& q);
/// q * (v.x, v.y, v.z, 0) * q*; the vector's w is ignored.
Vector3 QuaternionRotate(const Quaternion& q, const Vector3& v);
/// Free form of Quaternion::FromEuler.
void QuaternionFromEuler(Quaternion* out, const Euler& angles);
/// Free form of Quaternion::FromMatrix.
void QuaternionFromMatrix(Quaternion* out, const Matrix& m);
/// Rotation vector (axis * angle, w = 0) of the shorter equivalent rotation.
Vector3 QuaternionToRotationVector(const Quaternion& q);
/// Spherical interpolation from a to b by t along the shorter arc; unit result.
void QuaternionSlerp(Quaternion* out, const Quaternion& a, const Quaternion& b, float t);
/// QuaternionSlerp written to four floats without alignment.
void QuaternionSlerpUnaligned(float* out, const Quaternion& a, const Quaternion& b, float t);
/// Moves a towards b by at most step (a quaternion-space angle); b once within reach.
void QuaternionRotateTowards(Quaternion* out, const Quaternion& a, const Quaternion& b, float step);

}  // namespace zyn
