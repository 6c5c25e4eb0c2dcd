// Throws that reach their target: the trajectory check and the choice among three speeds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/physics/families/projectiles/LaunchVelocity.h"
#include "game/physics/families/thrown/ThrowParts.h"
#include "game/physics/families/thrown/ThrowSolve.h"

namespace {

using zyn::Vector3;

// A positive magnitude, handed to SolveThrow and to SolveLaunchVelocity alike so that their
// results can be compared.
constexpr float kThrowGravity = 9.8f;
const Vector3 kStart = {0, 0, 0, 0};
const Vector3 kTarget = {10, 0, 0, 0};

/// Trajectories thrown at `reachingSpeed` end on the target; others end `short` of it.
class FakeThrowParts final : public zyn::ThrowParts {
 public:
  // Only the length of the velocity decides where the arc ends; direction, start and gravity have
  // no effect. The 1e-3 margin absorbs the rounding of a solved velocity, whose length is only
  // nearly the speed asked for.
  Vector3 SimulateTrajectory(const zyn::TrajectoryQuery& query, uint32_t steps) override {
    queries.push_back(query);
    lastSteps = steps;
    const float speed = query.velocity.Length();
    const float miss = std::fabs(speed - reachingSpeed) < 1e-3f ? 0.0f : shortBy;
    return {kTarget.x - miss, kTarget.y, kTarget.z, 0.0f};
  }
  float BaseElevation(const Vector3&, const Vector3&, const Vector3&, const Vector3&) override { return 0.0f; }
  float reachingSpeed = 0.0f;
  float shortBy = 3.0f;
  std::vector<zyn::TrajectoryQuery> queries;
  uint32_t lastSteps = 0;
};

struct ThrowScene {
  FakeThrowParts parts;
  zyn::ScopedService<zyn::ThrowParts> use{zyn::ThrowPartsSlot(), parts};
};

// The velocity has length 5 and the reaching speed is -1, which no length can equal, so both arcs
// end at x = 7, a distance of 3 from the target. A radius of 3.0 accepts that and 2.9 does not:
// the limit is inclusive.
TEST(ArcReachesTarget, RunsTenStepsOfTheTrajectoryAndComparesTheEndWithTheRadius) {
  ThrowScene scene;
  scene.parts.reachingSpeed = -1.0f;
  const Vector3 v = {3, 0, 4, 0};
  EXPECT_TRUE(zyn::ArcReachesTarget(kStart, kTarget, v, 2.5f, 3.0f));  // exactly on the radius
  EXPECT_FALSE(zyn::ArcReachesTarget(kStart, kTarget, v, 2.5f, 2.9f));
  EXPECT_EQ(scene.parts.lastSteps, zyn::kReachSteps);
  EXPECT_EQ(scene.parts.queries[0].value, 2.5f);
  EXPECT_EQ(scene.parts.queries[0].limit, zyn::kReachLimit);
  EXPECT_EQ(scene.parts.queries[0].velocity.z, 4.0f);
}

// The speeds are tried in order, one simulation each, and the first that reaches wins. With 10,
// 12, 14 and a reaching speed of 12, the first arc ends 3 short, the second hits, and the third is
// never simulated.
TEST(SolveThrow, TakesTheFirstSpeedThatReachesAndFallsBackToTheFirst) {
  const struct {
    zyn::ThrowSpeeds speeds;
    float reaching;
    float expectedSpeed;
    // The number of simulations expected; it shows the early stop and the skipped repeats, which
    // the returned velocity alone would not.
    size_t checks;
  } cases[] = {
      {{10, 12, 14}, 10, 10, 1},
      {{10, 12, 14}, 12, 12, 2},
      {{10, 12, 14}, 14, 14, 3},
      {{10, 12, 14}, 20, 10, 3},  // none reaches: the first
      {{10, 10, 14}, 14, 14, 2},  // a second speed equal to the first is not tried again
      {{10, 10, 10}, 20, 10, 1},
  };
  for (const auto& c : cases) {
    ThrowScene scene;
    scene.parts.reachingSpeed = c.reaching;
    // The radius of 1 is smaller than the miss of 3, so an arc at another speed can't pass by
    // being close.
    const Vector3 v = zyn::SolveThrow(kStart, kTarget, c.speeds, kThrowGravity, 1.0f);
    EXPECT_NEAR(v.Length(), c.expectedSpeed, 1e-3f) << c.reaching;
    EXPECT_EQ(scene.parts.queries.size(), c.checks) << c.reaching;
    const Vector3 solved = zyn::SolveLaunchVelocity(kStart, kTarget, c.expectedSpeed, kThrowGravity);
    // Compared exactly: the chosen velocity has to be the launch solution for that speed, not
    // merely one of the same length.
    EXPECT_EQ(v.z, solved.z);
  }
}

}  // namespace
