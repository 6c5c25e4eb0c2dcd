// Each joint kind in a small scene under the game's gravity: a body on a fixed post (or
// the world), stepped for two seconds, keeps the coordinate its kind constrains.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

constexpr uint8_t kSceneIterations = 20;
// The world steps in frames, so 60 steps of 1.0f make the two seconds at thirty frames a second.
constexpr int kSceneSteps = 60;

// The joint is allocated but not set up: each test gives it a kind before calling Run. The fixed
// post stays at the origin, and the bob starts at (5, 0, -20), which several set-ups also take as
// their anchor.
struct Scene {
  test::WorldFixture f;
  zyn::PhysicsBody* post;
  zyn::PhysicsBody* bob;
  zyn::PhysicsJoint* joint;

  Scene() {
    f.world.SetGravity(test::kGameGravity);
    f.world.solverIterations = kSceneIterations;
    post = test::MakeFixed(f.world, V(0, 0, 0));
    bob = test::MakeBox(f.world, 1.0f, V(4, 4, 4), V(5, 0, -20));
    joint = f.world.AllocJoint();
  }
  void Run() {
    for (int step = 0; step < kSceneSteps; ++step) f.world.Step(1.0f, false);
  }
};

TEST(JointKindScenes, SliderKeepsItsBodyOnItsAxis) {
  Scene s;
  s.joint->SetupSlider(s.post, s.bob, V(5, 0, -20), V(1, 0, 0));  // a horizontal rail
  s.bob->linearVelocity = V(0.5f, 0, 0);
  s.Run();
  EXPECT_NEAR(s.bob->position.z, -20.0f, 0.2f);
  EXPECT_NEAR(s.bob->position.y, 0.0f, 0.2f);
  // At 0.5 a step the body would cover 30 units in 60 steps, from x 5 to 35, so 20 leaves room for
  // losses.
  EXPECT_GT(s.bob->position.x, 20.0f);  // free along the rail
}

TEST(JointKindScenes, PlanarKeepsItsBodyInItsPlane) {
  Scene s;
  s.joint->SetupPlanar(s.post, s.bob, V(5, 0, -20), V(1, 0, 0), V(0, 1, 0));
  s.bob->linearVelocity = V(0.3f, 0.2f, 0);
  s.Run();
  EXPECT_NEAR(s.bob->position.z, -20.0f, 0.2f);
  EXPECT_GT(s.bob->position.y, 5.0f);
}

TEST(JointKindScenes, RopeOnlyPulls) {
  Scene s;
  // The bob starts sqrt(25 + 400), about 20.6, from the post, which leaves some 4.4 units of slack
  // in a rope of 25.
  s.joint->SetupRope(s.post, s.bob, V(0, 0, 0), V(5, 0, -20), 25.0f);  // slack at first
  s.Run();
  EXPECT_LT(zyn::Distance(V(0, 0, 0), s.bob->position), 25.0f + 1.0f);
  // The upper bound alone would also pass for a rigid rod of 20.6; this one proves that the slack
  // was used up.
  EXPECT_GT(zyn::Distance(V(0, 0, 0), s.bob->position), 24.0f);  // it fell until taut
}

TEST(JointKindScenes, OrientationLockKeepsTheBodyUnturnedAsItFalls) {
  Scene s;
  s.joint->SetupOrientationLock(s.post, s.bob, V(5, 0, -20));
  s.bob->angularVelocity = V(0.1f, 0.05f, 0.2f);
  s.Run();
  // A quaternion and its negative are the same rotation, hence the absolute value. A w of 0.99 is
  // a turn of about 0.28 radians, so that is the largest turn let through.
  EXPECT_NEAR(std::fabs(s.bob->orientation.w), 1.0f, 0.01f);
  EXPECT_LT(s.bob->position.z, -100.0f);  // nothing holds it up
}

TEST(JointKindScenes, AngularMotorHoldsItsSpeed) {
  Scene s;
  s.joint->SetupAngularMotor(s.post, s.bob, V(0, 0, 1));
  s.joint->SetMotor(0, 0.2f, zyn::phys::kUnbounded);
  s.Run();
  EXPECT_NEAR(s.bob->angularVelocity.z, 0.2f, 0.01f);
}

TEST(JointKindScenes, PointVelocityDriveHoldsItsPointAtRest) {
  Scene s;
  s.joint->SetupPointVelocityDrive(s.post, s.bob, V(5, 0, -20), V(5, 0, -20));
  s.Run();
  zyn::Vector3 anchor;
  s.joint->GetAnchorBWorld(&anchor);
  // A body that nothing holds falls below z -100 in the same time, as the orientation lock scene
  // shows, so staying within 1 unit means that the drive works against gravity.
  EXPECT_LT(zyn::Distance(anchor, V(5, 0, -20)), 1.0f);
}

TEST(JointKindScenes, TargetDriveBringsItsPointToTheTarget) {
  Scene s;
  // The callback gives the same target whenever it is asked: 10 units above the start and
  // unturned. The body therefore has to climb from z -20 to -10 and be held there at the end of
  // the run.
  s.joint->SetupTargetDrive(s.bob, V(5, 0, -20), [](zyn::JointTarget* t, zyn::PhysicsJoint*, float) {
    t->position = V(5, 0, -10);
    t->orientation = zyn::Quaternion{0, 0, 0, 1};
    t->direction = V(0, 0, 0);
    t->maxForce = t->maxTorque = 100.0f;
  });
  s.Run();
  zyn::Vector3 anchor;
  s.joint->GetAnchorBWorld(&anchor);
  EXPECT_LT(zyn::Distance(anchor, V(5, 0, -10)), 1.0f);
}

TEST(JointKindScenes, PulleyKeepsItsTotalLength) {
  Scene s;
  zyn::PhysicsBody* other = test::MakeBox(s.f.world, 2.0f, V(4, 4, 4), V(-5, 0, -20));
  // Each rope end is fastened 18 below its pulley, so the total to keep is 18 + 1 * 18 = 36. A
  // refused set-up ends the test here, before the loop could measure a joint that is no pulley.
  ASSERT_TRUE(s.joint->SetupPulley(s.bob, other, V(5, 0, 0), V(5, 0, -18), V(-5, 0, 0), V(-5, 0, -18), 1.0f));
  // Until the light side reaches its pulley (a rope would jam there; the row does not).
  for (int step = 0; step < 8; ++step) {
    s.f.world.Step(1.0f, false);
    EXPECT_NEAR(s.joint->PulleyLengthA() + s.joint->PulleyLengthB(), 36.0f, 0.01f);
  }
  // With a ratio of 1 both sides move by the same amount: 10 down from -20 on this side is 10 up
  // to -10 on the other.
  EXPECT_LT(other->position.z, -30.0f);  // the heavier side went down
  EXPECT_GT(s.bob->position.z, -10.0f);  // and pulled the lighter one up
}

TEST(JointKindScenes, GearTurnsTheSecondHingeByTheRatio) {
  test::WorldFixture f;
  f.world.SetGravity(V(0, 0, 0));
  f.world.solverIterations = kSceneIterations;
  zyn::PhysicsBody* wheel1 = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(0, 0, 0));
  zyn::PhysicsBody* wheel2 = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(10, 0, 0));
  zyn::PhysicsJoint* h1 = f.world.AllocJoint();
  zyn::PhysicsJoint* h2 = f.world.AllocJoint();
  h1->SetupHinge(nullptr, wheel1, V(0, 0, 0), V(0, 0, 1));
  h2->SetupHinge(nullptr, wheel2, V(10, 0, 0), V(0, 0, 1));
  zyn::PhysicsJoint* gear = f.world.AllocJoint();
  // The gear is built from two hinges and not from bodies, so both hinges must be set up before
  // it.
  gear->SetupGear(h1, h2, 2.0f);
  wheel2->angularVelocity = V(0, 0, 0.02f);
  for (int step = 0; step < 20; ++step) f.world.Step(1.0f, false);
  // Two wheels at rest would satisfy the ratio as 0 = 2 * 0. Only wheel2 was given a speed, so
  // this check proves that the gear passed some of it on.
  EXPECT_GT(std::fabs(wheel1->angularVelocity.z), 0.001f);
  EXPECT_NEAR(wheel2->angularVelocity.z, 2.0f * wheel1->angularVelocity.z, 1e-3f);
}

}  // namespace
