/*
 * Runs the local side of a network session: creating, searching, joining, hosting, migrating and
 * leaving. Requests store their parameters through SetParams and then ask for a state, while
 * Update drives the base state machine, quick match, invitations and a running host migration. The
 * session parameters are the shared record, which PublishSessionData copies from the host to the
 * session attributes and the replicated session object. A host change takes several steps:
 * SetNewHostStations keeps the addresses, the next Update calls OnHostChanged, and OnBecameHost
 * completes the local part.
 */
#include "game/net/session/machine/NetSessionManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/cinematic/MovieLayer.h"
#include "engine/core/events/EventId.h"
#include "engine/core/text/Utf16.h"
#include "game/net/objects/NetSessionCom.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/machine/JoinCheck.h"
#include "game/net/session/machine/RoundRequest.h"
#include "game/net/session/machine/LevelStates.h"
#include "game/net/session/machine/LocalPlayerFlags.h"
#include "game/net/session/machine/NetSessionStateLeaving.h"
#include "game/net/session/machine/NetSessionState_Lobby.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionStates.h"
#include "game/net/session/machine/SessionAttributes.h"
#include "game/net/session/machine/SessionVotes.h"
#include "net/objects/DOCore.h"
#include "game/net/services/NetShellServices.h"
#include "net/kit/errors/Result.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/SessionOperations.h"
#include "net/objects/builtin/Station.h"
#include "net/transport/urls/StationURL.h"
#include "platform/store/StoreClient.h"
#include "platform/store/StoreNetworking.h"

namespace zyn {
namespace {

// One less than the capacity, which leaves room for the terminator.
constexpr uint32_t kLongestSessionName = NetSessionParams::kSessionNameCapacity - 1;

/// The parameters a session starts from and returns to.
const NetSessionParams& DefaultParams() {
  // Built on the first call and kept, so each reset copies the same values without running Init
  // again.
  static const NetSessionParams defaults = [] {
    NetSessionParams params;
    params.Init(false);
    return params;
  }();
  return defaults;
}

NetPlayerInfo* InfoOf(void* data) { return static_cast<NetPlayerInfo*>(data); }

std::string Utf8Of(const char16_t* text) {
  // Three bytes per UTF-16 unit is the worst case in UTF-8: a surrogate pair takes four bytes but
  // uses two units. Null text and a failed or empty conversion both give an empty string.
  char buffer[NetSessionParams::kHostUserNameCapacity * 3];
  if (text == nullptr || Utf16ToUtf8(text, -1, buffer, sizeof buffer) <= 0) return {};
  return buffer;
}

}  // namespace

NetSessionManager::NetSessionManager() { GetSessionParams() = DefaultParams(); }

NetSessionManager::~NetSessionManager() = default;

void NetSessionManager::Initialize() {
  CreateStates(kGameStateCount);
  becameHost_ = false;
  migrationNoticeShown_ = false;
  migrationRunning_ = false;
  hostChangePending_ = false;
  closingHandled_ = false;
  for (auto& url : pendingHostUrls_) url.reset();
  endOfRound_.Register(MakeEventId(kEndOfRoundEvent), 0, nullptr, EventListener::kUnsetUserWord,
                       EventListener::kUnsetUserWord, EventListener::kRegistered);
  endOfLevel_.Register(MakeEventId(kEndOfLevelEvent), 0, nullptr, EventListener::kUnsetUserWord,
                       EventListener::kUnsetUserWord, EventListener::kRegistered);
}

void NetSessionManager::CreateStates(uint16_t count) {
  SetStateCount(count);
  // The count must be set first so that there is a slot for each state. Ids below kStateIdle get
  // no state object.
  for (uint16_t id = kStateIdle; id < count; ++id) SetState(id, MakeSessionState(*this, id));
}

bool NetSessionManager::IsHostOrClient() const { return NetManagerBase::IsHost() || NetManagerBase::IsClient(); }

void NetSessionManager::Update() {
  if (hostChangePending_) {
    // Lowered before the call, so a host change announced while this one is handled is not wiped
    // out by a later reset of the flag.
    hostChangePending_ = false;
    // Taken as a copy, so the address stays valid even if the pending ones are replaced during
    // OnHostChanged.
    const Corvane::String first = pendingHostUrls_[0] != nullptr ? *pendingHostUrls_[0] : Corvane::String();
    OnHostChanged(0, first);
    for (auto& url : pendingHostUrls_) url.reset();
  }
  NetSessionManagerBase::Update();
  if (quickMatch_ != nullptr) quickMatch_->Update();
  invites_.Update();
  if (migrationRunning_) {
    // Repeated on each update while the migration runs, because stations can drop out at any point
    // of it.
    if (NetManagerBase::IsHost()) MarkMissingPlayersGone();
    NetManagerBase* manager = NetManagerBase::GetInstance();
    // Migration ends here, by polling, once the session is no longer busy. Without a manager it
    // stays marked as running.
    if (manager != nullptr && !manager->IsSessionBusy()) OnHostMigrationFinished();
  }
  if (IsHostOrClient() && GetSessionParams().IsSet(kFlagClosing) && !closingHandled_) {
    // Latched so that the closing flag, which stays set, triggers the leave once and not on each
    // update. Initialize and ResetSession release it.
    closingHandled_ = true;
    if (GetCurrentStateId() != kStateLeaving) LeaveForReason(kLeaveSessionLost, 0);
  }
  NetMatchServices& services = GetNetMatchServices();
  if ((leaveWaitsForNotification_ && !services.IsNotificationShown()) ||
      (leaveWaitsForMenu_ && services.MenuAllowsInvitation())) {
    leaveWaitsForNotification_ = false;
    leaveWaitsForMenu_ = false;
    invites_.SetReady(true);
  }
}

uint16_t NetSessionManager::GetSessionState() const {
  return SessionStateScriptsRead(NetManagerBase::IsClient(), IsHosting(), ReplicatedSessionState(),
                                 GetCurrentStateId());
}

uint64_t NetSessionManager::GetSessionTime() {
  if (!IsHostOrClient()) return 0;
  return NetGameTimer().GetTime();
}

void NetSessionManager::OnSessionFlow(uint32_t station, uint32_t step) {
  // Step rules belong to the host, so a report that reaches any other station is dropped.
  if (NetManagerBase::IsHost()) flow_.OnStep(station, step);
}

void NetSessionManager::MarkMissingPlayersGone() {
  // A player whose station has left during the migration will not come back.
  NetPlayerInfo::MarkOrphansGone();
}

// A station that left holds no step request, so the others are not held waiting for it.
void NetSessionManager::OnStationOperationDone(Corvane::SessionOperation& operation) {
  if (operation.GetType() != Corvane::LeaveSessionOperation::kKind || !NetManagerBase::IsHost()) return;
  NetSessionCom* sessionCom = GetSessionCom();
  const Corvane::DuplicatedObject* station = operation.GetTarget();
  if (sessionCom != nullptr && station != nullptr) sessionCom->ClearStepRequest(station->PeekHandle());
}

void NetSessionManager::OnStationOperation(Corvane::SessionOperation& operation) {
  if (operation.GetType() != Corvane::LeaveSessionOperation::kKind) return;
  const Corvane::DuplicatedObject* station = operation.GetTarget();
  if (station == nullptr) return;
  // This runs on every station, not just the host, since each keeps its own list of player
  // records.
  PlayerInfoList& records = GetPlayerInfoList();
  PlayerInfo* record = records.FindByNetId(station->PeekHandle().GetValue());
  // A record still bound to its replicated player-info is that object's to let go.
  if (record != nullptr && !record->local && record->netInfo == nullptr) records.Release(record);
}

void NetSessionManager::RaiseEvent(dtp::SessionEvent event, void* data) {
  const bool host = NetManagerBase::IsHost();
  if (host && GetCurrentStateId() >= kStateCreating) GetNetShellServices().NotifySessionEvent(event);
  // The slot counts are corrected before the base class passes the event on, so listeners that
  // read the parameters already see the freed places.
  if (host && GetCurrentStateId() >= kStateCreating && event == dtp::kSessionPlayerLeft && data != nullptr) {
    NetPlayerInfo* info = InfoOf(data);
    const int32_t team = GetSessionParams().AllianceToTeam(info->GetAlliance());
    GetSessionParams().ReleaseSlot(team);
    // A player who is not public holds two places, one in the team and one in the private pool,
    // and both must be given back or the pool would slowly fill up.
    if (!info->m_dsData.m_isPublic) GetSessionParams().ReleaseSlot(NetSessionParams::kPrivatePool);
    PublishSessionData();
    // A step request left by the departed station would otherwise still be pending on the session
    // object.
    if (NetSessionCom* sessionCom = GetSessionCom()) sessionCom->ClearStepRequest(Corvane::DOHandle(info->StationId()));
    // Told last, when the team's slot count no longer includes the player.
    if (strategy_ != nullptr) strategy_->OnPlayerLeft(team);
  }
  if (event == dtp::kSessionPlayerJoined || event == dtp::kSessionPlayerLeft) {
    UpdateNatType();
    if (event == dtp::kSessionPlayerJoined && data != nullptr && InfoOf(data)->IsOwnedByLocalStation()) {
      // OnStateChanged can write the state only when the local player's info exists, so info that
      // appears later is brought up to date here.
      InfoOf(data)->SetSessionState(GetCurrentStateId());
    }
  }
  if (event == dtp::kSessionCreated) GetNetMatchServices().CountProfileEvent(MatchProfileEvent::kSessionHosted);
  if (event == dtp::kSessionJoined) GetNetMatchServices().CountProfileEvent(MatchProfileEvent::kSessionJoined);
  NetSessionManagerBase::RaiseEvent(event, data);
}

bool NetSessionManager::SetSessionObject(NetObject* object) {
  if (!NetSessionManagerBase::SetSessionObject(object)) return false;
  if (NetSessionCom* sessionCom = GetSessionCom()) {
    const char16_t* id = sessionCom->m_SessionInfo.m_OnlineSID.GetText();
    // The id comes from the replicated session object, so it can be handed on only after the base
    // class has accepted that object.
    if (id != nullptr) GetNetMatchServices().SetOnlineSessionId(Utf8Of(id).c_str());
  }
  return true;
}

void NetSessionManager::RemoveNotices() {
  NetMatchServices& services = GetNetMatchServices();
  // -1 stands for no notification, which makes repeated calls harmless.
  if (lobbyNotification_ >= 0) services.RemoveNotification(lobbyNotification_);
  if (migrationNotice_ >= 0) services.RemoveNotification(migrationNotice_);
  lobbyNotification_ = -1;
  migrationNotice_ = -1;
}

void NetSessionManager::OnHostMigrationStarted() {
  migrationRunning_ = true;
  migrationNoticeShown_ = true;
  NetMatchServices& services = GetNetMatchServices();
  // A second migration may start before the first has finished; its notice replaces the old one so
  // that none is left without a stored id.
  if (migrationNotice_ >= 0) services.RemoveNotification(migrationNotice_);
  migrationNotice_ = -1;
  const uint16_t state = GetCurrentStateId();
  // The notice is limited to the lobby and the running game. OnStateChanged removes it again when
  // the state changes.
  if (state == kStateLobby || state == kStateInGame) migrationNotice_ = services.ShowNotification(kMigrationNotice);
}

void NetSessionManager::OnHostMigrationCancelled() {
  migrationNoticeShown_ = false;
  SetLocalPlayerFlag(kPhaseHostChange, false);
}

void NetSessionManager::OnHostMigrationFinished() {
  migrationRunning_ = false;
  migrationNoticeShown_ = false;
  if (NetManagerBase::IsHost()) {
    if (NetSessionCom* sessionCom = GetSessionCom()) sessionCom->m_SessionData.RequestUpdate();
  }
  // Players who did not survive the migration are marked before the event goes out, so listeners
  // find the player list settled.
  MarkMissingPlayersGone();
  RaiseEvent(dtp::kSessionMigrationFinished, NetPlayerInfo::FindLocal());
  if (migrationNotice_ >= 0) GetNetMatchServices().RemoveNotification(migrationNotice_);
  migrationNotice_ = -1;
  PublishSessionData();
}

void NetSessionManager::SetNewHostStations(const Corvane::StationURL& first, const Corvane::StationURL* second) {
  for (auto& url : pendingHostUrls_) url.reset();
  // The kit calls this on the station that has just become the session's master: it takes
  // the host's part at the next update (OnHostChanged, then OnBecameHost).
  if (NetManagerBase::IsHost()) becameHost_ = true;
  pendingHostUrls_[0] = std::make_unique<Corvane::String>(first.GetURL());
  if (second != nullptr) pendingHostUrls_[1] = std::make_unique<Corvane::String>(second->GetURL());
  // Only noted here; Update does the work, outside the call that delivered the addresses.
  hostChangePending_ = true;
}

bool NetSessionManager::IsMigrationUnderWay() const {
  if (!migrationRunning_) return false;
  // With one filled slot or none, there is nobody else in the session to migrate with.
  if (GetSessionParams().TotalFilled() <= 1) return false;
  // A store session counts only while the user is signed in online; the other link types do not
  // depend on that.
  return GetSessionParams().linkType != NetSessionParams::kLinkStore || GetNetShellServices().IsUserSignedInOnline();
}

bool NetSessionManager::IsSessionClosing() const { return GetSessionParams().IsSet(kFlagClosing); }

void NetSessionManager::OnSessionInfoChanged() {
  if (NetManagerBase::IsHost()) return;
  ApplyGameMode();
  if (GetCurrentStateId() == kStateJoining) GetSessionParams().SetGameMode(GetSessionParams().gameMode, false);
}

bool NetSessionManager::ApplySessionInfo(const NetSessionComData& record) {
  if (NetManagerBase::IsHost()) return false;
  // The host is turned away above because its parameters are the source of this record, and
  // reading it back could overwrite newer values.
  GetSessionParams().ReadSessionInfo(record);
  RaiseEvent(dtp::kSessionInfoApplied, nullptr);
  return true;
}

void NetSessionManager::ApproveJoin(Corvane::JoinSessionOperation& join) {
  const uint32_t reason = JoinCheck();
  if (reason == kJoinReasonSuccess) {
    join.Approve();
  } else {
    // The reason is shifted by kHostRefusalBase so that the code sent to the joining station still
    // carries it: subtracting the base gives the reason back.
    join.Deny(Corvane::Result(kHostRefusalBase + reason));
  }
}

// Once leaving is pending, further changes are refused, so a late request cannot replace the
// leave.
bool NetSessionManager::CanChangeState(uint16_t /*id*/) { return GetPendingStateId() < kStateLeaving; }

void NetSessionManager::OnStateChanged() {
  // The local player's info carries the state so that the other stations can see how far this one
  // has come.
  if (NetPlayerInfo* local = NetPlayerInfo::FindLocal()) local->SetSessionState(GetCurrentStateId());
  RemoveNotices();
  if (NetManagerBase::IsHost()) {
    // Must be stored before publishing, or the attributes and the record would carry the previous
    // state.
    GetSessionParams().hostState = GetCurrentStateId();
    PublishSessionData();
  }
}

void NetSessionManager::WriteSessionRecord() {
  NetSessionCom* sessionCom = GetSessionCom();
  if (sessionCom == nullptr) return;
  GetSessionParams().WriteSessionInfo(sessionCom->m_SessionData);
  sessionCom->m_SessionData.RequestUpdate();
}

void NetSessionManager::PublishSessionData() {
  // Callers need no host check of their own: elsewhere this does nothing.
  if (!NetManagerBase::IsHost()) return;
  WriteSessionAttributes(GetSessionParams());
  WriteSessionRecord();
}

void NetSessionManager::ResetSession() {
  strategy_.reset();
  // Back to the defaults as a whole, so no flag, slot count or address from the last session
  // reaches the next one.
  GetSessionParams() = DefaultParams();
  becameHost_ = false;
  migrationNoticeShown_ = false;
  migrationRunning_ = false;
  closingHandled_ = false;
  hostChangePending_ = false;
  for (auto& url : pendingHostUrls_) url.reset();
}

bool NetSessionManager::CreateSession(const NetSessionParams& params, uint16_t value) {
  if (!IsIdle()) return false;
  // The changes go into a copy, so the caller's parameters stay as they were even when creation
  // fails.
  NetSessionParams copy = params;
  copy.buildId = NetSessionParams::kDefaultBuildId;
  if (copy.userIndex == NetSessionParams::kNoUser) copy.userIndex = GetNetMatchServices().GetLocalUserIndex();
  copy.SetLocalFlag(kLocalHost, true);
  // A LAN session can be created without a local user; any other link needs one and fails if the
  // service named none.
  if (copy.linkType != NetSessionParams::kLinkLan) {
    if (copy.userIndex == NetSessionParams::kNoUser) return false;
    if (copy.IsLocalSet(kLocalOnline)) {
      copy.SetLocalFlag(kLocalQuiet, true);
      copy.SetLocalFlag(kLocalFlag3, false);
      copy.SetLocalFlag(kLocalFlag4, false);
    }
  }
  // SetParams drops the old strategy and ApplyGameMode builds the one for the new mode, so the two
  // must run in this order and before the state is requested.
  if (!SetParams(copy)) return false;
  ApplyGameMode();
  InstallPlatformStates();
  createValue_ = value;
  RequestState(kStateCreating, 0);
  return true;
}

bool NetSessionManager::CreateNamedSession(const char* name, bool lan) {
  NetSessionParams params;
  params.Init(true);
  // A missing or overlong name is not cut to fit: the session keeps whatever name Init gave it.
  if (name != nullptr && std::char_traits<char>::length(name) <= kLongestSessionName) params.SetSessionName(name);
  params.linkType = lan ? NetSessionParams::kLinkLan : NetSessionParams::kLinkStore;
  return CreateSession(params, 0);
}

void NetSessionManager::OnHostChanged(uint32_t /*x*/, const Corvane::String& url) {
  NetSessionParams& params = GetSessionParams();
  // Cleared on every station first, the new host included; OnBecameHost sets it again there.
  params.SetLocalFlag(kLocalHost, false);
  params.hostStationUrl = url;
  if (becameHost_) {
    // Each player is flagged as waiting for the host change. OnBecameHost later lowers the flag
    // for the local player alone.
    NetPlayerInfo::VisitAll([](NetPlayerInfo& info) { info.SetFlag(kPhaseHostChange, true); });
  }
  // On a LAN the change is completed at once. With another link type becameHost_ stays raised
  // until OnBecameHost is called.
  if (params.linkType == NetSessionParams::kLinkLan) OnBecameHost();
}

void NetSessionManager::SetSearchResults(std::vector<NetSessionParams> results) { found_ = std::move(results); }

bool NetSessionManager::JoinSession(const NetSessionParams& params, bool invited, uint64_t inviter, uint16_t value) {
  const uint16_t state = GetCurrentStateId();
  // Joining may start from idle or a search, or during a leave, but not from a session that is
  // being created, joined or played.
  if (state > kStateSearchingStore && state != kStateLeaving) return false;
  NetSessionParams copy = params;
  copy.SetLocalFlag(kLocalHost, false);
  if (invited) copy.SetLocalFlag(kLocalQuiet, false);
  if (!SetParams(copy)) return false;
  InstallPlatformStates();
  // The inviter is kept only for an invited join, so a stray id passed with an ordinary join is
  // stored as 0.
  joinRequest_ = JoinRequest{value, invited, invited ? inviter : 0};
  if (invited) GetNetMatchServices().CountProfileEvent(MatchProfileEvent::kInvitationAccepted);
  // Cleared only after the parameters were accepted, so a refused join leaves the held invitation
  // in place.
  invites_.Clear();
  RequestState(kStateJoining, 0);
  return true;
}

bool NetSessionManager::StartSearch(const NetSessionParams& criteria) {
  const uint16_t search = criteria.linkType == NetSessionParams::kLinkLan ? kStateSearchingLan : kStateSearchingStore;
  // SetParams stands last in the chain because it overwrites the session parameters; a search
  // refused for another reason leaves them untouched.
  if (!IsIdle() || GetPendingStateId() != kStateNone || GetState(search) == nullptr || !SetParams(criteria)) return false;
  RequestState(search, 0);
  return true;
}

bool NetSessionManager::AcceptInvite() {
  const NetGameInvite* held = invites_.Held();
  if (held == nullptr) return false;
  // Copied out because JoinSession clears the invitations, and the held one may be gone while its
  // data is still needed.
  const NetSessionParams params = held->params;
  const uint64_t inviter = held->inviter;
  return JoinSession(params, true, inviter, 0);
}

bool NetSessionManager::SetParams(const NetSessionParams& params) {
  const uint16_t state = GetCurrentStateId();
  // Parameters are fixed once the session is past creation; they can be replaced again only while
  // leaving.
  if (state > kStateCreating && state != kStateLeaving) return false;
  GetSessionParams() = params;
  // The strategy was chosen for the old game mode and must not act on the new parameters.
  strategy_.reset();
  return true;
}

void NetSessionManager::ReplaceStrategy() {
  MatchModeEntry entry;
  // A mode the service does not know falls back to strategy kind 0.
  const uint32_t kind = GetNetMatchServices().FindMatchMode(GetSessionParams().gameMode, entry) ? entry.strategyKind : 0;
  // The old strategy goes first: it hands back the team change requests it took over.
  strategy_.reset();
  strategy_ = GetTeamAssignmentMaker().Make(TeamAssignmentKindOf(kind), *this);
}

void NetSessionManager::ApplyGameMode() {
  // Without the creator mark neither the limits nor the strategy are touched, so a station that
  // merely joined keeps what the host sent.
  if (!GetSessionParams().creator) return;
  GetSessionParams().ApplyGameModeLimits();
  ReplaceStrategy();
  PublishSessionData();
}

uint32_t NetSessionManager::JoinCheck() {
  // Only the facts are gathered here; EvaluateJoin makes the decision, and ApproveJoin turns its
  // reason into an answer.
  JoinFacts facts;
  facts.inSession = IsHostOrClient();
  facts.closing = GetSessionParams().IsSet(kFlagClosing);
  NetManagerBase* manager = NetManagerBase::GetInstance();
  facts.busy = manager != nullptr && manager->IsSessionBusy();
  facts.currentState = GetCurrentStateId();
  facts.ranked = GetSessionParams().IsSet(kFlagRanked);
  facts.countdownRunning = GetSessionParams().countdownTime != 0;
  return EvaluateJoin(facts);
}

void NetSessionManager::LeaveForReason(uint32_t reason, uint32_t detail) {
  NetMatchServices& services = GetNetMatchServices();
  // Outside the main menu the shell handles the whole exit and carries the reason along. The cases
  // below apply to the menus only.
  if (services.GetTrackerState() != TrackerState::kMainMenu) {
    GetNetShellServices().ReturnToMainMenu(static_cast<int32_t>(reason), static_cast<int32_t>(detail));
    return;
  }
  // Whatever plays stops: the player is leaving the session from the menus.
  MovieLayer& movies = GetMovieLayer();
  if (movies.IsPlaying()) movies.RequestStop();
  // Checked before the state, because a quick match may itself be searching or joining and has to
  // be ended through its own cancel.
  if (IsQuickMatchRunning()) {
    CancelQuickMatch();
    return;
  }
  const uint16_t state = GetCurrentStateId();
  if (state == kStateCreating || state == kStateJoining) {
    // Set before the leave is requested, so it already holds when the leaving state starts.
    GetSessionParams().SetLocalFlag(kLocalQuiet, true);
    RequestLeave();
    return;
  }
  if (state == kStateLeaving) return;
  if (IsHostOrClient()) {
    services.SetTrackerState(TrackerState::kLeaveNetGame);
    return;
  }
  if (reason != kLeaveForInvitation) {
    services.LeaveLobbyScreen();
    return;
  }
  // Nothing runs: the invitation is taken as soon as the screen lets it.
  leaveWaitsForNotification_ = services.IsNotificationShown();
  leaveWaitsForMenu_ = !services.MenuAllowsInvitation();
  if (leaveWaitsForNotification_ || leaveWaitsForMenu_) {
    // The invitation is held back rather than dropped. Update marks it ready again when a wait it
    // watches is over.
    invites_.SetReady(false);
    return;
  }
  AcceptInvite();
}

void NetSessionManager::OnBecameHost() {
  NetSessionParams& params = GetSessionParams();
  // A station that did not take over skips to the end and only has its waiting marks cleared.
  if (becameHost_) {
    params.SetLocalFlag(kLocalHost, true);
    if (NetPlayerInfo* local = NetPlayerInfo::FindLocal()) {
      const char16_t* name = local->Name();
      if (name != nullptr) params.SetHostUserName(Utf8Of(name).c_str());
    }
    params.hostState = GetCurrentStateId();
    const uint16_t state = GetCurrentStateId();
    // A session whose level load or round had begun under the old host cannot go on.
    const bool loadBegun = state == kStateLobby && params.IsSet(kFlagLevelLoadStarted);
    const bool roundRequested = (state == kStateLoadLevel || state == kStatePostLevelLoad) && IsRoundRequested();
    // Raised before publishing so that the other stations receive it; Update then makes each
    // station leave, this one included.
    if (loadBegun || roundRequested) params.SetFlag(kFlagClosing, true);
    PublishSessionData();
  }
  becameHost_ = false;
  migrationNoticeShown_ = false;
  SetLocalPlayerFlag(kPhaseHostChange, false);
}

bool NetSessionManager::HandOverHost(bool excludeLocal) {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  if (manager == nullptr || !manager->IsHostReady()) return false;
  Corvane::DuplicatedObject* candidate = manager->ChooseMigrationHost(excludeLocal);
  // With no suitable station the caller gets false and this station remains the host.
  if (candidate == nullptr) return false;
  const Corvane::DOHandle handle = candidate->PeekHandle();
  // When the local station may be chosen and is the best candidate, there is nothing to hand over.
  if (!excludeLocal && handle == Corvane::DOCore::GetLocalStation()) return false;
  const auto* station = static_cast<const Corvane::Station*>(candidate);
  uint32_t urls = 0;
  // Counts the addresses that hold text. Exactly one starts a full migration to that station; none
  // or several move only the objects.
  for (const Corvane::String& url : station->m_dsConnectionInfo.m_strStationURL) urls += url.GetText() != nullptr && url.GetText()[0] != u'\0' ? 1 : 0;
  if (urls == 1) return manager->StartMigration(handle, handle);
  return manager->MigrateObjects(handle);
}

bool NetSessionManager::StartQuickMatch(const QuickMatchCriteria& criteria) {
  if (quickMatch_ != nullptr) return false;
  quickMatch_ = GetSessionDiscoveryMaker().Make(*this);
  // The run may end inside Start, StopQuickMatch deleting it there.
  ISessionDiscovery* started = quickMatch_.get();
  if (started->Start(criteria)) return true;
  // The address is only compared, not followed, as the object may already be deleted. If the run
  // ended and another took its place, that newer one is kept.
  if (quickMatch_.get() == started) quickMatch_.reset();
  return false;
}

void NetSessionManager::StopQuickMatch(dtp::SessionEvent event) {
  // Released before the event, so a listener can start another quick match at once;
  // StartQuickMatch refuses while one is held.
  quickMatch_.reset();
  RaiseEvent(event, nullptr);
}

void NetSessionManager::CancelQuickMatch() {
  if (quickMatch_ != nullptr) quickMatch_->Cancel();
}

void NetSessionManager::RequestTeamBalance() {
  if (strategy_ != nullptr) strategy_->OnBalanceRequest();
}

bool NetSessionManager::WillPlayerStay(uint8_t playerNumber) {
  // Without a strategy nobody is moved between teams, so every player counts as staying.
  return strategy_ == nullptr || strategy_->WillStay(playerNumber);
}

bool NetSessionManager::IsAutoBalanceActive() const { return strategy_ != nullptr && strategy_->IsAutoBalanced(); }

void NetSessionManager::UpdateNatType() {
  if (!NetManagerBase::IsHost()) return;
  // Recomputed from all players instead of only raised, so the value can fall again when the
  // player with the highest type leaves.
  uint32_t highest = 0;
  NetPlayerInfo::VisitAll([&highest](NetPlayerInfo& info) { highest = std::max<uint32_t>(highest, info.GetNatType()); });
  // Joins and leaves that do not alter the maximum cause no publishing.
  if (highest == GetSessionParams().natType) return;
  GetSessionParams().natType = highest;
  PublishSessionData();
}

bool NetSessionManager::IsPastLobby() const {
  const uint16_t state = GetCurrentStateId();
  // Runs through kStateEndLevel, whereas IsMatchInProgress stops at kStateInGame and so leaves out
  // the end of a round or level.
  return state >= kStateLoadLevel && state <= kStateEndLevel;
}

bool NetSessionManager::IsMatchInProgress() const {
  const uint16_t state = GetCurrentStateId();
  return state >= kStateLoadLevel && state <= kStateInGame;
}

uint64_t NetSessionManager::LocalStoreUserId() {
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  // The client's own id serves when the store's networking is not available.
  return store != nullptr ? store->GetUserId() : platform::StoreClient::GetUserId();
}

uint64_t NetSessionManager::CurrentUser() { return LocalStoreUserId(); }

bool NetSessionManager::ReadyForInvitations() { return CurrentUser() != 0; }

bool NetSessionManager::IsPlaying() { return GetNetMatchServices().GetTrackerState() == TrackerState::kPlayGame; }

void NetSessionManager::ClearNotifications() { GetNetMatchServices().ClearNotifications(); }

void NetSessionManager::LevelLoaded() {
  // The cast yields null when another state is current, so a call that arrives too early or too
  // late is ignored. The next two methods rely on the same check.
  if (auto* state = dynamic_cast<NetSessionState_LoadLevel*>(GetState(GetCurrentStateId()))) state->LevelLoaded();
}

void NetSessionManager::PostLevelLoadReady() {
  if (auto* state = dynamic_cast<NetSessionState_PostLevelLoad*>(GetState(GetCurrentStateId()))) state->PostLevelLoadReady();
}

void NetSessionManager::StartPrivateMatch() {
  if (auto* state = dynamic_cast<NetSessionState_Lobby*>(GetState(GetCurrentStateId()))) state->StartPrivateMatch();
}

void NetSessionManager::SetLeaveMode(uint32_t mode) {
  // Looked up by id and not as the current state, so the mode can be set before the leave begins.
  if (auto* state = dynamic_cast<NetSessionStateLeaving*>(GetState(kStateLeaving))) state->SetLeaveMode(mode);
}

// Host: the restart countdown of the mode, then every in-game player moves on.
void NetSessionManager::StartEndOfRound(uint16_t state) {
  if (!NetManagerBase::IsHost()) return;
  MatchModeEntry entry;
  // An unknown mode or a delay of 0 starts no countdown, but the round still ends.
  if (GetNetMatchServices().FindMatchMode(GetSessionParams().gameMode, entry) && entry.restartDelaySeconds != 0) {
    // The countdown is an end time, not a length: a delay of 10 seconds at session time 5000 gives
    // 15000.
    SetCountdown(GetSessionTime() + entry.restartDelaySeconds * kMillisecondsPerSecond, true);
  }
  flow_.EndRound(state);
}

}  // namespace zyn
