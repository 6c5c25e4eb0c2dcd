/*
 * Moves the session's stations from step to step and carries its level, lobby, unit, player and
 * migration calls. A station asks with RequestNextStep; the master writes the step into a slot of
 * the replicated request table, and its next PostUpdate hands it to the session manager. GrantStep
 * sends a state back, which arrives in RMC_SetState, and zeroes the step in the station's slot. A
 * request that is refused or fails raises pendingRequest_ and is sent again at a later update.
 * Handlers that need the session manager do without its part when there is none.
 */
#include "game/net/objects/NetSessionCom.h"

#include <vector>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/text/WideToUtf8.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetRMCContext.h"
#include "game/net/session/SessionId.h"
#include "game/net/wire/DDLClassMetaType.h"
#include "game/player/respawn/PlayerSpawner.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/Station.h"
#include "net/transport/urls/StationURL.h"

namespace zyn {
namespace {

NetSessionManagerBase* Sessions() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  return manager != nullptr ? manager->GetSessionManager() : nullptr;
}

/// A one-way call to one station, released by its caller once sent.
Corvane::RMCContext* OneWayTo(Corvane::DOHandle station) {
  auto* call = new Corvane::RMCContext(station, false);
  call->AddFlags(Corvane::CallContext::kOneWay | Corvane::CallContext::kToStation);
  return call;
}

using StepEntry = Corvane::DDLClassMetaType<Corvane::StepRequest>;

// A null station with step 0 is a free slot; a station with step 0 keeps its slot but has nothing
// waiting.
StepEntry MakeStepEntry(Corvane::DOHandle station, uint16_t step) {
  StepEntry entry;
  entry.value.m_StationID = station;
  entry.value.m_CompletedState = step;
  return entry;
}

bool IsStationObject(Corvane::DOHandle station) {
  // A nonzero handle is not enough: the table can still name a station that has gone, and
  // ProcessStepRequests relies on this test to free its slot.
  return station.GetValue() != 0 && Corvane::RefTemplate<Corvane::Station>(station).IsValid();
}

/// The name as UTF-8 when it fits the game's level-name buffer; false (nothing written) else.
bool LevelNameOf(const Corvane::String& name, char (&out)[NetSessionCom::kLevelNameBytes]) {
  const char16_t* text = name.GetText() != nullptr ? name.GetText() : u"";
  WideToUtf8(text, out, sizeof out);
  // An empty result means failure only when the text was not empty itself, so an empty level name
  // passes.
  return out[0] != '\0' || text[0] == u'\0';
}

}  // namespace

NetSessionCom::NetSessionCom() : stepAnswer_(this, &NetSessionCom::OnStepAnswer) {}

NetSessionCom::~NetSessionCom() = default;

void NetSessionCom::InitializeAsHost() {
  m_SessionInfo.m_OnlineSID = NewSessionId().c_str();
  // Clearing first keeps a second call from adding another set of slots. The slots are all made
  // here, since later code only overwrites them; without them SetStepRequest would find no free
  // one and refuse each new station.
  m_SessionRequests.m_pendingStateRequests.Clear();
  m_SessionRequests.m_pendingStateRequests.Insert(0, MakeStepEntry(Corvane::DOHandle(), 0), kStepRequestSlots);
}

void NetSessionCom::OnSetUp() {
  // Master and duplica alike are handed over before the base decides between initialising and
  // queueing, so the manager knows the object even while it waits.
  if (NetSessionManagerBase* sessions = Sessions()) sessions->SetSessionObject(this);
  NetObject::OnSetUp();
}

void NetSessionCom::OnOperationBegin(Corvane::DOOperation& operation) {
  NetSessionManagerBase* sessions = Sessions();
  if (sessions == nullptr) return;
  if (operation.GetID() == Corvane::kOpRemoveFromStore) {
    // The manager may hold another session object by now, and that one must stay.
    if (sessions->GetSessionObject() == this) sessions->ForgetSessionObject();
  } else if (operation.GetID() == Corvane::kOpChangeMasterStation) {
    sessions->OnHostMigrationStarted();
  }
}

void NetSessionCom::OnOperationEnd(Corvane::DOOperation& operation) {
  // The start of the change was reported on each copy that saw it; the end matters only on the
  // copy that came out as master, which gives its own first URL as the new host's.
  if (operation.GetID() != Corvane::kOpChangeMasterStation || !IsADuplicationMaster()) return;
  NetSessionManagerBase* sessions = Sessions();
  Corvane::Station* local = Corvane::Station::GetLocalStation();
  if (sessions == nullptr || local == nullptr) return;
  sessions->SetNewHostStations(Corvane::StationURL(local->GetURL(0)), nullptr);
}

void NetSessionCom::ResendPendingRequest() {
  if (pendingRequest_ == 0) return;
  // The flag drops before the request goes out, because RequestNextStep raises it again when the
  // send is refused. Clearing it afterwards would lose that retry.
  pendingRequest_ = 0;
  if (pendingStep_ != 0) RequestNextStep(pendingStep_);
}

// PreUpdate runs on duplicas and PostUpdate on masters, so the retry stands in both and goes on
// after a change of role.
void NetSessionCom::PreUpdate() { ResendPendingRequest(); }

void NetSessionCom::PostUpdate() {
  ResendPendingRequest();
  if (requestsChanged_ != 0) {
    // Lowered before the pass, so that a request recorded while the session manager handles this
    // one raises it again for the next frame.
    requestsChanged_ = 0;
    ProcessStepRequests();
  }
  // Sent after the pass over the requests, so slots freed in it go out in the same frame.
  UpdateDataSet(&m_SessionData);
  UpdateDataSet(&m_SessionRequests);
}

bool NetSessionCom::RequestNextStep(uint16_t step) {
  // Kept after the send, since a retry reads the step from here. A step of 0 forgets the old one,
  // and a retry still flagged then sends nothing.
  pendingStep_ = step;
  if (step == 0) return false;
  auto* call = new NetSafeRMCContext<bool, Corvane::RefTemplate<NetSessionCom>>(this, &stepAnswer_);
  const Corvane::DOHandle station = Corvane::DOCore::GetLocalStation();
  const bool sent = SendReleasedOnCompletion(
      *call, [&] { return RMC_RequestNextStep(*call, station, step, &call->GetResult()); });
  // A call refused before it went never answers: ask again at the next update step.
  if (!sent) pendingRequest_ = 1;
  return sent;
}

void NetSessionCom::OnStepAnswer(BaseNetRMCContext* context, bool accepted) {
  // The master answers false for a station it does not know or when no slot is free, and both may
  // pass with time. The retry sends the step held at that moment, which can be newer than the one
  // answered here.
  if (context->GetState() != Corvane::CallContext::kSucceeded || !accepted) pendingRequest_ = 1;
}

// Given a null handle, this finds the first free slot, which is how SetStepRequest looks for room.
int32_t NetSessionCom::FindStepRequest(Corvane::DOHandle station) const {
  const auto& requests = m_SessionRequests.m_pendingStateRequests;
  for (uint32_t i = 0; i < requests.Size(); ++i) {
    if (requests[i].value.m_StationID == station) return static_cast<int32_t>(i);
  }
  return -1;
}

void NetSessionCom::AssignStepRequest(uint32_t index, Corvane::DOHandle station, uint16_t step) {
  m_SessionRequests.m_pendingStateRequests.Set(index, MakeStepEntry(station, step));
  m_SessionRequests.RequestUpdate();
}

bool NetSessionCom::SetStepRequest(Corvane::DOHandle station, uint16_t step) {
  // The station's own slot goes first, so a repeated request replaces the earlier step and takes
  // no second slot. With slots {A, 0} and {null, 0}, step 3 from A gives {A, 3} in the first, and
  // step 2 from B then gives {B, 2} in the second. A full table refuses a new station.
  int32_t index = FindStepRequest(station);
  if (index < 0) index = FindStepRequest(Corvane::DOHandle());
  if (index < 0) return false;
  AssignStepRequest(static_cast<uint32_t>(index), station, step);
  // The post-update hands the new step to the session manager.
  requestsChanged_ = 1;
  return true;
}

// Frees the whole slot for another station, where GrantStep only zeroes the step and leaves the
// station in place.
void NetSessionCom::ClearStepRequest(Corvane::DOHandle station) {
  const int32_t index = FindStepRequest(station);
  if (index >= 0) AssignStepRequest(static_cast<uint32_t>(index), Corvane::DOHandle(), 0);
  requestsChanged_ = 1;
}

bool NetSessionCom::AskLobbyOwnership(uint64_t storeId) {
  // The handle is null because the flag below picks the receiver, here the master.
  auto* call = new Corvane::RMCContext(Corvane::DOHandle(), false);
  call->AddFlags(Corvane::CallContext::kOneWay | Corvane::CallContext::kToMaster);
  const bool sent = RMC_GrantSteamLobbyOwner(*call, storeId);
  call->Release();
  return sent;
}

bool NetSessionCom::SendStoreLobby(uint64_t lobbyId) {
  auto* call = new Corvane::RMCContext(Corvane::DOHandle(), false);
  // Goes to the duplicas only, so the sending master does not get its own call.
  call->AddFlags(Corvane::CallContext::kOneWay | Corvane::CallContext::kToDuplicas);
  const bool sent = RMC_JoinSteamLobby(*call, lobbyId);
  call->Release();
  return sent;
}

bool NetSessionCom::GrantStep(Corvane::DOHandle station, uint16_t state, uint64_t value) {
  Corvane::RMCContext* call = OneWayTo(station);
  const bool sent = RMC_SetState(*call, state, value);
  call->Release();
  const int32_t index = FindStepRequest(station);
  // {A, 3} becomes {A, 0}: the station keeps its slot, and the next pass over the table does not
  // hand the granted step to the session manager again.
  if (index >= 0) AssignStepRequest(static_cast<uint32_t>(index), station, 0);
  return sent;
}

bool NetSessionCom::ProcessStepRequests() {
  NetSessionManagerBase* sessions = Sessions();
  bool cleared = false;
  const auto& requests = m_SessionRequests.m_pendingStateRequests;
  for (uint32_t i = 0; i < requests.Size(); ++i) {
    // Station and step are copied out first, because a grant made from within OnSessionFlow
    // rewrites this very slot.
    const Corvane::DOHandle station = requests[i].value.m_StationID;
    const uint16_t step = requests[i].value.m_CompletedState;
    if (station.GetValue() == 0) continue;
    if (!IsStationObject(station)) {
      // The slot is written directly and not through AssignStepRequest, so several departed
      // stations lead to one update request after the loop.
      m_SessionRequests.m_pendingStateRequests.Set(i, MakeStepEntry(Corvane::DOHandle(), 0));
      cleared = true;
    } else if (step != 0 && sessions != nullptr) {
      sessions->OnSessionFlow(station.GetValue(), step);
    }
  }
  if (cleared) m_SessionRequests.RequestUpdate();
  return cleared;
}

bool NetSessionCom::SendLoadedUnits(Corvane::DOHandle station) {
  std::vector<int32_t> units;
  StreamUnit* slots = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    const uint8_t state = slots[i].GetState();
    // Units still loading are listed too; otherwise a station joining in the middle of a load
    // would never hear of them from this call.
    if (state == StreamUnit::kLoading || state == StreamUnit::kLoaded) {
      units.push_back(static_cast<int32_t>(slots[i].unitId));
    }
  }
  Corvane::RMCContext* call = OneWayTo(station);
  const bool sent = RMC_SetLoadedUnits(*call, units);
  call->Release();
  return sent;
}

bool NetSessionCom::SendPlayerInfoRequest(const PlayerInfoRequest& request,
                                          NetSessionManagerBase::PlayerInfoReply* reply) {
  auto* call = new NetReturnTypeRMCContext<uint16_t>(reply);
  // The reply's value is written into the call after this function has returned, so the call is
  // released on completion and not here.
  return SendReleasedOnCompletion(*call, [&] {
    return RMC_CreatePlayerInfo(*call, static_cast<int8_t>(request.userIndex), request.station, request.values,
                                static_cast<int16_t>(request.playerValue), request.invited, request.userName,
                                request.machineName, static_cast<int8_t>(request.extra), &call->GetResult());
  });
}

void NetSessionCom::RMC_CancelMigration() {
  if (NetSessionManagerBase* sessions = Sessions()) sessions->OnHostMigrationCancelled();
}

void NetSessionCom::RMC_ChangeLevel(const Corvane::String& levelName) {
  char name[kLevelNameBytes];
  // A name that does not fit stops the change here, with the stored level name and the session
  // state untouched.
  if (!LevelNameOf(levelName, name)) return;
  GetNetShellServices().SetGameLevelName(name);
  // Requested after the name is stored, so the new level is already known when the unload state
  // runs.
  if (NetSessionManagerBase* sessions = Sessions()) sessions->RequestState(kStateUnloadLevel, 0);
}

uint16_t NetSessionCom::RMC_CreatePlayerInfo(int8_t userIndex, Corvane::DOHandle requestingStation,
                                             const std::array<uint64_t, 5>& userUid, int16_t teamID, bool isInvited,
                                             const Corvane::String& userName, const Corvane::String& machineName,
                                             int8_t natType) {
  NetSessionManagerBase* sessions = Sessions();
  // The answer 0 tells the asking station that no player info was made, as only a settled master
  // with a session manager may make one.
  if (!IsSettledMaster() || sessions == nullptr) return 0;
  PlayerInfoRequest request;
  // The sender casts these numbers to signed wire types, and the unsigned casts here undo that:
  // 255 travels as -1 and is 255 again.
  request.userIndex = static_cast<uint8_t>(userIndex);
  request.station = requestingStation;
  request.values = userUid;
  request.playerValue = static_cast<uint16_t>(teamID);
  request.invited = isInvited;
  request.userName = userName;
  request.machineName = machineName;
  request.extra = static_cast<uint8_t>(natType);
  return sessions->OnCreatePlayerInfoRequest(request);
}

void NetSessionCom::RMC_GrantSteamLobbyOwner(uint64_t storeId) {
  if (NetSessionManagerBase* sessions = Sessions()) sessions->MigrateSession(storeId, nullptr);
}

void NetSessionCom::RMC_JoinSteamLobby(uint64_t lobbyId) {
  if (NetSessionManagerBase* sessions = Sessions()) sessions->JoinStoreLobby(lobbyId);
}

void NetSessionCom::RMC_MigrateOnDuplicas(const Corvane::String& oldHostURL, const Corvane::String& newHostURL) {
  NetSessionManagerBase* sessions = Sessions();
  if (sessions == nullptr) return;
  const Corvane::StationURL first(oldHostURL);
  const Corvane::StationURL second(newHostURL);
  // A second URL that does not parse is passed as null, the same form a single-URL host uses in
  // OnOperationEnd. The pointer leads to a local and holds only during this call.
  sessions->SetNewHostStations(first, second.IsValid() ? &second : nullptr);
}

bool NetSessionCom::RMC_RequestNextStep(Corvane::DOHandle station, uint16_t step) {
  // Asks for the master but not for a settled one, so a request that arrives while a change of
  // master is pending is still recorded. The handle comes from the wire and must name a station
  // present here before it may take a slot.
  if (!IsADuplicationMaster() || !IsStationObject(station)) return false;
  return SetStepRequest(station, step);
}

void NetSessionCom::RMC_SetLevelName(const Corvane::String& levelName) {
  char name[kLevelNameBytes];
  if (!LevelNameOf(levelName, name)) return;
  // Unlike RMC_ChangeLevel this stores the name in both places and requests no state, so the
  // running level stays.
  GetNetShellServices().SetGameLevelName(name);
  GetNetShellServices().SetLevelNameBuffer(name);
}

void NetSessionCom::RMC_SetLoadedUnits(const std::vector<int32_t>& loadedUnits) {
  // The caller decides the list's length, so entries past kMaxLoadedUnits are dropped. Skipped
  // entries count towards the limit as well.
  const size_t count = loadedUnits.size() < kMaxLoadedUnits ? loadedUnits.size() : kMaxLoadedUnits;
  for (size_t i = 0; i < count; ++i) {
    // Ids come from the wire: a negative one names no entry of the object list.
    if (loadedUnits[i] < 0) continue;
    const char* name = GetObjectListName(static_cast<uint32_t>(loadedUnits[i]));
    if (name != nullptr && name[0] != '\0') RequestStreamUnitByName(name);
  }
}

void NetSessionCom::RMC_SetState(uint16_t state, uint64_t value) {
  // Held at once: a client reads the session's state here before its manager's deadline.
  sessionState_ = state;
  if (NetSessionManagerBase* sessions = Sessions()) sessions->RequestState(state, value);
}

void NetSessionCom::RMC_SpawnPlayer(int32_t a, int32_t b, const NetVector3& position, const NetEuler& rotation) {
  const uint32_t objectId = static_cast<uint32_t>(b);
  // The id comes from the wire: only an entry of the object list is loaded or spawned.
  const bool known = b > 0 && FindObjectRecord(objectId) != nullptr;
  // A negative value reports a failed spawn: the connection-lost path runs whether the object is
  // known or not, a known object is still loaded, and no spawn is queued.
  if (a < 0) {
    if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->OnConnectionLost(kSpawnFailedKind);
    if (known) LoadObject(objectId);
    return;
  }
  if (!known) return;
  PlayerSpawnRequest request;
  request.objectId = objectId;
  request.unitId = static_cast<uint16_t>(a);
  request.hasTransform = true;
  request.position = Vector3{position.m_x, position.m_y, position.m_z, 0.0f};
  request.rotation = Euler{rotation.m_x, rotation.m_y, rotation.m_z, kEulerOrderDefault};
  int32_t serial = 0;
  GetPlayerSpawner().Enqueue(&serial, request);
}

}  // namespace zyn
