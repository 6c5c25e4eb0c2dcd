#pragma once
// 4x4 float matrices for row vectors.
//
//   zyn::Matrix world;
//   world.FromQuaternionTranslation(orientation, position);   // rows 0-2 axes, row 3 translation
//   zyn::Matrix worldView;
//   zyn::MatrixMultiply(&worldView, view, world);             // world applied first, then view
//   zyn::Vector3 p = zyn::TransformPoint(local, worldView);   // p' = p * M
//
// Row-major, 16-byte aligned. Rows 0-2 are the transformed X, Y and Z axes (w lane 0), row 3
// the translation (w lane 1). A point transforms as p.x * row0 + p.y * row1 + p.z * row2 + row3;
// a direction omits row 3. The inverses live in MatrixInverse.h.

#include <xmmintrin.h>

#include "engine/core/math/Vector.h"

namespace zyn {

struct Quaternion;
struct Euler;

struct alignas(16) Matrix {
  float m[4][4];

  /// The identity.
  void SetIdentity();
  /// Four rows copied as given.
  void SetRows(const Vector4& row0, const Vector4& row1, const Vector4& row2, const Vector4& row3);
  /// Rows 0-2 from three axes with w = 0, row 3 = (0, 0, 0, 1).
  void SetAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);
  /// Rows 0-2 from three axes (w = 0) and row 3 from a translation (w = 1).
  void Build(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis, const Vector3& translation);
  /// Identity rotation and the given translation.
  void BuildTranslation(const Vector3& translation);
  /// Identity with columns 0-2 scaled by x, y, z.
  void BuildScale(float x, float y, float z);
  /// x, y, z of row 3 from a vector; its w lane is kept.
  void SetTranslation(const Vector3& translation);
  /// Row 3 (x, y, z and its w lane) as a vector.
  Vector3 GetTranslation() const { return {m[3][0], m[3][1], m[3][2], m[3][3]}; }
  /// Columns 0-2 of all four rows times x, y, z.
  void ScaleColumns(float x, float y, float z);
  /// Rows 0-2 (four lanes each) times x, y, z.
  void ScaleRows(float x, float y, float z);
  /// Every row r replaced by r * Rx for the X rotation of the given sine and cosine.
  void RotateX(float sine, float cosine);
  /// Every row r replaced by r * Ry.
  void RotateY(float sine, float cosine);
  /// Every row r replaced by r * Rz.
  void RotateZ(float sine, float cosine);
  /// Element-wise sum.
  Matrix& operator+=(const Matrix& other);
  /// All 16 elements equal exactly (a NaN element never equals).
  bool Equals(const Matrix& other) const;
  /// Not Equals.
  bool Differs(const Matrix& other) const { return !Equals(other); }
  /// All four rows equal the identity rows exactly.
  bool IsIdentity() const;
  /// All 16 elements are finite numbers.
  bool IsFinite() const;
  /// Rotation rows of a unit quaternion, translation 0, w lanes 0, [3][3] = 1.
  void FromQuaternion(const Quaternion& q);
  /// FromQuaternion with the given translation.
  void FromQuaternionTranslation(const Quaternion& q, const Vector3& translation);
  /// Rotation by angle about axis (the axis is normalised fast).
  void FromAxisAngle(const Vector3& axis, float angle);
  /// Default-order Euler rotation (Rx * Ry * Rz), translation 0.
  void FromEuler(const Euler& angles);
  /// Rotation of a rotation vector (axis * angle); the translation lanes are left as they were.
  void FromRotationVector(const Vector3& rotation);
  /// Order-21 angles of the rotation part.
  void ToEulerXYZr(float* x, float* y, float* z) const;
};

static_assert(sizeof(Matrix) == 64 && alignof(Matrix) == 16);

/// Squared rotation angle below which FromRotationVector uses its series; a tuning setting.
extern float g_rotationVectorSeriesAngle;

/// Copies 16 words.
void CopyMatrix(Matrix* out, const Matrix& m);

/// out = a applied after b: row i of out = sum over j of b[i][j] * row j of a. out may alias.
inline void MatrixMultiply(Matrix* out, const Matrix& a, const Matrix& b) {
  const __m128 a0 = _mm_load_ps(a.m[0]);
  const __m128 a1 = _mm_load_ps(a.m[1]);
  const __m128 a2 = _mm_load_ps(a.m[2]);
  const __m128 a3 = _mm_load_ps(a.m[3]);
  __m128 rows[4];
  for (int i = 0; i < 4; ++i) {
    const __m128 r = _mm_load_ps(b.m[i]);
    __m128 sum = _mm_mul_ps(_mm_shuffle_ps(r, r, 0x00), a0);
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(r, r, 0x55), a1));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(r, r, 0xAA), a2));
    rows[i] = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(r, r, 0xFF), a3));
  }
  for (int i = 0; i < 4; ++i) _mm_store_ps(out->m[i], rows[i]);
}

/// MatrixMultiply returning out.
inline Matrix* MatrixMultiplyOut(Matrix* out, const Matrix& a, const Matrix& b) {
  MatrixMultiply(out, a, b);
  return out;
}

/// MatrixMultiply over the 3x3 parts; out row 3 = (0, 0, 0, 1), w lanes 0.
void MatrixMultiply3x3(Matrix* out, const Matrix& a, const Matrix& b);
/// Determinant of the 3x3 part; negative for a transform that mirrors.
float MatrixDeterminant3x3(const Matrix& m);
/// Full transpose. out may alias m.
void MatrixTranspose(Matrix* out, const Matrix& m);
/// All sixteen elements times s.
void MatrixScaleAll(Matrix* out, const Matrix& m, float s);
/// All sixteen elements times s.
void MatrixScaleAll(Matrix* out, float s, const Matrix& m);
/// Element-wise sum.
void MatrixAdd(Matrix* out, const Matrix& a, const Matrix& b);
/// Free form of Matrix::FromQuaternion.
void QuaternionToMatrix(Matrix* out, const Quaternion& q);
/// Order-21 matrix (Rz * Ry * Rx) of the angles; all three 0 give the identity.
void MatrixFromEulerZYX(Matrix* out, const Euler& angles);
/// Left-handed perspective projection for row vectors from the vertical field of view.
void BuildPerspectiveMatrix(Matrix* out, float fovY, float aspect, float nearZ, float farZ);

/// v.x * row0 + v.y * row1 + v.z * row2 on four lanes.
inline Vector3 TransformVector(const Vector3& v, const Matrix& m) {
  const __m128 p = _mm_load_ps(&v.x);
  __m128 r = _mm_mul_ps(_mm_shuffle_ps(p, p, 0x00), _mm_load_ps(m.m[0]));
  r = _mm_add_ps(r, _mm_mul_ps(_mm_shuffle_ps(p, p, 0x55), _mm_load_ps(m.m[1])));
  r = _mm_add_ps(r, _mm_mul_ps(_mm_shuffle_ps(p, p, 0xAA), _mm_load_ps(m.m[2])));
  Vector3 out;
  _mm_store_ps(&out.x, r);
  return out;
}

/// TransformVector plus row 3: the point p * M.
inline Vector3 TransformPoint(const Vector3& v, const Matrix& m) {
  const __m128 p = _mm_load_ps(&v.x);
  __m128 r = _mm_mul_ps(_mm_shuffle_ps(p, p, 0x00), _mm_load_ps(m.m[0]));
  r = _mm_add_ps(r, _mm_mul_ps(_mm_shuffle_ps(p, p, 0x55), _mm_load_ps(m.m[1])));
  r = _mm_add_ps(r, _mm_mul_ps(_mm_shuffle_ps(p, p, 0xAA), _mm_load_ps(m.m[2])));
  r = _mm_add_ps(r, _mm_load_ps(m.m[3]));
  Vector3 out;
  _mm_store_ps(&out.x, r);
  return out;
}

/// TransformPoint written to four floats of storage without alignment.
void TransformPointUnaligned(float* out, const Vector3& v, const Matrix& m);
/// (b - a) in the local axes of m: transformed by the transpose of its rotation.
Vector3 DirectionInFrame(const Matrix& m, const Vector3& a, const Vector3& b);

}  // namespace zyn
