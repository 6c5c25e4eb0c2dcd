#include "platform/memory/HeapLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Threads each add `rounds` to one counter under the lock; every `sleepEvery`-th round
// (0: never) a thread holds the lock for 200 us first. Answers the final count.
long CountUnderLock(int threads, int rounds, int spinCount, int sleepEvery) {
  SpinThenSleepLock lock(spinCount);
  long counter = 0;
  std::vector<std::thread> workers;
  for (int thread = 0; thread < threads; ++thread) {
    workers.emplace_back([&lock, &counter, thread, rounds, sleepEvery] {
      for (int round = 0; round < rounds; ++round) {
        lock.Lock();
        ++counter;
        if (sleepEvery != 0 && (round + thread) % sleepEvery == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        lock.Unlock();
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  return counter;
}

// Threads that hold the lock long enough for the others to give up spinning and sleep:
// every increment under it survives, and every sleeper is woken.
TEST(HeapLockThreadsTest, SpinningAndSleepingWaitersAllGetTheirTurn) {
  EXPECT_EQ(CountUnderLock(4, 3000, /*spinCount=*/8, /*sleepEvery=*/500), 4L * 3000);
}

// Short holds with almost no spinning: threads keep counting themselves in as sleepers,
// waking and counting out, so the lock word passes through the same values again and
// again. A woken sleeper that missed its wake-up would leave the waking mark set and
// every later sleeper asleep for good (the test would hang).
TEST(HeapLockThreadsTest, ShortHoldsWithSleepersNeverLoseAWakeUp) {
  EXPECT_EQ(CountUnderLock(6, 40000, /*spinCount=*/1, /*sleepEvery=*/0), 6L * 40000);
}

}  // namespace
}  // namespace platform
