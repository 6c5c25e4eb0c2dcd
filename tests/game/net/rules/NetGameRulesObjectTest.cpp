// The replicated rules' game side: the round winners of a match and of a free-for-all, the
// option values and their defaults, guarded setters on a duplica, the respawn queue's due
// players, the VIP wave's delay and the eliminations.

#include "game/net/rules/NetGameRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/net/rules/RulesTestWorld.h"

namespace rules_test {
namespace {

// Calls the setters, lists and queues of the replicated rules directly and reads the effect back,
// without running a frame of the manager. The world's constructor supplies the master `rules` on a
// host with two teams and the clock at 1000. From there time, role and mode change just where a
// test writes to `net`, so the order of those writes and the calls around them matters.
class NetGameRulesObjectTest : public ::testing::Test, public RulesTestWorld {};

TEST_F(NetGameRulesObjectTest, TheRoundWinnerIsTheLastEntryUntilTheMatchEndsThenTheOneBefore) {
  int32_t winner = 0;
  // Starting from 0 shows that a failed query still writes -1 to its output.
  EXPECT_FALSE(rules->GetLastRoundWinner(winner)) << "no rounds";
  EXPECT_EQ(winner, -1);
  rules->AddRoundWinner(1);
  rules->AddRoundWinner(0);
  ASSERT_TRUE(rules->GetLastRoundWinner(winner));
  EXPECT_EQ(winner, 0);
  EXPECT_FALSE(rules->GetMatchWinner(winner)) << "the match goes on";
  // Once the match has ended, the last entry stops being a round. Of {1, 0, -1}, the last round is
  // then read at index 1 and the match at index 2.
  rules->AddRoundWinner(-1);  // the match's result: nobody
  rules->SetHasMatchEnded(true);
  ASSERT_TRUE(rules->GetLastRoundWinner(winner));
  EXPECT_EQ(winner, 0) << "the second-to-last entry";
  ASSERT_TRUE(rules->GetMatchWinner(winner));
  EXPECT_EQ(winner, -1);
  net.Params().gameMode = zyn::NetGameRules::kFreeForAllMode;
  EXPECT_FALSE(rules->GetLastRoundWinner(winner)) << "a free-for-all has no team winner";
  EXPECT_EQ(winner, -1);
}

TEST_F(NetGameRulesObjectTest, OptionValuesStartAtTheirDefaultsAndAnswerZeroOutOfRange) {
  UseOptions({7, -3});
  EXPECT_EQ(rules->GetOverrideableValue(0), 7);
  EXPECT_EQ(rules->GetOverrideableValue(1), -3);
  EXPECT_EQ(rules->GetOverrideableValue(-1), 0);
  EXPECT_EQ(rules->GetOverrideableValue(2), 0);
  rules->SetOverrideableValue(1, 12);
  // The list keeps the length that UseOptions gave it; a write past the end does not grow it.
  rules->SetOverrideableValue(2, 99);  // past the end: nothing
  EXPECT_EQ(rules->GetOverrideableValue(1), 12);
  EXPECT_EQ(rules->ds_Overrides.m_overrideableValues.Elements().size(), 2u);
  EXPECT_EQ(manager.GetOverrideValue(1), 12);
  // This index has just the top bit set, so it is out of range whether taken as unsigned or as a
  // negative signed number.
  EXPECT_EQ(manager.GetOverrideValue(0x80000000u), 0);
}

TEST_F(NetGameRulesObjectTest, TheGuardedSettersChangeNothingOnADuplica) {
  auto* copy = StoredDuplica<zyn::NetGameRules>(kRulesId, 2);
  // On a duplica these calls return without an error, so a caller has to read the value back to
  // notice the refusal.
  copy->AddRoundWinner(1);
  copy->SetHasMatchEnded(true);
  copy->SetRoundWinningHandle(Corvane::DOHandle(0x55));
  EXPECT_TRUE(copy->GetRoundWinners().empty());
  EXPECT_FALSE(copy->HasMatchEnded());
  Corvane::DOHandle handle;
  EXPECT_FALSE(copy->GetRoundWinningHandle(handle));
  copy->SetCurrentRound(3);
  EXPECT_EQ(copy->GetCurrentRound(), 3u) << "a plain setter changes the local copy";
}

TEST_F(NetGameRulesObjectTest, DuePlayersLeaveTheQueueInTurn) {
  const Corvane::DOHandle first(0x3001), second(0x3002);
  // With the clock at 1000 the first player is due at 1500 and the second at 1200. The later due
  // time stands first in the queue and must not block the one behind it.
  rules->QueueRespawn(first, 500);
  rules->QueueRespawn(second, 200);
  EXPECT_TRUE(rules->IsRespawnQueued(first));
  Corvane::DOHandle due;
  EXPECT_FALSE(rules->PopDueRespawn(due)) << "nobody is due yet";
  // The clock is now exactly 1200; a player is due at that very millisecond, not one later.
  net.now += 200;
  ASSERT_TRUE(rules->PopDueRespawn(due));
  EXPECT_EQ(due, second);
  EXPECT_FALSE(rules->PopDueRespawn(due));
  net.now += 300;
  ASSERT_TRUE(rules->PopDueRespawn(due));
  EXPECT_EQ(due, first);
  EXPECT_FALSE(rules->IsRespawnQueued(first));
  net.SetClient();
  // The queue is empty by now and the delay is zero, so the client role alone can explain why
  // nobody is queued.
  rules->QueueRespawn(first, 0);
  EXPECT_FALSE(rules->IsRespawnQueued(first)) << "only the host queues";
}

TEST_F(NetGameRulesObjectTest, TheWaveDelayReachesTheNextMultipleOfTheWave) {
  struct Case {
    uint64_t wave, now, delay;
  };
  // At 12000 a wave of 5000 is 2000 in, which leaves 3000. On an exact multiple the answer is a
  // full wave, not zero, and a wave of zero gives no delay instead of a division by zero.
  const Case cases[] = {{5000, 12000, 3000}, {5000, 15000, 5000}, {5000, 0, 5000}, {1, 7, 1}, {0, 12345, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(zyn::NetGameRules::WaveDelayMs(c.wave, c.now), c.delay) << c.wave << " at " << c.now;
}

TEST_F(NetGameRulesObjectTest, EliminationsAndWaitingPlayersAreKeptByHandle) {
  const Corvane::DOHandle victim(0x3001), killer(0x3002), other(0x3003);
  rules->AddEliminatedPlayer(victim, killer);
  EXPECT_TRUE(rules->IsEliminated(victim));
  EXPECT_FALSE(rules->IsEliminated(killer));
  EXPECT_EQ(rules->RemoveEliminatedPlayer(other), Corvane::DOHandle()) << "never eliminated";
  // Removing answers the killer stored with the victim and drops the entry, so the killer can be
  // had just once.
  EXPECT_EQ(rules->RemoveEliminatedPlayer(victim), killer);
  EXPECT_FALSE(rules->IsEliminated(victim));
  rules->AddVipRespawn(other);
  EXPECT_TRUE(rules->IsRespawnPending(other)) << "waiting for the wave";
  rules->RemoveVipRespawn(other);
  EXPECT_FALSE(rules->IsRespawnPending(other));
  // A pending respawn is one in either the wave's list or the timed queue. The wave's entry is
  // gone here, so the queue alone makes it true.
  rules->QueueRespawn(other, 100);
  EXPECT_TRUE(rules->IsRespawnPending(other)) << "queued";
  rules->ClearRespawnQueues();
  EXPECT_FALSE(rules->IsRespawnPending(other));
}

}  // namespace
}  // namespace rules_test
