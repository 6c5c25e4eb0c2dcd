// The multiplayer respawn strategies against a fake of the session's rules: the immediate
// strategy schedules each death, the VIP strategy follows the VIP phase through kills, the
// VIP's death, reinstatement, the empower event and its waves; a mode switch replaces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/respawn/MPRespawnStrategy.h"
#include "game/player/respawn/RespawnRules.h"

namespace respawn_strategy_test {

using zyn::MPVIPRespawnStrategy;
using zyn::Player;

// Stands in for the session: it answers from plain fields that a test sets and writes requests
// down without carrying them out. Players are told apart by address alone.
class FakeRules final : public zyn::RespawnRules {
 public:
  bool IsHost() override { return host; }
  // The set lists the exceptions, so a player counts as informed until a test adds it.
  bool HasPlayerInformation(const Player& player) override { return !uninformed.count(&player); }
  bool IsVip(const Player& player) override { return &player == vip; }
  Player* FindVip() override { return vip; }
  // There is one alliance, and both players have to be in it. A test that wants allies of the VIP
  // must therefore add the VIP too.
  bool AreAllied(const Player& a, const Player& b) override { return allies.count(&a) != 0 && allies.count(&b) != 0; }
  uint8_t GetVipPhase() override { return phase; }
  void SetVipPhase(uint8_t next) override { phase = next; }
  bool ScheduleRespawn(Player& player, uint32_t delayMs) override {
    scheduled.emplace_back(&player, delayMs);
    return false;
  }
  bool QueueRespawn(Player& player) override {
    queue.push_back(&player);
    return false;
  }
  // Asks the strategy about each queued player in order and stores the answer in respawnPending,
  // which overwrites any earlier value. Accepted players are scheduled and refused ones wait for
  // the next wave. With a and b queued and b alone accepted, b is scheduled and the queue becomes
  // {a}. A wave is counted even when the queue is empty.
  bool RespawnQueued(uint32_t delayMs, bool (*mayRespawn)(Player&, void*), void* context) override {
    ++waves;
    std::vector<Player*> left;
    for (Player* player : queue) {
      player->respawnPending = mayRespawn(*player, context) ? 1 : 0;
      if (player->respawnPending != 0)
        scheduled.emplace_back(player, delayMs);
      else
        left.push_back(player);
    }
    queue = left;
    return false;
  }
  bool IsEliminated(const Player& player) override {
    return std::any_of(eliminated.begin(), eliminated.end(), [&](const auto& e) { return e.first == &player; });
  }
  void RemoveEliminated(const Player& player) override {
    // Matches the victim side of the pair, so entries where this player was the killer stay.
    eliminated.erase(std::remove_if(eliminated.begin(), eliminated.end(), [&](const auto& e) { return e.first == &player; }),
                     eliminated.end());
  }
  // Stored as victim first, killer second, the reverse of the argument order of
  // OnPlayerKilledPlayer.
  void Eliminate(Player& victim, Player& killer) override { eliminated.emplace_back(&victim, &killer); }

  bool host = true;
  Player* vip = nullptr;
  std::set<const Player*> allies, uninformed;
  // Differs from kEveryone, so the phase check after the VIP strategy is applied shows that the
  // strategy set it.
  uint8_t phase = 99;
  int waves = 0;
  std::vector<std::pair<Player*, uint32_t>> scheduled;
  std::vector<Player*> queue;
  std::vector<std::pair<Player*, Player*>> eliminated;
};

class RespawnStrategyTest : public testing::Test {
 protected:
  // The event system has to be up before a VIP strategy is made, as that strategy listens for the
  // empower event.
  RespawnStrategyTest() { zyn::InitEventSystem(); }
  ~RespawnStrategyTest() override { zyn::GetPlayerList().Clear(); }
  // The players have no instance, so the strategies must get by with the Player object and the
  // answers of the rules.
  Player& Make() { return *zyn::GetPlayerList().Append(new Player(nullptr)); }

  FakeRules rules;
  zyn::ScopedService<zyn::RespawnRules> useRules{zyn::RespawnRulesSlot(), rules};
};

TEST_F(RespawnStrategyTest, TheImmediateStrategySchedulesEachDeathAfterItsDelay) {
  Player& a = Make();
  // The setting is in seconds and the rules take milliseconds: 0 gives 0 and 4 gives 4000. Zero
  // still schedules a respawn, with no delay.
  for (const int32_t delay : {0, 4}) {
    std::unique_ptr<zyn::MPRespawnStrategy> strategy;
    zyn::ApplyRespawnSettings(strategy, zyn::MPRespawnStrategy::kImmediateMode, delay);
    rules.scheduled.clear();
    EXPECT_FALSE(strategy->OnPlayerDead(a));
    ASSERT_EQ(rules.scheduled.size(), 1u);
    EXPECT_EQ(rules.scheduled[0].second, static_cast<uint32_t>(delay) * 1000u);
  }
}

// The phase stays at kEveryone here, yet nobody may respawn: without a VIP the kill is recorded as
// an elimination, and the wave's question about the queued victim is answered with no.
TEST_F(RespawnStrategyTest, WithoutAVipEveryKillEliminatesAndWavesRespawnNobody) {
  Player& killer = Make();
  Player& victim = Make();
  std::unique_ptr<zyn::MPRespawnStrategy> strategy;
  zyn::ApplyRespawnSettings(strategy, zyn::MPRespawnStrategy::kVipMode, 10);
  EXPECT_EQ(rules.phase, MPVIPRespawnStrategy::kEveryone);
  EXPECT_FALSE(strategy->OnPlayerKilledPlayer(killer, victim));
  ASSERT_EQ(rules.eliminated.size(), 1u);
  EXPECT_EQ(rules.eliminated[0], std::make_pair(&victim, &killer));
  strategy->OnPlayerDead(victim);
  // The first Update runs a wave at once. The configured seconds are handed to the rules as the
  // respawn delay, as the 5000 in the next test shows.
  strategy->Update();
  EXPECT_EQ(rules.waves, 1);
  EXPECT_TRUE(rules.scheduled.empty());
  EXPECT_EQ(victim.respawnPending, 0);
  // Not the host: nothing runs.
  rules.host = false;
  strategy->Update();
  EXPECT_EQ(rules.waves, 1);
}

TEST_F(RespawnStrategyTest, TheVipsDeathEndsRespawnsUntilAReinstatement) {
  Player& vip = Make();
  Player& other = Make();
  rules.vip = &vip;
  MPVIPRespawnStrategy strategy(5);
  // With a VIP present, the first kill of another player moves the phase on from kEveryone to
  // kNonAllies.
  strategy.OnPlayerKilled(other);
  EXPECT_EQ(rules.phase, MPVIPRespawnStrategy::kNonAllies);
  // Set beforehand so that the check below proves the VIP's death clears a respawn that was
  // already pending.
  vip.respawnPending = 1;
  strategy.OnPlayerDead(vip);
  EXPECT_EQ(rules.phase, MPVIPRespawnStrategy::kNobody);
  EXPECT_EQ(vip.respawnPending, 0);
  EXPECT_TRUE(rules.queue.empty()) << "the VIP is not queued";
  EXPECT_FALSE(strategy.OnPlayerKilledPlayer(vip, other));
  EXPECT_EQ(rules.eliminated.size(), 1u);
  // Reinstating does three things at once: it moves the phase out of kNobody, marks the player as
  // pending and drops the entry made by the kill just above.
  strategy.ReinstatePlayer(0, other);
  EXPECT_EQ(rules.phase, MPVIPRespawnStrategy::kReinstated);
  EXPECT_EQ(other.respawnPending, 1);
  EXPECT_TRUE(rules.eliminated.empty()) << "reinstated players leave the eliminated list";
  EXPECT_TRUE(strategy.OnPlayerKilledPlayer(vip, other)) << "everyone may respawn: nothing recorded";
  // A wave run in phase 1 respawns the queue and returns to phase 0.
  strategy.OnPlayerDead(other);
  strategy.Update();
  EXPECT_EQ(rules.scheduled.size(), 1u);
  EXPECT_EQ(rules.scheduled[0].second, 5000u);
  EXPECT_EQ(rules.phase, MPVIPRespawnStrategy::kEveryone);
  // A player without replicated information is ignored.
  rules.uninformed.insert(&other);
  // The same call moved the phase from kEveryone to kNonAllies at the start of this test. That it
  // stays put now is due to the missing information.
  strategy.OnPlayerKilled(other);
  EXPECT_EQ(rules.phase, MPVIPRespawnStrategy::kEveryone);
}

TEST_F(RespawnStrategyTest, AfterTheEmpowerEventOnlyTheVipsAlliesMayRespawn) {
  Player& vip = Make();
  Player& ally = Make();
  Player& enemy = Make();
  rules.vip = &vip;
  rules.allies = {&vip, &ally};
  MPVIPRespawnStrategy strategy(3);
  // Nothing is called on the strategy itself: its listener picks the event up by name and changes
  // the phase through the rules.
  zyn::GetEventManager()->BroadcastByName(MPVIPRespawnStrategy::kEmpowerEvent, nullptr, 0, nullptr, 0);
  EXPECT_EQ(rules.phase, MPVIPRespawnStrategy::kAllies);
  // The killer comes first and the victim second, and the victim decides. The ally's death returns
  // true and records nothing; the enemy's returns false and leaves the one entry checked below.
  EXPECT_TRUE(strategy.OnPlayerKilledPlayer(enemy, ally));
  EXPECT_FALSE(strategy.OnPlayerKilledPlayer(ally, enemy));
  EXPECT_EQ(rules.eliminated, (std::vector<std::pair<Player*, Player*>>{{&enemy, &ally}}));
}

TEST_F(RespawnStrategyTest, AModeSwitchReplacesTheVipStrategyAndUnbindsItsListener) {
  std::unique_ptr<zyn::MPRespawnStrategy> strategy;
  zyn::ApplyRespawnSettings(strategy, zyn::MPRespawnStrategy::kVipMode, 3);
  // The cast shows that a VIP strategy is still in place after mode 7, so an unknown mode neither
  // clears nor swaps it.
  zyn::ApplyRespawnSettings(strategy, 7, 9);
  EXPECT_NE(dynamic_cast<MPVIPRespawnStrategy*>(strategy.get()), nullptr) << "an unknown mode changes nothing";
  zyn::ApplyRespawnSettings(strategy, zyn::MPRespawnStrategy::kImmediateMode, 2);
  EXPECT_EQ(strategy->DelaySeconds(), 2);
  // A phase the empower event would change to kAllies if the replaced strategy still listened. A
  // listener left behind would also refer to a destroyed object.
  rules.phase = MPVIPRespawnStrategy::kNobody;
  zyn::GetEventManager()->BroadcastByName(MPVIPRespawnStrategy::kEmpowerEvent, nullptr, 0, nullptr, 0);
  EXPECT_EQ(rules.phase, MPVIPRespawnStrategy::kNobody) << "no listener is left";
  zyn::ApplyRespawnSettings(strategy, zyn::MPRespawnStrategy::kNoStrategyMode, 0);
  EXPECT_EQ(strategy, nullptr);
}

}  // namespace respawn_strategy_test
