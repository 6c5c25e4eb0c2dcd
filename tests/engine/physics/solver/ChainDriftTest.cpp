// Swinging chains of light links on ball joints: the solver keeps their velocities on the
// joints, and the error reduction takes back the drift that integrating those velocities
// leaves. Long chains need finer steps or more sweeps than the game's half frames and five.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// Time units each scene runs (four seconds of the 30 Hz clock).
constexpr float kSceneTime = 120.0f;
constexpr float kHalfFrame = 0.5f;
constexpr float kQuarterFrame = 0.25f;

/// The largest distance between the two anchor points of any joint.
float WorstJointGap(zyn::PhysicsWorld& world) {
  float worst = 0.0f;
  for (zyn::PhysicsJoint* joint = world.ActiveJoints(); joint != nullptr; joint = joint->next) {
    zyn::Vector3 a, b;
    joint->bodyA->LocalToWorldPoint(&a, joint->anchorA);
    joint->bodyB->LocalToWorldPoint(&b, joint->anchorB);
    worst = std::max(worst, zyn::Distance(a, b));
  }
  return worst;
}

struct ChainRun {
  float worstGap;  ///< over the whole run
  float endGap;    ///< after the last step
};

/// A chain of count links 10 apart, starting 17 degrees from the vertical (or hanging
/// straight), stepped under the game's gravity.
ChainRun SwingChain(uint32_t count, float dt, uint8_t iterations, float errorReduction, float swing = 0.3f) {
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  f.world.solverIterations = iterations;
  f.world.errorReduction = errorReduction;
  test::MakeChain(f.world, count, V(0, 0, 0), test::kLinkSpacing, swing);
  ChainRun run{0.0f, 0.0f};
  const int steps = static_cast<int>(kSceneTime / dt);
  for (int step = 0; step < steps; ++step) {
    f.world.Step(dt, step % 2 == 0);
    run.worstGap = std::max(run.worstGap, WorstJointGap(f.world));
  }
  run.endGap = WorstJointGap(f.world);
  return run;
}

TEST(ChainDriftTest, ErrorReductionTakesBackTheDriftOfASwingingChain) {
  // At the game's settings: half-frame steps, five sweeps, error reduction 0.1 a frame.
  test::WorldFixture defaults;
  const ChainRun held = SwingChain(7, kHalfFrame, zyn::PhysicsWorld::kDefaultIterations, defaults.world.errorReduction);
  const ChainRun loose = SwingChain(7, kHalfFrame, zyn::PhysicsWorld::kDefaultIterations, 0.0f);
  // Drift comes and goes as the chain swings, but never reaches a fifth of a link...
  EXPECT_LT(held.worstGap, 0.2f * test::kLinkSpacing);
  EXPECT_LT(held.endGap, 0.06f * test::kLinkSpacing);
  // ...while without error reduction it piles up.
  EXPECT_GT(loose.endGap, 4.0f * held.endGap);
}

TEST(ChainDriftTest, LongChainsHoldWithFinerStepsOrMoreSweeps) {
  // Twenty-four links hanging straight need more sweeps than five to carry their weight...
  const ChainRun hanging = SwingChain(24, kHalfFrame, 50, 0.1f, 0.0f);
  EXPECT_LT(hanging.worstGap, 0.02f * test::kLinkSpacing);
  // ...and swinging, finer steps as well: at half frames their light links whip apart
  // whatever the error reduction.
  const ChainRun swinging = SwingChain(24, kQuarterFrame, 200, 0.1f);
  EXPECT_LT(swinging.worstGap, 0.1f * test::kLinkSpacing);
}

}  // namespace
