/*
 * Carries one network task from registration to completion and times it. StepStart and StepPoll
 * both hand a finished result to Complete, which stops the clock and picks the next status; the
 * task lists act on that status to call back or delete.
 */
#include "game/net/session/NetTask.h"

#include <cstdio>

#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetManagerBase.h"
#include "platform/system/Clock.h"

namespace zyn {

bool NetTask::Register(int32_t* outId, bool serial) {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  const int32_t id = manager != nullptr ? manager->AddTask(this, serial) : kNoId;
  if (outId != nullptr) *outId = id;
  return id != kNoId;
}

const char* NetTask::StatusText(uint32_t status) {
  switch (status) {
    case kStatusInit: return "Status_Init";
    case kStatusPending: return "Status_Pending";
    case kStatusInProgress: return "Status_InProgress";
    case kStatusCallbackPending: return "Status_CallbackPending";
    case kStatusDone: return "Status_Done";
    default: return "";
  }
}

// Completed time plus the span still running. The stored ticks are not reset by a new start, so
// runs of 2 s and 3 s report 5.
double NetTask::GetRunSeconds() const {
  uint64_t ticks = runTicks_;
  if (timing_) ticks += platform::ReadMonotonicTicks() - startTicks_;
  return static_cast<double>(ticks) / static_cast<double>(platform::kMonotonicTicksPerSecond);
}

void NetTask::DebugLine(int32_t x, int32_t& y) {
  std::snprintf(debugText_, sizeof debugText_, "%d (%0.2f) - %s - %s", id_, GetRunSeconds(), GetName(),
                StatusText(status_));
  GetNetShellServices().DrawDebugLine(debugText_, x, y);
}

void NetTask::NotifyCompleted() {
  if (callback_ != nullptr) callback_->Call(this);
}

// Status and clock are set before Start, because Start may finish at once and Complete then
// overwrites the status.
void NetTask::StepStart() {
  status_ = kStatusInProgress;
  timing_ = true;
  startTicks_ = platform::ReadMonotonicTicks();
  const uint32_t result = Start();
  if (result != kResultRunning) Complete(result);
}

void NetTask::StepPoll() {
  const uint32_t result = Poll();
  if (result != kResultRunning) Complete(result);
}

void NetTask::Complete(uint32_t result) {
  if (timing_) {
    runTicks_ += platform::ReadMonotonicTicks() - startTicks_;
    timing_ = false;
  }
  // Runs before the result is stored, so an override must use its argument, not GetResult.
  OnCompleted(result);
  result_ = result;
  status_ = callback_ != nullptr ? kStatusCallbackPending : kStatusDone;
}

bool StartTask(NetTask* task) { return task != nullptr && task->Register(nullptr, true); }

// After false the task no longer exists, so the caller must drop its pointer.
bool StartTaskOrDelete(NetTask* task) {
  if (StartTask(task)) return true;
  delete task;
  return false;
}

}  // namespace zyn
