// The benchmark's chain: links with a joint table hang one from the next in birth order, the
// first from the world; a link that cannot be joined is passed over; links born later join.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsJoint.h"
#include "game/physics/components/JointChain.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace {

using test::V;

// The members are initialised from top to bottom: the table's initialiser uses the builder, so the
// builder must stay declared above it.
struct JointChainTest : ::testing::Test {
  // Every link gets the same table, whose single ball definition is the one the tests look up as
  // joint 0.
  zyn::PhysicsJointComponent& Link(zyn::Instance& instance) {
    return *zyn::CreatePhysicsJointComponent(instance, table);
  }
  zyn::PhysicsBody* BodyOf(zyn::Instance& instance) { return zyn::FindRigidbodyComponent(&instance)->body; }

  test::JointScene scene;
  test::JointTableBuilder builder;
  const zyn::JointDefTable* table = [this] {
    builder.Add(zyn::JointType::kBall, 0);
    return builder.Build();
  }();
};

TEST_F(JointChainTest, LinksHangOneFromTheNextInBirthOrderTheFirstFromTheWorld) {
  zyn::Instance& top = scene.Object(V(0, 0, 30));
  zyn::Instance& bodiless = scene.Object(V(0, 0, 25), false);
  zyn::Instance& middle = scene.Object(V(0, 0, 20));
  zyn::Instance& unjointed = scene.Object(V(0, 0, 15));
  zyn::Instance& bottom = scene.Object(V(0, 0, 10));
  Link(top);
  Link(bodiless);
  Link(middle);
  Link(bottom);

  // Four objects are links, but the one without a body cannot be joined, which leaves three
  // joints: world to top, top to middle and middle to bottom.
  EXPECT_EQ(zyn::JoinJointedInstancesIntoChain(), 3u);
  EXPECT_EQ(scene.WorldJoints(), 3u);
  const zyn::PhysicsJoint* first = zyn::FindPhysicsJointComponent(&top)->FindJoint(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->bodyA, nullptr) << "the first link hangs from the world";
  EXPECT_EQ(first->bodyB, BodyOf(top));
  EXPECT_EQ(zyn::FindPhysicsJointComponent(&bodiless)->LiveCount(), 0u) << "no body: passed over";
  const zyn::PhysicsJoint* second = zyn::FindPhysicsJointComponent(&middle)->FindJoint(0);
  ASSERT_NE(second, nullptr);
  // A later link is body A of its own joint and the link before it is body B. The first link
  // differs: its A is empty and it stands on B itself.
  EXPECT_EQ(second->bodyA, BodyOf(middle));
  EXPECT_EQ(second->bodyB, BodyOf(top)) << "joined to the link before the one passed over";
  const zyn::PhysicsJoint* third = zyn::FindPhysicsJointComponent(&bottom)->FindJoint(0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->bodyB, BodyOf(middle));
  EXPECT_EQ(zyn::FindPhysicsJointComponent(&unjointed), nullptr);
  // The joint belongs to middle's component, yet top also counts it as incoming, so both ends know
  // of it.
  EXPECT_EQ(zyn::FindPhysicsJointComponent(&top)->IncomingCount(), 1u) << "the lower link's joint is mirrored";
}

TEST_F(JointChainTest, RunningAgainKeepsTheChainAndJoinsALaterLinkToTheLast) {
  zyn::Instance& top = scene.Object(V(0, 0, 30));
  Link(top);
  // The return value counts the joints made by this call, not the length of the chain, so an
  // unchanged chain gives 0.
  EXPECT_EQ(zyn::JoinJointedInstancesIntoChain(), 1u);
  EXPECT_EQ(zyn::JoinJointedInstancesIntoChain(), 0u) << "joined already";
  zyn::Instance& later = scene.Object(V(0, 0, 20));
  Link(later);
  EXPECT_EQ(zyn::JoinJointedInstancesIntoChain(), 1u);
  // The chain is carried on from its existing last link: the newcomer hangs from top and not from
  // the world.
  EXPECT_EQ(zyn::FindPhysicsJointComponent(&later)->FindJoint(0)->bodyB, BodyOf(top));
  EXPECT_EQ(scene.WorldJoints(), 2u);
}

// An object with a body but no joint component is not a link, so nothing hangs even from the
// world.
TEST_F(JointChainTest, NoJointedInstanceMakesNoJoint) {
  scene.Object(V(0, 0, 10));
  EXPECT_EQ(zyn::JoinJointedInstancesIntoChain(), 0u);
  EXPECT_EQ(scene.WorldJoints(), 0u);
}

}  // namespace
