// The weapon controller's inventory activities: which controllers bind each entry and role;
// the holster that clears the slot in use (on a replicated inventory only from the master copy
// while its replicated object resolves, which hears the cleared slot); the equip of the
// selected slot forwarded to the replicated inventory, refused on a copy; the weapon byte; the
// stored slot key selected again; the held fire control's combat flag; and
// nothing at all for an owner that is not a player.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/WeaponActivities.h"
#include "game/player/combat/PlayerCombat.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace weapon_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;
using namespace zyn;

constexpr uint32_t kReplicated = 0x00400001;

// A replicated inventory object that resolves (or not) and records the slots switched to.
class FakeNetInventory final : public NetInventoryNeighbour {
 public:
  uint32_t CreateNetInventory(uint32_t) override { return 0; }
  NetObjectLookup Lookup(uint32_t) override { return lookup; }
  bool IsMaster(uint32_t) override { return true; }
  uint32_t ItemCount(uint32_t) override { return 0; }
  Instance* Item(uint32_t, uint32_t, uint8_t&) override { return nullptr; }
  void RemoveItem(uint32_t, const Instance&) override {}
  void Clear(uint32_t) override {}
  void Delete(uint32_t) override {}
  void SignalErrorCode(uint32_t) override {}
  void SendItemMessage(const Instance&, uint32_t, uintptr_t) override {}
  void RequestAddAmmo(uint32_t, uint32_t, int32_t, bool) override {}
  void AmmoChanged(uint32_t, uint32_t) override {}
  void SendItemGrant(uint32_t, int32_t, int32_t) override {}
  void ItemAdded(uint32_t, Instance&, bool) override {}
  void SwitchToSlot(uint32_t, uint32_t key) override { switches.push_back(key); }
  void UpdateMember(const Instance&) override {}
  NetObjectLookup lookup = NetObjectLookup::kFound;
  std::vector<uint32_t> switches;
};

class WeaponRig {
 public:
  WeaponRig() : useNet_(NetInventoryNeighbourSlot(), net) {
    inventory.owner = rig.hero;
    rig.player->inventory = &inventory;
  }
  ~WeaponRig() { rig.player->inventory = nullptr; }
  StateControl* sc() { return rig.sc; }

  ActivityRig rig;
  InventoryComponent inventory;
  FakeNetInventory net;

 private:
  ScopedService<NetInventoryNeighbour> useNet_;
};

TEST(WeaponActivities, EachEntryIsBoundInTheControllersItsRowNames) {
  struct Row {
    int32_t entry;
    Role role;
    StateHandler handler;
    std::vector<uint32_t> controllers;
  };
  const std::vector<Row> rows = {
      {292, Role::kEnter, &Weapon_Equip_Enter, {0, 1}},
      {292, Role::kContinue, &Weapon_Equip_Enter, {0, 1}},
      {293, Role::kEnter, &Weapon_EquipIfNone_Enter, {0, 1}},
      {295, Role::kEnter, &Weapon_ActivateSlot_Enter, {1}},
      {297, Role::kExit, &Weapon_Holster_Exit, {0, 1}},
      {298, Role::kExit, &Weapon_HolsterSelected_Exit, {0, 1}},
      {299, Role::kEnter, &Weapon_WantBow_Enter, {0, 1}},
      {299, Role::kContinue, &Weapon_WantBow_Enter, {0, 1}},
      {299, Role::kExit, &Weapon_WantBow_Exit, {0, 1}},
      {300, Role::kEnter, &Weapon_BowIfEmpty_Enter, {0, 1}},
      {300, Role::kContinue, &Weapon_BowIfEmpty_Enter, {0, 1}},
      {300, Role::kExit, &Weapon_BowIfEmpty_Exit, {0, 1}},
      {302, Role::kEnter, &Weapon_StoreSlot_Enter, {0}},
      {303, Role::kExit, &Weapon_RestoreSlot_Exit, {0, 1}},
      {307, Role::kEnter, &Weapon_RefreshSlot_Enter, {1}},
      {307, Role::kContinue, &Weapon_RefreshSlot_Enter, {1}},
      {307, Role::kExit, &Weapon_RefreshSlot_Exit, {1}},
      {309, Role::kEnter, &Weapon_TellPortable_Enter, {0, 1}},
      {321, Role::kEnter, &Weapon_FindWithAmmo_Enter, {1}},
      {289, Role::kUpdate, &Weapon_FireHeld_Update, {1}},
      {289, Role::kExit, &Weapon_FireHeld_Exit, {1}},
  };
  for (const Row& row : rows) {
    for (uint32_t controller : {0u, 1u}) {
      const bool bound = std::find(row.controllers.begin(), row.controllers.end(), controller) != row.controllers.end();
      EXPECT_EQ(BoundHandler(controller, row.entry, row.role), bound ? row.handler : nullptr)
          << "entry " << row.entry << " controller " << controller;
    }
  }
  // Equip and holster have no other roles.
  EXPECT_EQ(BoundHandler(1, 292, Role::kExit), nullptr);
  EXPECT_EQ(BoundHandler(1, 297, Role::kEnter), nullptr);
}

TEST(WeaponActivities, HolsterClearsTheSlotInUseAndTellsTheReplicatedInventory) {
  WeaponRig w;
  // Unreplicated: the slot in use is cleared.
  w.inventory.currentSlotKey = 7;
  Weapon_Holster_Exit(w.sc());
  EXPECT_EQ(w.inventory.currentSlotKey, 0u);
  EXPECT_TRUE(w.net.switches.empty());
  // Replicated and resolving: cleared, and the replicated inventory hears slot 0.
  w.inventory.netHandle = kReplicated;
  w.inventory.currentSlotKey = 7;
  Weapon_Holster_Exit(w.sc());
  EXPECT_EQ(w.inventory.currentSlotKey, 0u);
  EXPECT_EQ(w.net.switches, std::vector<uint32_t>{0u});
  // A replicated object that does not resolve: nothing changes.
  w.net.lookup = NetObjectLookup::kMissing;
  w.inventory.currentSlotKey = 7;
  Weapon_Holster_Exit(w.sc());
  EXPECT_EQ(w.inventory.currentSlotKey, 7u);
  EXPECT_EQ(w.net.switches.size(), 1u);
  w.inventory.netHandle = 0;
}

TEST(WeaponActivities, HolsterOnACopyOfTheOwnerChangesNothing) {
  WeaponRig w;
  w.inventory.netHandle = kReplicated;
  w.inventory.currentSlotKey = 7;
  // An owner whose replicated object does not resolve here is not its master copy.
  w.rig.hero->netHandle = 0x00400777;
  Weapon_Holster_Exit(w.sc());
  Weapon_Equip_Enter(w.sc());
  w.rig.hero->netHandle = 0;
  EXPECT_EQ(w.inventory.currentSlotKey, 7u);
  EXPECT_TRUE(w.net.switches.empty());
  w.inventory.netHandle = 0;
}

TEST(WeaponActivities, TheHolsterTestsOfTheSelectedWeaponAndTheBow) {
  WeaponRig w;
  // The slot in use holds no weapon of the selected slot and no bow: both keep it.
  w.inventory.currentSlotKey = 7;
  w.inventory.selectedSlotKey = 7;
  Weapon_HolsterSelected_Exit(w.sc());
  Weapon_BowIfEmpty_Exit(w.sc());
  EXPECT_EQ(w.inventory.currentSlotKey, 7u);
}

TEST(WeaponActivities, EquipForwardsTheSelectedSlotToTheReplicatedInventory) {
  WeaponRig w;
  w.inventory.netHandle = kReplicated;
  w.inventory.selectedSlotKey = 9;
  Weapon_Equip_Enter(w.sc());
  EXPECT_EQ(w.net.switches, std::vector<uint32_t>{9u});
  // With no weapon in hand entry 293 equips too; entry 295 without a slot in use as well.
  Weapon_EquipIfNone_Enter(w.sc());
  Weapon_ActivateSlot_Enter(w.sc());
  EXPECT_EQ(w.net.switches, (std::vector<uint32_t>{9u, 9u, 9u}));
  // With a slot in use, entry 295 stows it instead of equipping.
  w.inventory.currentSlotKey = 4;
  Weapon_ActivateSlot_Enter(w.sc());
  EXPECT_EQ(w.net.switches.size(), 3u);
  w.inventory.netHandle = 0;
}

TEST(WeaponActivities, TheWeaponByteIsSetWhileTheBowIsWanted) {
  WeaponRig w;
  StateControl& sc = *w.sc();
  Weapon_WantBow_Enter(&sc);
  EXPECT_EQ(sc.work.weapon.weaponByte, 1);
  Weapon_WantBow_Exit(&sc);
  EXPECT_EQ(sc.work.weapon.weaponByte, 0);
}

TEST(WeaponActivities, TheStoredSlotKeyIsSelectedAgain) {
  WeaponRig w;
  StateControl& sc = *w.sc();
  // Nothing stored: nothing selected.
  w.inventory.selectedSlotKey = 5;
  Weapon_RestoreSlot_Exit(&sc);
  EXPECT_EQ(w.inventory.selectedSlotKey, 5u);
  // The previous selected slot holds nothing: its item type (-1) is stored, and no slot has it.
  Weapon_StoreSlot_Enter(&sc);
  EXPECT_EQ(sc.work.weapon.hasStoredSlotKey, 1);
  EXPECT_EQ(sc.work.weapon.storedSlotKey, -1);
  Weapon_RestoreSlot_Exit(&sc);
  EXPECT_EQ(w.inventory.selectedSlotKey, 5u);
  // A stored key whose slot exists becomes the selected one, the old one the previous.
  w.inventory.slots.FindOrInsert(3);
  sc.work.weapon.storedSlotKey = 3;
  Weapon_RestoreSlot_Exit(&sc);
  EXPECT_EQ(w.inventory.selectedSlotKey, 3u);
  EXPECT_EQ(w.inventory.previousSelectedSlotKey, 5u);
}

TEST(WeaponActivities, TheHeldFireControlRaisesTheCombatStateFlag) {
  WeaponRig w;
  PlayerCombat& combat = *w.rig.player->combat;
  combat.stateByte = 0x4;
  Weapon_FireHeld_Update(w.sc());
  EXPECT_EQ(combat.stateByte, 0x4);
  w.rig.controls.records[176].flags = PlayerControlRecord::kDown;
  Weapon_FireHeld_Update(w.sc());
  EXPECT_EQ(combat.stateByte, 0x5);
  // Released, the flag stays until the state ends.
  w.rig.controls.records[176].flags = 0;
  Weapon_FireHeld_Update(w.sc());
  EXPECT_EQ(combat.stateByte, 0x5);
  Weapon_FireHeld_Exit(w.sc());
  EXPECT_EQ(combat.stateByte, 0x4);
}

TEST(WeaponActivities, AnOwnerThatIsNoPlayerIsLeftAlone) {
  WeaponRig w;
  StateControl& sc = *w.sc();
  Instance stranger;
  Instance* hero = sc.owner;
  sc.owner = &stranger;
  w.inventory.currentSlotKey = 7;
  for (StateHandler handler : {&Weapon_WantBow_Enter, &Weapon_WantBow_Exit, &Weapon_Holster_Exit,
                               &Weapon_StoreSlot_Enter, &Weapon_FireHeld_Exit}) {
    sc.work.weapon.weaponByte = 0;
    handler(&sc);
    EXPECT_EQ(sc.work.weapon.weaponByte, 0);
  }
  sc.work.weapon.weaponByte = 1;
  Weapon_WantBow_Exit(&sc);
  EXPECT_EQ(sc.work.weapon.weaponByte, 1);
  sc.owner = hero;
  EXPECT_EQ(w.inventory.currentSlotKey, 7u);
  EXPECT_EQ(sc.work.weapon.hasStoredSlotKey, 0);
}

}  // namespace weapon_activities_test
