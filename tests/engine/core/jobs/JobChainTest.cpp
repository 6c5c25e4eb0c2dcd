#include "engine/core/jobs/JobChain.h"

#include <gtest/gtest.h>
#include <dirent.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log/Log.h"
#include "tests/engine/core/jobs/JobTestSupport.h"

namespace {

using jobtest::Gate;
using jobtest::LogicalForWorkers;
using jobtest::MakeJob;
using jobtest::ScopedJobSystem;

// Each job marks its own slot; a slot marked twice or never shows a lost or doubled job.
struct Tally {
  explicit Tally(size_t count) : runs(count) {}
  std::vector<std::atomic<int>> runs;
  struct Entry {
    Tally* tally;
    size_t index;
    void Run() { tally->runs[index].fetch_add(1); }
  };
  std::vector<Entry> entries;
  zyn::Job JobFor(size_t index) {
    if (entries.empty()) {
      for (size_t slot = 0; slot < runs.size(); ++slot) entries.push_back({this, slot});
    }
    return MakeJob(&entries[index]);
  }
  void ExpectEachRanOnce() const {
    for (size_t slot = 0; slot < runs.size(); ++slot) ASSERT_EQ(runs[slot].load(), 1) << "job " << slot;
  }
};

uint32_t CountThreadsNamed(const char* name) {
  uint32_t count = 0;
  DIR* tasks = opendir("/proc/self/task");
  while (dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    char path[300];
    snprintf(path, sizeof(path), "/proc/self/task/%s/comm", task->d_name);
    if (FILE* file = fopen(path, "r")) {
      char comm[32] = {};
      if (fgets(comm, sizeof(comm), file) && strncmp(comm, name, strlen(name)) == 0) ++count;
      fclose(file);
    }
  }
  closedir(tasks);
  return count;
}

// The count once it reaches the expected value, or after five seconds of looking.
uint32_t SettledCountOfThreadsNamed(const char* name, uint32_t expected) {
  uint32_t count = CountThreadsNamed(name);
  for (int look = 0; look < 500 && count != expected; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    count = CountThreadsNamed(name);
  }
  return count;
}

TEST(JobSystemTest, WorkersFollowTheLogicalProcessorCountOrTheSetting) {
  struct Case {
    const char* machine;
    uint32_t logical;
    const char* setting;
    bool allowThreads;
    uint32_t expectedWorkers;
  };
  const Case cases[] = {
      {"1 logical processor", 1, nullptr, true, 0},
      {"3 logical processors", 3, nullptr, true, 0},
      {"4 logical processors", 4, nullptr, true, 1},
      {"8 logical processors", 8, nullptr, true, 5},
      {"64 logical processors", 64, nullptr, true, 32},
      {"threads not allowed", 8, nullptr, false, 0},
      {"setting forces 2 on 1 processor", 1, "2", true, 2},
      {"setting forces 0 on 8", 8, "0", true, 0},
      {"setting above 32 is ignored", 4, "33", true, 1},
      {"setting that is not a number is ignored", 4, "two", true, 1},
  };
  for (const Case& test : cases) {
    ScopedJobSystem jobs(test.logical, test.setting, test.allowThreads);
    EXPECT_EQ(zyn::JobWorkerCount(), test.expectedWorkers) << test.machine;
    EXPECT_EQ(zyn::JobThreadsEnabled(), test.expectedWorkers > 0) << test.machine;
    // Threads name themselves as they start, and a joined thread can stay listed by the
    // kernel for a moment after it has ended: give both a moment to settle.
    EXPECT_EQ(SettledCountOfThreadsNamed("zynMulticore", test.expectedWorkers), test.expectedWorkers)
        << test.machine;
  }
  EXPECT_EQ(SettledCountOfThreadsNamed("zynMulticore", 0), 0u) << "shutting down joins every worker";
}

TEST(JobSystemTest, StartingAgainWhileWorkersRunKeepsThem) {
  ScopedJobSystem jobs(5);
  zyn::StartJobWorkers(7);
  EXPECT_EQ(zyn::JobWorkerCount(), 2u);
  Tally tally(50);
  {
    zyn::JobChain chain;
    for (size_t job = 0; job < 50; ++job) chain.AddJob(tally.JobFor(job));
  }
  tally.ExpectEachRanOnce();
}

TEST(JobSystemTest, StartingLogsTheProcessorCounts) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  zyn::OpenLog();
  {
    ScopedJobSystem jobs(4);
  }
  char path[4096];
  ASSERT_TRUE(zyn::GetLogFilePath(path, sizeof(path)));
  zyn::CloseLog();
  const std::string text = ::test::ReadFile(path);
  EXPECT_NE(text.find("> CPU count: logical = 4, cores = 4, physical = 1\r\n"), std::string::npos) << text;
}

TEST(SingleThreadChainTest, JobsRunBeforeAddJobReturns) {
  ScopedJobSystem jobs(3);
  struct Counter {
    int runs = 0;
    void Run() { ++runs; }
  } counter;
  zyn::JobChain chain;
  chain.AddJob(MakeJob(&counter));
  EXPECT_EQ(counter.runs, 1);
  chain.Sync();
  chain.WaitAll();
  chain.AddJob(MakeJob(&counter));
  EXPECT_EQ(counter.runs, 2);
  const zyn::Job batch[] = {MakeJob(&counter), MakeJob(&counter), MakeJob(&counter)};
  chain.AddJobs(batch, 3);
  EXPECT_EQ(counter.runs, 5);
}

TEST(SingleThreadChainTest, JobsBehindAWaitMarkerRunAfterItsLastSignalInOrder) {
  ScopedJobSystem jobs(1);
  std::vector<int> order;
  struct Step {
    std::vector<int>* order;
    int id;
    void Run() { order->push_back(id); }
  } first{&order, 1}, second{&order, 2};
  zyn::JobChain waiting;
  zyn::JobChain signaller;
  waiting.Impl().WaitForSignals(2);
  waiting.AddJob(MakeJob(&first));
  waiting.AddJob(MakeJob(&second));
  signaller.Impl().Signal(waiting.Impl());
  EXPECT_TRUE(order.empty()) << "one of two signals";
  signaller.Impl().Signal(waiting.Impl());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  waiting.AddJob(MakeJob(&first));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1})) << "the queue is empty again: jobs run at once";
}

TEST(SingleThreadChainDeathTest, AFullQueueIsFatal) {
  ScopedJobSystem jobs(1);
  struct Nothing {
    void Run() {}
  } nothing;
  zyn::JobChain chain;
  chain.Impl().WaitForSignals(1);
  for (int entry = 0; entry < 30; ++entry) chain.AddJob(MakeJob(&nothing));
  EXPECT_EXIT(chain.AddJob(MakeJob(&nothing)), testing::ExitedWithCode(1), "Job chain queue full");
}

class ThreadedChainTest : public testing::TestWithParam<uint32_t> {
 protected:
  ScopedJobSystem jobs_{LogicalForWorkers(GetParam())};
};

TEST_P(ThreadedChainTest, EveryJobRunsOnceAndWaitAllWaitsForThem) {
  for (uint8_t help : {0, 1}) {
    Tally tally(2000);
    {
      zyn::JobChain chain({.ring = 0, .help = help});
      for (size_t job = 0; job < 2000; ++job) chain.AddJob(tally.JobFor(job));
      chain.WaitAll();
      tally.ExpectEachRanOnce();
      chain.WaitAll();  // idle: returns at once
    }
  }
}

TEST_P(ThreadedChainTest, JobsAfterASyncStartWhenAllBeforeItHaveFinished) {
  constexpr int kPhases = 6;
  constexpr int kJobsPerPhase = 40;
  struct PhaseJob {
    std::atomic<int>* finished;
    std::atomic<int>* violations;
    int phase;
    void Run() {
      if (finished->load() < phase * kJobsPerPhase) violations->fetch_add(1);
      std::this_thread::yield();
      finished->fetch_add(1);
    }
  };
  std::atomic<int> finished{0};
  std::atomic<int> violations{0};
  std::vector<PhaseJob> phaseJobs;
  for (int phase = 0; phase < kPhases; ++phase) {
    for (int job = 0; job < kJobsPerPhase; ++job) phaseJobs.push_back({&finished, &violations, phase});
  }
  zyn::JobChain chain;
  for (int phase = 0; phase < kPhases; ++phase) {
    // Odd phases go in as one batch: behind the barrier they wait in the deferred queue alike.
    std::vector<zyn::Job> batch;
    for (int job = 0; job < kJobsPerPhase; ++job) batch.push_back(MakeJob(&phaseJobs[phase * kJobsPerPhase + job]));
    if (phase % 2 == 0) {
      for (const zyn::Job& job : batch) chain.AddJob(job);
    } else {
      chain.AddJobs(batch.data(), static_cast<uint32_t>(batch.size()));
    }
    chain.Sync();
    chain.Sync();  // two in a row act as one
  }
  chain.WaitAll();
  EXPECT_EQ(finished.load(), kPhases * kJobsPerPhase);
  EXPECT_EQ(violations.load(), 0);
}

// Batches of every size, one larger than the ring, with and without help and gathered wakes:
// each job runs once and the chain's wait covers them all.
TEST_P(ThreadedChainTest, JobsAddedAsOneBatchEachRunOnce) {
  constexpr size_t kBatchSizes[] = {0, 1, 3, 64, 700};
  for (uint8_t help : {0, 1}) {
    for (uint32_t gathered : {0u, 5u}) {
      for (const size_t size : kBatchSizes) {
        Tally tally(size);
        std::vector<zyn::Job> batch;
        for (size_t job = 0; job < size; ++job) batch.push_back(tally.JobFor(job));
        zyn::JobChain chain({.ring = 0, .help = help});
        chain.Impl().SetBatchSize(gathered != 0, gathered);
        chain.AddJobs(batch.data(), static_cast<uint32_t>(batch.size()));
        chain.WaitAll();
        tally.ExpectEachRanOnce();
      }
    }
  }
}

TEST_P(ThreadedChainTest, SyncOnAnIdleChainHasNoEffect) {
  Tally tally(1);
  zyn::JobChain chain;
  chain.Sync();
  chain.AddJob(tally.JobFor(0));
  chain.WaitAll();
  tally.ExpectEachRanOnce();
}

TEST_P(ThreadedChainTest, DestroyingAnOpenChainWaitsForItsJobs) {
  Tally tally(300);
  {
    zyn::JobChain chain({.ring = 0, .help = 0});
    for (size_t job = 0; job < 300; ++job) chain.AddJob(tally.JobFor(job));
  }
  tally.ExpectEachRanOnce();
}

TEST_P(ThreadedChainTest, ManyAddersWithBarriersLoseAndDoubleNothing) {
  constexpr int kAdders = 4;
  constexpr size_t kJobsEach = 1500;
  std::vector<Tally> tallies;
  for (int adder = 0; adder < kAdders; ++adder) tallies.emplace_back(kJobsEach);
  std::vector<std::thread> adders;
  for (int adder = 0; adder < kAdders; ++adder) {
    adders.emplace_back([&tallies, adder] {
      zyn::JobChain chain({.ring = static_cast<uint8_t>(adder % 2), .help = static_cast<uint8_t>(adder < 2)});
      for (size_t job = 0; job < kJobsEach; ++job) {
        chain.AddJob(tallies[adder].JobFor(job));
        if (job % 97 == 0) chain.Sync();
      }
      chain.WaitAll();
    });
  }
  for (std::thread& adder : adders) adder.join();
  for (const Tally& tally : tallies) tally.ExpectEachRanOnce();
}

// Waiting threads run their own items from the middle of the ring while workers take
// the head, lap after lap: every item still runs exactly once.
TEST_P(ThreadedChainTest, HelpingWaitersAndWorkersShareTheRingOverManyLaps) {
  constexpr int kWaiters = 3;
  constexpr size_t kJobsEach = 3000;
  constexpr size_t kJobsBetweenWaits = 150;
  std::vector<Tally> tallies;
  for (int waiter = 0; waiter < kWaiters; ++waiter) tallies.emplace_back(kJobsEach);
  std::vector<std::thread> waiters;
  for (int waiter = 0; waiter < kWaiters; ++waiter) {
    waiters.emplace_back([&tallies, waiter] {
      zyn::JobChain chain({.ring = 0, .help = 1});
      for (size_t job = 0; job < kJobsEach; ++job) {
        chain.AddJob(tallies[waiter].JobFor(job));
        if (job % kJobsBetweenWaits == kJobsBetweenWaits - 1) chain.WaitAll();
      }
    });
  }
  for (std::thread& waiter : waiters) waiter.join();
  for (const Tally& tally : tallies) tally.ExpectEachRanOnce();
}

// Between bursts every worker stops spinning and sleeps, and the waiter sleeps too: each
// burst must wake the workers it needs, and its last job the waiter.
TEST_P(ThreadedChainTest, BurstsAfterTheWorkersFellAsleepStillRunAndComplete) {
  constexpr int kBursts = 20;
  constexpr size_t kJobsPerBurst = 24;
  for (int burst = 0; burst < kBursts; ++burst) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Tally tally(kJobsPerBurst);
    zyn::JobChain chain({.ring = static_cast<uint8_t>(burst % 2), .help = 0});
    for (size_t job = 0; job < kJobsPerBurst; ++job) chain.AddJob(tally.JobFor(job));
    chain.WaitAll();
    tally.ExpectEachRanOnce();
  }
}

TEST_P(ThreadedChainTest, BatchedWakesAreReleasedByWaitAll) {
  Tally tally(10);
  zyn::JobChain chain({.ring = 0, .help = 0});
  chain.Impl().SetBatchSize(true, 4);
  for (size_t job = 0; job < 10; ++job) chain.AddJob(tally.JobFor(job));
  chain.WaitAll();
  tally.ExpectEachRanOnce();
}

INSTANTIATE_TEST_SUITE_P(Workers, ThreadedChainTest, testing::Values(1u, 2u, 5u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return std::to_string(info.param) + "Workers";
                         });

// With one worker held by a gate, the rest of the system's behaviour is deterministic.
class OneHeldWorkerTest : public testing::Test {
 protected:
  // Notes its id in a shared order when it runs, on whichever thread.
  struct OrderedStep {
    std::mutex* mutex;
    std::vector<int>* order;
    int id;
    void Run() {
      std::lock_guard<std::mutex> lock(*mutex);
      order->push_back(id);
    }
  };
  void HoldTheWorker() {
    gateChain_.AddJob(MakeJob(&gate_));
    gate_.WaitUntilEntered();
  }
  void OpenTheGate() { gate_.open.Signal(); }

  ScopedJobSystem jobs_{LogicalForWorkers(1)};
  Gate gate_;
  zyn::JobChain gateChain_{{.ring = 0, .help = 0}};
};

TEST_F(OneHeldWorkerTest, TheSecondRingRunsOnlyWhileTheMainRingIsEmpty) {
  std::mutex mutex;
  std::vector<int> order;
  OrderedStep second1{&mutex, &order, 21}, main1{&mutex, &order, 1}, second2{&mutex, &order, 22},
      main2{&mutex, &order, 2};
  HoldTheWorker();
  zyn::JobChain secondRing({.ring = 1, .help = 0});
  zyn::JobChain mainRing({.ring = 0, .help = 0});
  secondRing.AddJob(MakeJob(&second1));
  mainRing.AddJob(MakeJob(&main1));
  secondRing.AddJob(MakeJob(&second2));
  mainRing.AddJob(MakeJob(&main2));
  OpenTheGate();
  mainRing.WaitAll();
  secondRing.WaitAll();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 21, 22}));
}

TEST_F(OneHeldWorkerTest, WaitAllWithHelpRunsTheChainsJobsOnTheWaitingThread) {
  std::atomic<int> onWaiter{0};
  struct WhereAmI {
    std::thread::id waiter;
    std::atomic<int>* onWaiter;
    void Run() {
      if (std::this_thread::get_id() == waiter) onWaiter->fetch_add(1);
    }
  } where{std::this_thread::get_id(), &onWaiter};
  HoldTheWorker();
  {
    zyn::JobChain chain({.ring = 0, .help = 1});
    for (int job = 0; job < 20; ++job) chain.AddJob(MakeJob(&where));
    chain.WaitAll();
  }
  EXPECT_EQ(onWaiter.load(), 20);
  OpenTheGate();
}

// The waiting thread takes its chain's newest item first, leaving the oldest ones, which the
// workers reach first, to them.
TEST_F(OneHeldWorkerTest, WaitAllHelpsWithTheNewestJobFirst) {
  std::mutex mutex;
  std::vector<int> order;
  OrderedStep steps[] = {{&mutex, &order, 1}, {&mutex, &order, 2}, {&mutex, &order, 3}, {&mutex, &order, 4}};
  HoldTheWorker();
  zyn::JobChain chain({.ring = 0, .help = 1});
  zyn::Job batch[] = {MakeJob(&steps[0]), MakeJob(&steps[1])};
  chain.AddJobs(batch, 2);
  chain.AddJob(MakeJob(&steps[2]));
  chain.AddJob(MakeJob(&steps[3]));
  chain.WaitAll();
  EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));
  OpenTheGate();
}

// Counts the runs on the thread that waits for the chain.
struct OnWaiter {
  std::thread::id waiter = std::this_thread::get_id();
  std::atomic<int> runs{0};
  void Run() {
    if (std::this_thread::get_id() == waiter) runs.fetch_add(1);
  }
};

// Opens a gate once the waiting thread is back, or after a while, so that a waiter that
// fails to help cannot hang the test: it then shows as jobs run elsewhere.
class GateOpener {
 public:
  explicit GateOpener(platform::Event& gate)
      : thread_([this, &gate] {
          for (int look = 0; look < 5000 && !back_.load(); ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          gate.Signal();
        }) {}
  ~GateOpener() { thread_.join(); }
  void WaiterIsBack() { back_.store(true); }

 private:
  std::atomic<bool> back_{false};
  std::thread thread_;
};

// The waiter itself runs the last job before the barrier: the jobs it releases are its to
// help with too, as the only worker is held.
TEST_F(OneHeldWorkerTest, WaitAllHelpsWithTheJobsItReleasesFromBehindABarrier) {
  OnWaiter where;
  HoldTheWorker();
  {
    GateOpener opener(gate_.open);
    zyn::JobChain chain({.ring = 0, .help = 1});
    chain.AddJob(MakeJob(&where));
    chain.Sync();
    for (int job = 0; job < 3; ++job) chain.AddJob(MakeJob(&where));
    chain.Sync();
    chain.AddJob(MakeJob(&where));
    chain.WaitAll();
    opener.WaiterIsBack();
  }
  EXPECT_EQ(where.runs.load(), 5);
}

// A worker runs the last job before the barrier while the waiter has nothing to help with
// (it spins, then sleeps): the release wakes the waiter, which takes the newest of the
// released jobs while the worker takes the oldest.
TEST(TwoWorkerChainTest, WaitAllHelpsWithJobsAWorkerReleasesFromBehindABarrier) {
  ScopedJobSystem jobs(LogicalForWorkers(2));
  Gate held;
  zyn::JobChain heldChain({.ring = 0, .help = 0});
  heldChain.AddJob(MakeJob(&held));
  held.WaitUntilEntered();
  // On a worker, each released job waits for the waiter to have run one of them.
  struct Released {
    OnWaiter* where;
    void Run() {
      where->Run();
      for (int look = 0; look < 5000 && where->runs.load() == 0; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  };
  OnWaiter where;
  Released released{&where};
  Gate first;
  {
    zyn::JobChain chain({.ring = 0, .help = 1});
    chain.AddJob(MakeJob(&first));  // the free worker takes it
    first.WaitUntilEntered();
    chain.Sync();
    for (int job = 0; job < 3; ++job) chain.AddJob(MakeJob(&released));
    std::thread opener([&first] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      first.open.Signal();
    });
    chain.WaitAll();
    opener.join();
  }
  EXPECT_GE(where.runs.load(), 1) << "the waiter left every released job to the worker";
  held.open.Signal();
  heldChain.WaitAll();
}

TEST_F(OneHeldWorkerTest, RunQueuedJobRunsTheChainsJobsInOrderOnThePollingThread) {
  std::mutex mutex;
  std::vector<int> order;
  OrderedStep steps[] = {{&mutex, &order, 1}, {&mutex, &order, 2}, {&mutex, &order, 3}};
  Gate otherChainsJob;
  HoldTheWorker();
  zyn::JobChain other({.ring = 0, .help = 0});
  zyn::JobChain chain({.ring = 0, .help = 1});
  zyn::JobChain noHelp({.ring = 0, .help = 0});
  other.AddJob(MakeJob(&otherChainsJob));  // ahead of the chain's jobs in the ring: never run here
  for (OrderedStep& step : steps) chain.AddJob(MakeJob(&step));
  noHelp.AddJob(MakeJob(&steps[0]));
  for (int step = 0; step < 3; ++step) EXPECT_TRUE(chain.Impl().RunQueuedJob());
  EXPECT_FALSE(chain.Impl().RunQueuedJob());
  EXPECT_FALSE(noHelp.Impl().RunQueuedJob());
  chain.WaitAll();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(otherChainsJob.entered.load());
  otherChainsJob.open.Signal();
  OpenTheGate();
}

TEST(SingleThreadChainTest, RunQueuedJobFindsNothingToRun) {
  ScopedJobSystem jobs(LogicalForWorkers(0));
  int runs = 0;
  struct Count {
    int* runs;
    void Run() { ++*runs; }
  } count{&runs};
  zyn::JobChain chain;
  zyn::JobChain signaller;
  chain.Impl().WaitForSignals(1);
  chain.AddJob(MakeJob(&count));  // waits for its signal
  EXPECT_FALSE(chain.Impl().RunQueuedJob());
  EXPECT_EQ(runs, 0);
  signaller.Impl().Signal(chain.Impl());
  EXPECT_EQ(runs, 1);
}

TEST_F(OneHeldWorkerTest, AFullRingNeverOverwritesAQueuedJob) {
  Tally tally(1200);  // more than twice the main ring
  HoldTheWorker();
  {
    zyn::JobChain chain({.ring = 0, .help = 0});
    for (size_t job = 0; job < 1200; ++job) chain.AddJob(tally.JobFor(job));
    OpenTheGate();
  }
  tally.ExpectEachRanOnce();
}

// Past a full ring the adder runs the jobs itself, before AddJob returns, rather than wait for
// room; after the chain's wait its jobs go to the ring again.
TEST_F(OneHeldWorkerTest, JobsPastAFullRingRunOnTheAddingThreadUntilTheChainsWait) {
  constexpr size_t kRingCapacity = 511;
  constexpr size_t kPastTheRing = 40;  // more than one run of jobs before the ring is tried again
  Tally tally(kRingCapacity + kPastTheRing + 1);
  HoldTheWorker();  // the gate's job left the ring: all of it is free
  {
    zyn::JobChain chain({.ring = 0, .help = 0});
    for (size_t job = 0; job < kRingCapacity; ++job) chain.AddJob(tally.JobFor(job));
    for (size_t job = kRingCapacity; job < kRingCapacity + kPastTheRing; ++job) {
      chain.AddJob(tally.JobFor(job));
      EXPECT_EQ(tally.runs[job].load(), 1) << "job " << job << " ran before AddJob returned";
    }
    EXPECT_EQ(tally.runs[0].load(), 0) << "the queued ones wait for the held worker";
    OpenTheGate();
    chain.WaitAll();
    Gate again;  // a gate stays open once opened
    gateChain_.AddJob(MakeJob(&again));
    again.WaitUntilEntered();
    const size_t last = kRingCapacity + kPastTheRing;
    chain.AddJob(tally.JobFor(last));
    EXPECT_EQ(tally.runs[last].load(), 0) << "queued again after the wait";
    again.open.Signal();
    gateChain_.WaitAll();  // the gate's job is done with it before it goes
  }
  tally.ExpectEachRanOnce();
}

TEST_F(OneHeldWorkerTest, AFullDeferredQueueMakesTheAdderWaitForTheBarrier) {
  struct Gated {
    Gate* gate;
    std::atomic<int>* early;
    void Run() {
      if (!gate->open.IsSignalled()) early->fetch_add(1);
    }
  };
  std::atomic<int> early{0};
  Gated gated{&gate_, &early};
  Tally tally(100);
  {
    zyn::JobChain chain({.ring = 0, .help = 0});
    chain.AddJob(MakeJob(&gate_));
    gate_.WaitUntilEntered();
    chain.Sync();
    chain.AddJob(MakeJob(&gated));
    // The deferred queue holds 31 entries; the adder must wait for the gate to open.
    std::thread opener([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      OpenTheGate();
    });
    for (size_t job = 0; job < 100; ++job) chain.AddJob(tally.JobFor(job));
    chain.WaitAll();
    opener.join();
  }
  tally.ExpectEachRanOnce();
  EXPECT_EQ(early.load(), 0) << "a job behind the barrier ran before the job in front of it";
}

TEST_F(OneHeldWorkerTest, ReleasingIntoAFullRingRunsTheDeferredJobsAnyway) {
  // The chain's only job finishes while the ring is full of another chain's jobs: its
  // deferred jobs can not go into the ring and must still run.
  Tally filler(600);
  Tally deferred(20);
  Gate inner;
  zyn::JobChain barred({.ring = 0, .help = 0});
  barred.AddJob(MakeJob(&inner));
  // The worker is free and takes the inner gate; hold the rest with the outer gate.
  inner.WaitUntilEntered();
  barred.Sync();
  for (size_t job = 0; job < 20; ++job) barred.AddJob(deferred.JobFor(job));
  std::thread filling([&filler] {
    zyn::JobChain chain({.ring = 0, .help = 0});
    for (size_t job = 0; job < 600; ++job) chain.AddJob(filler.JobFor(job));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  inner.open.Signal();
  barred.WaitAll();
  filling.join();
  filler.ExpectEachRanOnce();
  deferred.ExpectEachRanOnce();
  OpenTheGate();
}

}  // namespace
