#pragma once
// The queue of tasks waiting to run: appended at the tail, taken from the head, its nodes
// from a pool of a hundred. Callers hold the middleware lock.

#include <cstdint>

#include "bfx/runtime/containers/PooledList.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class HandleBlock;
class Task;

class TaskQueue : public MemoryObject {
 public:
  ~TaskQueue();

  void Append(Task* task);
  /// Unlinks and returns the head task (the queue must not be empty).
  Task* TakeHead();
  /// Unlinks and deletes unrun the first task holding `block`; true when there was one.
  bool CancelFirstFor(const HandleBlock* block);
  /// Deletes every queued task unrun.
  void DeleteAll();

  /// The task at the tail, or null when empty.
  Task* GetTail() const { return tasks_.IsEmpty() ? nullptr : tasks_.Tail()->value; }
  bool IsEmpty() const { return tasks_.IsEmpty(); }
  int32_t GetCount() const { return count_; }

 private:
  PooledList<Task*> tasks_;
  int32_t count_ = 0;
};

}  // namespace bfx
