/*
 * Checks how quaternions compose, convert to and from matrices, Euler angles and rotation vectors,
 * and interpolate. Since q and -q are the same rotation, many comparisons ignore the sign; where
 * components are compared directly, the sign itself is part of the result. Matrix and Euler
 * conversions are held against the matrix code, and the interpolation tests measure the angle
 * between successive results.
 */
#include "engine/core/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/core/math/MathTestSupport.h"

namespace zyn {
namespace {

using test::ExpectSameRotation;
using test::ExpectXyzNear;

// FromAxisAngle normalises its axis fast; exact unit quaternions keep the checks tight.
Quaternion UnitAxisAngle(const Vector3& axis, float angle) {
  Quaternion q = Quaternion::FromAxisAngle(axis, angle);
  q.Normalize();
  return q;
}

// The dot product of two unit quaternions is the cosine of half the angle between the rotations,
// hence the factor 2. The absolute value makes q and -q coincide, and SafeAcos absorbs a product
// rounded to just above 1.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
  const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * SafeAcos(d);
}

TEST(QuaternionTest, HamiltonProductComposesRotations) {
  const Quaternion qa = UnitAxisAngle(Vector3{0, 0, 1, 0}, 0.9f);
  const Quaternion qb = Quaternion::FromAxisAngle(Vector3{1, 0, 0, 0}, -0.4f);
  Quaternion product;
  QuaternionMultiply(&product, qa, qb);
  const Vector3 v{0.3f, -2.0f, 1.5f, 0};
  // q v q* with q = a * b rotates by b first, then by a.
  ExpectXyzNear(QuaternionRotate(qa, QuaternionRotate(qb, v)), QuaternionRotate(product, v), 1e-5f);
  Quaternion inPlace = qa;
  inPlace.MulAssign(qb);
  // Zero tolerance: multiplying in place must use the same operand order, a * b, and round the
  // same way as the free function.
  ExpectSameRotation(product, inPlace, 0.0f);
  float unaligned[5];
  QuaternionMultiplyUnaligned(unaligned + 1, qa, qb);
  EXPECT_EQ(unaligned[4], product.w);

  Quaternion conjugate, inverse, scaled{0.0f, 0.0f, 2.0f, 0.0f};
  QuaternionConjugate(&conjugate, qa);
  QuaternionInverse(&inverse, qa);
  ExpectSameRotation(conjugate, inverse, 1e-6f);
  // A quaternion that is not of unit length shows the difference from the conjugate: the inverse
  // divides by the squared length, so z is -2 / 4 = -0.5 rather than -2.
  QuaternionInverse(&inverse, scaled);
  EXPECT_FLOAT_EQ(inverse.z, -0.5f);
}

TEST(QuaternionTest, FromMatrixTakesEachOfItsFourBranches) {
  // One rotation per branch: positive trace, then the largest diagonal element m00, m11, m22.
  const Quaternion cases[] = {
      UnitAxisAngle(Vector3{0.2f, 0.3f, 0.9f, 0}, 0.6f),
      UnitAxisAngle(Vector3{1, 0.1f, 0.05f, 0}, 3.0f),
      UnitAxisAngle(Vector3{0.1f, 1, 0.05f, 0}, 2.9f),
      UnitAxisAngle(Vector3{0.05f, 0.1f, 1, 0}, 3.1f),
  };
  // The trace of a rotation is 1 + 2 cos(angle): about 2.65 for 0.6 radians but -0.98 for 3.0. The
  // three large angles therefore leave the trace branch, and the longest axis component decides
  // which diagonal element is largest. Both conversion functions must agree with the source.
  for (const Quaternion& q : cases) {
    Matrix m;
    m.FromQuaternion(q);
    Quaternion back;
    back.FromMatrix(m);
    ExpectSameRotation(q, back, 2e-6f);
    QuaternionFromMatrix(&back, m);
    ExpectSameRotation(q, back, 2e-6f);
  }
}

TEST(QuaternionTest, FromEulerMatchesTheDefaultOrderMatrix) {
  const Euler angles{0.4f, -1.1f, 2.5f, 0};
  Quaternion q;
  q.FromEuler(angles);
  Matrix expected, actual;
  expected.FromEuler(angles);
  actual.FromQuaternion(q);
  test::ExpectMatrixNear(expected, actual, 2e-6f);
  Quaternion free;
  QuaternionFromEuler(&free, angles);
  ExpectSameRotation(q, free, 0.0f);
}

TEST(QuaternionTest, SlerpHitsItsEndsAndMovesAtConstantSpeed) {
  const Quaternion a = UnitAxisAngle(Vector3{0, 0, 1, 0}, 0.2f);
  Quaternion b = UnitAxisAngle(Vector3{1, 1, 0, 0}, 2.0f);
  b = Quaternion{-b.x, -b.y, -b.z, -b.w};  // the longer arc's sign: slerp must flip it
  Quaternion result;
  QuaternionSlerp(&result, a, b, 0.0f);
  ExpectSameRotation(a, result, 1e-6f);
  // a has w = cos(0.1), and the start keeps that sign, so it is b that gets flipped to reach the
  // shorter arc.
  EXPECT_GT(result.w, 0.0f);
  QuaternionSlerp(&result, a, b, 1.0f);
  ExpectSameRotation(b, result, 1e-6f);

  // The whole turn is about 2.006 radians, so each of the ten steps should cover about 0.2006. A
  // plain linear blend, even renormalised, would move faster in the middle and fail this check.
  const float total = AngleBetween(a, b);
  Quaternion previous = a;
  for (int i = 1; i <= 10; ++i) {
    QuaternionSlerp(&result, a, b, i / 10.0f);
    EXPECT_NEAR(result.x * result.x + result.y * result.y + result.z * result.z + result.w * result.w, 1.0f, 1e-6f);
    EXPECT_NEAR(AngleBetween(previous, result), total / 10.0f, 1e-4f) << i;
    previous = result;
  }

  // Equal ends leave an arc of zero length, where slerp's division by a sine would break down. The
  // input must come back unchanged.
  QuaternionSlerp(&result, b, b, 0.3f);
  EXPECT_TRUE(result.x == b.x && result.w == b.w);
  // Close enough for the linear blend.
  const Quaternion nearlyA = UnitAxisAngle(Vector3{0, 0, 1, 0}, 0.204f);
  // The two rotations differ by only 0.004 radians, and halfway between angles of 0.2 and 0.204
  // lies 0.202.
  QuaternionSlerp(&result, a, nearlyA, 0.5f);
  ExpectSameRotation(UnitAxisAngle(Vector3{0, 0, 1, 0}, 0.202f), result, 1e-6f);
  float unaligned[5];
  QuaternionSlerpUnaligned(unaligned + 1, a, b, 0.5f);
  QuaternionSlerp(&result, a, b, 0.5f);
  EXPECT_EQ(unaligned[1], result.x);
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheGivenAngle) {
  const Quaternion a{0, 0, 0, 1};
  const Quaternion b = UnitAxisAngle(Vector3{0, 1, 0, 0}, 1.0f);  // 0.5 apart in quaternion space
  Quaternion result;
  // The step is measured in quaternion space, where distances are half the rotation angle. A step
  // of 0.1 gives w = cos(0.1), which is a turn of 0.2 radians.
  QuaternionRotateTowards(&result, a, b, 0.1f);
  EXPECT_NEAR(std::acos(result.w), 0.1f, 1e-5f);
  // 0.6 exceeds the distance of 0.5, so the result is the target itself, with no overshoot and no
  // rounding.
  QuaternionRotateTowards(&result, a, b, 0.6f);
  EXPECT_TRUE(result.y == b.y && result.w == b.w);
  const Quaternion flipped{-b.x, -b.y, -b.z, -b.w};
  // For the negated target the result has the sign of b, the one nearer to a, rather than the sign
  // that was passed in.
  QuaternionRotateTowards(&result, a, flipped, 0.6f);
  EXPECT_TRUE(result.y == b.y && result.w == b.w);
}

TEST(QuaternionTest, ShortestArcBetweenDirections) {
  struct Case {
    Vector3 from, to;
  } cases[] = {
      {{1, 0, 0, 0}, {0, 1, 0, 0}},
      {{2, 1, -1, 0}, {-0.5f, 3, 1, 0}},
      {{0, 0, 4, 0}, {0, 0.1f, 1, 0}},
  };
  for (const Case& c : cases) {
    Quaternion q;
    q.FromTwoVectors(c.from, c.to);
    // The inputs have different lengths, for example sqrt(6) and sqrt(10.25) in the second case. A
    // rotation keeps the length, so both sides are normalised before only their directions are
    // compared.
    Vector3 expected = c.to;
    expected.NormalizeOrZero();
    Vector3 turned = QuaternionRotate(q, c.from);
    turned.NormalizeOrZero();
    ExpectXyzNear(expected, turned, 2e-3f);
  }
  // Opposite directions: a half turn about an axis perpendicular to the start.
  const Vector3 opposites[] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0.3f, 0.9f, 0.3f, 0}};
  // Opposite vectors have a zero cross product, which gives no axis to turn about, so one has to
  // be chosen. The test accepts whichever perpendicular axis comes out.
  for (const Vector3& p : opposites) {
    Quaternion q;
    q.FromTwoVectors(p, Vector3{-p.x, -p.y, -p.z, 0});
    EXPECT_NEAR(q.w, 0.0f, 1e-6f);
    EXPECT_NEAR(q.x * p.x + q.y * p.y + q.z * p.z, 0.0f, 1e-6f);
    ExpectXyzNear(Vector3{-p.x, -p.y, -p.z, 0}, QuaternionRotate(q, p), 1e-5f);
  }
  // A zero vector has no direction to turn from; the answer is the identity rather than NaN.
  Quaternion identity;
  identity.FromTwoVectors(Vector3{0, 0, 0, 0}, Vector3{1, 0, 0, 0});
  EXPECT_TRUE(identity.x == 0 && identity.w == 1);
}

TEST(QuaternionTest, RotationVectorsAndAxisAngleRoundTrip) {
  const Vector3 rotation{0.3f, -0.6f, 1.2f, 0};
  Quaternion q;
  q.FromRotationVector(rotation);
  ExpectXyzNear(rotation, QuaternionToRotationVector(q), 1e-5f);
  // The negated quaternion must give the same short vector, about 1.375 radians long, and not the
  // long way round of 2 pi minus that.
  ExpectXyzNear(rotation, QuaternionToRotationVector(Quaternion{-q.x, -q.y, -q.z, -q.w}), 1e-5f);
  ExpectXyzNear(Vector3{0, 0, 0, 0}, QuaternionToRotationVector(Quaternion{0, 0, 0, 1}), 0.0f);
  q.FromRotationVector(Vector3{0, 0, 0, 0});
  EXPECT_TRUE(q.x == 0 && q.w == 1);

  Vector3 axis;
  float angle;
  // The axis of length 2 must come back with length 1. Its tolerance is wider than the angle's
  // because FromAxisAngle normalises the axis only approximately.
  Quaternion::FromAxisAngle(Vector3{0, 0, 2, 0}, 1.0f).ToAxisAngle(&axis, &angle);
  EXPECT_NEAR(angle, 1.0f, 1e-6f);
  EXPECT_NEAR(axis.z, 1.0f, 2e-3f);
  // The identity has no axis of its own, so a zero axis and a zero angle are returned, including
  // the w lane.
  Quaternion{0, 0, 0, 1}.ToAxisAngle(&axis, &angle);
  EXPECT_TRUE(angle == 0 && axis.x == 0 && axis.z == 0 && axis.w == 0);
}

TEST(QuaternionTest, AZeroAxisGivesTheIdentityAtAnyAngle) {
  for (const float angle : {0.0f, 0.7f}) {
    // At 0.7 radians, using the zero axis as it is would leave w = cos(0.35), about 0.94, which is
    // not a unit quaternion. Hence w must be exactly 1.
    const Quaternion q = Quaternion::FromAxisAngle(Vector3{0, 0, 0, 0}, angle);
    EXPECT_TRUE(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1) << "angle " << angle;
  }
}

}  // namespace
}  // namespace zyn
