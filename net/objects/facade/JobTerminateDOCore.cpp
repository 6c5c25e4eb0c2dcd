/*
 * Shuts the DOCore down as a job of chained steps: it ends join processing, asks for the session's
 * consent, enters the terminating state, clears the user objects and marks the local station as
 * leaving. GenericExecutionStep then works through the numbered sub-steps, polling each one until
 * it is complete. Their order matters: the session outlives the other well-known objects so that
 * it can be migrated, and remaining stations go last. A sub-step that overruns its time ends the
 * job early through MarkCorrupted.
 */
#include "net/objects/facade/JobTerminateDOCore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/DOSubset.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/objects/protocol/SessionMethodCalls.h"
#include "net/objects/protocol/StationManager.h"

namespace Corvane {

namespace {

/// The process type of the station whose presence ends the session with the master.
constexpr uint32_t kSessionEndingProcessType = 4;
/// The station manager's trace flags while it does not terminate.
constexpr uint32_t kStationManagerTraceFlags = 0x1000;

// Joining the literals gives the whole name the u prefix: DOCORE_STEP(ClearUserDOs) is named
// u"JobTerminateDOCore::ClearUserDOs".
#define DOCORE_STEP(name) Step(&JobTerminateDOCore::name, u"JobTerminateDOCore::" #name)

bool IsValidObject(const DuplicatedObject* object) {
  return object != nullptr && object->HasFlag(DuplicatedObject::kFlagMainRef);
}

// Completes outstanding fetches with the leaving error, so their callers do not go on waiting for
// an object about to be deleted.
void FailPendingCalls(DOHandle object) {
  DOCore::CompleteFetchesOf(object, kOutcomeErrorLocalStationLeaving);
  if (CallRegister* calls = CallRegister::GetInstance()) calls->CompleteFetches(object, kOutcomeErrorLocalStationLeaving);
}

/// True while an object of the store passes the filter, published or not.
bool AnyMatching(DOFilter* filter) {
  DOIterator it(&DOStore::GetInstance()->GetAll(), filter);
  it.SetPublishedOnly(false);
  // The iterator took its first position when it was constructed, so it has to start again under
  // the changed setting.
  it.Rewind();
  return !it.IsAtEnd();
}

}  // namespace

JobTerminateDOCore::JobTerminateDOCore(StationManager* stations)
    : StepSequenceJob(u"JobTerminateDOCore", kFlags), stations_(stations), sync_(new RMCContext(DOHandle(), false)) {
  SetNextStep(DOCORE_STEP(WaitUntilReadyToTerminate));
}

JobTerminateDOCore::~JobTerminateDOCore() { sync_->Release(); }

const char16_t* JobTerminateDOCore::GetSubStepName(uint32_t subStep) {
  switch (subStep) {
    case kStNotGeneric: return u"StNotGeneric";
    case kStSetLeavingFlag: return u"StSetLeavingFlag";
    case kStClearNonWellKnownCoreDOs: return u"StClearNonWellKnownCoreDOs";
    case kStClearWellKnownCoreDOs: return u"StClearWellKnownCoreDOs";
    case kStMigrateSession: return u"StMigrateSession";
    case kStTerminateStationManager: return u"StTerminateStationManager";
    case kStDeleteLocalStation: return u"StDeleteLocalStation";
    case kStDestroySession: return u"StDestroySession";
    case kStClearAllStations: return u"StClearAllStations";
    case kStStoreIsCleared: return u"StStoreIsCleared";
    default: return u"<UNKNOWN JobStep>";
  }
}

// A termination timeout of 0 turns the limit off. Otherwise a sub-step gets at least the
// connection timeout plus a margin: 30000 and a termination timeout of 10000 give 30000 plus the
// margin. The sum is made in 64 bits so that it cannot wrap at 32.
uint64_t JobTerminateDOCore::GetSubStepTimeout() {
  const uint32_t termination = GetTerminationTimeout();
  if (termination == 0) return 0;
  return std::max<uint64_t>(uint64_t{GetConnectionTimeout()} + kConnectionTimeoutMarginMs, termination);
}

void JobTerminateDOCore::WaitUntilReadyToTerminate() {
  TerminateGroupThen(&DOCore::GetInstance()->GetJoinProcessing(), DOCORE_STEP(SyncTermination));
}

// Runs repeatedly: the first pass sends the call to the master, later passes poll it each
// kRetryMs. With no session, or one already terminating, there is nobody to ask and the job moves
// on.
void JobTerminateDOCore::SyncTermination() {
  MainLockHold hold;
  Session* session = Session::GetInstance();
  if (session == nullptr || Session::GetSessionState() == Session::kTerminating) {
    sync_->Reset();
    return SetNextStep(DOCORE_STEP(SetTerminatingState));
  }
  if (!IsValidObject(session)) return SetNextStep(DOCORE_STEP(SetTerminatingState));
  if (!syncStarted_) {
    syncStarted_ = true;
    // Cleared before each request, so an earlier answer cannot count for this one.
    granted_ = false;
    // The call must not block, because this step holds the main lock; the state is polled instead.
    sync_->ClearFlags(CallContext::kSynchronous);
    sync_->AddFlags(CallContext::kMasterOnly | CallContext::kToMaster);
    SessionMethodCalls::SynchronizeTermination(*sync_, &granted_, DOCore::GetLocalStation());
    return Delay(kRetryMs);
  }
  if (sync_->GetState() == CallContext::kCallInProgress) return Delay(kRetryMs);
  // Success of the call is not enough: the master may have answered with a refusal, which leaves
  // granted_ false.
  if (sync_->GetState() == CallContext::kSucceeded && granted_) return SetNextStep(DOCORE_STEP(SetTerminatingState));
  // Refused or failed: asked again.
  sync_->Reset();
  syncStarted_ = false;
  Delay(kRetryMs);
}

void JobTerminateDOCore::SetTerminatingState() {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  Session* session = Session::GetInstance();
  // The session is ended for all only when this station is its master and no other can take it
  // over. MigrateSession later sees kTerminating and withdraws the session without trying to
  // migrate it.
  if (IsValidObject(session) && session->IsADuplicationMaster() && GetDOEnvironment().FindStationToTakeOver().IsEmpty()) {
    for (DuplicatedObject* object : core->GetStore().GetAll()) {
      auto* station = dynamic_cast<Station*>(object);
      if (station != nullptr && station->m_dsIdentification.m_uiProcessType == kSessionEndingProcessType) {
        session->SetSessionState(Session::kTerminating);
        break;
      }
    }
  }
  core->GetCoreState().SetState(SystemComponent::kTerminating);
  SetNextStep(DOCORE_STEP(ClearUserDOs));
}

void JobTerminateDOCore::ClearUserDOs() {
  TerminateGroupThen(&DOCore::GetInstance()->GetUserDOs(), DOCORE_STEP(SetStationLeavingFlag));
}

void JobTerminateDOCore::SetStationLeavingFlag() {
  MainLockHold hold;
  Station* local = Station::GetLocalStation();
  if (local != nullptr && local->GetState() == Station::kParticipating) local->SetLeaving();
  SetNextStep(DOCORE_STEP(ClearNonWellKnownCoreDOs));
}

void JobTerminateDOCore::ClearNonWellKnownCoreDOs() {
  // Advance counts up from this value.
  subStep_ = kStClearNonWellKnownCoreDOs;
  SetNextStep(DOCORE_STEP(GenericExecutionStep));
}

// Runs as many sub-steps as complete at once, then waits kRetryMs before trying the pending one
// again. When CheckTimeout returns false it has already finished the job, so nothing more may be
// scheduled.
void JobTerminateDOCore::GenericExecutionStep() {
  MainLockHold hold;
  for (;;) {
    if (!CheckTimeout()) return;
    if (!RunSubStep()) break;
    if (GetState() != kRunning) return;
  }
  // RunSubStep also returns false after the last sub-step has called Finish; the check keeps a
  // finished job from being delayed.
  if (GetState() == kRunning) Delay(kRetryMs);
}

void JobTerminateDOCore::Advance() {
  // Relies on the sub-step values being consecutive and in the order they are to run.
  ++subStep_;
  SetNextStep(DOCORE_STEP(GenericExecutionStep));  // the sub-step's time counts from now
}

// True means the sub-step is complete and the next one is set; false means it is to be polled
// again or the job has finished.
bool JobTerminateDOCore::RunSubStep() {
  switch (subStep_) {
    case kStClearNonWellKnownCoreDOs: {
      // Stations are left out here because later sub-steps still need them.
      DOFilter* filter = new AndDOFilter(new AndDOFilter(new CoreDOFilter, new IsAWellKnownDOFilter(false)),
                                         new NotDOFilter(new IsADOFilter(Station::kClassId)));
      if (!DeleteMatching(filter, false)) return false;
      break;
    }
    case kStClearWellKnownCoreDOs: {
      // The session is spared for MigrateSession, the next sub-step.
      DOFilter* filter = new AndDOFilter(new IsAWellKnownDOFilter(true), new NotDOFilter(new IsADOFilter(Session::kClassId)));
      if (!DeleteMatching(filter, true)) return false;
      break;
    }
    case kStMigrateSession:
      if (!MigrateSession()) return false;
      break;
    case kStTerminateStationManager:
      // Terminate is called again on each pass until it reports kTerminated; a null manager counts
      // as terminated.
      if (stations_ != nullptr && stations_->Terminate() != SystemComponent::kTerminated) {
        stations_->Trace(kStationManagerTraceFlags);
        return false;
      }
      break;
    case kStDeleteLocalStation:
      // Matches only stations mastered here; duplicas of other stations may stay until
      // kStClearAllStations.
      if (!DeleteMatching(new AndDOFilter(new IsADOFilter(Station::kClassId), new IsADuplicationMasterDOFilter), false)) {
        return false;
      }
      break;
    case kStDestroySession:
      if (!DeleteMatching(new IsADOFilter(Session::kClassId), true)) return false;
      break;
    case kStClearAllStations:
      if (!DeleteMatching(new IsADOFilter(Station::kClassId), true)) return false;
      break;
    case kStStoreIsCleared:
      DOCore::GetInstance()->GetCoreState().SetState(SystemComponent::kTerminated, true);
      Finish();
      // False keeps Advance from stepping past the last sub-step.
      return false;
    default:
      return false;
  }
  Advance();
  return true;
}

// Deletes matching masters first, and removes duplicas only in a pass that meets no master. With
// wholeStore false, three masters make the first pass return false; once a pass finds none, it
// removes the duplicas and returns true. With wholeStore true, nothing matching may remain in the
// store, published or not. The method takes over the caller's reference to the filter.
bool JobTerminateDOCore::DeleteMatching(DOFilter* filter, bool wholeStore) {
  DOStore* store = DOStore::GetInstance();
  bool masterMatched = false;
  {
    DOIterator masters(&store->GetMasters(), filter);
    for (; !masters.IsAtEnd(); masters.Advance()) {
      masterMatched = true;
      DuplicatedObject* master = masters.GetCurrent();
      FailPendingCalls(master->PeekHandle());
      // An object with an operation under way is left for a later pass.
      if (!master->HasPendingOperation()) master->Delete();
    }
  }
  if (!masterMatched) {
    const DOHandle local = DOCore::GetLocalStation();
    DOIterator duplicas(&store->GetDuplicas(), filter);
    for (; !duplicas.IsAtEnd(); duplicas.Advance()) {
      DuplicatedObject* duplica = duplicas.GetCurrent();
      RemoveFromStoreOperation remove(duplica, true, false, local);
      ExecuteOperation(*duplica, remove);
    }
  }
  const bool complete = wholeStore ? !AnyMatching(filter) : !masterMatched;
  // Released only after AnyMatching, which still uses the filter.
  filter->Release();
  return complete;
}

// The session this station ends or hands over is no longer offered by the current discovery.
void JobTerminateDOCore::WithdrawSession() {
  if (SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance()) table->UnregisterSession();
}

// Returns true when the session needs no more waiting. A migration that starts returns false, so
// later passes wait while an operation is pending and finish once this station is no longer the
// master.
bool JobTerminateDOCore::MigrateSession() {
  Session* session = Session::GetInstance();
  if (session == nullptr || !session->IsADuplicationMaster()) return true;
  if (Session::GetSessionState() == Session::kTerminating) {
    WithdrawSession();
    return true;
  }
  if (session->HasPendingOperation()) return false;
  const DOHandle station = GetDOEnvironment().FindStationToTakeOver();
  if (!station.IsEmpty() && session->MigrateTo(station)) return false;
  // Reached when no station can take over or MigrateTo refuses; the session then stays here for
  // kStDestroySession.
  WithdrawSession();
  return true;
}

uint64_t JobTerminateDOCore::GetTimeInStep() const {
  return GetKitTime() - static_cast<uint64_t>(GetStepStartTime().value);
}

bool JobTerminateDOCore::HasTimedOut() const {
  // A timeout of 0 means no limit, not an immediate one.
  const uint64_t timeout = GetSubStepTimeout();
  return timeout != 0 && GetTimeInStep() > timeout;
}

bool JobTerminateDOCore::ReportDOCoreCorruption() {
  if (!HasTimedOut()) return false;
  EventLog& log = EventLog::GetInstance();
  if (log.Passes(kLogError)) log.PrintText(kLogError, u"JobTerminateDOCore timed out");
  // Marks the core corrupted in a step of its own, so the caller returns first.
  SetNextStep(Step(&JobTerminateDOCore::MarkCorrupted, u"JobTerminateDOCore::ReportDOCoreCorruption"));
  return true;
}

// False means that MarkCorrupted has finished the job. A timeout of 0 also switches off the
// separate limit for remaining stations below.
bool JobTerminateDOCore::CheckTimeout() {
  if (GetSubStepTimeout() == 0) return true;
  const uint64_t spent = GetTimeInStep();
  EventLog& log = EventLog::GetInstance();
  if (HasTimedOut()) {
    if (log.Passes(kLogError)) {
      std::u16string text = u"[[Error Code == DOCore::UnfreedReferences (";
      char code[16];
      // The prefix, eight digits and terminator take 11 of the 16 characters.
      std::snprintf(code, sizeof code, "0x%08X", kErrorUnfreedReferences);
      // The iterator pair widens each ASCII character to char16_t, which a plain append of a char
      // string could not do.
      text.append(code, code + std::strlen(code));
      text += u")]]   JobTerminateDOCore timed out in step ";
      text += GetSubStepName(subStep_);
      text += u" ";
      log.PrintText(kLogError, text.c_str());
      log.PrintText(kLogError,
                    u"Note: This error is often a consequence of the fact that references or selection iterators are "
                    u"kept to some duplicated objects");
    }
    if (log.Passes(kLogFatal)) log.PrintText(kLogFatal, u"DORef::TraceReferences() can help debug this situation");
    MarkCorrupted();
    return false;
  }
  DOCore* core = DOCore::GetInstance();
  // Stations left at the end have their own limit, kRemainingStationMs, which gives a warning
  // instead of the error above. A core already faulty skips it and waits for the general timeout.
  if (core->GetCoreState().GetSetState() != SystemComponent::kFaulty && subStep_ == kStClearAllStations &&
      spent > kRemainingStationMs) {
    if (log.Passes(kLogWarning)) {
      log.PrintText(kLogWarning,
                    u"A station is remaining in the store.  This can be caused by a leak of a UserDO that has been "
                    u"created but never published.  This UserDO will be ignored.");
    }
    MarkCorrupted();
    return false;
  }
  return true;
}

// Ends the job at once, so the remaining sub-steps do not run and kTerminated is not set here.
void JobTerminateDOCore::MarkCorrupted() {
  DOCore::GetInstance()->ReportError();
  Finish();
}

#undef DOCORE_STEP

}  // namespace Corvane
