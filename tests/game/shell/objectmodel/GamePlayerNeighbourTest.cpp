// The gameplay components ask the player list who the players are: a replica is a player but
// not the local one, an instance without a player is none.
#include "game/shell/objectmodel/GamePlayerNeighbour.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "game/components/neighbours/PlayerNeighbour.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/ProgressionData.h"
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

TEST_F(GamePlayerNeighbourTest, AnObjectsRemovedProfileLeavesNoPlayersEntryNamingIt) {
  // The advertise entries point at profiles in the object's data; one left behind would be read
  // by the next selection after the object and its data had gone.
  Instance& hero = world.Add(7);
  Instance& replica = world.Add(8);
  Instance& lever = world.Add(9);
  Instance& door = world.Add(10);
  const uint32_t leverProfiles[2] = {};
  const uint32_t doorProfile = 0;
  const auto value = [](const void* at) { return reinterpret_cast<uintptr_t>(at); };
  Player* players[] = {GetPlayerList().CreatePlayer(hero), GetPlayerList().CreatePlayer(replica)};
  for (Player* player : players) {
    const InteractionEntry entries[] = {{lever.handle, value(&leverProfiles[0]), 2},
                                        {door.handle, value(&doorProfile), 2},
                                        {lever.handle, value(&leverProfiles[1]), 2},
                                        {lever.handle, value(&leverProfiles[0]), 1}};
    player->interaction.entries.Insert(player->interaction.entries.end(), std::begin(entries), std::end(entries));
  }

  GetPlayerNeighbour().InteractProfileRemoved(lever, &leverProfiles[0]);
  for (Player* player : players) {
    const Array<InteractionEntry>& left = player->interaction.entries;
    ASSERT_EQ(left.Count(), 2u);
    EXPECT_EQ(left[0].value, value(&doorProfile)) << "another object's profile stays";
    EXPECT_EQ(left[1].value, value(&leverProfiles[1])) << "the object's other profile stays";
  }
}

// The progression answers come from the handed-down record, the trait answers from the
// player's own record.
TEST_F(GamePlayerNeighbourTest, ProgressionAndTraitsComeFromTheLoadedRecordAndThePlayersRecord) {
  PlayerNeighbour& players = GetPlayerNeighbour();
  int32_t itemClass = -1;
  EXPECT_FALSE(players.ProgressionItemClass(0, itemClass)) << "no data loaded";
  EXPECT_EQ(players.UpgradeChainItem(0, 0), PlayerNeighbour::kNoItem);

  // Two traits (classes 3 and 4) and the list of kind 0 holding trait 1, as loaded.
  struct alignas(4) Record {
    uint8_t head[ProgressionData::kMinimumSize];
    ProgressionTrait traits[2];
    uint16_t chain[2];
  };
  auto* record = new Record{};
  const auto address = [](const void* at) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(at)); };
  const uint32_t traitCount = 2, traitsAt = address(record->traits), chainAt = address(record->chain);
  std::memcpy(record->head + kProgressionTraitTable, &traitCount, 4);
  std::memcpy(record->head + kProgressionTraitTable + kProgressionTableAddress, &traitsAt, 4);
  const uint32_t kind0List = kProgressionUpgradeLists + 2 * kProgressionUpgradeStride;
  std::memcpy(record->head + kind0List, &chainAt, 4);
  record->head[kind0List + kProgressionUpgradeLength] = 1;
  record->traits[0].type = 3;
  record->traits[1].type = 4;
  record->chain[0] = 1;
  ProgressionData::SetCurrent(ProgressionData(record, sizeof(Record)));
  ASSERT_TRUE(ProgressionData::Current().IsValid());
  EXPECT_TRUE(players.ProgressionItemClass(1, itemClass));
  EXPECT_EQ(itemClass, 4);
  EXPECT_FALSE(players.ProgressionItemClass(2, itemClass));
  EXPECT_EQ(players.UpgradeChainCount(0), 1u);
  EXPECT_EQ(players.UpgradeChainItem(0, 0), 1u);
  EXPECT_EQ(players.UpgradeChainItem(0, 1), PlayerNeighbour::kNoItem);

  Instance& hero = world.Add(7);
  Player* player = GetPlayerList().CreatePlayer(hero);
  EXPECT_FALSE(players.PlayerHasGainedTrait(hero, 1)) << "no record of hers yet";
  PlayerInfo* info = nullptr;
  PlayerInfoList& infos = GetPlayerInfoList();
  ASSERT_EQ(infos.AcquireLocal(0, &info), PlayerInfoList::kAcquired);
  info->player = player;
  info->traits.Gain(1);
  EXPECT_TRUE(players.PlayerHasGainedTrait(hero, 1));
  EXPECT_FALSE(players.PlayerHasGainedTrait(hero, 0));
  info->player = nullptr;
  infos.Release(info);
  ProgressionData::SetCurrent(ProgressionData());
  delete record;
}

}  // namespace game_player_neighbour_test
}  // namespace zyn
