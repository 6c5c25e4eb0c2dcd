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

}  // namespace

ServiceSlot<ScriptManager>& ScriptManagerSlot() {
  static LeastScriptManager least;
  static ServiceSlot<ScriptManager> slot(least);
  return slot;
}

ScriptManager& GetScriptManager() { return ScriptManagerSlot().Get(); }

}  // namespace zyn
