#include "engine/core/jobs/JobWake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Workers that sleep whenever they find no item, against an adder that posts items one at
// a time with a wake each: a lost wake leaves an item behind with every worker asleep.
class JobWakeRace {
 public:
  explicit JobWakeRace(uint32_t sleepers, uint32_t runners = zyn::JobWake::kMaxSleepers) : wake_(sleepers, runners) {
    for (uint32_t sleeper = 0; sleeper < sleepers; ++sleeper) {
      workers_.emplace_back([this, sleeper] { Work(sleeper); });
    }
  }
  ~JobWakeRace() {
    stop_.store(true, std::memory_order_seq_cst);
    wake_.WakeAll();
    for (std::thread& worker : workers_) worker.join();
  }

  void Post(int count = 1) {
    items_.fetch_add(count, std::memory_order_seq_cst);
    wake_.Wake(static_cast<uint32_t>(count));
  }

  /// Waits up to ten seconds for `count` items to be taken; the count taken.
  int WaitForTaken(int count) const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (taken_.load() < count && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return taken_.load();
  }

  int Wakeups() const { return wakeups_.load(); }

 private:
  bool TryTake() {
    int items = items_.load(std::memory_order_seq_cst);
    while (items > 0) {
      if (items_.compare_exchange_weak(items, items - 1, std::memory_order_seq_cst)) {
        taken_.fetch_add(1);
        return true;
      }
    }
    return false;
  }

  void Work(uint32_t sleeper) {
    for (;;) {
      if (TryTake()) continue;
      wake_.PrepareToSleep(sleeper);
      if (TryTake() || stop_.load(std::memory_order_seq_cst)) {
        wake_.CancelSleep(sleeper);
        if (stop_.load()) return;
        continue;
      }
      wake_.Sleep(sleeper);
      wakeups_.fetch_add(1);
    }
  }

  zyn::JobWake wake_;
  std::atomic<int> items_{0};
  std::atomic<int> taken_{0};
  std::atomic<int> wakeups_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

TEST(JobWakeTest, NoItemIsLeftBehindWhileEveryWorkerSleeps) {
  constexpr int kItems = 20000;
  JobWakeRace race(4);
  for (int item = 0; item < kItems; ++item) {
    race.Post();
    if (item % 64 == 0) std::this_thread::yield();  // lets the workers fall asleep now and then
  }
  EXPECT_EQ(race.WaitForTaken(kItems), kItems);
}

TEST(JobWakeTest, EachSleeperIsWokenOnceForAnItemPostedWhileAllSleep) {
  constexpr int kRounds = 50;
  constexpr uint32_t kSleepers = 3;
  JobWakeRace race(kSleepers);
  for (int round = 1; round <= kRounds; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // every worker asleep, mostly
    race.Post();
    ASSERT_EQ(race.WaitForTaken(round), round);
  }
  // One wake per item at most: a wake is never spent twice on a sleeper, nor on one
  // that already left.
  EXPECT_LE(race.Wakeups(), kRounds);
}

TEST(JobWakeTest, BatchesPostedForFewerRunnersThanSleepersAreAllTaken) {
  constexpr int kBatches = 2000;
  constexpr int kBatchItems = 8;
  JobWakeRace race(4, 1);
  for (int batch = 0; batch < kBatches; ++batch) {
    race.Post(kBatchItems);
    if (batch % 16 == 0) std::this_thread::yield();
  }
  EXPECT_EQ(race.WaitForTaken(kBatches * kBatchItems), kBatches * kBatchItems);
}

TEST(JobWakeTest, WakesStopAtTheRunnersExceptAWorkersOwn) {
  constexpr uint32_t kWorkers = 4;
  constexpr uint32_t kRunners = 2;
  zyn::JobWake wake(kWorkers, kRunners);
  for (uint32_t worker = 0; worker < kWorkers; ++worker) wake.PrepareToSleep(worker);
  EXPECT_TRUE(wake.ShouldHandOn());  // nobody awake
  wake.Wake(8);                      // two woken for eight items: as many as may run
  EXPECT_FALSE(wake.ShouldHandOn());
  wake.Wake(1);  // both runners awake: they take it as they finish
  EXPECT_TRUE(wake.HasSleepers());
  wake.WakeBeyondRunners(8);  // a worker's adds: at most the runners in one call
  EXPECT_FALSE(wake.HasSleepers());
  for (uint32_t worker = 0; worker < kWorkers; ++worker) wake.Sleep(worker);  // each woken once: returns at once
}

}  // namespace
