/*
 * Checks the constraint solver at two levels. The island tests fill lists of bodies, joints and
 * contacts, and the fixture's Solve lays them out as one island, prepares it and solves it,
 * leaving rows, velocities and feedback to be read. Their world only supplies the objects and is
 * not stepped, so the fixture's own parameters govern the solve. The chain tests step a whole
 * world instead and look at speeds and joint gaps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// An island built by hand around the world's step parameters, solved on a local block.
struct IslandFixture : ::testing::Test, test::WorldFixture {
  zyn::PhysicsStepParams params{};
  zyn::PhysicsIsland island{};
  std::vector<zyn::PhysicsBody*> bodies;
  std::vector<zyn::PhysicsJoint*> joints;
  std::vector<zyn::ContactManifold*> contacts;
  std::vector<zyn::Matrix> matrices;
  std::vector<zyn::TentativeVelocity> tentative;
  // A member, not a local of Solve, so that whatever the island still points to inside it can be
  // read by the test afterwards.
  std::vector<uint8_t> block;

  IslandFixture() {
    params.gravity = V(0, 0, 0);
    params.dt = params.timeStep = 1.0f;
    params.contactSlop = 1.0f;
    params.errorReduction = 0.1f;
    params.errorReductionInverse = 10.0f;
    params.relaxation = 1.0f;
  }
  // Can be called again after a change of parameters: each call resizes the arrays, points the
  // island at the lists anew and prepares its rows from the start.
  void Solve(uint32_t iterations = 5) {
    matrices.resize(bodies.size());
    tentative.resize(bodies.size());
    island.stepParams = &params;
    island.bodyCount = static_cast<uint32_t>(bodies.size());
    island.jointCount = static_cast<uint32_t>(joints.size());
    island.contactCount = static_cast<uint32_t>(contacts.size());
    // Set on each call because filling a vector in a test may move its storage. The lists must not
    // change between here and the last read of the island.
    island.bodies = island.staticBodies = bodies.data();
    island.joints = island.staticJoints = joints.data();
    island.contacts = island.staticContacts = contacts.data();
    island.inverseInertias = matrices.data();
    island.tentative = tentative.data();
    island.iterations = iterations;
    island.Prepare();
    // Sized only after Prepare, which settles the row count. The 16 spare bytes cover the up to 15
    // lost in rounding the address up: one ending in hex 8 moves on by 8 to the next multiple of
    // 16.
    block.assign(island.ScratchSize() + 16, 0);
    const uintptr_t at = (reinterpret_cast<uintptr_t>(block.data()) + 15) & ~uintptr_t{15};
    // Without rows there is nothing to solve, and the scratch size for no rows is zero.
    if (island.rowCount != 0) island.Solve(reinterpret_cast<void*>(at));
  }
};

TEST(IslandScratch, SizesFollowTheBound) {
  EXPECT_EQ(zyn::PhysicsIsland::ScratchSizeFor(3, 0), 0u);
  // The sum is 3361, which the mask rounds down to 3360, a multiple of 16.
  EXPECT_EQ(zyn::PhysicsIsland::ScratchSizeFor(2, 10), (144u + 2690u + 527u) & ~15u);
  EXPECT_GT(zyn::PhysicsIsland::JobScratchSizeFor(2, 1, 1, 10), zyn::PhysicsIsland::ScratchSizeFor(2, 10));
}

// Mixes linear and angular speeds in one maximum, so it serves to show that a chain is at rest,
// not how fast it moves. An empty chain gives 0.
float FastestBody(const test::Chain& chain) {
  float fastest = 0.0f;
  for (const zyn::PhysicsBody* link : chain.links) {
    fastest = std::max({fastest, link->linearVelocity.Length(), link->angularVelocity.Length()});
  }
  return fastest;
}

TEST(HeldRows, AHangingChainIsCarriedFromRestInItsFirstStep) {
  // Twenty-four links at rest, no warm start, five sweeps: swept one by one the rows would
  // pass the weight a link a sweep and the lower links would start to fall.
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  const test::Chain chain = test::MakeChain(f.world, 24, V(0, 0, 0), test::kLinkSpacing, 0.0f);
  f.world.Step(0.5f, false);
  EXPECT_LT(FastestBody(chain), 1e-3f);
  EXPECT_LT(test::WorstJointGap(f.world), 1e-3f);
}

TEST(PositionPass, JointGapsCloseWithoutSettingTheBodiesMoving) {
  // No gravity; every link pushed a unit sideways, alternately: the position pass pulls the
  // chain together over the steps, and no velocity is left behind.
  test::WorldFixture f;
  f.world.SetGravity(V(0, 0, 0));
  const test::Chain chain = test::MakeChain(f.world, 7, V(0, 0, 0), test::kLinkSpacing);
  for (size_t i = 0; i < chain.links.size(); ++i) {
    // Neighbours end up 2 apart sideways and the first link 1 from its anchor, so the worst gap
    // starts near 2 and must fall below about 0.02.
    chain.links[i]->position.x += i % 2 == 0 ? -1.0f : 1.0f;
    // The position is written directly, so the shapes have to be brought along by hand.
    chain.links[i]->SyncShapes();
  }
  const float start = test::WorstJointGap(f.world);
  for (int step = 0; step < 40; ++step) {
    f.world.Step(0.5f, false);
    // Exactly zero, since the pass may move poses only; a gap closed through the velocities would
    // show here at once.
    ASSERT_EQ(FastestBody(chain), 0.0f) << "step " << step;
  }
  EXPECT_LT(test::WorstJointGap(f.world), 0.01f * start);
}

TEST_F(IslandFixture, TheLargestJointIterationCountWinsAndManifoldsNeverRaiseIt) {
  zyn::PhysicsBody* a = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsBody* b = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 2));
  zyn::PhysicsJoint* j1 = world.AllocJoint();
  zyn::PhysicsJoint* j2 = world.AllocJoint();
  j1->SetAnchor(a, b, V(0, 0, 1));
  j1->iterationCount = 3;
  j2->SetupConeLimit(a, b, V(0, 0, 1), V(0, 0, 1), 1.0f);  // no row this step
  j2->iterationCount = 12;
  bodies = {a, b};
  joints = {j1, j2};
  // Starts from 5: the joint asking for 3 does not lower it, and the one asking for 12 raises it
  // although it adds no row.
  Solve(5);
  EXPECT_EQ(j2->rowCount, 0);
  EXPECT_EQ(island.iterations, 12u);
}

TEST_F(IslandFixture, JointWithoutBodyAHasNoBodyAPartAndHoldsBodyB) {
  zyn::PhysicsBody* b = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, -1));
  b->linearVelocity = V(0.5f, 0, 0);
  zyn::PhysicsJoint* j = world.AllocJoint();
  j->SetAnchor(nullptr, b, V(0, 0, 0));
  bodies = {b};
  joints = {j};
  Solve(20);
  EXPECT_EQ(island.bodyPair[0][0], -1);
  EXPECT_EQ(island.jacobian[0].linearA.x, 0.0f);
  zyn::Vector3 anchorVelocity;
  b->GetPointVelocity(&anchorVelocity, V(0, 0, 0));
  // The joint stops the anchor point, not the box's centre. The box may keep some velocity as long
  // as its spin cancels it at the origin, hence the looser check on the centre below.
  EXPECT_NEAR(anchorVelocity.x, 0.0f, 1e-3f);
  EXPECT_LT(b->linearVelocity.x, 0.5f);
}

TEST_F(IslandFixture, ZeroTimeStepGivesNoCfm) {
  zyn::PhysicsBody* a = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsJoint* j = world.AllocJoint();
  j->SetAnchor(nullptr, a, V(0, 0, 1));
  const float softness[6] = {1, 1, 1, 1, 1, 1};
  // Every row is made soft, so a zero cfm can only come from the zero time step.
  j->SetRowSoftness(softness);
  params.dt = params.timeStep = 0.0f;
  bodies = {a};
  joints = {j};
  Solve();
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(island.cfm[i], 0.0f);
}

TEST_F(IslandFixture, ARowNoBodyCanAnswerIsLeftOutOfTheSweeps) {
  zyn::PhysicsBody* a = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsJoint* j = world.AllocJoint();
  j->SetupAngularMotor(nullptr, a, V(0, 0, 0));  // a zero axis: zero jacobian, no softness
  // The motor has a speed to reach and a non-zero limit, so dividing by the zero diagonal would
  // spoil the body's spin. The inverse is stored as 0 instead, and the row applies nothing.
  j->SetMotor(0, 1.0f, 10.0f);
  bodies = {a};
  joints = {j};
  Solve();
  EXPECT_EQ(island.invDiagonal[0], 0.0f);
  EXPECT_TRUE(a->angularVelocity.IsFinite());
}

TEST_F(IslandFixture, AFixedBodyTakesNoVelocityChange) {
  zyn::PhysicsBody* post = test::MakeFixed(world, V(0, 0, 0));
  zyn::PhysicsBody* b = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, -2));
  b->linearVelocity = V(1, 0, 0);
  zyn::PhysicsJoint* j = world.AllocJoint();
  j->SetAnchor(post, b, V(0, 0, -1));
  bodies = {post, b};
  joints = {j};
  Solve(10);
  EXPECT_EQ(post->linearVelocity.x, 0.0f);
  // The y spin is the one to watch: a pull along x at an anchor 1 below the post's centre would
  // turn it about y.
  EXPECT_EQ(post->angularVelocity.y, 0.0f);
  EXPECT_LT(std::fabs(b->linearVelocity.x), 1.0f);
}

TEST_F(IslandFixture, AContactRowNeverPulls) {
  zyn::PhysicsBody* b = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0.5f));
  b->linearVelocity = V(0, 0, 2);  // separating
  zyn::ContactPoint p = test::Point(V(0, 0, 0), 0.0f);
  zyn::ContactManifold* m = world.AllocContact();
  m->Set(nullptr, b, &p, 1, V(0, 0, 1), 1.0f, 1.0f);
  bodies = {b};
  contacts = {m};
  Solve();
  // Stopping a box that leaves at 2 would take a negative impulse. The row's impulse stays at 0
  // instead, and the velocity is untouched.
  EXPECT_EQ(m->cachedImpulses[0], 0.0f);
  EXPECT_FLOAT_EQ(b->linearVelocity.z, 2.0f);
}

TEST_F(IslandFixture, BallJointFeedbackTorqueAboutItsAnchorIsZero) {
  zyn::PhysicsBody* b = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0.3f, 0, -2));
  // The load acts 0.3 to the side of the anchor and so has a moment of 0.9 about it. A ball joint
  // cannot carry that moment: the box swings, and the joint answers with force alone.
  b->forceSum = V(0, 0, -3);
  zyn::PhysicsJoint* j = world.AllocJoint();
  j->SetAnchor(nullptr, b, V(0, 0, 0));
  bodies = {b};
  joints = {j};
  Solve();
  EXPECT_GT(j->feedbackForce.z, 0.0f);
  EXPECT_NEAR(j->feedbackTorque.x, 0.0f, 1e-4f);
  EXPECT_NEAR(j->feedbackTorque.y, 0.0f, 1e-4f);
  EXPECT_NEAR(j->feedbackTorque.z, 0.0f, 1e-4f);
}

TEST_F(IslandFixture, SpringRowsIgnoreTheWorldErrorReduction) {
  zyn::PhysicsBody* b = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, -1.5f));
  zyn::PhysicsJoint* j = world.AllocJoint();
  j->SetAnchor(nullptr, b, V(0, 0, -1));  // anchor B sits 0.5 below the world anchor
  const float frequency[6] = {1, 1, 1, 1, 1, 1};
  const float damping[6] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  j->SetRowSprings(frequency, damping);
  // Moved only after the anchor is set. The anchor was taken 0.5 above the centre at -1.5, so with
  // the centre at -2 it lies at -1.5, half a unit under the world anchor at -1.
  b->SetPosition(V(0, 0, -2));
  bodies = {b};
  joints = {j};
  Solve();
  const float cfmFirst = island.cfm[2];
  EXPECT_GT(cfmFirst, 0.0f);
  params.errorReduction = 0.9f;
  Solve();
  // Compared exactly: a spring row's softness comes from its frequency and damping, so raising the
  // world's value from 0.1 to 0.9 must not change a bit.
  EXPECT_EQ(island.cfm[2], cfmFirst);
  EXPECT_EQ(island.rowFlags[2] & 1, 1);
}

}  // namespace
