/*
 * Checks the matrix arithmetic that moves an attached instance's whole pose until its own segment
 * meets a target, along with the test for segments that already coincide and the dropping of
 * chosen parent rotation axes. Matrices are built from Euler angles plus a translation. Moved
 * results are compared within a tolerance, while results that must not change are compared bit for
 * bit, so even a recomputed but nearly equal matrix fails.
 */
#include "engine/instance/hierarchy/AttachmentCorrection.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/math/Euler.h"
#include "engine/core/math/MatrixInverse.h"

namespace zyn {
namespace {

constexpr float kAttachTestTolerance = 1e-4f;

// Rotation is set first and the translation then goes into row 3, which is the row the tolerance
// tests nudge.
Matrix RotatedAt(float x, float y, float z, float tx, float ty, float tz) {
  Matrix m;
  MatrixFromEulerZYX(&m, Euler{x, y, z, kEulerOrderXYZr});
  m.SetTranslation(Vector3{tx, ty, tz, 1.0f});
  return m;
}

void ExpectNear(const Matrix& a, const Matrix& b) {
  for (int row = 0; row < 4; ++row) {
    for (int lane = 0; lane < 4; ++lane) EXPECT_NEAR(a.m[row][lane], b.m[row][lane], kAttachTestTolerance) << row << lane;
  }
}

// Stricter than comparing floats: 0.0f and -0.0f count as different here.
bool SameBits(const Matrix* a, const Matrix* b, uint32_t count) { return std::memcmp(a, b, sizeof(Matrix) * count) == 0; }

TEST(AttachmentCorrectionTest, OwnSegmentLandsOnTargetAndThePoseMovesRigidly) {
  Matrix pose[3] = {RotatedAt(0, 0, 0, 0, 0, 0), RotatedAt(0.2f, 0.4f, -0.3f, 1, 2, 3), RotatedAt(0.1f, 0, 0, -1, 0, 5)};
  Matrix before[3] = {pose[0], pose[1], pose[2]};
  const Matrix target = RotatedAt(-0.5f, 1.0f, 0.25f, 10, -4, 2);
  // A copy, because pose[1] is rewritten in place and a pointer into the array would change during
  // the correction.
  const Matrix own = pose[1];
  ASSERT_TRUE(ApplyAttachmentCorrection(pose, 3, &own, target));
  ExpectNear(pose[1], target);
  // Bone 2 keeps its placement relative to bone 0.
  Matrix inverse0Before, inverse0After, relativeBefore, relativeAfter;
  // Multiplying bone 2 by the inverse of bone 0 gives its placement seen from bone 0. If both
  // bones moved by the same rigid transform, that transform cancels out and the two products
  // agree.
  MatrixOrthoInverse(&inverse0Before, before[0]);
  MatrixOrthoInverse(&inverse0After, pose[0]);
  MatrixMultiply(&relativeBefore, before[2], inverse0Before);
  MatrixMultiply(&relativeAfter, pose[2], inverse0After);
  ExpectNear(relativeAfter, relativeBefore);
}

TEST(AttachmentCorrectionTest, PoseStaysBitForBitWhenNothingCanOrNeedsToMove) {
  const Matrix target = RotatedAt(0.3f, 0, 0, 5, 5, 5);
  Matrix nearTarget = target;
  nearTarget.m[3][0] += 0.009f;  // squared 0.000081: within the translation tolerance
  nearTarget.m[0][1] += 0.0007f;  // squared 0.00000049: within the rotation tolerance
  // An all-zero matrix has no inverse, so no correction can be formed from it.
  Matrix singular = {};
  struct Case {
    const char* name;
    const Matrix* own;
  };
  const Case cases[] = {{"coinciding", &nearTarget}, {"no own segment", nullptr}, {"singular own", &singular}};
  for (const Case& c : cases) {
    Matrix pose[2] = {RotatedAt(0, 0, 0, 1, 1, 1), RotatedAt(1, 0, 0, 2, 2, 2)};
    const Matrix before[2] = {pose[0], pose[1]};
    EXPECT_FALSE(ApplyAttachmentCorrection(pose, 2, c.own, target)) << c.name;
    EXPECT_TRUE(SameBits(pose, before, 2)) << c.name;
  }
}

TEST(AttachmentCorrectionTest, ToleranceEdgesDecideTheChangeTest) {
  const Matrix target = RotatedAt(0, 0, 0, 0, 0, 0);
  Matrix moved = target;
  // Together with the 0.000081 accepted above, this places the limit on the squared translation
  // difference between 0.000081 and 0.000121.
  moved.m[3][2] = 0.011f;  // squared 0.000121
  EXPECT_FALSE(SegmentsCoincide(moved, target));
  Matrix turned = target;
  // Likewise for rotation: 0.00000049 is accepted above and 0.000001 is refused here, a far
  // tighter limit than for translation.
  turned.m[1][0] = 0.001f;  // squared 0.000001
  EXPECT_FALSE(SegmentsCoincide(turned, target));
  EXPECT_TRUE(SegmentsCoincide(target, target));
}

TEST(AttachmentCorrectionTest, DropFlagsZeroTheChosenAxesAndKeepTheTranslation) {
  struct Case {
    uint8_t flags;
    Euler kept;
  };
  // Starting from angles 0.3, 0.5, 0.7, dropping X and Z leaves 0, 0.5, 0, and dropping only Y
  // leaves 0.3, 0, 0.7.
  const Case cases[] = {
      {kAttachDropRotationX | kAttachDropRotationZ, {0.0f, 0.5f, 0.0f, kEulerOrderXYZr}},
      {kAttachDropRotationY, {0.3f, 0.0f, 0.7f, kEulerOrderXYZr}},
      {kAttachDropRotationX | kAttachDropRotationY | kAttachDropRotationZ, {0.0f, 0.0f, 0.0f, kEulerOrderXYZr}},
  };
  for (const Case& c : cases) {
    Matrix target = RotatedAt(0.3f, 0.5f, 0.7f, 4, 5, 6);
    DropParentRotationAxes(&target, c.flags);
    const Matrix expected = RotatedAt(c.kept.x, c.kept.y, c.kept.z, 4, 5, 6);
    ExpectNear(target, expected);
  }
  Matrix untouched = RotatedAt(0.3f, 0.5f, 0.7f, 4, 5, 6);
  const Matrix original = untouched;
  // This flag drops no axis, so the matrix must be left alone; taking it apart into angles and
  // rebuilding it could change low bits.
  DropParentRotationAxes(&untouched, kAttachApplyOffset);
  EXPECT_TRUE(SameBits(&untouched, &original, 1));
}

}  // namespace
}  // namespace zyn
