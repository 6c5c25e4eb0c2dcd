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
  EXPECT_EQ(watch.TakeElapsed(9000), 0u);
}

}  // namespace
