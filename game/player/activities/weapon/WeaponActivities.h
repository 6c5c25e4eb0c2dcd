#pragma once
// The weapon controller's inventory activities: its states equip the slot she asked for, put
// the weapon in hand away, want her bow (item type 3) in hand while they run, remember the
// alternate slot and select it again, refresh the holster of the slot in use, tell a carried
// portable object that she aims with it, pick another weapon that still has ammunition, and
// raise the combat object's state flag while the fire control is down. Further states work on
// the weapon in hand: they mark it, count presses, show, hide and re-arm its loaded
// ammunition, hang it at a point of her body, run her bow's draw and steady time, the
// inventory state timer and the hand loadouts, let its spread start again, tell the HUD and
// run the state's animation on layer 1. Controller 1 binds them all; controller 0 those that
// want her bow, equip, holster, remember, tell the portable, show or hide the ammunition,
// re-arm or hang the weapon.
//
//   Weapon_Equip_Enter(ctx);    // Enter and Continue of entry 292
//   Weapon_Holster_Exit(ctx);   // Exit of entry 297
//
// A state control whose owner carries no player, or a player without an inventory, does
// nothing. On a replicated inventory only the owner's master copy without a pending operation
// equips or holsters. Main thread only.

namespace zyn {

class StateControl;

/// Entry 292, Enter and Continue: equips the selected slot (the target flag is entry 619
/// negated, the holster path set).
void Weapon_Equip_Enter(StateControl* ctx);
/// Entry 293, Enter: as entry 292 when no weapon is equipped.
void Weapon_EquipIfNone_Enter(StateControl* ctx);
/// Entry 295, Enter: stows the items of the current slot, or without one as entry 292.
void Weapon_ActivateSlot_Enter(StateControl* ctx);
/// Entry 297, Exit: holsters the current slot and clears it.
void Weapon_Holster_Exit(StateControl* ctx);
/// Entry 298, Exit: holsters when the current slot's item is the selected slot's weapon.
void Weapon_HolsterSelected_Exit(StateControl* ctx);
/// Entry 299, Enter and Continue: the weapon byte is set and her bow is asked for unless
/// the current slot holds it.
void Weapon_WantBow_Enter(StateControl* ctx);
/// Entry 299, Exit: the weapon byte is cleared; unless the leader (else the follower)
/// controller still wants the bow, as the Exit of entry 300.
void Weapon_WantBow_Exit(StateControl* ctx);
/// Entry 300, Enter and Continue: her bow is asked for while the current slot holds nothing.
void Weapon_BowIfEmpty_Enter(StateControl* ctx);
/// Entry 300, Exit: holsters when the current slot holds her bow.
void Weapon_BowIfEmpty_Exit(StateControl* ctx);
/// Entry 302, Enter: stores the item type of the previous selected slot as the slot key.
void Weapon_StoreSlot_Enter(StateControl* ctx);
/// Entry 303, Exit: selects the stored slot key and switches to it.
void Weapon_RestoreSlot_Exit(StateControl* ctx);
/// Entry 307: the holster message of the slot in use, drawn at Enter and Continue, holstered
/// at Exit.
void Weapon_RefreshSlot_Enter(StateControl* ctx);
void Weapon_RefreshSlot_Exit(StateControl* ctx);
/// Entry 309, Enter: tells the carried portable object (message 0x85782F0C).
void Weapon_TellPortable_Enter(StateControl* ctx);
/// Entry 321, Enter: selects the slot of another weapon with ammunition.
void Weapon_FindWithAmmo_Enter(StateControl* ctx);
/// Entry 289: the combat object's state flag bit 0 is set while control 176 is down (Update)
/// and cleared when the state ends (Exit).
void Weapon_FireHeld_Update(StateControl* ctx);
void Weapon_FireHeld_Exit(StateControl* ctx);

// The weapon in hand: the current slot's item's weapon for the state control
// (Player::ResolveWeaponComponent).

/// Entry 176: the weapon's state flag 0x40 is raised while the state runs.
void Weapon_StateFlag_Enter(StateControl* ctx);
void Weapon_StateFlag_Exit(StateControl* ctx);
/// Entries 286 (first hand) and 287 (second hand), Enter and Continue: a local player's HUD
/// hears the item's HUD value and whether its weapon is ready; then, unless her variable
/// "suppress_inventory_fire_hack" holds, the slot's items hear they are equipped.
void Weapon_NotifyFirstHand_Enter(StateControl* ctx);
void Weapon_NotifySecondHand_Enter(StateControl* ctx);
/// Entries 286 and 287, Exit: a local player's HUD values are cleared.
void Weapon_ClearHud_Exit(StateControl* ctx);
/// Entry 288, Update: on the master copy, while neither control 175 nor 188 is down, the
/// weapon's spread may start again.
void Weapon_ResetSpread_Update(StateControl* ctx);
/// Entry 290: the bow's draw starts (its draw time and steady time from the weapon's
/// variables) and ends (the steady time the release leaves).
void Weapon_BowDraw_Enter(StateControl* ctx);
void Weapon_BowDraw_Exit(StateControl* ctx);
/// Entry 291: the drawn bow's steady time counts down into
/// "player_combat_status_bow_destabilize_time_remaining" while the weapon's flag 0x1 is up.
void Weapon_BowSteady_Enter(StateControl* ctx);
void Weapon_BowSteady_Update(StateControl* ctx);
void Weapon_BowSteady_Exit(StateControl* ctx);
/// Entry 294: the weapon's press counter starts at 1 (Enter) and, while entry 549 holds,
/// counts each repeated press (Continue).
void Weapon_FirstPress_Enter(StateControl* ctx);
void Weapon_CountPress_Continue(StateControl* ctx);
/// Entry 301, Update: a two-handed weapon (item type 2) takes the second hand's loadout while
/// control 190 is down, else the first hand's while control 171 is.
void Weapon_HandLoadout_Update(StateControl* ctx);
/// Entries 311 (restart) and 312 (keep a running timer of the same variable), Enter and
/// Continue: the inventory state timer takes the owner variable entry 598 names.
void Weapon_InventoryTimer_Enter(StateControl* ctx);
void Weapon_InventoryTimerKeep_Enter(StateControl* ctx);
/// Entries 314 and 315: the weapon shows (unless the state uses the loadout's linked weapon
/// and it exists) or hides its loaded ammunition.
void Weapon_ShowLoadedAmmo_Enter(StateControl* ctx);
void Weapon_HideLoadedAmmo_Enter(StateControl* ctx);
/// Entry 316, Enter: the weapon is re-armed on the host unless it draws on the inventory and
/// the inventory holds none of its ammunition.
void Weapon_Rearm_Enter(StateControl* ctx);
/// Entries 319 and 320, Enter: the weapon hangs at her model segment of its animation set, or
/// at its holster point.
void Weapon_AttachToAnimSet_Enter(StateControl* ctx);
void Weapon_AttachToHolster_Enter(StateControl* ctx);
/// Entry 308: a carried portable object is held aimed while the state runs; else her carry
/// factor comes from the carried object's item definition, or from her bow's (item type 3) in
/// hand, else 1.0.
void Weapon_AimCarried_Enter(StateControl* ctx);
void Weapon_AimCarried_Exit(StateControl* ctx);
/// Entry 325, Enter and Continue: while entry 592 holds, the state's animation command runs
/// on her animation layer 1.
void Weapon_StateAnimation_Enter(StateControl* ctx);

}  // namespace zyn
