// The round cycle of the game-rules manager: the host's requests of the next state, the
// entry work of each state, the round's start and end, the match's result and the choice of
// the next rules object.

#include <algorithm>
#include <vector>

#include "engine/core/random/Random.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/rules/NetGameRules.h"
#include "game/net/rules/NetGameRulesManager.h"
#include "game/net/rules/RulesGameFlow.h"
#include "game/net/rules/RulesSession.h"
#include "net/objects/DOIterator.h"

namespace zyn {
namespace {

// Player information flags of the intro reset: started, and its follower cleared with it.
constexpr uint32_t kFlagIntroResetStarted = 2;
constexpr uint32_t kFlagIntroResetFollower = 3;

template <class Visit>
void ForEachPlayerInfo(Visit visit) {
  // The class is compared for equality before the cast, because the iterator also walks other
  // kinds of replicated objects.
  const uint32_t classId = NetPlayerInfo::StaticClassId();
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance())
    if (it.GetCurrentHandle().GetClassId() == classId) visit(*static_cast<NetPlayerInfo*>(it.GetCurrent()));
}

// Zero without session parameters; callers have to handle having no teams.
uint32_t SessionTeamCount() {
  const NetSessionParams* params = RulesSessionParams();
  return params != nullptr ? params->teamCount : 0;
}

}  // namespace

// Works in three steps: settle which state is wanted, enter it if it differs, then do the work of
// the state now in force. A state requested during that last step is entered on the next update.
void NetGameRulesManager::Update() {
  if (NetManagerBase::IsOffline()) return;
  const uint16_t session = RulesSessionState();
  if (session != kRulesSessionInGame && session != kRulesSessionEndOfRound && session != kRulesSessionEndOfLevel) return;
  if (NetGameRules* rules = Rules()) {
    // A station that is not the settled master takes the replicated state as its request. The
    // master leaves idle by itself once the session is in game, which starts the cycle.
    if (!rules->IsSettledMaster()) requestedState_ = static_cast<uint32_t>(rules->GetNextState());
    else if (roundState_ == MatchRound::kIdle && session == kRulesSessionInGame) RequestState(MatchRound::kPreRound);
  }
  if (requestedState_ != roundState_) ChangeState();
  switch (roundState_) {
    case MatchRound::kPreRound:
      RequestAfter(kPreRoundSeconds, MatchRound::kSynchronised);
      break;
    case MatchRound::kSynchronised:
      // With level logic in charge no countdown runs here, and the running state has to be
      // requested from elsewhere.
      if (countdownByLevelLogic_) break;
      // Armed through ArmRoundTimer rather than directly, so that the waiting players receive the
      // same deadline.
      if (!roundTimer_.IsSet()) ArmRoundTimer(kCountdownMs);
      if (RulesSessionTime() >= roundTimer_.GetValue()) {
        roundTimer_.Reset();
        RequestState(MatchRound::kRunning);
      }
      break;
    case MatchRound::kRunning:
      ForEachRule([](GameRule& rule) { rule.Update(); });
      break;
    case MatchRound::kEnded:
      RequestAfter(static_cast<float>(pauseSeconds_), MatchRound::kNext);
      break;
    case MatchRound::kNext:
      // The cycle rests here until the session has left the game state. Going idle earlier would
      // let the next update start a new pre-round at once.
      if (session == kRulesSessionEndOfRound || session == kRulesSessionEndOfLevel) RequestState(MatchRound::kIdle);
      break;
    default:
      break;
  }
}

// Ignored except on the host. The request is only noted and replicated here; ChangeState does the
// entry work at a later update, so callers can still be in the middle of the current state's work.
void NetGameRulesManager::RequestState(uint32_t state) {
  if (!IsHost()) return;
  requestedState_ = state;
  NetGameRules* rules = Rules();
  if (rules != nullptr && rules->IsSettledMaster()) rules->SetNextState(static_cast<int8_t>(state));
}

// Meant to be called on every update: the first call sets the deadline and a later one makes the
// request. With 2.9 seconds at session time 10000 the deadline is 12900, and the first call at or
// after it requests the state. It relies on ChangeState having cleared the timer of the previous
// state.
void NetGameRulesManager::RequestAfter(float seconds, uint32_t state) {
  if (!IsHost()) return;
  if (!roundTimer_.IsSet()) {
    roundTimer_.Set(RulesSessionTime() + static_cast<uint64_t>(seconds * kFloatMsPerSecond));
    return;
  }
  if (RulesSessionTime() < roundTimer_.GetValue()) return;
  roundTimer_.Reset();
  RequestState(state);
}

void NetGameRulesManager::ArmRoundTimer(uint64_t milliseconds) {
  roundTimer_.Set(RulesSessionTime() + milliseconds);
  const uint64_t deadline = roundTimer_.GetValue();
  // Only players whose intro reset has started get the deadline; StartRound clears it for the same
  // players.
  ForEachPlayerInfo([&](NetPlayerInfo& info) {
    if (info.HasFlag(kFlagIntroResetStarted)) info.SetCountdownTime(deadline);
  });
}

void NetGameRulesManager::SetTimedGameplayEnd(uint64_t milliseconds) {
  NetGameRules* rules = Rules();
  if (IsHost() && rules != nullptr) rules->SetEndTimedGameplay(RulesSessionTime() + milliseconds);
  // The rules on this station are told directly; duplicas tell theirs when the replicated times
  // arrive.
  OnTimesChanged();
}

// The timer is cleared first, so a deadline from the old state cannot cut the new one short. The
// current state is replaced last, because EndRound tests it to learn whether a round was really
// running.
void NetGameRulesManager::ChangeState() {
  roundTimer_.Reset();
  switch (requestedState_) {
    case MatchRound::kPreRound:
      GetRulesGameFlow().LockGameplayInput(true);
      break;
    case MatchRound::kSynchronised:
      SendEvent("OnEverybodySynced");
      break;
    case MatchRound::kRunning:
      StartRound();
      break;
    case MatchRound::kTeamRestart:
      if (IsHost()) GetRulesGameFlow().ResetIntros();
      rulesChanged_ = true;
      break;
    case MatchRound::kEnded:
      EndRound();
      break;
    case MatchRound::kNext:
      NextRules();
      break;
    default:
      break;
  }
  roundState_ = requestedState_;
}

// Readies the players and the replicated results on the host, then starts the rules on every
// station. The session events are subscribed here until RoundEnded.
void NetGameRulesManager::StartRound() {
  GetRulesGameFlow().LockGameplayInput(false);
  NetGameRules* rules = Rules();
  if (IsHost()) {
    ForEachPlayerInfo([](NetPlayerInfo& info) {
      if (!info.HasFlag(kFlagIntroResetStarted)) return;
      info.SetFlag(kFlagIntroResetStarted, false);
      info.SetFlag(kFlagIntroResetFollower, false);
      info.SetCountdownTime(0);
    });
    if (rules != nullptr) {
      // A round count of 0 marks a new match. The last match's winners are kept until this point,
      // so its result can still be queried between matches.
      if (rules->GetCurrentRound() == 0) {
        rules->SetHasMatchEnded(false);
        rules->ClearRoundWinners();
      }
      // A zero handle means no winning player, so the previous round's winner does not carry over.
      rules->SetRoundWinningHandle(Corvane::DOHandle());
    }
  }
  ForEachRule([](GameRule& rule) { rule.OnRoundStart(); });
  if (IsHost() && rules != nullptr) rules->SetStartTime(RulesSessionTime());
  if (NetSessionManagerBase* sessions = RulesSessionManager())
    sessions->Subscribe(dtp::kSessionPlayerJoined | dtp::kSessionPlayerLeft, &sessionCallback_);
  SendEvent("OnRoundStart");
  ForEachRule([](GameRule& rule) { rule.RefreshHud(); });
  ShowRulesOnHud();
}

// The end time is written before the rules' end work, so on the host they can already read it
// there.
void NetGameRulesManager::RoundEnded() {
  NetGameRules* rules = Rules();
  if (IsHost() && rules != nullptr) rules->SetEndTime(RulesSessionTime());
  ForEachRule([](GameRule& rule) { rule.OnRoundEnd(); });
  if (NetSessionManagerBase* sessions = RulesSessionManager()) sessions->Unsubscribe(&sessionCallback_);
  SendEvent("OnRoundEnd");
}

// The rules' finishing work runs only when leaving a running round. The host then counts the round
// and decides the match; other stations just mark their rules for applying again.
void NetGameRulesManager::EndRound() {
  if (roundState_ == MatchRound::kRunning) {
    ForEachRule([](GameRule& rule) { rule.OnRoundFinishing(); });
    RoundEnded();
  }
  NetGameRules* rules = Rules();
  if (!IsHost() || rules == nullptr) {
    rulesChanged_ = true;
    return;
  }
  // Raised before IsMatchOver, which reads the count as rounds played, including this one.
  rules->SetCurrentRound(static_cast<uint8_t>(rules->GetCurrentRound() + 1));
  int32_t winner = -1;
  if (IsMatchOver(winner)) {
    rules->SetHasMatchEnded(true);
    // The match winner is an extra entry after the last round's, -1 for a draw. GetLastRoundWinner
    // looks one entry further back once the match has ended, so the flag and this entry belong
    // together.
    rules->AddRoundWinner(winner);
  } else if (lastRoundTeamVote_ && roundCount_ == rules->GetCurrentRound() + 1u) {
    // Reached with exactly one round left, for example two rounds played out of three.
    PickVotingTeam();
  }
}

// Adds up each team's ratios over the recorded rounds and asks for a vote by the team with the
// highest sum. Records of {0.5, 1.0} and {0.5, 0.25} give sums of 1.0 and 1.25, so team 1 is
// picked.
void NetGameRulesManager::PickVotingTeam() {
  NetGameRules* rules = Rules();
  const uint32_t teams = SessionTeamCount();
  if (rules == nullptr || teams == 0) return;
  std::vector<float> sums(teams, 0.0f);
  for (uint32_t round = 0; round < rules->GetRoundInfoCount(); ++round) {
    const std::vector<float> ratios = rules->GetRoundInfoValues(round);
    // A short record counts for the teams it holds.
    for (size_t team = 0; team < ratios.size() && team < sums.size(); ++team) sums[team] += ratios[team];
  }
  int32_t pick = -1;
  float best = 0.0f;
  bool tied = false;
  for (uint32_t team = 0; team < teams; ++team) {
    // The first team is taken whatever its sum, so there is a pick even when the sums are all
    // zero. A higher sum also cancels a tie found among lower ones.
    if (pick < 0 || sums[team] > best) {
      pick = static_cast<int32_t>(team);
      best = sums[team];
      tied = false;
    } else if (sums[team] == best) {
      tied = true;
    }
  }
  if (tied) pick = static_cast<int32_t>(RandomIntInRange(0, teams - 1));
  GetRulesGameFlow().RequestTeamVote(pick);
}

// Expects the finished round to be counted and its winner listed already. The winner stays -1 for
// a draw, for an undecided match or without a rules object.
bool NetGameRulesManager::IsMatchOver(int32_t& winner) const {
  winner = -1;
  NetGameRules* rules = Rules();
  if (rules == nullptr) return true;
  const uint32_t played = rules->GetCurrentRound();
  // Clamped at zero, because the subtraction is unsigned and more rounds may have been played than
  // the rules now allow.
  const uint32_t left = roundCount_ > played ? roundCount_ - played : 0;
  const uint8_t reason = rules->GetCompletionReason();
  if (reason == RoundEndReason::kForfeit) {
    rules->GetLastRoundWinner(winner);
    return true;
  }
  // Rounds won per team; entries that name no team of the session count for nobody.
  const uint32_t teams = SessionTeamCount();
  std::vector<uint32_t> wins(teams, 0);
  const std::vector<int32_t>& winners = rules->GetRoundWinners();
  for (int32_t entry : winners)
    if (entry >= 0 && static_cast<uint32_t>(entry) < teams) ++wins[static_cast<size_t>(entry)];
  std::vector<uint32_t> order(teams);
  for (uint32_t i = 0; i < teams; ++i) order[i] = i;
  // Orders the team indices by wins, most first, so order[0] leads and order[1] is the runner-up.
  // Being stable, it puts the lower index first among equals.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return wins[a] > wins[b]; });
  if (left > 0 && reason != RoundEndReason::kNotEnoughPlayers) {
    if (roundsToWin_ == 0 || teams == 0) return false;
    const uint32_t leader = wins[order[0]];
    const bool runnerUpCanCatchUp = teams >= 2 && wins[order[1]] + left >= leader;
    // The match goes on while the leader lacks the wins and can still be caught. With three to win
    // out of five, 2 to 0 after four rounds ends it: the runner-up could reach only 1.
    if (leader < roundsToWin_ && (teams == 1 || runnerUpCanCatchUp)) return false;
    winner = static_cast<int32_t>(order[0]);
    return true;
  }
  // With the rounds used up or too few players, a winner needs at least one win and a clear lead;
  // 1 to 1 is a draw.
  if (teams == 0 || wins[order[0]] == 0 || (teams >= 2 && wins[order[1]] == wins[order[0]])) return true;
  winner = static_cast<int32_t>(order[0]);
  return true;
}

// An alliance of 0 stands for the leading team when points are tracked. Reason and winner are
// written before the state is requested, because EndRound judges the match from them.
void NetGameRulesManager::EndRoundForTeam(uint8_t reason, uint32_t alliance) {
  NetGameRules* rules = Rules();
  if (IsHost() && rules != nullptr) rules->SetCompletionReason(reason);
  if (alliance == 0 && pointTracking_) alliance = pointTracker_.GetLeadingTeam();
  if (pointTracking_) pointTracker_.RecordRoundResult(alliance);
  if (IsHost() && rules != nullptr) rules->AddRoundWinner(RulesTeamOf(alliance));
  RequestState(MatchRound::kEnded);
}

// The winner is kept as a handle, while the team list gets -1 so that it still grows by one entry
// per round. A zero handle stands for the leading player when points are tracked.
void NetGameRulesManager::EndRoundForPlayer(uint8_t reason, Corvane::DOHandle player) {
  NetGameRules* rules = Rules();
  if (IsHost() && rules != nullptr) rules->SetCompletionReason(reason);
  if (player.GetValue() == 0 && pointTracking_) player = pointTracker_.GetLeadingPlayer();
  if (pointTracking_) {
    // Stays 0 when the player is not in the standings.
    uint32_t alliance = 0;
    for (const GameRulePointTracker::PlayerStanding& standing : pointTracker_.PlayerStandings())
      if (standing.info == player) alliance = standing.alliance;
    pointTracker_.RecordRoundResult(alliance);
  }
  if (IsHost() && rules != nullptr) {
    rules->SetRoundWinningHandle(player);
    rules->AddRoundWinner(-1);
  }
  RequestState(MatchRound::kEnded);
}

void NetGameRulesManager::EndRoundByLevelLogic(uint32_t alliance) {
  EndRoundForTeam(RoundEndReason::kLevelLogic, alliance != 0 ? alliance : defaultTeam_);
}

// After a match the round count returns to 0, which makes the next StartRound clear the old
// results. Each station marks its rules for applying again, whether or not the index changed.
void NetGameRulesManager::NextRules() {
  NetGameRules* rules = Rules();
  if (IsHost() && rules != nullptr) {
    if (rules->HasMatchEnded()) {
      rules->SetCurrentRound(0);
      if (rotationMode_ == kRotateAfterMatch) ChooseNextRules();
      countdownByLevelLogic_ = false;
      GetRulesGameFlow().EndRound(true);
    } else {
      if (rotationMode_ == kRotateAfterRound) ChooseNextRules();
      GetRulesGameFlow().EndRound(false);
    }
  }
  rulesChanged_ = true;
}

void NetGameRulesManager::ChooseNextRules() {
  const uint32_t count = GetRulesGameFlow().GetRulesObjectCount();
  // Wraps to the first object after the last: with three objects, index 2 is followed by 0. An
  // empty list gives 0.
  const uint32_t next = count == 0 || rulesIndex_ + 1 >= count ? 0 : rulesIndex_ + 1;
  if (next == rulesIndex_) return;
  rulesIndex_ = next;
  // Replicated so that clients notice the new index in ApplyRulesIfChanged and load the same
  // rules.
  if (NetGameRules* rules = Rules()) rules->SetGameRulesObjectIdx(static_cast<uint8_t>(next));
  rulesChanged_ = true;
}

}  // namespace zyn
