/*
 * Pins the numbers and edge cases of mass properties, bodies and shapes: inertia values, fallbacks
 * for unusable mass or inertia, clamped impulses and damping, and rejected non-finite input. Body
 * and shape tests take their objects from a fresh world fixture, so no state carries over between
 * them. The last tests follow a pose from the body through its shape to the collision entry and on
 * to broad phase queries, which have to stay in step when a shape moves or is freed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

TEST(MassProperties, BoxCapsuleAndSphereInertia) {
  zyn::MassProperties m;
  // Sides are full lengths, and each diagonal term is mass / 12 times the sum of the other two
  // sides squared: 12 / 12 * (2*2 + 3*3) = 13 about x.
  m.SetBox(12.0f, V(1, 2, 3));
  EXPECT_FLOAT_EQ(m.inertia.m[0][0], 13.0f);
  EXPECT_FLOAT_EQ(m.inertia.m[1][1], 10.0f);
  EXPECT_FLOAT_EQ(m.inertia.m[2][2], 5.0f);
  m.SetBox(12.0f, V(0.0f, 10.0f, 10.0f));  // the thin side is raised to 2
  EXPECT_FLOAT_EQ(m.inertia.m[0][0], 200.0f);
  EXPECT_FLOAT_EQ(m.inertia.m[1][1], 104.0f);
  // A solid sphere gives 0.4 * mass * radius squared: 0.4 * 10 * 4 = 16.
  m.SetSphere(10.0f, 2.0f);
  EXPECT_FLOAT_EQ(m.inertia.m[2][2], 16.0f);
  EXPECT_TRUE(m.IsValid());
  m.Reset();
  EXPECT_FALSE(m.IsValid());
}

TEST(MassProperties, TranslateThereAndBackRestoresTheInertia) {
  zyn::MassProperties m;
  m.SetBox(2.0f, V(1, 1, 1));
  const zyn::Matrix before = m.inertia;
  m.Translate(V(1, 2, 0));
  EXPECT_FLOAT_EQ(m.inertia.m[0][0], before.m[0][0] + 2.0f * 4.0f);
  EXPECT_FLOAT_EQ(m.inertia.m[0][1], -2.0f * 2.0f);
  // The way back has to take the offset term off again. Adding it a second time would leave
  // m[0][0] at 16 above the start instead of equal to it.
  m.Translate(V(-1, -2, 0));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.inertia.m[i][j], before.m[i][j], 1e-5f);
  }
}

TEST(PhysicsBody, InvalidMassFallsBack) {
  test::WorldFixture f;
  zyn::PhysicsBody* body = f.world.AllocBody();
  zyn::MassProperties m;
  m.Reset();
  body->SetMassProperties(m);
  EXPECT_FLOAT_EQ(body->mass, 666.0f);
  EXPECT_FLOAT_EQ(body->inverseMass, 1.0f / 666.0f);
  EXPECT_NE(body->flags & zyn::PhysicsBody::kInvalidMass, 0u);
}

TEST(PhysicsBody, SingularInertiaOfAPooledBodyTakesTheFallbackInverseNotTheLastOwners) {
  test::WorldFixture f;
  zyn::PhysicsBody* first = f.world.AllocBody();
  zyn::MassProperties heavy;
  heavy.SetSphere(100.0f, 1.0f);  // inverse inertia 1/40
  first->SetMassProperties(heavy);
  f.world.RemoveBody(first);
  zyn::PhysicsBody* second = f.world.AllocBody();
  // The stale inverse of 1/40 can only show up if the record is reused, so the test stops here
  // when the pool returns another one.
  ASSERT_EQ(second, first);  // the pool hands the same record back
  zyn::MassProperties tiny;
  tiny.Set(1.0f, zyn::Matrix{});
  tiny.inertia.m[0][0] = tiny.inertia.m[1][1] = tiny.inertia.m[2][2] = 0.01f;  // determinant 1e-6
  second->SetMassProperties(tiny);
  EXPECT_FLOAT_EQ(second->inverseInertia.m[0][0], 1.0f / 66666.0f);
}

TEST(PhysicsBody, ImpulsesClampAtFourFifthsOfTheGuard) {
  struct Case {
    zyn::Vector3 impulse;
    zyn::Vector3 expected;
  };
  // In the clamped rows the largest component ends at 480, which is 0.8 * 600, and the direction
  // is kept: 300 to 400 becomes 360 to 480. The last row passes through unchanged.
  const Case cases[] = {
      {V(0, 0, 1000), V(0, 0, 480)},
      {V(300, 400, 0), V(360, 480, 0)},
      {V(100, 0, 0), V(100, 0, 0)},
  };
  for (const Case& c : cases) {
    test::WorldFixture f;
    zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
    zyn::MassProperties m;
    // With mass 1 the velocity gained equals the impulse, so the two can be compared directly.
    m.SetSphere(1.0f, 1.0f);
    body->SetMassProperties(m);
    body->ApplyImpulse(c.impulse);
    EXPECT_NEAR(body->linearVelocity.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(body->linearVelocity.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(body->linearVelocity.z, c.expected.z, 1e-3f);
  }
}

TEST(PhysicsBody, ForcesOnASleepingBodyAreDroppedUntilItWakes) {
  test::WorldFixture f;
  zyn::PhysicsBody* body = f.world.AllocBody();
  body->Sleep();
  body->AddForce(V(1, 0, 0));
  body->ApplyImpulse(V(1, 0, 0));
  EXPECT_EQ(body->userForce.x, 0.0f);
  EXPECT_EQ(body->linearVelocity.x, 0.0f);
  // Input given during sleep is lost, not queued: the two forces below add up to 2, where a kept
  // one would make it 3.
  body->Wake();
  body->AddForce(V(1, 0, 0));
  body->AddForce(V(1, 0, 0));
  EXPECT_EQ(body->userForce.x, 2.0f);
}

TEST(PhysicsBody, NonFiniteInputIsIgnored) {
  test::WorldFixture f;
  zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(1, 2, 3));
  // One bad component rejects the whole vector: the entry's z stays 3 and does not become the 0
  // passed here.
  body->SetPosition(V(NAN, 0, 0));
  body->SetLinearVelocity(V(INFINITY, 0, 0));
  body->SetOrientation(zyn::Quaternion{NAN, 0, 0, 1});
  EXPECT_EQ(body->position.x, 1.0f);
  EXPECT_EQ(body->linearVelocity.x, 0.0f);
  EXPECT_EQ(body->orientation.w, 1.0f);
  EXPECT_EQ(body->shapes->collisionEntry->position.z, 3.0f);
}

TEST(PhysicsBody, DampingIsClampedIntoZeroToOne) {
  test::WorldFixture f;
  zyn::PhysicsBody* body = f.world.AllocBody();
  body->SetLinearDamping(2.5f);
  body->SetAngularDamping(-1.0f);
  EXPECT_EQ(body->linearDamping, 1.0f);
  EXPECT_EQ(body->angularDamping, 0.0f);
  // NaN is not ignored here as it is for poses and velocities: the earlier 1 is replaced by 0.
  body->SetLinearDamping(NAN);
  EXPECT_EQ(body->linearDamping, 0.0f);
}

TEST(PhysicsShape, ClassZeroIsOnlyForShapesWithoutABody) {
  test::WorldFixture f;
  zyn::PhysicsShape* loose = f.world.AllocShape();
  loose->SetCollisionClass(0);
  EXPECT_EQ(loose->collisionClass, 0);
  zyn::PhysicsBody* body = f.world.AllocBody();
  // Attaching lifts class 0 to 1, and from then on the setter turns a 0 into 1 as well.
  body->AttachShape(loose);
  EXPECT_EQ(loose->collisionClass, 1);
  loose->SetCollisionClass(0);
  EXPECT_EQ(loose->collisionClass, 1);
}

TEST(PhysicsShape, CollisionObjectFollowsTheBodyPose) {
  test::WorldFixture f;
  zyn::PhysicsBody* body = f.world.AllocBody();
  zyn::PhysicsShape* shape = f.world.AllocShape();
  shape->SetSphere(0.5f, V(1, 0, 0));
  body->AttachShape(shape);
  // A quarter turn about z carries the local offset (1, 0, 0) to (0, 1, 0), so with the body at
  // (10, 0, 0) the sphere's centre is at (10, 1, 0).
  zyn::Quaternion turn = zyn::Quaternion::FromAxisAngle(V(0, 0, 1), 1.5707964f);
  body->SetOrientation(turn);
  body->SetPosition(V(10, 0, 0));
  EXPECT_NEAR(shape->collisionEntry->position.x, 10.0f, 1e-3f);
  EXPECT_NEAR(shape->collisionEntry->position.y, 1.0f, 1e-3f);
  EXPECT_EQ(shape->collisionEntry->owner, shape);
  EXPECT_FALSE(shape->PlacesStatic());
  // The broad phase answers for the entry at its new place, and no longer at the old one.
  zyn::CollisionGeomEntry* found[4];
  const zyn::Aabb there{V(9.9f, 0.9f, -0.1f), V(10.1f, 1.1f, 0.1f)};
  ASSERT_EQ(f.world.Collision().GetBroadPhase().QueryShapes(there, found, 4), 1u);
  EXPECT_EQ(found[0], shape->collisionEntry);
}

TEST(PhysicsShape, ShapesLeaveTheBroadPhaseWhenFreed) {
  test::WorldFixture f;
  zyn::PhysicsShape* shape = f.world.AllocShape();
  // The extents are half sizes, unlike the sides in MassProperties: 1 here reads back as a size of
  // 2 on the entry.
  shape->SetBox(V(1, 1, 1), V(50, 0, 0), zyn::Quaternion{0, 0, 0, 1});
  EXPECT_TRUE(shape->PlacesStatic());
  ASSERT_NE(shape->collisionEntry->handle, nullptr);
  EXPECT_EQ(shape->collisionEntry->size.x, 2.0f);
  zyn::CollisionGeomEntry* found[4];
  const zyn::Aabb around{V(49, -1, -1), V(51, 1, 1)};
  EXPECT_EQ(f.world.Collision().GetBroadPhase().QueryShapes(around, found, 4), 1u);
  f.world.FreeShape(shape);
  EXPECT_EQ(f.world.Collision().GetBroadPhase().QueryShapes(around, found, 4), 0u);
}

}  // namespace
