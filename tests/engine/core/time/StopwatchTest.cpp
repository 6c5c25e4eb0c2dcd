/*
 * Checks a stopwatch that is handed the current time by its caller. Lap starts it or returns the
 * span since the last lap, GetElapsed reads the total while it runs, and TakeElapsed returns the
 * total and stops.
 */
#include "engine/core/time/Stopwatch.h"

#include <gtest/gtest.h>

namespace {

TEST(Stopwatch, LapStartsThenReturnsEachSpanAndKeepsRunning) {
  zyn::Stopwatch watch;
  EXPECT_EQ(watch.Lap(100), 0u);  // was stopped: starts
  EXPECT_EQ(watch.Lap(250), 150u);
  EXPECT_EQ(watch.Lap(260), 10u);
  EXPECT_EQ(watch.running, 1);
}

TEST(Stopwatch, TakeElapsedAddsTheRunningSpanAndStops) {
  zyn::Stopwatch watch;
  watch.Lap(1000);
  EXPECT_EQ(watch.TakeElapsed(1400), 400u);
  EXPECT_EQ(watch.running, 0);
  // The total was taken by the call before, so nothing is left.
  EXPECT_EQ(watch.TakeElapsed(9000), 0u);
}

TEST(Stopwatch, GetElapsedCountsEachSpanOnceAndKeepsRunning) {
  zyn::Stopwatch watch;
  EXPECT_EQ(watch.GetElapsed(500), 0u);  // never started
  EXPECT_EQ(watch.running, 0);
  watch.Lap(1000);
  EXPECT_EQ(watch.GetElapsed(1300), 300u);
  EXPECT_EQ(watch.GetElapsed(1300), 300u);  // no time passed: the same, not twice the span
  EXPECT_EQ(watch.GetElapsed(1350), 350u);
  EXPECT_EQ(watch.running, 1);
  // Only the 50 since the reading at 1350 is added.
  EXPECT_EQ(watch.TakeElapsed(1400), 400u);
  EXPECT_EQ(watch.GetElapsed(2000), 0u);  // stopped: unchanged
}

}  // namespace
