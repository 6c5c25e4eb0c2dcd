#pragma once
// The script layer as the game shell drives it: the script manager's per-frame step and
// destroy queue, pausing, resuming and detaching the script threads, and reinitialising
// every script object. The manager itself is ScriptManagerImpl.h; tests put fakes in the
// slot.
//
//   per frame: GetScriptManager().Update(dt); ...; GetScriptManager().ProcessDestroyQueue();

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/script/gc/GarbageCollector.h"

namespace zyn {

class ScriptManager {
 public:
  virtual ~ScriptManager() = default;
  /// The per-frame script step: updates every script thread.
  virtual void Update(float timeStep) = 0;
  /// Resets the script objects queued for destruction.
  virtual void ProcessDestroyQueue() = 0;
  /// Pauses every pausable script thread.
  virtual void PauseThreads() = 0;
  /// Resumes every script thread.
  virtual void ResumeThreads() = 0;
  /// Detaches and drops every script thread (a level teardown; a collection follows).
  virtual void DetachAllThreads() = 0;
  /// Rebuilds every script object's members and starts it again (a level reload).
  virtual void ReinitialiseAll() = 0;
  /// The end-of-load callback: takes the global script object once a level has loaded.
  virtual void OnEndOfLoad() = 0;
};

/// The script manager in force (the real one unless a test put another in).
ServiceSlot<ScriptManager>& ScriptManagerSlot();
/// ScriptManagerSlot().Get().
ScriptManager& GetScriptManager();

}  // namespace zyn
