// The stepped trajectory over a floor with a box: where a falling path lands, what it struck,
// the fade and the speed limit of its steps, and a path that meets nothing.
#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/physics/families/projectiles/TrajectorySolver.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"

namespace trajectory_test {

using zyn::Vector3;

zyn::TrajectoryPath Path(const Vector3& start, const Vector3& velocity, float gravity, uint32_t steps) {
  return {start, velocity, gravity, 0.0f, 0.0f, steps, zyn::kTrajectoryMask, nullptr};
}

TEST(TrajectorySolver, AFallingPathLandsOnTheWorldWithinTheStepThatCrossesIt) {
  ::test::RayWorld rays;
  rays.Settle();
  // Heights 10.5, 9.5, 7.5, 4.5, 0.5, -4.5: the fifth step crosses the floor a tenth of the way.
  zyn::TrajectoryHit hit;
  ASSERT_TRUE(zyn::GetTrajectorySolver().Solve(Path({0, 0, 10.5f, 0}, {1, 0, 0, 0}, -1.0f, 64), &hit));
  EXPECT_EQ(hit.kind, zyn::kTrajectoryWorld);
  EXPECT_NEAR(hit.steps, 4.1f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 4.1f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(hit.velocity.z, -5.0f);
  EXPECT_FALSE(hit.instance.IsSet());

  // Too few steps to reach it: no hit, the last position and every step counted.
  ASSERT_FALSE(zyn::GetTrajectorySolver().Solve(Path({0, 0, 10.5f, 0}, {1, 0, 0, 0}, -1.0f, 3), &hit));
  EXPECT_EQ(hit.kind, zyn::kTrajectoryMissed);
  EXPECT_FLOAT_EQ(hit.point.z, 4.5f);
  EXPECT_FLOAT_EQ(hit.steps, 3.0f);
}

TEST(TrajectorySolver, APathIntoAnInstancesBoxIsABodyHitWithItsPoseAndPrimitive) {
  ::test::InstanceWorld instances;
  ::test::RayWorld rays;
  zyn::Instance& post = instances.Add(7);
  post.position = {10, 0, 5, 0};
  rays.AddBox(post.position, {1, 1, 5, 0}, &post, rays.Primitive(zyn::kPrimBox, {.group = 3, .subGroup = 2, .surface = 9}));
  rays.Settle();
  zyn::TrajectoryHit hit;
  ASSERT_TRUE(zyn::GetTrajectorySolver().Solve(Path({0, 0, 5, 0}, {2, 0, 0, 0}, 0.0f, 20), &hit));
  EXPECT_EQ(hit.kind, zyn::kTrajectoryBody);
  EXPECT_EQ(hit.instance, post.handle);
  EXPECT_NEAR(hit.point.x, 9.0f, 1e-3f);
  EXPECT_NEAR(hit.steps, 4.5f, 1e-3f);
  EXPECT_EQ(hit.group, 3);
  EXPECT_EQ(hit.subGroup, 2);
  EXPECT_EQ(hit.surface, 9u);
  EXPECT_EQ(hit.bodyPosition.x, 10.0f);

  // The shooter's own box is passed through: the path flies on to the floor beyond.
  zyn::TrajectoryPath through = Path({0, 0, 5, 0}, {2, 0, 0, 0}, -0.5f, 40);
  through.ignore = &post;
  ASSERT_TRUE(zyn::GetTrajectorySolver().Solve(through, &hit));
  EXPECT_EQ(hit.kind, zyn::kTrajectoryWorld);
}

TEST(TrajectorySolver, EachStepFadesTakesGravityAndIsHeldToTheSpeedLimit) {
  struct Case {
    float fade, gravity, limit;
    Vector3 velocity;
    float x, z;  // after one step from the origin
  };
  const Case cases[] = {
      {0.0f, -1.0f, 0.0f, {3, 0, 0, 0}, 3.0f, -1.0f},     // gravity only
      {0.5f, 0.0f, 0.0f, {4, 0, 2, 0}, 2.0f, 1.0f},       // half the velocity lost
      {2.0f, -1.0f, 0.0f, {4, 0, 0, 0}, 0.0f, -1.0f},     // the fade is held to everything
      {0.0f, 0.0f, 5.0f, {30, 0, 40, 0}, 3.0f, 4.0f},     // held to length 5
      {-1.0f, 0.0f, 0.0f, {1, 0, 0, 0}, 1.0f, 0.0f},      // a negative fade adds nothing
  };
  for (const Case& c : cases) {
    zyn::TrajectoryPath query = Path({}, c.velocity, c.gravity, 1);
    query.fade = c.fade;
    query.speedLimit = c.limit;
    Vector3 position{};
    Vector3 velocity = c.velocity;
    zyn::StepTrajectory(query, &position, &velocity);
    EXPECT_FLOAT_EQ(position.x, c.x) << "fade " << c.fade << " limit " << c.limit;
    EXPECT_FLOAT_EQ(position.z, c.z) << "fade " << c.fade << " limit " << c.limit;
  }
}

}  // namespace trajectory_test
