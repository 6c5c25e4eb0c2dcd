/*
 * Checks zyn::BodiesJoined on three boxes in a fresh world, with a joint between two of them and
 * then with one that has no body A. The answer must not depend on the argument order, and a joint
 * whose kKeepColliding flag is set does not count.
 */
#include <gtest/gtest.h>

#include "engine/physics/BodiesJoined.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

struct BodiesJoinedFixture : ::testing::Test, test::WorldFixture {
  zyn::PhysicsBody* a = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsBody* b = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, -2));
  zyn::PhysicsBody* c = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, -4));
};

TEST_F(BodiesJoinedFixture, AJointJoinsItsTwoBodiesUnlessItKeepsThemColliding) {
  EXPECT_FALSE(zyn::BodiesJoined(a, b));
  zyn::PhysicsJoint* joint = world.AllocJoint();
  joint->SetAnchor(a, b, V(0, 0, -1));
  // Cleared explicitly, so the result does not rest on the flags that the set-up leaves.
  joint->flags &= ~zyn::PhysicsJoint::kKeepColliding;
  EXPECT_TRUE(zyn::BodiesJoined(a, b));
  EXPECT_TRUE(zyn::BodiesJoined(b, a));
  EXPECT_FALSE(zyn::BodiesJoined(a, c));
  EXPECT_FALSE(zyn::BodiesJoined(a, nullptr));  // no joint to the world
  joint->flags |= zyn::PhysicsJoint::kKeepColliding;
  EXPECT_FALSE(zyn::BodiesJoined(a, b));
}

TEST_F(BodiesJoinedFixture, AJointToTheWorldJoinsABodyWithoutPartner) {
  zyn::PhysicsJoint* joint = world.AllocJoint();
  joint->SetAnchor(nullptr, c, V(0, 0, -3));
  joint->flags &= ~zyn::PhysicsJoint::kKeepColliding;
  EXPECT_TRUE(zyn::BodiesJoined(c, nullptr));
  EXPECT_FALSE(zyn::BodiesJoined(a, nullptr));
  // Two nulls name no body, and the expected answer is still true.
  EXPECT_TRUE(zyn::BodiesJoined(nullptr, nullptr));
}

}  // namespace
