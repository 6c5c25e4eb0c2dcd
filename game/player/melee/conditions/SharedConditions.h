#pragma once
// The condition and on-set handlers of the shared handler set (and of the NPC and player sets)
// that read plain state of the owner: its game-flag word, health, ragdoll and network player
// object, its own properties seen as conditions, the elements of its object-family record,
// the item it holds and its inventory. The handler lists bind them by entry id.
//
//   {519, 0, &zyn::Condition_HeldItemIsWeapon}    // in a condition handler list
//
// Result steps: "inline boolean test" answers tests 0 and 1 and negates every result;
// "negated equality" negates the value whatever the test number.

#include <cstdint>

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

namespace shared_conditions {

/// Selector 0: v false; 1: v true; others false; the negate bit applied to every result.
bool InlineBoolTest(const StateControlCondition* cond, bool v);

}  // namespace shared_conditions

// --- The owner's flags, properties, damage, network object and opponent ----------------------
/// 149, 151: bit 1 of the owner's game-flag word.
bool Condition_GameFlagBit1(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 152: this control's bool entry 341.
bool Condition_Entry341Bool(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 170: the owner's ballistic velocity points down within entry 692's angle (90 degrees).
bool Condition_FallingWithinAngle(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// 219 ... 670: the mapped property, agreed by every controller of a player.
bool Condition_PropertyView(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 220: this control's integer entry 469 equals the operand.
bool Condition_Entry469Equals(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 221: entry 469 of the first state control of the last damage's target (else source).
bool Condition_DamageOriginEntry469Equals(StateControl* ctx, StateControlConditionCache* cache,
                                          const StateControlCondition* cond);
/// 415: the owner's replicated player object names a target.
bool Condition_HasReplicatedTarget(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// 504: the last damage carries its impulse and the operand is at most that impulse.
bool Condition_DamageImpulseAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// 551: the side of the owner's opponent (tests 2000 ahead or behind, 2001 one side, 2002 the other).
bool Condition_OpponentSide(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 580: the owner's ragdoll is active.
bool Condition_RagdollActive(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 614: the operand (1-based) names a set bit of the player set-up's mask.
bool Condition_SetupMaskBit(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 667: a kind-70 record of entry 667 whose operand is the current game mode.
bool Condition_GameModeEquals(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 674: the owner's object type id equals the operand.
bool Condition_ObjectTypeEquals(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);

// --- The elements of the owner's object-family record ----------------------------------------
/// 497: the operand's element is active; it becomes the current element.
bool Condition_ElementActive(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 498: the current element's value is at most the operand.
bool Condition_ElementValueAtMost(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// 499: the mass of the current element's linked body is at least the operand.
bool Condition_ElementMassAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// 500: the current element's kind and its linked object (tests 1360-1366).
bool Condition_ElementKind(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 501: the operand's element measures more than the current one, both active.
bool Condition_ElementValueAbove(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// 502, 503: the heading between the current element's probe and its normal, at most / at least.
bool Condition_ElementHeading(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

// --- The held item and the inventory ----------------------------------------------------------
/// 519: the held item has a weapon component.
bool Condition_HeldItemIsWeapon(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// 520: the held item is a player (instance flag 0x400).
bool Condition_HeldItemFlag400(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 521: the operand is one of the keys of the held item's use record.
bool Condition_HeldItemUseKey(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 522: the use record's state leaves the item free (0 or 125).
bool Condition_HeldItemUseFree(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 523: the use record's mode is 1 or 2.
bool Condition_HeldItemUseMode(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 524: the interaction manager lets the owner use the held item with the key of entry 105.
bool Condition_HeldItemCanInteract(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// 525: bit 1 of the use record's flags.
bool Condition_HeldItemUseFlag(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 555: the inventory can use the looked-up item.
bool Condition_InventoryCanUseItem(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// 556: the inventory lookup finds an item.
bool Condition_InventoryFindsItem(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// 557: the looked-up item is stowed (member state 3).
bool Condition_InventoryItemStowed(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// 563: the inventory's flag byte that entry 602 sets.
bool Condition_InventoryFlagByte(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// 566: a kind-52 record's handle-table entry is free for the owner (empty or the owner).
bool Condition_InventoryHandleFree(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);

// --- On-set handlers ----------------------------------------------------------------------------
/// 567: a bool sets or clears bit 2 of the mask of every proxy chained behind the owner's.
void OnSet_ChainedProxyMaskBit2(StateControl* ctx, const StateControlValue* value);
/// 602: the value's low byte becomes the inventory's flag byte (not for "no value").
void OnSet_InventoryFlagByte(StateControl* ctx, const StateControlValue* value);

}  // namespace zyn

namespace zyn {
class Instance;
namespace shared_state {
/// The instance the owner's last damage names as target, else its source; null without.
Instance* LastDamageOrigin(const Instance* owner);
}  // namespace shared_state
}  // namespace zyn
