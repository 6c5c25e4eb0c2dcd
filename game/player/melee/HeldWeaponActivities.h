#pragma once
// Activities of the shared handler set that work the character's held weapon: firing it once
// per run (entry 278), marking it aimed for the state (279), the use message (280), drawing
// it and its linked weapons (281), and making the character its holder for the state (282).
//
//   {278, &FireHeldWeapon_Reset, &FireHeldWeapon_Reset, &FireHeldWeapon_Reset, &FireHeldWeapon_Update, nullptr, nullptr}

namespace zyn {

class StateControl;

// Entry 278: the held weapon fires once per run (its Enter, Continue and Exit are the NPC
// behaviour's and clear the fired flag).
void FireHeldWeapon_Update(StateControl* ctx);
/// Entry 278's Enter, Continue and Exit: the run starts (or ends) with the weapon unfired.
void FireHeldWeapon_Reset(StateControl* ctx);
// Entry 279: the active weapon is marked aimed while the state runs.
void WeaponAimed_Enter(StateControl* ctx);
void WeaponAimed_Exit(StateControl* ctx);
// Entry 280: the active weapon's instance hears the use message.
void WeaponUse_Enter(StateControl* ctx);
// Entry 281: the held weapon's linked weapon at attachment 3, then its own or proxied weapon,
// are drawn.
void WeaponDraw_Enter(StateControl* ctx);
// Entry 282: the character holds the held weapon while the state runs.
void WeaponHolder_Enter(StateControl* ctx);
void WeaponHolder_Exit(StateControl* ctx);

}  // namespace zyn
