#include "game/actiongraph/ActionGraphManager.h"

#include <gtest/gtest.h>

#include "game/actiongraph/BenchmarkControl.h"

namespace zyn {
namespace {

// A benchmark that measures while told so and counts the node's inputs.
class FakeBenchmark final : public BenchmarkControl {
 public:
  bool IsMeasuring() override { return measuring; }
  void StartMeasuring() override { ++starts; }
  void StartNextRun() override {
    ++nextRuns;
    measuring = false;  // a one-run benchmark finishes
  }

  bool measuring = false;
  int starts = 0;
  int nextRuns = 0;
};

TEST(BenchmarkRunDriverTest, EndsTheMeasuringRunAfterItsLength) {
  FakeBenchmark benchmark;
  ScopedService<BenchmarkControl> use(BenchmarkControlSlot(), benchmark);
  BenchmarkRunDriver driver;
  driver.Update(100);  // no benchmark measuring: nothing
  EXPECT_EQ(benchmark.starts, 0);

  benchmark.measuring = true;
  driver.Update(1000);  // the level logic starts the run here
  EXPECT_EQ(benchmark.starts, 1);
  driver.Update(1000 + BenchmarkRunDriver::kRunLengthMs - 1);
  EXPECT_EQ(benchmark.nextRuns, 0);
  driver.Update(1000 + BenchmarkRunDriver::kRunLengthMs);
  EXPECT_EQ(benchmark.nextRuns, 1);
  driver.Update(1000 + 2 * BenchmarkRunDriver::kRunLengthMs);  // finished: nothing more
  EXPECT_EQ(benchmark.starts, 1);
  EXPECT_EQ(benchmark.nextRuns, 1);
}

TEST(BenchmarkRunDriverTest, WithoutAnInstalledBenchmarkNothingMeasures) {
  BenchmarkRunDriver driver;
  driver.Update(0);
  driver.Update(BenchmarkRunDriver::kRunLengthMs);
  EXPECT_FALSE(BenchmarkControlSlot().Get().IsMeasuring());
}

}  // namespace
}  // namespace zyn
