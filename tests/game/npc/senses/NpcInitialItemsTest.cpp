// An NPC's initial equipment: its variation draws and the weapons of its variation set.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/senses/NpcWeaponItems.h"
#include "tests/game/npc/ArmouryItems.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Spawns NPCs from definitions with variation groups and a weapon set, and watches what
// EquipInitialItems and the frame update give them. Variations are drawn at birth, while weapons
// follow in the first frame, or later if their item is still loading. The initialItemsEquipped
// flag keeps the work from being repeated, so tests clear it to run the step again. The fake item
// service records each item made or put away. The fixtures differ in the definition's flag word.
constexpr const char* kVariedLines =
    "npc alliance 2\n"
    "npc-variation 0 7 21 22\n"
    "npc-variation 1 9\n";

TEST(NpcInitialItemsTest, EachGroupDrawsItsDefaultOrOneOfItsIdsOnce) {
  test::NpcWorld world{kVariedLines};
  std::set<uint16_t> drawn;
  // Sixty NPCs share three possible ids, 7, 21 and 22, which gives the set ample chance to collect
  // them all.
  for (uint32_t i = 0; i < 60; ++i) {
    NpcComponent* npc = world.Spawn(10 + i, {0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    npc->EquipInitialItems();
    drawn.insert(npc->variationIds[0]);
    EXPECT_EQ(npc->variationIds[1], 9) << "a group without ids keeps its default";
    // The definition has no line for group 2, so its id stays 0.
    EXPECT_EQ(npc->variationIds[2], 0);
    const uint16_t first = npc->variationIds[0];
    // Only the id after the last repeat is compared; over sixty NPCs a second draw would hardly go
    // unseen.
    for (uint32_t again = 0; again < 8; ++again) npc->EquipInitialItems();
    EXPECT_EQ(npc->variationIds[0], first) << "chosen once";
  }
  EXPECT_EQ(drawn, (std::set<uint16_t>{7, 21, 22})) << "the default and every id, none beyond";
}

class NpcInitialWeaponsTest : public ::testing::Test {
 protected:
  // Appends the flag word as one more definition line, since the world reads its definition on
  // construction. Derived fixtures pass their own flags through here.
  explicit NpcInitialWeaponsTest(const std::string& flags) : world(std::string(kVariedLines) + "npc flags " + flags + "\n") {}
  NpcInitialWeaponsTest() : NpcInitialWeaponsTest("0") {}
  bool RangedMainSlot(const NpcComponent& npc) const {
    return zyn::VariableRef(npc.instance->handle, "npc_main_slot_is_ranged_weapon").GetBool() != 0;
  }

  test::NpcWorld world;
  // Built from the world's instances, so it must be declared after the world and before the
  // service that installs it.
  test::ArmouryItems items{world.instances};
  zyn::ScopedService<NpcWeaponItems> useItems{NpcWeaponItemsSlot(), items};
};

TEST_F(NpcInitialWeaponsTest, OfflineBirthEquipsThePrimaryWeaponOfTheFirstSetInItsFirstFrame) {
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  EXPECT_TRUE(npc->initialItemsEquipped) << "the variations are drawn at birth";
  EXPECT_TRUE(items.made.empty()) << "no weapon is born with it";
  // The first update equips the weapon: the item list was empty after the spawn and holds exactly
  // the rifle now.
  UpdateAllNpcs(1.0f / 30.0f);
  ASSERT_EQ(items.made.size(), 1u) << "no secondary without the flag";
  EXPECT_EQ(items.made[0].first, &items.rifle);
  EXPECT_EQ(items.made[0].second, 0u);
  ASSERT_NE(npc->GetItemInstance(0), nullptr);
  EXPECT_TRUE(items.IsMadeFrom(*npc->GetItemInstance(0), items.rifle));
  EXPECT_TRUE(RangedMainSlot(*npc));
}

TEST_F(NpcInitialWeaponsTest, ASlotHoldingTheItemKeepsItAndAnotherItemIsPutAwayFirst) {
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  UpdateAllNpcs(1.0f / 30.0f);
  const zyn::InstanceHandle rifle = npc->itemHandles[0];
  // Without clearing the flag the next call would return early and prove nothing about the slot.
  npc->initialItemsEquipped = false;
  npc->EquipInitialItems();
  EXPECT_EQ(items.made.size(), 1u) << "the slot already holds the rifle";
  EXPECT_EQ(npc->itemHandles[0], rifle);
  EXPECT_TRUE(items.putAway.empty());

  // Puts a sword where the rifle was in the first set, so the slot's item no longer matches and
  // has to be put away before the new one is made.
  items.sets[{0, kNpcPrimaryWeapon}] = &items.sword;
  npc->initialItemsEquipped = false;
  npc->EquipInitialItems();
  ASSERT_EQ(items.putAway.size(), 1u);
  EXPECT_EQ(items.putAway[0].item, rifle.uniqueId);
  EXPECT_FALSE(items.putAway[0].remove) << "dropped, not removed";
  EXPECT_EQ(items.putAway[0].dropSpeed, -1.0f) << "no drop speed without its property";
  EXPECT_TRUE(items.IsMadeFrom(*npc->GetItemInstance(0), items.sword));
  EXPECT_FALSE(RangedMainSlot(*npc));
}

TEST_F(NpcInitialWeaponsTest, AWeaponStillLoadingIsEquippedByALaterFrame) {
  // The entry is kept aside, taken out of the set and marked as loading, so the lookup finds no
  // item yet but knows one is coming. Putting it back further down plays the end of the load.
  const zyn::ItemDefinition* rifle = items.sets[{0, kNpcPrimaryWeapon}];
  items.sets.erase({0, kNpcPrimaryWeapon});
  items.loading.insert({0, kNpcPrimaryWeapon});
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->GetItemInstance(0), nullptr);
  // While this flag is set, each frame tries again; it clears once the weapon is equipped, so the
  // last update makes no second rifle.
  EXPECT_TRUE(npc->initialWeaponsPending);
  UpdateAllNpcs(1.0f / 30.0f);
  EXPECT_TRUE(npc->initialWeaponsPending) << "still on its way";
  items.sets[{0, kNpcPrimaryWeapon}] = rifle;
  items.loading.clear();
  UpdateAllNpcs(1.0f / 30.0f);
  EXPECT_FALSE(npc->initialWeaponsPending);
  ASSERT_NE(npc->GetItemInstance(0), nullptr);
  EXPECT_TRUE(items.IsMadeFrom(*npc->GetItemInstance(0), items.rifle));
  UpdateAllNpcs(1.0f / 30.0f);
  EXPECT_EQ(items.made.size(), 1u) << "equipped once";
}

TEST_F(NpcInitialWeaponsTest, OnlyTheStationThatMastersTheNpcEquipsIt) {
  test::StepLog log;
  test::StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  // The station is a host but does not yet master the NPC. Variations are drawn regardless, while
  // weapons wait for mastery.
  network.role = NpcNetRole::kHost;
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  npc->EquipInitialItems();
  EXPECT_TRUE(npc->initialItemsEquipped) << "the variations are drawn";
  EXPECT_TRUE(items.made.empty()) << "a host that does not master the object equips nothing";
  network.masters = true;
  // The earlier call marked the items as equipped although it made no weapon, so the flag must be
  // cleared before mastery can show an effect.
  npc->initialItemsEquipped = false;
  npc->EquipInitialItems();
  EXPECT_EQ(items.made.size(), 1u);
}

// The definition's flag word: 8 no primary weapon, 64 the alternative set while an attack
// action runs, 128 the secondary weapon too.
class NpcWeaponFlagsTest : public NpcInitialWeaponsTest {
 protected:
  // 192 is 64 + 128: the alternative set during an attack action, and the secondary weapon as
  // well.
  NpcWeaponFlagsTest() : NpcInitialWeaponsTest("192") {}
};

TEST_F(NpcWeaponFlagsTest, TheFlagWordChoosesTheSetAndTheSecondaryWeapon) {
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  // Called directly, so the weapons are there without a frame update: the primary in slot 0, then
  // the secondary in slot 1.
  npc->EquipInitialWeapons();
  ASSERT_EQ(items.made.size(), 2u);
  EXPECT_EQ(items.made[0].first, &items.rifle) << "no attack action runs: the first set";
  EXPECT_EQ(items.made[1], (std::pair<const zyn::ItemDefinition*, uint32_t>{&items.shield, 1}));
  EXPECT_NE(npc->GetItemInstance(1), nullptr);

  NpcComponent* attacking = world.Spawn(11, {0, 0, 0, 0});
  ASSERT_NE(attacking, nullptr);
  // Set after the spawn, when the variations are drawn but no weapon has been made, so the first
  // primary this NPC gets is already chosen with the attack running.
  attacking->attackActionActive = true;
  attacking->initialItemsEquipped = false;
  attacking->EquipInitialItems();
  EXPECT_TRUE(items.IsMadeFrom(*attacking->GetItemInstance(0), items.sword)) << "the alternative set";
}

class NpcNoPrimaryTest : public NpcInitialWeaponsTest {
 protected:
  NpcNoPrimaryTest() : NpcInitialWeaponsTest("8") {}
};

TEST_F(NpcNoPrimaryTest, ADefinitionWithoutAPrimaryWeaponLooksNoneUp) {
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  // The direct call leaves no frame to wait for, so the empty list comes from the flag word: 8
  // rules out the primary, and without 128 there is no secondary.
  npc->EquipInitialWeapons();
  EXPECT_TRUE(items.made.empty());
  EXPECT_EQ(npc->GetItemInstance(0), nullptr);
}

}  // namespace
