// The melee and combat networks over the replicated players: the replicated target and move,
// the melee victim written on the master when it changes, the enemy flag taken once per
// change, and the reported hit sent to every station.

#include "game/net/character/GameMeleeNetwork.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/game/net/character/ScriptedNetPlayerWorld.h"

namespace game_melee_network_test {

// Drives the melee and combat networks against master players in a scripted world, then reads back
// the replicated fields, the networks' answers and the messages caught in the outbox. Each test
// binds its instances first, while the unbound stranger stands for an instance with no replicated
// player. The outbox is emptied before a count that matters, so setup traffic does not enter it.
constexpr uint32_t kPlayerId = 34;

class GameMeleeNetworkTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  // The declarations start at id 32, two below the id that Master is given for the player class,
  // so the offset and kPlayerId must change together.
  GameMeleeNetworkTest() { InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerId - 2); }
  // Links both ways: the player points at the instance and the instance carries the player's
  // handle, which is what the victim checks compare against.
  zyn::NetPlayer* Bind(zyn::Instance& instance, uint32_t objectId) {
    auto* player = Master<zyn::NetPlayer>(kPlayerId, objectId);
    player->SetGameInstance(&instance);
    instance.netHandle = player->PeekHandle().GetValue();
    game.AddPlayer(instance);
    return player;
  }

  test::ScriptedNetPlayerWorld game;
  zyn::GameMeleeNetwork melee;
  zyn::GameCombatNetwork combat;
  zyn::Instance hero, rival, stranger;
};

TEST_F(GameMeleeNetworkTest, TheMoveAndTargetArePublishedAndReadBackAndTheVictimOnlyWhenItChanges) {
  zyn::NetPlayer* player = Bind(hero, 1);
  Bind(rival, 2);
  EXPECT_EQ(melee.ReplicatedTarget(stranger), nullptr) << "no replicated player";
  melee.PublishMeleeMove(hero, 3, &rival);
  EXPECT_EQ(player->m_meleeMove.iMoveIndex, 3);
  EXPECT_EQ(melee.ReplicatedTarget(hero), &rival);
  EXPECT_EQ(melee.ReplicatedAttack(hero), nullptr) << "her character has no attack table";

  // Binding and publishing may have sent something already, and the single update expected below
  // must come from the victim write alone.
  world.outbox.sent.clear();
  melee.SetMeleeVictim(hero, &rival);
  EXPECT_EQ(player->m_dsMeleeVictimHandle.m_Handle, rival.netHandle);
  EXPECT_EQ(TakeUpdates().size(), 1u);
  melee.SetMeleeVictim(hero, &rival);
  EXPECT_TRUE(TakeUpdates().empty()) << "unchanged";
  melee.SetMeleeVictim(hero, nullptr);
  EXPECT_EQ(player->m_dsMeleeVictimHandle.m_Handle, 0u);
}

TEST_F(GameMeleeNetworkTest, TheEnemyFlagIsTakenOncePerChangeAndTheHitGoesToEveryStation) {
  zyn::NetPlayer* player = Bind(hero, 1);
  Bind(rival, 2);
  // Starts as true so that the false read afterwards proves the call wrote the flag.
  bool flag = true;
  EXPECT_TRUE(combat.TakeEnemyFlag(hero, &flag)) << "the first look takes the flag";
  EXPECT_FALSE(flag);
  EXPECT_FALSE(combat.TakeEnemyFlag(hero, &flag));
  combat.PublishEnemyFlag(hero, true);
  EXPECT_TRUE(player->m_dsCombatStatus.m_enemiesInRadius);
  EXPECT_TRUE(combat.TakeEnemyFlag(hero, &flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(combat.TakeEnemyFlag(stranger, &flag));
  // No lunge point was published for her, so the query has to report failure.
  zyn::Vector3 point{};
  EXPECT_FALSE(combat.ReplicatedLungePoint(hero, &point));

  world.outbox.sent.clear();
  combat.ReportMeleeHit(hero, rival);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 2u) << "stations 2 and 3";
}

}  // namespace game_melee_network_test
