#pragma once
// The point tracker rule: scores a round by points, per team or per player, ends the round
// when the leader reaches its target, rewards the players at the round's end and keeps one
// score record per team-scored round in the replicated rules. A player's points are her
// contribution to the team score; the rule only reads them.
//
//   tracker.Init(settings);                    // SetRules
//   uint32_t leader = tracker.GetLeadingTeam();  // 0: none (or a tie)

#include <cstdint>
#include <vector>

#include "game/net/rules/GameRule.h"
#include "game/net/rules/GameRulesManager.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

struct MatchPlayer;
struct RulesSubRecord;
struct RulesTeamEntry;

class GameRulePointTracker final : public GameRule {
 public:
  /// A team's standing of the round.
  struct TeamScore {
    uint32_t alliance = 0;
    int32_t teamIndex = -1;
    int32_t points = 0;
    int32_t target = 0;
    float ratio = 0.0f;
    int32_t deaths = 0;
    uint32_t hudWord = 0;
  };
  /// A player's standing of the round.
  struct PlayerStanding {
    Corvane::DOHandle info{};
    uint32_t networkId = 0;
    uint32_t alliance = 0;
    int32_t points = 0;
    int32_t target = 0;
    float ratio = 0.0f;
    int32_t deaths = 0;
  };

  void Init(const GameRulesComponent& settings) override;
  void Update() override;
  void OnRoundStart() override;
  void OnRoundEnd() override;
  void OnPlayerStatsChanged(NetPlayerInfo& player, const StatsBatchNotice& batch) override;

  /// The team's points target: 0 for ids of 13 and more, without an entry or without the
  /// replicated rules.
  int32_t GetTeamPointsTarget(uint32_t teamId) const;
  /// Team scoring: the alliance with the strictly best ratio (0 for a tie or in player mode).
  uint32_t GetLeadingTeam() const;
  /// Player scoring: the leader's information (0 when the best two have equal points).
  Corvane::DOHandle GetLeadingPlayer() const;
  bool IsPlayerLevelWithLeader(Corvane::DOHandle player) const;
  uint32_t GetScoringMode() const;
  /// Host, two standings or more: the telemetry of the round's result for the winner.
  void RecordRoundResult(uint32_t winner) const;
  /// The standings, best ratio first.
  std::vector<TeamScore> TeamStandings() const;
  std::vector<PlayerStanding> PlayerStandings() const;

  /// Rewards of reward points: r × multiplier + 0.5 truncated, saturating, at least the minimum.
  static int32_t RewardOf(int32_t points, float multiplier, int32_t minimum);

 private:
  void CheckScoreLimit();
  /// Experience and salvage of reward points, committed to the player's statistics.
  void Credit(const MatchPlayer& player, int32_t points) const;
  void RecordRoundInfo(const std::vector<TeamScore>& teams) const;

  bool scoresChanged_ = false;
  const RulesSubRecord* settings_ = nullptr;
  const RulesTeamEntry* teams_[GameRulesManager::kMostTeams] = {};
};

}  // namespace zyn
