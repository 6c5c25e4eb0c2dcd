#include "game/ui/utilities/DirectionUtilities.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"

namespace zyn::test {
namespace {

constexpr float kTolerance = 1e-5f;

Vector3 Direction(float x, float y, float z = 0.0f) { return Vector3{x, y, z, 0.0f}; }

TEST(DirectionUtilitiesTest, TurnsAreClampedBetweenTheirBoundsAndKeepTheirSide) {
  const Vector3 east = Direction(1, 0);
  struct Case {
    Vector3 target;
    float minimum, maximum;
    float turn;  ///< the answer's heading from east
  };
  const float quarter = kHalfPi;
  const Case cases[] = {
      {Direction(0, 1), 0.1f, 0.5f, 0.5f},             // a quarter turn left, at most 0.5
      {Direction(0, -1), 0.1f, 0.5f, -0.5f},           // to the right: the sign kept
      {Direction(1, 0.01f), 0.1f, 0.5f, 0.1f},         // a tiny turn is raised to the least
      {Direction(0, 1), -0.2f, -2.0f, quarter},        // bounds by their size
      {Direction(1, 1, 5.0f), 0.0f, 2.0f, quarter / 2}  // the target flattened
  };
  for (const Case& c : cases) {
    Vector3 out;
    TurnDirectionTowards(&out, c.target, east, c.minimum, c.maximum);
    EXPECT_NEAR(AngleDifference(HeadingOf(east), HeadingOf(out)), c.turn, kTolerance) << c.target.y;
    EXPECT_NEAR(out.LengthXY(), 1.0f, kTolerance);
    EXPECT_EQ(out.z, 0.0f);
  }
  const Vector3 up = Direction(0.3f, 0.4f, 1.0f);
  Vector3 out;
  TurnDirectionTowards(&out, up, east, 0.0f, kUnboundedTurn);
  EXPECT_EQ(out.z, 1.0f) << "unbounded: the target itself";
  TurnDirectionTowards(&out, Direction(0, 0, 1), east, 0.1f, 0.5f);
  EXPECT_EQ(out.z, 1.0f) << "a target with no ground length: the target itself";
}

TEST(DirectionUtilitiesTest, TheFacingRotationTurnsItsSecondAxisAgainstTheDirection) {
  Instance instance;
  instance.rotation.z = 0.7f;
  Quaternion q;
  const Vector3 north = Direction(0, 1);
  QuaternionFacingDirection(&q, instance, north);
  Matrix m;
  m.FromQuaternion(q);
  // The second row is the negated direction.
  EXPECT_NEAR(m.m[1][0], 0.0f, kTolerance);
  EXPECT_NEAR(m.m[1][1], -1.0f, kTolerance);
  EXPECT_NEAR(m.m[1][2], 0.0f, kTolerance);

  QuaternionFacingDirection(&q, instance, Direction(0, 0, -1));  // straight down: the heading
  const Quaternion heading = Quaternion::FromAxisAngle(Direction(0, 0, 1), 0.7f);
  EXPECT_NEAR(q.x, heading.x, kTolerance);
  EXPECT_NEAR(q.z, heading.z, kTolerance);
  EXPECT_NEAR(q.w, heading.w, kTolerance);
}

}  // namespace
}  // namespace zyn::test
