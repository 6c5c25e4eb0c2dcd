// 10,000 kit jobs through Scheduler::Dispatch beside a plain reference scheduler written
// here (a deque of ready callables and a multimap of timed ones) doing the same work:
// 4,000 ready jobs, 3,000 delayed ones due over the next 10 ms, 1,000 periodic ones that
// run three times 2 ms apart, and 2,000 waiting ones that become ready at their third poll.
// At 0 workers the caller dispatches on a kit clock it moves by hand, 1 ms a pass; at 1
// worker the scheduler's own thread dispatches on the real clock.
// Counters: jobs run, re-queued (runs after which the job was kept again) and completed;
// every variant must show 10,000 completed and the same runs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "net/kit/jobs/PeriodicJob.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/KitClock.h"
#include "platform/system/Clock.h"

namespace {

constexpr int kReady = 4000;
constexpr int kDelayed = 3000;
constexpr int kPeriodic = 1000;
constexpr int kWaiting = 2000;
constexpr int kJobs = kReady + kDelayed + kPeriodic + kWaiting;
constexpr uint32_t kDelaySpreadMs = 10;
constexpr uint32_t kPeriodMs = 2;
constexpr int kPeriodicRuns = 3;
constexpr int kPollsToReady = 3;

struct Tally {
  std::atomic<int> runs{0};
  std::atomic<int> requeued{0};
  std::atomic<int> completed{0};
};

class ManualSource : public Corvane::KitTimeSource {
 public:
  uint64_t ReadMilliseconds() override { return now.load(std::memory_order_relaxed); }
  std::atomic<uint64_t> now{1000};
};

class OnceJob : public Corvane::Job {
 public:
  explicit OnceJob(Tally& tally) : tally_(tally) {}
  void Execute() override { tally_.runs.fetch_add(1, std::memory_order_relaxed); }
  void Complete() override {
    tally_.completed.fetch_add(1, std::memory_order_relaxed);
    Job::Complete();
  }

 private:
  Tally& tally_;
};

class WaitingJob : public OnceJob {
 public:
  explicit WaitingJob(Tally& tally) : OnceJob(tally), tally_(tally) { Suspend(); }
  void Poll() override {
    if (++polls_ == kPollsToReady) {
      MakeReady();
      tally_.requeued.fetch_add(1, std::memory_order_relaxed);
    }
  }

 private:
  Tally& tally_;
  int polls_ = 0;
};

class RepeatingJob : public Corvane::PeriodicJob {
 public:
  explicit RepeatingJob(Tally& tally) : PeriodicJob(kPeriodMs), tally_(tally) {}
  void Execute() override {
    tally_.runs.fetch_add(1, std::memory_order_relaxed);
    if (GetRunCount() + 1 == kPeriodicRuns) SetPeriod(0);  // the last run
  }
  void Complete() override {
    if (GetPeriod() > 0) {
      tally_.requeued.fetch_add(1, std::memory_order_relaxed);
    } else {
      tally_.completed.fetch_add(1, std::memory_order_relaxed);
    }
    PeriodicJob::Complete();
  }

 private:
  Tally& tally_;
};

void QueueAll(Corvane::Scheduler& scheduler, Tally& tally) {
  for (int i = 0; i < kReady; ++i) scheduler.Queue(new OnceJob(tally));
  for (int i = 0; i < kDelayed; ++i) {
    auto* job = new OnceJob(tally);
    job->Delay(static_cast<uint32_t>(i) % kDelaySpreadMs);
    scheduler.Queue(job);
  }
  for (int i = 0; i < kPeriodic; ++i) scheduler.Queue(new RepeatingJob(tally));
  for (int i = 0; i < kWaiting; ++i) scheduler.Queue(new WaitingJob(tally));
}

void Report(benchmark::State& state, const Tally& tally, int rounds) {
  state.counters["jobs_run"] = static_cast<double>(tally.runs.load()) / rounds;
  state.counters["requeued"] = static_cast<double>(tally.requeued.load()) / rounds;
  state.counters["completed"] = static_cast<double>(tally.completed.load()) / rounds;
}

void BM_KitScheduler(benchmark::State& state) {
  const bool worker = state.range(0) == 1;
  Corvane::SetThreadedMode(worker);
  ManualSource source;
  Tally tally;
  int rounds = 0;
  for (auto _ : state) {
    ++rounds;
    const int target = tally.completed.load() + kJobs;
    if (worker) {
      Corvane::Scheduler scheduler(8, nullptr);
      QueueAll(scheduler, tally);  // as the reference does, before its thread starts
      scheduler.GetWorkerThreads()->Start(1);
      while (tally.completed.load(std::memory_order_relaxed) < target) std::this_thread::yield();
      state.PauseTiming();  // stopping joins a worker that may wait out its 100 ms turn
      scheduler.GetWorkerThreads()->Stop();
      state.ResumeTiming();
    } else {
      Corvane::ScopedKitTimeSource use(&source);
      Corvane::Scheduler scheduler(8, nullptr);
      QueueAll(scheduler, tally);
      while (tally.completed.load(std::memory_order_relaxed) < target) {
        scheduler.Dispatch(Corvane::Scheduler::kNoTimeout, 0);
        source.now.fetch_add(1, std::memory_order_relaxed);
      }
    }
  }
  Corvane::SetThreadedMode(true);
  Report(state, tally, rounds);
}

// The reference: ready callables in a deque, timed ones in a multimap, waiting ones polled
// in a deque each pass.
struct PlainScheduler {
  struct Entry {
    std::function<bool()> run;   // true: done
    std::function<bool()> poll;  // for waiting entries: true when ready
    uint32_t again = 0;          // ms until the next run when not done
  };
  std::deque<Entry> ready;
  std::deque<Entry> waiting;
  std::multimap<uint64_t, Entry> timed;

  void Pass(uint64_t now, Tally& tally) {
    for (auto it = timed.begin(); it != timed.end() && it->first <= now;) {
      ready.push_back(std::move(it->second));
      it = timed.erase(it);
    }
    for (size_t i = 0, n = waiting.size(); i < n; ++i) {
      Entry entry = std::move(waiting.front());
      waiting.pop_front();
      if (entry.poll()) {
        tally.requeued.fetch_add(1, std::memory_order_relaxed);
        entry.poll = nullptr;
        ready.push_back(std::move(entry));
      } else {
        waiting.push_back(std::move(entry));
      }
    }
    while (!ready.empty()) {
      Entry entry = std::move(ready.front());
      ready.pop_front();
      tally.runs.fetch_add(1, std::memory_order_relaxed);
      if (entry.run()) {
        tally.completed.fetch_add(1, std::memory_order_relaxed);
      } else {
        tally.requeued.fetch_add(1, std::memory_order_relaxed);
        timed.emplace(now + entry.again, std::move(entry));
      }
    }
  }

  void QueueAll(uint64_t now) {
    for (int i = 0; i < kReady; ++i) ready.push_back({[] { return true; }, nullptr, 0});
    for (int i = 0; i < kDelayed; ++i) timed.emplace(now + static_cast<uint32_t>(i) % kDelaySpreadMs, Entry{[] { return true; }, nullptr, 0});
    for (int i = 0; i < kPeriodic; ++i) {
      auto runs = std::make_shared<int>(0);
      timed.emplace(now, Entry{[runs] { return ++*runs == kPeriodicRuns; }, nullptr, kPeriodMs});
    }
    for (int i = 0; i < kWaiting; ++i) {
      auto polls = std::make_shared<int>(0);
      waiting.push_back({[] { return true; }, [polls] { return ++*polls == kPollsToReady; }, 0});
    }
  }
};

uint64_t RealMilliseconds() { return platform::ReadMonotonicMicroseconds() / 1000; }

void BM_PlainScheduler(benchmark::State& state) {
  const bool worker = state.range(0) == 1;
  Tally tally;
  int rounds = 0;
  for (auto _ : state) {
    ++rounds;
    const int target = tally.completed.load() + kJobs;
    if (worker) {
      PlainScheduler plain;
      plain.QueueAll(RealMilliseconds());
      std::thread thread([&] {
        while (tally.completed.load(std::memory_order_relaxed) < target) plain.Pass(RealMilliseconds(), tally);
      });
      thread.join();
    } else {
      PlainScheduler plain;
      uint64_t now = 1000;
      plain.QueueAll(now);
      while (tally.completed.load(std::memory_order_relaxed) < target) plain.Pass(now++, tally);
    }
  }
  Report(state, tally, rounds);
}

BENCHMARK(BM_KitScheduler)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainScheduler)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
