#pragma once
// The job workers a physics benchmark runs with: 0, 1, 2, 4 and all but one of the processors
// the process may run on (bench/jobs/MaxBenchWorkers.h; a machine of n processors starts n - 3
// workers, so n is workers + 3).
//
//   void BM_Scene(benchmark::State& state) { const bench::ScopedWorkers workers(state.range(0)); ... }
//   BENCHMARK(BM_Scene)->Apply(bench::WorkerArgs);

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/jobs/MaxBenchWorkers.h"
#include "engine/core/jobs/JobSystem.h"

namespace bench {

inline constexpr uint32_t kProcessorsBesideWorkers = 3;

class ScopedWorkers {
 public:
  explicit ScopedWorkers(int64_t workers) {
    unsetenv("VALLORN_JOB_WORKERS");
    const uint32_t processors = workers == 0 ? 1 : static_cast<uint32_t>(workers) + kProcessorsBesideWorkers;
    zyn::InitJobSystemWithCounts(true, processors, processors, 1);
  }
  ~ScopedWorkers() { zyn::ShutdownJobSystem(); }
  ScopedWorkers(const ScopedWorkers&) = delete;
  ScopedWorkers& operator=(const ScopedWorkers&) = delete;
};

/// 0, 1, 2 and 4 workers as far as the machine has them, then all but one processor.
inline void WorkerArgs(benchmark::internal::Benchmark* b) {
  for (const uint32_t workers : {0u, 1u, 2u, 4u}) {
    if (workers <= MaxWorkers()) b->Arg(workers);
  }
  if (MaxWorkers() > 4) b->Arg(MaxWorkers());
  b->UseRealTime();
}

}  // namespace bench
