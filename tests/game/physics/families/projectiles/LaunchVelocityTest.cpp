// Launch velocities of fixed-speed throws, and the standing rotation of bullet strikes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/physics/families/projectiles/LaunchVelocity.h"

namespace {

using zyn::Vector3;

constexpr float kGravity = 9.8f;

// Height above the target at the moment the throw has covered the horizontal distance; negative
// means it passes below. The flight time is that distance divided by the horizontal speed, so v
// must not be purely vertical.
float LandingMiss(const Vector3& start, const Vector3& target, const Vector3& v) {
  const float h = std::hypot(target.x - start.x, target.y - start.y);
  const float t = h / std::hypot(v.x, v.y);
  return start.z + v.z * t - kGravity * t * t * 0.5f - target.z;
}

TEST(SolveLaunchVelocity, ALandingShareKeepsTheSpeedAndLandsWithinTheTolerance) {
  const struct {
    Vector3 start, target;
    float speed;
  } cases[] = {
      {{0, 0, 0, 0}, {10, 0, 0, 0}, 12.0f},
      {{1, 2, 3, 0}, {-6, 9, 1, 0}, 15.0f},   // a lower target
      {{0, 0, 0, 0}, {0, -8, 2, 0}, 14.0f},   // a higher one
  };
  for (const auto& c : cases) {
    const Vector3 v = zyn::SolveLaunchVelocity(c.start, c.target, c.speed, kGravity);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), c.speed, 1e-3f);
    EXPECT_LT(std::fabs(LandingMiss(c.start, c.target, v)), zyn::kLaunchTolerance);
    // Horizontally it heads for the target.
    const float cross = v.x * (c.target.y - c.start.y) - v.y * (c.target.x - c.start.x);
    // The cross product of the two horizontal vectors is zero when they lie on one line.
    EXPECT_NEAR(cross, 0.0f, 1e-3f);
  }
}

TEST(SolveLaunchVelocity, AnUnreachableOrVerticalTargetIsThrownStraightAtIt) {
  const Vector3 above = zyn::SolveLaunchVelocity({0, 0, 0, 0}, {0, 0, 5, 0}, 10.0f, kGravity);
  EXPECT_EQ(above.x, 0.0f);
  EXPECT_EQ(above.y, 0.0f);
  EXPECT_FLOAT_EQ(above.z, 10.0f);

  // The target is 500 away, while speed 5 carries about 25 / 9.8 = 2.6 on level ground. The
  // fallback is the unit direction (0.6, 0.8) times 5.
  const Vector3 far = zyn::SolveLaunchVelocity({0, 0, 0, 0}, {300, 400, 0, 0}, 5.0f, kGravity);
  EXPECT_FLOAT_EQ(far.x, 3.0f);
  EXPECT_FLOAT_EQ(far.y, 4.0f);
  EXPECT_EQ(far.z, 0.0f);

  // Start and target coincide, so there is no direction to normalise; the test asks only that no
  // NaN comes out.
  const Vector3 same = zyn::SolveLaunchVelocity({1, 1, 1, 0}, {1, 1, 1, 0}, 10.0f, kGravity);
  EXPECT_FALSE(std::isnan(same.x) || std::isnan(same.z));
}

TEST(StrikeRotation, StandsTheEffectOnItsNormal) {
  const Vector3 side = zyn::StrikeRotation({1, 0, 0, 0});
  EXPECT_EQ(side.x, 0.0f);
  EXPECT_EQ(side.y, 1.5707964f);
  EXPECT_EQ(side.z, 0.0f);
  const Vector3 floor = zyn::StrikeRotation({0, 0, 1, 0});
  EXPECT_EQ(floor.x, 0.0f);
  EXPECT_EQ(floor.y, 0.0f);
  const Vector3 wall = zyn::StrikeRotation({0, 1, 0, 0});
  // A normal along +y turns about x instead, and with a negative sign.
  EXPECT_FLOAT_EQ(wall.x, -1.5707964f);
  // The normal has unit length, since 0.36 + 0.64 = 1, and leans by about 0.64 radians.
  const Vector3 tilted = zyn::StrikeRotation({0.6f, 0, 0.8f, 0});
  EXPECT_FLOAT_EQ(tilted.y, std::atan2(0.6f, 0.8f));
}

}  // namespace
