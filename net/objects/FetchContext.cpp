/*
 * Fetches a whole object from its master as a call that ends by arrival, answer, deadline or
 * cancellation. Starting it registers the call and makes it pending on the core before the store
 * is searched, and FETCH is sent only if the object is absent or still being fetched. Completion
 * takes it off the pending list and, for a failure so marked, removes the half-made duplica.
 */
#include "net/objects/FetchContext.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/text/StringStream.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/calls/CallRegister.h"

namespace Corvane {

FetchContext::FetchContext(DOHandle object, DOHandle master, bool removeOnFailure, bool synchronous)
    : DOCallContext(master, synchronous), object_(object), master_(master), removeOnFailure_(removeOnFailure) {
  SetTargetObject(object);
}

FetchContext::~FetchContext() {
  if (GetState() != kCallInProgress) return;
  // With the flag still set, completion would release an object whose destructor is already
  // running.
  ClearFlags(kReleaseOnCompletion);  // it is going already
  SetState(kCancelled, Result(), true);
}

bool FetchContext::StartFetch() {
  if (!Begin()) return false;
  // The answer comes through the scheduler, which the wait must not hold the lock against.
  return !HasFlags(kSynchronous) || WaitForOutcome();
}

bool FetchContext::Begin() {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr || core->IsClosing() || !StartAndRegister()) {
    SignalErrorCode(kErrorInvalidHandleOrState);
    return false;
  }
  // The master answers under the call id: the answer finds the fetch there. Without the
  // object-duplication protocol's register no answer can come, and only the object's
  // arrival or the deadline ends the fetch.
  CallRegister* calls = CallRegister::GetInstance();
  if (calls != nullptr && !calls->Register(*this)) {
    SetFailure(Result(kOutcomeErrorAccessDenied));
    return false;
  }
  if (GetDeadline() == 0) SetDeadline(GetKitTime() + kTimeoutMs);
  // Pending must come before the add below: when an AddToStore is refused, ExecuteOperation
  // completes the pending fetches of that object.
  core->AddPendingFetch(*this);
  DuplicatedObject* object = core->GetStore().Find(object_);
  if (object != nullptr && !object->HasFlag(DuplicatedObject::kFlagFetching)) {
    if (!object->HasFlag(DuplicatedObject::kFlagMainRef)) {
      AddToStoreOperation add(object, DOCore::GetLocalStation(), false);
      if (!ExecuteOperation(*object, add)) return false;
    }
    // The add may have completed this fetch already, so success is set only on a call still in
    // progress.
    if (GetState() == kCallInProgress) SetSuccess(Result(kOutcomeCallSuccess));
    return true;
  }
  GetDOOutbox().SendFetch(GetCallID(), object_, DOCore::GetLocalStation(), master_, DOOutbox::kSendReliable);
  return true;
}

// The new fetch belongs to this method until it either releases it or leaves that to completion
// through kReleaseOnCompletion.
void FetchContext::StartFetching(DuplicatedObject& object) {
  DOEnvironment& env = GetDOEnvironment();
  DOHandle master = object.GetMasterStation().GetHandle();
  if (env.IsStationLeaving(master) || env.IsStationLeaving(DOCore::GetLocalStation())) return;
  auto* fetch = new FetchContext(object.PeekHandle(), master, !object.IsWellKnown());
  if (!fetch->StartFetch()) {
    // A start that got as far as the call ended it already; one refused before did not.
    if (fetch->GetState() == kCallInProgress) fetch->SetFailure(Result(kOutcomeErrorAccessDenied));
    fetch->Release();
    return;
  }
  // A fetch that ended during its start has its completion behind it, so the flag would come too
  // late and the release is made here.
  if (IsTerminal(fetch->GetState())) {
    fetch->Release();
  } else {
    fetch->AddFlags(kReleaseOnCompletion);
  }
}

void FetchContext::Abandon() {
  // Cleared before the failure is set, because OnCompletion reads it to decide whether to remove
  // the object.
  removeOnFailure_ = false;
  if (GetState() == kCallInProgress) SetFailure(Result(kOutcomeErrorLocalStationLeaving));
}

void FetchContext::DescribeCall(StringStream& text) const {
  text.Append(", fetch of ");
  text.SetHex();
  text.Append(object_.GetValue()).Append(" from ").Append(master_.GetValue());
  text.ClearHex();
}

void FetchContext::OnCompletion() {
  DOCallContext::OnCompletion();
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr) return;
  core->RemovePendingFetch(*this);
  if (GetState() == kSucceeded || !removeOnFailure_) return;
  DuplicatedObject* object = core->GetStore().Find(object_);
  // Only an object still being fetched is removed; one that arrived in the meantime, or has no
  // main reference, stays in the store.
  if (object == nullptr || !object->HasFlag(DuplicatedObject::kFlagFetching) ||
      !object->HasFlag(DuplicatedObject::kFlagMainRef)) {
    return;
  }
  RemoveFromStoreOperation remove(object, true, false);
  ExecuteOperation(*object, remove);
}

}  // namespace Corvane
