/*
 * Drives small physics worlds through their pools, step locks, islands and origin shift, and
 * checks the counts, links and callbacks that result. Objects come from the world's Alloc calls,
 * often by way of the fixture helpers, and removals answer whether they were done, ignored or
 * deferred. Inside a step, creation is refused from a stage that depends on the kind of object,
 * and removals wait in the world's command queue until EndStep runs them in the order they were
 * posted. The callbacks capture nothing and write to static locals, which each test resets before
 * use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

TEST(PhysicsWorldPools, ExhaustedPoolsAnswerNullAndKeepTheirCounts) {
  // Room for two bodies, three shapes, one joint and one contact, so each pool is filled exactly
  // and then asked once more.
  test::WorldFixture f(zyn::PhysicsWorldSettings{2, 3, 0, 1, 1, 2});
  EXPECT_NE(f.world.AllocBody(), nullptr);
  EXPECT_NE(f.world.AllocBody(), nullptr);
  EXPECT_EQ(f.world.AllocBody(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_NE(f.world.AllocShape(), nullptr);
  EXPECT_EQ(f.world.AllocShape(), nullptr);
  // The refused fourth request must not have been counted.
  EXPECT_EQ(f.world.ShapeCount(), 3u);
  EXPECT_NE(f.world.AllocJoint(), nullptr);
  EXPECT_EQ(f.world.AllocJoint(), nullptr);
  EXPECT_NE(f.world.AllocContact(), nullptr);
  EXPECT_EQ(f.world.AllocContact(), nullptr);
}

TEST(PhysicsWorldPools, ShapeIndicesAreFixedAndRecordsReturnToTheirPools) {
  test::WorldFixture f;
  zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsShape* shape = body->shapes;
  const int32_t index = shape->index;
  EXPECT_EQ(f.world.RemoveBody(body), zyn::PhysicsRemoval::kDone);
  EXPECT_EQ(f.world.BodyCount(), 0u);
  EXPECT_EQ(f.world.ShapeCount(), 0u);
  // The shape has gone back to its pool, but its storage belongs to the world and can still be
  // read. The index is tied to the slot and must survive the return.
  EXPECT_EQ(shape->index, index);
  // The pointer is now stale in meaning though still readable. A second removal must be recognised
  // and do nothing, or the record would enter the pool twice.
  EXPECT_EQ(f.world.RemoveBody(body), zyn::PhysicsRemoval::kIgnored);
  EXPECT_EQ(f.world.RemoveBody(nullptr), zyn::PhysicsRemoval::kIgnored);
}

TEST(PhysicsWorldPools, RemovingABodyFreesItsJointsAndUnlinksTheOtherSide) {
  test::WorldFixture f;
  zyn::PhysicsBody* a = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsBody* b = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 2));
  zyn::PhysicsJoint* joint = f.world.AllocJoint();
  joint->SetAnchor(a, b, V(0, 0, 1));
  static int removed = 0;
  // The initialiser of a static runs only once per process, so a repeated run of the test needs
  // this reset.
  removed = 0;
  f.world.jointRemovedCallback = [](zyn::PhysicsJoint*) { ++removed; };
  f.world.RemoveBody(a);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(f.world.JointCount(), 0u);
  // The surviving body must not keep a node of the freed joint, or later walks over its joints
  // would reach a pooled record.
  EXPECT_EQ(b->jointNodes, nullptr);
}

TEST(PhysicsWorldLocks, CreationDuringTheStepAnswersNull) {
  test::WorldFixture f;
  f.world.BeginStep(false);
  EXPECT_EQ(f.world.AllocBody(), nullptr);
  EXPECT_EQ(f.world.AllocShape(), nullptr);
  EXPECT_NE(f.world.AllocJoint(), nullptr);  // joints lock only from the solve on
  f.world.SolveStep(1.0f, false);
  EXPECT_EQ(f.world.AllocJoint(), nullptr);
  f.world.EndStep();
  EXPECT_NE(f.world.AllocBody(), nullptr);
  EXPECT_NE(f.world.AllocJoint(), nullptr);
  // Every stage entered during the step has been left again; a remainder would keep the creation
  // calls locked.
  EXPECT_EQ(f.world.StageCounter(), 0u);
}

TEST(PhysicsWorldLocks, RemovalsDuringTheStepRunWholeAndInOrderAfterIt) {
  test::WorldFixture f;
  zyn::PhysicsBody* a = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsBody* b = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 2));
  zyn::PhysicsJoint* joint = f.world.AllocJoint();
  joint->SetAnchor(a, b, V(0, 0, 1));
  // Makes b the rider of a, which gives the deferral check below a link that a half-done removal
  // would already have cut.
  joint->SetAttached(true);
  zyn::PhysicsShape* loose = f.world.AllocShape();
  static std::vector<int> order;
  order.clear();
  joint->removalCallback = [](void*, zyn::PhysicsJoint*) { order.push_back(1); };
  // Hung on the shape, not on the body: removing b frees its shape, and that is what logs the 2.
  b->shapes->removalCallback = [](void*, zyn::PhysicsShape*) { order.push_back(2); };
  f.world.BeginStep(false);
  f.world.SolveStep(1.0f, false);
  // The joint is posted before the body it holds. If the order were turned round, removing b would
  // free the joint on the way.
  EXPECT_EQ(f.world.FreeJoint(joint), zyn::PhysicsRemoval::kDeferred);
  EXPECT_EQ(f.world.RemoveBody(b), zyn::PhysicsRemoval::kDeferred);
  EXPECT_EQ(f.world.FreeShape(loose), zyn::PhysicsRemoval::kDeferred);
  // Nothing is half done: the joint still holds its rider and is counted.
  EXPECT_EQ(b->attachedTo, a);
  EXPECT_EQ(f.world.JointCount(), 1u);
  EXPECT_EQ(f.world.BodyCount(), 2u);
  EXPECT_EQ(f.world.Commands().Count(), 3u);
  f.world.EndStep();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(f.world.JointCount(), 0u);
  EXPECT_EQ(f.world.BodyCount(), 1u);
  // Three shapes existed: those of a and b, and the loose one. The loose shape has no callback, so
  // only this count shows that its removal ran.
  EXPECT_EQ(f.world.ShapeCount(), 1u);
  EXPECT_EQ(f.world.Commands().Count(), 0u);
}

TEST(PhysicsWorldLocks, GameCommandsSkipInstancesThatAreGone) {
  test::WorldFixture f;
  static std::vector<uint32_t> ran;
  ran.clear();
  // In this test a unique id of 0 means that the instance is gone. The check runs when the
  // commands do, not when they are posted, since PostGame accepts all 40.
  f.world.Commands().SetHandleCheck([](zyn::InstanceHandle h) { return h.uniqueId != 0; });
  const auto command = [](const zyn::InstanceHandle* handles, uint32_t, const void* payload) {
    // Slot and payload are both i, so i = 1 logs 101 and i = 39 logs 3939. A mix-up between the
    // handle of one command and the payload of another would show in the sum.
    ran.push_back(handles[0].slotIndex * 100 + *static_cast<const uint32_t*>(payload));
  };
  f.world.BeginStep(false);
  for (uint32_t i = 0; i < 40; ++i) {  // more than the first capacity: the queue grows, drops nothing
    const zyn::InstanceHandle handle{i, i % 2};
    // The handle and i no longer exist when EndStep runs the command, so the queue has to copy
    // both the handles and the payload bytes.
    EXPECT_TRUE(f.world.Commands().PostGame(command, &handle, 1, &i, sizeof(i)));
  }
  // A payload too large for a command is refused as a whole. The data pointer is null, so the size
  // must be checked before anything is copied.
  EXPECT_FALSE(f.world.Commands().PostGame(command, nullptr, 0, nullptr, 1000));
  f.world.EndStep();
  // Half of the 40 handles have id 0; the odd ones, 1 to 39, run in the order they were posted.
  ASSERT_EQ(ran.size(), 20u);
  EXPECT_EQ(ran[0], 101u);
  EXPECT_EQ(ran[19], 3939u);
}

TEST(PhysicsWorldIslands, BodiesJoinedThroughAFixedBodyShareAnIsland) {
  test::WorldFixture f;
  zyn::PhysicsBody* post = test::MakeFixed(f.world, V(0, 0, 10));
  for (int i = 0; i < 3; ++i) {
    zyn::PhysicsBody* hanging = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(static_cast<float>(i) * 3.0f, 0, 8));
    f.world.AllocJoint()->SetAnchor(post, hanging, V(static_cast<float>(i) * 3.0f, 0, 9));
  }
  test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(50, 0, 0));  // alone
  f.world.Step(1.0f, false);
  ASSERT_EQ(f.world.IslandCount(), 2u);
  // The fixed post is counted too: the post and three hanging bodies make 4, and the lone box
  // makes 1.
  EXPECT_EQ(f.world.Island(0).bodyCount + f.world.Island(1).bodyCount, 5u);
  // The order of the islands is not part of what is tested, so the larger one is looked up.
  const uint32_t big = f.world.Island(0).bodyCount == 4 ? 0 : 1;
  EXPECT_EQ(f.world.Island(big).bodyCount, 4u);
  EXPECT_EQ(f.world.Island(big).jointCount, 3u);
}

TEST(PhysicsWorldIslands, SleepingBodiesTouchingAnAwakeOneAreWoken) {
  test::WorldFixture f;
  zyn::PhysicsBody* awake = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsBody* left = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(-1, 0, 0));
  zyn::PhysicsBody* right = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(1, 0, 0));
  left->Sleep();
  right->Sleep();
  struct Touching {
    zyn::PhysicsBody *awake, *left, *right;
    void AddContacts(zyn::PhysicsWorld& world) const {
      zyn::ContactPoint p = test::Point(V(-0.5f, 0, 0), 0.0f);
      // The awake body is the second body of this contact and the first of the next, so waking has
      // to spread from either side.
      world.AllocContact()->Set(left, awake, &p, 1, V(1, 0, 0), 1.0f, 0.0f);
      p.position = V(0.5f, 0, 0);
      world.AllocContact()->Set(awake, right, &p, 1, V(1, 0, 0), 1.0f, 0.0f);
    }
  } scene{awake, left, right};
  test::StepWith(f.world, scene, 1.0f);
  EXPECT_FALSE(left->IsAsleep());
  EXPECT_FALSE(right->IsAsleep());
  ASSERT_EQ(f.world.IslandCount(), 1u);
  EXPECT_EQ(f.world.Island(0).bodyCount, 3u);
  EXPECT_EQ(f.world.Island(0).contactCount, 2u);
}

TEST(PhysicsWorldIslands, IslandsPastTheStaticPoolComeFromTheHeap) {
  test::WorldFixture f(zyn::PhysicsWorldSettings{200, 200, 0, 8, 8, 2});
  // Boxes of edge 1 stand 2 apart and never touch, so each of the 160 forms an island of its own.
  for (int i = 0; i < 160; ++i) test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(static_cast<float>(i) * 2.0f, 0, 0));
  f.world.Step(1.0f, false);
  EXPECT_EQ(f.world.BodyCount(), 160u);
  for (zyn::PhysicsBody* body = f.world.ActiveBodies(); body != nullptr; body = body->next) {
    // All start at rest, so one step of length 1 gives each the same fall speed. A body whose
    // island was dropped would still be at 0.
    EXPECT_NEAR(body->linearVelocity.z, -3.0f, 1e-5f);  // every island was integrated
  }
}

TEST(PhysicsWorld, ShiftOriginMovesEverythingButIgnoresTinyOffsets) {
  test::WorldFixture f;
  zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(1, 2, 3));
  zyn::PhysicsJoint* joint = f.world.AllocJoint();
  // With no first body, anchor A is a point in the world and not relative to a body.
  joint->SetAnchor(nullptr, body, V(1, 2, 5));
  f.world.ShiftOrigin(V(0.00001f, 0, 0));
  // Compared exactly on purpose: a float near 1 can hold 1.00001, so a shift that was applied
  // would show.
  EXPECT_EQ(body->position.x, 1.0f);
  f.world.ShiftOrigin(V(1, 0, 0));
  EXPECT_EQ(body->position.x, 2.0f);
  // No step runs in between, so the shift itself must move the collision entry along with the
  // body.
  EXPECT_EQ(body->shapes->collisionEntry->position.x, 2.0f);
  EXPECT_EQ(joint->anchorA.x, 2.0f);  // a world anchor moves with the world
}

TEST(PhysicsWorld, GravityAndItsRotation) {
  test::WorldFixture f;
  f.world.SetGravity(V(0, 0, -2));
  EXPECT_FLOAT_EQ(f.world.gravityMagnitude, 2.0f);
  zyn::Quaternion q;
  f.world.GetGravityRotation(&q);
  EXPECT_NEAR(q.w, 1.0f, 1e-4f);
  f.world.SetGravity(V(0, 0, 0));
  f.world.GetGravityRotation(&q);
  // Zero gravity has no direction to normalise. The rotation must fall back to exactly the
  // identity, not to the result of a division by zero.
  EXPECT_EQ(q.w, 1.0f);
}

}  // namespace
