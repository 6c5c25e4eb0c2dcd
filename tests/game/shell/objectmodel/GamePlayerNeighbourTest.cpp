// The gameplay components ask the player list who the players are: a replica is a player but
// not the local one, an instance without a player is none.
#include "game/shell/objectmodel/GamePlayerNeighbour.h"

#include <gtest/gtest.h>

#include "game/components/neighbours/PlayerNeighbour.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/PlayerList.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace game_player_neighbour_test {

class GamePlayerNeighbourTest : public testing::Test {
 protected:
  GamePlayerNeighbourTest() {
    GetPlayerList().Clear();
    InstallGamePlayerNeighbour();
  }
  ~GamePlayerNeighbourTest() override {
    PlayerNeighbourSlot().Install(previous_);
    GetPlayerList().Clear();
  }

  PlayerNeighbour& previous_ = PlayerNeighbourSlot().Get();
  ::test::InstanceWorld world;
};

TEST_F(GamePlayerNeighbourTest, PlayersAreThoseOfThePlayerListAndTheLocalOneIsTheFirstControlledHere) {
  PlayerNeighbour& players = GetPlayerNeighbour();
  Instance& crate = world.Add(5);
  Instance& replica = world.Add(6);
  Instance& hero = world.Add(7);
  EXPECT_EQ(players.LocalPlayer(), nullptr);
  EXPECT_EQ(players.PlayerCount(), 0u);

  GetPlayerList().CreatePlayer(replica)->controlKind = Player::kControlRemote;
  EXPECT_EQ(players.LocalPlayer(), nullptr) << "a replica is not the local player";
  GetPlayerList().CreatePlayer(hero);
  EXPECT_EQ(players.LocalPlayer(), &hero);
  EXPECT_EQ(players.PlayerCount(), 2u);
  EXPECT_TRUE(players.IsPlayer(hero));
  EXPECT_TRUE(players.IsPlayer(replica));
  EXPECT_FALSE(players.IsPlayer(crate));

  GetPlayerList().Remove(&hero);
  EXPECT_FALSE(players.IsPlayer(hero));
  EXPECT_EQ(players.LocalPlayer(), nullptr);
}

TEST_F(GamePlayerNeighbourTest, AnInstanceOfThePlayerFamilyIsAPlayerBeforeItsPlayerIsListed) {
  // Its components are made before the family's birth slot lists it; an inventory made then
  // must already know its owner for a player (or it would take her starting items twice).
  const ObjectFamilyTag playerRecord{0, kPlayerFamily, ObjectFamilyTag::kTag};
  const ObjectFamilyTag crateRecord{0, kPlayerFamily + 1, ObjectFamilyTag::kTag};
  Instance& hero = world.Add(7);
  Instance& crate = world.Add(8);
  hero.objectRecord = &playerRecord;
  crate.objectRecord = &crateRecord;
  EXPECT_TRUE(GetPlayerNeighbour().IsPlayer(hero));
  EXPECT_FALSE(GetPlayerNeighbour().IsPlayer(crate));
  EXPECT_EQ(GetPlayerNeighbour().PlayerCount(), 0u);
  hero.objectRecord = nullptr;
  crate.objectRecord = nullptr;
}

}  // namespace game_player_neighbour_test
}  // namespace zyn
