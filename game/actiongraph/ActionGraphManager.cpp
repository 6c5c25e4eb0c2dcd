#include "game/actiongraph/ActionGraphManager.h"

#include "engine/core/time/Clock.h"
#include "game/actiongraph/BenchmarkControl.h"

namespace zyn {

namespace {

// No action graphs: the only level logic is the benchmark level's end.
class LeastActionGraphManager final : public ActionGraphManager {
 public:
  void Update() override { benchmarkDriver_.Update(static_cast<uint32_t>(GetTimeMs())); }
  void StreamStep() override {}
  void ClearAll() override {}
  void CreateUnitInstance(int32_t /*unitId*/) override {}
  void StartUnitGraphs(int32_t /*unitId*/) override {}

 private:
  BenchmarkRunDriver benchmarkDriver_;
};

}  // namespace

ServiceSlot<ActionGraphManager>& ActionGraphManagerSlot() {
  static LeastActionGraphManager least;
  static ServiceSlot<ActionGraphManager> slot(least);
  return slot;
}

ActionGraphManager& ActionGraphManager::Get() { return ActionGraphManagerSlot().Get(); }

void BenchmarkRunDriver::Update(uint32_t nowMs) {
  BenchmarkControl& benchmark = BenchmarkControlSlot().Get();
  if (!benchmark.IsMeasuring()) {
    measuring_ = false;
    return;
  }
  if (!measuring_) {
    measuring_ = true;
    startMs_ = nowMs;
    benchmark.StartMeasuring();
    return;
  }
  if (nowMs - startMs_ >= kRunLengthMs) {
    measuring_ = false;
    benchmark.StartNextRun();
  }
}

}  // namespace zyn
