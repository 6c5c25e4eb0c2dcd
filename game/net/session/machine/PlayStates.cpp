/*
 * Drives the states around a running match: play itself, the reset of the intros, and the ends of
 * round and level. They read shared session data and request or announce changes through the
 * manager. The end of a round also holds a team vote, which the host counts on events and closes
 * when the timer runs out. The end of a level reuses that whole behaviour and adds its own session
 * flags.
 */
#include "game/net/session/machine/PlayStates.h"

#include "engine/core/random/Random.h"
#include "engine/fx/EffectsLayer.h"
#include "game/net/objects/NetGame.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetOperationApproval.h"
#include "game/net/session/machine/LocalPlayerFlags.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionFlow.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "game/net/session/machine/SessionVotes.h"

namespace zyn {
namespace {

/// The session flag of a level being loaded by late joiners.
constexpr uint32_t kFlagLevelLoading = 13;

}  // namespace

void NetSessionState_Game::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  // Switched off for the length of play; Exit switches it back on, so the two calls must stay
  // paired.
  SetNetCallApproval(false);
  SetLocalPlayerFlag(kPhaseInMatch, true);
  GetNetMatchServices().SetTrackerState(TrackerState::kPlayGame);
}

void NetSessionState_Game::Update() {
  const NetGame* game = NetGame::GetCurrent();
  // Polled on each update, so the end of the game is noticed whichever way the flag was set.
  // Without a game object the state simply stays.
  if (game != nullptr && game->m_dsInfo.m_bGameOver) manager_.RequestState(NetSessionManager::kStateGameOver, 0);
}

bool NetSessionState_Game::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  SetNetCallApproval(true);
  return true;
}

void NetSessionState_ResetIntros::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  done_ = false;
  SetLocalPlayerFlag(NetSessionFlow::kPhaseLoadRequested, true);
  // Cleared on entry, so the flag shows this visit's reset and not an earlier load; Update sets it
  // again when the reset is done.
  SetLocalPlayerFlag(NetSessionFlow::kPhaseLoaded, false);
}

void NetSessionState_ResetIntros::Update() {
  if (done_) return;
  // Limits the reset and the announcement to the first update of a visit.
  done_ = true;
  GetNetMatchServices().ResetIntros();
  SetLocalPlayerFlag(NetSessionFlow::kPhaseLoaded, true);
  // Announced only after the loaded flag is set, so that the flag is already up when the state is
  // announced.
  manager_.AnnounceState();
}

bool NetSessionState_ResetIntros::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  SetFadeChannelTarget(kFadeChannel, 0.0f, kFadeFrames);
  return true;
}

NetSessionState_EndRound::NetSessionState_EndRound(NetSessionManager& manager, const char* name)
    : NetSessionStateBase(name), manager_(manager), events_(this, &NetSessionState_EndRound::OnEvent) {}

NetSessionState_EndRound::~NetSessionState_EndRound() = default;

void NetSessionState_EndRound::Enter(uint16_t /*previous*/, uint16_t current) {
  NetMatchServices& services = GetNetMatchServices();
  services.SetTrackerState(TrackerState::kEndNetRound);
  // The end of level enters through here with its own id and updates the score itself; without
  // this test the code would read as if both did it.
  if (current == NetSessionManager::kStateEndRound) manager_.UpdateSkillScore();
  const NetSessionParams& params = manager_.GetSessionParams();
  restartTime_ = params.countdownTime;
  // Drops a deadline left from an earlier visit before deciding whether this one needs any.
  voteTimer_.Reset();
  if (params.IsSet(NetSessionManager::kFlagTeamVote) && params.teamVoteResult == 0) {
    MatchModeEntry entry;
    services.FindMatchMode(params.gameMode, entry);
    // The deadline is the timer's current time plus the mode's seconds in milliseconds: 20 seconds
    // would add 20000.
    voteTimer_.Set(voteTimer_.GetTime() + entry.voteSeconds * kMillisecondsPerSecond);
  }
  manager_.Subscribe(kEventMask, &events_);
}

// Which event arrived does not matter; each one just prompts a new count, which decides only when
// the votes are complete.
void NetSessionState_EndRound::OnEvent(dtp::SessionEvent /*event*/, void* /*data*/) { TeamVote(false); }

void NetSessionState_EndRound::TeamVote(bool forced) {
  const NetSessionParams& params = manager_.GetSessionParams();
  // Only the host decides, and a result other than 0 means the vote is already settled.
  if (!NetManagerBase::IsHost() || !params.IsSet(NetSessionManager::kFlagTeamVote) || params.teamVoteResult != 0) return;
  TeamVoteCount count;
  bool complete = true;
  const int32_t votingTeam = params.teamVoteTeam;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& info) {
    // Players who are gone or leaving are passed over, so the vote does not wait for them.
    if (info.HasFlag(NetPlayerInfo::kFlagGone) || info.GetTeamIndex() != votingTeam ||
        info.GetSessionState() >= NetSessionManager::kStateLeaving) {
      return;
    }
    // A single missing vote makes the count incomplete. A choice other than 0 or 1 counts as
    // having voted but supports neither side.
    if (!info.HasVoted()) {
      complete = false;
    } else if (info.GetVoteChoice() == 0) {
      ++count.keep;
    } else if (info.GetVoteChoice() == 1) {
      ++count.swap;
    }
  });
  // With three voters and two votes in, an event changes nothing, while the timer's forced call
  // decides on those two. If no player qualifies, the count is complete at 0 to 0.
  if (!complete && !forced) return;
  manager_.SetTeamVoteResult(DecideTeamVote(count, GlobalRandom()));
  // Stops the timer, so Update does not force a vote that is already decided.
  voteTimer_.Reset();
}

void NetSessionState_EndRound::Update() {
  // The timer can run on each station, but TeamVote returns at once on those that are not the
  // host.
  if (voteTimer_.IsSet() && voteTimer_.HasElapsed()) TeamVote(true);
}

bool NetSessionState_EndRound::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  manager_.Unsubscribe(&events_);
  return true;
}

void NetSessionState_EndLevel::Enter(uint16_t previous, uint16_t current) {
  // Sets up the vote, timer and subscription of the round's end, which the inherited methods rely
  // on.
  NetSessionState_EndRound::Enter(previous, current);
  NetSessionManager& manager = Manager();
  manager.SetSessionFlagPublished(NetSessionManager::kFlagLevelEnded, true);
  manager.UpdateSkillScore();
  // Opening the session to joins and clearing the loading flag is left to the host alone.
  if (NetManagerBase::IsHost()) {
    manager.SetJoinable(true);
    manager.SetSessionFlagPublished(kFlagLevelLoading, false);
  }
}

}  // namespace zyn
