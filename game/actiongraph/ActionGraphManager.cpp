#include "game/actiongraph/ActionGraphManager.h"

#include "engine/core/time/Clock.h"
#include "game/actiongraph/BenchmarkControl.h"

namespace zyn {

namespace {
BenchmarkRunDriver g_benchmarkDriver;
ActionGraphManager* g_installed = nullptr;
}  // namespace

ActionGraphManager& ActionGraphManager::Get() {
  static ActionGraphManager manager;
  return g_installed != nullptr ? *g_installed : manager;
}

void ActionGraphManager::SetInstance(ActionGraphManager* manager) { g_installed = manager; }

void ActionGraphManager::Update() { g_benchmarkDriver.Update(static_cast<uint32_t>(GetTimeMs())); }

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
