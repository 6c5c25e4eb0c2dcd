#include "game/net/session/NetTaskLists.h"

#include <cstddef>

namespace zyn {
namespace {

void DeleteFlagged(NetTaskList& list) {
  for (NetTask* task : list) {
    if (task->DeletesWhenDone()) delete task;
  }
  list.clear();
}

}  // namespace

NetTaskLists::~NetTaskLists() {
  DeleteFlagged(callbacks_);
  DeleteFlagged(serial_);
  DeleteFlagged(parallel_);
}

int32_t NetTaskLists::Add(NetTask* task, bool serial) {
  if (task == nullptr) return NetTask::kNoId;
  if (task->GetStatus() != NetTask::kStatusInit && task->GetStatus() != NetTask::kStatusDone) return NetTask::kNoId;
  if (task->GetId() == NetTask::kNoId) {
    task->SetId(static_cast<int32_t>(nextId_));
    // -1 means "no id": the counter goes from the id before it back to 0.
    nextId_ = nextId_ + 1 == static_cast<uint32_t>(NetTask::kNoId) ? 0 : nextId_ + 1;
  }
  task->SetStatus(NetTask::kStatusPending);
  (serial ? serial_ : parallel_).push_back(task);
  return task->GetId();
}

bool NetTaskLists::StepTask(NetTask& task) {
  if (task.GetStatus() == NetTask::kStatusPending) {
    task.StepStart();
  } else if (task.GetStatus() == NetTask::kStatusInProgress) {
    task.StepPoll();
  }
  if (task.GetStatus() == NetTask::kStatusCallbackPending) {
    callbacks_.push_back(&task);
    return true;
  }
  if (task.GetStatus() == NetTask::kStatusDone) {
    if (task.DeletesWhenDone()) delete &task;
    return true;
  }
  return false;
}

void NetTaskLists::StepList(NetTaskList& list, bool serial) {
  std::size_t kept = 0;
  std::size_t i = 0;
  for (; i < list.size(); ++i) {
    NetTask* task = list[i];
    if (StepTask(*task)) continue;
    list[kept++] = task;
    // A serial task that has not finished holds back the ones after it.
    if (serial) {
      ++i;
      break;
    }
  }
  for (; i < list.size(); ++i) list[kept++] = list[i];
  list.resize(kept);
}

void NetTaskLists::RunCallbacks() {
  // A callback may register new tasks: they join the other lists, not this one.
  NetTaskList finished;
  finished.swap(callbacks_);
  for (NetTask* task : finished) {
    task->NotifyCompleted();
    task->SetStatus(NetTask::kStatusDone);
    if (task->DeletesWhenDone()) delete task;
  }
}

void NetTaskLists::Step() {
  StepList(serial_, true);
  StepList(parallel_, false);
  RunCallbacks();
}

}  // namespace zyn
