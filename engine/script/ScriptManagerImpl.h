#pragma once
// The script manager: the script threads updated every frame, the live script objects and
// the queue of objects to reset after the frame. Native descriptors and packages stay in
// the script registry (ScriptRegistry.h).
//
//   zyn::ScriptManagerImpl& scripts = zyn::RealScriptManager();
//   scripts.AddObjectThread(thread);  scripts.QueueDestroy(object);
//
// Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/script/gc/PinnedIndexVector.h"
#include "engine/script/ScriptManager.h"

namespace zyn {

class ScriptObject;
class ScriptThread;

class ScriptManagerImpl final : public ScriptManager {
 public:
  ScriptManagerImpl();
  ~ScriptManagerImpl() override;
  ScriptManagerImpl(const ScriptManagerImpl&) = delete;
  ScriptManagerImpl& operator=(const ScriptManagerImpl&) = delete;

  /// Updates a snapshot of the threads: threads added meanwhile start next frame, threads
  /// removed meanwhile are skipped; threads no longer alive are detached and dropped.
  /// Re-entering is fatal.
  void Update(float timeStep) override;
  void ProcessDestroyQueue() override;
  void PauseThreads() override;
  void ResumeThreads() override;
  void DetachAllThreads() override;
  void ReinitialiseAll() override;
  /// A level has been loaded and started: the game-globals object hears of it.
  void OnEndOfLoad() override;

  /// Adds a counted thread (once).
  void AddObjectThread(ScriptThread* thread);
  /// Removes a thread, dropping its count.
  void RemoveObjectThread(ScriptThread* thread);
  bool HasThread(const ScriptThread* thread) const;
  uint32_t ThreadCount() const { return threads_.Count(); }
  /// Updates begun so far (threads polling shared per-frame data compare it).
  uint32_t UpdateCount() const { return updateCount_; }

  /// Marks the object destroy-pending and queues its slot (pinned) for the next
  /// ProcessDestroyQueue; a null object queues slot 0.
  void QueueDestroy(ScriptObject* object);
  uint32_t QueuedCount() const { return destroyQueue_.Count(); }

 private:
  uint32_t FindThread(const ScriptThread* thread) const;

  Array<ScriptThread*> threads_;
  PinnedIndexVector destroyQueue_;
  uint32_t updateLock_ = 0;
  uint32_t updateCount_ = 0;
};

/// The manager of the program (made on first use).
ScriptManagerImpl& RealScriptManager();

}  // namespace zyn
