#pragma once
// The weapon controller's inventory activities: its states equip the slot she asked for, put
// the weapon in hand away, want her bow (item type 3) in hand while they run, remember the
// alternate slot and select it again, refresh the holster of the slot in use, tell a carried
// portable object that she aims with it, pick another weapon that still has ammunition, and
// raise the combat object's state flag while the fire control is down. Controller 1 binds
// them all; controller 0 those that want her bow, equip, holster, remember or tell the
// portable.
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

}  // namespace zyn
