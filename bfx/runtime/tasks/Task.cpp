/*
 * Ties a queued change to its handle block: construction marks the block pending and references it
 * if counted, and destruction releases that reference whether or not the task ran.
 */
#include "bfx/runtime/tasks/Task.h"

#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"

namespace bfx {

Task::Task(HandleBlock* block) : block_(block) {
  const MiddlewareLock lock;
  block_->MarkPending();
  if (block_->IsCounted()) block_->AddRef();
}

Task::~Task() {
  const MiddlewareLock lock;
  if (block_->IsCounted()) block_->Release();
}

SimulateTask::SimulateTask(float dt) : Task(HandleBlock::Create()), dt_(dt) {}

void SimulateTask::Run() { SimulateStep(dt_); }

}  // namespace bfx
