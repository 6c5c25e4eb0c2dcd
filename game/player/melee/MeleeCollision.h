#pragma once
// The attack bit of a character's collision primitives and of its carried items' primitives:
// an attack's collision selection switches it on for its hit window and off after, and the
// items hear of it ("evCollideDamage" / "evCollideNoDamage").
//
//   zyn::SetAttackCollision(attacker, &selection, true);   // the hit window opens
//   zyn::ClearWeaponCollision(attacker);                   // the attack ends

#include "engine/core/events/EventId.h"

namespace zyn {

class Instance;
struct AttackCollisionSelection;

/// The events the carried items of an attack get.
inline constexpr EventId kCollideDamageEvent = MakeEventId("evCollideDamage");
inline constexpr EventId kCollideNoDamageEvent = MakeEventId("evCollideNoDamage");
/// The surface type of weapon primitives.
inline constexpr int32_t kWeaponSurfaceType = 9;

/// A player's hand-0 item when it is a weapon, else her carried portable, and her hand-1 item
/// unless it is the first; an NPC's item slots 0 and 1; nulls for others. `second` may be null.
void GetCarriedItems(Instance* character, Instance** first, Instance** second);
/// Sets or clears the attack bit of the primitives the selection picks on the character and
/// on the carried items its target names.
void SetAttackCollision(Instance* character, const AttackCollisionSelection* selection, bool on);
/// Clears the attack bit of the weapon primitives of a player's equipped item or an NPC's two
/// weapons.
void ClearWeaponCollision(Instance* character);

}  // namespace zyn
