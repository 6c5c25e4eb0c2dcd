/*
 * Hands the master role of an object to another station. Begin checks the request, registers the
 * call and marks the object as migrating, all under the main lock; Send then gives the target a
 * duplica if it lacks one and posts the migration to each station of the duplication set. The
 * answer finds the call by its id, and OnCompletion takes the mark off and, on success, makes the
 * local copy follow the new master. started_ tells calls that reached the marking step from
 * refused ones, so a refused call leaves the mark of a running migration alone.
 */
#include "net/objects/MigrationContext.h"

#include <vector>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/text/StringStream.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DOStore.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/calls/CallRegister.h"

namespace Corvane {

// The new version wraps in eight bits: an object at version 255 is handed over with version 0,
// which still counts as newer modulo 256.
MigrationContext::MigrationContext(DuplicatedObject& object, DOHandle target, bool synchronous)
    : DOCallContext(target, synchronous),
      object_(&object),
      target_(target),
      version_(static_cast<uint8_t>(object.GetMasterStation().GetVersion() + 1)) {
  SetTargetObject(object.PeekHandle());
}

// While this body runs, virtual calls still reach this class's OnCompletion; once the base
// destructor runs they no longer do, so the cancellation has to happen here.
MigrationContext::~MigrationContext() {
  if (GetState() != kCallInProgress) return;
  ClearFlags(kReleaseOnCompletion);  // it is going already
  SetState(kCancelled, Result(), true);
}

bool MigrationContext::StartMigration() {
  if (!Begin()) return false;
  // The stations answer through the scheduler, which the wait must not hold the lock against.
  return !HasFlags(kSynchronous) || WaitForOutcome();
}

bool MigrationContext::Begin() {
  MainLockHold hold;
  DuplicatedObject* object = object_.Get();
  DOHandle local = DOCore::GetLocalStation();
  // Starts the call just to fail it, so that the context ends with an outcome and not merely
  // unstarted. started_ is still false at this point.
  auto refuse = [this](uint32_t error, uint32_t outcome) {
    SignalErrorCode(error);
    if (Start()) SetFailure(Result(outcome));
    return false;
  };
  if (object == nullptr) return refuse(kErrorInvalidHandleOrState, kOutcomeErrorStationNotReached);
  if (target_ == local) return refuse(kErrorMigrationToLocalStation, kOutcomeErrorStationNotReached);
  if (object->IsADuplica()) return refuse(kErrorNeedsMaster, kOutcomeErrorStationNotReached);
  if (object->HasPendingOperation()) return refuse(kErrorInvalidHandleOrState, kOutcomeErrorMigrationInProgress);
  if (!StartAndRegister()) {
    SignalErrorCode(kErrorInvalidHandleOrState);
    return false;
  }
  // The stations answer under the call id: the answer finds the migration there.
  CallRegister* calls = CallRegister::GetInstance();
  if (calls != nullptr && !calls->Register(*this)) {
    SetFailure(Result(kOutcomeErrorStationNotReached));
    return false;
  }
  // Both fields are set before Send, because a failure there completes the call, and OnCompletion
  // needs started_ to be true to take the mark off again.
  oldMaster_ = local;
  started_ = true;
  object->SetMigrationInProgress(true);
  if (!Send(*object)) {
    SetFailure(Result(kOutcomeErrorStationNotReached));
    return false;
  }
  return true;
}

bool MigrationContext::Send(DuplicatedObject& object) {
  DOStore* store = DOStore::GetInstance();
  DuplicatedObject* station = store != nullptr ? store->Find(target_) : nullptr;
  if (station == nullptr || !station->HasFlag(DuplicatedObject::kFlagMainRef)) return false;
  Selection& duplicationSet = object.GetDuplicationSet();
  if (!duplicationSet.Contains(target_)) {
    // The target receives the whole object with the call.
    ChangeDupSetOperation add(&object, target_, true, GetCallID(), true);
    // Membership is tested again after the operation: the migration goes out to the members of the
    // set, so the target has to be among them.
    if (!ExecuteOperation(object, add) || !duplicationSet.Contains(target_)) return false;
  }
  // The handles are copied out first, so the sending loop does not walk the live set, and each
  // message carries the same complete list.
  std::vector<DOHandle> stations;
  stations.reserve(duplicationSet.Size());
  for (DuplicatedObject* member : duplicationSet) stations.push_back(member->PeekHandle());
  DOOutbox& outbox = GetDOOutbox();
  for (DOHandle member : stations) {
    outbox.SendMigration(GetCallID(), oldMaster_, object.PeekHandle(), target_, version_, stations, member,
                         DOOutbox::kSendReliable);
  }
  return true;
}

void MigrationContext::DescribeCall(StringStream& text) const {
  text.Append(", migration of ");
  text.SetHex();
  text.Append(object_.GetHandle().GetValue()).Append(" to ").Append(target_.GetValue());
  text.ClearHex();
  text.Append(", version ").Append(uint32_t{version_});
}

void MigrationContext::OnCompletion() {
  DOCallContext::OnCompletion();
  if (!started_) return;
  MainLockHold hold;
  DuplicatedObject* object = object_.Get();
  if (object == nullptr) return;
  // The mark comes off whatever the outcome, so a failed or cancelled migration leaves the object
  // free for another attempt.
  object->SetMigrationInProgress(false);
  // Success is the stations' 0x00060001, which a CALL_OUTCOME turns into a plain success.
  if (GetState() != kSucceeded) return;
  // The local copy may name the target as its master already; then there is nothing left to
  // change.
  if (target_ == object->GetMasterStation().GetHandle()) return;
  ChangeMasterStationOperation change(object, oldMaster_, oldMaster_, MasterStationRef(target_, version_), {},
                                      ChangeMasterStationOperation::kReasonMigration);
  ExecuteOperation(*object, change);
}

}  // namespace Corvane
