#pragma once
// The conditions of the state controls on the weapon in hand or equipped, its loadout entries
// and ammunition, and the items of the inventory. Entries 424, 426, 428-430, 437, 439 and 441
// sit in the shared set (NPCs answer them too); the others in the player's controllers.
//
//   {424, 0, &Condition_WeaponItemState}, {442, 0, &Condition_WeaponLoadoutMode} ...
//
// Queries 88, 89 and 90 are answered by the items' object scripts; entry 427 compares the
// answers of 89 and 90 unsigned.

#include <cstdint>

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// The form of a weapon condition handler (declared through it below).
using WeaponCondition = bool(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

/// Entries 423-448 but 442-445 (raw false for those): script queries, readiness, load tests,
/// supply, ammunition, use, requirements and the object flag of the held, equipped or second
/// weapon. Boolean test.
WeaponCondition Condition_WeaponItemState;
/// Entries 442 (equipped, selected entry), 443 (equipped) and 444 (held): the loadout mode,
/// tests 2009-2013 for modes 0-4; the negate bit inverts every result.
WeaponCondition Condition_WeaponLoadoutMode;
/// Entry 445: the equipped (else second) weapon has its second loadout index set.
WeaponCondition Condition_WeaponHasSecondLoadout;
/// Entry 558: the weapon class of the current item by item type (kind 50) or slot key (61).
WeaponCondition Condition_CurrentItemClass;
/// Edge-tracked: 578 the item of type 8 is in state 3; 579 it burns; 355 the equipped weapon
/// is in state 3; 569 no weapon item of the equipped slot's type is held; 574 the equipped
/// weapon ran dry and another item can serve; 612 switches to the next usable loadout.
WeaponCondition Condition_ItemType8Ready;
WeaponCondition Condition_ItemType8Burning;
WeaponCondition Condition_EquippedWeaponReady;
WeaponCondition Condition_NoWeaponOfEquippedType;
WeaponCondition Condition_RunDryAlternative;
WeaponCondition Condition_NextUsableLoadout;
/// Entry 671: the selected loadout entry's identifier equals the operand word (negated
/// equality); 672: it equals the identifier of the loadout record in use.
WeaponCondition Condition_SelectedLoadoutIs;
WeaponCondition Condition_SelectedLoadoutInUse;

}  // namespace zyn
