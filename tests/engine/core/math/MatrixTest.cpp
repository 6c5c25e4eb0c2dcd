/*
 * Pins down the conventions of the 4 x 4 matrix and checks its builders against them. Points are
 * row vectors, the translation is in row 3, and MatrixMultiply(out, a, b) applies b first and then
 * a. Later tests lean on that order when they rebuild axis rotations and Euler matrices from
 * products. Results that floats can hold exactly are compared exactly, others within a tolerance.
 */
#include "engine/core/math/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/core/math/MathTestSupport.h"

namespace zyn {
namespace {

using test::ExpectMatrixNear;
using test::ExpectXyzNear;

Matrix Translation(float x, float y, float z) {
  Matrix m;
  m.BuildTranslation(Vector3{x, y, z, 0});
  return m;
}

// RotateZ adds its turn to what the matrix already holds, so it has to start from the identity. It
// takes the sine before the cosine, and a positive angle turns +X towards +Y.
Matrix RotationZ(float angle) {
  Matrix m;
  m.SetIdentity();
  m.RotateZ(std::sin(angle), std::cos(angle));
  return m;
}

TEST(MatrixTest, PointsAreRowVectorsAndTheSecondOperandAppliesFirst) {
  const Matrix turn = RotationZ(kHalfPi);
  const Matrix move = Translation(10, 0, 0);
  // out = turn applied after move: the point moves first, then turns about the origin.
  Matrix moveThenTurn;
  MatrixMultiply(&moveThenTurn, turn, move);
  // (1, 0, 0) moves to (11, 0, 0) and then turns to (0, 11, 0). In the opposite order it turns to
  // (0, 1, 0) and then moves to (10, 1, 0).
  ExpectXyzNear(Vector3{0, 11, 0, 0}, TransformPoint(Vector3{1, 0, 0, 1}, moveThenTurn), 1e-5f);
  // This call overwrites moveThenTurn with the opposite order. The direction check that follows
  // still holds, because the rotation part is the same in both orders.
  ExpectXyzNear(Vector3{10, 1, 0, 0}, TransformPoint(Vector3{1, 0, 0, 1}, *MatrixMultiplyOut(&moveThenTurn, move, turn)), 1e-5f);
  // Directions ignore the translation row.
  ExpectXyzNear(Vector3{0, 1, 0, 0}, TransformVector(Vector3{1, 0, 0, 0}, moveThenTurn), 1e-6f);
  // Starting one float in puts the output off a 16-byte boundary whenever the array itself lies on
  // one. The result fills elements 1 to 4, with w last.
  float unaligned[5];
  TransformPointUnaligned(unaligned + 1, Vector3{0, 0, 0, 1}, move);
  EXPECT_EQ(unaligned[1], 10.0f);
  EXPECT_EQ(unaligned[4], 1.0f);
}

TEST(MatrixTest, MultiplyMayWriteOverAnOperand) {
  test::MathRandom random(1);
  const Matrix a = random.Transform(), b = random.Transform();
  Matrix expected, inPlace = b;
  MatrixMultiply(&expected, a, b);
  // The output is also the second operand, so its old rows must still be available until the last
  // result that needs them.
  MatrixMultiply(&inPlace, a, inPlace);
  EXPECT_TRUE(expected.Equals(inPlace));

  Matrix product3x3;
  // Both inputs have a w column of 0, 0, 0, 1, so the upper 3 x 3 of the full product depends on
  // their 3 x 3 parts alone and can serve as the reference. The translation must come out as zero.
  MatrixMultiply3x3(&product3x3, a, b);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(product3x3.m[i][j], expected.m[i][j], 1e-4f);
    EXPECT_EQ(product3x3.m[i][3], 0.0f);
  }
  EXPECT_TRUE(product3x3.m[3][0] == 0 && product3x3.m[3][3] == 1);
}

TEST(MatrixTest, AxisRotationsPostMultiply) {
  const float s = std::sin(0.7f), c = std::cos(0.7f);
  Matrix rx, ry, rz;
  // Each axis matrix is spelled out by rows to fix the signs: a row is the image of that axis, so
  // rz sends +X to (c, s, 0).
  rx.SetRows(Vector4{1, 0, 0, 0}, Vector4{0, c, s, 0}, Vector4{0, -s, c, 0}, Vector4{0, 0, 0, 1});
  ry.SetRows(Vector4{c, 0, -s, 0}, Vector4{0, 1, 0, 0}, Vector4{s, 0, c, 0}, Vector4{0, 0, 0, 1});
  rz.SetRows(Vector4{c, s, 0, 0}, Vector4{-s, c, 0, 0}, Vector4{0, 0, 1, 0}, Vector4{0, 0, 0, 1});
  test::MathRandom random(2);
  const Matrix start = random.Transform();
  struct Case {
    void (Matrix::*rotate)(float, float);
    const Matrix* axis;
  } cases[] = {{&Matrix::RotateX, &rx}, {&Matrix::RotateY, &ry}, {&Matrix::RotateZ, &rz}};
  for (const Case& k : cases) {
    Matrix rotated = start, expected;
    (rotated.*k.rotate)(s, c);
    MatrixMultiply(&expected, *k.axis, start);  // start first, then the axis rotation
    ExpectMatrixNear(expected, rotated, 1e-4f);
  }
}

TEST(MatrixTest, DefaultOrderEulerMatrixIsRxThenRyThenRz) {
  const Euler angles{0.3f, -0.8f, 2.1f, 0};
  Matrix closedForm, product;
  closedForm.FromEuler(angles);
  product.SetIdentity();
  product.RotateX(std::sin(angles.x), std::cos(angles.x));
  product.RotateY(std::sin(angles.y), std::cos(angles.y));
  product.RotateZ(std::sin(angles.z), std::cos(angles.z));
  ExpectMatrixNear(product, closedForm, 1e-6f);

  Matrix zyx;
  MatrixFromEulerZYX(&zyx, angles);
  // The reverse order is built from the same three turns: rz is applied first, then ry, and rx
  // last.
  Matrix rz = RotationZ(angles.z), ry, rx;
  ry.SetIdentity();
  ry.RotateY(std::sin(angles.y), std::cos(angles.y));
  rx.SetIdentity();
  rx.RotateX(std::sin(angles.x), std::cos(angles.x));
  Matrix zy, zyxProduct;
  MatrixMultiply(&zy, ry, rz);
  MatrixMultiply(&zyxProduct, rx, zy);
  ExpectMatrixNear(zyxProduct, zyx, 1e-6f);

  // IsIdentity allows no tolerance, so zero angles must produce exact zeros and ones.
  Matrix zero;
  zero.FromEuler(Euler{0, 0, 0, 0});
  EXPECT_TRUE(zero.IsIdentity());
  MatrixFromEulerZYX(&zero, Euler{0, 0, 0, 0});
  EXPECT_TRUE(zero.IsIdentity());
}

TEST(MatrixTest, QuaternionRowsRotateLikeTheQuaternion) {
  test::MathRandom random(3);
  for (int i = 0; i < 20; ++i) {
    const Quaternion q = random.UnitQuaternion();
    const Vector3 v = random.Point(10.0f);
    const Vector3 t = random.Point(10.0f);
    Matrix m;
    m.FromQuaternionTranslation(q, t);
    // The rotation comes before the translation. The point is passed with w = 1 below so that the
    // translation row takes part.
    Vector3 expected = QuaternionRotate(q, v);
    expected += t;
    ExpectXyzNear(expected, TransformPoint(Vector3{v.x, v.y, v.z, 1}, m), 1e-4f);
    EXPECT_TRUE(m.m[0][3] == 0 && m.m[1][3] == 0 && m.m[2][3] == 0 && m.m[3][3] == 1);
  }
  Matrix axisAngle, viaQuaternion;
  // The axis has length 3 and must be normalised before use; the quaternion built from the unit
  // axis is the reference.
  axisAngle.FromAxisAngle(Vector3{0, 0, 3, 0}, kHalfPi);
  QuaternionToMatrix(&viaQuaternion, Quaternion::FromAxisAngle(Vector3{0, 0, 1, 0}, kHalfPi));
  ExpectMatrixNear(viaQuaternion, axisAngle, 1e-3f);
}

TEST(MatrixTest, RotationVectorMatchesAxisAngleOnBothSidesOfTheSeries) {
  for (float angle : {1e-3f, 0.1f, 0.5f, 0.53f, 1.0f, 3.0f}) {
    // 0.2304 + 0.36 + 0.4096 = 1, so multiplying by the angle gives a rotation vector whose length
    // is that angle.
    const Vector3 axis{0.48f, -0.6f, 0.64f, 0};  // unit length
    Matrix fromVector;
    fromVector.m[3][0] = 7.0f;  // translation lanes are left alone
    fromVector.FromRotationVector(Vector3{axis.x * angle, axis.y * angle, axis.z * angle, 0});
    Quaternion q;
    q.FromRotationVector(Vector3{axis.x * angle, axis.y * angle, axis.z * angle, 0});
    Matrix expected;
    expected.FromQuaternion(q);
    // Row 3 is left out here because its first lanes keep what they held before the call, as the 7
    // below confirms.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(fromVector.m[i][j], expected.m[i][j], 2e-6f) << angle;
    EXPECT_EQ(fromVector.m[3][0], 7.0f);
    EXPECT_EQ(fromVector.m[3][3], 1.0f);
  }
  // At this tiny angle the whole matrix becomes the identity, so the 7 is cleared. At 1e-3 above
  // it was kept: callers cannot count on the translation surviving every angle.
  Matrix tiny;
  tiny.m[3][0] = 7.0f;
  tiny.FromRotationVector(Vector3{1e-4f, 0, 0, 0});
  EXPECT_TRUE(tiny.IsIdentity());
}

TEST(MatrixTest, ComparisonsAreExactAndNaNNeverEqual) {
  Matrix a;
  a.SetIdentity();
  EXPECT_TRUE(a.IsIdentity());
  EXPECT_TRUE(a.IsFinite());
  Matrix b = a;
  b.m[2][1] = 1e-7f;
  EXPECT_TRUE(a.Differs(b));
  EXPECT_FALSE(b.IsIdentity());
  b.m[2][1] = std::numeric_limits<float>::quiet_NaN();
  // NaN compares unequal even to itself, so a matrix holding one does not equal itself.
  EXPECT_FALSE(b.Equals(b));
  EXPECT_FALSE(b.IsFinite());
  // Minus zero equals zero as a float although its bits differ, so the comparison goes by value
  // and not by bytes.
  b.m[2][1] = -0.0f;
  EXPECT_TRUE(b.Equals(a));
}

TEST(MatrixTest, BuildersAndElementWiseOperations) {
  Matrix m;
  // The 9 in each w lane must be ignored: the w column is always written as 0, 0, 0, 1.
  m.Build(Vector3{1, 2, 3, 9}, Vector3{4, 5, 6, 9}, Vector3{7, 8, 9, 9}, Vector3{10, 11, 12, 9});
  EXPECT_TRUE(m.m[0][3] == 0 && m.m[2][3] == 0 && m.m[3][3] == 1 && m.m[3][2] == 12);
  m.SetTranslation(Vector3{-1, -2, -3, 5});
  EXPECT_TRUE(m.m[3][0] == -1 && m.m[3][3] == 1);
  Matrix transposed;
  MatrixTranspose(&transposed, m);
  EXPECT_TRUE(transposed.m[0][1] == 4 && transposed.m[0][3] == -1 && transposed.m[3][0] == 0);
  // Columns include the translation row: (-1, -2, -3) becomes (-2, -6, -12), and the middle
  // element 5 becomes 15.
  m.ScaleColumns(2, 3, 4);
  EXPECT_TRUE(m.m[3][0] == -2 && m.m[3][2] == -12 && m.m[1][1] == 15);
  EXPECT_TRUE(m.m[0][3] == 0 && m.m[2][3] == 0 && m.m[3][3] == 1);  // the w column is no column scaled
  // Rows 0 to 2 are scaled and row 3 is not, so m[1][1] goes from 15 to 30 while the translation
  // stays at -2.
  m.ScaleRows(1, 2, 3);
  EXPECT_TRUE(m.m[1][1] == 30 && m.m[2][3] == 0 && m.m[3][0] == -2);
  // The factor may come before or after the matrix. Doubling a float is exact, as is adding it to
  // itself, so the sums can be compared with Equals.
  Matrix twice;
  MatrixScaleAll(&twice, 2.0f, m);
  Matrix sum = m;
  sum += m;
  EXPECT_TRUE(sum.Equals(twice));
  MatrixAdd(&sum, m, m);
  MatrixScaleAll(&twice, m, 2.0f);
  EXPECT_TRUE(sum.Equals(twice));
  Matrix scale;
  scale.BuildScale(2, 3, 4);
  ExpectXyzNear(Vector3{2, 3, 4, 0}, TransformPoint(Vector3{1, 1, 1, 1}, scale), 0.0f);
  Matrix axes;
  axes.SetAxes(Vector3{0, 1, 0, 5}, Vector3{-1, 0, 0, 5}, Vector3{0, 0, 1, 5});
  EXPECT_TRUE(axes.m[3][3] == 1 && axes.m[0][3] == 0);
  // The offset between the points is (0, 1, 0), which is the frame's own first axis, so in the
  // frame it reads (1, 0, 0).
  ExpectXyzNear(Vector3{1, 0, 0, 0}, DirectionInFrame(axes, Vector3{5, 5, 5, 0}, Vector3{5, 6, 5, 0}), 0.0f);
  Matrix copy;
  CopyMatrix(&copy, axes);
  EXPECT_TRUE(copy.Equals(axes));
}

TEST(MatrixTest, Determinant3x3IgnoresTranslationAndIsNegativeForAMirror) {
  Matrix m;
  m.BuildScale(2, 3, 4);
  m.SetTranslation(Vector3{50, -60, 70, 1});
  EXPECT_FLOAT_EQ(24.0f, MatrixDeterminant3x3(m));
  Matrix mirror;
  mirror.BuildScale(-1, 1, 1);
  EXPECT_FLOAT_EQ(-1.0f, MatrixDeterminant3x3(mirror));
  Matrix rotation;
  rotation.SetAxes(Vector3{0, 1, 0, 0}, Vector3{-1, 0, 0, 0}, Vector3{0, 0, 1, 0});
  EXPECT_FLOAT_EQ(1.0f, MatrixDeterminant3x3(rotation));
  Matrix flat;
  // Row 1 is twice row 0, so the three axes span only a plane and the volume is zero.
  flat.Build(Vector3{1, 2, 3, 0}, Vector3{2, 4, 6, 0}, Vector3{0, 0, 1, 0}, Vector3{0, 0, 0, 1});
  EXPECT_FLOAT_EQ(0.0f, MatrixDeterminant3x3(flat));
}

TEST(MatrixTest, PerspectiveMapsTheFrustumToClipSpace) {
  Matrix projection;
  // A 90 degree field of view gives 1 / tan(45 degrees) = 1 for y, and the aspect ratio 2 halves
  // that for x. The 1 at [2][3] copies the view depth into the clip w.
  BuildPerspectiveMatrix(&projection, kHalfPi, 2.0f, 1.0f, 101.0f);
  EXPECT_FLOAT_EQ(projection.m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(projection.m[1][1], 1.0f);
  EXPECT_EQ(projection.m[2][3], 1.0f);
  EXPECT_EQ(projection.m[3][3], 0.0f);
  for (float depth : {1.0f, 101.0f}) {
    // Dividing by w maps the near plane to 0 and the far plane to 1. At depth 101, z and w are
    // both 101; at depth 1, z is 0.
    const Vector3 clip = TransformPoint(Vector3{0, 0, depth, 1}, projection);
    EXPECT_NEAR(clip.z / clip.w, depth == 1.0f ? 0.0f : 1.0f, 1e-6f);
  }
}

}  // namespace
}  // namespace zyn
