// The running statistics of a stick axis: small changes count as none, turns restart the run,
// valleys and peaks enter their averages, and a resting axis pulls its extreme's average.
#include "game/player/stick/StickAxisStats.h"

#include <gtest/gtest.h>

namespace test_player {
namespace stick_axis_stats_test {

using zyn::StickAxisStats;

TEST(StickAxisStatsTest, AChangeBelowTwoHundredthsCountsAsNoneForTheRun) {
  const struct {
    float next;
    float delta;
    float runTime;
  } cases[] = {
      {0.519f, 0.0f, 0.5f},    // 0.019: no change, a stop after a rise: the run restarts
      {0.53f, 0.03f, 1.5f},    // the rise goes on: the run grows by the step
      {0.47f, -0.03f, 0.5f},   // a turn: the run restarts at one step
  };
  for (const auto& c : cases) {
    StickAxisStats stats;
    stats.Update(0.5f, 0.5f);  // a rise from rest starts a run
    stats.lastDelta = 0.03f;   // it was rising
    stats.runTime = 1.0f;
    stats.Update(c.next, 0.5f);
    EXPECT_NEAR(stats.lastDelta, c.delta, 1e-6f) << c.next;
    EXPECT_FLOAT_EQ(stats.runTime, c.runTime) << c.next;
    EXPECT_EQ(stats.lastValue, c.next);
  }
}

TEST(StickAxisStatsTest, PeaksAndValleysEnterTheirAveragesWhenLeft) {
  StickAxisStats stats;
  stats.Update(1.0f, 1.0f);   // rising to a peak
  EXPECT_EQ(stats.maximum, 1.0f);
  EXPECT_EQ(stats.peakAverage, 0.0f);
  stats.Update(-1.0f, 1.0f);  // leaving the peak
  EXPECT_FLOAT_EQ(stats.peakAverage, StickAxisStats::kTurnShare);
  EXPECT_EQ(stats.minimum, -1.0f);
  stats.Update(0.0f, 1.0f);   // leaving the valley
  EXPECT_FLOAT_EQ(stats.valleyAverage, -StickAxisStats::kTurnShare);
  EXPECT_EQ(stats.lastRising, 0.0f);
  EXPECT_EQ(stats.lastFalling, -1.0f);
}

TEST(StickAxisStatsTest, AnAxisRestingOnAnExtremePullsItsAverage) {
  StickAxisStats stats;
  stats.Update(1.0f, 1.0f);
  stats.Update(1.0f, 1.0f);  // resting on the maximum
  EXPECT_FLOAT_EQ(stats.peakAverage, 0.1f);
  stats.Update(-1.0f, 1.0f);
  stats.valleyAverage = 0.0f;
  stats.Update(-1.0f, 1.0f);  // resting on the minimum
  EXPECT_FLOAT_EQ(stats.valleyAverage, -0.1f);
}

}  // namespace stick_axis_stats_test
}  // namespace test_player
