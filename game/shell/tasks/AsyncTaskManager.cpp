/*
 * Runs owned tasks one at a time in the order they were added. Step drives the current task from
 * new through running to done, deletes it and goes on to the next, until a task needs another
 * frame or the queue is empty.
 */
#include "game/shell/tasks/AsyncTaskManager.h"

namespace zyn {

// Only the pointer is kept, so the result record must outlive the task.
AsyncTaskManager::EnumerationTask::EnumerationTask(EnumerationResult* result) : mResult(result) {
  mResult->state = 1;
}

void AsyncTaskManager::EnumerationTask::Complete(uint32_t, uint32_t value) {
  mResult->count = value;
  mResult->state = 2;
  state = kDone;
}

AsyncTaskManager::~AsyncTaskManager() {
  delete mCurrent;
  for (Task* task : mQueue) delete task;
}

// On an idle queue, a task that finishes in Start is already deleted when this returns, so the
// caller must not use the pointer afterwards.
void AsyncTaskManager::AddTask(Task* task) {
  mQueue.PushBack(task);
  Step();
}

void AsyncTaskManager::Step() {
  for (;;) {
    if (mCurrent == nullptr) {
      if (mQueue.IsEmpty()) return;
      mCurrent = mQueue[0];
      mQueue.EraseAt(0);
    }
    if (mCurrent->state == kNew) {
      mCurrent->state = kRunning;
      mCurrent->Start();
    }
    // The state is read again because Start may already have finished the task, as EnumerationTask
    // does. Otherwise Start and the first Step happen in the same call.
    if (mCurrent->state == kRunning) mCurrent->Step();
    if (mCurrent->state != kDone) return;
    delete mCurrent;
    mCurrent = nullptr;
  }
}

AsyncTaskManager& GetAsyncTaskManager() {
  static AsyncTaskManager manager;
  return manager;
}

}  // namespace zyn
