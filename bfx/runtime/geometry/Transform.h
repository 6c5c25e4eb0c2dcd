#pragma once
// Quaternions (stored w, x, y, z) and 4x4 row-vector matrices (a point is the row
// (x, y, z, 1) times the matrix; rows 0-2 the rotated basis, row 3 the translation), with
// the conversions the runtime's spaces use.
//
//   bfx::Matrix4 toWorld = bfx::MatrixFromQuatPosition(orientation, position);
//   bfx::Matrix4 toSpace = bfx::RigidInverse(toWorld);

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Quaternion {
  float w;
  float x;
  float y;
  float z;
};

struct Matrix4 {
  float m[4][4];
};

/// The identity quaternion (1, 0, 0, 0).
inline constexpr Quaternion kIdentityQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
/// (cos(angle / 2), sin(angle / 2) axis).
Quaternion QuatFromAxisAngle(const Vec3& axis, float angle);
/// q / |q|, or the identity when |q| is 0.
Quaternion QuatNormalize(const Quaternion& q);
/// The Hamilton product q r.
Quaternion QuatMultiply(const Quaternion& q, const Quaternion& r);

/// Interpolation between two orientations along the short arc.
class Slerp {
 public:
  Slerp(const Quaternion& q0, const Quaternion& q1);
  /// The normalised blend at s in [0, 1].
  Quaternion At(float s) const;

 private:
  Quaternion q0_;
  Quaternion q1_;  // negated when the two lie more than half a turn apart
  float angle_ = 0.0f;
  float inverseSin_ = 0.0f;
  bool linear_ = false;
};

/// The identity matrix.
Matrix4 IdentityMatrix();
/// The rotation of `q` in rows 0-2 and `position` as row 3.
Matrix4 MatrixFromQuatPosition(const Quaternion& q, const Vec3& position);
/// Rows x, y, z and `position` in that order, with the fourth column (0, 0, 0, 1).
Matrix4 MatrixFromAxes(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& position);
/// a b: apply a, then b.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);
/// The inverse of a rotation-and-translation matrix: the rotation transposed and the
/// translation row (-(t.r0), -(t.r1), -(t.r2)).
Matrix4 RigidInverse(const Matrix4& matrix);
/// The quaternion of the rotation in rows 0-2 of `matrix`, normalised.
Quaternion QuatFromMatrix(const Matrix4& matrix);
/// The orientation that turns x onto `forward`, y onto `up` made square to it, and z onto
/// forward x up (each normalised).
Quaternion LookRotation(const Vec3& forward, const Vec3& up);

/// The three rotation rows of a placement's matrix (`MatrixFromQuatPosition`).
struct AxisRows {
  Vec3 a;  // the image of x
  Vec3 b;  // the image of y
  Vec3 c;  // the image of z
};
AxisRows PlacementAxes(const Quaternion& orientation, const Vec3& position);

/// (x, y, z, 1) times the matrix.
Vec3 TransformPoint(const Vec3& point, const Matrix4& matrix);
/// (x, y, z, 0) times the matrix.
Vec3 TransformDirection(const Vec3& direction, const Matrix4& matrix);
/// Row 3 of a matrix.
inline Vec3 TranslationOf(const Matrix4& matrix) { return {matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]}; }

}  // namespace bfx
