#pragma once
// Shared checks and builders for the math tests.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn::test {

/// Relative error bound of the processor's reciprocal-square-root estimate (1.5 * 2^-12).
inline constexpr float kFastRsqrtTolerance = 1.5f / 4096.0f;

inline void ExpectXyzNear(const Vector3& expected, const Vector3& actual, float tolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

inline void ExpectMatrixNear(const Matrix& expected, const Matrix& actual, float tolerance) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tolerance) << "element " << i << j;
}

/// Same rotation: q and -q are equal rotations.
inline void ExpectSameRotation(const Quaternion& expected, const Quaternion& actual, float tolerance) {
  const float sign = expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w < 0.0f
                         ? -1.0f
                         : 1.0f;
  EXPECT_NEAR(expected.x, sign * actual.x, tolerance);
  EXPECT_NEAR(expected.y, sign * actual.y, tolerance);
  EXPECT_NEAR(expected.z, sign * actual.z, tolerance);
  EXPECT_NEAR(expected.w, sign * actual.w, tolerance);
}

/// A deterministic source of values for property tests.
class MathRandom {
 public:
  explicit MathRandom(uint32_t seed) : engine_(seed) {}
  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); }
  Quaternion UnitQuaternion() {
    Quaternion q{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
    q.Normalize();
    return q;
  }
  Vector3 Point(float extent) { return Vector3{Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent), 0.0f}; }
  /// A rotation, scale and translation: well conditioned and invertible.
  Matrix Transform() {
    Matrix m;
    m.FromQuaternionTranslation(UnitQuaternion(), Point(50.0f));
    m.ScaleRows(Uniform(0.5f, 2.0f), Uniform(0.5f, 2.0f), Uniform(0.5f, 2.0f));
    return m;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace zyn::test
