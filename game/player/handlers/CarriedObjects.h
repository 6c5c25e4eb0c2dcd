#pragma once
// The conditions on the portable object the player carries (the first carried object of her
// inventory), bound in her controllers 0 and 1, and the weapon component a state works with.
// A condition here is a plain truth test unless its line says otherwise: test 0 holds when
// the predicate is false, test 1 when it is true, any other test number is false; then the
// condition's negate bit applies. A carried handle that no longer resolves is nothing carried.
//
//   sc->LoadConditionHandlers(list);   // {533, group, &Carry_IsPortableKind2} ...
//   zyn::WeaponComponent* weapon = zyn::GetActiveWeaponComponent(item, ctx);

#include <cstdint>

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

class Instance;
class StateControl;
class WeaponComponent;
struct StateControlCondition;
struct StateControlConditionCache;

/// A carried object's portable kind: its portable data's kind, else its own record's kind word.
int32_t CarriedPortableKind(const Instance& carried);
/// Entry 532: she carries a portable object.
bool Carry_HasPortable(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 533: she carries one of kind 2 (its portable data's kind, else its own record's kind word).
bool Carry_IsPortableKind2(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 536: edge-tracked (tests 0-3) over Carry_HeldPathClearPredicate while she carries one;
/// with nothing carried the plain truth test of false.
bool Carry_IsHeldPathClear(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Property 585 is true, and the carried object has no portable component or its held path is
/// to be tested and a ray from its held point to the object meets nothing.
bool Carry_HeldPathClearPredicate(StateControl* ctx, const StateControlCondition* cond);
/// Entry 538: the flag byte of the carried portable's data is set.
bool Carry_HasPortableFlag(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 539: the carried object has a weapon component.
bool Carry_IsWeapon(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 540: it has one and the item type of that weapon's own item is 3.
bool Carry_IsItemType3Weapon(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

/// The weapon component a state works with: null for no instance; the instance's own, or, when
/// that one's linked-item flag is set and the current state lists property 91 with the value 3,
/// that of the linked item's instance (the own one when the item does not resolve).
WeaponComponent* GetActiveWeaponComponent(const Instance* instance, const StateControl* ctx);

}  // namespace zyn
