#pragma once
// A deferred change of shared navigation data: made where the change is asked for, queued
// while the worker may be simulating, run in queue order under the middleware lock, then
// deleted. A task holds the handle block of what it makes or changes: the block reads
// pending from the task's making, and in counted mode the task holds a reference to it.
//
//   class CreateThingTask final : public bfx::Task { void Run() override { ... } };
//   bfx::g_system->multicore->QueueTask(new (bfx::kCategorySystem) CreateThingTask(block));

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class HandleBlock;

class Task : public MemoryObject {
 public:
  explicit Task(HandleBlock* block);
  virtual ~Task();
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  /// Does the change; called with the middleware lock held.
  virtual void Run() = 0;
  HandleBlock* GetBlock() const { return block_; }

 private:
  HandleBlock* block_;
};

/// One simulation step as a task, holding a block of its own.
class SimulateTask final : public Task {
 public:
  explicit SimulateTask(float dt);
  void Run() override;
  float GetDt() const { return dt_; }

 private:
  float dt_;
};

}  // namespace bfx
