// The point tracker over one host: the leading team and player (ties give none), the score
// limit (a target of 0 is reached at once), the end-of-round rewards with their bonuses and
// saturating conversions, the score record of a team round, and a round of one team.

#include "game/net/rules/GameRulePointTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/game/net/rules/RulesTestWorld.h"

namespace rules_test {
namespace {

using zyn::GameRulePointTracker;
using zyn::GameRulesManager;
using zyn::MatchRound;
using zyn::RoundEndReason;
using Reward = ScriptedRoster::Reward;

// The tests share one manager and its own point tracker. Settings go into `sub` and `g_rulesData`,
// scores into `roster`, and the outcome is read back from `roster.credits` and the net rules
// object.
class GameRulePointTrackerTest : public ::testing::Test, public RulesTestWorld {
 protected:
  GameRulePointTracker& Tracker() { return manager.PointTracker(); }
  // The four bonuses are chosen so that a reward shows which of them went into it: 160 before the
  // multiplier can only be 10 points + winner 100 + shutout 50. Salvage uses its own factor and
  // minimum, so a mix-up with experience shows too.
  void Bonuses() {
    sub.winnerBonus = 100;
    sub.loserBonus = 10;
    sub.noDeathsBonus = 5;
    sub.shutoutBonus = 50;
    sub.experienceMultiplier = 2.0f;
    sub.salvageMultiplier = 0.5f;
    sub.minimumExperience = 1;
    sub.minimumSalvage = 3;
    sub.roundInfoFactor = 1000;
  }
};

// Leadership is decided by points over target, and a shared best ratio gives no leader: 0 for
// teams, a null handle for players.
TEST_F(GameRulePointTrackerTest, TheLeaderIsTheStrictlyBestTeamOrPlayer) {
  UseTwoTeams(10);
  Apply();
  roster.Add(kTeamA, 4);
  roster.Add(kTeamA, 1);
  roster.Add(kTeamB, 5);
  EXPECT_EQ(Tracker().GetLeadingTeam(), 0u) << "5 of 10 each: a tie";
  // One more point lifts team A to 4 + 2 = 6 of 10, a ratio of 0.6 against team B's 0.5, which
  // breaks the tie.
  roster.players[1].points = 2;
  EXPECT_EQ(Tracker().GetLeadingTeam(), kTeamA);
  EXPECT_EQ(Tracker().GetLeadingPlayer(), Corvane::DOHandle()) << "team mode has no leading player";
  const std::vector<GameRulePointTracker::TeamScore> teams = Tracker().TeamStandings();
  ASSERT_EQ(teams.size(), 2u);
  EXPECT_EQ(teams[0].alliance, kTeamA);
  EXPECT_EQ(teams[0].points, 6);
  EXPECT_EQ(teams[0].target, 10);
  EXPECT_FLOAT_EQ(teams[0].ratio, 0.6f);
  EXPECT_EQ(teams[1].teamIndex, 1);

  // No Apply() follows, so the tracker must read the scoring mode from the record at each query.
  // The players now stand at 4, 2 and 5 points, which leaves the third alone in front.
  sub.scoringMode = zyn::RulesSubRecord::kScorePlayers;
  EXPECT_EQ(Tracker().GetLeadingTeam(), 0u) << "player mode has no leading team";
  EXPECT_EQ(Tracker().GetLeadingPlayer(), roster.players[2].info);
  EXPECT_TRUE(Tracker().IsPlayerLevelWithLeader(roster.players[2].info));
  // With 5, 2 and 5 points there is no single leader, yet both of the best are level with the
  // lead. IsPlayerLevelWithLeader therefore cannot be replaced by a comparison with
  // GetLeadingPlayer.
  roster.players[0].points = 5;
  EXPECT_EQ(Tracker().GetLeadingPlayer(), Corvane::DOHandle()) << "the best two are level";
  EXPECT_TRUE(Tracker().IsPlayerLevelWithLeader(roster.players[0].info));
  EXPECT_FALSE(Tracker().IsPlayerLevelWithLeader(roster.players[1].info));
}

TEST_F(GameRulePointTrackerTest, TargetsComeFromTheOptionOrTheTeamsFilledSlots) {
  UseTwoTeams(25);
  // Team B's entry stops taking its target from the option's 25 and takes the filled slots of the
  // team its parameter names, here itself, which gives 4. Team A's entry keeps the option.
  g_rulesData.teams[1].targetKind = zyn::RulesTeamEntry::kTargetFilledSlots;
  g_rulesData.teams[1].targetParameter = kTeamB;
  net.Params().teams[1].filled = 4;
  Apply();
  EXPECT_EQ(Tracker().GetTeamPointsTarget(kTeamA), 25);
  EXPECT_EQ(Tracker().GetTeamPointsTarget(kTeamB), 4);
  EXPECT_EQ(Tracker().GetTeamPointsTarget(4), 0) << "no entry";
  EXPECT_EQ(Tracker().GetTeamPointsTarget(13), 0) << "past the table";
  // Moving the first entry to id 13 leaves team A without an entry, so its target falls from 25 to
  // 0. Id 13 is the first one outside the table and must not be written to it.
  g_rulesData.teams[0].teamId = 13;
  Apply();
  EXPECT_EQ(Tracker().GetTeamPointsTarget(kTeamA), 0) << "an entry past the table is ignored";
}

TEST_F(GameRulePointTrackerTest, EqualRatiosAtTheLimitEndTheRoundForNoTeam) {
  // A target of 0 counts as reached, so both teams are at the limit with 2 points each and neither
  // ratio is the better one.
  UseTwoTeams(0);
  Apply();
  roster.Add(kTeamA, 2);
  roster.Add(kTeamB, 2);
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  // The limit is looked at only after a notice that scores changed. Two updates are then given,
  // where a direct request to end the round needs one in the tests below.
  manager.OnPlayerStatsChanged(*Info(1, kTeamA), zyn::StatsBatchNotice{false, 0, 2});
  manager.Update();
  manager.Update();
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kEnded);
  EXPECT_EQ(rules->GetCompletionReason(), RoundEndReason::kScoreLimit);
  EXPECT_EQ(rules->GetRoundWinners().front(), -1) << "a tie: the round goes to team 0, no team";
}

TEST_F(GameRulePointTrackerTest, ReachingTheTargetEndsTheRoundForTheLeaderOnlyWhenItsEntrySaysSo) {
  UseTwoTeams(5);
  // Team A stands at 5 of 5 and team B at 1 of 5, so team A leads and has reached its target. Only
  // its cleared flag keeps the round going.
  g_rulesData.teams[0].endsRoundOnTarget = 0;
  Apply();
  roster.Add(kTeamA, 5);
  roster.Add(kTeamB, 1);
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  const zyn::StatsBatchNotice scored{false, 1, 0};
  zyn::NetPlayerInfo& first = *Info(1, kTeamA);
  zyn::NetPlayerInfo& second = *Info(2, kTeamB);
  manager.OnPlayerStatsChanged(first, scored);
  RunFor(200);
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kRunning) << "team A's entry does not end the round";
  // Setting the flag does not end the round by itself, although team A is still at its target:
  // another score notice has to arrive first.
  g_rulesData.teams[0].endsRoundOnTarget = 1;
  RunFor(200);
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kRunning) << "tested only when the scores change";
  manager.OnPlayerStatsChanged(second, zyn::StatsBatchNotice{true, 0, 0, 50});
  RunFor(200);
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kRunning) << "experience alone changes no score";
  // The notice comes from team B's player, but the round goes to team A: a score change by anyone
  // starts the test, and the winner is the leading team, not the scorer's.
  manager.OnPlayerStatsChanged(second, scored);
  RunFor(200);
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kEnded);
  EXPECT_EQ(rules->GetRoundWinners().front(), 0) << "team A, team index 0";
}

TEST_F(GameRulePointTrackerTest, TheRoundsEndRewardsTeamsWithTheirBonusesAndKeepsTheirRatios) {
  UseTwoTeams(10);
  Bonuses();
  Apply();
  // Team points are summed and each member gets the whole team's reward, so the second player
  // earns as much as the first despite scoring nothing. His two deaths cost both of them the
  // no-deaths bonus.
  roster.Add(kTeamA, 10);        // no deaths
  roster.Add(kTeamA, 0, 2);
  roster.Add(kTeamB, 0, 1);
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  manager.EndRoundForTeam(RoundEndReason::kScoreLimit, kTeamA);
  manager.Update();
  // Team A: 10 points + winner 100 + shutout 50 (team B has 0); its deaths keep the no-deaths
  // bonus away. Team B: 0 + loser 10. Experience ×2; salvage ×0.5 + 0.5 truncated.
  EXPECT_EQ(roster.credits, (std::vector<Reward>{{1, 320, 80}, {2, 320, 80}, {3, 20, 5}}));
  ASSERT_EQ(rules->GetRoundInfoCount(), 1u);
  // Team A has 10 of 10, so 1.0 × 1000; team B has 0 of 10, so 0. The values stand in order of
  // team index, not of team id.
  EXPECT_EQ(rules->GetRoundInfoValues(0), (std::vector<float>{1000.0f, 0.0f})) << "ratio × factor by team index";
}

// In player mode the sums are per player: 4 + 100 = 104, 4 + 100 + 5 = 109 and 1 + 10 = 11.
// Doubled they give 208, 218 and 22; halved and rounded, 52, 55 and 6.
TEST_F(GameRulePointTrackerTest, PlayersAreRewardedByTheirOwnStanding) {
  UseTwoTeams(10);
  Bonuses();
  sub.scoringMode = zyn::RulesSubRecord::kScorePlayers;
  Apply();
  roster.Add(kTeamA, 4, 1);
  roster.Add(kTeamB, 4);
  roster.Add(kTeamB, 1, 3);
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  // The null handle says that no single player won, which fits two players level at 4 points. The
  // rewards still treat both as winners.
  manager.EndRoundForPlayer(RoundEndReason::kScoreLimit, Corvane::DOHandle());
  manager.Update();
  // Both leaders share the best ratio: winners without a shutout; the no-deaths bonus for
  // the second; the third a loser.
  EXPECT_EQ(roster.credits, (std::vector<Reward>{{1, 208, 52}, {2, 218, 55}, {3, 22, 6}}));
  EXPECT_EQ(rules->GetRoundInfoCount(), 0u) << "only team rounds keep a record";
  Corvane::DOHandle winner;
  EXPECT_FALSE(rules->GetRoundWinningHandle(winner)) << "no single leader";
}

// With one team there is no opponent to be measured against. The bonuses and the 10 points are set
// up all the same, so the empty credits come from the team count alone.
TEST_F(GameRulePointTrackerTest, ARoundOfOneTeamRewardsNobody) {
  UseTwoTeams(10);
  Bonuses();
  sub.teamCount = 1;
  Apply();
  roster.Add(kTeamA, 10);
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  manager.EndRoundForTeam(RoundEndReason::kScoreLimit, kTeamA);
  manager.Update();
  EXPECT_TRUE(roster.credits.empty());
  EXPECT_EQ(rules->GetRoundInfoCount(), 0u);
}

TEST_F(GameRulePointTrackerTest, RewardsRoundHalfUpAndSaturate) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  // The lowest value also serves as the minimum in the negative overflow case. A minimum of 0
  // would raise the result to 0 and hide whether the conversion had saturated.
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t points;
    float multiplier;
    int32_t minimum;
    int32_t reward;
  };
  // Each row is points, multiplier, minimum and expected reward. 3 × 0.5 = 1.5 becomes 2 and 3 ×
  // 0.4 = 1.2 becomes 1; the minimum then lifts -5 to 0. Products outside int32 must be clamped
  // before the cast, which C++ leaves undefined for them, and a NaN gives the minimum.
  const Case cases[] = {
      {10, 1.5f, 0, 15}, {3, 0.5f, 0, 2},        {3, 0.4f, 0, 1},          {-5, 1.0f, 0, 0},
      {5, 0.0f, 7, 7},   {kMost, 1e10f, 0, kMost}, {kMost, -1e10f, kLeast, kLeast}, {5, nan, 9, 9},
      {5, std::numeric_limits<float>::infinity(), 0, kMost},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameRulePointTracker::RewardOf(c.points, c.multiplier, c.minimum), c.reward)
        << c.points << " × " << c.multiplier << " at least " << c.minimum;
}

}  // namespace
}  // namespace rules_test
