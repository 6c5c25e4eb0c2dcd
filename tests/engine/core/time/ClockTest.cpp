/*
 * Checks the game clock against the raw counter, the processor speed estimate and the frame
 * counter. Tests that read the game clock call InitClock first. The limits are loose where the
 * result depends on scheduling or hardware.
 */
#include "engine/core/time/Clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/threads/Thread.h"

namespace zyn {
namespace {

TEST(ClockTest, GameClockNeverRunsBackwardsOnAnyThread) {
  InitClock();
  std::vector<std::thread> threads;
  std::atomic<int> backwards{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&backwards] {
      // Each thread compares only its own successive readings; just the tally is shared, so it is
      // atomic.
      uint64_t previous = GetTimeMicroseconds();
      for (int i = 0; i < 50000; ++i) {
        const uint64_t now = GetTimeMicroseconds();
        if (now < previous) ++backwards;
        previous = now;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(backwards.load(), 0);
}

TEST(ClockTest, GameClockAdvancesWithTheCounterAndMillisecondsFollowIt) {
  InitClock();
  // The counter is read first here and last below, so its span encloses the game clock's.
  const uint64_t counterStart = ReadCounterMicroseconds();
  const uint64_t start = GetTimeMicroseconds();
  platform::SleepMs(20);
  const uint64_t elapsed = GetTimeMicroseconds() - start;
  const uint64_t counterElapsed = ReadCounterMicroseconds() - counterStart;
  EXPECT_GE(elapsed, 20000u);
  EXPECT_LE(elapsed, counterElapsed);  // the same clock, read inside the counter's span
  const uint64_t ms = GetTimeMs();
  const uint64_t us = GetTimeMicroseconds();
  EXPECT_LE(ms, us / 1000);
  // Milliseconds are read first and may trail the microsecond clock by up to a second.
  EXPECT_GE(ms + 1000, us / 1000);
}

TEST(ClockTest, ProcessorSpeedEstimateIsPlausible) {
  const uint32_t mhz = MeasureCpuMHz();
  EXPECT_GT(mhz, 0u);
  EXPECT_LT(mhz, 100000u);
}

TEST(ClockTest, FrameNumberCountsFrames) {
  // Other code may have advanced the frame already, so only the difference is tested.
  const uint32_t before = GetFrameNumber();
  AdvanceFrameNumber();
  AdvanceFrameNumber();
  EXPECT_EQ(GetFrameNumber(), before + 2);
}

}  // namespace
}  // namespace zyn
