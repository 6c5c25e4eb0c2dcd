/*
 * Checks conversions between Euler angles, matrices and quaternions in two rotation orders. Away
 * from gimbal lock the angles themselves must return after a conversion there and back, while at
 * the lock the rebuilt matrix is compared instead. The order field is checked as well, since the
 * functions differ in what they store there.
 */
#include "engine/core/math/Euler.h"

#include <gtest/gtest.h>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/core/math/MathTestSupport.h"

namespace zyn {
namespace {

void ExpectAnglesNear(const Euler& expected, const Euler& actual, float tolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// In these rows y stays inside -pi/2..pi/2, and x and z inside -pi..pi. Outside those ranges the
// same rotation comes back as another triple, and comparing the angles would fail.
const Euler kAngles[] = {
    {0.3f, -0.8f, 2.1f, 0}, {-2.9f, 1.2f, -0.4f, 0}, {1.0f, 0.0f, 3.0f, 0}, {0.0f, -1.5f, 0.0f, 0}, {2.5f, 0.7f, -3.0f, 0},
};

TEST(EulerTest, DefaultOrderRoundTripsThroughTheMatrix) {
  for (const Euler& angles : kAngles) {
    Matrix m;
    m.FromEuler(angles);
    Euler back;
    back.FromMatrix(m);
    ExpectAnglesNear(angles, back, 2e-5f);
    EXPECT_EQ(back.order, kEulerOrderDefault);
    Quaternion q;
    q.FromEuler(angles);
    back.FromQuaternion(q);
    ExpectAnglesNear(angles, back, 2e-5f);
    MatrixToEuler(&back, m, kEulerOrderDefault);
    ExpectAnglesNear(angles, back, 2e-5f);
  }
}

TEST(EulerTest, DefaultOrderGimbalLockPutsTheWholeTurnInX) {
  const Euler locked{0.5f, kHalfPi, 0.25f, 0};
  Matrix m;
  m.FromEuler(locked);  // cos(y) is about 4e-8: below the lock threshold
  Euler back;
  back.FromMatrix(m);
  // With y at pi/2, x and z turn about the same axis, so only their combination is fixed and the
  // original pair cannot be recovered.
  EXPECT_EQ(back.z, 0.0f);
  EXPECT_NEAR(back.y, kHalfPi, 1e-6f);
  Matrix rebuilt;
  rebuilt.FromEuler(back);
  test::ExpectMatrixNear(m, rebuilt, 1e-5f);
}

TEST(EulerTest, XYZrOrderRoundTripsThroughTheMatrix) {
  for (const Euler& angles : kAngles) {
    Matrix m;
    MatrixFromEulerZYX(&m, angles);
    Euler back;
    MatrixToEuler(&back, m, kEulerOrderXYZr);
    ExpectAnglesNear(angles, back, 2e-5f);
    EXPECT_EQ(back.order, kEulerOrderXYZr);
    MatrixToEulerXYZr(&back, m);
    EXPECT_EQ(back.order, 0);
    float x, y, z;
    m.ToEulerXYZr(&x, &y, &z);
    EXPECT_TRUE(x == back.x && y == back.y && z == back.z);
    Quaternion q;
    q.FromMatrix(m);
    QuaternionToEulerXYZr(&back, q);
    ExpectAnglesNear(angles, back, 2e-5f);
  }
  Euler untouched{1, 2, 3, 0};
  // 5 is no known order: the angles stay as they were, but the order field still takes the 5.
  MatrixToEuler(&untouched, Matrix{}, 5);
  EXPECT_TRUE(untouched.x == 1 && untouched.order == 5);
}

TEST(EulerTest, XYZrGimbalLockKeepsTheTurnInX) {
  for (float y : {kHalfPi, -kHalfPi}) {
    Matrix m;
    MatrixFromEulerZYX(&m, Euler{0.4f, y, 0.0f, 0});
    Euler back;
    MatrixToEulerXYZr(&back, m);
    EXPECT_EQ(back.z, 0.0f);
    Matrix rebuilt;
    MatrixFromEulerZYX(&rebuilt, back);
    test::ExpectMatrixNear(m, rebuilt, 1e-5f);
  }
}

TEST(EulerTest, ConversionsBetweenTheOrdersRoundTrip) {
  for (const Euler& angles : kAngles) {
    Euler xyzr;
    EulerToXYZr(&xyzr, angles);
    EXPECT_EQ(xyzr.order, 0);
    Matrix fromDefault, fromXYZr;
    fromDefault.FromEuler(angles);
    MatrixFromEulerZYX(&fromXYZr, xyzr);
    test::ExpectMatrixNear(fromDefault, fromXYZr, 2e-5f);
    Euler back;
    EulerFromXYZr(&back, xyzr);
    ExpectAnglesNear(angles, back, 5e-5f);

    // The in-place form keeps the caller's order, 7 here, where EulerToXYZr stores 0.
    Euler inPlace = angles;
    inPlace.order = 7;
    EulerToXYZrInPlace(&inPlace);
    EXPECT_EQ(inPlace.order, 7);
    EXPECT_EQ(inPlace.x, xyzr.x);
  }
}

}  // namespace
}  // namespace zyn
