/*
 * Takes an asynchronous call through its states and lets threads wait for its end. Start, Reset,
 * Cancel and the outcome setters all go through SetState, which stores outcome and state under the
 * main lock, gives up its own hold and then runs the completion callbacks if the state is
 * terminal. Waiting polls the atomic state; when the kit has no running workers, the waiting
 * thread runs scheduler jobs between polls so that the call can progress.
 */
#include "net/kit/calls/CallContext.h"

#include <algorithm>

#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/core/Core.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/threads/SpinTest.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {

constexpr uint32_t kWaitStepMs = 10;

Scheduler* CurrentKitScheduler() {
  Core* core = Core::GetInstance();
  return core != nullptr ? core->GetScheduler() : nullptr;
}

// One step of a wait: the scheduler runs its jobs when the kit has no thread of its own
// for it; the spin test's sleep paces the steps.
void WaitStep(Scheduler* scheduler) {
  if (scheduler != nullptr && !scheduler->HasRunningWorkers()) Scheduler::DispatchCurrent(static_cast<int32_t>(kWaitStepMs));
}

}  // namespace

CallContext::~CallContext() {
  if (GetState() == kCallInProgress) Cancel(kCancelled);
  // Cancel does nothing without a cancel handler, so the call may still be registered here. The
  // register holds a plain pointer, which must not outlive the call.
  UnregisterCall();
  DropCancelHandler();
}

void CallContext::UnregisterCall() {
  if (registerKey_ == 0) return;
  Core* core = Core::GetInstance();
  if (core != nullptr && core->GetCallContextRegister() != nullptr) core->GetCallContextRegister()->Unregister(registerKey_);
  registerKey_ = 0;
}

bool CallContext::StartAndRegister() {
  // A refused start must not register: a second key would overwrite registerKey_ and leave the
  // first entry in the register.
  if (!Start()) return false;
  Core* core = Core::GetInstance();
  if (core != nullptr && core->GetCallContextRegister() != nullptr) registerKey_ = core->GetCallContextRegister()->Register(this);
  return true;
}

bool CallContext::AreFlagsValid() const { return !HasFlags(kUnreliable) || HasFlags(kOneWay); }

void CallContext::RegisterCallback(CompletionFunction function, void* argument, bool atBack) {
  const Completion entry{function, argument};
  if (atBack) {
    callbacks_.push_back(entry);
  } else {
    callbacks_.insert(callbacks_.begin(), entry);
  }
}

void CallContext::SetCancelHandler(CallbackRoot* handler) {
  // Setting the current handler again must not delete it.
  if (handler != cancelHandler_) DropCancelHandler();
  cancelHandler_ = handler;
}

void CallContext::DropCancelHandler() {
  delete cancelHandler_;
  cancelHandler_ = nullptr;
}

bool CallContext::Start() {
  if (GetState() == kCallInProgress) return false;
  // Callbacks registered while Idle survive the start, but a restart from a terminal state clears
  // them. Those for the next run have to be added after the reset.
  if (IsTerminal(GetState())) Reset();
  SetState(kCallInProgress, Result(), false);
  return true;
}

bool CallContext::Reset() {
  if (GetState() == kCallInProgress) {
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  if (GetState() == kIdle) return true;
  SetState(kIdle, Result(), false);
  deadline_ = 0;
  callbacks_.clear();
  DropCancelHandler();
  return true;
}

// Consulted by Cancel, where it turns down Idle and CallInProgress as targets. SetState applies
// the state it is given without asking.
bool CallContext::IsAllowedChange(State from, State to) {
  if (from == kIdle) return to == kCallInProgress;
  if (from == kCallInProgress) return IsTerminal(to);
  return IsTerminal(from) && to == kIdle;
}

bool CallContext::Cancel(State state) {
  if (IsTerminal(GetState())) return true;
  if (GetState() != kCallInProgress || cancelHandler_ == nullptr || !IsAllowedChange(GetState(), state)) return false;
  SetState(state, Result(), false);
  cancelHandler_->Invoke();
  return true;
}

void CallContext::SetState(State state, const Result& outcome, bool storeOutcome) {
  {
    // The store lock: the kit's main lock, when there is a core.
    CriticalSection* lock = Core::GetMainLock();
    if (lock != nullptr) lock->Enter();
    if (state == kIdle) outcome_ = Result();
    // A call leaving CallInProgress gives up its key, so an answer that arrives later no longer
    // finds it.
    if (GetState() == kCallInProgress) UnregisterCall();
    OnStateChange(state, outcome, storeOutcome);
    if (storeOutcome) outcome_ = outcome;
    state_.store(state, std::memory_order_release);
    if (lock != nullptr) lock->Leave();
  }
  if (!IsTerminal(state)) return;
  // A callback may register more or start the call again: walk a copy.
  const std::vector<Completion> callbacks = callbacks_;
  for (const Completion& callback : callbacks) callback.function(this, callback.argument);
  OnCompletion();
  // This may drop the last reference and destroy the call, so no member may be touched after it.
  if (HasFlags(kReleaseOnCompletion)) Release();
}

bool CallContext::Wait(uint32_t timeoutMs) {
  if (GetState() != kCallInProgress) return IsTerminal(GetState());
  if (timeoutMs == 0) return false;  // a poll: no step, no sleep
  Scheduler* scheduler = CurrentKitScheduler();
  const bool dispatching = scheduler != nullptr && scheduler->IsDispatchingThread();
  // A thread inside a dispatch is turned away even when workers are running. Other threads run the
  // jobs themselves if there are no workers.
  const bool mustNotBlock = scheduler == nullptr || !scheduler->HasRunningWorkers() || dispatching;
  SpinTest spin(kWaitStepMs, timeoutMs);
  spin.SetFailMode();
  if (mustNotBlock) {
    if (dispatching) {
      SignalErrorCode(kErrorInvalidWait);
      return false;
    }
    for (;;) {
      if (Wait(0)) return true;
      WaitStep(scheduler);
      // This second poll lets a call that ended during the step count as ended even when the time
      // has just run out.
      if (Wait(0)) return true;
      if (!spin.Check(__FILE__, __LINE__, "CallContext::Wait")) return false;  // 0xE000000C recorded
    }
  }
  while (GetState() == kCallInProgress && spin.Check(__FILE__, __LINE__, "CallContext::Wait")) WaitStep(scheduler);
  return IsTerminal(GetState());
}

bool CallContext::WaitForOutcome() {
  while (GetState() == kCallInProgress) {
    uint32_t limit = kWaitForever;
    // With a deadline of 5000 and a time of 4990 the limit is 11 ms, so the next pass sees a time
    // past 5000 and fails the call. The cap below kWaitForever keeps a distant deadline from
    // turning into no limit.
    if (deadline_ != 0) {
      const uint64_t now = GetKitTime();
      if (now > deadline_) {
        SetFailure(Result(kOutcomeExpired));
        break;
      }
      // A deadline equal to now has not passed yet: wait one millisecond beyond it.
      limit = static_cast<uint32_t>(std::min<uint64_t>(deadline_ - now + 1, kWaitForever - 1));
    }
    // A wait that merely ran out loops back to the deadline check; a refused one would be refused
    // again, so it leaves.
    if (!Wait(limit) && GetLastErrorCode() == kErrorInvalidWait) return false;
  }
  return GetState() == kSucceeded;
}

void CallContext::TraceCall() const {
  // Saves building the text when Info is not logged.
  if (!EventLog::GetInstance().Passes(kLogInfo)) return;
  StringStream text;
  text.Append("\tPending call ").Append(registerKey_).Append(": state ").Append(static_cast<uint32_t>(GetState()));
  text.Append(", deadline ").Append(deadline_);
  DescribeCall(text);
  Corvane::Trace(kLogInfo, text);
}

// The argument must be a CallbackRoot made with new and registered for a single run, as it is gone
// afterwards.
void InvokeAndDeleteCallback(CallContext* /*context*/, void* callback) {
  auto* object = static_cast<CallbackRoot*>(callback);
  object->Invoke();
  delete object;
}

void InvokeOnSuccessAndDeleteCallback(CallContext* context, void* callback) {
  auto* object = static_cast<CallbackRoot*>(callback);
  // Failure and cancellation skip the invocation but still reach the delete.
  if (context->GetState() == CallContext::kSucceeded) object->Invoke();
  delete object;
}

}  // namespace Corvane
