#pragma once
// What the benchmark level's logic asks of the benchmark the game shell runs: whether it
// is measuring, and the node's two inputs (start measuring, start the next run). The shell
// installs its benchmark at game initialisation; until then there is no benchmark.
//
//   zyn::BenchmarkControl& benchmark = zyn::BenchmarkControlSlot().Get();
//   if (benchmark.IsMeasuring()) benchmark.StartNextRun();
//
//   // the shell, once:  zyn::BenchmarkControlSlot().Install(shellBenchmark);

#include "engine/core/statics/Service.h"

namespace zyn {

class BenchmarkControl {
 public:
  virtual ~BenchmarkControl() = default;
  /// True while the benchmark is in its measuring state.
  virtual bool IsMeasuring() = 0;
  /// The node's start input: the benchmark measures.
  virtual void StartMeasuring() = 0;
  /// The node's next-run input: starts the next run, which finishes a one-run benchmark.
  virtual void StartNextRun() = 0;
};

/// No benchmark: never measuring, and the inputs do nothing.
class LeastBenchmarkControl final : public BenchmarkControl {
 public:
  bool IsMeasuring() override { return false; }
  void StartMeasuring() override {}
  void StartNextRun() override {}
};

/// The benchmark in force; the least one until the shell installs its own.
ServiceSlot<BenchmarkControl>& BenchmarkControlSlot();

}  // namespace zyn
