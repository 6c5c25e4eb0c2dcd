#pragma once
// Component-wise vector expectations shared by the contact tests.

#include <gtest/gtest.h>

#include "engine/core/math/Vector.h"

namespace test {

inline void ExpectNear(const zyn::Vector3& v, const zyn::Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(v.x, expected.x, tolerance);
  EXPECT_NEAR(v.y, expected.y, tolerance);
  EXPECT_NEAR(v.z, expected.z, tolerance);
}

}  // namespace test
