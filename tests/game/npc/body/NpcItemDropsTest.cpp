// What an NPC lets go of and which weapon a cinematic gives it: the item of one slot or of
// every slot dropped or destroyed (only where the station masters the NPC's items), the
// alternate weapon and the way back, the weapon a character holds, the throw that ended, and
// a stand-in weapon's use.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcHeldItemWorld.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/body/ReleasingItems.h"
#include "tests/support/PlacedLayout.h"

namespace test {
namespace {

class NpcItemDropsTest : public ::testing::Test {
 protected:
  // The extra line gives the definition an initial weapon of 12, which the cinematic test expects
  // as the alternate; a plain NpcWorld has none.
  NpcItemDropsTest() : world(std::string(kSentryLines) + "npc initial-weapon 12\n") { EmptyArrays(); }
  // A destructor's body runs before the members are destroyed, so the tables are emptied while the
  // weapon data still exists.
  ~NpcItemDropsTest() override { EmptyArrays(); }
  static void EmptyArrays() {
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  // An NPC holding a weapon in each of its three slots (ids from `id` on).
  NpcComponent& ArmedNpc(uint32_t id = 10) {
    NpcComponent* npc = world.Spawn(id, {0, 0, 0, 0});
    EXPECT_NE(npc, nullptr);
    // NPC 10 gets items 11, 12 and 13, so a second NPC in the same world needs an id at least four
    // higher.
    for (uint32_t slot = 0; slot < NpcComponent::kItemSlots; ++slot) {
      weapons[slot] = &WeaponOn(world.AddInstance(id + 1 + slot, {}));
      npc->SetItemSlot(slot, weapons[slot]->instance);
    }
    return *npc;
  }
  // Makes a bare instance into a weapon by registering a component under its handle's slot index
  // and unique id, which is how a lookup by handle finds it.
  zyn::WeaponComponent& WeaponOn(zyn::Instance& item) {
    zyn::WeaponComponent* weapon =
        zyn::CreateWeaponComponent(item.handle.slotIndex, item.handle.uniqueId, weaponData.As<zyn::WeaponData>(0));
    EXPECT_NE(weapon, nullptr);
    return *weapon;
  }

  NpcWorld world;
  StepLog log;
  // Declared after the log it refers to and before the service that installs it. Members are
  // destroyed in reverse order, so the service goes before the fake it points at.
  StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  ReleasingItemWorld items;
  zyn::ScopedService<NpcHeldItemWorld> useItems{NpcHeldItemWorldSlot(), items};
  PlacedLayout weaponData = OneLoadoutWeaponData();
  // Plain pointers to components owned by the table; they let a test inspect a weapon after the
  // NPC's slot no longer leads to it.
  zyn::WeaponComponent* weapons[NpcComponent::kItemSlots] = {};
};

TEST_F(NpcItemDropsTest, ASlotsItemIsThrownAtItsSpeedsAndOnlyThatSlotEmpties) {
  NpcComponent& npc = ArmedNpc();
  npc.DropItem(1, 40.0f, 2.0f);
  EXPECT_EQ(npc.GetItemInstance(1), nullptr);
  EXPECT_EQ(weapons[1]->carryState, zyn::kWeaponStateFree) << "thrown";
  EXPECT_EQ(weapons[1]->dropSpeedLimits[0], 40.0f);
  EXPECT_EQ(weapons[1]->dropSpeedLimits[1], 2.0f);
  EXPECT_EQ(npc.GetItemInstance(0), weapons[0]->instance) << "the others are kept";
  EXPECT_EQ(npc.GetItemInstance(2), weapons[2]->instance);

  // Slot 1 was emptied above, 3 is the first index past the end and 1000 lies far outside; none of
  // them may disturb slots 0 and 2.
  for (const uint32_t slot : {1u, 3u, 1000u}) npc.DropItem(slot, 40.0f, 2.0f);  // empty, and no slot at all
  EXPECT_NE(npc.GetItemInstance(0), nullptr);
  EXPECT_NE(npc.GetItemInstance(2), nullptr);
}

TEST_F(NpcItemDropsTest, EverySlotIsDroppedWhereItIsOrDestroyed) {
  struct Case {
    const char* what;
    void (NpcComponent::*letGo)();
    bool destroyed;
  };
  uint32_t id = 10;
  // Each round arms a new NPC, with ids 10 to 13 and then 20 to 23, because the round before has
  // emptied its slots.
  for (const Case c : {Case{"drop", &NpcComponent::DropAllItems, false}, Case{"destroy", &NpcComponent::DestroyAllItems, true}}) {
    NpcComponent& npc = ArmedNpc(id);
    id += 10;
    // Cleared after arming: in the second round masters is still true while the slots are filled,
    // and those fills would otherwise be counted with the emptying.
    network.fullUpdates = 0;
    network.masters = true;
    network.role = NpcNetRole::kHost;
    (npc.*c.letGo)();
    for (uint32_t slot = 0; slot < NpcComponent::kItemSlots; ++slot) {
      EXPECT_EQ(npc.GetItemInstance(slot), nullptr) << c.what << " " << slot;
      // A destroyed item is only marked as dying at this point, so its instance can still be read
      // here; a dropped one lives on.
      EXPECT_EQ(weapons[slot]->instance->IsDying(), c.destroyed) << c.what << " " << slot;
      if (!c.destroyed) {
        // The first speed limit carries a marker instead of a speed, which sets this release apart
        // from DropItem's throw, where it held 40.
        EXPECT_EQ(weapons[slot]->dropSpeedLimits[0], NpcComponent::kReleasedWhereItIs) << slot;
      }
    }
    EXPECT_GE(network.fullUpdates, 3) << "the replicated object hears of each emptied slot: " << c.what;
  }
  network.role = NpcNetRole::kOffline;
}

TEST_F(NpcItemDropsTest, AClientLetsGoOfNothing) {
  NpcComponent& npc = ArmedNpc();
  network.role = NpcNetRole::kClient;
  network.masters = false;
  // All three ways of letting go are tried in turn on one NPC; as none takes effect, the slots are
  // still full for the next.
  npc.DropItem(0, 10.0f, 10.0f);
  npc.DropAllItems();
  npc.DestroyAllItems();
  for (uint32_t slot = 0; slot < NpcComponent::kItemSlots; ++slot) {
    EXPECT_EQ(npc.GetItemInstance(slot), weapons[slot]->instance) << slot;
    EXPECT_FALSE(weapons[slot]->instance->IsDying()) << slot;
  }
  network.role = NpcNetRole::kOffline;
}

TEST_F(NpcItemDropsTest, ACinematicsAlternateWeaponRemembersTheCurrentOneUnlessKeptAndTheWayBackRestoresTheDefault) {
  NpcComponent& npc = ArmedNpc();
  // One entry is the weapon in use, the other the weapon to go back to.
  constexpr uint32_t kCurrent = NpcComponent::kCurrentWeaponEntry, kRemembered = NpcComponent::kDefaultWeaponEntry;
  npc.SelectWeapon(3);
  npc.UseAlternateWeapon(false);
  EXPECT_EQ(npc.weaponIds[kCurrent], 3) << "off does nothing";

  // Current and remembered go from 3 and the old value to 12 and 3, and the way back turns them
  // into 3 and 7.
  npc.UseAlternateWeapon(true);
  EXPECT_EQ(npc.weaponIds[kCurrent], 12) << "the definition's alternate (initial) weapon";
  EXPECT_EQ(npc.weaponIds[kRemembered], 3);
  EXPECT_TRUE(npc.alternateWeapon);
  npc.UsePrimaryWeapon(true);
  EXPECT_EQ(npc.weaponIds[kCurrent], 3) << "the remembered one again";
  EXPECT_EQ(npc.weaponIds[kRemembered], 7) << "the default weapon is remembered again";
  EXPECT_FALSE(npc.alternateWeapon);

  // With the flag set, the current 3 is not saved when 12 is taken. The remembered entry still
  // says 7, so the way back leads to 7 and the 3 is lost.
  npc.keepWeapon = true;
  npc.UseAlternateWeapon(true);
  EXPECT_EQ(npc.weaponIds[kRemembered], 7) << "kept: the one remembered before stays";
  npc.UsePrimaryWeapon(true);
  EXPECT_EQ(npc.weaponIds[kCurrent], 7);
}

TEST_F(NpcItemDropsTest, WithoutAnAlternateWeaponNothingChanges) {
  // A world of its own, because the fixture's definition does name an alternate weapon.
  NpcWorld plain;
  NpcComponent* npc = plain.Spawn(11, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  npc->SelectWeapon(3);
  npc->UseAlternateWeapon(true);
  EXPECT_EQ(npc->weaponIds[NpcComponent::kCurrentWeaponEntry], 3);
  EXPECT_FALSE(npc->alternateWeapon);
}

TEST_F(NpcItemDropsTest, TheHeldWeaponIsSlotZerosAndAFlaggedOneNeedsItsDefinitionsFlag) {
  NpcComponent& npc = ArmedNpc();
  EXPECT_EQ(HeldWeapon(npc.instance, false), weapons[0]);
  EXPECT_EQ(HeldWeapon(npc.instance, true), nullptr) << "slot 0's item has no flagged definition";
  zyn::ItemDefinition flagged = {};
  flagged.flagByte = 1;
  // The flag is read through the item's inventory component, so the weapon refused a moment ago
  // qualifies once it has one with a flagged definition.
  ASSERT_NE(zyn::CreateInventoryMemberComponent(*weapons[0]->instance, &flagged), nullptr);
  EXPECT_EQ(HeldWeapon(npc.instance, true), weapons[0]);
  npc.SetItemSlot(0, nullptr);
  EXPECT_EQ(HeldWeapon(npc.instance, false), nullptr);
  EXPECT_EQ(HeldWeapon(nullptr, false), nullptr);
  EXPECT_EQ(HeldWeapon(weapons[1]->instance, false), nullptr) << "an item is no character";
}

TEST_F(NpcItemDropsTest, AnEndedThrowClearsTheThrowersFlagAndAGoneThrowerIsSkipped) {
  NpcComponent& npc = ArmedNpc();
  npc.throwInFlight = true;
  // The slot index is right and only the unique id is off by one, so an occupied slot alone must
  // not be enough to find the thrower.
  OnThrowFinished({npc.instance->handle.slotIndex, npc.instance->handle.uniqueId + 1});
  EXPECT_TRUE(npc.throwInFlight) << "a handle that no longer resolves names no one";
  OnThrowFinished(npc.instance->handle);
  EXPECT_FALSE(npc.throwInFlight);
}

TEST_F(NpcItemDropsTest, AStandInIsUnusableWhenItsWeaponIsGoneOrEmpty) {
  NpcComponent& npc = ArmedNpc();
  zyn::WeaponComponent& standIn = *weapons[0];
  zyn::WeaponComponent& real = *weapons[1];
  standIn.loadedShots = 0;
  real.loadedShots = 5;
  standIn.StandInFor(real.instance);
  EXPECT_TRUE(standIn.IsProxy());
  EXPECT_FALSE(npc.IsWeaponUnusable()) << "the weapon it stands for has shots";
  real.loadedShots = 0;
  EXPECT_TRUE(npc.IsWeaponUnusable()) << "the weapon it stands for is empty";
  real.loadedShots = 5;
  // This instance exists but has no weapon component. The real weapon was reloaded first, so its
  // empty magazine cannot explain the result.
  standIn.StandInFor(&world.AddInstance(40, {}));
  EXPECT_TRUE(npc.IsWeaponUnusable()) << "it stands for something that is no weapon";
  standIn.StandInFor(real.instance);
  // Breaks only the unique id and leaves the slot index, as for a weapon whose slot has since been
  // reused.
  standIn.proxiedWeapon.uniqueId += 1000;
  EXPECT_TRUE(npc.IsWeaponUnusable()) << "the weapon it stands for no longer resolves";
  // Once the link is cleared, the weapon's own shots count again, so it needs some before the last
  // check.
  standIn.loadedShots = 5;
  standIn.StandInFor(nullptr);
  EXPECT_FALSE(standIn.IsProxy());
  EXPECT_FALSE(npc.IsWeaponUnusable()) << "a weapon of its own again, with shots";
}

TEST_F(NpcItemDropsTest, AStatesShotStartsTheFireTimerOver) {
  NpcComponent& npc = ArmedNpc();
  npc.fireTimer = 4000;
  // The timer starts over even when the shot is given a null argument.
  npc.FireHeldWeapon(nullptr);
  EXPECT_EQ(npc.fireTimer, 0u);
}

}  // namespace
}  // namespace test
