/*
 * Runs simulation steps inline or on a worker thread, with one task queue shared between them.
 * With multicore on, Simulate queues a step and calls the worker, which drains the queue and then
 * fires the frame-done callback; RunSimulation ends in the same two calls on the caller's thread.
 * The middleware lock guards the queue and is taken again in nested calls, so this code relies on
 * it being re-entrant.
 */
#include "bfx/runtime/tasks/SystemMCore.h"

#include <cstdlib>
#include <cstring>

#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/RemoteFunctionCaller.h"
#include "bfx/runtime/tasks/Task.h"
#include "bfx/runtime/tasks/TaskQueue.h"
#include "platform/system/Clock.h"

namespace bfx {
namespace {

void DrainCurrent() { g_system->multicore->RunQueuedTasks(); }
void FrameDoneCurrent() { g_system->multicore->CallFrameDoneCallback(); }

}  // namespace

// Multicore is on unless the variable is exactly "0": leaving it unset, or setting it to "00" or
// "false", keeps it on.
bool MulticoreWanted() {
  const char* setting = std::getenv("VALLORN_BFX_MULTICORE");
  return setting == nullptr || std::strcmp(setting, "0") != 0;
}

SystemMCoreImpl::SystemMCoreImpl() : queue_(new (kCategorySystem) TaskQueue()) {}

SystemMCoreImpl::~SystemMCoreImpl() {
  // The worker goes first and without the lock, because its drain uses the queue and takes the
  // lock itself.
  DeleteWorker();
  const MiddlewareLock lock;
  delete queue_;
}

void SystemMCoreImpl::DeleteWorker() {
  delete worker_;
  worker_ = nullptr;
}

void SystemMCoreImpl::Simulate(float dt, const WorkerParams* params) {
  RemoteFunctionCaller* retired = nullptr;
  {
    const MiddlewareLock lock;
    if (!multicore_) {
      RunSimulation(dt);
      return;
    }
    // Null means default parameters, so passing null after custom ones also retires the current
    // worker.
    const WorkerParams asked = params != nullptr ? *params : WorkerParams{};
    if (!(asked == workerParams_)) {
      retired = worker_;
      worker_ = nullptr;
      workerParams_ = asked;
    }
  }
  // Outside the lock: the old worker may need it to finish the drain it is in.
  delete retired;
  {
    const MiddlewareLock lock;
    if (worker_ == nullptr) worker_ = RemoteFunctionCallerThread::Create();
    if (worker_ == nullptr) {
      RunSimulation(dt);
      return;
    }
    QueueTask(new (kCategorySystem) SimulateTask(dt));
  }
  worker_->Call(&DrainCurrent, &FrameDoneCurrent);
}

void RunSimulation(float dt) {
  SystemMCore* mcore = g_system->multicore;
  {
    const MiddlewareLock lock;
    if (mcore->IsMulticore()) mcore->QueueTask(new (kCategorySystem) SimulateTask(dt));
    else SimulateStep(dt);
  }
  mcore->RunQueuedTasks();
  mcore->CallFrameDoneCallback();
}

void SystemMCoreImpl::RunQueuedTasks() {
  const uint64_t start = platform::ReadMonotonicMicroseconds();
  // Used only for an address comparison and not dereferenced, since the drain itself deletes this
  // task.
  const Task* noted;
  {
    const MiddlewareLock lock;
    noted = queue_->GetTail();
  }
  for (;;) {
    {
      // With A, B and C queued and D added while A runs, the tail is no longer C, so B and C wait
      // as well.
      const MiddlewareLock lock;
      // Tasks queued after the drain began end it: they wait for the next drain.
      if (queue_->IsEmpty() || queue_->GetTail() != noted) return;
      Task* task = queue_->TakeHead();
      task->Run();
      delete task;
    }
    // Tested after a task has run, so a drain of a non-empty queue makes progress even when one
    // task exceeds the budget.
    if (platform::ReadMonotonicMicroseconds() - start >= kDrainBudgetMicroseconds) return;
  }
}

void SystemMCoreImpl::CallFrameDoneCallback() {
  if (frameDone_ != nullptr) frameDone_();
}

void SystemMCoreImpl::SetMulticore(bool enable) {
  const MiddlewareLock lock;
  // One drain may stop at its time budget or at a newly added task, so it is repeated until the
  // queue is empty, before the mode changes.
  if (!enable && multicore_) {
    while (!queue_->IsEmpty()) RunQueuedTasks();
  }
  multicore_ = enable;
}

// The queue owns the task from here on and deletes it after running or cancelling it.
void SystemMCoreImpl::QueueTask(Task* task) {
  const MiddlewareLock lock;
  queue_->Append(task);
}

void SystemMCoreImpl::CancelTasksFor(const HandleBlock* block) {
  const MiddlewareLock lock;
  queue_->CancelFirstFor(block);
}

int32_t SystemMCoreImpl::GetQueuedCount() const {
  const MiddlewareLock lock;
  return queue_->GetCount();
}

}  // namespace bfx
