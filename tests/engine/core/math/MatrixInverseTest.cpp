/*
 * Checks the 4 x 4 inverses in two ways: the general one by multiplying back to the identity, and
 * the rigid, affine, rotation-only and no-scale ones against a reference inverse of a suitable
 * matrix. Random inputs come from MathRandom with a fixed seed per test, so a failing case comes
 * back on the next run.
 */
#include "engine/core/math/MatrixInverse.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/math/Quaternion.h"
#include "tests/engine/core/math/MathTestSupport.h"

namespace zyn {
namespace {

using test::ExpectMatrixNear;

Matrix Identity() {
  Matrix m;
  m.SetIdentity();
  return m;
}

TEST(MatrixInverseTest, GeneralInverseTimesTheMatrixIsTheIdentity) {
  test::MathRandom random(11);
  for (int i = 0; i < 50; ++i) {
    Matrix m;
    for (auto& row : m.m)
      for (float& element : row) element = random.Uniform(-4.0f, 4.0f);
    Matrix inverse, product;
    ASSERT_TRUE(MatrixInverse(&inverse, m));
    MatrixMultiply(&product, inverse, m);
    ExpectMatrixNear(Identity(), product, 5e-4f);
    MatrixMultiply(&product, m, inverse);
    ExpectMatrixNear(Identity(), product, 5e-4f);
  }
  Matrix inverse;
  ASSERT_TRUE(MatrixInverse(&inverse, Identity()));
  EXPECT_TRUE(inverse.IsIdentity());
  // The same matrix is inverted into a separate output and then onto itself. Equals is exact, so
  // writing over the input must not change a single element.
  Matrix aliased = random.Transform();
  const Matrix original = aliased;
  ASSERT_TRUE(MatrixInverse(&inverse, original));
  ASSERT_TRUE(MatrixInverse(&aliased, aliased));
  EXPECT_TRUE(aliased.Equals(inverse));
}

TEST(MatrixInverseTest, SingularMatricesAreReportedAndGiveTheIdentity) {
  Matrix repeatedRow = Identity();
  repeatedRow.m[1][0] = 1.0f;
  repeatedRow.m[1][1] = 0.0f;  // row 1 = row 0
  Matrix zero{};
  Matrix nonFinite = Identity();
  nonFinite.m[2][2] = std::numeric_limits<float>::infinity();
  Matrix noThirdAxis = Identity();
  noThirdAxis.m[2][2] = 0.0f;
  const Matrix* cases[] = {&repeatedRow, &zero, &nonFinite};
  for (const Matrix* m : cases) {
    // out starts as a copy of the singular input, so finding the identity afterwards proves that
    // the failed call wrote it.
    Matrix out = *m;
    EXPECT_FALSE(MatrixInverse(&out, *m));
    EXPECT_TRUE(out.IsIdentity());
  }
  Matrix out;
  EXPECT_FALSE(MatrixInverseAffine(&out, noThirdAxis));
  EXPECT_FALSE(MatrixInverseRotation(&out, noThirdAxis));
  EXPECT_TRUE(out.IsFinite());
}

TEST(MatrixInverseTest, RigidInverseMapsTheTranslationBackToTheOrigin) {
  test::MathRandom random(12);
  for (int i = 0; i < 10; ++i) {
    Matrix rigid;
    const Vector3 t = random.Point(100.0f);
    rigid.FromQuaternionTranslation(random.UnitQuaternion(), t);
    Matrix inverse;
    MatrixOrthoInverse(&inverse, rigid);
    // t is where the rigid transform puts the origin, so its inverse must take t back to zero.
    test::ExpectXyzNear(Vector3{0, 0, 0, 0}, TransformPoint(Vector3{t.x, t.y, t.z, 1}, inverse), 1e-4f);
    Matrix general;
    ASSERT_TRUE(MatrixInverse(&general, rigid));
    ExpectMatrixNear(general, inverse, 1e-4f);
    EXPECT_TRUE(inverse.m[0][3] == 0 && inverse.m[3][3] == 1);
  }
}

TEST(MatrixInverseTest, PartialInversesUseOnlyTheirPart) {
  test::MathRandom random(13);
  Matrix m = random.Transform();
  m.m[0][3] = 0.5f;  // stray w lanes are ignored by both
  m.m[3][3] = 3.0f;
  // The general inverse reads the w lanes too, so the reference needs a copy with the affine
  // values 0 and 1 in them.
  Matrix clean = m;
  clean.m[0][3] = 0.0f;
  clean.m[3][3] = 1.0f;

  Matrix affine, expected;
  ASSERT_TRUE(MatrixInverseAffine(&affine, m));
  ASSERT_TRUE(MatrixInverse(&expected, clean));
  ExpectMatrixNear(expected, affine, 1e-5f);

  Matrix rotationOnly = clean;
  rotationOnly.SetTranslation(Vector3{0, 0, 0, 0});
  Matrix rotationInverse;
  ASSERT_TRUE(MatrixInverseRotation(&rotationInverse, m));
  ASSERT_TRUE(MatrixInverse(&expected, rotationOnly));
  ExpectMatrixNear(expected, rotationInverse, 1e-5f);

  Matrix transposed;
  MatrixTranspose3x3(&transposed, m);
  EXPECT_TRUE(transposed.m[0][1] == m.m[1][0] && transposed.m[3][0] == 0 && transposed.m[0][3] == 0 &&
              transposed.m[3][3] == 1);
}

TEST(MatrixInverseTest, NoScaleInverseDropsAUniformScale) {
  Quaternion q{0.1f, -0.3f, 0.5f, 0.8f};
  q.Normalize();
  Matrix rigid;
  rigid.FromQuaternionTranslation(q, Vector3{4, -5, 6, 0});
  Matrix scale;
  scale.BuildScale(2.5f, 2.5f, 2.5f);
  Matrix scaled;
  // The scale reaches the translation as well, making it (10, -12.5, 15). A full inverse would
  // divide it by 2.5 again, so its translation already equals the rigid one and only the rotation
  // rows differ.
  MatrixMultiply(&scaled, scale, rigid);  // rigid first, then the scale
  Matrix noScale, expected;
  MatrixInverseNoScale(&noScale, scaled);
  MatrixOrthoInverse(&expected, rigid);
  ExpectMatrixNear(expected, noScale, 1e-5f);
}

}  // namespace
}  // namespace zyn
