#include "net/objects/session/SessionControl.h"

#include <algorithm>

#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/log/Log.h"
#include "net/kit/settings/NamedParameter.h"
#include "net/kit/time/KitClock.h"
#include "net/kit/time/KitRandom.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOCore.h"
#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/builtin/WellKnownObjects.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/objects/protocol/SessionMethodCalls.h"
#include "net/transport/adapter/ConnectivityManager.h"
#include "net/transport/network/Network.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/udp/UDPTransport.h"

namespace Corvane {

namespace {

/// The connection mode in which stations reach each other through the session master and
/// no connectivity test is asked for.
constexpr uint32_t kRoutedMode = 1;
/// The first station of a session.
constexpr uint32_t kHostStationId = 1;
/// A session id is drawn from the generator's whole range.
constexpr uint32_t kSessionIdBound = 0xFFFFFFFFu;

/// Makes and publishes the well-known object of the entry; null when either fails.
DuplicatedObject* MakeWellKnown(WellKnownDOHandle& entry, bool* published) {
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
  StartHooks().push_back(hook);
}

void SessionControl::RemoveSessionStartHook(SessionStartHook hook) {
  MainLockHold hold;
  std::vector<SessionStartHook>& hooks = StartHooks();
  hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

bool SessionControl::ConnectivityAllows() {
  Network* network = Network::GetInstance();
  if (network == nullptr || network->GetTransport() == nullptr) return true;
  const bool secured = network->GetTransport()->GetStreamSlotTable().HasStreamType(kStreamTypeRVSec);
  if (!secured || FindNamedParameter(u"RunningAsBackEnd") != nullptr || GetConnectionMode() == kRoutedMode) return true;
  return network->GetConnectivityManager().GetFlag();
}

bool SessionControl::CreateSession(const String& name, bool startProtocol) {
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  DOCore* core = DOCore::GetInstance();
  if (protocol == nullptr || core == nullptr) return false;
  MainLockHold hold;
  uint32_t failure = kAbortProtocol;
  bool failed = false;
  if (startProtocol) {
    if (!ConnectivityAllows()) return false;
    Network* network = Network::GetInstance();
    UDPTransport* transport = network != nullptr ? network->GetTransport() : nullptr;
    failed = transport == nullptr || !protocol->Start(*transport, DefaultPort.Get());
  }
  Session* session = nullptr;
  if (!failed) {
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
  if (!WellKnownObjects::AllPublished()) {
    SignalErrorCode(kErrorWellKnownMissing);
    AbortSessionCreation(kAbortWellKnown);
    return false;
  }
  if (!CreateLocalStation()) {
    AbortSessionCreation(kAbortLocalStation);
    return false;
  }
  IDGenerator::CreateAll();
  if (Station* local = Station::GetLocalStation()) {
    local->SetState(Station::kParticipating);
    local->m_dsConnectionInfo.m_bURLInitialized = true;
    local->UpdateDataSet(&local->m_dsConnectionInfo, GetKitTimeNow());
  }
  core->GetCoreState().Initialize();
  return true;
}

void SessionControl::AbortSessionCreation(uint32_t code) {
  if (code > kLastAbort) return;
  MainLockHold hold;
  if (code >= kFirstTerminatingAbort) {
    if (Session* session = Session::GetInstance()) session->SetSessionState(Session::kTerminating);
  }
  if (ObjDupProtocol* protocol = ObjDupProtocol::GetInstance()) protocol->Stop();
}

bool SessionControl::CreateLocalStation() {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr) return false;
  DOHandle handle = DOCore::GetLocalStation();
  const uint32_t id = handle.IsEmpty() ? kHostStationId : handle.GetObjectId();
  auto* station = dynamic_cast<Station*>(DuplicatedObject::CreateWithID(handle, Station::kClassId, id));
  if (station == nullptr) return false;
  const JoinData& identity = core->GetJoinData();
  StationIdentification identification;
  identification.m_strIdentificationToken = identity.first;
  identification.m_strProcessName = identity.second;
  identification.m_uiProcessType = identity.firstWord;
  identification.m_uiProductVersion = identity.secondWord;
  station->SetIdentification(identification);
  station->m_dsStationState.m_ui16State = Station::kCreating;
  station->FillFromTransport();
  station->Trace(kTraceCreation);
  if (!station->Publish(0)) return false;
  if (handle.IsEmpty()) core->SetLocalStation(station->PeekHandle());
  return true;
}

bool SessionControl::TerminateSession() {
  MainLockHold hold;
  Session* session = Session::GetInstance();
  if (session == nullptr || !session->IsADuplicationMaster()) return false;
  RMCContext call(DOHandle(), false);
  call.AddFlags(CallContext::kOneWay | CallContext::kToAllStations);
  SessionMethodCalls::LeaveSession(call);
  session->ExecuteLeaveSession();
  return true;
}

}  // namespace Corvane
