#pragma once
// The script layer as the game shell drives it: the script manager's per-frame step and
// destroy queue, pausing all scripts, and the garbage collector's per-frame step. The
// script virtual machine is not built yet: these least objects hold no scripts.
//
//   zyn::ScriptManager::Create();  zyn::GarbageCollector::Create();   // game initialisation
//   per frame: GetScriptManager()->Update(dt); ...; GetScriptManager()->ProcessDestroyQueue();

#include <cstdint>

namespace zyn {

class ScriptManager {
 public:
  virtual ~ScriptManager() = default;
  /// Creates the default manager unless one is installed.
  static void Create();
  /// The per-frame script step.
  virtual void Update(float /*timeStep*/) {}
  /// Finalises the script objects queued for destruction.
  virtual void ProcessDestroyQueue() {}
  /// Pauses every script.
  virtual void PauseAll() {}
  /// Resumes every script.
  virtual void ResumeAll() {}
  /// Stops every script (a level teardown; a full collection follows).
  virtual void StopAll() {}
  /// The script layer's reset of a restore.
  virtual void Reset() {}
  /// The end-of-load callback: takes the global script object once a level has loaded.
  virtual void OnEndOfLoad() {}
};

class GarbageCollector {
 public:
  virtual ~GarbageCollector() = default;
  /// Creates the default collector unless one is installed.
  static void Create();
  /// Collects everything at once.
  virtual void FullCollect() {}
  /// Starts an incremental step.
  virtual void BeginStep() {}
  /// Marks or sweeps up to `budget` objects.
  virtual void Step(int32_t /*budget*/) {}
  /// Script objects alive.
  virtual int32_t ObjectCount() const { return 0; }
};

/// The script manager, or null before Create.
ScriptManager* GetScriptManager();
/// Installs a manager (tests; null removes it). The caller keeps it alive.
void SetScriptManager(ScriptManager* manager);
/// The garbage collector, or null before Create.
GarbageCollector* GetGarbageCollector();
/// Installs a collector (tests; null removes it). The caller keeps it alive.
void SetGarbageCollector(GarbageCollector* collector);

}  // namespace zyn
