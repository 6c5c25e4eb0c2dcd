#include "platform/memory/HeapLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Threads that hold the lock long enough for the others to give up spinning and sleep:
// every increment under it survives, and every sleeper is woken.
TEST(HeapLockThreadsTest, SpinningAndSleepingWaitersAllGetTheirTurn) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 3000;
  SpinThenSleepLock lock(/*spinCount=*/8);
  long counter = 0;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&lock, &counter, thread] {
      for (int round = 0; round < kRounds; ++round) {
        lock.Lock();
        ++counter;
        if ((round + thread) % 500 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        lock.Unlock();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, long{kThreads} * kRounds);
}

// Short holds with almost no spinning: threads keep counting themselves in as sleepers,
// waking and counting out, so the lock word passes through the same values again and
// again. A woken sleeper that missed its wake-up would leave the waking mark set and
// every later sleeper asleep for good (the test would hang).
TEST(HeapLockThreadsTest, ShortHoldsWithSleepersNeverLoseAWakeUp) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 40000;
  SpinThenSleepLock lock(/*spinCount=*/1);
  long counter = 0;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&lock, &counter] {
      for (int round = 0; round < kRounds; ++round) {
        lock.Lock();
        ++counter;
        lock.Unlock();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, long{kThreads} * kRounds);
}

}  // namespace
}  // namespace platform
