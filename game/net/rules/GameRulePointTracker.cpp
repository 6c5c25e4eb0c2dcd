/*
 * Turns the match roster into ranked standings and acts on them twice: while a round runs and when
 * it ends. A statistics batch with a score only raises a flag; the next update lowers it, rebuilds
 * the standings and ends the round if the first of them has reached its target. At the round's end
 * the host works out bonuses from the same standings and credits each member of the roster that
 * belongs to one. Standings are not kept between calls, so each query reads the roster afresh.
 * Init comes first: it sets the settings and the team lookup, which point into the rules data and
 * do not own it.
 */
#include "game/net/rules/GameRulePointTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/net/rules/GameRulesComponent.h"
#include "game/net/rules/MatchRoster.h"
#include "game/net/rules/NetGameRules.h"
#include "game/net/rules/RulesSession.h"
#include "game/net/session/NetManagerBase.h"

namespace zyn {
namespace {

// A target of 0 or less gives ratio 0 instead of a division by zero; 30 points of 60 give 0.5.
float RatioOf(int32_t points, int32_t target) {
  return target > 0 ? static_cast<float>(points) / static_cast<float>(target) : 0.0f;
}

// The sort is stable, so equal ratios keep the order they were gathered in: ascending alliance for
// teams, roster order for players.
template <class Standing>
void SortByRatio(std::vector<Standing>& standings) {
  std::stable_sort(standings.begin(), standings.end(),
                   [](const Standing& a, const Standing& b) { return a.ratio > b.ratio; });
}

}  // namespace

// Adding 0.5 before truncation rounds positive halves up: 25 points × 0.5 is 12.5, plus 0.5 is 13.
// With a minimum of 20 the reward becomes 20.
int32_t GameRulePointTracker::RewardOf(int32_t points, float multiplier, int32_t minimum) {
  // Data gives the multiplier: a product past the 32-bit range saturates instead of wrapping.
  const double value = std::trunc(static_cast<double>(points) * multiplier + 0.5);
  int32_t reward = 0;
  // NaN is tested first because it fails both range comparisons and would reach the cast, which is
  // undefined for it. The limits are tested before the cast for the same reason.
  if (std::isnan(value)) reward = 0;
  else if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) reward = std::numeric_limits<int32_t>::max();
  else if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) reward = std::numeric_limits<int32_t>::min();
  else reward = static_cast<int32_t>(value);
  return std::max(reward, minimum);
}

void GameRulePointTracker::Init(const GameRulesComponent& settings) {
  scoresChanged_ = false;
  settings_ = settings.subRecord.Get();
  // Entries of an earlier Init must go even when the new settings have no teams, or the lookup
  // would point into the old rules data.
  std::fill(std::begin(teams_), std::end(teams_), nullptr);
  if (settings_ == nullptr || settings_->teams.Get() == nullptr) return;
  const RulesTeamEntry* entries = settings_->teams.Get();
  // The lookup is indexed by alliance number; ids past the array are skipped, and of two entries
  // with the same id the later one wins.
  for (uint32_t i = 0; i < settings_->teamCount; ++i)
    if (entries[i].teamId < GameRulesManager::kMostTeams) teams_[entries[i].teamId] = &entries[i];
}

// Without settings the mode is team scoring, so code that has passed a test for player scoring may
// rely on settings_ being set.
uint32_t GameRulePointTracker::GetScoringMode() const {
  return settings_ != nullptr ? settings_->scoringMode : RulesSubRecord::kScoreTeams;
}

// The target is worked out on each call, so it follows changes to the option or to the session's
// slots. For a filled-slots target the parameter is an alliance number, which must first be mapped
// to a session team index; a team with 4 filled slots then has a target of 4.
int32_t GameRulePointTracker::GetTeamPointsTarget(uint32_t teamId) const {
  NetGameRules* rules = NetGameRules::GetCurrent();
  if (teamId >= GameRulesManager::kMostTeams || teams_[teamId] == nullptr || rules == nullptr) return 0;
  const RulesTeamEntry& entry = *teams_[teamId];
  if (entry.targetKind == RulesTeamEntry::kTargetOption)
    return rules->GetOverrideableValue(static_cast<int32_t>(entry.targetParameter));
  if (entry.targetKind != RulesTeamEntry::kTargetFilledSlots) return 0;
  const NetSessionParams* params = RulesSessionParams();
  const int32_t team = RulesTeamOf(entry.targetParameter);
  if (params == nullptr || team < 0 || static_cast<uint32_t>(team) >= NetSessionParams::kTeamCount) return 0;
  return static_cast<int32_t>(params->teams[team].filled);
}

// Only alliances with a team entry get a standing, and they get one even without players, at 0
// points. Callers can therefore use teams_[alliance] of any standing without a null test.
std::vector<GameRulePointTracker::TeamScore> GameRulePointTracker::TeamStandings() const {
  std::vector<TeamScore> teams;
  const std::vector<MatchPlayer> players = GetMatchRoster().List();
  for (uint32_t id = 0; id < GameRulesManager::kMostTeams; ++id) {
    if (teams_[id] == nullptr) continue;
    TeamScore team;
    team.alliance = id;
    team.teamIndex = RulesTeamOf(id);
    team.hudWord = teams_[id]->hudWord;
    for (const MatchPlayer& player : players) {
      if (player.alliance != id) continue;
      team.points += player.points;
      team.deaths += player.deaths;
    }
    team.target = GetTeamPointsTarget(id);
    team.ratio = RatioOf(team.points, team.target);
    teams.push_back(team);
  }
  SortByRatio(teams);
  return teams;
}

// A player is measured against her alliance's target. Her alliance may have no entry: she is still
// listed, with target 0 and ratio 0.
std::vector<GameRulePointTracker::PlayerStanding> GameRulePointTracker::PlayerStandings() const {
  std::vector<PlayerStanding> standings;
  for (const MatchPlayer& player : GetMatchRoster().List()) {
    PlayerStanding standing{player.info, player.networkId, player.alliance, player.points};
    standing.target = GetTeamPointsTarget(player.alliance);
    standing.ratio = RatioOf(player.points, standing.target);
    standing.deaths = player.deaths;
    standings.push_back(standing);
  }
  SortByRatio(standings);
  return standings;
}

uint32_t GameRulePointTracker::GetLeadingTeam() const {
  if (GetScoringMode() != RulesSubRecord::kScoreTeams) return 0;
  const std::vector<TeamScore> teams = TeamStandings();
  // The list is sorted, so the second ratio can at most equal the first; equality is a tie, and so
  // is a round where nobody has scored.
  if (teams.empty() || (teams.size() >= 2 && teams[1].ratio >= teams[0].ratio)) return 0;
  return teams[0].alliance;
}

Corvane::DOHandle GameRulePointTracker::GetLeadingPlayer() const {
  if (GetScoringMode() != RulesSubRecord::kScorePlayers) return {};
  const std::vector<PlayerStanding> players = PlayerStandings();
  // The order is by ratio but this test is by points: a runner-up with as many points, or with
  // more against a larger target, leaves no leader.
  if (players.empty() || (players.size() >= 2 && players[1].points >= players[0].points)) return {};
  return players[0].info;
}

// The leader counts as level with herself, and so does each player with the same points as the
// first standing. A player outside the roster is not level.
bool GameRulePointTracker::IsPlayerLevelWithLeader(Corvane::DOHandle player) const {
  if (GetScoringMode() != RulesSubRecord::kScorePlayers) return false;
  const std::vector<PlayerStanding> players = PlayerStandings();
  if (players.empty()) return false;
  for (const PlayerStanding& standing : players)
    if (standing.info == player) return standing.points == players[0].points;
  return false;
}

void GameRulePointTracker::RecordRoundResult(uint32_t /*winner*/) const {
  // The score telemetry goes out through the online seam once the online host is built.
}

void GameRulePointTracker::OnRoundStart() {
  NetGameRules* rules = NetGameRules::GetCurrent();
  // Clearing happens only in round 0, so the records of later rounds add up over the match.
  if (rules != nullptr && rules->GetCurrentRound() == 0) rules->ClearRoundInfos();
}

void GameRulePointTracker::OnPlayerStatsChanged(NetPlayerInfo&, const StatsBatchNotice& batch) {
  // Batches that carry only experience do not touch the standings and cause no check.
  if (batch.teamScore != 0 || batch.individualScore != 0) scoresChanged_ = true;
}

void GameRulePointTracker::Update() {
  if (!scoresChanged_) return;
  // The flag is lowered before the check, so a score change reported during the check is looked at
  // in the next update. Several batches between two updates cost one check.
  scoresChanged_ = false;
  CheckScoreLimit();
}

// Only the first standing is tested, the one with the best ratio. If several teams share that
// ratio, GetLeadingTeam gives 0 and the round ends without a named winner; in player mode a tie
// likewise passes an empty handle.
void GameRulePointTracker::CheckScoreLimit() {
  GameRulesManager& manager = GameRulesManager::GetInstance();
  if (GetScoringMode() == RulesSubRecord::kScoreTeams) {
    const std::vector<TeamScore> teams = TeamStandings();
    if (teams.empty()) return;
    const TeamScore& top = teams[0];
    if (top.points >= top.target && teams_[top.alliance]->endsRoundOnTarget != 0)
      manager.EndRoundForTeam(RoundEndReason::kScoreLimit, GetLeadingTeam());
    return;
  }
  const std::vector<PlayerStanding> players = PlayerStandings();
  if (players.empty()) return;
  const PlayerStanding& top = players[0];
  // Unlike a team standing, a player's alliance may be out of range or without an entry; such a
  // player never ends the round here.
  const RulesTeamEntry* entry = top.alliance < GameRulesManager::kMostTeams ? teams_[top.alliance] : nullptr;
  if (entry != nullptr && top.points >= top.target && entry->endsRoundOnTarget != 0)
    manager.EndRoundForPlayer(RoundEndReason::kScoreLimit, GetLeadingPlayer());
}

// Needs settings_ to be set; OnRoundEnd returns early without it. Experience and salvage come from
// the same points, each with its own multiplier and minimum.
void GameRulePointTracker::Credit(const MatchPlayer& player, int32_t points) const {
  GetMatchRoster().Credit(player, RewardOf(points, settings_->experienceMultiplier, settings_->minimumExperience),
                          RewardOf(points, settings_->salvageMultiplier, settings_->minimumSalvage));
}

// The ratios are placed by session team index, not by rank. Teams without a standing stay at 0,
// and standings without a valid index are left out. A ratio of 0.5 with a factor of 100 is
// recorded as 50.
void GameRulePointTracker::RecordRoundInfo(const std::vector<TeamScore>& teams) const {
  NetGameRules* rules = NetGameRules::GetCurrent();
  const NetSessionParams* params = RulesSessionParams();
  if (rules == nullptr || params == nullptr) return;
  std::vector<float> ratios(params->teamCount, 0.0f);
  for (const TeamScore& team : teams)
    if (team.teamIndex >= 0 && static_cast<size_t>(team.teamIndex) < ratios.size())
      ratios[static_cast<size_t>(team.teamIndex)] = team.ratio * static_cast<float>(settings_->roundInfoFactor);
  rules->AddRoundInfo(ratios);
}

void GameRulePointTracker::OnRoundEnd() {
  if (settings_ == nullptr || !NetManagerBase::IsHost()) return;
  const RulesSubRecord& s = *settings_;
  if (GetScoringMode() == RulesSubRecord::kScorePlayers) {
    const std::vector<PlayerStanding> players = PlayerStandings();
    if (players.size() < 2) return;
    // The best ratio is copied from a standing, so the exact float comparison below matches the
    // first player and those tied with her, and each of them gets the winner bonus.
    const float best = players[0].ratio;
    const bool shutout = players[1].points <= 0;
    const std::vector<MatchPlayer> roster = GetMatchRoster().List();
    for (const PlayerStanding& player : players) {
      // With bonuses of 25 for no deaths, 100 for winning and 50 for a shutout, a deathless winner
      // on 10 points whose runner-up has 0 is credited for 10 + 25 + 100 + 50 = 185 points.
      int32_t bonus = player.deaths == 0 ? s.noDeathsBonus : 0;
      bonus += player.ratio == best ? s.winnerBonus + (shutout ? s.shutoutBonus : 0) : s.loserBonus;
      for (const MatchPlayer& member : roster)
        if (member.info == player.info) Credit(member, player.points + bonus);
    }
    return;
  }
  const std::vector<TeamScore> teams = TeamStandings();
  if (teams.size() < 2) return;
  const float best = teams[0].ratio;
  uint32_t winners = 0;
  // Starting at the lowest integer keeps a round without losers from looking like a shutout.
  int32_t bestLoserPoints = std::numeric_limits<int32_t>::min();
  for (const TeamScore& team : teams) {
    // A best ratio of 0 makes no winner: all teams then take the loser bonus.
    if (best > 0.0f && team.ratio >= best) ++winners;
    else bestLoserPoints = std::max(bestLoserPoints, team.points);
  }
  const bool shutout = winners == 1 && bestLoserPoints == 0;
  const std::vector<MatchPlayer> roster = GetMatchRoster().List();
  for (const TeamScore& team : teams) {
    int32_t bonus = team.deaths == 0 ? s.noDeathsBonus : 0;
    const bool won = best > 0.0f && team.ratio >= best;
    bonus += won ? s.winnerBonus + (shutout ? s.shutoutBonus : 0) : s.loserBonus;
    // Each member is credited with the whole team total plus the bonus; it is not shared out among
    // them.
    for (const MatchPlayer& member : roster)
      if (member.alliance == team.alliance) Credit(member, team.points + bonus);
  }
  RecordRoundInfo(teams);
}

}  // namespace zyn
