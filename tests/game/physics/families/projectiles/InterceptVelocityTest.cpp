// Launch velocities that meet a moving target, and the aim that falls back to the target as
// it stands when the first arc does not reach.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/statics/Service.h"
#include "game/physics/families/projectiles/InterceptVelocity.h"
#include "game/physics/families/thrown/ThrowParts.h"

namespace {

using zyn::Vector3;

TEST(SolveInterceptVelocity, AStandingTargetAtTheSameHeightIsAimedAtStraight) {
  const Vector3 v = zyn::SolveInterceptVelocity({0, 0, 5, 0}, {30, 40, 5, 0}, 10.0f, 0.0f, {});
  EXPECT_NEAR(v.x, 6.0f, 1e-4f);
  EXPECT_NEAR(v.y, 8.0f, 1e-4f);
  EXPECT_EQ(v.z, 0.0f);
}

TEST(SolveInterceptVelocity, MeetsAMovingTargetAtTheFlightTime) {
  struct Case {
    const char* name;
    Vector3 target, targetVelocity;
    float speed;
  };
  const Case cases[] = {
      {"crossing", {100, 0, 0, 0}, {0, 5, 0, 0}, 10.0f},
      {"approaching", {100, 20, 0, 0}, {-3, -1, 0, 0}, 12.0f},
      // Approaching exactly at the launch speed: one meeting time has a zero divisor.
      {"as fast as the launch", {100, 0, 0, 0}, {-10, 0, 0, 0}, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 v = zyn::SolveInterceptVelocity({}, c.target, c.speed, 0.0f, c.targetVelocity);
    ASSERT_TRUE(v.IsFinite());
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), c.speed, 1e-3f);
    // Both reach the same point at the meeting time.
    const float t = c.target.x != 0.0f ? c.target.x / (v.x - c.targetVelocity.x) : 0.0f;
    EXPECT_GT(t, 0.0f);
    EXPECT_NEAR(v.y * t, c.target.y + c.targetVelocity.y * t, 1e-2f);
  }
}

TEST(SolveInterceptVelocity, TheVerticalPartCoversTheHeightUnderGravity) {
  const float g = -3.0f;
  const Vector3 target = {100, 0, 20, 0};
  const Vector3 v = zyn::SolveInterceptVelocity({}, target, 10.0f, g, {});
  EXPECT_NEAR(v.x, 10.0f, 1e-4f);
  const float t = 10.0f;
  EXPECT_NEAR(v.z * t + g / 2.0f * t * t, target.z, 1e-3f);
}

TEST(SolveInterceptVelocity, NoInterceptionGivesZero) {
  struct Case {
    const char* name;
    Vector3 target, targetVelocity;
    float speed;
  };
  const Case cases[] = {
      {"target on the launcher", {0, 0, 50, 0}, {}, 10.0f},
      {"target faster than the launch", {100, 0, 0, 0}, {0, 20, 0, 0}, 10.0f},
      // Both meeting times lie in the past: it runs away faster than the launch.
      {"receding faster", {100, 0, 0, 0}, {20, 0, 0, 0}, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 v = zyn::SolveInterceptVelocity({}, c.target, c.speed, -3.0f, c.targetVelocity);
    EXPECT_TRUE(v.IsZero());
  }
}

// A trajectory that flies straight for its steps, one unit of time each.
struct StraightTrajectory final : zyn::ThrowParts {
  Vector3 SimulateTrajectory(const zyn::TrajectoryQuery& query, uint32_t steps) override {
    const float s = static_cast<float>(steps);
    return {query.start.x + query.velocity.x * s, query.start.y + query.velocity.y * s,
            query.start.z + query.velocity.z * s, 0.0f};
  }
  float BaseElevation(const Vector3&, const Vector3&, const Vector3&, const Vector3&) override { return 0.0f; }
};

TEST(AimInterceptWithClearance, FallsBackToTheStandingAimOnlyWhenTheFirstMisses) {
  StraightTrajectory straight;
  zyn::ScopedService<zyn::ThrowParts> use(zyn::ThrowPartsSlot(), straight);
  const Vector3 target = {100, 0, 0, 0};
  // Standing still: the interception itself reaches.
  Vector3 v = zyn::AimInterceptWithClearance({}, target, {}, 10.0f, 0.0f, 1.0f);
  EXPECT_NEAR(v.x, 10.0f, 1e-4f);
  // Crossing: the straight flight of the interception ends off the target's present place,
  // the standing aim ends on it.
  v = zyn::AimInterceptWithClearance({}, target, {0, 5, 0, 0}, 10.0f, 0.0f, 1.0f);
  EXPECT_NEAR(v.x, 10.0f, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  // Neither reaches within a tiny clearance at a far target: the interception is kept.
  v = zyn::AimInterceptWithClearance({}, {500, 0, 0, 0}, {0, 5, 0, 0}, 10.0f, 0.0f, 1.0f);
  EXPECT_GT(v.y, 0.0f);
}

}  // namespace
