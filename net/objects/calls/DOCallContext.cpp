/*
 * Takes a call from in progress to its single end and wakes the thread waiting for it. Answers,
 * outcomes, timeouts and disconnections all meet in Complete, where the first to arrive under the
 * main lock decides the result and later ones are refused. The state change leads to OnCompletion,
 * which leaves the register, drops the targets and sets the event. Wait either blocks on that
 * event or runs the scheduler itself until it is set.
 */
#include "net/objects/calls/DOCallContext.h"

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/threads/SpinTest.h"
#include "net/objects/DOCore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/calls/CallRegister.h"

namespace Corvane {

namespace {

constexpr uint32_t kWaitStepMs = 10;

Scheduler* KitScheduler() {
  Core* core = Core::GetInstance();
  return core != nullptr ? core->GetScheduler() : nullptr;
}

}  // namespace

DOCallContext::DOCallContext(DOHandle targetStation, bool synchronous) : source_(DOCore::GetLocalStation()) {
  if (synchronous) AddFlags(kSynchronous);
  SetTargetStation(targetStation);
}

// Overrides of a derived class are already out of reach here. One that needs its own OnCompletion
// for a call still in progress has to call EndInProgress from its own destructor.
DOCallContext::~DOCallContext() { EndInProgress(); }

void DOCallContext::EndInProgress() {
  if (GetState() != kCallInProgress) return;
  if (HasFlags(kNoCancel)) {
    Wait(kWaitForever);
    return;
  }
  MainLockHold hold;
  SetState(kCancelled, Result(), true);
}

void DOCallContext::SetTargetStation(DOHandle station) {
  if (station.IsEmpty()) {
    ClearFlags(kToStation);
    targetStation_.Release();
    return;
  }
  AddFlags(kToStation);
  targetStation_ = station;
}

bool DOCallContext::Complete(State state, const Result& outcome) {
  if (HasFlags(kNoCancel) && state == kCancelled) {
    // Waits before the main lock is taken, because the thread that completes the call needs that
    // lock. The cancel is still reported as refused once the call has ended.
    Wait(kWaitForever);
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  MainLockHold hold;
  // Test and state change share one hold, so when an answer and a timeout race, one ends the call
  // and the other gets kErrorInvalidOperation.
  if (GetState() != kCallInProgress) {
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  SetState(state, outcome, true);
  return true;
}

bool DOCallContext::CompleteUnknown(State state) { return Complete(state, Result()); }

void DOCallContext::ProcessResponse(ByteStream& stream) {
  State state = kFailed;
  Result outcome;
  ProcessResponse(stream, state, outcome);
  if (state == kCallInProgress) return;  // sent again
  Complete(state, outcome);
}

void DOCallContext::ProcessResponse(ByteStream& /*stream*/, State& state, Result& outcome) {
  state = kFailed;
  outcome = Result();
}

void DOCallContext::ProcessCallOutcome(DOHandle station, uint32_t outcome) {
  // Runs before the call ends, while a call in progress still has its target station bound.
  OnCallOutcome(station, outcome);
  if (outcome == kOutcomeCallSuccess) {
    Complete(kSucceeded, Result(kOutcomeSuccess));
  } else {
    Complete(kFailed, Result(outcome));
  }
}

void DOCallContext::OnTargetStationDisconnect() { Complete(kFailed, Result(kOutcomeErrorTargetStationDisconnect)); }

bool DOCallContext::AreFlagsValid() const {
  if (!CallContext::AreFlagsValid()) return false;
  // A call to duplicas is valid only where the store holds its object and this station is the
  // master; without a core it is refused. An empty target handle skips the test.
  if (HasFlags(kToDuplicas) && !targetObject_.GetHandle().IsEmpty()) {
    DOCore* core = DOCore::GetInstance();
    DuplicatedObject* object = core != nullptr ? core->GetStore().Find(targetObject_.GetHandle()) : nullptr;
    if (object == nullptr || object->GetMasterStation().GetHandle() != DOCore::GetLocalStation()) return false;
  }
  if (HasFlags(kOneWay) && GetKind() != kKindRMC) return false;
  if ((HasFlags(kMasterOnly) || HasFlags(kAuthorityOnly)) && !HasFlags(kToMaster)) return false;
  return true;
}

void DOCallContext::OnCompletion() {
  // Unregister drops the register's reference, so code that completes a call needs a reference of
  // its own until this returns, as Find and VisitCalls provide.
  if (callId_ != 0) {
    if (CallRegister* calls = CallRegister::GetInstance()) calls->Unregister(*this);
  }
  targetStation_.Release();
  // An ended call names its target by handle only: a context kept after its answer (a
  // generator's last range request, a caller's record) must not keep the object, and with
  // it its master's station, in the store.
  targetObject_.LetGoOfObject();
  // Set last, so a woken waiter finds the call out of the register and its targets let go.
  completed_.Signal();
}

// Blocking needs other threads to run the jobs that end the call: without running workers, or on
// the dispatching thread, it could hold up the very work it waits for.
bool DOCallContext::MayBlock() {
  Scheduler* scheduler = KitScheduler();
  return scheduler != nullptr && scheduler->HasRunningWorkers() && !scheduler->IsDispatchingThread();
}

bool DOCallContext::Wait(uint32_t timeoutMs) {
  // A call that has ended answers at once, however often it is waited for.
  if (IsTerminal(GetState())) {
    // The event resets itself only when a wait consumes it, so a signal nobody waited for is
    // cleared here before it can satisfy a later wait.
    completed_.Reset();
    return true;
  }
  // A zero timeout only polls, so it is allowed on any thread, the dispatching one included.
  if (timeoutMs == 0 || MayBlock()) {
    if (completed_.Wait(timeoutMs)) return true;
    SignalErrorCode(kErrorTimeout);
    return false;
  }
  Scheduler* scheduler = KitScheduler();
  if (scheduler != nullptr && scheduler->IsDispatchingThread()) {
    SignalErrorCode(kErrorInvalidWait);
    return false;
  }
  SpinTest spin(kWaitStepMs, timeoutMs);
  spin.SetFailMode();
  for (;;) {
    if (completed_.Wait(0)) return true;
    if (scheduler != nullptr) Scheduler::DispatchCurrent(static_cast<int32_t>(kWaitStepMs));
    // Looked at again after dispatching, so a call completed by this last step counts as ended
    // even when the time is up.
    if (completed_.Wait(0)) return true;
    if (!spin.Check(__FILE__, __LINE__, "DOCallContext::Wait")) return false;  // 0xE000000C recorded
  }
}

}  // namespace Corvane
