/*
 * Creates, joins and ends sessions for this station. Creation runs in a fixed order: protocol,
 * session object, promotion referee, start hooks, local station, ID generators, announcement; a
 * step that fails after the protocol stage is reached goes through AbortSessionCreation, which
 * stops the protocol. Joining only validates and starts the protocol here, then leaves the work to
 * a queued JobJoinSession that reports through a call context. The hook list is shared by the
 * whole process and changed under the main lock.
 */
#include "net/objects/session/SessionControl.h"

#include <algorithm>

#include "net/kit/calls/CallContext.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/settings/NamedParameter.h"
#include "net/kit/time/KitClock.h"
#include "net/kit/time/KitRandom.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOCore.h"
#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/SessionTimeHooks.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/builtin/StationHooks.h"
#include "net/objects/builtin/WellKnownObjects.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/objects/protocol/SessionMethodCalls.h"
#include "net/objects/protocol/StationManager.h"
#include "net/objects/session/JobJoinSession.h"
#include "net/transport/adapter/ConnectivityManager.h"
#include "net/transport/network/Network.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

namespace {

/// The first station of a session.
constexpr uint32_t kHostStationId = 1;
/// A session id is drawn from the generator's whole range.
constexpr uint32_t kSessionIdBound = 0xFFFFFFFFu;
/// Log levels of a join that could not start, and of a join's failure.
constexpr uint32_t kLogLevelJoinStart = 4;
constexpr uint32_t kLogLevelJoinOutcome = 3;

/// Makes and publishes the well-known object of the entry; null when either fails.
DuplicatedObject* MakeWellKnown(WellKnownDOHandle& entry, bool* published) {
  // An object that was made but not published is still returned, with *published false.
  // CreateSession relies on this to tell abort code 3 (no object) from code 2 (object not
  // published).
  DuplicatedObject* object = DuplicatedObject::CreateWellKnown(entry);
  *published = object != nullptr && object->Publish(0);
  return object;
}

}  // namespace

std::vector<SessionControl::SessionStartHook>& SessionControl::StartHooks() {
  static auto* hooks = new std::vector<SessionStartHook>;  // lives for the process
  return *hooks;
}

void SessionControl::AddSessionStartHook(SessionStartHook hook) {
  MainLockHold hold;
  // Duplicates are not filtered: a hook added twice runs twice for each session created.
  StartHooks().push_back(hook);
}

void SessionControl::RemoveSessionStartHook(SessionStartHook hook) {
  MainLockHold hold;
  std::vector<SessionStartHook>& hooks = StartHooks();
  hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

// The connectivity flag decides only when the transport has the RVSec stream type,
// RunningAsBackEnd is not set and the connection mode is not routed. Without a network or
// transport there is nothing to test, so the answer is true.
bool SessionControl::ConnectivityAllows() {
  Network* network = Network::GetInstance();
  if (network == nullptr || network->GetTransport() == nullptr) return true;
  const bool secured = network->GetTransport()->GetStreamSlotTable().HasStreamType(kStreamTypeRVSec);
  if (!secured || FindNamedParameter(u"RunningAsBackEnd") != nullptr || GetConnectionMode() == kConnectionModeRouted) {
    return true;
  }
  return network->GetConnectivityManager().GetFlag();
}

bool SessionControl::CreateSession(const String& name, bool startProtocol) {
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  DOCore* core = DOCore::GetInstance();
  if (protocol == nullptr || core == nullptr) return false;
  MainLockHold hold;
  // Stays kAbortProtocol unless a later step replaces it, so a failed protocol start aborts with
  // code 0.
  uint32_t failure = kAbortProtocol;
  bool failed = false;
  if (startProtocol) {
    // Returns without an abort, because nothing has been started yet that would need stopping.
    if (!ConnectivityAllows()) return false;
    Network* network = Network::GetInstance();
    UDPTransport* transport = network != nullptr ? network->GetTransport() : nullptr;
    failed = transport == nullptr || !protocol->Start(*transport, DefaultPort.Get());
  }
  Session* session = nullptr;
  if (!failed) {
    // The local station's handle is set before its object exists, so the well-known objects below
    // are made and published with a local station already named. CreateLocalStation later finds
    // the handle set and leaves it alone.
    core->SetLocalStation(DOHandle::Make(Station::kClassId, kHostStationId));
    bool published = false;
    session = static_cast<Session*>(MakeWellKnown(DOCoreDDLDeclarations::SessionEntry(), &published));
    if (session == nullptr) {
      failed = true;
      failure = kAbortSessionObject;
    } else {
      session->SetSessionName(name);
      session->m_dsSessionInfo.m_uiSessionID = GetRandomNumber(kSessionIdBound);
      bool refereePublished = false;
      // The referee is attempted only after the session was published. If it was not, both flags
      // are false and the code chosen below is 2, not 4.
      if (published) MakeWellKnown(DOCoreDDLDeclarations::PromotionRefereeEntry(), &refereePublished);
      if (!published || !refereePublished) {
        failed = true;
        failure = published ? kAbortReferee : kAbortSessionPublish;
      }
    }
  }
  if (failed) {
    TraceLog::GetInstance().PrintText(kTraceCreation, u"CreateSession failed");
    AbortSessionCreation(failure);
    return false;
  }
  // Copied first: a hook may remove itself.
  const std::vector<SessionStartHook> hooks = StartHooks();
  for (SessionStartHook hook : hooks) hook();
  // Checked after the hooks because a hook may make a well-known object itself, as the session
  // clock's does; checking earlier would miss it.
  if (!WellKnownObjects::AllPublished()) {
    SignalErrorCode(kErrorWellKnownMissing);
    AbortSessionCreation(kAbortWellKnown);
    return false;
  }
  if (!CreateLocalStation()) {
    AbortSessionCreation(kAbortLocalStation);
    return false;
  }
  // Runs once the local station exists; a failure up to here leaves no generators behind.
  IDGenerator::CreateAll();
  if (Station* local = Station::GetLocalStation()) {
    local->SetState(Station::kParticipating);
    local->m_dsConnectionInfo.m_bURLInitialized = true;
    // The station was already published by CreateLocalStation, so the flag written directly into
    // the data set needs an explicit update.
    local->UpdateDataSet(&local->m_dsConnectionInfo, GetDataSetUpdateTime());
  }
  core->GetCoreState().Initialize();
  // The session is announced once its station can be named in it.
  session->RefreshDiscoveryDescription(startProtocol);
  core->GetSessionDiscoveryTable().RegisterSession();
  session->PublishDescription();
  SystemComponents* components = Core::GetInstance() != nullptr ? Core::GetInstance()->GetSystemComponents() : nullptr;
  // Comes last, so session components begin initializing when the hooks have run and the local
  // station is participating. The result is not awaited: CreateSession returns true even if a
  // component is not ready yet.
  if (SystemComponentGroup* group = components != nullptr ? components->GetSessionGroup() : nullptr) group->Initialize();
  return true;
}

void SessionControl::AbortSessionCreation(uint32_t code) {
  // Codes above 8 do nothing at all. Code 2 stops the protocol without touching the session state,
  // while code 4 marks an existing session terminating first.
  if (code > kLastAbort) return;
  MainLockHold hold;
  if (code >= kFirstTerminatingAbort) {
    // The state is set before the protocol stops, so StationEnvironment::IsSessionDestroying
    // already answers true during the stop.
    if (Session* session = Session::GetInstance()) session->SetSessionState(Session::kTerminating);
  }
  if (ObjDupProtocol* protocol = ObjDupProtocol::GetInstance()) protocol->Stop();
}

bool SessionControl::CreateLocalStation() {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr) return false;
  // Through the class, so that its id is counted and no generator hands it out again.
  auto* station = dynamic_cast<Station*>(DuplicatedObject::Create(Station::kClassId, 0));
  if (station == nullptr) return false;
  const JoinData& identity = core->GetJoinData();
  StationIdentification identification;
  identification.m_strIdentificationToken = identity.first;
  identification.m_strProcessName = identity.second;
  identification.m_uiProcessType = identity.firstWord;
  identification.m_uiProductVersion = identity.secondWord;
  station->SetIdentification(identification);
  // Written straight into the data set, as the station is not published yet; CreateSession moves
  // it to participating with SetState after publication.
  station->m_dsStationState.m_ui16State = Station::kCreating;
  station->FillFromTransport();
  station->Trace(kTraceCreation);
  if (!station->Publish(0)) return false;
  // Takes effect only for a caller that has set no local station; in CreateSession the handle is
  // already there.
  if (DOCore::GetLocalStation().IsEmpty()) core->SetLocalStation(station->PeekHandle());
  return true;
}

bool SessionControl::JoinSession(CallContext* call, const StationURLList& urls) {
  if (!ConnectivityAllows()) return false;
  if (urls.empty()) {
    SignalErrorCode(kErrorJoinFailed);
    return false;
  }
  // With the caller's context, true means only that the join was started. Its outcome arrives
  // later through that context, and ReportJoinFailure is not called here.
  if (call != nullptr) return StartJoin(*call, urls);
  CallContext* local = new CallContext;
  bool joined = StartJoin(*local, urls);
  if (joined) {
    // StartJoin has given up its hold on the main lock by now, so the wait of up to 120000 ms does
    // not keep it. Any state other than succeeded afterwards, including a wait that ran out,
    // counts as a failure.
    local->Wait(kJoinWaitMs);
    joined = local->GetState() == CallContext::kSucceeded;
    if (!joined) ReportJoinFailure(local->GetOutcome().GetCode());
  }
  local->Release();
  return joined;
}

// Checks that the URLs agree on one RV connection id, then registers the call, starts the protocol
// and queues the job. Ids of 0 are ignored: 0, 7, 7 passes, while 7, 9 is refused before the call
// is started, leaving the call untouched.
bool SessionControl::StartJoin(CallContext& call, const StationURLList& urls) {
  int32_t rvcid = 0;
  for (const StationURL& url : urls) {
    const int32_t own = url.GetIntParam(StationURL::kKeyRVConnectionId, 0);
    if (own == 0) continue;
    if (rvcid != 0 && own != rvcid) {
      SignalErrorCode(kErrorMixedRVCIDs);
      return false;
    }
    rvcid = own;
  }
  MainLockHold hold;
  // Registered before the remaining checks, so that their failures can complete the call with
  // SetFailure and the job can be given its register key.
  if (!call.StartAndRegister()) return false;
  // Any well-known object left from a session blocks the join, and this is tested before the
  // protocol is started.
  if (WellKnownObjects::AnyExists()) {
    SignalErrorCode(kErrorAlreadyInSession);
    call.SetFailure(Result(kOutcomeUnknown));
    return false;
  }
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  Network* network = Network::GetInstance();
  UDPTransport* transport = network != nullptr ? network->GetTransport() : nullptr;
  auto* stations = dynamic_cast<StationManager*>(&GetStationHooks());
  constexpr uint16_t kAnyPort = 0;
  if (protocol == nullptr || transport == nullptr || stations == nullptr || !protocol->Start(*transport, kAnyPort)) {
    Trace(kLogLevelJoinStart, "JoinSession - The ObjDupProtocol cannot be started");
    call.SetFailure(Result(kOutcomeUnknown));
    return false;
  }
  // The job receives the register key instead of a pointer, since JoinSession may release its own
  // context once its wait has run out.
  protocol->GetScheduler().Queue(new JobJoinSession(*stations, urls, call.GetRegisterKey()));
  return true;
}

void SessionControl::ReportJoinFailure(uint32_t outcome) {
  struct Named {
    uint32_t outcome, error;
    const char* name;
    const char* description;
  };
  static constexpr Named kNamed[] = {
      {JobJoinSession::kJoinFailed, kErrorJoinFailed, "JoinFailed", "Join request has failed"},
      {JobJoinSession::kJoinDenied, kErrorJoinDenied, "JoinDenied", "Join request was denied"},
      {JobJoinSession::kConnectivityTestFailed, kErrorJoinDenied, "ConnectivityTestFailed",
       "Connectivity Test Failed"},
  };
  // A failed connectivity test signals the same error code as a denial; only the log line tells
  // them apart. An outcome not in the table is logged without an error code.
  for (const Named& named : kNamed) {
    if (named.outcome != outcome) continue;
    SignalErrorCode(named.error);
    Trace(kLogLevelJoinOutcome, "[[Error Code == DOCore::%s (0x%x)]]   %s", named.name, outcome, named.description);
    return;
  }
  Trace(kLogLevelJoinOutcome, "Join failure: unsupported or user-defined outcome=0x%x", outcome);
}

bool SessionControl::TerminateSession() {
  MainLockHold hold;
  Session* session = Session::GetInstance();
  if (session == nullptr || !session->IsADuplicationMaster()) return false;
  // The one-way call to the other stations goes out before this station leaves through
  // ExecuteLeaveSession, and no replies are awaited.
  RMCContext call(DOHandle(), false);
  call.AddFlags(CallContext::kOneWay | CallContext::kToAllStations);
  SessionMethodCalls::LeaveSession(call);
  session->ExecuteLeaveSession();
  return true;
}

}  // namespace Corvane
