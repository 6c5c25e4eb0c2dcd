/*
 * Finds a new master for one object as a state machine that Step advances. Init either settles the
 * answer at once or sends an election call whose reply fills elected_ and version_. Decide then
 * applies that answer to the local copy through a fault recovery operation and, where a referee
 * took part, may send a second call to confirm or decline. call_ holds just the latest referee
 * call, and the two waiting states poll it.
 */
#include "net/objects/session/FaultProcessingContext.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/PromotionReferee.h"
#include "net/objects/builtin/Station.h"

namespace Corvane {

DuplicatedObject* FaultProcessingContext::FindReferee() {
  return DOCore::FindObject(DOCoreDDLDeclarations::PromotionRefereeEntry().GetHandle());
}

void FaultProcessingContext::Init(DuplicatedObject& object) {
  MainLockHold hold;
  object_ = object.PeekHandle();
  DuplicatedObject* referee = FindReferee();
  // With no referee nothing is sent. referee_ stays empty on this path, so Decide ends without
  // confirming even if a referee turns up before it runs.
  if (referee == nullptr) {
    elected_ = DOCore::GetLocalStation().GetValue();
    version_ = kSelfElectedVersion;
    state_ = kMasterKnown;
    return;
  }
  if (!object.HasFlag(DuplicatedObject::kFlagMainRef)) {
    state_ = kDone;
    return;
  }
  if (oldMaster_.IsEmpty()) oldMaster_ = object.GetMasterStation().GetHandle();
  object.Trace(kTraceFault);
  referee_ = referee->PeekHandle();
  state_ = RequestElection(object) ? kMasterKnown : kElectionRequested;
}

bool FaultProcessingContext::RequestElection(DuplicatedObject& object) {
  // The referee is not asked about its own new master: that choice is made here, and Decide can
  // follow in the next step.
  if (object_ == referee_) {
    DecideRefereeMaster(object);
    return true;
  }
  elected_ = 0;
  // The answer comes later, however the call went: a failed call is asked again.
  CallReferee(PromotionReferee::kElectNewMasterName, true, object.GetMasterStation().GetVersion());
  return false;
}

void FaultProcessingContext::DecideRefereeMaster(DuplicatedObject& referee) {
  // Stands when the loop finds no other candidate. Otherwise the first match in the store's order
  // wins.
  elected_ = DOCore::GetLocalStation().GetValue();
  for (DuplicatedObject* candidate : DOStore::GetInstance()->GetAll()) {
    const DOHandle station = candidate->PeekHandle();
    if (candidate->PeekHandle().GetClassId() != Station::kClassId || station == oldMaster_) continue;
    auto* known = dynamic_cast<Station*>(candidate);
    if (known != nullptr && known->GetState() == Station::kFaulted) continue;
    elected_ = station.GetValue();
    break;
  }
  // The cast keeps eight bits: version 4 gives 5, and 255 gives 0.
  version_ = static_cast<uint8_t>(referee.GetMasterStation().GetVersion() + 1);
}

bool FaultProcessingContext::CallReferee(const char16_t* method, bool withCandidate, uint8_t masterVersion) {
  // Each call gets a new context, and the former one is destroyed here, so Step sees the state of
  // the latest call alone.
  call_ = std::make_unique<RMCContext>(DOHandle(), false);
  call_->AddFlags(CallContext::kToMaster | CallContext::kAuthorityOnly);
  if (!call_->PrepareCall(referee_, MethodIDGenerator::Register(method))) return false;
  ByteStream& arguments = *call_->GetMessage();
  arguments.AppendValue(object_.GetValue());
  arguments.AppendValue(oldMaster_.GetValue());
  if (withCandidate) {
    DuplicatedObject* referee = DOCore::FindObject(referee_);
    const bool holdsReferee = referee != nullptr && referee->IsADuplicationMaster();
    const auto [priority, delay] = PromotionReferee::LocalCandidacy(holdsReferee);
    arguments.AppendValue(masterVersion);
    arguments.AppendValue(DOCore::GetLocalStation().GetValue());
    arguments.AppendValue(priority);
    arguments.AppendValue(delay);
    // The slots point into this object, so it must stay at its address while the call runs.
    call_->AddReturnSlot(&elected_);
    call_->AddReturnSlot(&version_);
  } else if (method == PromotionReferee::kConfirmElectionName) {
    // Reached when method is the kConfirmElectionName pointer itself: the addresses are compared,
    // not the text.
    arguments.AppendValue(DOCore::GetLocalStation().GetValue());
  }
  return call_->Send();
}

void FaultProcessingContext::Retry() {
  DuplicatedObject* object = DOCore::FindObject(object_);
  if (FindReferee() == nullptr || object == nullptr) {
    state_ = kDone;
    return;
  }
  if (state_ == kConfirming && object->IsADuplicationMaster()) {
    // A winner that asked again would find itself master and never confirm: the others
    // would wait out the election and elect a second master.
    CallReferee(PromotionReferee::kConfirmElectionName, false, 0);
    return;
  }
  if (object->GetMasterStation().GetHandle() != oldMaster_) {
    // The new master's copy got here first, with the master and version the election gave
    // it; asking again would send that version and raise the election's past the master's.
    state_ = kDone;
    return;
  }
  Init(*object);
}

void FaultProcessingContext::Decide() {
  DuplicatedObject* object = DOCore::FindObject(object_);
  // Recovery applies to a duplica. If the object is gone or mastered here by now, there is nothing
  // to record.
  if (object == nullptr || !object->IsADuplica()) {
    state_ = kDone;
    return;
  }
  const DOHandle elected(elected_);
  FaultRecoveryOperation recovery(object, elected, version_);
  const bool recovered = ExecuteOperation(*object, recovery);
  // Looked up again because the referee may have left the store since Init.
  const bool withReferee = FindReferee() != nullptr && !referee_.IsEmpty();
  if (recovered && (elected != DOCore::GetLocalStation() || !withReferee)) {
    state_ = kDone;
  } else if (recovered) {
    CallReferee(PromotionReferee::kConfirmElectionName, false, 0);
    // Set whether or not the call could be sent: Step passes a call that neither succeeded nor is
    // in progress to Retry.
    state_ = kConfirming;
  } else if (withReferee) {
    CallReferee(PromotionReferee::kDeclinePromotionName, false, 0);
    state_ = kDeclined;
  } else {
    state_ = kDone;
  }
}

bool FaultProcessingContext::Step() {
  MainLockHold hold;
  const State before = state_;
  // Without a call the state reads as failed, which matters to the two waiting states alone.
  const CallContext::State call = call_ != nullptr ? call_->GetState() : CallContext::kFailed;
  switch (state_) {
    case kElectionRequested:
      if (call == CallContext::kSucceeded) {
        state_ = kMasterKnown;
      } else if (call != CallContext::kCallInProgress) {
        Retry();
      }
      break;
    case kMasterKnown:
      Decide();
      break;
    case kConfirming:
      if (call == CallContext::kSucceeded) {
        state_ = kDone;
      } else if (call != CallContext::kCallInProgress) {
        Retry();
      }
      break;
    case kDeclined:
      // The reply to a decline is not awaited.
      state_ = kDone;
      break;
    case kNotStarted:
    case kDone:
      break;
  }
  // A retry that stays in the same state reports false, although a new call was made.
  return state_ != before;
}

}  // namespace Corvane
