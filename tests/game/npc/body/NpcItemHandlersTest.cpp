// The NPC's weapon and item state handlers: equipping and swapping on a state's first update
// only, items let go of after a delay, the launched rope timed out, the loaded ammunition
// shown, the ammunition type chosen by slot, and the finisher victim who dies after its delay
// unless its animation is cancelled.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/variables/VariableRef.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcItemHandlers.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/npc/ArmouryItems.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/statecontrol/NpcWithStates.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace test {
namespace {

// Calls the item state handlers directly on the StateControl that Spawn returns, with the frame
// and time counters set by hand where a handler depends on them. The handlers act on the NPC
// behind that control, and the tests read the outcome from npc, its slots and its weapons. Spawn
// must therefore come before HeldWeapon, which puts a weapon into that NPC's slot. The weapon
// table is shared between tests and is emptied on both sides of each.
class NpcItemHandlersTest : public NpcWithStates {
 protected:
  NpcItemHandlersTest() { zyn::WeaponComponentArray().Construct("WeaponComponentArray"); }
  ~NpcItemHandlersTest() override { zyn::WeaponComponentArray().Construct("WeaponComponentArray"); }
  // A weapon with loadout 0 holding ammunition keys 4 and 9.
  static PlacedLayout TwoKeyWeapon() {
    // Goes through the packer's own writer, so the weapon component reads packed data rather than
    // a hand-filled struct.
    packer::WeaponDataContents contents;
    packer::WeaponLoadoutContents loadout;
    // Two different keys are needed so that a change of ammunition type can be seen.
    loadout.ammoSlots.resize(2);
    loadout.ammoSlots[0].fields.ammoKey = 4;
    loadout.ammoSlots[1].fields.ammoKey = 9;
    contents.loadouts.push_back(loadout);
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, contents);
    return PlacedLayout(layout);
  }
  // The slot is the NPC's hand and the id that of the new item instance, so each weapon in one
  // test needs its own id.
  zyn::WeaponComponent& HeldWeapon(uint32_t slot, uint32_t id) {
    zyn::Instance& item = rig.world.Add(id, nullptr);
    zyn::WeaponComponent* weapon =
        zyn::CreateWeaponComponent(item.handle.slotIndex, item.handle.uniqueId, weaponData.As<zyn::WeaponData>(0));
    EXPECT_NE(weapon, nullptr);
    weapon->carryFlags &= static_cast<uint16_t>(~zyn::kCarryLoose);  // in the hand, not lying loose
    npc->SetItemSlot(slot, &item);
    return *weapon;
  }
  // The number is stored as an unsigned payload; a negative one would keep its bit pattern and be
  // read back through the kInt type.
  static zyn::StateControlValue Whole(int16_t entry, int32_t n) {
    return {entry, zyn::StateControlValue::kInt, static_cast<uint32_t>(n), 0, 0};
  }

  PlacedLayout weaponData = TwoKeyWeapon();
};

TEST_F(NpcItemHandlersTest, WeaponsAreEquippedAndSwappedOnTheFirstUpdateOnly) {
  zyn::StateControl& control = Spawn({});
  ArmouryItems items{rig.world};
  zyn::ScopedService<NpcWeaponItems> useItems{NpcWeaponItemsSlot(), items};
  npc->weaponIds[1] = 0;  // the set whose secondary weapon is the shield
  // An update count of 2 is already too late: all three handlers must leave the items and the
  // current weapon id alone.
  control.framesInState = 2;
  npc_item_handlers::EquipMainWeapon_Update(&control);
  npc_item_handlers::EquipSecondWeapon_Update(&control);
  npc_item_handlers::SwapWeapon(&control);
  EXPECT_TRUE(items.made.empty()) << "not the first update";
  EXPECT_EQ(npc->weaponIds[0], 0);

  // The same calls now act, so the frame count alone made the difference.
  control.framesInState = 1;
  npc_item_handlers::EquipMainWeapon_Update(&control);
  npc_item_handlers::EquipSecondWeapon_Update(&control);
  ASSERT_NE(npc->GetItemInstance(0), nullptr);
  EXPECT_TRUE(items.IsMadeFrom(*npc->GetItemInstance(0), items.rifle));
  ASSERT_NE(npc->GetItemInstance(1), nullptr);
  EXPECT_TRUE(items.IsMadeFrom(*npc->GetItemInstance(1), items.shield));
  // Swapped last, so the new current id cannot influence which items the checks above found in the
  // slots.
  npc_item_handlers::SwapWeapon(&control);
  EXPECT_EQ(npc->weaponIds[0], 2) << "the swap's weapon id";
}

TEST_F(NpcItemHandlersTest, TheMainWeaponShowsItsAmmunitionAndEachSlotTakesItsAmmunitionType) {
  zyn::StateControl& control = Spawn({});
  npc_item_handlers::ShowLoadedAmmo_Enter(&control);  // nothing in hand: nothing happens
  // With an empty hand even a null value must be tolerated.
  npc_item_handlers::MainAmmoType_OnSet(&control, nullptr);
  zyn::WeaponComponent& main = HeldWeapon(0, 7201);
  zyn::WeaponComponent& second = HeldWeapon(1, 7202);
  npc_item_handlers::ShowLoadedAmmo_Enter(&control);
  // Only slot 0's weapon gets the flag, although both hands are full.
  EXPECT_NE(main.carryFlags & zyn::kCarryShowLoadedAmmo, 0);
  EXPECT_EQ(second.carryFlags & zyn::kCarryShowLoadedAmmo, 0);

  const zyn::StateControlValue nine = Whole(610, 9);
  npc_item_handlers::MainAmmoType_OnSet(&control, &nine);
  EXPECT_EQ(main.ammoKey, 9);
  EXPECT_NE(second.ammoKey, 9);
  const zyn::StateControlValue four = Whole(611, 4);
  // Set to 9 and then to 4, so the final 4 is known to come from the handler and not from the
  // weapon's starting key.
  npc_item_handlers::SecondAmmoType_OnSet(&control, &nine);
  npc_item_handlers::SecondAmmoType_OnSet(&control, &four);
  EXPECT_EQ(second.ammoKey, 4);
  EXPECT_EQ(main.ammoKey, 9);
}

TEST_F(NpcItemHandlersTest, TheFinisherVictimDiesOnceItsDelayHasRun) {
  // The delay is 0.5 seconds: at 0.2 the victim still lives, at 0.6 it dies.
  zyn::StateControl& control = Spawn({StateReal(298, 0.5f)});
  control.timeInState = 0.2f;
  // Entering must not kill here, because property 298 supplies a delay; without it the next test
  // sees death on this very call.
  npc_item_handlers::FinisherDeath_Enter(&control);
  npc_item_handlers::FinisherDeath_Update(&control);
  EXPECT_FALSE(npc->dead);
  control.timeInState = 0.6f;
  npc_item_handlers::FinisherDeath_Update(&control);
  EXPECT_TRUE(npc->dead);
}

TEST_F(NpcItemHandlersTest, WithoutADelayTheVictimDiesOnEnteringAndACancelledAnimationSpares) {
  zyn::StateControl& control = Spawn({});
  npc_item_handlers::FinisherDeath_Enter(&control);
  EXPECT_TRUE(npc->dead) << "no property 298: no delay";

  // A second spawn gives a living NPC again, and the long delay keeps the timer from killing it,
  // so only leaving the state can.
  zyn::StateControl& spared = Spawn({StateReal(298, 5.0f)});
  zyn::VariableRef(npc->instance->handle, "cancel_finisher_animation").SetBool(1);
  npc_item_handlers::FinisherDeath_Exit(&spared);
  EXPECT_FALSE(npc->dead) << "the animation was cancelled";
  // The first exit left the NPC alive, so the same state can be left again with only the variable
  // changed.
  zyn::VariableRef(npc->instance->handle, "cancel_finisher_animation").SetBool(0);
  npc_item_handlers::FinisherDeath_Exit(&spared);
  EXPECT_TRUE(npc->dead) << "leaving the finisher kills";
}

TEST_F(NpcItemHandlersTest, LeavingTheStateTimesOutTheLaunchedRopeOnly) {
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  zyn::StateControl& control = Spawn({});
  npc_item_handlers::ForceProjectileTimeout_Exit(&control);  // no live projectile: nothing
  zyn::Instance& shot = rig.world.Add(7401, nullptr);
  // Registered under the shot's own slot index and unique id, so the handle stored in
  // liveProjectile leads to this component.
  zyn::ProjectileComponent* projectile = zyn::ProjectileComponentArray().Add(shot.handle.slotIndex, shot.handle.uniqueId);
  ASSERT_NE(projectile, nullptr);
  zyn::ProjectileData rope = {};
  // The rope response sits in the second entry and not the first, so the handler has to look
  // beyond entry 0.
  rope.responses[1] = zyn::ProjectileResponse::kRope;
  zyn::ProjectileData arrow = {};
  arrow.responses[0] = zyn::ProjectileResponse::kStick;
  // Counts the messages that reach the shot, and so must exist before the handler sends one.
  test::MessageCounter timeout("projectileForcedTimeout", shot);
  npc->liveProjectile = shot.handle;
  // The projectile stays the same and only its data is exchanged, so the response kind alone
  // decides whether it is timed out.
  projectile->data = &arrow;
  npc_item_handlers::ForceProjectileTimeout_Exit(&control);
  EXPECT_EQ(timeout.count, 0) << "an arrow is no rope";
  projectile->data = &rope;
  npc_item_handlers::ForceProjectileTimeout_Exit(&control);
  EXPECT_EQ(timeout.count, 1);
  // The component still points at the local rope data, so the table is emptied before that goes
  // out of scope.
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
}

}  // namespace
}  // namespace test
