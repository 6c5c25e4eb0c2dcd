/*
 * Translates between the screens' plain structs and the session manager's parameters, and forwards
 * the remaining calls to that manager or to the player infos. Setup values go in through
 * SessionParamsOfSetup, which creating a session and discovery share, while session facts are read
 * from the manager afresh at each call. Only the player list is kept between calls: counting the
 * players rebuilds it, and reading by index serves that snapshot. A caller therefore counts first,
 * then reads, and must not hold a name beyond the next count.
 */
#include "game/net/session/pc/PCMatchSessions.h"

#include <algorithm>

#include "engine/core/text/Utf16.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/pc/NetPCSessionManager.h"

namespace zyn {
namespace {

/// The free-for-all mode lists its players as they came, each on no team.
constexpr uint32_t kFreeForAllMode = 11;

bool InSession() { return NetManagerBase::IsHost() || NetManagerBase::IsClient(); }

}  // namespace

NetSessionParams SessionParamsOfSetup(const MatchSetupParams& setup) {
  NetSessionParams params;
  params.Init(true);
  // Any link type other than system link goes to the store, so an unexpected value never ends in a
  // LAN session.
  params.linkType =
      setup.linkType == MatchSetupParams::kLinkSystemLink ? NetSessionParams::kLinkLan : NetSessionParams::kLinkStore;
  params.SetFlag(NetSessionParams::kFlagRanked, setup.ranked);
  params.SetFlag(NetSessionParams::kFlagPrivate, setup.privateMatch);
  // A negative mode becomes 0 before the cast; -1 would otherwise turn into 4294967295. With no
  // mode given, the one Init left stays in place.
  if (setup.hasGameMode) params.SetGameMode(static_cast<uint32_t>(std::max(setup.gameMode, 0)), true);
  if (setup.hasMap) params.SetMap(0, setup.mapKey);
  params.userIndex = setup.localUser;
  return params;
}

QuickMatchCriteria QuickMatchOfSetup(const MatchSetupParams& setup) {
  QuickMatchCriteria criteria;
  criteria.params = SessionParamsOfSetup(setup);
  criteria.kind = QuickMatchCriteria::kKindSearchThenCreate;
  // The words overwrite the kind set just above, so this block has to come after that default.
  if (setup.hasSearchWords) {
    criteria.randomMode = static_cast<uint32_t>(setup.quickMatchWord);
    criteria.kind = static_cast<uint32_t>(setup.searchWords[0]);
    criteria.modeSelection = static_cast<uint32_t>(setup.searchWords[1]);
  }
  return criteria;
}

int32_t PCMatchSessions::SessionState() { return sessions_.GetCurrentStateId(); }

bool PCMatchSessions::StartDiscovery(const MatchSetupParams& params) {
  return sessions_.StartQuickMatch(QuickMatchOfSetup(params));
}

bool PCMatchSessions::IsDiscoveryRunning() { return sessions_.IsQuickMatchRunning(); }

void PCMatchSessions::CancelDiscovery() { sessions_.CancelQuickMatch(); }

bool PCMatchSessions::CreateSession(const MatchSetupParams& params, uint32_t characterValue) {
  return sessions_.CreateSession(SessionParamsOfSetup(params), static_cast<uint16_t>(characterValue));
}

bool PCMatchSessions::HasInviteTarget() { return sessions_.GetInvites().Held() != nullptr; }

bool PCMatchSessions::StartInviteJoin() { return sessions_.AcceptInvite(); }

void PCMatchSessions::SetInviteJoinEnabled(bool enabled) { sessions_.GetInvites().SetReady(enabled); }

void PCMatchSessions::CancelOrLeave() { sessions_.RequestLeave(); }

uint32_t PCMatchSessions::FoundSessionCount() { return static_cast<uint32_t>(sessions_.GetFoundSessions().size()); }

const char* PCMatchSessions::FoundSessionName(uint32_t index) {
  const auto& found = sessions_.GetFoundSessions();
  return index < found.size() ? found[index].sessionName : nullptr;
}

bool PCMatchSessions::JoinFoundSession(uint32_t index, uint32_t characterValue) {
  const auto& found = sessions_.GetFoundSessions();
  if (index >= found.size()) return false;
  // The found entries are read through a const reference, so the flag is cleared in a copy and the
  // manager's list keeps its own value.
  NetSessionParams params = found[index];
  params.SetLocalFlag(NetSessionManager::kLocalQuiet, false);
  return sessions_.JoinSessionFromSearch(params, static_cast<uint16_t>(characterValue));
}

// Outside a session it returns false and leaves the caller's struct untouched, so the result has
// to be checked before the summary is read.
bool PCMatchSessions::CurrentSession(MatchSessionSummary* out) {
  if (!InSession()) return false;
  const NetSessionParams& params = sessions_.GetSessionParams();
  out->gameMode = static_cast<int32_t>(params.gameMode);
  out->ranked = params.IsSet(NetSessionParams::kFlagRanked);
  out->privateMatch = params.IsSet(NetSessionParams::kFlagPrivate);
  out->firstMapImage = nullptr;
  return true;
}

int32_t PCMatchSessions::CurrentGameMode() { return static_cast<int32_t>(sessions_.GetSessionParams().gameMode); }

bool PCMatchSessions::CanStartMatch() {
  const NetSessionParams& params = sessions_.GetSessionParams();
  // A private match may start below the minimum number of players; any other needs HasMinimum, and
  // both must be in the lobby state.
  return SessionState() == kStateLobby && (params.IsSet(NetSessionParams::kFlagPrivate) || params.HasMinimum());
}

bool PCMatchSessions::IsBeyondLobby() { return sessions_.IsPastLobby(); }

// Hosting alone is not enough: until the local player's info exists the answer is false, which
// also keeps hostsPrivateMatch false in DescribeLobby.
bool PCMatchSessions::IsLocalPlayerHost() { return sessions_.IsHosting() && NetPlayerInfo::FindLocal() != nullptr; }

MatchStartTimer PCMatchSessions::StartTimer() {
  const uint64_t end = sessions_.GetSessionParams().countdownTime;
  // A countdown time of 0 means that none is running, and the default timer is returned rather
  // than an expired one.
  if (end == 0) return {};
  const uint64_t now = sessions_.GetSessionTime();
  MatchStartTimer timer;
  timer.set = true;
  timer.expired = now >= end;
  // Expiry is tested first because both times are unsigned and end - now would wrap once the end
  // has passed. With an end of 12500 and a clock of 10000, the 2500 milliseconds left give 2.5
  // seconds; at exactly 12500 the timer is expired with 0.
  timer.secondsLeft = timer.expired ? 0.0 : static_cast<double>(end - now) / static_cast<double>(kMillisecondsPerSecond);
  return timer;
}

// Answers only in the lobby state and leaves the struct alone otherwise. The struct is reset
// before it is filled, so nothing from an earlier description survives in a field that is not set
// here.
bool PCMatchSessions::DescribeLobby(LobbySession* out) {
  if (SessionState() != kStateLobby) return false;
  const NetSessionParams& params = sessions_.GetSessionParams();
  *out = LobbySession();
  out->mapVote = params.IsSet(NetSessionManager::kFlagMapVote);
  out->privateMatch = params.IsSet(NetSessionParams::kFlagPrivate);
  out->ranked = params.IsSet(NetSessionParams::kFlagRanked);
  out->full = params.IsFull();
  // Reads the privateMatch field written above, so it has to stay below that assignment.
  out->hostsPrivateMatch = out->privateMatch && IsLocalPlayerHost();
  out->minimumPlayersPresent = params.HasMinimum();
  out->gameMode = static_cast<int32_t>(params.gameMode);
  return true;
}

void PCMatchSessions::ListPlayers() {
  listed_.clear();
  NetPlayerInfo::VisitAll([this](NetPlayerInfo& info) {
    // The comparison takes in the leaving state and every state numbered after it, not just
    // leaving itself.
    if (info.HasFlag(NetPlayerInfo::kFlagGone) || info.GetSessionState() >= NetSessionManager::kStateLeaving) return;
    ListedPlayer listed;
    // Three bytes per UTF-16 unit is the worst case in UTF-8: a surrogate pair needs four bytes,
    // but for two units. A missing name or a failed conversion leaves the listed name empty, and
    // the player is still listed.
    char name[NetSessionParams::kHostUserNameCapacity * 3];
    if (info.Name() != nullptr && Utf16ToUtf8(info.Name(), -1, name, sizeof name) > 0) listed.name = name;
    listed.player.team = info.GetAlliance();
    listed.player.ready = info.HasFlag(NetPlayerInfo::kFlagReady);
    listed.player.ownedHere = info.IsOwnedByLocalStation();
    listed.player.playerNumber = info.GetPlayerNumber();
    listed_.push_back(std::move(listed));
  });
  // Returning here skips the sort, so these players stay in the order in which they were visited.
  if (sessions_.GetSessionParams().gameMode == kFreeForAllMode) {
    for (ListedPlayer& listed : listed_) listed.player.team = 0;
    return;
  }
  // The sort is stable so that team mates keep their visiting order and rows do not swap between
  // two counts. Players A, B, C, D on teams 2, 1, 2, 1 are listed as B, D, A, C.
  std::stable_sort(listed_.begin(), listed_.end(),
                   [](const ListedPlayer& a, const ListedPlayer& b) { return a.player.team < b.player.team; });
}

uint32_t PCMatchSessions::LobbyPlayerCount() {
  ListPlayers();
  return static_cast<uint32_t>(listed_.size());
}

// Serves the list made by the last LobbyPlayerCount and does not refresh it, so indexes stay
// consistent while a caller walks them. Before the first count the list is empty and every index
// fails.
bool PCMatchSessions::LobbyPlayerAt(uint32_t index, LobbyPlayer* out) {
  if (index >= listed_.size()) return false;
  *out = listed_[index].player;
  // The pointer is taken at reading and not while listing, because a growing or sorted vector
  // moves its strings and a short string may hold its text inside itself. It stays valid until the
  // list is rebuilt.
  out->name = listed_[index].name.c_str();
  return true;
}

bool PCMatchSessions::LocalMayReady() {
  const NetPlayerInfo* local = NetPlayerInfo::FindLocal();
  return local != nullptr && local->HasFlag(NetPlayerInfo::kFlagInLobby);
}

bool PCMatchSessions::IsLocalReady() {
  const NetPlayerInfo* local = NetPlayerInfo::FindLocal();
  return local != nullptr && local->HasFlag(NetPlayerInfo::kFlagReady);
}

void PCMatchSessions::SetLocalReady(bool ready) {
  // Without a local player the request is dropped, and IsLocalReady goes on answering false.
  if (NetPlayerInfo* local = NetPlayerInfo::FindLocal()) local->SetFlag(NetPlayerInfo::kFlagReady, ready);
}

int32_t PCMatchSessions::LocalPlayerTeam() {
  const NetPlayerInfo* local = NetPlayerInfo::FindLocal();
  return local != nullptr ? local->GetAlliance() : 0;
}

void PCMatchSessions::LockAndStart() { sessions_.StartPrivateMatch(); }

void PCMatchSessions::RequestTeamBalance() { sessions_.RequestTeamBalance(); }

bool PCMatchSessions::IsAutoBalanceActive() { return sessions_.IsAutoBalanceActive(); }

bool PCMatchSessions::WillPlayerStay(uint8_t playerNumber) { return sessions_.WillPlayerStay(playerNumber); }

void PCMatchSessions::OpenInviteDialog() { sessions_.OpenInviteOverlay(); }

}  // namespace zyn
