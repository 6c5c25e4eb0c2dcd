// One ripple frame over a 512 x 512 field: the wave step, then the slope texture, either as
// the surface runs them (row-band jobs on one chain at 0, 1, 2, 4 and 7 workers) or as the
// plain scalar loop of the same formulas, one cell at a time, in the same run.
// Counters: cells stepped per second, and bit_exact = 1 when four frames of the measured path
// leave the same heights and texels as four frames of the scalar loop (saturation included).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/render/water/CommonWaterSurface.h"
#include "engine/render/water/WaterRowKernels.h"
#include "tests/engine/render/water/WaterJobRecordPool.h"
#include "tests/engine/render/water/WaterReference.h"

namespace {

constexpr int32_t kSide = 512;
constexpr float kSize = 1024.0f;
constexpr float kStep = 1.0f / 30.0f;
constexpr int kCheckedFrames = 4;

class ScopedWorkers {
 public:
  explicit ScopedWorkers(uint32_t workers) {
    unsetenv("VALLORN_JOB_WORKERS");
    zyn::InitJobSystemWithCounts(true, workers + 3, workers + 3, 1);
  }
  ~ScopedWorkers() { zyn::ShutdownJobSystem(); }
};

/// Loud water: heights over the whole range, so many cells saturate.
void Seed(test::WaterGrid& grid) {
  grid.record.speed = 12.0f;
  grid.record.damping = 0.01f;
  grid.record.slopeStrength = 2.0f;
  std::mt19937 random(1234);
  std::uniform_int_distribution<int32_t> value(-32768, 32767);
  for (int16_t& cell : grid.current) cell = static_cast<int16_t>(value(random));
  for (int16_t& cell : grid.previous) cell = static_cast<int16_t>(value(random) / 2);
}

void ScalarFrame(test::WaterGrid& grid) {
  test::ScalarWaveStep(grid.record, kStep);
  grid.Swap();
  test::ScalarSlopeStep(grid.record);
}

void BandedFrame(zyn::JobChain& chain, test::WaterGrid& grid, test::WaterJobRecordPool& pool) {
  const zyn::WaterSimulationRecord copy = grid.record;
  zyn::CommonWaterSurface::QueueSimulationJobs(chain, &copy, pool.Records(), kStep);
  chain.Sync();
  zyn::WaterSimulationRecord stepped = copy;
  std::swap(stepped.current, stepped.previous);
  zyn::CommonWaterSurface::QueueTextureFillJobs(chain, &stepped, pool.Records());
  chain.WaitAll();
  pool.Rewind();
  grid.Swap();
}

template <class Frame>
bool SameAsScalar(Frame frame) {
  test::WaterGrid measured(kSide, kSide, kSize, kSize);
  test::WaterGrid scalar(kSide, kSide, kSize, kSize);
  Seed(measured);
  Seed(scalar);
  for (int i = 0; i < kCheckedFrames; ++i) {
    frame(measured);
    ScalarFrame(scalar);
  }
  return measured.current == scalar.current && measured.texels == scalar.texels;
}

void Report(benchmark::State& state, bool same) {
  state.counters["cells"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide, benchmark::Counter::kIsRate);
  state.counters["bit_exact"] = same ? 1.0 : 0.0;
}

void BM_ScalarLoop(benchmark::State& state) {
  test::WaterGrid grid(kSide, kSide, kSize, kSize);
  Seed(grid);
  for (auto _ : state) {
    ScalarFrame(grid);
    benchmark::DoNotOptimize(grid.texels.data());
  }
  Report(state, SameAsScalar(&ScalarFrame));
}
BENCHMARK(BM_ScalarLoop)->Unit(benchmark::kMicrosecond);

void BM_BandJobs(benchmark::State& state) {
  const ScopedWorkers workers(static_cast<uint32_t>(state.range(0)));
  zyn::JobChain chain(zyn::JobChainOptions{0, 1});
  test::WaterGrid grid(kSide, kSide, kSize, kSize);
  Seed(grid);
  // Room for both steps' band records of a frame, rewound after each.
  test::WaterJobRecordPool pool(2 * static_cast<size_t>(zyn::WaterBandCount(grid.record)));
  for (auto _ : state) {
    BandedFrame(chain, grid, pool);
    benchmark::DoNotOptimize(grid.texels.data());
  }
  Report(state, SameAsScalar([&chain, &pool](test::WaterGrid& g) { BandedFrame(chain, g, pool); }));
}
BENCHMARK(BM_BandJobs)->ArgName("workers")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
