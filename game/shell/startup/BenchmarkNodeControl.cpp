#include "game/shell/startup/BenchmarkNodeControl.h"

#include "game/shell/startup/Benchmark.h"

namespace zyn {

namespace {

class ShellBenchmarkControl final : public BenchmarkControl {
 public:
  bool IsMeasuring() override { return GetBenchmarkState() == kBenchmarkMeasuring; }
  // The benchmark level may be played outside a benchmark: only a running one measures.
  void StartMeasuring() override {
    if (GetBenchmarkState() != kBenchmarkOff) SetBenchmarkState(kBenchmarkMeasuring);
  }
  void StartNextRun() override { StartNextBenchmarkRun(false); }
};

}  // namespace

BenchmarkControl& GetShellBenchmarkControl() {
  static ShellBenchmarkControl control;
  return control;
}

}  // namespace zyn
