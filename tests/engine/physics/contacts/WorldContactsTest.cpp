// Bodies collide through the world step: candidate pairs from the broad phase, contacts, and
// manifolds the solver acts on.
#include <gtest/gtest.h>

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

// Both shapes need this: a shape that keeps the filter it was allocated with does not collide, as
// ShapesWhoseFiltersRefuseFallThrough shows.
constexpr zyn::CollisionFilter kCollidesWithAll{0xffff, 0, 0xffff, 0};

TEST(WorldContactsTest, ABoxDroppedOnTheGroundComesToRestOnIt) {
  test::WorldFixture f;
  zyn::PhysicsShape* ground = f.world.AllocShape();
  ground->collisionEntry->filter = kCollidesWithAll;
  // The sizes are half extents, so the top face is at -0.5 + 0.5 = 0. The shape has no body and
  // stays where it is put.
  ground->SetBox(V(10, 10, 0.5f), V(0, 0, -0.5f), zyn::phys::Identity());
  zyn::PhysicsBody* box = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 1.0f));
  box->shapes->collisionEntry->filter = kCollidesWithAll;
  // Step alone has to find the pair, make the contacts and solve them; the test calls nothing in
  // between.
  for (int step = 0; step < 120; ++step) f.world.Step(0.1f, false);
  // Resting on the top face, sunk no deeper than the world's contact slop allows.
  EXPECT_LE(box->position.z, 0.5f);
  EXPECT_GT(box->position.z, 0.5f - f.world.contactSlop);
  EXPECT_GT(f.world.ContactCount(), 0u);
  EXPECT_NEAR(box->linearVelocity.z, 0.0f, 0.1f);
}

TEST(WorldContactsTest, ShapesWhoseFiltersRefuseFallThrough) {
  test::WorldFixture f;
  zyn::PhysicsShape* ground = f.world.AllocShape();
  ground->SetBox(V(10, 10, 0.5f), V(0, 0, -0.5f), zyn::phys::Identity());
  zyn::PhysicsBody* box = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 1.0f));
  for (int step = 0; step < 60; ++step) f.world.Step(0.1f, false);
  // The slab's underside is at -1, so the box's centre has passed right through it.
  EXPECT_LT(box->position.z, -1.0f);
}

}  // namespace

namespace {

TEST(WorldContactsTest, ASphereDroppedOnTheGroundComesToRestOnIt) {
  test::WorldFixture f;
  zyn::PhysicsShape* ground = f.world.AllocShape();
  ground->collisionEntry->filter = kCollidesWithAll;
  ground->SetBox(V(10, 10, 0.5f), V(0, 0, -0.5f), zyn::phys::Identity());
  zyn::PhysicsBody* ball = f.world.AllocBody();
  zyn::MassProperties mp;
  mp.SetSphere(1.0f, 1.0f);
  ball->SetMassProperties(mp);
  // With radius 1 the ball starts 1 above the ground, and at rest its centre is at height 1.
  ball->SetPosition(V(0, 0, 2.0f));
  zyn::PhysicsShape* shape = f.world.AllocShape();
  shape->collisionEntry->filter = kCollidesWithAll;
  shape->SetSphere(1.0f, V(0, 0, 0));
  ball->AttachShape(shape);
  for (int step = 0; step < 120; ++step) f.world.Step(0.1f, false);
  EXPECT_LE(ball->position.z, 1.0f);
  EXPECT_GT(ball->position.z, 1.0f - f.world.contactSlop);
}

}  // namespace

namespace {

// Every block the world could take, its own and the global new's, comes from the game heap.
TEST(WorldContactsTest, ASettlingPileStepsWithoutTakingABlock) {
  test::WorldFixture f;
  zyn::PhysicsShape* ground = f.world.AllocShape();
  ground->collisionEntry->filter = kCollidesWithAll;
  ground->SetBox(V(20, 20, 0.5f), V(0, 0, -0.5f), zyn::phys::Identity());
  constexpr int kPile = 12;
  for (int i = 0; i < kPile; ++i) {
    // The boxes start 0.2 apart vertically and shifted sideways in x and y, so they land on one
    // another off centre and the contacts keep changing while the pile settles.
    zyn::PhysicsBody* box = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0.3f * (i % 3), 0.2f * (i % 2), 1.0f + 1.2f * i));
    box->shapes->collisionEntry->filter = kCollidesWithAll;
  }
  for (int step = 0; step < 20; ++step) f.world.Step(0.1f, false);  // contacts made, pools warm
  const uint64_t before = zyn::GameHeap().GetBlocksTaken();
  for (int step = 0; step < 40; ++step) f.world.Step(0.1f, false);
  // Without live contacts an unchanged block count would say nothing about the contact code.
  EXPECT_GT(f.world.ContactCount(), 0u);
  EXPECT_EQ(zyn::GameHeap().GetBlocksTaken(), before);
}

}  // namespace
