/*
 * Turns the entering, running and leaving of weapon states into calls on the player's inventory
 * and combat object. Equip and Holster are the shared paths beneath most handlers, and both can
 * return without effect depending on net mastership. What an Enter hands to a later Exit lives in
 * ctx->work.weapon: weaponByte marks a wish for the bow, which the paired controller also reads,
 * and storedSlotKey counts only once its flag is set. The fire flag lives on the combat object
 * instead and is raised by Update and lowered by Exit.
 */
#include "game/player/activities/WeaponActivities.h"

#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace weapon_activities {

using namespace activity;

/// The item type of her bow.
constexpr int32_t kBowItemType = 3;
/// Entry 619: the equip does not target the slot's items.
constexpr int16_t kEntryEquipUntargeted = 619;
/// Entry 614: the state uses a loadout's attached instance as its weapon (the alternate
/// weapon), so the slot's holster message goes to the linked weapon only.
constexpr int16_t kEntryAlternateWeapon = 614;
/// The message a carried portable object hears when a state that aims with it starts.
constexpr uint32_t kMsgPortableAimStart = 0x85782F0C;
/// The control whose press raises the combat object's state flag.
constexpr int32_t kControlFireHeld = 176;
constexpr uint8_t kCombatStateFireHeld = 0x1;
/// A slot key of none.
constexpr uint32_t kNoSlot = 0;

// Null stands for both a missing player and a player without an inventory, so callers need only
// one test.
InventoryComponent* InventoryOf(const StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  return player != nullptr ? player->inventory : nullptr;
}

// Reads ctx->owner without a test, so callers come here only after InventoryOf has found an
// inventory. Mastership is required here even when the inventory is not replicated, unlike in
// Holster.
void Equip(StateControl* ctx, InventoryComponent& inventory) {
  if (!ctx->owner->IsNetMaster()) return;
  // Entry 619 names the exception, so it is negated: a state that reads the default false passes
  // true.
  inventory.SwitchToSlot(inventory.selectedSlotKey, !ReadBool(ctx, kEntryEquipUntargeted, false), true);
}

// Puts the current slot's items away and clears it; a replicated inventory only from the
// owner's master copy while its replicated object resolves, which then hears the cleared slot.
void Holster(StateControl* ctx, InventoryComponent& inventory) {
  // A net handle of 0 marks an inventory that is not replicated; it skips both checks below and is
  // holstered at once.
  const bool replicated = inventory.netHandle != 0;
  if (replicated) {
    if (!ctx->owner->IsNetMaster()) return;
    if (GetNetInventoryNeighbour().Lookup(inventory.netHandle) != NetObjectLookup::kFound) return;
  }
  // The items are put away by the current key, so this has to come before the key is cleared; the
  // other way round the call would get kNoSlot.
  inventory.EquipSlot(inventory.currentSlotKey);
  inventory.SetCurrentSlot(kNoSlot);
  if (replicated) GetNetInventoryNeighbour().SwitchToSlot(inventory.netHandle, kNoSlot);
}

// Testing the item type at the moment of leaving keeps any other weapon she has changed to in
// hand.
void HolsterBow(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory != nullptr && inventory->GetSlotItemType(inventory->currentSlotKey) == kBowItemType) {
    Holster(ctx, *inventory);
  }
}

// Enter passes holster as false and Exit as true. The second argument is true for every control
// kind except remote.
void RefreshSlot(StateControl* ctx, bool holster) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr || player->inventory == nullptr) return;
  player->inventory->RefreshActiveSlot(holster, player->controlKind != Player::kControlRemote,
                                       ReadBool(ctx, kEntryAlternateWeapon, false));
}

}  // namespace weapon_activities

using namespace weapon_activities;

void Weapon_Equip_Enter(StateControl* ctx) {
  if (InventoryComponent* inventory = InventoryOf(ctx)) Equip(ctx, *inventory);
}

void Weapon_EquipIfNone_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory != nullptr && inventory->GetEquippedWeapon() == nullptr) Equip(ctx, *inventory);
}

void Weapon_ActivateSlot_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  if (inventory->currentSlotKey != kNoSlot) {
    inventory->ActivateSlot(inventory->currentSlotKey);
  } else {
    Equip(ctx, *inventory);
  }
}

void Weapon_Holster_Exit(StateControl* ctx) {
  if (InventoryComponent* inventory = InventoryOf(ctx)) Holster(ctx, *inventory);
}

// The null test on the selected weapon matters: with no selected weapon and an empty current slot
// both pointers would be null, compare equal and trigger a holster.
void Weapon_HolsterSelected_Exit(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  const Instance* selected = inventory->GetSecondaryWeapon();
  if (selected != nullptr && inventory->GetSlotInstance(inventory->currentSlotKey) == selected) {
    Holster(ctx, *inventory);
  }
}

void Weapon_WantBow_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  // Set before the slot is tested, so the wish is on record even when the bow is already in hand;
  // the other controller's Exit depends on that.
  ctx->work.weapon.weaponByte = 1;
  if (inventory->GetSlotItemType(inventory->currentSlotKey) != kBowItemType) {
    inventory->RequestEquipItemOfType(kBowItemType);
  }
}

void Weapon_WantBow_Exit(StateControl* ctx) {
  if (PlayerOf(ctx) == nullptr) return;
  ctx->work.weapon.weaponByte = 0;
  // The bow stays while the paired controller still wants it. For example, if this control has a
  // leader whose weaponByte is 1, only this control's byte drops to 0, and the leader's own Exit
  // decides later. A leader takes precedence, so the follower is consulted only when there is
  // none; with neither, the bow is holstered.
  const StateControl* other = ctx->leader != nullptr ? ctx->leader : ctx->follower;
  if (other == nullptr || other->work.weapon.weaponByte == 0) HolsterBow(ctx);
}

// Any item in the slot prevents the request, whereas Weapon_WantBow_Enter asks for the bow over a
// different weapon too.
void Weapon_BowIfEmpty_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory != nullptr && inventory->GetSlotInstance(inventory->currentSlotKey) == nullptr) {
    inventory->RequestEquipItemOfType(kBowItemType);
  }
}

// Looks at the slot and not at whether Enter made a request, so a bow that was already in hand on
// entry is holstered as well.
void Weapon_BowIfEmpty_Exit(StateControl* ctx) { HolsterBow(ctx); }

void Weapon_StoreSlot_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  // The value kept is the slot's item type, not previousSelectedSlotKey itself;
  // Weapon_RestoreSlot_Exit passes it to SelectSlot as the key.
  ctx->work.weapon.storedSlotKey = inventory->GetSlotItemType(inventory->previousSelectedSlotKey);
  // A separate flag lets a stored value of 0 still count as stored.
  ctx->work.weapon.hasStoredSlotKey = 1;
}

void Weapon_RestoreSlot_Exit(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr || ctx->work.weapon.hasStoredSlotKey == 0) return;
  // Selection comes first because the next call reads both slot keys afterwards; swapped, it would
  // work with the selection that stood before the restore.
  inventory->SelectSlot(static_cast<uint32_t>(ctx->work.weapon.storedSlotKey), true);
  inventory->SwitchSlots(inventory->previousSelectedSlotKey, inventory->selectedSlotKey, false, true, true);
}

void Weapon_RefreshSlot_Enter(StateControl* ctx) { RefreshSlot(ctx, false); }

void Weapon_RefreshSlot_Exit(StateControl* ctx) { RefreshSlot(ctx, true); }

void Weapon_TellPortable_Enter(StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  if (Instance* portable = player->GetCarriedPortable()) Instance::SendMessage(portable, kMsgPortableAimStart, nullptr);
}

void Weapon_FindWithAmmo_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  // The weapon's object id serves as the slot key here. This only changes the selection and equips
  // nothing; when no weapon is found the selection stays as it was.
  if (const Instance* weapon = inventory->FindWeaponWithAmmo(nullptr)) inventory->SelectSlot(ObjectIdOf(*weapon), false);
}

void Weapon_FireHeld_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->combat == nullptr) return;
  // The bit is only ever raised here, so releasing the control during the state does not lower it;
  // that is left to Exit.
  if (ReadControl(*ctx->owner, kControlFireHeld).IsDown()) player->combat->stateByte |= kCombatStateFireHeld;
}

void Weapon_FireHeld_Exit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->combat == nullptr) return;
  // The mask clears bit 0 and keeps the other seven, so 0x05 becomes 0x04. The cast is there
  // because the operands are promoted to int.
  player->combat->stateByte = static_cast<uint8_t>(player->combat->stateByte & ~kCombatStateFireHeld);
}

}  // namespace zyn
