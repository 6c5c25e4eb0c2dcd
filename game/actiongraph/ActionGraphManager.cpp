#include "game/actiongraph/ActionGraphManager.h"

#include "game/actiongraph/ActionGraphRuntime.h"
#include "game/actiongraph/BenchmarkControl.h"

namespace zyn {

ServiceSlot<ActionGraphManager>& ActionGraphManagerSlot() {
  // Never torn down: graphs may still be live when the heaps go at exit.
  static ActionGraphRuntime& runtime = *new ActionGraphRuntime();
  static ServiceSlot<ActionGraphManager> slot(runtime);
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
