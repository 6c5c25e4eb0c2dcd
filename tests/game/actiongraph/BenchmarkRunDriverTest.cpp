#include "game/actiongraph/ActionGraphManager.h"

#include <gtest/gtest.h>

#include "game/shell/startup/Benchmark.h"

namespace zyn {
namespace {

TEST(BenchmarkRunDriverTest, EndsTheMeasuringRunAfterItsLength) {
  ResetBenchmark();
  BenchmarkRunDriver driver;
  driver.Update(100);  // no benchmark: nothing
  EXPECT_EQ(GetBenchmarkState(), kBenchmarkOff);

  StartBenchmark(true);  // as game initialisation does: the one run measures
  ASSERT_EQ(GetBenchmarkState(), kBenchmarkMeasuring);
  driver.Update(1000);  // the level logic starts the run here
  driver.Update(1000 + BenchmarkRunDriver::kRunLengthMs - 1);
  EXPECT_EQ(GetBenchmarkState(), kBenchmarkMeasuring);
  driver.Update(1000 + BenchmarkRunDriver::kRunLengthMs);
  EXPECT_EQ(GetBenchmarkState(), kBenchmarkOff);  // the next run finished the benchmark
  ResetBenchmark();
}

}  // namespace
}  // namespace zyn
