// The host's countdown, startup reason, map and team votes and session flags: each change
// is written into the session object's record so every station reads it.

#include <vector>

#include "engine/core/random/Random.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/machine/LobbyCountdown.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "game/net/session/machine/SessionVotes.h"

namespace zyn {
namespace {

/// The team vote's stored fields: the voting team of none.
constexpr int32_t kNoVotingTeam = -1;

}  // namespace

// The stored value is a session time, not a duration. A relative 5000 at session time 20000 is
// stored as 25000. Zero is never offset, even when relative, because it stands for no countdown.
void NetSessionManager::SetCountdown(uint64_t milliseconds, bool absolute) {
  if (!NetManagerBase::IsHost() || GetSessionCom() == nullptr) return;
  const uint64_t value = (!absolute && milliseconds != 0) ? milliseconds + GetSessionTime() : milliseconds;
  GetSessionParams().countdownTime = value;
  WriteSessionRecord();
}

void NetSessionManager::SetCountdownSeconds(float seconds, bool absolute) {
  SetCountdown(LobbyMilliseconds(seconds), absolute);
}

// Passed as absolute, though zero would be stored as zero either way.
void NetSessionManager::ClearCountdown() { SetCountdown(0, true); }

void NetSessionManager::SetStartupReason(uint32_t reason) {
  if (!NetManagerBase::IsHost()) return;
  GetSessionParams().lobbyStartupReason = reason;
  WriteSessionRecord();
}

// Ends the map vote by making the map at the given index the current one. Indexes outside
// kMapPrevious to kMapCandidate3 change nothing, the vote flag included.
void NetSessionManager::ChooseMapCandidate(uint32_t index) {
  if (index < kMapPrevious || index > kMapCandidate3) return;
  NetSessionParams& params = GetSessionParams();
  params.SetFlag(kFlagMapVote, false);
  // Copied before the candidate slots are emptied; the other way round, choosing a candidate would
  // make kVoteNoMap the current map.
  params.SetMap(kMapCurrent, params.GetMap(index));
  params.SetMap(kMapCandidate2, kVoteNoMap);
  params.SetMap(kMapCandidate3, kVoteNoMap);
  PublishSessionData();
}

// Opens the vote on the next map: the plan is drawn from the maps of the current mode and copied
// into the parameters. The vote flag follows the plan, so it goes off when the mode offers no map
// besides the one played.
void NetSessionManager::PrepareMapVote() {
  NetSessionParams& params = GetSessionParams();
  MatchModeEntry entry;
  GetNetMatchServices().FindMatchMode(params.gameMode, entry);
  const MapVotePlan plan = PlanMapVote(params.GetMap(kMapCurrent), entry.maps, GlobalRandom());
  params.SetMap(kMapCurrent, plan.current);
  params.SetMap(kMapPrevious, plan.previous);
  params.SetMap(kMapCandidate2, plan.candidate2);
  params.SetMap(kMapCandidate3, plan.candidate3);
  params.SetFlag(kFlagMapVote, plan.voting);
  PublishSessionData();
}

// An unchanged flag returns early, which spares a write of the session record; callers may
// therefore set the same value repeatedly.
void NetSessionManager::SetSessionFlagPublished(uint32_t bit, bool on) {
  if (!NetManagerBase::IsHost() || GetSessionParams().IsSet(bit) == on) return;
  GetSessionParams().SetFlag(bit, on);
  WriteSessionRecord();
}

// Opens a team vote for the given team. The result returns to 0, meaning undecided, and the
// players' choices are cleared so that votes from an earlier round do not count.
void NetSessionManager::RequestTeamVote(int32_t value) {
  NetSessionParams& params = GetSessionParams();
  params.SetFlag(kFlagTeamVote, true);
  params.teamVoteTeam = value;
  params.teamVoteResult = 0;
  PublishSessionData();
  NetPlayerInfo::VisitAll([](NetPlayerInfo& info) { info.SetVoteChoice(NetPlayerInfo::kNoVote); });
}

// Stores an alliance, not a team or a yes or no; ApplyTeamSwap compares it with the voting team's
// own alliance.
void NetSessionManager::SetTeamVoteResult(int32_t alliance) {
  GetSessionParams().teamVoteResult = alliance;
  PublishSessionData();
}

// Swapping is the default: without a team vote the sides change. A vote prevents it only when its
// result is the alliance the voting team already has. If that team is on alliance 1, result 1
// keeps the sides and result 2 swaps them.
void NetSessionManager::ApplyTeamSwap() {
  NetSessionParams& params = GetSessionParams();
  bool keep = false;
  if (params.IsSet(kFlagTeamVote)) {
    // Must be read before the voting team and the result are reset below.
    keep = params.teamVoteResult == params.TeamToAlliance(params.teamVoteTeam);
    params.SetFlag(kFlagTeamVote, false);
    params.teamVoteTeam = kNoVotingTeam;
    params.teamVoteResult = 0;
    NetPlayerInfo::VisitAll([](NetPlayerInfo& info) { info.SetVoteChoice(NetPlayerInfo::kNoVote); });
  }
  if (!keep && strategy_ != nullptr) strategy_->SwapTeams();
  PublishSessionData();
}

// Gives the mode's special role to one random player of the alliance that has it. Modes unknown to
// the match services, or with a special role alliance of 0, have no such role.
void NetSessionManager::AssignRandomRole() {
  if (!NetManagerBase::IsHost()) return;
  MatchModeEntry entry;
  if (!GetNetMatchServices().FindMatchMode(GetSessionParams().gameMode, entry) || entry.specialRoleAlliance == 0) return;
  std::vector<NetPlayerInfo*> candidates;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& info) {
    if (!info.HasFlag(NetPlayerInfo::kFlagGone) && info.GetAlliance() == entry.specialRoleAlliance) candidates.push_back(&info);
  });
  // Leaves before the draw, since an empty list has no index to pick.
  if (candidates.empty()) return;
  NetPlayerInfo* chosen = candidates[RandomBelow(static_cast<uint32_t>(candidates.size()))];
  chosen->SetFlag(NetPlayerInfo::kFlagQueen, true);
}

}  // namespace zyn
