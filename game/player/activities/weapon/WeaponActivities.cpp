/*
 * Connects player states to the inventory, the weapon in the current slot and the carried object.
 * Most handlers look up the player, inventory or weapon afresh through the small helpers and do
 * nothing when one is missing. Inventory changes go through Equip and Holster, which hold the
 * rules for network ownership. The bow handlers share timers on the player and mirror the
 * destabilise time into an owner variable, and several Enter and Exit pairs set and clear the same
 * flag, so they have to be registered together.
 */
#include "game/player/activities/weapon/WeaponActivities.h"

#include <algorithm>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/presentation/PlayerWeaponHud.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace weapon_activities {

using namespace activity;

/// The item type of her bow.
constexpr int32_t kBowSlotItemType = 3;
/// Entry 619: the equip does not target the slot's items.
constexpr int16_t kEntryEquipUntargeted = 619;
/// Entry 484 (merged over her controllers): the holster leaves her projectile alone.
constexpr int16_t kEntryKeepProjectile = 484;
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
/// The weapon flag a state in hand raises (entry 176).
constexpr uint16_t kWeaponStateFlag = 0x40;
/// Entry 549: repeated presses count; entry 592: the state's animation command runs on layer 1.
constexpr int16_t kEntryCountPresses = 549;
constexpr int16_t kEntryRunAnimCommand = 592;
constexpr uint32_t kCommandLayer = 1;
/// Entry 598: the owner variable the inventory state timer takes.
constexpr int16_t kEntryInventoryTimer = 598;
/// Controls that hold the spread (188 aim, 175 fire), and that pick a hand's loadout.
constexpr int32_t kControlHoldSpreadA = 175;
constexpr int32_t kControlHoldSpreadB = 188;
constexpr int32_t kControlSecondHand = 190;
constexpr int32_t kControlFirstHand = 171;
/// The item type of a weapon with a loadout per hand.
constexpr int32_t kTwoHandedItemType = 2;
/// The item type whose definition gives her carry factor while she aims it (her bow).
constexpr int32_t kAimedCarryItemType = 3;
/// The weapon's flag bit and counter of the steady drawn bow.
constexpr uint16_t kSteadyBowFlag = 0x1;
/// 30 Hz frames per second of the draw-time variable.
constexpr float kBowFramesPerSecond = 30.0f;
constexpr const char* kSuppressNotify = "suppress_inventory_fire_hack";
constexpr const char* kDestabiliseVariable = "player_combat_status_bow_destabilize_time_remaining";
constexpr const char* kInventoryTimerVariable = "inventorystatetimer";

InventoryComponent* InventoryOf(const StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  // Null both without a player and for a player without an inventory, so one test by the caller
  // covers both.
  return player != nullptr ? player->inventory : nullptr;
}

void Equip(StateControl* ctx, InventoryComponent& inventory) {
  // Other copies do not switch slots here; only the master copy starts an equip.
  if (!ctx->owner->IsNetMaster()) return;
  // The entry is inverted: without a value for 619 the equip does target the slot's items.
  inventory.SwitchToSlot(inventory.selectedSlotKey, !ReadBool(ctx, kEntryEquipUntargeted, false), true);
}

// Puts the current slot's items away and clears it; a replicated inventory only from the
// owner's master copy while its replicated object resolves, which then hears the cleared slot.
void Holster(StateControl* ctx, InventoryComponent& inventory) {
  // A net handle of 0 marks an offline inventory, which skips the ownership checks and takes the
  // projectile path at the end.
  const bool replicated = inventory.netHandle != 0;
  if (replicated) {
    if (!ctx->owner->IsNetMaster()) return;
    // Checked before any change, so a replicated object that does not resolve leaves the local
    // slot as it was.
    if (GetNetInventoryNeighbour().Lookup(inventory.netHandle) != NetObjectLookup::kFound) return;
  }
  // Has to come before the slot is cleared, since it needs the current key to know which items to
  // put away.
  inventory.EquipSlot(inventory.currentSlotKey);
  inventory.SetCurrentSlot(kNoSlot);
  if (replicated) {
    GetNetInventoryNeighbour().SwitchToSlot(inventory.netHandle, kNoSlot);
    return;
  }
  // Offline the bow's arrow in flight goes with it, unless her states keep it.
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  bool keep = false;
  player->GetStateControlBool(kEntryKeepProjectile, &keep, Player::kMergedController);
  // Starts as false, so the projectile is ended unless a state asks to keep it.
  if (keep) return;
  if (ProjectileComponent* projectile = FindProjectileComponent(GetInstance(player->ropeArrow)))
    SetProjectileState(*projectile, ProjectileState::kDead);
}

void HolsterBow(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  // The type is checked first, so leaving a bow state does not put away some other weapon the
  // player has since taken.
  if (inventory != nullptr && inventory->GetSlotItemType(inventory->currentSlotKey) == kBowSlotItemType) {
    Holster(ctx, *inventory);
  }
}

void RefreshSlot(StateControl* ctx, bool holster) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr || player->inventory == nullptr) return;
  // The second argument is false for a remotely controlled player.
  player->inventory->RefreshActiveSlot(holster, player->controlKind != Player::kControlRemote,
                                       ReadBool(ctx, kEntryAlternateWeapon, false));
}

// The item in her current slot, and its weapon for the state control.
Instance* CurrentItem(const StateControl* ctx) {
  const InventoryComponent* inventory = InventoryOf(ctx);
  return inventory != nullptr ? inventory->GetSlotInstance(inventory->currentSlotKey) : nullptr;
}
WeaponComponent* CurrentWeapon(const StateControl* ctx) {
  // The state control goes along with the item, so the weapon resolved can depend on the state and
  // not just on the slot.
  return Player::ResolveWeaponComponent(CurrentItem(ctx), ctx);
}
int32_t CurrentItemType(const StateControl* ctx) {
  const InventoryComponent* inventory = InventoryOf(ctx);
  // Without an inventory the type is -1, which matches none of the item types compared in these
  // handlers.
  return inventory != nullptr ? inventory->GetSlotItemType(inventory->currentSlotKey) : -1;
}

bool IsRemote(const Player& player) { return player.controlKind == Player::kControlRemote; }

// The owner's float variable of a symbol (0 for none).
float OwnerSymbolFloat(const Instance& owner, uint16_t symbol) {
  return symbol != 0 ? VariableRef(owner, Symbol::FromId(symbol)).GetFloat() : 0.0f;
}

// The HUD value of the item, and whether its weapon is ready (no projectile load pending).
void SendHudValues(const StateControl* ctx, const WeaponComponent& weapon) {
  // A weapon without data shows 0, and the cast drops the fraction: 7.9 is shown as 7.
  const float value = weapon.data != nullptr ? OwnerSymbolFloat(*ctx->owner, weapon.data->hudValueVariable) : 0.0f;
  const bool busy = (weapon.carryFlags & kCarryLoadNextProjectile) != 0;
  GetPlayerWeaponHud().SetPlayerHudValues(*ctx->owner, static_cast<int32_t>(value), busy ? 0 : 1, 0);
}

void NotifyEquipped(StateControl* ctx, bool secondHand) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr || player->inventory == nullptr || CurrentItem(ctx) == nullptr) return;
  // HUD values are sent only for a player who is not remote, but the slot's items below are
  // notified for remote players too.
  if (!IsRemote(*player)) {
    if (const WeaponComponent* weapon = CurrentWeapon(ctx)) SendHudValues(ctx, *weapon);
  }
  if (!OwnerBool(*ctx->owner, kSuppressNotify)) player->inventory->NotifyEquippedSlotItems(secondHand);
}

void InventoryTimer(StateControl* ctx, bool keepRunning) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const StateControlValue* value = ctx->Entry(kEntryInventoryTimer).value;
  // Only an entry that names a variable can start the timer; a plain value or none stops it,
  // leaving the cached time and source as they were.
  if (value == nullptr || value->type != StateControlValue::kVariable) {
    player->inventoryStateTimer = 0.0f;
    return;
  }
  const auto symbol = static_cast<uint16_t>(value->payload);
  // The running time is kept only while the same variable drives it. With 2.5 seconds left, the
  // same symbol changes nothing, but a different symbol starts the timer from its own value.
  if (keepRunning && player->inventoryStateTimer > 0.0f && player->inventoryStateSource.Id() == symbol) return;
  const float timer = OwnerSymbolFloat(*ctx->owner, symbol);
  // The cached copy keeps the starting value beside the timer, and the owner variable below gets
  // the same number.
  player->inventoryStateTimer = player->inventoryStateCached = timer;
  player->inventoryStateSource = Symbol::FromId(symbol);
  SetOwnerFloat(*ctx->owner, kInventoryTimerVariable, timer);
}

void ShowLoadedAmmo(StateControl* ctx, bool shown) {
  // Takes the item's own weapon component, not the one resolved for the state, because the linked
  // weapon is handled separately below.
  WeaponComponent* weapon = FindWeaponComponent(CurrentItem(ctx));
  if (weapon == nullptr) return;
  // A state that uses the loadout's linked weapon shows that weapon's ammunition instead.
  if (shown && ReadBool(ctx, kEntryAlternateWeapon, false) && weapon->GetLinkedWeaponInstance(weapon->ammoKey) != nullptr)
    return;
  // Hiding always gets here; the linked weapon exception above applies to showing only.
  weapon->SetLoadedAmmoShown(shown);
}

// An item definition's carry factor (0 in the data: none given); 1.0 without a definition.
float CarryFactorOf(const ItemDefinition* definition) {
  return definition != nullptr && definition->carryFactor != 0.0f ? definition->carryFactor : 1.0f;
}

}  // namespace weapon_activities

using namespace weapon_activities;

void Weapon_Equip_Enter(StateControl* ctx) {
  if (InventoryComponent* inventory = InventoryOf(ctx)) Equip(ctx, *inventory);
}

void Weapon_EquipIfNone_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  // A weapon already equipped is kept, so entering such a state does not replace it.
  if (inventory != nullptr && inventory->GetEquippedWeapon() == nullptr) Equip(ctx, *inventory);
}

void Weapon_ActivateSlot_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  // A filled slot is activated in place on any copy; an empty one goes through Equip and so needs
  // the master copy.
  if (inventory->currentSlotKey != kNoSlot) {
    inventory->ActivateSlot(inventory->currentSlotKey);
  } else {
    Equip(ctx, *inventory);
  }
}

void Weapon_Holster_Exit(StateControl* ctx) {
  if (InventoryComponent* inventory = InventoryOf(ctx)) Holster(ctx, *inventory);
}

void Weapon_HolsterSelected_Exit(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  const Instance* selected = inventory->GetSecondaryWeapon();
  // The null test matters: an empty current slot would otherwise equal a missing secondary weapon
  // and trigger a holster.
  if (selected != nullptr && inventory->GetSlotInstance(inventory->currentSlotKey) == selected) {
    Holster(ctx, *inventory);
  }
}

void Weapon_WantBow_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  // Marks this state control as wanting the bow, even when the bow is already in the slot, so that
  // the paired control can see it on leaving.
  ctx->work.weapon.weaponByte = 1;
  if (inventory->GetSlotItemType(inventory->currentSlotKey) != kBowSlotItemType) {
    inventory->RequestEquipItemOfType(kBowSlotItemType);
  }
}

void Weapon_WantBow_Exit(StateControl* ctx) {
  if (PlayerOf(ctx) == nullptr) return;
  ctx->work.weapon.weaponByte = 0;
  const StateControl* other = ctx->leader != nullptr ? ctx->leader : ctx->follower;
  // Two linked controls can want the bow at once. This one's mark is cleared first, and the bow
  // goes away only when the other control is missing or has no mark either, so the last to leave
  // puts it away.
  if (other == nullptr || other->work.weapon.weaponByte == 0) HolsterBow(ctx);
}

void Weapon_BowIfEmpty_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  // Goes by the item in the slot, so a slot that holds any item keeps it and no bow is requested.
  if (inventory != nullptr && inventory->GetSlotInstance(inventory->currentSlotKey) == nullptr) {
    inventory->RequestEquipItemOfType(kBowSlotItemType);
  }
}

void Weapon_BowIfEmpty_Exit(StateControl* ctx) { HolsterBow(ctx); }

void Weapon_StoreSlot_Enter(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  ctx->work.weapon.storedSlotKey = inventory->GetSlotItemType(inventory->previousSelectedSlotKey);
  // A separate flag records that something was stored, since 0 could itself be a stored value; the
  // exit does nothing without it.
  ctx->work.weapon.hasStoredSlotKey = 1;
}

void Weapon_RestoreSlot_Exit(StateControl* ctx) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr || ctx->work.weapon.hasStoredSlotKey == 0) return;
  inventory->SelectSlot(static_cast<uint32_t>(ctx->work.weapon.storedSlotKey), true);
  // Both keys are read after the select above, so the switch works with whatever selection that
  // call left behind.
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
  // This selects the weapon and stops there; the equip is left to another handler. Without a
  // weapon that has ammunition the selection stays.
  if (const Instance* weapon = inventory->FindWeaponWithAmmo(nullptr)) inventory->SelectSlot(ObjectIdOf(*weapon), false);
}

void Weapon_FireHeld_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->combat == nullptr) return;
  // Only ever sets the bit, so a short press stays recorded until the state is left and the exit
  // clears it.
  if (ReadControl(*ctx->owner, kControlFireHeld).IsDown()) player->combat->stateByte |= kCombatStateFireHeld;
}

void Weapon_FireHeld_Exit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->combat == nullptr) return;
  player->combat->stateByte = static_cast<uint8_t>(player->combat->stateByte & ~kCombatStateFireHeld);
}

void Weapon_StateFlag_Enter(StateControl* ctx) {
  if (WeaponComponent* weapon = CurrentWeapon(ctx)) weapon->carryFlags |= kWeaponStateFlag;
}

void Weapon_StateFlag_Exit(StateControl* ctx) {
  // The complement of a 16-bit value is an int, so it is cast back before the mask is applied; the
  // other flag bits keep their values.
  if (WeaponComponent* weapon = CurrentWeapon(ctx)) weapon->carryFlags &= static_cast<uint16_t>(~kWeaponStateFlag);
}

void Weapon_NotifyFirstHand_Enter(StateControl* ctx) { NotifyEquipped(ctx, false); }

void Weapon_NotifySecondHand_Enter(StateControl* ctx) { NotifyEquipped(ctx, true); }

void Weapon_ClearHud_Exit(StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  // Nothing is cleared for a remote player, without a weapon, or for an item of type 0.
  if (player == nullptr || IsRemote(*player) || CurrentWeapon(ctx) == nullptr || CurrentItemType(ctx) == 0) return;
  GetPlayerWeaponHud().SetPlayerHudValues(*ctx->owner, 0, 0, 0);
}

void Weapon_ResetSpread_Update(StateControl* ctx) {
  if (PlayerOf(ctx) == nullptr || !ctx->owner->IsNetMaster()) return;
  // Either control held is enough to keep the spread; it resets on each update in which both are
  // up.
  if (ReadControl(*ctx->owner, kControlHoldSpreadA).IsDown() || ReadControl(*ctx->owner, kControlHoldSpreadB).IsDown())
    return;
  if (WeaponComponent* weapon = CurrentWeapon(ctx)) weapon->ResetSpread();
}

void Weapon_BowDraw_Enter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  WeaponComponent* weapon = player != nullptr && CurrentItem(ctx) != nullptr ? CurrentWeapon(ctx) : nullptr;
  if (weapon == nullptr || weapon->data == nullptr) return;
  // The draw variable counts 30 Hz frames: 45 becomes 1.5 seconds.
  player->bowDrawTime = OwnerSymbolFloat(*ctx->owner, weapon->data->drawTimeVariable) / kBowFramesPerSecond;
  player->bowDestabiliseTime = OwnerSymbolFloat(*ctx->owner, weapon->data->destabiliseVariable);
  player->bowCounter = 0;
  // The owner variable mirrors the player's field, so both are written together here and in the
  // steady state.
  SetOwnerFloat(*ctx->owner, kDestabiliseVariable, player->bowDestabiliseTime);
  weapon->SendBowDrawAnim();
}

void Weapon_BowDraw_Exit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  WeaponComponent* weapon = player != nullptr && CurrentItem(ctx) != nullptr ? CurrentWeapon(ctx) : nullptr;
  if (weapon == nullptr || weapon->data == nullptr) return;
  // Read again from the weapon's variable, so the time that ran down while the bow was steady is
  // replaced by the full value.
  const float steady = OwnerSymbolFloat(*ctx->owner, weapon->data->destabiliseVariable);
  player->bowDrawTime = 0.0f;
  player->bowDestabiliseTime = steady;
  // The same value divided by 30 gives the release time: 60 becomes 2 seconds.
  player->bowReleaseTime = steady / kBowFramesPerSecond;
  SetOwnerFloat(*ctx->owner, kDestabiliseVariable, steady);
}

void Weapon_BowSteady_Enter(StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // Publishes the time already held by the player, so the draw's Enter or Exit has to have filled
  // it before this state begins.
  SetOwnerFloat(*ctx->owner, kDestabiliseVariable, player->bowDestabiliseTime);
  if (WeaponComponent* weapon = CurrentWeapon(ctx)) weapon->carryFlags |= kSteadyBowFlag;
}

void Weapon_BowSteady_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  // Once the time has reached zero, further updates write nothing.
  if (player == nullptr || !(player->bowDestabiliseTime > 0.0f)) return;
  // Held at zero, because a last step longer than the time left would make it negative.
  player->bowDestabiliseTime = std::max(0.0f, player->bowDestabiliseTime - FrameStep());
  SetOwnerFloat(*ctx->owner, kDestabiliseVariable, player->bowDestabiliseTime);
}

void Weapon_BowSteady_Exit(StateControl* ctx) {
  if (PlayerOf(ctx) == nullptr) return;
  // Cleared before the weapon lookup, so the variable drops to 0 even when no weapon is found.
  SetOwnerFloat(*ctx->owner, kDestabiliseVariable, 0.0f);
  if (WeaponComponent* weapon = CurrentWeapon(ctx)) {
    weapon->carryFlags &= static_cast<uint16_t>(~kSteadyBowFlag);
    weapon->drawCounter = 0;
  }
}

void Weapon_FirstPress_Enter(StateControl* ctx) {
  // Entering is itself the first press, so counting starts at 1; two counted continues after it
  // make 3.
  if (WeaponComponent* weapon = CurrentWeapon(ctx)) weapon->pressCounter = 1;
}

void Weapon_CountPress_Continue(StateControl* ctx) {
  if (!ReadBool(ctx, kEntryCountPresses, false)) return;
  if (WeaponComponent* weapon = CurrentWeapon(ctx)) ++weapon->pressCounter;
}

void Weapon_HandLoadout_Update(StateControl* ctx) {
  WeaponComponent* weapon = CurrentWeapon(ctx);
  if (weapon == nullptr || CurrentItemType(ctx) != kTwoHandedItemType) return;
  // The second hand is asked first and wins when both controls are down; with neither down the
  // current loadout stays.
  if (ReadControl(*ctx->owner, kControlSecondHand).IsDown()) {
    weapon->SelectHandLoadout(1, false);
  } else if (ReadControl(*ctx->owner, kControlFirstHand).IsDown()) {
    weapon->SelectHandLoadout(0, false);
  }
}

void Weapon_InventoryTimer_Enter(StateControl* ctx) { InventoryTimer(ctx, false); }

void Weapon_InventoryTimerKeep_Enter(StateControl* ctx) { InventoryTimer(ctx, true); }

void Weapon_ShowLoadedAmmo_Enter(StateControl* ctx) { ShowLoadedAmmo(ctx, true); }

void Weapon_HideLoadedAmmo_Enter(StateControl* ctx) { ShowLoadedAmmo(ctx, false); }

void Weapon_Rearm_Enter(StateControl* ctx) {
  WeaponComponent* weapon = CurrentWeapon(ctx);
  if (weapon == nullptr) return;
  const InventoryComponent* inventory = weapon->GetInventory();
  // A weapon without an inventory counts as having no ammunition held.
  const bool noneHeld = inventory == nullptr || inventory->GetAmmoCount(static_cast<uint32_t>(weapon->ammoKey)) == 0;
  // The reload is skipped only when nothing is held and the slot feeds from the clip; with any
  // other mode an empty inventory still reloads.
  if (noneHeld && weapon->GetAmmoSlotMode(weapon->ammoKey) == kAmmoModeFromClip) return;
  weapon->ReloadOnHost();
}

void Weapon_AttachToAnimSet_Enter(StateControl* ctx) {
  WeaponComponent* weapon = CurrentWeapon(ctx);
  HierarchyComponent* links = weapon != nullptr ? HierarchyComponent::Of(weapon->instance) : nullptr;
  if (links == nullptr) return;
  // The old link is dropped first, so the weapon leaves its previous parent before it is attached
  // to the owner.
  links->Detach();
  links->AttachTo(ctx->owner, kSegmentModel, weapon->GetAnimSetIndex(), kSegmentBone, 0);
}

void Weapon_AttachToHolster_Enter(StateControl* ctx) {
  const WeaponComponent* weapon = CurrentWeapon(ctx);
  if (weapon == nullptr) return;
  if (InventoryMemberComponent* member = FindInventoryMemberComponent(weapon->instance))
    member->AttachToHolder(kAttachHolstered);
}

void Weapon_StateAnimation_Enter(StateControl* ctx) {
  if (PlayerOf(ctx) == nullptr || !ReadBool(ctx, kEntryRunAnimCommand, false)) return;
  const StateControlState* state = ctx->currentState;
  // A negative argument marks a state without a command, so the layer is left alone.
  if (state == nullptr || state->animArgument < 0) return;
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, kCommandLayer))
    layer->ExecuteCommand(state->animKind, state->animArgument, nullptr);
}

void Weapon_AimCarried_Enter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  if (Instance* carried = player->GetCarriedPortable()) {
    if (PortableComponent* portable = FindPortableComponent(carried)) {
      // A carried object with a portable component handles the aim itself, so the carry factor is
      // not changed on this path.
      portable->StartHoldAim();
      return;
    }
    // Any other carried object gives its own definition's factor, whatever its item kind.
    player->carryFactor = CarryFactorOf(ItemDefinitionOf(carried));
    return;
  }
  const ItemDefinition* definition = ItemDefinitionOf(CurrentItem(ctx));
  // With nothing carried, only an item of kind 3 brings its own factor; anything else sets 1.0,
  // which also clears a factor left by an earlier aim.
  player->carryFactor =
      definition != nullptr && definition->itemKind == kAimedCarryItemType ? CarryFactorOf(definition) : 1.0f;
}

void Weapon_AimCarried_Exit(StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // Works on whatever is carried when the state ends, since the object that started the aim is not
  // remembered.
  if (PortableComponent* portable = FindPortableComponent(player->GetCarriedPortable())) portable->StopHoldAim();
}

}  // namespace zyn
