#include "game/shell/startup/BenchmarkNodeControl.h"

#include "game/shell/startup/Benchmark.h"
#include "game/shell/startup/BenchmarkTrack.h"

namespace zyn {

namespace {

class ShellBenchmarkControl final : public BenchmarkControl {
 public:
  bool IsMeasuring() override { return GetBenchmarkState() == kBenchmarkMeasuring; }
  // The benchmark level may be played outside a benchmark: only a running one measures.
  void StartMeasuring() override {
    if (GetBenchmarkState() != kBenchmarkOff) SetBenchmarkState(kBenchmarkMeasuring);
  }
  // A run played by its input track never ends before the track does.
  void StartNextRun() override {
    if (!HoldRunEndForTrack()) StartNextBenchmarkRun(false);
  }
};

}  // namespace

BenchmarkControl& GetShellBenchmarkControl() {
  static ShellBenchmarkControl control;
  return control;
}

}  // namespace zyn
