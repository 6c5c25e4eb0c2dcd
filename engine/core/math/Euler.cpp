/*
 * Extracts Euler angles from matrices and quaternions in two rotation orders, and converts between
 * those orders. Each conversion goes through a matrix: quaternions and angles are first turned
 * into one, then decomposed by Euler::FromMatrix for the default order or DecomposeXYZr for order
 * 21. Both decompositions handle gimbal lock by setting z to 0 and letting x carry the combined
 * turn.
 */
#include "engine/core/math/Euler.h"

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

// Below this cos(y) the default-order decomposition is in gimbal lock.
constexpr float kGimbalLockCosine = 1.9073486e-6f;  // 2^-19
// At or beyond this |y| the order-21 decomposition is in gimbal lock.
constexpr float kGimbalLockPitchXYZr = 1.5702964f;

void DecomposeXYZr(const Matrix& matrix, float* x, float* y, float* z) {
  const auto& m = matrix.m;
  *y = SafeAsin(m[2][0]);
  // Near y = pi/2 only x + z can be recovered, and near -pi/2 only x - z, hence the negated atan2
  // there.
  if (*y >= kGimbalLockPitchXYZr) {
    *x = std::atan2(m[0][1], m[1][1]);
    *z = 0.0f;
  } else if (*y <= -kGimbalLockPitchXYZr) {
    *x = -std::atan2(m[0][1], m[1][1]);
    *z = 0.0f;
  } else {
    *x = std::atan2(-m[2][1], m[2][2]);
    *z = std::atan2(-m[1][0], m[0][0]);
  }
}

}  // namespace

void Euler::FromMatrix(const Matrix& matrix) {
  const auto& m = matrix.m;
  // cy is the cosine of y and is not negative, so y stays within -pi/2..pi/2.
  const float cy = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
  if (cy > kGimbalLockCosine) {
    x = FastAtan2(m[1][2], m[2][2]);
    y = FastAtan2(-m[0][2], cy);
    z = FastAtan2(m[0][1], m[0][0]);
  } else {
    x = FastAtan2(-m[2][1], m[1][1]);
    y = FastAtan2(-m[0][2], cy);
    z = 0.0f;
  }
  order = kEulerOrderDefault;
}

void Euler::FromQuaternion(const Quaternion& q) {
  Matrix m;
  m.FromQuaternion(q);
  FromMatrix(m);
}

void Matrix::ToEulerXYZr(float* x, float* y, float* z) const { DecomposeXYZr(*this, x, y, z); }

void MatrixToEuler(Euler* out, const Matrix& m, int32_t order) {
  if (order == kEulerOrderDefault) {
    out->FromMatrix(m);
  } else if (order == kEulerOrderXYZr) {
    DecomposeXYZr(m, &out->x, &out->y, &out->z);
  }
  out->order = order;
}

void MatrixToEulerXYZr(Euler* out, const Matrix& m) {
  DecomposeXYZr(m, &out->x, &out->y, &out->z);
  out->order = 0;
}

void QuaternionToEulerXYZr(Euler* out, const Quaternion& q) {
  Matrix m;
  m.FromQuaternion(q);
  MatrixToEulerXYZr(out, m);
}

void EulerToXYZr(Euler* out, const Euler& angles) {
  Matrix m;
  m.FromEuler(angles);
  MatrixToEulerXYZr(out, m);
}

void EulerToXYZrInPlace(Euler* angles) {
  const int32_t keptOrder = angles->order;
  // Passing the same object as input and output works because the matrix is built before the
  // angles are written. The call sets order to 0, so the old value is put back afterwards.
  EulerToXYZr(angles, *angles);
  angles->order = keptOrder;
}

void EulerFromXYZr(Euler* out, const Euler& angles) {
  Matrix m;
  MatrixFromEulerZYX(&m, angles);
  out->FromMatrix(m);
}

}  // namespace zyn
