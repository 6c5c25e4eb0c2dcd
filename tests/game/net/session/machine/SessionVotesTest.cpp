// The host's vote decisions: the map vote decides early only past half the places, once
// full or forced on the larger count, and draws ties between both candidates; the plan
// after a level draws two distinct candidates without the map played, and falls back to a
// duel with the played map or to no vote; the team vote keeps or swaps by majority and
// draws ties.

#include "game/net/session/machine/SessionVotes.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

using zyn::MapVoteCount;

TEST(SessionVotes, TheMapVoteDecidesByCountFullnessAndForce) {
  struct Case {
    MapVoteCount count;
    uint32_t expected;
  };
  const Case cases[] = {
      {{2, 0, 4, false}, 0u},  // exactly half: not yet
      {{3, 0, 4, false}, 2u},  // half plus one decides before the countdown ends
      {{0, 3, 5, false}, 3u},  // more than 2.5 of 5
      {{1, 1, 4, false}, 0u},
      {{3, 1, 4, false}, 2u},  // every place voted
      {{1, 3, 4, false}, 3u},
      {{1, 0, 4, true}, 2u},   // the vote time ran out
      {{0, 2, 8, true}, 3u},
  };
  zyn::Random random;
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::DecideMapVote(c.count, random), c.expected)
        << c.count.forCandidate2 << " to " << c.count.forCandidate3 << " of " << c.count.maximumPlayers;
  }
}

TEST(SessionVotes, AMapVoteTieIsDrawnBetweenBothCandidates) {
  zyn::Random random;
  std::set<uint32_t> winners;
  for (int i = 0; i < 64; ++i) winners.insert(zyn::DecideMapVote({2, 2, 4, false}, random));
  winners.insert(zyn::DecideMapVote({0, 0, 4, true}, random));
  EXPECT_EQ(winners, (std::set<uint32_t>{2, 3}));
}

TEST(SessionVotes, ThePlanDrawsTwoDistinctCandidatesOtherThanThePlayedMap) {
  const std::array<uint16_t, 4> maps = {10, 11, 12, 13};
  zyn::Random random;
  std::set<uint16_t> seen;
  for (int i = 0; i < 64; ++i) {
    const zyn::MapVotePlan plan = zyn::PlanMapVote(11, maps, random);
    EXPECT_TRUE(plan.voting);
    EXPECT_EQ(plan.previous, 11);
    EXPECT_EQ(plan.current, zyn::kVoteNoMap);
    EXPECT_NE(plan.candidate2, plan.candidate3);
    EXPECT_NE(plan.candidate2, 11);
    EXPECT_NE(plan.candidate3, 11);
    seen.insert(plan.candidate2);
    seen.insert(plan.candidate3);
  }
  EXPECT_EQ(seen, (std::set<uint16_t>{10, 12, 13}));
}

TEST(SessionVotes, OneOtherMapDuelsThePlayedOneAndNoneKeepsItWithoutAVote) {
  zyn::Random random;
  const std::vector<uint16_t> two = {10, 11};
  zyn::MapVotePlan plan = zyn::PlanMapVote(11, two, random);
  EXPECT_TRUE(plan.voting);
  EXPECT_EQ(plan.candidate2, 10);
  EXPECT_EQ(plan.candidate3, 11);
  const std::vector<uint16_t> only = {11};
  for (const std::vector<uint16_t>& maps : {only, std::vector<uint16_t>{}}) {
    plan = zyn::PlanMapVote(11, maps, random);
    EXPECT_FALSE(plan.voting);
    EXPECT_EQ(plan.current, 11);
    EXPECT_EQ(plan.candidate2, zyn::kVoteNoMap);
    EXPECT_EQ(plan.candidate3, zyn::kVoteNoMap);
  }
}

TEST(SessionVotes, TheTeamVoteKeepsOrSwapsByMajorityAndDrawsTies) {
  zyn::Random random;
  EXPECT_EQ(zyn::DecideTeamVote({3, 1}, random), zyn::kTeamVoteKeepAlliance);
  EXPECT_EQ(zyn::DecideTeamVote({0, 1}, random), zyn::kTeamVoteSwapAlliance);
  std::set<int32_t> ties;
  for (int i = 0; i < 64; ++i) ties.insert(zyn::DecideTeamVote({1, 1}, random));
  EXPECT_EQ(ties, (std::set<int32_t>{zyn::kTeamVoteKeepAlliance, zyn::kTeamVoteSwapAlliance}));
}

}  // namespace
