/*
 * Sends one prepared message to the stations its flags select and turns the result into the call's
 * outcome. Call wraps Send and adds the wait for an answer; Send checks state and arguments under
 * the main lock, then SendToTargets resolves the flags to station handles and passes each to the
 * outbox. A call that expects an answer may have just one target, because one context holds one
 * outcome.
 */
#include "net/objects/protocol/ActiveDOCallContext.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/threads/SpinTest.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/Selection.h"

namespace Corvane {

namespace {

constexpr uint32_t kHolderWaitStepMs = 10;
constexpr uint32_t kHolderWaitMs = 10000;
// Stands for two or more; the exact number is not needed, since SendToTargets only tests for zero
// and for more than one.
constexpr uint32_t kSeveralTargets = 2;
/// The outcome of a call whose flags name no target.
constexpr uint32_t kNoTarget = 0x8006000Au;

}  // namespace

ActiveDOCallContext::~ActiveDOCallContext() {
  // Cancelled first, so the register lets go; a context on the caller's stack may still be
  // held for a moment by whoever is completing it.
  EndInProgress();
  SpinTest spin(kHolderWaitStepMs, kHolderWaitMs);
  // A count of 1 is the context's own reference, so anything above it is another holder.
  while (GetRefCount() > 1 && spin.Check(__FILE__, __LINE__, "ActiveDOCallContext holders")) {
  }
}

void ActiveDOCallContext::MarkArgumentsInvalid() {
  // The state stays in progress and only the outcome changes; Send finds that outcome and fails
  // the call there.
  if (GetState() == kCallInProgress) SetState(kCallInProgress, Result(kOutcomeErrorInvalidParameters), true);
}

bool ActiveDOCallContext::Call() {
  // Held across the send and the wait, so that a holder letting go on completion cannot take the
  // last reference before the state is read.
  AddRef();
  bool result = Send();
  if (result && HasFlags(kSynchronous) && !HasFlags(kOneWay)) {
    // Send's hold on the main lock has ended by now, so this wait does not prolong it.
    Wait(kWaitForever);
    result = GetState() == kSucceeded;
  }
  Release();
  return result;
}

bool ActiveDOCallContext::Send() {
  MainLockHold hold;
  if (GetState() != kCallInProgress || message_ == nullptr) {
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  if (GetOutcome().GetCode() == kOutcomeErrorInvalidParameters) {
    message_.reset();
    Complete(kFailed, Result(kOutcomeErrorInvalidParameters));
    return false;
  }
  // Reset before sending: an answer may complete the call once the message is out, and a later
  // reset would wipe out that signal.
  ResetCompletionEvent();
  const uint32_t result = SendToTargets(*message_);
  // The message outlives the send only when it succeeded and the call may be retried on a new
  // master; a failed send drops it in either case.
  if (!(HasFlags(kRetryOnWrongMaster) && IsSuccessCode(result))) message_.reset();
  if (!IsSuccessCode(result)) {
    Complete(kFailed, Result(result));
    return false;
  }
  // No answer will come to complete a one-way call, so it completes here.
  if (HasFlags(kOneWay)) Complete(kSucceeded, Result(kOutcomeSuccess));
  return true;
}

uint32_t ActiveDOCallContext::CountTargets() const {
  // Equal only when duplicas is the sole target flag; even then the call counts as having several
  // targets, however many duplicas exist.
  if ((GetFlags() & kTargetMask) == kToDuplicas) return kSeveralTargets;
  if (HasFlags(kToAllStations)) return kSeveralTargets;
  uint32_t count = 0;
  for (uint32_t flag : {kToMaster, kToLocalStation, kToStation}) count += HasFlags(flag) ? 1 : 0;
  // A duplicas flag beside a single target still reaches several stations.
  if (HasFlags(kToDuplicas)) ++count;
  // Master plus local station gives 2, as does master plus duplicas; all three single targets give
  // 3, which is also returned as 2.
  return count > 1 ? kSeveralTargets : count;
}

uint32_t ActiveDOCallContext::SendOptions() const {
  uint32_t options = HasFlags(kUnreliable) ? 0 : DOOutbox::kSendReliable;
  if (HasFlags(kMarkPackets)) options |= DOOutbox::kSendMarked;
  if (HasFlags(kSendImmediately)) options |= DOOutbox::kSendImmediately;
  return options;
}

bool ActiveDOCallContext::SendToStation(ByteStream& message, DOHandle station, uint32_t options) {
  if (DOCore::FindObject(station) == nullptr) return false;
  return GetDOOutbox().SendMessage(station, *message.GetBuffer(), options);
}

uint32_t ActiveDOCallContext::SendToTargets(ByteStream& message) {
  const uint32_t targets = CountTargets();
  if (targets == 0) return kNoTarget;
  // Master plus local station without the one-way flag counts as 2 and is refused here, before
  // anything is sent.
  if ((targets > 1 && !HasFlags(kOneWay)) || !AreFlagsValid()) return kOutcomeErrorInvalidParameters;
  const uint32_t options = SendOptions();
  // The single targets are tried in turn and the first failure ends the call, so a later failure
  // does not undo what an earlier target was already sent.
  if (HasFlags(kToStation) && !SendToStation(message, GetTargetStation(), options)) {
    return kOutcomeErrorStationNotReached;
  }
  if (HasFlags(kToMaster)) {
    DuplicatedObject* object = DOCore::FindObject(GetTargetObject());
    if (object == nullptr) return kOutcomeErrorObjectNotFound;
    const DOHandle master = object->GetMasterStation().GetHandle();
    // The station whose disconnection fails a call that waits for its answer.
    if (!HasFlags(kOneWay)) BindTargetStation(master);
    if (!SendToStation(message, master, options)) return kOutcomeErrorStationNotReached;
  }
  if (HasFlags(kToLocalStation)) {
    const DOHandle local = DOCore::GetLocalStation();
    // Bound before the send, as for the master, so the call already knows its station when the
    // message leaves.
    if (!HasFlags(kOneWay)) BindTargetStation(local);
    if (!SendToStation(message, local, options)) return kOutcomeErrorStationNotReached;
  }
  if (HasFlags(kToAllStations)) {
    if (DOCore* core = DOCore::GetInstance()) {
      for (DuplicatedObject* object : core->GetStore().GetAll()) {
        // Stations are objects in the same store, so the class id picks them out. A station that
        // cannot be reached does not fail a call to a group: the result is ignored here and for
        // duplicas.
        if (object->PeekHandle().GetClassId() == DuplicatedObject::kStationClassId) SendToStation(message, object->PeekHandle(), options);
      }
    }
  }
  if (HasFlags(kToDuplicas)) {
    if (DuplicatedObject* object = DOCore::FindObject(GetTargetObject())) {
      for (DuplicatedObject* station : object->GetDuplicationSet()) SendToStation(message, station->PeekHandle(), options);
    }
  }
  return kOutcomeSuccess;
}

}  // namespace Corvane
