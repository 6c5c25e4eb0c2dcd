#pragma once
// The NPC state handlers that act on its weapons and items: equipping and swapping weapons
// on a state's first update, firing the held item or the weapon once, releasing items after
// a delay, timing out the launched projectile, showing the loaded ammunition, choosing the
// ammunition type, and the finisher victim's death. Each resolves
// the owner instance's NpcComponent first and does nothing without one.

#include "game/player/statecontrol/StateControlEntry.h"

namespace npc_item_handlers {

/// Entry 200, Enter: the item in slot 0 fires at the attack target, else at the target.
void FireHeldItem_Enter(zyn::StateControl* ctx);
/// Entries 201 and 202, Update (first update only): the main or the secondary weapon is equipped.
void EquipMainWeapon_Update(zyn::StateControl* ctx);
void EquipSecondWeapon_Update(zyn::StateControl* ctx);
/// Entry 203, Update and Exit (first update only): the main weapon is swapped.
void SwapWeapon(zyn::StateControl* ctx);
/// Entry 216: the finisher victim dies once the state has run for property 298 seconds (on
/// entering, and each update while alive), and on leaving unless "cancel_finisher_animation".
void FinisherDeath_Enter(zyn::StateControl* ctx);
void FinisherDeath_Update(zyn::StateControl* ctx);
void FinisherDeath_Exit(zyn::StateControl* ctx);
/// Entry 223, Exit: the NPC's launched projectile is timed out.
void ForceProjectileTimeout_Exit(zyn::StateControl* ctx);
/// Entry 222, Enter: the weapon in slot 0 shows its loaded ammunition.
void ShowLoadedAmmo_Enter(zyn::StateControl* ctx);
/// Entry 233, Enter: the weapon in slot 0 fires once.
void FireWeaponOnce_Enter(zyn::StateControl* ctx);
/// Entries 610 and 611, on set: the weapon in slot 0 or 1 takes the value's ammunition type.
void MainAmmoType_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
void SecondAmmoType_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);

}  // namespace npc_item_handlers
