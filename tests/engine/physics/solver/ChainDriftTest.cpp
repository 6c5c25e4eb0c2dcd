// Swinging chains of light links on ball joints: the solver keeps their velocities on the
// joints, and the position pass takes back the drift that integrating those velocities
// leaves, whatever the error reduction. Long chains hold at the game's half frames and five
// sweeps, and closer still with finer steps or more sweeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// Time units each scene runs (four seconds of the 30 Hz clock).
constexpr float kSceneTime = 120.0f;
constexpr float kHalfFrame = 0.5f;
constexpr float kQuarterFrame = 0.25f;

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
    run.worstGap = std::max(run.worstGap, test::WorstJointGap(f.world));
  }
  run.endGap = test::WorstJointGap(f.world);
  return run;
}

TEST(ChainDriftTest, ThePositionPassTakesBackTheDriftOfASwingingChain) {
  // At the game's settings: half-frame steps, five sweeps, error reduction 0.1 a frame, and
  // with no error reduction at all: the joints' drift is taken out apart from it.
  test::WorldFixture defaults;
  for (const float errorReduction : {defaults.world.errorReduction, 0.0f}) {
    const ChainRun run = SwingChain(7, kHalfFrame, zyn::PhysicsWorld::kDefaultIterations, errorReduction);
    // Drift comes and goes as the chain swings, but never reaches a hundredth of a link.
    EXPECT_LT(run.worstGap, 0.01f * test::kLinkSpacing) << errorReduction;
    EXPECT_LT(run.endGap, 0.01f * test::kLinkSpacing) << errorReduction;
  }
}

TEST(ChainDriftTest, LongChainsHoldAtTheGamesSettings) {
  // Twenty-four links at half frames and five sweeps, hanging straight and swinging.
  for (const float swing : {0.0f, 0.3f}) {
    const ChainRun run = SwingChain(24, kHalfFrame, zyn::PhysicsWorld::kDefaultIterations, 0.1f, swing);
    EXPECT_LT(run.worstGap, 0.05f * test::kLinkSpacing) << swing;
  }
}

TEST(ChainDriftTest, LongChainsHoldWithFinerStepsOrMoreSweeps) {
  // Twenty-four links hanging straight with more sweeps...
  const ChainRun hanging = SwingChain(24, kHalfFrame, 50, 0.1f, 0.0f);
  EXPECT_LT(hanging.worstGap, 0.02f * test::kLinkSpacing);
  // ...and swinging, with finer steps as well.
  const ChainRun swinging = SwingChain(24, kQuarterFrame, 200, 0.1f);
  EXPECT_LT(swinging.worstGap, 0.1f * test::kLinkSpacing);
}

}  // namespace
