// A weapon carried as an inventory item, with the default parts: the inventory components
// answer for the holder, and the weapon answers the inventory's questions.
#include <gtest/gtest.h>

#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/weapons/WeaponMessages.h"
#include "tests/game/components/inventory/InventoryFixtures.h"
#include "tests/game/components/weapons/FireFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/game/components/weapons/WeaponFixtures.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"

namespace weapon_test {
namespace in_inventory_test {

using zyn::WeaponComponent;

// Gives a hero a real inventory and a bow that is both an inventory item and a weapon, then checks
// what each side learns from the other. The component arrays and the installed item access are
// shared by the whole program, so SetUp rebuilds the arrays and swaps the access, and TearDown
// rebuilds and restores them. Place turns packer contents into the runtime data that the
// components read. An item member and a weapon are created on the same bow instance before the
// inventory takes it; the tests then drive the weapon and read the effects from the slot or from
// fakes.
class WeaponInInventory : public ::testing::Test {
 protected:
  void SetUp() override {
    zyn::InitEventSystem();
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    // The access in force has to be read before InstallWeaponItemAccess replaces it, or TearDown
    // would reinstall the weapon's own access for later tests.
    previous = &zyn::GetItemWeaponAccess();
    zyn::InstallWeaponItemAccess();
  }
  void TearDown() override {
    zyn::ItemWeaponAccessSlot().Install(*previous);
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    // Either pointer can still be null here: if the inventory assertion of the first test fails,
    // hero is set but bow was never made.
    for (Instance* instance : {hero, bow}) {
      if (instance != nullptr) zyn::ForgetInstanceRemoval(*instance);
    }
    // The world is a fixture member and is destroyed after TearDown, so events run here still find
    // the hero's and the bow's instances in existence.
    zyn::GetEventManager()->ProcessQueued();
  }
  // Writes the contents into a byte layout, places that layout and returns its start as a T. T
  // appears only in the return type, so callers must name it. The contents are written at the time
  // of the call, so a test edits them beforehand. The buffer stays owned by the fixture, and the
  // returned pointer must not be freed.
  template <typename T, typename Contents, typename Append>
  T* Place(const Contents& contents, Append append) {
    packer::ByteLayout layout;
    append(layout, contents);
    placed.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed.back()->As<T>(0);
  }

  /// The hero (1) with an inventory whose current slot holds the bow (2, object 23) of the data.
  WeaponComponent* EquippedBow(const packer::WeaponDataContents& contents) {
    packer::InventoryDataContents pack;
    hero = &world.Add(1);
    zyn::InventoryComponent* inventory =
        zyn::CreateInventoryComponent(*hero, Place<zyn::InventoryData>(pack, packer::AppendInventoryData));
    packer::ItemDefinitionContents item;
    item.fields.itemKind = 1;
    item.fields.stowed = item.fields.equipped = item.fields.holstered = packer::PlainStateRecord();
    bow = &world.Add(2);
    // The inventory files the bow under this object id, so it is set before AddItem and has to
    // equal the 23 given to SetCurrentSlot.
    bowObject.objectId = 23;
    bow->objectData = &bowObject;
    // Both null returns come after hero and bow are set, so TearDown still forgets the two
    // instances when a caller's assertion ends the test.
    if (zyn::CreateInventoryMemberComponent(*bow, Place<zyn::ItemDefinition>(item, packer::AppendItemDefinition)) ==
        nullptr)
      return nullptr;
    WeaponComponent* weapon = zyn::CreateWeaponComponent(bow->handle.slotIndex, bow->handle.uniqueId,
                                                         Place<zyn::WeaponData>(contents, packer::AppendWeaponData));
    if (weapon == nullptr) return nullptr;
    inventory->AddItem(bow, false);
    inventory->SetCurrentSlot(23);
    return weapon;
  }

  ::test::InstanceWorld world;
  ::test::SettableShell clock{5000};
  // Declared after clock and therefore destroyed before it, so the slot never refers to a dead
  // clock.
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  zyn::ItemWeaponAccess* previous = nullptr;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed;
  // The bow instance keeps this object's address, so it must be a member and not a local of
  // EquippedBow.
  zyn::ObjectData bowObject;
  Instance* hero = nullptr;
  Instance* bow = nullptr;
};

// Unlike EquippedBow, this setup gives the item definition a hold animation and sets no current
// slot. The loadout's value still reaches slot 23, since the slot is found through the bow's
// object and not through the current selection.
TEST_F(WeaponInInventory, ATakenBowCountsIntoItsHoldersInventoryAndStoresItsLoadoutValue) {
  packer::InventoryDataContents pack;
  hero = &world.Add(1);
  zyn::InventoryComponent* inventory =
      zyn::CreateInventoryComponent(*hero, Place<zyn::InventoryData>(pack, packer::AppendInventoryData));
  ASSERT_NE(inventory, nullptr);

  packer::ItemDefinitionContents item;
  item.fields.itemKind = 1;
  item.fields.stowed = item.fields.equipped = item.fields.holstered = packer::PlainStateRecord();
  item.fields.animations[0] = {0, 77};
  bow = &world.Add(2);
  bowObject.objectId = 23;
  bow->objectData = &bowObject;
  ASSERT_NE(zyn::CreateInventoryMemberComponent(*bow, Place<zyn::ItemDefinition>(item, packer::AppendItemDefinition)),
            nullptr);
  WeaponComponent* weapon = zyn::CreateWeaponComponent(bow->handle.slotIndex, bow->handle.uniqueId,
                                                       Place<zyn::WeaponData>(Bow(), packer::AppendWeaponData));
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->GetHoldAnimPair().animation, 77) << "the member's item definition";

  inventory->AddItem(bow, false);
  EXPECT_EQ(inventory->SlotCount(), 1u);
  EXPECT_EQ(weapon->GetHolder(), hero) << "the inventory hands the weapon its holder";
  EXPECT_EQ(zyn::GetWeaponParts().FindInventoryOwner(*weapon), hero);
  EXPECT_EQ(weapon->GetInventory(), inventory);
  weapon->TakeIntoHand(hero, zyn::kNoLoadout);
  ASSERT_TRUE(weapon->SelectLoadout(1, false));
  EXPECT_EQ(inventory->FindSlot(23)->useMode, 42u) << "the loadout's value, stored in the bow's slot";
  EXPECT_TRUE(zyn::GetItemWeaponAccess().HasWeapon(*bow));
}

// A refresh needs both conditions: the holder is a player and the clip is 0. Each of the other two
// cases breaks just one of them and expects no refresh.
TEST_F(WeaponInInventory, ShownWithAnEmptyClipTheBowHasItsHoldersActiveSlotRefreshedAndAPlayersHud) {
  inventory_test::FakeGame game;
  zyn::ScopedService<zyn::InventoryGameServices> useGame{zyn::InventoryGameServicesSlot(), game};
  PlayersOf players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers{zyn::PlayerNeighbourSlot(), players};
  WeaponComponent* weapon = EquippedBow(Bow());
  ASSERT_NE(weapon, nullptr);
  struct Case {
    const char* name;
    bool player;
    int32_t clip;
    uint32_t refreshes;
  };
  for (const Case& c : {Case{"a player's empty bow", true, 0, 1}, Case{"an NPC's empty bow", false, 0, 0},
                        Case{"a loaded bow", true, 1, 0}}) {
    game.currentWeaponRefreshes = 0;
    // The player set is refilled per case because the second case needs the same hero to count as
    // an NPC. It can only be filled after EquippedBow has created the hero.
    players.players.clear();
    if (c.player) players.players.insert(hero);
    weapon->loadedShots = c.clip;
    zyn::HandleWeaponMessage(*bow, zyn::kMsgShowItem, nullptr);
    EXPECT_EQ(game.currentWeaponRefreshes, c.refreshes) << c.name;
  }
}

// Only loadout 0 is marked quiet. Checked, it is heard 0 times; unchecked, the mark is ignored and
// it is heard once; loadout 1 has no mark, so it is heard once even when checked.
TEST_F(WeaponInInventory, AShotMakesNoLandingNoiseWhenTheEquippedLoadoutIsQuietAndTheCallerChecksIt) {
  HeardStimuli conductor;
  zyn::ScopedService<zyn::BattleStimulusSink> useConductor(zyn::BattleStimulusSinkSlot(), conductor);
  packer::WeaponDataContents quiet = Bow();
  quiet.fields.noiseRadius = 25.0f;
  quiet.loadouts[0].fields.noLandingNoise = 1;
  WeaponComponent* weapon = EquippedBow(quiet);
  ASSERT_NE(weapon, nullptr);
  weapon->TakeIntoHand(hero, zyn::kNoLoadout);
  ASSERT_TRUE(weapon->SelectLoadout(0, true));
  struct Case {
    int32_t loadout;
    bool check;
    size_t heard;
  };
  for (const Case& c : {Case{0, true, 0}, Case{0, false, 1}, Case{1, true, 1}}) {
    conductor.heard.clear();
    ASSERT_TRUE(weapon->SelectLoadout(c.loadout, true));
    weapon->EmitProjectileNoise({1, 2, 3, 0}, nullptr, nullptr, c.check);
    EXPECT_EQ(conductor.heard.size(), c.heard) << "loadout " << c.loadout << (c.check ? ", checked" : "");
  }
}

}  // namespace in_inventory_test
}  // namespace weapon_test
