#pragma once
// Euler angles in radians with their rotation order in the w lane.
//
//   zyn::Euler look = zyn::EulerFromDirection(aim);   // (pitch, 0, heading)
//   zyn::Matrix m;
//   m.FromEuler(look);
//   zyn::Euler back;
//   back.FromMatrix(m);
//
// Order 0 (the default) applies x about X, then y about Y, then z about Z, all about the fixed
// axes: Rx * Ry * Rz. Order 21 takes the same axes as rotating axes: Rz * Ry * Rx. The heading
// is the default-order z angle; heading h faces (sin h, -cos h, 0).

#include <cstdint>

namespace zyn {

struct Matrix;
struct Quaternion;

/// X, Y, Z about the fixed axes (Rx * Ry * Rz).
inline constexpr int32_t kEulerOrderDefault = 0;
/// X, Y, Z about rotating axes (Rz * Ry * Rx).
inline constexpr int32_t kEulerOrderXYZr = 21;

struct alignas(16) Euler {
  float x, y, z;
  int32_t order;

  /// Default-order angles of a matrix's rotation (FastAtan2); order = 0.
  void FromMatrix(const Matrix& m);
  /// FromMatrix of the quaternion's matrix.
  void FromQuaternion(const Quaternion& q);
};

static_assert(sizeof(Euler) == 16 && alignof(Euler) == 16);

/// Angles of m in the given order (0 or 21), the order stored in the w lane; other orders
/// write only the order.
void MatrixToEuler(Euler* out, const Matrix& m, int32_t order);
/// Order-21 angles of m, w = 0.
void MatrixToEulerXYZr(Euler* out, const Matrix& m);
/// Order-21 angles of a quaternion, w = 0.
void QuaternionToEulerXYZr(Euler* out, const Quaternion& q);
/// Default-order angles rewritten as order-21 angles, w = 0.
void EulerToXYZr(Euler* out, const Euler& angles);
/// Default-order angles rewritten in place as order-21 angles, w kept.
void EulerToXYZrInPlace(Euler* angles);
/// Order-21 angles rewritten as default-order angles.
void EulerFromXYZr(Euler* out, const Euler& angles);

}  // namespace zyn
