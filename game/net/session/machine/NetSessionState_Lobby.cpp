/*
 * Runs the lobby's countdown and map vote. The host gathers facts about the parameters and
 * players, passes them to the Decide functions and applies the change they return to the manager.
 * Player events trigger the ready check or a vote count at once, and Update handles what depends
 * on time. Each station copies the session's countdown into its own timer, but only the host
 * closes the vote and requests the next step. Exit clears the timers, the countdown and the
 * player's lobby flags.
 */
#include "game/net/session/machine/NetSessionState_Lobby.h"

#include "engine/core/random/Random.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/machine/LocalPlayerFlags.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "game/net/session/machine/SessionVotes.h"

namespace zyn {
namespace {

bool IsPresent(const NetPlayerInfo& info) { return !info.HasFlag(NetPlayerInfo::kFlagGone); }

}  // namespace

NetSessionState_Lobby::NetSessionState_Lobby(NetSessionManager& manager)
    : NetSessionStateBase("In Lobby"), manager_(manager), events_(this, &NetSessionState_Lobby::OnEvent) {}

NetSessionState_Lobby::~NetSessionState_Lobby() = default;

LobbyCountdownFacts NetSessionState_Lobby::Facts() const {
  const NetSessionParams& params = manager_.GetSessionParams();
  LobbyCountdownFacts facts;
  facts.now = manager_.GetSessionTime();
  facts.countdownTime = params.countdownTime;
  facts.startupReason = params.lobbyStartupReason;
  facts.full = params.IsFull();
  facts.minimumReached = params.HasMinimum();
  facts.privateMatch = params.IsSet(NetSessionManager::kFlagPrivate);
  facts.mapVote = params.IsSet(NetSessionManager::kFlagMapVote);
  NetPlayerInfo::VisitAll([&facts](NetPlayerInfo& info) {
    // Players marked gone can still be in the list; they count as neither present nor ready.
    if (!IsPresent(info)) return;
    ++facts.present;
    const bool hasCharacter = info.m_dsData.m_netPlayerCharacterObjectID >= 0;
    // A player without a character is never ready. One already past the lobby, for instance
    // loading the level in state 7, counts as ready without the flag.
    if (hasCharacter && (info.HasFlag(NetPlayerInfo::kFlagReady) || info.GetSessionState() > NetSessionManager::kStateLobby)) {
      ++facts.ready;
    }
  });
  return facts;
}

void NetSessionState_Lobby::Apply(const LobbyCountdownChange& change) {
  switch (change.kind) {
    case LobbyCountdownChange::kStart:
      manager_.SetStartupReason(change.reason);
      manager_.SetCountdown(change.time, true);
      break;
    case LobbyCountdownChange::kShorten:
      // The startup reason stays as it was; only the end time moves, again as an absolute session
      // time.
      manager_.SetCountdown(change.time, true);
      break;
    case LobbyCountdownChange::kCancel:
      manager_.SetStartupReason(kStartupNone);
      manager_.ClearCountdown();
      break;
    case LobbyCountdownChange::kNone:
      break;
  }
}

void NetSessionState_Lobby::Enter(uint16_t previous, uint16_t /*current*/) {
  warned_ = false;
  // The data is the plain value 1 cast to a pointer, not an object to dereference.
  if (previous == NetSessionManagerBase::kStateJoining) manager_.RaiseEvent(dtp::kSessionJoined, reinterpret_cast<void*>(1));
  NetMatchServices& services = GetNetMatchServices();
  services.CountProfileEvent(MatchProfileEvent::kLobbyEntered);
  SetLocalPlayerFlag(kPhaseInLobby, true);
  SetLocalPlayerFlag(kPhaseReady, false);
  if (services.GetTrackerState() != TrackerState::kMainMenu) GetNetShellServices().ReturnToMainMenu(kReturnToLobbyReason, 0);
  manager_.Subscribe(kEventMask, &events_);
}

void NetSessionState_Lobby::OnEvent(dtp::SessionEvent event, void* /*data*/) {
  if (!NetManagerBase::IsHost()) return;
  if ((event & (dtp::kSessionPlayerJoined | dtp::kSessionPlayerLeft | dtp::kSessionPlayerFlagsChanged)) != 0) ReadyCheck();
  // Votes are counted afresh from the player infos, so after a migration the new host needs no
  // tally from the old one.
  if ((event & (dtp::kSessionPlayerInfoChanged | dtp::kSessionMigrationFinished)) != 0) MapVote(false);
}

void NetSessionState_Lobby::ReadyCheck() { Apply(DecideReadyCheck(Facts(), GetNetMatchServices().GetLobbyTimes())); }

void NetSessionState_Lobby::StartPrivateMatch() {
  if (!NetManagerBase::IsHost() || !manager_.GetSessionParams().IsSet(NetSessionManager::kFlagPrivate)) return;
  Apply(DecideStart(Facts(), kStartupPrivateMatch, GetNetMatchServices().GetLobbyTimes()));
}

void NetSessionState_Lobby::MapVote(bool forced) {
  const NetSessionParams& params = manager_.GetSessionParams();
  // Once a current map is set the vote is over, so the repeated calls from Update and OnEvent do
  // nothing more.
  if (!params.IsSet(NetSessionManager::kFlagMapVote) || params.HasMap(kMapCurrent)) return;
  MapVoteCount count;
  count.maximumPlayers = params.maximumPlayers;
  count.forced = forced;
  NetPlayerInfo::VisitAll([&count](NetPlayerInfo& info) {
    if (!IsPresent(info) || !info.HasVoted()) return;
    // Choices 0 and 1 stand for candidates 2 and 3; players who have not voted are left out.
    if (info.GetVoteChoice() == 0) ++count.forCandidate2;
    if (info.GetVoteChoice() == 1) ++count.forCandidate3;
  });
  const uint32_t winner = DecideMapVote(count, GlobalRandom());
  // A winner of 0 means no decision yet, and the vote stays open.
  if (winner != 0) manager_.ChooseMapCandidate(winner);
}

void NetSessionState_Lobby::Update() {
  const bool host = NetManagerBase::IsHost();
  const LobbyTimes times = GetNetMatchServices().GetLobbyTimes();
  if (host) Apply(DecideAutomaticCountdown(Facts(), times));
  const NetSessionParams& params = manager_.GetSessionParams();
  if (params.countdownTime == 0) {
    lobbyDeadline_.Reset();
  } else {
    // Set again on each update, so a countdown that was moved or shortened takes effect at once,
    // on clients too.
    lobbyDeadline_.Set(params.countdownTime);
  }
  if (!lobbyDeadline_.IsSet()) return;
  // A station that came in while the host plays waits for the host's restart time, which
  // the countdown carries; the vote is the lobby's that follows the level's end.
  const uint16_t hostState = params.hostState;
  if (hostState > NetSessionManager::kStateLobby && hostState != NetSessionManager::kStateEndLevel) return;
  const uint64_t now = lobbyDeadline_.GetTime();
  // The times are unsigned: with a deadline of 5000 and now at 6000 a plain subtraction would wrap
  // to a huge value, so the result is held at 0.
  const uint64_t remaining = lobbyDeadline_.GetValue() > now ? lobbyDeadline_.GetValue() - now : 0;
  if (remaining < LobbyMilliseconds(times.voteCloseThreshold) && params.IsSet(NetSessionManager::kFlagMapVote)) {
    // The vote deadline is set in one update and tested from the next one on. When it has passed,
    // the host forces a result.
    if (voteDeadline_.IsSet() && voteDeadline_.HasElapsed()) {
      if (host) MapVote(true);
    } else if (!voteDeadline_.IsSet()) {
      const uint64_t reasonStart = LobbyMilliseconds(StartSeconds(params.lobbyStartupReason, times, false));
      // Closes the vote when the start time of the countdown's reason is all that remains. With
      // 20000 ms remaining and a reasonStart of 15000 it closes 5000 ms from now; with 12000
      // remaining it closes immediately.
      voteDeadline_.Set(now + (remaining > reasonStart ? remaining - reasonStart : 0));
    }
  }
  if (remaining < LobbyMilliseconds(times.warningThreshold)) warned_ = true;
  if (!lobbyDeadline_.HasElapsed() || !host) return;
  // A private match may start below the minimum. Another lobby stays here, and the test repeats on
  // later updates for as long as the countdown stands.
  if (params.IsSet(NetSessionManager::kFlagPrivate) || params.HasMinimum()) {
    lobbyDeadline_.Reset();
    manager_.RequestNextStep(NetSessionManager::kStateLobby);
  }
}

bool NetSessionState_Lobby::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  // Comes first so that no event raised by the changes below can reach ReadyCheck and start a new
  // countdown during the exit.
  manager_.Unsubscribe(&events_);
  voteDeadline_.Reset();
  lobbyDeadline_.Reset();
  manager_.ClearCountdown();
  manager_.SetStartupReason(kStartupNone);
  SetLocalPlayerFlag(kPhaseInLobby, false);
  SetLocalPlayerFlag(kPhaseReady, false);
  return true;
}

}  // namespace zyn
