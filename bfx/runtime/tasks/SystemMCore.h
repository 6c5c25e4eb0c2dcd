#pragma once
// The multicore system: runs each simulation step, and the tasks queued before it, on the
// "BFX multicore" worker while the host goes on with its frame, or on the caller when
// multicore is off. Changes of shared navigation data made while multicore is on are
// queued as tasks; a drain runs them in order, leaving the lock between two tasks.
//
//   bfx::SystemMCore* mcore = bfx::g_system->multicore;
//   if (mcore->IsMulticore()) mcore->QueueTask(task); else { task->Run(); delete task; }

#include <cstdint>

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class HandleBlock;
class RemoteFunctionCaller;
class Task;
class TaskQueue;

/// What the host asks of the worker thread with every step. The priority is kept (a change
/// makes a new worker) but not applied to the thread.
struct WorkerParams {
  bool explicitPriority = false;
  int32_t priority = 0;
  int32_t reserved = 3;
};

inline bool operator==(const WorkerParams& a, const WorkerParams& b) {
  return a.explicitPriority == b.explicitPriority && a.priority == b.priority && a.reserved == b.reserved;
}

using FrameDoneCallback = void (*)();

class SystemMCore : public MemoryObject {
 public:
  virtual ~SystemMCore() = default;
  /// One frame: on the worker when multicore is on (returns at once), else on the caller.
  virtual void Simulate(float dt, const WorkerParams* params) = 0;
  /// Runs the tasks queued when it begins, on the calling thread, within the drain budget.
  virtual void RunQueuedTasks() = 0;
  virtual void SetFrameDoneCallback(FrameDoneCallback callback) = 0;
  virtual void CallFrameDoneCallback() = 0;
  /// Off: drains the queue on the caller first.
  virtual void SetMulticore(bool enable) = 0;
  virtual bool IsMulticore() const = 0;
  /// Appends a task at the queue's tail.
  virtual void QueueTask(Task* task) = 0;
  /// Deletes unrun the first queued task that holds `block`.
  virtual void CancelTasksFor(const HandleBlock* block) = 0;
};

class SystemMCoreImpl final : public SystemMCore {
 public:
  /// A drain stops once it has run this long.
  static constexpr uint64_t kDrainBudgetMicroseconds = 15000000;

  SystemMCoreImpl();
  ~SystemMCoreImpl() override;

  void Simulate(float dt, const WorkerParams* params) override;
  void RunQueuedTasks() override;
  void SetFrameDoneCallback(FrameDoneCallback callback) override { frameDone_ = callback; }
  void CallFrameDoneCallback() override;
  void SetMulticore(bool enable) override;
  bool IsMulticore() const override { return multicore_; }
  void QueueTask(Task* task) override;
  void CancelTasksFor(const HandleBlock* block) override;

  /// Tasks waiting in the queue.
  int32_t GetQueuedCount() const;
  /// The worker, or null before the first multicore step.
  RemoteFunctionCaller* GetWorker() const { return worker_; }

 private:
  void DeleteWorker();

  TaskQueue* queue_;
  RemoteFunctionCaller* worker_ = nullptr;
  WorkerParams workerParams_;
  bool multicore_ = true;
  FrameDoneCallback frameDone_ = nullptr;
};

/// One whole frame on the calling thread: the step (queued behind earlier tasks when
/// multicore is on), the drain, the frame-done callback.
void RunSimulation(float dt);

/// True unless the environment's VALLORN_BFX_MULTICORE is "0", which starts the
/// middleware with multicore off, so a run steps on the caller, deterministically.
bool MulticoreWanted();

}  // namespace bfx
