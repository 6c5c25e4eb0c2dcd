/*
 * Declares the functions that the constant handler records point to, in three fixed signatures: a
 * condition returns a bool from the control, its cache and the condition's data, an on-set handler
 * receives the control and a value, and an activity function takes the control alone. The number
 * after a declaration is the entry id its record binds. Condition ids and on-set ids are separate
 * number spaces: 59 is AbsParameter1AtLeast as a condition but SetLayerParameter2 as an on-set
 * handler. A declaration alone binds nothing; until a record names the function, the base list
 * gives that id its filler.
 */
#pragma once
// The handlers of the base entries that belong to the state control itself: conditions on the
// state (time in it, its animation, a pending transition), the animation layer, the owner's
// health, velocity and facing; property reactions that steer the animation layer and the
// animation graph's goals; and the damage activity of entry 156. The base lists
// (BaseHandlerLists.h) bind them.

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn::base_entries {

/// The time in state in whole frames, truncated as StateControlValue::Truncate, with the
/// in-range case (every timed test's) first.
inline int32_t TimeInStateFrames(float timeInState) {
  // The bounds are tested before the cast because converting a float outside the int32_t range is
  // undefined in C++. 2147483648.0f is 2 to the 31st, exact as a float and one past the largest
  // int32_t, so both comparisons are strict. The cast drops the fraction toward zero: 12.9 gives
  // 12 and -0.5 gives 0.
  if (timeInState > -2147483648.0f && timeInState < 2147483648.0f) return static_cast<int32_t>(timeInState);
  // Reached by times at or beyond either bound, and by NaN, which fails both comparisons above.
  return StateControlValue::Truncate(timeInState);
}

// Conditions.
bool OperandNonZero(StateControl*, StateControlConditionCache*, const StateControlCondition*);        // 1
// The number in the name is not the bound id: this one is condition 2, while condition 220 has a
// different handler, Condition_Entry469Equals.
bool Entry220Equals(StateControl*, StateControlConditionCache*, const StateControlCondition*);        // 2
bool Entry635Equals(StateControl*, StateControlConditionCache*, const StateControlCondition*);        // 613
// One function serves both ids, so a change to it changes conditions 3 and 12 together;
// VelocityHeading is shared in the same way by 80 and 85.
bool TimeInStateAtLeast(StateControl*, StateControlConditionCache*, const StateControlCondition*);    // 3, 12
bool AnimRunningOrTime(StateControl*, StateControlConditionCache*, const StateControlCondition*);     // 17
bool HoldClearOrTime(StateControl*, StateControlConditionCache*, const StateControlCondition*);       // 18
bool SinceSpeedBandChange(StateControl*, StateControlConditionCache*, const StateControlCondition*);  // 13
bool SinceInputChange(StateControl*, StateControlConditionCache*, const StateControlCondition*);      // 14
bool SinceEitherChange(StateControl*, StateControlConditionCache*, const StateControlCondition*);     // 15
bool PendingTransition(StateControl*, StateControlConditionCache*, const StateControlCondition*);     // 30
bool AnimationEnded(StateControl*, StateControlConditionCache*, const StateControlCondition*);        // 52
bool LayerMotion(StateControl*, StateControlConditionCache*, const StateControlCondition*);           // 54
bool Layer0Motion(StateControl*, StateControlConditionCache*, const StateControlCondition*);          // 55
bool Layer1Motion(StateControl*, StateControlConditionCache*, const StateControlCondition*);          // 56
bool LayerFlag20(StateControl*, StateControlConditionCache*, const StateControlCondition*);           // 57
bool AbsParameter1AtLeast(StateControl*, StateControlConditionCache*, const StateControlCondition*);  // 59
bool AbsParameter2AtLeast(StateControl*, StateControlConditionCache*, const StateControlCondition*);  // 60
bool Parameter2AtLeast(StateControl*, StateControlConditionCache*, const StateControlCondition*);     // 61
bool Parameter1AtMost(StateControl*, StateControlConditionCache*, const StateControlCondition*);      // 62
bool FrameEquals(StateControl*, StateControlConditionCache*, const StateControlCondition*);           // 63
bool FrameAtLeast(StateControl*, StateControlConditionCache*, const StateControlCondition*);          // 64
bool FrameAtMost(StateControl*, StateControlConditionCache*, const StateControlCondition*);           // 65
bool FramesLeftAtMost(StateControl*, StateControlConditionCache*, const StateControlCondition*);      // 66
bool PercentAtLeast(StateControl*, StateControlConditionCache*, const StateControlCondition*);        // 67
bool PercentAtMost(StateControl*, StateControlConditionCache*, const StateControlCondition*);         // 68
bool SpeedBand(StateControl*, StateControlConditionCache*, const StateControlCondition*);            // 79
bool VelocityHeading(StateControl*, StateControlConditionCache*, const StateControlCondition*);      // 80, 85
bool VelocitySide(StateControl*, StateControlConditionCache*, const StateControlCondition*);         // 83
bool QueryNineBits(StateControl*, StateControlConditionCache*, const StateControlCondition*);        // 148
bool HealthWord0Equals(StateControl*, StateControlConditionCache*, const StateControlCondition*);    // 581
bool HealthWord1Equals(StateControl*, StateControlConditionCache*, const StateControlCondition*);    // 582
bool HealthCounter0Above(StateControl*, StateControlConditionCache*, const StateControlCondition*);  // 583
bool HealthCounter1Above(StateControl*, StateControlConditionCache*, const StateControlCondition*);  // 584
bool HealthCounter0AboveShare(StateControl*, StateControlConditionCache*, const StateControlCondition*);  // 585
bool HealthCounter1AboveShare(StateControl*, StateControlConditionCache*, const StateControlCondition*);  // 586
bool HealthWord2Equals(StateControl*, StateControlConditionCache*, const StateControlCondition*);    // 587
bool HealthFlag400(StateControl*, StateControlConditionCache*, const StateControlCondition*);        // 588
bool HealthZoneEquals(StateControl*, StateControlConditionCache*, const StateControlCondition*);     // 589
bool HealthFlag4(StateControl*, StateControlConditionCache*, const StateControlCondition*);          // 590
bool HealthAbove(StateControl*, StateControlConditionCache*, const StateControlCondition*);          // 595
bool HealthPercentAbove(StateControl*, StateControlConditionCache*, const StateControlCondition*);   // 596

// On-set handlers.
void SetLayerFlag(StateControl*, const StateControlValue*);          // 4
// A false value is ignored and does not invert the action: false here leaves the flag as it is,
// just as false given to SetLayerFlag does not clear it.
void ClearLayerFlag(StateControl*, const StateControlValue*);        // 5
// Here, unlike the two flag handlers above, anything but a true truth value clears the flag, and
// the target is layer 0 and not the control's current layer.
void SetChannelFlag8(StateControl*, const StateControlValue*);       // 9
void SetAnimSpeed(StateControl*, const StateControlValue*);          // 26
// The value counts frames. False forgets the wanted duration, while true and counts of zero or
// less change nothing.
void SetAnimDuration(StateControl*, const StateControlValue*);       // 27
// Shares the layer's speed and the pending speed with SetAnimSpeed, so each of the two looks at
// the other's entry before it writes.
void SetAnimSpeedForDuration(StateControl*, const StateControlValue*);  // 43
void SetLayerParameter1(StateControl*, const StateControlValue*);    // 58
void SetLayerParameter2(StateControl*, const StateControlValue*);    // 59
void SetLayerParameter3(StateControl*, const StateControlValue*);    // 60
// The goal handlers act only on the value types made for their own slot; a value of another type
// leaves the slot's goal untouched.
void SetMoveSetGoal(StateControl*, const StateControlValue*);        // 73
void SetClusterGoal(StateControl*, const StateControlValue*);        // 74
void SetStateGoal(StateControl*, const StateControlValue*);          // 75
void SetOverlayGoal(StateControl*, const StateControlValue*);        // 76
void SetPortableGoal(StateControl*, const StateControlValue*);       // 77
void SetSecondPortableGoal(StateControl*, const StateControlValue*); // 78
void SetHealthMarker(StateControl*, const StateControlValue*);       // 94
// Levels the owner at the moment of the call and stores nothing in the control, so a later tilt
// stays until the handler runs again.
void LevelOwner(StateControl*, const StateControlValue*);            // 339
void SetProxyWord1(StateControl*, const StateControlValue*);         // 534
void SetProxyWord2(StateControl*, const StateControlValue*);         // 535
void SetProxyWord3(StateControl*, const StateControlValue*);         // 536
void SetHeld(StateControl*, const StateControlValue*);               // 543
// Has an effect only where the owner's replicated object is mastered elsewhere; on the master
// station, or without a replicated object, it returns at once.
void SetRemoteHeld(StateControl*, const StateControlValue*);         // 544
void PlaySoundEntry(StateControl*, const StateControlValue*);        // 634
void PassText(StateControl*, const StateControlValue*);              // 638
// Does nothing with the value but check its type, and refuses the store for every type except 54.
void StoreOnlyType54(StateControl*, const StateControlValue*);       // 653

// Entry 156: damage.
void DamageEnter(StateControl*);
// Sits after DamageExit in the record of entry 156, although it is declared before it here. The
// record's slots share one signature, so the compiler does not notice two functions that are
// swapped.
void DamageUpdate(StateControl*);
void DamageExit(StateControl*);

/// The speed that plays the layer's animation in the value's frames (types 32, 33, 36, 84;
/// 0 for others). Alias StateControl::AnimSpeedForDuration.
float AnimSpeedForDuration(StateControl* ctx, const StateControlValue* value);

}  // namespace zyn::base_entries
