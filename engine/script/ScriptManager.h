#pragma once
// The script layer as the game shell drives it: the script manager's per-frame step and
// destroy queue, pausing all scripts, and the garbage collector's per-frame step
// (GarbageCollector.h). The script manager is not built yet: the least one in force until
// it is holds no scripts.
//
//   per frame: GetScriptManager().Update(dt); ...; GetScriptManager().ProcessDestroyQueue();

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/script/GarbageCollector.h"

namespace zyn {

class ScriptManager {
 public:
  virtual ~ScriptManager() = default;
  /// The per-frame script step.
  virtual void Update(float timeStep) = 0;
  /// Finalises the script objects queued for destruction.
  virtual void ProcessDestroyQueue() = 0;
  /// Pauses every script.
  virtual void PauseAll() = 0;
  /// Resumes every script.
  virtual void ResumeAll() = 0;
  /// Stops every script (a level teardown; a full collection follows).
  virtual void StopAll() = 0;
  /// The script layer's reset of a restore.
  virtual void Reset() = 0;
  /// The end-of-load callback: takes the global script object once a level has loaded.
  virtual void OnEndOfLoad() = 0;
};

/// The script manager in force.
ServiceSlot<ScriptManager>& ScriptManagerSlot();
/// ScriptManagerSlot().Get().
ScriptManager& GetScriptManager();

}  // namespace zyn
