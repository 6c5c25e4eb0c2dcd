/*
 * Builds, edits and combines 4x4 row-vector transforms, mostly one SSE row at a time. Quaternion,
 * axis-angle and rotation-vector inputs all end in one helper that writes rows 0-2, and each
 * caller then completes row 3 itself. The in-place scale and rotate methods multiply into whatever
 * the matrix already holds, so builders set the identity first. The free functions either load
 * their inputs before storing or work in a local result where a row is still needed after it would
 * be overwritten.
 */
#include "engine/core/math/Matrix.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/Euler.h"
#include "platform/processor/PortableMath.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Simd.h"

namespace zyn {

// An angle in radians; FromRotationVector squares it before comparing it with the squared length
// of its vector.
float g_rotationVectorSeriesAngle = 0.5235988f;

namespace {

// One 16-byte store: a row read back whole (every product reads rows so) is then forwarded
// from it, where four single-lane stores would make the read wait for them to reach the cache.
void SetRow(Matrix* out, int row, float x, float y, float z, float w) {
  // _mm_set_ps takes the highest lane first, hence the reversed arguments; the aligned store
  // relies on the 16-byte alignment of Matrix.
  _mm_store_ps(out->m[row], _mm_set_ps(w, z, y, x));
}

// Rotation rows of the unit quaternion (x, y, z, w); rows 0-2 only, w lanes 0.
void SetRotationRows(Matrix* out, float x, float y, float z, float w) {
  // A quarter turn about Z, (0, 0, 0.7071, 0.7071), gives row 0 = (0, 1, 0) and row 1 = (-1, 0,
  // 0): X turns into Y.
  SetRow(out, 0, 1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y), 0.0f);
  SetRow(out, 1, 2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x), 0.0f);
  SetRow(out, 2, 2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y), 0.0f);
}

}  // namespace

void Matrix::SetIdentity() {
  for (int i = 0; i < 4; ++i) _mm_store_ps(m[i], simd::Load(kIdentityRows[i]));
}

void Matrix::SetRows(const Vector4& row0, const Vector4& row1, const Vector4& row2, const Vector4& row3) {
  const Vector4* rows[4] = {&row0, &row1, &row2, &row3};
  for (int i = 0; i < 4; ++i) SetRow(this, i, rows[i]->x, rows[i]->y, rows[i]->z, rows[i]->w);
}

void Matrix::SetAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
  Build(xAxis, yAxis, zAxis, Vector3{0.0f, 0.0f, 0.0f, 0.0f});
}

// The w lanes of the four inputs are ignored; the fixed 0, 0, 0, 1 column keeps the result affine.
void Matrix::Build(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis, const Vector3& translation) {
  SetRow(this, 0, xAxis.x, xAxis.y, xAxis.z, 0.0f);
  SetRow(this, 1, yAxis.x, yAxis.y, yAxis.z, 0.0f);
  SetRow(this, 2, zAxis.x, zAxis.y, zAxis.z, 0.0f);
  SetRow(this, 3, translation.x, translation.y, translation.z, 1.0f);
}

void Matrix::BuildTranslation(const Vector3& translation) {
  // Must come first, because SetTranslation leaves the rotation rows and [3][3] as they are.
  SetIdentity();
  SetTranslation(translation);
}

void Matrix::BuildScale(float x, float y, float z) {
  SetIdentity();
  ScaleColumns(x, y, z);
}

void Matrix::SetTranslation(const Vector3& translation) {
  m[3][0] = translation.x;
  m[3][1] = translation.y;
  m[3][2] = translation.z;
}

// Scales after the existing transform, so the translation grows too: (1, 2, 3) becomes (2, 4, 6)
// for a scale of 2.
void Matrix::ScaleColumns(float x, float y, float z) {
  // Whole rows, w times 1 (the same bits), so a row read back next is forwarded from one store.
  const __m128 scales = _mm_set_ps(1.0f, z, y, x);
  for (auto& row : m) _mm_store_ps(row, _mm_mul_ps(_mm_load_ps(row), scales));
}

// Scales before the existing transform: the axes change length and row 3 is left alone.
void Matrix::ScaleRows(float x, float y, float z) {
  const float scales[3] = {x, y, z};
  for (int i = 0; i < 3; ++i)
    for (float& element : m[i]) element *= scales[i];
}

void Matrix::RotateX(float sine, float cosine) {
  for (auto& row : m) {
    // Both lanes are read before either is written, since each new value needs both old ones. Row
    // 3 is included, so an existing translation turns about the origin as well.
    const float y = row[1], z = row[2];
    row[1] = y * cosine - z * sine;
    row[2] = y * sine + z * cosine;
  }
}

void Matrix::RotateY(float sine, float cosine) {
  for (auto& row : m) {
    const float x = row[0], z = row[2];
    row[0] = x * cosine + z * sine;
    row[2] = z * cosine - x * sine;
  }
}

void Matrix::RotateZ(float sine, float cosine) {
  for (auto& row : m) {
    const float x = row[0], y = row[1];
    row[0] = x * cosine - y * sine;
    row[1] = x * sine + y * cosine;
  }
}

Matrix& Matrix::operator+=(const Matrix& other) {
  MatrixAdd(this, *this, other);
  return *this;
}

bool Matrix::Equals(const Matrix& other) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(m[i][j] == other.m[i][j])) return false;
  return true;
}

bool Matrix::IsIdentity() const {
  Matrix identity;
  identity.SetIdentity();
  return Equals(identity);
}

bool Matrix::IsFinite() const {
  for (const auto& row : m)
    for (float element : row)
      if (!std::isfinite(element)) return false;
  return true;
}

void Matrix::FromQuaternion(const Quaternion& q) {
  SetRotationRows(this, q.x, q.y, q.z, q.w);
  SetRow(this, 3, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix::FromQuaternionTranslation(const Quaternion& q, const Vector3& translation) {
  SetRotationRows(this, q.x, q.y, q.z, q.w);
  SetRow(this, 3, translation.x, translation.y, translation.z, 1.0f);
}

void Matrix::FromAxisAngle(const Vector3& axis, float angle) {
  FromQuaternion(Quaternion::FromAxisAngle(axis, angle));
}

// With row vectors the product Rx * Ry * Rz turns about X first, then Y, then Z. With only z set,
// row 0 is (cz, sz, 0) and row 1 is (-sz, cz, 0).
void Matrix::FromEuler(const Euler& angles) {
  if (angles.x == 0.0f && angles.y == 0.0f && angles.z == 0.0f) {
    SetIdentity();
    return;
  }
  const float sx = Sin(angles.x), cx = Cos(angles.x);
  const float sy = Sin(angles.y), cy = Cos(angles.y);
  const float sz = Sin(angles.z), cz = Cos(angles.z);
  SetRow(this, 0, cy * cz, cy * sz, -sy, 0.0f);
  SetRow(this, 1, sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy, 0.0f);
  SetRow(this, 2, cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy, 0.0f);
  SetRow(this, 3, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix::FromRotationVector(const Vector3& rotation) {
  // g is the squared angle, which lets the small-angle paths run without a square root.
  const float g = rotation.LengthSquared();
  if (g < 1.0000001e-6f) {
    SetIdentity();
    return;
  }
  float sinHalfOverAngle, cosHalf;
  // Multiplying the vector by sin(theta/2)/theta gives the quaternion's xyz directly, with no
  // separate normalisation of the axis. For an angle of 0.2, g = 0.04 and the series gives about
  // 0.499167 and a cosine of 0.995004.
  if (g < g_rotationVectorSeriesAngle * g_rotationVectorSeriesAngle) {
    // Series of sin(theta/2)/theta and of cos(theta/2) = sqrt(1 - s), s = sin^2(theta/2).
    sinHalfOverAngle = 0.5f - g * (1.0f / 48.0f - g / 3840.0f);
    const float s = g * sinHalfOverAngle * sinHalfOverAngle;
    cosHalf = 1.0f - s * (0.5f + s * (0.125f + s * 0.0625f));
  } else {
    const float theta = std::sqrt(g);
    sinHalfOverAngle = Sin(theta * 0.5f) / theta;
    cosHalf = Cos(theta * 0.5f);
  }
  SetRotationRows(this, rotation.x * sinHalfOverAngle, rotation.y * sinHalfOverAngle,
                  rotation.z * sinHalfOverAngle, cosHalf);
  // SetRotationRows does not touch row 3, so here its first three lanes keep their contents.
  m[3][3] = 1.0f;
}

// memmove also allows out to be m itself.
void CopyMatrix(Matrix* out, const Matrix& m) { std::memmove(out, &m, sizeof(Matrix)); }

float MatrixDeterminant3x3(const Matrix& m) {
  // Expansion along row 0. A pure scale of 2, 3, 4 gives 24, and negating one axis gives -24.
  return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
         m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
         m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
}

void MatrixMultiply3x3(Matrix* out, const Matrix& a, const Matrix& b) {
  // A local result, because each output row needs all three rows of a, which out may alias.
  Matrix result;
  for (int i = 0; i < 3; ++i) {
    for (int c = 0; c < 3; ++c)
      result.m[i][c] = b.m[i][0] * a.m[0][c] + b.m[i][1] * a.m[1][c] + b.m[i][2] * a.m[2][c];
    result.m[i][3] = 0.0f;
  }
  SetRow(&result, 3, 0.0f, 0.0f, 0.0f, 1.0f);
  *out = result;
}

void MatrixTranspose(Matrix* out, const Matrix& m) {
  // All four rows are in registers before the first store, which is what permits transposing in
  // place.
  __m128 r0 = _mm_load_ps(m.m[0]), r1 = _mm_load_ps(m.m[1]);
  __m128 r2 = _mm_load_ps(m.m[2]), r3 = _mm_load_ps(m.m[3]);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _mm_store_ps(out->m[0], r0);
  _mm_store_ps(out->m[1], r1);
  _mm_store_ps(out->m[2], r2);
  _mm_store_ps(out->m[3], r3);
}

void MatrixScaleAll(Matrix* out, const Matrix& m, float s) {
  const __m128 scale = _mm_set1_ps(s);
  // The scale also reaches the w column, so [3][3] becomes s times its old value.
  for (int i = 0; i < 4; ++i) _mm_store_ps(out->m[i], _mm_mul_ps(_mm_load_ps(m.m[i]), scale));
}

void MatrixScaleAll(Matrix* out, float s, const Matrix& m) { MatrixScaleAll(out, m, s); }

void MatrixAdd(Matrix* out, const Matrix& a, const Matrix& b) {
  for (int i = 0; i < 4; ++i) _mm_store_ps(out->m[i], _mm_add_ps(_mm_load_ps(a.m[i]), _mm_load_ps(b.m[i])));
}

void QuaternionToMatrix(Matrix* out, const Quaternion& q) { out->FromQuaternion(q); }

// Each Rotate call multiplies on the right, so the call order is the order of application: Z, then
// Y, then X, the reverse of FromEuler. The two agree when at most one angle is nonzero.
void MatrixFromEulerZYX(Matrix* out, const Euler& angles) {
  out->SetIdentity();
  if (angles.x == 0.0f && angles.y == 0.0f && angles.z == 0.0f) return;
  out->RotateZ(Sin(angles.z), Cos(angles.z));
  out->RotateY(Sin(angles.y), Cos(angles.y));
  out->RotateX(Sin(angles.x), Cos(angles.x));
}

void BuildPerspectiveMatrix(Matrix* out, float fovY, float aspect, float nearZ, float farZ) {
  const float tanHalf = std::tan(fovY * 0.5f);
  // Only five elements are assigned below; the rest, [3][3] among them, must be 0.
  std::memset(out, 0, sizeof(Matrix));
  out->m[0][0] = 1.0f / (tanHalf * aspect);
  out->m[1][1] = 1.0f / tanHalf;
  // With row 2's w lane at 1, the output w is the view depth. For nearZ = 1 and farZ = 101 the
  // terms are 1.01 and -1.01, so after dividing by w, depth 1 maps to 0 and depth 101 to 1. The
  // two planes must differ.
  out->m[2][2] = farZ / (farZ - nearZ);
  out->m[2][3] = 1.0f;
  out->m[3][2] = nearZ * farZ / (nearZ - farZ);
}

void TransformPointUnaligned(float* out, const Vector3& v, const Matrix& m) {
  const Vector3 p = TransformPoint(v, m);
  // p is an aligned local for the SSE store; memcpy then moves its four lanes without needing
  // alignment.
  std::memcpy(out, &p, sizeof(p));
}

Vector3 DirectionInFrame(const Matrix& m, const Vector3& a, const Vector3& b) {
  const Vector3 d{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
  // Dot products with the rows equal multiplying by the transpose, which undoes the rotation only
  // for unit, perpendicular axes. If row 0 is (0, 1, 0), an offset of (0, 5, 0) has local x = 5.
  return Vector3{d.x * m.m[0][0] + d.y * m.m[0][1] + d.z * m.m[0][2],
                 d.x * m.m[1][0] + d.y * m.m[1][1] + d.z * m.m[1][2],
                 d.x * m.m[2][0] + d.y * m.m[2][1] + d.z * m.m[2][2], 0.0f};
}

}  // namespace zyn
