/*
 * Runs a LeastMultibodyClient on a physics world of its own, checking first the capacities and
 * tuning it sets, then one frame taken through Step, BodyStep and JointStep in that order. The
 * world exists only after Initialise, and it stays locked from Step until JointStep ends the step.
 */
#include <gtest/gtest.h>

#include "engine/physics/MassProperties.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/LeastMultibodyClient.h"
#include "game/physics/PhysicsSummary.h"

namespace {

TEST(LeastMultibodyClient, InitialiseSizesAndTunesTheWorld) {
  zyn::LeastMultibodyClient client;
  EXPECT_EQ(client.World(), nullptr);
  client.Initialise();
  zyn::PhysicsWorld* world = client.World();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->Settings().bodyCapacity, 600);
  EXPECT_EQ(world->Settings().shapeCapacity, 1900);
  EXPECT_EQ(world->Settings().jointCapacity, 300);
  EXPECT_EQ(world->Settings().contactCapacity, 1200);
  EXPECT_FLOAT_EQ(world->gravity.z, -0.9492f);
  EXPECT_FLOAT_EQ(world->bounceThreshold, 1.6f);
  EXPECT_EQ(world->solverIterations, 5);
}

TEST(LeastMultibodyClient, TheFrameStepsRunTheWorldStagesWithAtMostTwoFrames) {
  zyn::LeastMultibodyClient client;
  client.Initialise();
  zyn::PhysicsWorld& world = *client.World();
  zyn::PhysicsBody* body = world.AllocBody();
  zyn::MassProperties mass;
  mass.SetSphere(1.0f, 1.0f);
  body->SetMassProperties(mass);
  client.Step(3.0f, zyn::kMultibodyFrameMode);
  EXPECT_TRUE(world.IsLocked());
  EXPECT_EQ(world.AllocBody(), nullptr);
  client.BodyStep(3.0f);
  EXPECT_EQ(world.StageCounter(), 4u);
  client.JointStep(3.0f);
  EXPECT_FALSE(world.IsLocked());
  EXPECT_EQ(world.StepCount(), 1u);
  // Three frames were asked for, but the body gains only two frames of gravity: -0.9492 * 2 =
  // -1.8984, where three would give -2.8476.
  EXPECT_NEAR(body->linearVelocity.z, -0.9492f * 2.0f, 1e-5f);
  client.JointStep(1.0f);  // no step begun: nothing
  EXPECT_EQ(world.StepCount(), 1u);
}

}  // namespace
