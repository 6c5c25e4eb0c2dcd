#pragma once
// The condition handlers of the player's combat (group 47 of her condition lists), her weapon
// slots (group 50), the vehicle she rides (group 54) and her traits (group 64): her combat
// object's flags, words and sense targets, her melee target's range, what her other
// controllers hold, the flagged weapon items and the selected slot, the ridden vehicle's
// state, flags, values and input, and whether her character has a trait. Each reads its
// selector and negate flag from the condition record; the lists of PlayerHandlerLists.cpp
// bind them to their entries.
//
//   constexpr zyn::ConditionHandlerRecord kRecord{422, 47, &zyn::Condition_MeleeTargetInRange};

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

// Her combat object and senses (CombatConditions.cpp).
/// Entry 554: sense 0's target is live.
bool Condition_SenseTarget0Live(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entry 368: bit 10 of her combat flag word.
bool Condition_CombatFlag10(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 377: bit 23 of her combat flag word.
bool Condition_CombatFlag23(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 392: bit 5 of her combat flag word.
bool Condition_CombatFlag5(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 640: bit 0 of her combat object's second word.
bool Condition_CombatWord2Bit0(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 218: her combat selector value equals the operand.
bool Condition_CombatSelector(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 222: her combat object's byte flag.
bool Condition_CombatByte(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 422: the melee target lies within the operand's distance (never negated).
bool Condition_MeleeTargetInRange(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entry 550: her sense 1 names a live target.
bool Condition_SenseTargetLive(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 466: control 160 is pressed past 0.9.
bool Condition_Control160Pressed(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);

// Her combat state, aim, melee target, movement-input frame and stamp (CombatStateConditions.cpp).
/// Entry 549: her combat state word is not 0.
bool Condition_CombatStateWord(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 393: her aim points below her body's horizon (never negated).
bool Condition_AimBelowBody(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 407: her live melee target's object kind id is the raw operand.
bool Condition_MeleeTargetKind(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 552: the band (2003-2006) of her melee target's height against hers is the selector.
bool Condition_MeleeHeightBand(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 553: with combat flag bit 10, her live melee target answers query 366 for her and is
/// her sense 1's target.
bool Condition_MeleeTargetSeen(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 464: her movement input's frame entry is in use, has a source word and balanced angles.
bool Condition_FrameEntryBalanced(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entry 465: bit 2 of her frame entry's source flags (selector 2008) or its absence (2007).
bool Condition_FrameEntrySourceFlag(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// Entry 473: her stamp has elapsed (selector 1) or not (selector 0).
bool Condition_PlayerStampElapsed(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entry 217: the work-area byte 3.
bool Condition_WorkByte3(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 449: no damage reaction holds her back.
bool Condition_NoReactionBlock(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

// Her combat status values (CombatConditions.cpp).
/// Entry 455: combat status byte 1.
bool Condition_CombatStatus1(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 456: combat status byte 2 (never negated).
bool Condition_CombatStatus2(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 457: combat status byte 3 (never negated).
bool Condition_CombatStatus3(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 458 and 459: combat status integer 1 / 2 equals the operand.
bool Condition_CombatStatusInt1(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
bool Condition_CombatStatusInt2(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entries 461 and 462: combat status byte 5 / 4.
bool Condition_CombatStatus5(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_CombatStatus4(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

// What her controllers hold (CombatConditions.cpp).
/// Entry 369: controller 1's entry 456.
bool Condition_Controller1Property456(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond);
/// Entry 353: controller 0's entry 450.
bool Condition_Controller0Entry450(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// Entry 381: controller 0's entry 466.
bool Condition_Controller0Entry466(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// Entry 547: none of her controllers refuses entry 418.
bool Condition_AllAllow418(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 548: none of her controllers refuses entry 423.
bool Condition_AllAllow423(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

// Her executions (CombatExecutionConditions.cpp).
/// Entry 396: she may execute her victim (her melee target, or her replicated player's
/// linked instance when set), a player.
bool Condition_CanExecuteTarget(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entry 397: her execution of her melee target, a player, is a charged kill.
bool Condition_ChargedKillTarget(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);

// Her weapon slots and traits (CombatSlotConditions.cpp).
/// Entries 559, 560, 561: a flagged weapon item in the current slot, the selected one, either.
bool Condition_FlaggedItem(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 562: the selected slot's item type (operand kind 50) or slot key (operand kind 61).
bool Condition_SelectedSlot(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 651: her character has the operand's trait; a remote player always has.
bool Condition_HasTrait(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

// The vehicle she rides (CombatVehicleConditions.cpp).
/// Entry 127: the vehicle's state by selector (2199 also holds without a vehicle).
bool Condition_VehicleState(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 130: a kind-1 vehicle's flag bit 26 (with operand 2200 of kind 54 also the vehicle check).
bool Condition_VehicleFlag26(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 132: the sign of vehicle value 1.
bool Condition_VehicleValue1Sign(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entry 128: a kind-1 vehicle's mode word.
bool Condition_VehicleMode(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 129: a kind-1 vehicle's value 3 lies between 0 and its limit (never negated).
bool Condition_VehicleValue3InRange(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// Entry 134: value 2 is negative and entry 129's test holds (never negated).
bool Condition_VehicleValue2Negative(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond);
/// Entry 131: the vehicle's flag bit 5.
bool Condition_VehicleFlag5(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 133: the bike's idle-variant test of the selector's number.
bool Condition_VehicleModeTest(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 135: vehicle value 4 is positive.
bool Condition_VehicleValue4(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 136: a kind-1 vehicle's flag bit 22.
bool Condition_VehicleFlag22(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 138: a vehicle input byte by selector.
bool Condition_VehicleInputByte(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);

}  // namespace zyn
