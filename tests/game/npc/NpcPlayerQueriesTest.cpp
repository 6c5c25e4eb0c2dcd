/*
 * Checks what can be asked about players, weapons and aim points around an NPC, using a small
 * world of real instances. Players are registered in the global player list, while the weapon test
 * adds a component and swaps in a scripted service for item definitions. The queries are then
 * called with matching instances and with a crate, an NPC or null where these apply, to fix the
 * answer given when nothing fits.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/weapons/WeaponParts.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcPlayerQueries.h"
#include "game/npc/NpcTargetPoints.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace {

// The item definition behind every weapon, or none.
class DefinedWeapons final : public zyn::DefaultWeaponParts {
 public:
  // Gives the same answer for any instance, so a test switches the definition on by setting one
  // pointer.
  const zyn::ItemDefinition* MemberItemDefinition(const zyn::Instance&) override { return definition; }
  const zyn::ItemDefinition* definition = nullptr;
};

class NpcPlayerQueriesTest : public ::testing::Test {
 protected:
  // The player list outlives a single test, so it is cleared on both sides. The destructor's body
  // runs before `world` is destroyed, so no player is left pointing at an instance that is gone.
  NpcPlayerQueriesTest() { zyn::GetPlayerList().Clear(); }
  ~NpcPlayerQueriesTest() override { zyn::GetPlayerList().Clear(); }
  zyn::Player& PlayerAt(uint32_t id) { return *zyn::GetPlayerList().CreatePlayer(world.AddInstance(id, {})); }

  test::NpcWorld world;
};

TEST_F(NpcPlayerQueriesTest, OnlyAProtectedPlayerIsInStateTwo) {
  zyn::Player& player = PlayerAt(30);
  zyn::Instance& crate = world.AddInstance(31, {});
  NpcComponent* npc = world.Spawn(10, {});
  struct Case {
    uint32_t state;
    bool protectedPlayer;
  };
  // Values below and above 2 are refused too, so the query tests for equality and not for a
  // threshold or a bit: 3 and 6 both contain bit 2.
  for (const Case& c : {Case{2, true}, Case{0, false}, Case{3, false}, Case{6, false}}) {
    player.npcEngagementState = c.state;
    EXPECT_EQ(IsPlayerInStateTwo(player.instance), c.protectedPlayer) << c.state;
  }
  EXPECT_FALSE(IsPlayerInStateTwo(&crate));
  EXPECT_FALSE(IsPlayerInStateTwo(npc->instance));
  EXPECT_FALSE(IsPlayerInStateTwo(nullptr));
}

TEST_F(NpcPlayerQueriesTest, PlayersAreFoundByTheIdTheyWereRegisteredUnder) {
  zyn::Player& first = PlayerAt(30);
  zyn::Player& second = PlayerAt(31);
  EXPECT_EQ(GetPlayerInstanceById(first.playerId), first.instance);
  EXPECT_EQ(GetPlayerInstanceById(second.playerId), second.instance);
  EXPECT_NE(first.playerId, second.playerId);
  // One past the last registered id, which no player holds.
  EXPECT_EQ(GetPlayerInstanceById(second.playerId + 1), nullptr);
}

TEST_F(NpcPlayerQueriesTest, TheWeaponsDefinitionFlagsOrNone) {
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
  DefinedWeapons parts;
  zyn::ScopedService<zyn::WeaponParts> useParts{zyn::WeaponPartsSlot(), parts};
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, packer::WeaponDataContents{});
  // Keeps the weapon data in memory for the component created from it, so it has to live as long
  // as that component is in use.
  const test::PlacedLayout placed(layout);
  zyn::Instance& bow = world.AddInstance(40, {});
  ASSERT_NE(zyn::CreateWeaponComponent(bow.handle.slotIndex, bow.handle.uniqueId, placed.As<zyn::WeaponData>(0)), nullptr);
  auto definition = std::make_unique<zyn::ItemDefinition>();
  definition->definitionFlags = 0x90;
  NpcComponent* npc = world.Spawn(10, {});

  EXPECT_EQ(npc->GetWeaponDefinitionFlags(), -1) << "nothing in hand";
  npc->itemHandles[0] = bow.handle;
  EXPECT_EQ(npc->GetWeaponDefinitionFlags(), -1) << "a weapon without a definition";
  parts.definition = definition.get();
  EXPECT_EQ(npc->GetWeaponDefinitionFlags(), 0x90);
  // The NPC's own handle is valid but has no weapon component. The definition is still set, so the
  // -1 comes from the missing weapon.
  npc->itemHandles[0] = npc->instance->handle;
  EXPECT_EQ(npc->GetWeaponDefinitionFlags(), -1) << "an item that is no weapon";
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
}


TEST_F(NpcPlayerQueriesTest, EyeOffsetsComeFromAPlayersAimPointAnNpcsAimHeightOrTheInstancesAnswer) {
  zyn::Player& player = PlayerAt(30);
  zyn::Instance& crate = world.AddInstance(31, {});
  NpcComponent* npc = world.Spawn(10, {});
  ASSERT_NE(npc, nullptr);
  // Runs with both values of the last argument, because none of these three targets lets it change
  // the result.
  for (const bool alternative : {false, true}) {
    const zyn::Vector3 atPlayer = NpcAimOffset(player.instance, *npc->instance, alternative);
    EXPECT_FLOAT_EQ(atPlayer.z, 125.0f) << "a player without aim points: her default offset";
    const zyn::Vector3 atNpc = NpcAimOffset(npc->instance, *player.instance, alternative);
    EXPECT_FLOAT_EQ(atNpc.x, 0.0f);
    EXPECT_FLOAT_EQ(atNpc.z, npc->npcData->aimHeight);
    const zyn::Vector3 atCrate = NpcAimOffset(&crate, *npc->instance, alternative);
    EXPECT_TRUE(atCrate.IsNearZero()) << "the crate answers the zero vector";
  }
  EXPECT_TRUE(NpcAimOffset(nullptr, *npc->instance).IsNearZero());
}

}  // namespace
