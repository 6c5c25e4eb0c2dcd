/*
 * Keeps tasks in a sentinel-ended list and adjusts the count beside every link and unlink. Append
 * takes ownership and TakeHead hands it back.
 */
#include "bfx/runtime/tasks/TaskQueue.h"

#include "bfx/runtime/tasks/Task.h"

namespace bfx {

TaskQueue::~TaskQueue() { DeleteAll(); }

void TaskQueue::Append(Task* task) {
  tasks_.InsertBefore(tasks_.Sentinel(), task);
  ++count_;
}

Task* TaskQueue::TakeHead() {
  Task* task = tasks_.Head()->value;
  tasks_.Unlink(tasks_.Head());
  --count_;
  return task;
}

bool TaskQueue::CancelFirstFor(const HandleBlock* block) {
  for (auto* node = tasks_.Head(); node != tasks_.Sentinel(); node = node->next) {
    Task* task = node->value;
    if (task->GetBlock() != block) continue;
    // Unlinking inside the loop is fine because it returns before reading node->next again.
    tasks_.Unlink(node);
    --count_;
    delete task;
    return true;
  }
  return false;
}

void TaskQueue::DeleteAll() {
  while (!IsEmpty()) delete TakeHead();
}

}  // namespace bfx
