#include "engine/script/ScriptManager.h"

namespace zyn {
namespace {

// No script virtual machine: no script runs, no object is ever alive.
class LeastScriptManager final : public ScriptManager {
 public:
  void Update(float /*timeStep*/) override {}
  void ProcessDestroyQueue() override {}
  void PauseAll() override {}
  void ResumeAll() override {}
  void StopAll() override {}
  void Reset() override {}
  void OnEndOfLoad() override {}
};

class LeastGarbageCollector final : public GarbageCollector {
 public:
  void FullCollect() override {}
  void BeginStep() override {}
  void Step(int32_t /*budget*/) override {}
  int32_t ObjectCount() const override { return 0; }
};

}  // namespace

ServiceSlot<ScriptManager>& ScriptManagerSlot() {
  static LeastScriptManager least;
  static ServiceSlot<ScriptManager> slot(least);
  return slot;
}

ScriptManager& GetScriptManager() { return ScriptManagerSlot().Get(); }

ServiceSlot<GarbageCollector>& GarbageCollectorSlot() {
  static LeastGarbageCollector least;
  static ServiceSlot<GarbageCollector> slot(least);
  return slot;
}

GarbageCollector& GetGarbageCollector() { return GarbageCollectorSlot().Get(); }

}  // namespace zyn
