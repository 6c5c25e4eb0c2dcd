#pragma once
// A cooperative queue of multi-frame tasks run one after the other on the main thread.
//
//   zyn::AsyncTaskManager& tasks = zyn::GetAsyncTaskManager();
//   tasks.AddTask(new MyTask);   // queued, and the queue steps once at once
//   tasks.Step();                // once per frame: starts, steps and deletes tasks
//
// A task starts (Start) the first time it is current, is stepped (Step) every frame after
// that, and is deleted in the call that finds it done (state 2); the next queued task
// then starts in the same call.

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

class AsyncTaskManager {
 public:
  enum TaskState : uint32_t { kNew = 0, kRunning = 1, kDone = 2 };

  class Task {
   public:
    virtual ~Task() = default;
    /// Called once when the task becomes current.
    virtual void Start() = 0;
    /// Called every later step while the task runs.
    virtual void Step() {}
    /// Completion of something the task waited for.
    virtual void Complete(uint32_t /*argument*/, uint32_t /*value*/) {}
    virtual const char* GetName() const { return "Task"; }

    uint32_t state = kNew;
  };

  /// Result record of an enumeration: state (1 pending, 2 done), capacity, count.
  struct EnumerationResult {
    uint32_t state = 0;
    uint32_t capacity = 0;
    uint32_t count = 0;
  };

  /// Marks its result pending on construction; Start completes it with a count of 0.
  class EnumerationTask : public Task {
   public:
    explicit EnumerationTask(EnumerationResult* result);
    void Start() override { Complete(0, 0); }
    /// Stores value as the result's count and marks result and task done.
    void Complete(uint32_t argument, uint32_t value) override;
    const char* GetName() const override { return "EnumerationTask"; }

   protected:
    EnumerationResult* mResult;
  };

  AsyncTaskManager() = default;
  ~AsyncTaskManager();  // deletes the tasks still queued
  AsyncTaskManager(const AsyncTaskManager&) = delete;
  AsyncTaskManager& operator=(const AsyncTaskManager&) = delete;

  /// Appends a task (the manager owns it from here) and steps the queue once.
  void AddTask(Task* task);
  /// Moves the queue on (once per frame).
  void Step();
  /// Marks a task done.
  static void FinishTask(Task* task) { task->state = kDone; }
  /// Tasks queued, the current one included.
  uint32_t GetTaskCount() const { return mQueue.Count() + (mCurrent != nullptr ? 1 : 0); }

 private:
  Array<Task*> mQueue;
  Task* mCurrent = nullptr;
};

/// The game's one task queue.
AsyncTaskManager& GetAsyncTaskManager();

}  // namespace zyn
