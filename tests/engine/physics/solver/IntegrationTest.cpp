/*
 * Runs whole world steps and checks what integration leaves on the bodies: clamped speeds, sleep
 * countdowns, forces kept across half steps, damping and refused poses. The floating tests have no
 * gravity, so a body moves only by what the test gives it. The scene tests each build a world with
 * the game's gravity and more sweeps, then step a stack, a chain or a pendulum and check how far
 * it strays. Island records are read after the step returns, so they show the latest step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// Enough sweeps that the scenes' joints hold to a fraction of their size (the game's
/// five leave a long pendulum some slack).
constexpr uint8_t kConvergedIterations = 20;

struct NoContacts {
  void AddContacts(zyn::PhysicsWorld&) const {}
};

// Gravity is taken out in the constructor, before a test adds its bodies, so the expected
// velocities follow from the forces alone.
struct FloatingFixture : ::testing::Test, test::WorldFixture {
  FloatingFixture() { world.SetGravity(V(0, 0, 0)); }
};

TEST_F(FloatingFixture, TooFastIsClampedAndReportedWithTheBodyName) {
  zyn::PhysicsBody* body = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  body->forceSum = V(700, 0, 0);  // reaches 700 only in the integration
  zyn::MassProperties m;
  m.SetSphere(1.0f, 1.0f);
  body->SetMassProperties(m);
  // Force 700 on a unit mass for one time unit would give 700, so the body ends at the limit of
  // 600. Its velocity is zero beforehand, so only a clamp applied after the force is added can
  // catch it.
  world.Step(1.0f, false);
  EXPECT_FLOAT_EQ(body->linearVelocity.x, 600.0f);
  const zyn::PhysicsIsland& island = world.Island(0);
  EXPECT_EQ(island.warningFlags[1], 1);
  EXPECT_STREQ(island.text + zyn::PhysicsIsland::kWarningOffset,
               "WARNING: Body NO NAME is translating too fast!!!\n");
}

TEST_F(FloatingFixture, NoSpinClampKeepsItsSpinButTheRowsSeeTheClampedOne) {
  zyn::PhysicsBody* body = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  body->flags |= zyn::PhysicsBody::kNoSpinClamp;
  body->angularVelocity = V(0, 0, 3);
  zyn::PhysicsJoint* joint = world.AllocJoint();
  joint->SetupAngularMotor(nullptr, body, V(1, 0, 0));  // a row about another axis
  joint->SetMotor(0, 0.0f, 0.0f);
  world.Step(1.0f, false);
  EXPECT_FLOAT_EQ(body->angularVelocity.z, 3.0f);
  // The rows work from the tentative velocity, where the spin of 3 is cut to 1.5, while the body
  // itself goes on at 3. The motor turns about x and so leaves the z spin alone.
  EXPECT_FLOAT_EQ(world.Island(0).tentative[0].angular.z, 1.5f);
}

TEST_F(FloatingFixture, ARestingIslandSleepsAfterItsDelay) {
  zyn::PhysicsBody* a = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsBody* b = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 2));
  world.AllocJoint()->SetAnchor(a, b, V(0, 0, 1));
  // The countdown starts at 30 and loses each step's time: 29 after the first step, 1 after the
  // twenty-ninth. Step thirty uses up the rest, and both joined bodies fall asleep together.
  for (int step = 1; step <= 29; ++step) {
    world.Step(1.0f, false);
    EXPECT_FLOAT_EQ(a->sleepCountdown, 30.0f - static_cast<float>(step));
  }
  EXPECT_FALSE(a->IsAsleep());
  world.Step(1.0f, false);
  EXPECT_TRUE(a->IsAsleep());
  EXPECT_TRUE(b->IsAsleep());
  world.Step(1.0f, false);
  // Sleeping bodies form no island, so the step after they fall asleep has none to solve.
  EXPECT_EQ(world.IslandCount(), 0u);
}

TEST_F(FloatingFixture, FixedBodiesAndBodiesThatMayNotSleepKeepTheirIslandAwake) {
  zyn::PhysicsBody* post = test::MakeFixed(world, V(0, 0, 0));
  zyn::PhysicsBody* a = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, -2));
  world.AllocJoint()->SetAnchor(post, a, V(0, 0, -1));
  zyn::PhysicsBody* c = test::MakeBox(world, 1.0f, V(1, 1, 1), V(10, 0, 0));
  zyn::PhysicsBody* d = test::MakeBox(world, 1.0f, V(1, 1, 1), V(10, 0, 2));
  world.AllocJoint()->SetAnchor(c, d, V(10, 0, 1));
  d->canSleep = 0;
  d->sleepDelay = 45.0f;
  // Sixty time units outlast both the usual delay of 30 and the 45 set on d, so a body still awake
  // here is being held awake, not just slow to sleep.
  for (int step = 0; step < 60; ++step) world.Step(1.0f, false);
  EXPECT_FALSE(a->IsAsleep());
  EXPECT_FALSE(c->IsAsleep());
  // c shows d's 45 instead of its own 30: joined bodies share the longer delay, and the countdown
  // stays full while one of them may not sleep.
  EXPECT_FLOAT_EQ(c->sleepCountdown, 45.0f);
}

TEST_F(FloatingFixture, AForceAddedOnceActsOnBothHalfSteps) {
  zyn::PhysicsBody* body = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  body->AddForce(V(1, 0, 0));
  // True keeps the added force for the second half step; false drops it once that step is done.
  // The velocity goes 0.5, 1.0, and stays at 1.0 through the third step.
  world.Step(0.5f, true);
  world.Step(0.5f, false);
  EXPECT_FLOAT_EQ(body->linearVelocity.x, 1.0f);
  world.Step(0.5f, false);
  EXPECT_FLOAT_EQ(body->linearVelocity.x, 1.0f);
}

TEST_F(FloatingFixture, LinearDampingTakesItsShareEachStep) {
  zyn::PhysicsBody* body = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  body->SetLinearDamping(0.1f);
  body->linearVelocity = V(10, 0, 0);
  world.Step(1.0f, false);
  EXPECT_NEAR(body->linearVelocity.x, 9.0f, 1e-4f);
  // The share is taken from the current velocity: the second step removes 0.9 from 9, leaving 8.1,
  // not 8.
  world.Step(1.0f, false);
  EXPECT_NEAR(body->linearVelocity.x, 8.1f, 1e-4f);
}

TEST_F(FloatingFixture, ANonFinitePoseIsRefusedAndTheBodyStops) {
  zyn::PhysicsBody* body = test::MakeBox(world, 1.0f, V(1, 1, 1), V(1, 2, 3));
  // The flag leaves the infinite spin unclamped, so the new pose comes out non-finite. The body
  // then keeps its old pose, and its spin is zeroed so that the next step starts from finite
  // values.
  body->flags |= zyn::PhysicsBody::kNoSpinClamp;
  body->angularVelocity = V(INFINITY, 0, 0);
  world.Step(1.0f, false);
  EXPECT_EQ(body->position.x, 1.0f);
  EXPECT_EQ(body->angularVelocity.x, 0.0f);
}

TEST(PhysicsScenes, ABoxStackOnTheStaticWorldSettlesAndSleeps) {
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  f.world.solverIterations = kConvergedIterations;
  const test::BoxStack stack = test::MakeStack(f.world, 3, false);
  int steps = 0;
  // The cap of 200 steps turns a stack that never settles into a failed check instead of an
  // endless loop.
  while (!stack.boxes.back()->IsAsleep() && steps < 200) {
    test::StepWith(f.world, stack, test::kStackStep);
    ++steps;
  }
  EXPECT_TRUE(stack.boxes.back()->IsAsleep());
  for (uint32_t i = 0; i < stack.boxes.size(); ++i) {
    const zyn::PhysicsBody* box = stack.boxes[i];
    // Boxes sink into each other within the contact slop, which has no push-out.
    EXPECT_NEAR(box->position.z, 0.5f + static_cast<float>(i), 0.5f) << "box " << i;
    EXPECT_NEAR(box->position.x, 0.0f, 0.5f) << "box " << i;
  }
  // Three boxes touch in three places, floor to first, first to second and second to third, with
  // one manifold for each.
  EXPECT_EQ(f.world.PeakContactCount(), 3u);
  EXPECT_GT(f.world.CachePointCount(), 0u);
}

TEST(PhysicsScenes, ABoxStackOnAFixedBodyHoldsButStaysAwake) {
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  f.world.solverIterations = kConvergedIterations;
  const test::BoxStack stack = test::MakeStack(f.world, 3, true);
  for (int step = 0; step < 100; ++step) test::StepWith(f.world, stack, test::kStackStep);
  EXPECT_FALSE(stack.boxes.back()->IsAsleep());  // a fixed body in the island keeps it awake
  EXPECT_NEAR(stack.boxes.back()->position.z, 2.5f, 0.5f);
  // Compared exactly: the stack's weight must not shift a fixed body by even one bit.
  EXPECT_EQ(stack.ground->position.z, -0.5f);
}

TEST(PhysicsScenes, ATwentyFourBodyChainHangsJoined) {
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  f.world.solverIterations = kConvergedIterations;
  // Released straight: a swinging chain of this length does not yet hold together (see
  // the notes); this checks the long island, its joints and the hang.
  const test::Chain chain = test::MakeChain(f.world, 24, V(0, 0, 300), test::kLinkSpacing, 0.0f);
  float largestGap = 0.0f;
  for (int step = 0; step < 120; ++step) {
    f.world.Step(0.5f, false);
    // Measured over the whole joint list after each step, so a joint that opens for a moment and
    // closes again still counts.
    for (const zyn::PhysicsJoint* joint = f.world.ActiveJoints(); joint != nullptr; joint = joint->next) {
      zyn::Vector3 a, b;
      joint->GetAnchorAWorld(&a);
      joint->GetAnchorBWorld(&b);
      const float gap = zyn::Distance(a, b);
      largestGap = gap > largestGap ? gap : largestGap;
    }
  }
  EXPECT_LT(largestGap, 0.1f * test::kLinkSpacing);
  EXPECT_EQ(chain.anchor->position.z, 300.0f);
  // With links 10 apart the last one must stay below 300 - 230 = 70. A chain that bunched up with
  // its joints closed would pass the gap check but not this one.
  EXPECT_LT(chain.links.back()->position.z, 300.0f - 23.0f * test::kLinkSpacing);
}

/// A pendulum per joint kind: a box hanging from a fixed post stays near its joint.
TEST(PhysicsScenes, APendulumOfEveryKindStaysNearItsJoint) {
  struct Case {
    const char* name;
    void (*setup)(zyn::PhysicsJoint*, zyn::PhysicsBody* post, zyn::PhysicsBody* bob);
  };
  const Case cases[] = {
      {"hinge", [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b) { j->SetupHinge(p, b, V(0, 0, 0), V(0, 1, 0)); }},
      {"cylinder", [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b) { j->SetupCylinder(p, b, V(0, 0, 0), V(0, 1, 0)); }},
      {"ball", [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b) { j->SetAnchor(p, b, V(0, 0, 0)); }},
            {"universal", [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b) { j->SetupUniversal(p, b, V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)); }},
      {"fixed", [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b) { j->SetupFixed(p, b, V(0, 0, 0)); }},
      {"cone twist", [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b) {
         // Filled by position, so the values must follow the order of the descriptor's fields; two
         // swapped floats would still compile.
         zyn::ConeTwistDesc d{V(0, 0, 0), V(0, 0, -1), V(0, 0, -1), p, b, 1.2f, -0.5f, 0.5f, 0.0f};
         j->SetupConeTwist(d);
       }},
  };
  for (const Case& c : cases) {
    // A fresh world for each kind, so no joint or body of an earlier case shares the step.
    test::WorldFixture f;
    f.world.SetGravity(test::kGameGravity);
    f.world.solverIterations = kConvergedIterations;
    zyn::PhysicsBody* post = test::MakeFixed(f.world, V(0, 0, 0));
    zyn::PhysicsBody* bob = test::MakeBox(f.world, 1.0f, V(4, 4, 4), V(5, 0, -20));
    zyn::PhysicsJoint* joint = f.world.AllocJoint();
    // Runs after both bodies are placed, since the joint ties the anchor to the poses they have at
    // this moment.
    c.setup(joint, post, bob);
    zyn::Vector3 anchorB;
    joint->GetAnchorBWorld(&anchorB);
    float largestGap = 0.0f;
    for (int step = 0; step < 90; ++step) {
      f.world.Step(1.0f, false);
      zyn::Vector3 a, b;
      joint->GetAnchorAWorld(&a);
      joint->GetAnchorBWorld(&b);
      const float gap = zyn::Distance(a, b);
      largestGap = gap > largestGap ? gap : largestGap;
    }
    // Needed beside the gap check: a NaN gap compares false with the largest one and would never
    // raise it.
    EXPECT_TRUE(bob->position.IsFinite()) << c.name;
    EXPECT_LT(largestGap, 1.0f) << c.name;
  }
}

}  // namespace
