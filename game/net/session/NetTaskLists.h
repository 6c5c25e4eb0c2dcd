#pragma once
// The network manager's tasks: a serial list whose tasks run one at a time in order, a
// parallel list whose tasks all step every frame, and the finished tasks whose completion
// callbacks are still to be called. Step runs them once a frame, in that order.
//
//   lists.Add(task, /*serial=*/true);   // its id, or -1 when refused
//   per frame: lists.Step();
//
// Main thread only. A task the lists delete (its delete flag) is not touched again.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/session/NetTask.h"

namespace zyn {

/// A list of tasks in the order they were added.
using NetTaskList = std::vector<NetTask*>;

class NetTaskLists {
 public:
  NetTaskLists() = default;
  /// Deletes the tasks it still holds that are flagged for it.
  ~NetTaskLists();
  NetTaskLists(const NetTaskLists&) = delete;
  NetTaskLists& operator=(const NetTaskLists&) = delete;

  /// Takes a task that is new or done: it gets the next id when it has none, becomes
  /// Pending and joins the serial or the parallel list. -1 for none and for a task that is
  /// pending, running or waiting for its callback (left as it is).
  int32_t Add(NetTask* task, bool serial);
  /// The serial list (up to its first unfinished task), the parallel list, then the
  /// completion callbacks.
  void Step();

  const NetTaskList& Serial() const { return serial_; }
  const NetTaskList& Parallel() const { return parallel_; }
  const NetTaskList& Callbacks() const { return callbacks_; }
  /// Tasks held in the three lists.
  std::size_t GetTaskCount() const { return serial_.size() + parallel_.size() + callbacks_.size(); }
  void SetNextId(uint32_t next) { nextId_ = next; }

 private:
  /// Steps the task; true when it has left the list (moved on or deleted).
  bool StepTask(NetTask& task);
  void StepList(NetTaskList& list, bool serial);
  void RunCallbacks();

  uint32_t nextId_ = 0;
  NetTaskList parallel_;
  NetTaskList serial_;
  NetTaskList callbacks_;
};

}  // namespace zyn
