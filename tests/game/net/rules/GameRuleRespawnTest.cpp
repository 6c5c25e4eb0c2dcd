// The respawn rule: the strategy its settings choose (none for kind 2), and the due players
// it takes from the queue on the host: respawned in game, dropped outside it, left for the
// host on a client.

#include "game/net/rules/GameRuleRespawn.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/net/rules/RulesTestWorld.h"

namespace rules_test {
namespace {

using zyn::GameRulesManager;
using zyn::MatchRound;
using zyn::RoundEndReason;

// Stands in for the service that respawns players and keeps the handles in the order they arrive,
// so a test can check both who was respawned and in what order.
class RecordingRespawns final : public zyn::DueRespawns {
 public:
  void Respawn(Corvane::DOHandle player) override { respawned.push_back(player); }
  std::vector<Corvane::DOHandle> respawned;
};

class GameRuleRespawnTest : public ::testing::Test, public RulesTestWorld {
 protected:
  GameRuleRespawnTest() {
    settings.enableRespawn = 1;
    settings.respawnSeconds = 4;
  }
  RecordingRespawns respawns;
  // Declared after `respawns` on purpose: members are destroyed in reverse order, so the
  // registration ends before the recorder it refers to.
  zyn::ScopedService<zyn::DueRespawns> useRespawns{zyn::DueRespawnsSlot(), respawns};
};

TEST_F(GameRuleRespawnTest, TheSettingsKindChoosesTheStrategy) {
  struct Case {
    uint32_t kind;
    bool immediate;
    bool vip;
  };
  // Kind 2 leaves a null strategy, and a dynamic_cast of null is null, so both expectations hold
  // without a separate case.
  const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
  for (const Case& c : cases) {
    settings.respawnStrategyKind = c.kind;
    Apply();
    zyn::MPRespawnStrategy* strategy = manager.Respawn().GetStrategy();
    EXPECT_EQ(dynamic_cast<zyn::MPImmediateRespawnStrategy*>(strategy) != nullptr, c.immediate) << c.kind;
    EXPECT_EQ(dynamic_cast<zyn::MPVIPRespawnStrategy*>(strategy) != nullptr, c.vip) << c.kind;
    if (strategy != nullptr) {
      EXPECT_EQ(strategy->DelaySeconds(), 4) << c.kind;
    }
  }
  // The loop ended on kind 2, without a strategy. Kind 0 is applied first so that keeping the
  // strategy under kind 9 can be told from having none.
  settings.respawnStrategyKind = 0;
  Apply();
  settings.respawnStrategyKind = 9;
  Apply();
  EXPECT_NE(dynamic_cast<zyn::MPImmediateRespawnStrategy*>(manager.Respawn().GetStrategy()), nullptr)
      << "an unknown kind keeps the strategy";
}

TEST_F(GameRuleRespawnTest, WithoutAStrategyTheQueuedRespawnsStillHappenInGameOnly) {
  settings.respawnStrategyKind = 2;
  Apply();
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  const Corvane::DOHandle first(0x3001), second(0x3002), third(0x3003);
  // A delay of 0 makes both players due at once, so the next update has to empty the queue rather
  // than take one player per frame.
  rules->QueueRespawn(first, 0);
  rules->QueueRespawn(second, 0);
  RunFor(100);
  EXPECT_EQ(respawns.respawned, (std::vector<Corvane::DOHandle>{first, second})) << "two due in one frame";
  rules->QueueRespawn(third, 0);
  // State 12 is outside the game. The rule is updated directly, and the player must leave the
  // queue without reaching the recorder, or he would be respawned later.
  net.state = 12;
  manager.Respawn().Update();
  EXPECT_TRUE(respawns.respawned.size() == 2u) << "outside the game the player is dropped";
  EXPECT_FALSE(rules->IsRespawnQueued(third));
}

TEST_F(GameRuleRespawnTest, TheRoundsEndEmptiesTheQueues) {
  Apply();
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  // A delay of 60000 ms is far from due when the round ends, so the player can only have left the
  // queue by its being cleared, as the empty recorder confirms.
  rules->QueueRespawn(Corvane::DOHandle(0x3001), 60000);
  manager.EndRoundByLevelLogic(kTeamA);
  manager.Update();
  EXPECT_FALSE(rules->IsRespawnQueued(Corvane::DOHandle(0x3001)));
  EXPECT_TRUE(respawns.respawned.empty());
}

}  // namespace
}  // namespace rules_test
