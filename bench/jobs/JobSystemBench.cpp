// Throughput of the job system beside oneTBB, for 0 to N workers:
//   tiny jobs       - many jobs that do almost nothing: the per-job overhead (added one by
//                     one, with gathered wakes, and in batches through AddJobs)
//   barrier chains  - phases of jobs separated by Sync
//   parallel split  - an array cut into chunks of about 10 microseconds each
//   split timeline  - the parallel split again, with counters saying where its time goes
//   completion ping-pong - one job and a wait for its chain, again and again, while other
//                    threads wait on events of their own
// The job system runs `workers` worker threads and the waiting thread helps, so oneTBB
// gets an arena of workers + 1 threads.

#include <benchmark/benchmark.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/jobs/MaxBenchWorkers.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobSystem.h"
#include "platform/threads/Event.h"

namespace {

constexpr int kTinyJobs = 10000;
constexpr int kPhases = 100;
constexpr int kJobsPerPhase = 32;
constexpr int kSplitElements = 1 << 20;
constexpr int kSplitChunks = 256;

// A job system with exactly `workers` threads for the scope of one benchmark (none: the
// single-thread chains).
class ScopedWorkers {
 public:
  explicit ScopedWorkers(uint32_t workers) {
    unsetenv("VALLORN_JOB_WORKERS");
    zyn::InitJobSystemWithCounts(true, workers + 3, workers + 3, 1);
  }
  ~ScopedWorkers() { zyn::ShutdownJobSystem(); }
};

// 0 workers (every job runs on the adding thread), then 1, 2, 4 ... and all but one processor.
void WorkerArgs(benchmark::internal::Benchmark* bench) {
  bench->Arg(0);
  for (uint32_t workers = 1; workers <= bench::MaxWorkers(); workers *= 2) bench->Arg(workers);
  if ((bench::MaxWorkers() & (bench::MaxWorkers() - 1)) != 0) bench->Arg(bench::MaxWorkers());
  bench->UseRealTime()->Unit(benchmark::kMicrosecond);
}

std::atomic<uint64_t> gSink{0};

// About the work of 10 microseconds, without touching shared memory.
float BusyWork(float seed, int rounds) {
  float value = seed;
  for (int round = 0; round < rounds; ++round) value = std::sqrt(value * value + 1.0f);
  return value;
}

// The tiny jobs' counters: every job run, and those run by a thread other than the adder.
std::atomic<uint64_t> gTinyRun{0};
std::atomic<uint64_t> gTinyRunElsewhere{0};
thread_local bool tIsAdder = false;

void CountTinyJob() {
  gTinyRun.fetch_add(1, std::memory_order_relaxed);
  if (!tIsAdder) gTinyRunElsewhere.fetch_add(1, std::memory_order_relaxed);
}

// Counters: "jobs run" per iteration (10,000 when every job ran once) and the share the
// adding thread did not run itself.
class TinyJobCounters {
 public:
  TinyJobCounters() {
    tIsAdder = true;
    gTinyRun = 0;
    gTinyRunElsewhere = 0;
  }
  void Report(benchmark::State& state) const {
    tIsAdder = false;
    const double run = static_cast<double>(gTinyRun.load());
    state.counters["jobs run"] = benchmark::Counter(run, benchmark::Counter::kAvgIterations);
    state.counters["elsewhere"] = run > 0 ? static_cast<double>(gTinyRunElsewhere.load()) / run : 0.0;
  }
};

struct TinyJob {
  static void Run(zyn::Job*) { CountTinyJob(); }
};

zyn::Job MakeTinyJob() {
  zyn::Job job;
  job.Reset();
  job.PushParam(1);
  job.run = &TinyJob::Run;
  return job;
}

void BM_TinyJobs_JobSystem(benchmark::State& state) {
  ScopedWorkers workers(static_cast<uint32_t>(state.range(0)));
  const zyn::Job job = MakeTinyJob();
  TinyJobCounters counters;
  for (auto _ : state) {
    zyn::JobChain chain;
    for (int index = 0; index < kTinyJobs; ++index) chain.AddJob(job);
    chain.WaitAll();
  }
  state.SetItemsProcessed(state.iterations() * kTinyJobs);
  counters.Report(state);
}

void BM_TinyJobs_JobSystemBatched(benchmark::State& state) {
  ScopedWorkers workers(static_cast<uint32_t>(state.range(0)));
  const zyn::Job job = MakeTinyJob();
  TinyJobCounters counters;
  for (auto _ : state) {
    zyn::JobChain chain;
    chain.Impl().SetBatchSize(true, 32);
    for (int index = 0; index < kTinyJobs; ++index) chain.AddJob(job);
    chain.WaitAll();
  }
  state.SetItemsProcessed(state.iterations() * kTinyJobs);
  counters.Report(state);
}

// The jobs handed over in batches of 32 with AddJobs: one wake per batch.
void BM_TinyJobs_JobSystemAddJobs(benchmark::State& state) {
  constexpr int kBatch = 32;
  ScopedWorkers workers(static_cast<uint32_t>(state.range(0)));
  std::array<zyn::Job, kBatch> batch;
  batch.fill(MakeTinyJob());
  TinyJobCounters counters;
  for (auto _ : state) {
    zyn::JobChain chain;
    for (int index = 0; index < kTinyJobs; index += kBatch) {
      chain.AddJobs(batch.data(), static_cast<uint32_t>(std::min(kBatch, kTinyJobs - index)));
    }
    chain.WaitAll();
  }
  state.SetItemsProcessed(state.iterations() * kTinyJobs);
  counters.Report(state);
}

void BM_TinyJobs_Tbb(benchmark::State& state) {
  tbb::task_arena arena(static_cast<int>(state.range(0)) + 1);
  TinyJobCounters counters;
  for (auto _ : state) {
    arena.execute([] {
      tIsAdder = true;  // the arena may run this on a thread of its own
      tbb::task_group group;
      for (int index = 0; index < kTinyJobs; ++index) group.run([] { CountTinyJob(); });
      group.wait();
      tIsAdder = false;
    });
  }
  state.SetItemsProcessed(state.iterations() * kTinyJobs);
  counters.Report(state);
}

struct TenMicroJob {
  static void Run(zyn::Job* job) {
    gSink.fetch_add(static_cast<uint64_t>(BusyWork(static_cast<float>(job->GetParam(0)), 400)),
                    std::memory_order_relaxed);
  }
};

void BM_BarrierChains_JobSystem(benchmark::State& state) {
  ScopedWorkers workers(static_cast<uint32_t>(state.range(0)));
  zyn::Job job;
  job.Reset();
  job.PushParam(3);
  job.run = &TenMicroJob::Run;
  for (auto _ : state) {
    zyn::JobChain chain;
    for (int phase = 0; phase < kPhases; ++phase) {
      for (int index = 0; index < kJobsPerPhase; ++index) chain.AddJob(job);
      chain.Sync();
    }
    chain.WaitAll();
  }
  state.SetItemsProcessed(state.iterations() * kPhases * kJobsPerPhase);
}

void BM_BarrierChains_Tbb(benchmark::State& state) {
  tbb::task_arena arena(static_cast<int>(state.range(0)) + 1);
  for (auto _ : state) {
    arena.execute([] {
      for (int phase = 0; phase < kPhases; ++phase) {
        tbb::task_group group;
        for (int index = 0; index < kJobsPerPhase; ++index) {
          group.run([] { gSink.fetch_add(static_cast<uint64_t>(BusyWork(3.0f, 400)), std::memory_order_relaxed); });
        }
        group.wait();
      }
    });
  }
  state.SetItemsProcessed(state.iterations() * kPhases * kJobsPerPhase);
}

std::vector<float>& SplitData() {
  static std::vector<float> data(kSplitElements, 1.0f);
  return data;
}

void ProcessRange(float* data, int begin, int end) {
  for (int index = begin; index < end; ++index) data[index] = BusyWork(data[index], 3) * 0.5f;
}

struct SplitJob {
  static void Run(zyn::Job* job) {
    const zyn::JobBlock block = job->GetOutput(0);
    ProcessRange(static_cast<float*>(block.data), 0, static_cast<int>(block.size / sizeof(float)));
  }
};

void BM_ParallelSplit_JobSystem(benchmark::State& state) {
  ScopedWorkers workers(static_cast<uint32_t>(state.range(0)));
  std::vector<float>& data = SplitData();
  constexpr int kChunk = kSplitElements / kSplitChunks;
  for (auto _ : state) {
    zyn::JobChain chain;
    for (int chunk = 0; chunk < kSplitChunks; ++chunk) {
      zyn::Job job;
      job.Reset();
      job.AddOutput(data.data() + chunk * kChunk, kChunk * sizeof(float));
      job.run = &SplitJob::Run;
      chain.AddJob(job);
    }
    chain.WaitAll();
  }
  state.SetItemsProcessed(state.iterations() * kSplitElements);
}

void BM_ParallelSplit_Tbb(benchmark::State& state) {
  tbb::task_arena arena(static_cast<int>(state.range(0)) + 1);
  std::vector<float>& data = SplitData();
  constexpr int kChunk = kSplitElements / kSplitChunks;
  for (auto _ : state) {
    arena.execute([&data] {
      tbb::parallel_for(
          tbb::blocked_range<int>(0, kSplitElements, kChunk),
          [&data](const tbb::blocked_range<int>& range) { ProcessRange(data.data(), range.begin(), range.end()); },
          tbb::simple_partitioner());
    });
  }
  state.SetItemsProcessed(state.iterations() * kSplitElements);
}

// The same split on the calling thread alone: the base of the scaling figures.
void BM_ParallelSplit_OneThread(benchmark::State& state) {
  std::vector<float>& data = SplitData();
  for (auto _ : state) ProcessRange(data.data(), 0, kSplitElements);
  state.SetItemsProcessed(state.iterations() * kSplitElements);
}

// Where an iteration of the split spends its time, from when each chunk started and ended
// on which thread, averaged over the iterations as counters:
//   add_us   - the adding thread's time to add every job (0 for oneTBB, which splits)
//   start_us - when the last thread to join began its first chunk (wake-ups, adding)
//   tail_us  - from the first thread's last chunk end to the last one's (the tail)
//   busy     - the share of the threads' time spent in chunks
class SplitTimeline {
 public:
  using Clock = std::chrono::steady_clock;

  void BeginIteration() { origin_ = Clock::now(); }
  void Added() { added_ = Since(); }
  void RunChunk(int chunk) {
    Span& span = spans_[static_cast<size_t>(chunk)];
    span.thread = std::this_thread::get_id();
    span.start = Since();
    ProcessRange(SplitData().data(), chunk * kChunk, (chunk + 1) * kChunk);
    span.end = Since();
  }
  void EndIteration(int threads) {
    const double total = Since();
    std::map<std::thread::id, std::pair<double, double>> firstAndLast;
    double busy = 0;
    for (const Span& span : spans_) {
      const auto entry = firstAndLast.try_emplace(span.thread, span.start, span.end).first;
      entry->second.first = std::min(entry->second.first, span.start);
      entry->second.second = std::max(entry->second.second, span.end);
      busy += span.end - span.start;
    }
    double lastStart = 0;
    double firstEnd = total;
    double lastEnd = 0;
    for (const auto& [thread, times] : firstAndLast) {
      lastStart = std::max(lastStart, times.first);
      firstEnd = std::min(firstEnd, times.second);
      lastEnd = std::max(lastEnd, times.second);
    }
    sums_[0] += added_;
    sums_[1] += lastStart;
    sums_[2] += lastEnd - firstEnd;
    sums_[3] += busy / (total * threads);
    added_ = 0;
  }
  void Report(benchmark::State& state) const {
    const char* names[] = {"add_us", "start_us", "tail_us", "busy"};
    for (size_t index = 0; index < sums_.size(); ++index) {
      state.counters[names[index]] = benchmark::Counter(sums_[index], benchmark::Counter::kAvgIterations);
    }
  }

  static constexpr int kChunk = kSplitElements / kSplitChunks;

 private:
  struct Span {
    double start;  // microseconds from the iteration's start
    double end;
    std::thread::id thread;
  };
  double Since() const { return std::chrono::duration<double, std::micro>(Clock::now() - origin_).count(); }

  Clock::time_point origin_;
  double added_ = 0;
  std::array<Span, kSplitChunks> spans_{};
  std::array<double, 4> sums_{};
};

struct TimelineJob {
  static void Run(zyn::Job* job) {
    zyn::ParamPointer<SplitTimeline>(job->GetParam(1))->RunChunk(static_cast<int>(job->GetParam(0)));
  }
};

void BM_SplitTimeline_JobSystem(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  ScopedWorkers scoped(static_cast<uint32_t>(workers));
  SplitTimeline timeline;
  for (auto _ : state) {
    timeline.BeginIteration();
    zyn::JobChain chain;
    for (int chunk = 0; chunk < kSplitChunks; ++chunk) {
      zyn::Job job;
      job.Reset();
      job.PushParam(static_cast<uint64_t>(chunk));
      job.PushParam(zyn::PointerParam(&timeline));
      job.run = &TimelineJob::Run;
      chain.AddJob(job);
    }
    timeline.Added();
    chain.WaitAll();
    timeline.EndIteration(workers + 1);
  }
  timeline.Report(state);
}

void BM_SplitTimeline_Tbb(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  tbb::task_arena arena(workers + 1);
  SplitTimeline timeline;
  for (auto _ : state) {
    timeline.BeginIteration();
    arena.execute([&timeline] {
      tbb::parallel_for(
          tbb::blocked_range<int>(0, kSplitChunks, 1),
          [&timeline](const tbb::blocked_range<int>& range) {
            for (int chunk = range.begin(); chunk < range.end(); ++chunk) timeline.RunChunk(chunk);
          },
          tbb::simple_partitioner());
    });
    timeline.EndIteration(workers + 1);
  }
  timeline.Report(state);
}

// Threads that wait on events of their own the whole time, as the file-system, window
// and save threads do: a signal meant for someone else must not wake them.
class IdleWaiters {
 public:
  explicit IdleWaiters(int count) : threads_(static_cast<size_t>(count)), events_(static_cast<size_t>(count)) {
    for (int index = 0; index < count; ++index) {
      events_[index] = std::make_unique<platform::Event>(platform::EventReset::Auto);
      threads_[index] = std::thread([event = events_[index].get()] { event->Wait(); });
    }
  }
  ~IdleWaiters() {
    for (auto& event : events_) event->Signal();
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  std::vector<std::thread> threads_;
  std::vector<std::unique_ptr<platform::Event>> events_;
};

// A chain's completion bounced between two threads: the caller adds one job and waits
// for the chain (no help), the one worker runs it and signals the chain's done event.
void BM_ChainCompletionPingPong_JobSystem(benchmark::State& state) {
  ScopedWorkers workers(1);
  IdleWaiters idle(static_cast<int>(state.range(0)));
  const zyn::Job job = MakeTinyJob();
  zyn::JobChain chain({.ring = 0, .help = 0});
  for (auto _ : state) {
    chain.AddJob(job);
    chain.WaitAll();
  }
  state.SetItemsProcessed(state.iterations());
}

// The same round trip with a mutex and condition variable of its own: the anchor.
void BM_ChainCompletionPingPong_CondVar(benchmark::State& state) {
  IdleWaiters idle(static_cast<int>(state.range(0)));
  std::mutex mutex;
  std::condition_variable changed;
  uint64_t asked = 0;
  uint64_t answered = 0;
  bool quit = false;
  std::thread partner([&] {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return quit || asked != answered; });
      if (quit) return;
      gSink.fetch_add(1, std::memory_order_relaxed);
      answered = asked;
      changed.notify_all();
    }
  });
  for (auto _ : state) {
    std::unique_lock<std::mutex> lock(mutex);
    ++asked;
    changed.notify_all();
    changed.wait(lock, [&] { return asked == answered; });
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    quit = true;
  }
  changed.notify_all();
  partner.join();
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_ChainCompletionPingPong_JobSystem)->Arg(0)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainCompletionPingPong_CondVar)->Arg(0)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TinyJobs_JobSystem)->Apply(WorkerArgs);
BENCHMARK(BM_TinyJobs_JobSystemBatched)->Apply(WorkerArgs);
BENCHMARK(BM_TinyJobs_JobSystemAddJobs)->Apply(WorkerArgs);
BENCHMARK(BM_TinyJobs_Tbb)->Apply(WorkerArgs);
BENCHMARK(BM_BarrierChains_JobSystem)->Apply(WorkerArgs);
BENCHMARK(BM_BarrierChains_Tbb)->Apply(WorkerArgs);
BENCHMARK(BM_ParallelSplit_OneThread)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParallelSplit_JobSystem)->Apply(WorkerArgs);
BENCHMARK(BM_ParallelSplit_Tbb)->Apply(WorkerArgs);
BENCHMARK(BM_SplitTimeline_JobSystem)->Apply(WorkerArgs);
BENCHMARK(BM_SplitTimeline_Tbb)->Apply(WorkerArgs);

BENCHMARK_MAIN();
