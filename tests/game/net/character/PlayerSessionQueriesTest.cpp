// The session queries over the players: the revive reach and the downed teammate, spawning
// on a friend, spawn clearance, melee victims, the local finisher denial and the replicated
// teleport and respawn.

#include "game/net/character/PlayerSessionQueries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayerLookups.h"
#include "game/net/character/PlayerStateProperties.h"
#include "game/net/character/NetPlayer.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/game/net/character/ScriptedNetPlayerWorld.h"

namespace player_session_queries_test {

using Strings = std::vector<std::string>;

constexpr uint32_t kPlayerId = 34;

// The queries read both the scripted game and the replicated players. The base supplies Master,
// StoredDuplica and the outbox, `game` the answers about alliances, health and properties.
class PlayerSessionQueriesTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  // The counter starts two below the class id because NetObject and NetInstance come first: 32
  // leads to 34 for the player, the id that Master and StoredDuplica are asked for.
  PlayerSessionQueriesTest() { InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerId - 2); }

  /// A listed player at x with a replicated player (a master here, off any markup).
  zyn::NetPlayer* Listed(zyn::Instance& instance, uint32_t objectId, float x) {
    auto* player = Master<zyn::NetPlayer>(kPlayerId, objectId);
    player->SetGameInstance(&instance);
    // IsSpawnPointClear passes over a player on a markup, so this has to be -1 for a listed player
    // to block a point.
    player->m_dsMarkupID.m_ID = -1;
    // Ties the instance to its replicated player: tests copy this value into m_dsMeleeVictimHandle
    // and revivorHandle, and GetPlayerOfNetInstanceHandle finds the instance by it.
    instance.netHandle = player->PeekHandle().GetValue();
    instance.position = zyn::Vector3{x, 0.0f, 0.0f, 0.0f};
    game.AddPlayer(instance);
    return player;
  }

  test::ScriptedNetPlayerWorld game;
  zyn::Instance asker, downed, other;
};

TEST_F(PlayerSessionQueriesTest, TheReviveReachEndsJustShortOf270) {
  zyn::Instance a, b;
  // The bound itself is outside, and -270 shows that the reach measures distance rather than the
  // signed offset.
  for (const auto& [x, within] : {std::pair{269.9f, true}, std::pair{270.0f, false}, std::pair{-270.0f, false}}) {
    b.position = zyn::Vector3{x, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(zyn::IsWithinReviveRange(a, b), within) << x;
  }
}

TEST_F(PlayerSessionQueriesTest, ADownedTeammateIsFoundOnlyWhenFreeAndInTeamPlayOnlyOfTheSameAlliance) {
  Listed(asker, 1, 0.0f);
  Listed(downed, 2, 100.0f);
  game.players[&asker].alliance = 4;
  game.players[&downed].alliance = 5;
  EXPECT_EQ(zyn::FindDownedTeammate(asker), nullptr) << "not downed";
  game.Set(downed, zyn::kPropertyDowned);
  EXPECT_EQ(zyn::FindDownedTeammate(asker), &downed) << "without team play any alliance counts";
  // From here alliance decides: 4 against 5 is refused, since the scripted game calls only equal
  // alliances friendly, and 4 against 4 is accepted.
  game.teamPlay = true;
  EXPECT_EQ(zyn::FindDownedTeammate(asker), nullptr);
  game.players[&downed].alliance = 4;
  EXPECT_EQ(zyn::FindDownedTeammate(asker), &downed);

  zyn::NetPlayer* holder = Listed(other, 3, 500.0f);
  holder->m_dsMeleeVictimHandle.m_Handle = downed.netHandle;
  EXPECT_EQ(zyn::FindDownedTeammate(asker), nullptr) << "somebody's melee victim";
  // Cleared so that the revivor handle alone can explain the next refusal.
  holder->m_dsMeleeVictimHandle.m_Handle = 0;
  zyn::NetPlayerOf(&downed)->CallState().revivorHandle = other.netHandle;
  EXPECT_EQ(zyn::FindDownedTeammate(asker), nullptr) << "already being revived";
}

TEST_F(PlayerSessionQueriesTest, AFriendAtTheRatiosPercentageMayBeSpawnedOn) {
  Listed(asker, 1, 0.0f);
  Listed(downed, 2, 0.0f);
  EXPECT_FALSE(zyn::CanSpawnOnFriend(&asker, nullptr));
  EXPECT_FALSE(zyn::CanSpawnOnFriend(&asker, &downed)) << "no health component";
  game.players[&downed].health = 0.5f;
  EXPECT_TRUE(zyn::CanSpawnOnFriend(&asker, &downed)) << "a ratio of 0 takes any friend";
  // The health fraction is compared as a percentage: 0.5 is 50, which meets 50.0 but falls short
  // of 50.5.
  game.optionRatio = 50.0f;
  EXPECT_TRUE(zyn::CanSpawnOnFriend(&asker, &downed)) << "exactly at the percentage";
  game.optionRatio = 50.5f;
  EXPECT_FALSE(zyn::CanSpawnOnFriend(&asker, &downed));
  // Back to the ratio that accepted this friend above, so the refusals below come from the
  // properties and the alliance.
  game.optionRatio = 0.0f;
  for (int16_t property : {zyn::kPropertyRespawnState, zyn::kPropertyDowned, zyn::kPropertyNoSpawnOn}) {
    // Assigning replaces the whole set, so each property is tried alone.
    game.players[&downed].primary = {property};
    EXPECT_FALSE(zyn::CanSpawnOnFriend(&asker, &downed)) << property;
  }
  game.players[&downed].primary.clear();
  game.players[&downed].alliance = 7;
  EXPECT_FALSE(zyn::CanSpawnOnFriend(&asker, &downed)) << "not a friend";
}

TEST_F(PlayerSessionQueriesTest, ASpawnPointIsBlockedFromTheRadiusInwardsAndNotByPlayersOnMarkups) {
  Listed(asker, 1, 0.0f);
  game.players[&asker].clearance = 100;
  const zyn::Vector3 point{0.0f, 0.0f, 0.0f, 0.0f};
  // The asker stands on the point itself, at distance 0 within a radius of 100, and still does not
  // block her own spawn.
  EXPECT_TRUE(zyn::IsSpawnPointClear(asker, point)) << "only the asker is listed";
  zyn::NetPlayer* near = Listed(other, 2, 100.0f);
  EXPECT_FALSE(zyn::IsSpawnPointClear(asker, point)) << "exactly at the radius";
  other.position.x = 100.5f;
  EXPECT_TRUE(zyn::IsSpawnPointClear(asker, point));
  other.position.x = 10.0f;
  near->m_dsMarkupID.m_ID = 3;
  EXPECT_TRUE(zyn::IsSpawnPointClear(asker, point)) << "she hangs on a markup";
  // Added directly rather than through Listed, so she has the flag and an entry but no NetPlayer
  // or handle. Standing right on the point, she is passed over.
  game.AddPlayer(downed).alliance = 0;
  downed.position = point;
  EXPECT_TRUE(zyn::IsSpawnPointClear(asker, point)) << "a player without a replicated player";
}

TEST_F(PlayerSessionQueriesTest, TheLocalPlayersFinisherIsDeniedOnlyOnHerOwnVictim) {
  zyn::NetPlayer* local = Listed(asker, 1, 0.0f);
  Listed(downed, 2, 0.0f);
  game.local = &asker;
  // With no victim handle on the local player nothing is sent, which also leaves the log empty for
  // the exact comparison below.
  zyn::DenyLocalFinisherOn(downed);
  EXPECT_TRUE(game.events.empty());
  local->m_dsMeleeVictimHandle.m_Handle = downed.netHandle;
  EXPECT_TRUE(zyn::IsMeleeVictimOfNetPlayer(downed));
  zyn::DenyLocalFinisherOn(downed);
  EXPECT_EQ(game.EventsOf(asker), (Strings{"evMultiplayerFinisherDenied"}));
  EXPECT_EQ(zyn::GetPlayerOfNetInstanceHandle(downed.netHandle), &downed);
  EXPECT_EQ(zyn::GetPlayerOfNetInstanceHandle(0), nullptr);
}

TEST_F(PlayerSessionQueriesTest, APendingRespawnTeleportsTheMasterAndMakesTheDuplicasJump) {
  zyn::NetPlayer* master = Listed(asker, 1, 0.0f);
  EXPECT_FALSE(zyn::ApplyPendingRespawn(asker)) << "nothing pending";
  zyn::NetVector3 at;
  at.m_x = 300.0f;
  zyn::NetEuler turned;
  turned.m_z = 2.0f;
  master->RMC_RespawnPlayer(at, turned, 8, false);
  // Both states are forced to 0 so that the 1 read afterwards must come from ApplyPendingRespawn.
  master->m_dsPos.ApplyExtrapolationState(0);
  master->m_dsRot.ApplyExtrapolationState(0);
  // Drops whatever the setup and the respawn call sent, so that the one message counted below is
  // the teleport's.
  world.outbox.sent.clear();
  ASSERT_TRUE(zyn::ApplyPendingRespawn(asker));
  ASSERT_EQ(game.teleports.size(), 1u);
  EXPECT_EQ(game.teleports[0].second.x, 300.0f);
  EXPECT_EQ(asker.rotation.z, 2.0f);
  EXPECT_EQ(master->m_dsPos.GetExtrapolationState(), 1) << "a reset";
  EXPECT_EQ(master->m_dsRot.GetExtrapolationState(), 1);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u) << "the teleport to the duplica";

  // Bound and listed just as a master would be, so that being a duplica is the reason left for the
  // refusal.
  zyn::NetPlayer* copy = StoredDuplica<zyn::NetPlayer>(kPlayerId, 5);
  copy->SetGameInstance(&other);
  other.netHandle = copy->PeekHandle().GetValue();
  game.AddPlayer(other);
  EXPECT_FALSE(zyn::TeleportLocalNetPlayer(other, zyn::Vector3{1, 2, 3, 0}, zyn::Euler{}))
      << "a duplica is not teleported from here";
}

}  // namespace player_session_queries_test
