/*
 * Keeps the session parameters and the store lobby in step, from the join request through host
 * changes to the loss of a lobby. Lobby work runs in tasks that answer through callbacks, and
 * TakeLobby then puts the lobby's id, owner and host URL into the shared parameters. A host change
 * can start a wait for ownership, which Update ends when the store names this user as owner or,
 * after a time limit, through ReCreateLobby. Join requests are only noted on arrival;
 * ProcessPendingJoinRequest later turns them into invitations.
 */
#include "game/net/session/pc/NetPCSessionManager.h"

#include <memory>
#include <vector>

#include "game/net/objects/NetSessionCom.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetTime.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionStates.h"
#include "game/net/store/SteamSocketContext.h"
#include "game/net/store/SteamTransportAdapter.h"
#include "game/net/store/StoreSessionTasks.h"
#include "game/net/session/pc/ConnectLobbyArgument.h"
#include "game/net/session/pc/LobbyData.h"
#include "game/net/session/pc/NetPCSessionState_SessionSearch.h"
#include "game/net/session/pc/NetPCSessionStates.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/SessionOperations.h"
#include "net/objects/builtin/Station.h"
#include "net/transport/urls/StationURL.h"
#include "platform/store/StoreClient.h"
#include "platform/store/StoreFriends.h"

namespace zyn {
namespace {

// The order follows the ids in InstallPlatformStates, since one index serves both: index 1 is
// kStateJoining there and the joining name here.
constexpr const char* kStoreStateNames[] = {"Steam Creating Session", "Steam Joining Session", "Steam Leaving Session",
                                            "Steam Load Level"};

// The returned reader holds the store by reference and the lobby id by value, so it may be used
// only while the store object lives.
LobbyDataReader ReaderOf(platform::StoreNetworking& store, uint64_t lobby) {
  return [&store, lobby](const char* key) { return store.GetLobbyData(lobby, key); };
}

int32_t ReadSkillScore() {
  int32_t score = 0;
  return platform::StoreClient::GetStat(kSkillStatistic, &score) ? score : 0;
}

}  // namespace

NetPCSessionManager::NetPCSessionManager(std::string commandLine) : commandLine_(std::move(commandLine)) {}

NetPCSessionManager::~NetPCSessionManager() {
  if (platform::StoreNetworking* store = platform::GetStoreNetworking()) store->SetLobbyListener(nullptr);
  // Inside a destructor this runs the class's own ResetSession, which takes the callback off a
  // creation task still pending; its target, lobbyCreated_, dies with this object.
  ResetSession();
}

void NetPCSessionManager::Initialize() {
  NetSessionManager::Initialize();
  if (platform::StoreNetworking* store = platform::GetStoreNetworking()) store->SetLobbyListener(this);
  uint64_t lobby = 0;
  // The lobby is only noted here and becomes an invitation in ProcessPendingJoinRequest. The
  // friend is 0 because the command line yields just a lobby id.
  if (ParseConnectLobby(commandLine_.c_str(), lobby)) {
    pendingLobby_ = lobby;
    pendingFriend_ = 0;
    pendingJoin_ = true;
  }
}

void NetPCSessionManager::CreateStates(uint16_t count) {
  NetSessionManager::CreateStates(count);
  SetState(kStateSearchingStore, std::make_unique<NetPCSessionState_SessionSearch>(*this));
}

void NetPCSessionManager::InstallPlatformStates() {
  // A store session creates, joins, loads and leaves through its lobby.
  const uint16_t ids[] = {kStateCreating, kStateJoining, kStateLeaving, kStateLoadLevel};
  const bool store = GetSessionParams().linkType == NetSessionParams::kLinkStore;
  for (uint32_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
    NetSessionStateBase* current = GetState(ids[i]);
    const char* wanted = store ? kStoreStateNames[i] : SessionStateName(ids[i]);
    // The state the machine stands in is never swapped under it (a join may be asked from
    // inside the Leaving state).
    if (ids[i] == GetCurrentStateId() || (current != nullptr && current->GetName() == wanted)) continue;
    SetState(ids[i], store ? MakeStoreState(ids[i], wanted) : MakeSessionState(*this, ids[i], wanted));
  }
}

std::unique_ptr<NetSessionStateBase> NetPCSessionManager::MakeStoreState(uint16_t id, const char* name) {
  switch (id) {
    case kStateCreating:
      return std::make_unique<NetPCSessionState_SessionCreate>(*this);
    case kStateJoining:
      return std::make_unique<NetPCSessionStateJoin>(*this);
    case kStateLeaving:
      return std::make_unique<NetPCSessionStateLeaving>(*this);
    case kStateLoadLevel:
      return std::make_unique<NetPCSessionState_LoadLevel>(*this);
    default:
      return MakeSessionState(*this, id, name);
  }
}

void NetPCSessionManager::Update() {
  NetSessionManager::Update();
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  NetSessionParams& params = GetSessionParams();
  if (!ownershipWait_ || store == nullptr || params.lobbyId == NetSessionParams::kInvalidStoreId) return;
  const uint64_t owner = store->GetLobbyOwner(params.lobbyId);
  // A new owner is recorded even when the store picked another user; the wait then goes on,
  // because only this user's own id ends it.
  if (owner != params.lobbyOwnerId) {
    params.lobbyOwnerId = owner;
    if (owner == store->GetUserId()) ownershipWait_ = false;
  }
  // The limit itself still waits: at 5000 ms nothing happens, at 5001 ms a new lobby is made.
  // ReCreateLobby clears ownershipWait_, so one wait leads to one new lobby.
  if (ownershipWait_ && NetTimeMs() - ownershipWaitStart_ > kOwnershipWaitMs) ReCreateLobby();
}

void NetPCSessionManager::OnStationOperation(Corvane::SessionOperation& operation) {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  if (operation.GetType() == Corvane::LeaveSessionOperation::kKind && NetManagerBase::IsHost() && manager != nullptr &&
      !manager->IsSessionBusy()) {
    const Corvane::DuplicatedObject* station = operation.GetTarget();
    // The handle comparison keeps this station's own leaving from opening a new lobby. A host
    // whose session is busy keeps its lobby when others leave.
    if (station != nullptr && station->PeekHandle() != Corvane::DOCore::GetLocalStation()) ReCreateLobby();
  }
  NetSessionManager::OnStationOperation(operation);
}

void NetPCSessionManager::SetJoinable(bool joinable) {
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  if (store != nullptr && GetSessionParams().lobbyId != NetSessionParams::kInvalidStoreId) {
    store->SetLobbyJoinable(GetSessionParams().lobbyId, joinable);
  }
}

uint32_t NetPCSessionManager::AddressOfUrl(const Corvane::String& url) {
  uint32_t address = 0;
  const Corvane::String text = Corvane::StationURL(url, Corvane::InetAddress::Lookup::kDottedOnly).GetAddress();
  // Text that does not parse as an address gives 0.
  return Corvane::SteamSocketContext::ParseAddress(text.GetText(), address) ? address : 0;
}

bool NetPCSessionManager::MigrateSession(uint64_t ownerId, MigrationDone* done) {
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  if (store == nullptr) return false;
  auto* task = new MigratePCSession(GetSessionParams().lobbyId, ownerId);
  if (done != nullptr) task->SetCallback(done);
  return StartTaskOrDelete(task);
}

bool NetPCSessionManager::MigrateSessionToStation(Corvane::DOHandle station, MigrationDone* done) {
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  const Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(station);
  // The class id has to be checked before the static_cast below, which would accept an object of
  // another class without complaint.
  if (store == nullptr || object == nullptr || station.GetClassId() != Corvane::Station::kClassId) return false;
  const auto* target = static_cast<const Corvane::Station*>(object);
  const uint32_t address = AddressOfUrl(target->m_dsConnectionInfo.m_strStationURL[0]);
  const uint64_t lobby = GetSessionParams().lobbyId;
  const int32_t members = store->GetMemberCount(lobby);
  // A station knows nothing of store ids, so the member is found by comparing addresses. The first
  // match decides, and the result tells whether its migration task could be started.
  for (int32_t i = 0; i < members; ++i) {
    const uint64_t member = store->GetMemberByIndex(lobby, i);
    if (Corvane::SteamSocketContext::AddressOf(member) == address) return MigrateSession(member, done);
  }
  return false;
}

void NetPCSessionManager::JoinStoreLobby(uint64_t lobbyId) {
  // The old lobby is given up before the new one is asked for. The parameters keep the old id
  // until OnLobbyJoined replaces or clears it.
  StartTaskOrDelete(new LeavePCSessionTask(GetSessionParams().lobbyId));
  auto* join = new JoinPCSessionTask(lobbyId);
  join->SetCallback(&lobbyJoined_);
  StartTaskOrDelete(join);
}

bool NetPCSessionManager::ApplySessionInfo(const NetSessionComData& record) {
  NetSessionManager::ApplySessionInfo(record);
  // The base's answer is dropped: callers get false for every record, applied or not.
  return false;
}

void NetPCSessionManager::PublishSessionData() {
  NetSessionManager::PublishSessionData();
  const NetSessionParams& params = GetSessionParams();
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  // The lobby keys are written only by the host and only with a valid lobby id, so a call made
  // while the lobby is being replaced may stop here after the base's part.
  if (!params.IsLocalSet(kLocalHost) || !NetManagerBase::IsHost() || store == nullptr ||
      params.linkType != NetSessionParams::kLinkStore || params.lobbyId == NetSessionParams::kInvalidStoreId) {
    return;
  }
  const uint64_t lobby = params.lobbyId;
  // The skill statistic is read from the store only when the ranked key will be written.
  const bool ranked = params.IsSet(kFlagRanked);
  WriteLobbyData([store, lobby](const char* key, const std::string& value) { store->SetLobbyData(lobby, key, value.c_str()); },
                 params, platform::StoreFriends::GetPersonaName(), ranked ? ReadSkillScore() : 0);
}

void NetPCSessionManager::ResetSession() {
  if (pendingCreation_ != nullptr) {
    // The lists own the task; it completes into nothing.
    pendingCreation_->SetCallback(nullptr);
    pendingCreation_ = nullptr;
  }
  // A wait left running could make Update open a new lobby for a session that has already been
  // reset.
  ownershipWait_ = false;
  NetSessionManager::ResetSession();
}

void NetPCSessionManager::OnHostChanged(uint32_t x, const Corvane::String& url) {
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  NetSessionParams& params = GetSessionParams();
  if (store != nullptr) {
    const uint64_t local = store->GetUserId();
    const bool becameHost = AddressOfUrl(url) == Corvane::SteamSocketContext::AddressOf(local);
    // The wait starts only if this station is the new host and the store still names someone else
    // as owner. Without a session object nobody is asked for the ownership, and Update's time
    // limit then brings the new lobby.
    if (becameHost && params.lobbyId != NetSessionParams::kInvalidStoreId && store->GetLobbyOwner(params.lobbyId) != local) {
      ownershipWait_ = true;
      ownershipWaitStart_ = NetTimeMs();
      if (NetSessionCom* sessionCom = GetSessionCom()) sessionCom->AskLobbyOwnership(local);
    }
  }
  NetSessionManager::OnHostChanged(x, url);
  params.thirdStationUrl = url;
  // This is called on every host change, also when another station is the new host; `becameHost`
  // above guards only the ownership wait.
  OnBecameHost();
}

void NetPCSessionManager::ReCreateLobby() {
  StartTaskOrDelete(new LeavePCSessionTask(GetSessionParams().lobbyId));
  auto* create = new CreatePCSessionTask(GetSessionParams());
  create->SetCallback(&lobbyCreated_);
  ownershipWait_ = false;
  // The pointer is kept only for a task that was started, so that ResetSession can take its
  // callback off. The new lobby's id arrives later, in OnLobbyCreated.
  pendingCreation_ = StartTaskOrDelete(create) ? create : nullptr;
}

void NetPCSessionManager::TakeLobby(uint64_t lobbyId) {
  NetSessionParams& params = GetSessionParams();
  params.lobbyId = lobbyId;
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  // The owner has to be known before the URL is built, because the host's station URL is derived
  // from the owner's store id and not from the lobby's.
  params.lobbyOwnerId = store != nullptr ? store->GetLobbyOwner(lobbyId) : NetSessionParams::kInvalidStoreId;
  params.hostStationUrl = Corvane::SteamTransportAdapter::URLOfUser(params.lobbyOwnerId).GetURL();
}

void NetPCSessionManager::LeaveForLostLobby() {
  LeaveForReason(kLeaveSessionLost, 0);
  GetNetMatchServices().ShowNotification(kSessionLostText);
}

void NetPCSessionManager::OnLobbyCreated(NetTask* task) {
  // The task has ended, so ResetSession must no longer reach it through this pointer.
  pendingCreation_ = nullptr;
  // The replaced lobby's id goes first, whatever the result, so that a failed creation does not
  // leave it behind. On success TakeLobby sets the new one.
  GetSessionParams().lobbyId = NetSessionParams::kInvalidStoreId;
  auto* create = static_cast<CreatePCSessionTask*>(task);
  const bool success = task->GetResult() == NetTask::kResultSuccess;
  if (success && IsHostOrClient()) {
    TakeLobby(create->GetLobbyId());
    // The stations learn the new id before the keys are written. PublishSessionData needs
    // TakeLobby to have run, as it writes to the lobby named in the parameters.
    if (NetSessionCom* sessionCom = GetSessionCom()) sessionCom->SendStoreLobby(create->GetLobbyId());
    PublishSessionData();
    return;
  }
  // The session began to leave while the lobby was being made. The parameters do not hold this
  // lobby's id, so the Leaving state cannot give it up and it is left here.
  if (success && GetCurrentStateId() == kStateLeaving) {
    StartTaskOrDelete(new LeavePCSessionTask(create->GetLobbyId()));
    return;
  }
  if (GetCurrentStateId() != kStateLeaving) LeaveForLostLobby();
}

void NetPCSessionManager::OnLobbyJoined(NetTask* task) {
  // As in OnLobbyCreated, the old id is cleared first, so a failed join leaves no lobby in the
  // parameters.
  GetSessionParams().lobbyId = NetSessionParams::kInvalidStoreId;
  if (task->GetResult() == NetTask::kResultSuccess) {
    TakeLobby(static_cast<JoinPCSessionTask*>(task)->GetLobbyId());
  } else if (GetCurrentStateId() != kStateLeaving) {
    LeaveForLostLobby();
  }
}

void NetPCSessionManager::ProcessPendingJoinRequest() {
  // While an invitation is held the request stays pending and is tried again on the next call.
  // Clearing the flag before MakeInvite turns one request into one invitation.
  if (!pendingJoin_ || GetInvites().Held() != nullptr) return;
  pendingJoin_ = false;
  MakeInvite(pendingLobby_, pendingFriend_);
}

void NetPCSessionManager::MakeInvite(uint64_t lobbyId, uint64_t friendId) {
  auto invite = std::make_unique<NetGameInvite>();
  invite->params.Init(true);
  invite->params.linkType = NetSessionParams::kLinkStore;
  invite->params.lobbyId = lobbyId;
  invite->inviter = friendId;
  invite->invitee = LocalStoreUserId();
  GetInvites().Add(std::move(invite));
}

bool NetPCSessionManager::OpenInviteOverlay() {
  if (platform::GetStoreNetworking() == nullptr) return false;
  platform::StoreClient::ActivateOverlayInviteDialog(GetSessionParams().lobbyId);
  // True means that there was a store to ask, not that the dialog came up.
  return true;
}

void NetPCSessionManager::UpdateSkillScore() {
  if (!GetSessionParams().IsSet(kFlagRanked)) return;
  std::vector<RoundScore> scores;
  NetPlayerInfo::VisitAll([&scores](NetPlayerInfo& info) {
    // Players marked as gone are left out of the comparison that CountScoreSteps makes.
    if (!info.HasFlag(NetPlayerInfo::kFlagGone)) {
      scores.push_back({info.m_dsStats.m_individualScore, info.IsOwnedByLocalStation()});
    }
  });
  const uint32_t steps = CountScoreSteps(scores);
  if (steps == 0) return;
  // The steps are added to the stored value: a statistic of 40 and 3 steps gives 43. With no steps
  // the function has already returned and nothing is written.
  platform::StoreClient::SetStat(kSkillStatistic, ReadSkillScore() + static_cast<int32_t>(steps));
  platform::StoreClient::StoreStats();
}

StoreJoinOutcome NetPCSessionManager::StoreJoinCheck(const JoinPCSessionTask& task, bool cancelled) {
  NetSessionParams& params = GetSessionParams();
  StoreJoinFacts facts;
  facts.entered = task.GetResult() == NetTask::kResultSuccess;
  facts.enterResponse = task.GetEnterResponse();
  facts.cancelled = cancelled;
  // With the id cleared, the Leaving state finds no lobby to give up and finishes without a task.
  if (!facts.entered) params.lobbyId = NetSessionParams::kInvalidStoreId;
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  if (facts.entered && !cancelled && store != nullptr) {
    GetNetShellServices().HoldStoreLobbyQuitBlocker(true);
    TakeLobby(task.GetLobbyId());
    facts.keys = ReadLobbyKeys(ReaderOf(*store, task.GetLobbyId()));
    // The parameters take the host's values only when all five keys are present, so a partly
    // described lobby does not mix with older values. JoinCheck runs after they are filled in.
    if (facts.keys.HasJoinKeys()) {
      params.buildId = facts.keys.buildId;
      params.mountedContentMask = facts.keys.mountedMask;
      params.SetGameMode(facts.keys.gameMode, false);
      params.hostState = static_cast<uint16_t>(facts.keys.hostState);
      // Each travelling flag is set or cleared to match the host: flags of 5 set bits 0 and 2 and
      // clear bit 1. Flags from kTravellingFlagCount upwards keep their local value.
      for (uint32_t bit = 0; bit < NetSessionParams::kTravellingFlagCount; ++bit) {
        params.SetFlag(bit, (facts.keys.sessionFlags >> bit & 1u) != 0);
      }
      facts.sessionCheck = JoinCheck();
    }
    // A scratch set of parameters in the lobby's game mode supplies this station's own mounted
    // mask, since the session's parameters may now hold the host's.
    NetSessionParams local;
    local.Init(true);
    local.SetGameMode(facts.keys.gameMode, true);
    facts.localBuildId = NetSessionParams::kDefaultBuildId;
    facts.localMountedMask = local.mountedContentMask;
  } else if (facts.entered && store == nullptr) {
    // Without the store the lobby's keys cannot be read, so the join is judged as if the lobby had
    // not been entered.
    facts.entered = false;
  }
  return DecideStoreJoin(facts);
}

void NetPCSessionManager::OnLobbyDataUpdate(uint64_t lobby, uint64_t /*member*/, bool success) {
  // The cast gives null when the slot is empty or holds another kind of state, and the update is
  // then dropped.
  if (auto* search = dynamic_cast<NetPCSessionState_SessionSearch*>(GetState(kStateSearchingStore))) {
    search->OnLobbyData(lobby, success);
  }
}

void NetPCSessionManager::OnJoinRequested(uint64_t lobby, uint64_t friendId) {
  // A second request before the next ProcessPendingJoinRequest overwrites the first, so the latest
  // one wins.
  pendingLobby_ = lobby;
  pendingFriend_ = friendId;
  pendingJoin_ = true;
}

}  // namespace zyn
