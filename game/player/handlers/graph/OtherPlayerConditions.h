#pragma once
// The remaining conditions of the player's controllers: the speed-limit multiplier, whether all
// her controllers allow a property entry, the side-wall and wall-probe marks, a timed input
// sequence, the hit-filter mode's cool-down, the rope point's speed and the portable objects
// she carries.
//
//   Condition(120, &SpeedLimitMult_Percent), Condition(349, &ControllersAllow_Property) ...

#include <cstdint>

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// The form of these condition handlers (declared through it below).
using OtherPlayerCondition = bool(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

/// Entry 120: trunc(100 x "speedlimitmult") at least the operand; 0 or missing counts as 1.0.
OtherPlayerCondition SpeedLimitMult_Percent;
/// Entries 349-376 and 471, edge-tracked: all her controllers agree on the property entry each
/// names (349: 414, 350: 419, 351: 420, 352: 421, 354: 451, 357: 498, 371: 457, 372: 458,
/// 375: 459, 376: 475, 471: 400); 350 and 351 are false while "radio_in_progress" is true.
OtherPlayerCondition ControllersAllow_Property;
/// Entries 175 (right-only) and 176 (left-only): the side-wall probe's mark, raw; reading
/// either clears both.
OtherPlayerCondition SideWallProbe_RightMark;
OtherPlayerCondition SideWallProbe_LeftMark;
/// Entry 124: records of kind 11 ask whether the operand equals her wall-probe mark.
OtherPlayerCondition WallProbeMark_Equals;
/// Entry 137: the recorded input steps complete one of her tuning's input sequences (raw).
OtherPlayerCondition InputSequence_Completed;
/// Entry 213: the tertiary clock has gone on from the hit-filter mode's end by her tuning's time.
OtherPlayerCondition HitFilterMode_CooledDown;
/// Entry 528: the rope attach point moves faster than 1 unit per second horizontally.
OtherPlayerCondition RopePoint_IsMoving;
/// Edge-tracked: 529 she carries either portable, 530 the first, 531 the second; 534, 535, 543
/// and 544 the truth of property 581, 584, 586 and 588 in the first controller holding it.
OtherPlayerCondition Carry_Any;
OtherPlayerCondition Carry_First;
OtherPlayerCondition Carry_Second;
OtherPlayerCondition Carry_Property;
/// Entries 542, 537 and 541: the carried portable answers query 178, 179 and 180 non-zero.
OtherPlayerCondition Carry_Query;
/// Entry 545: the negate bit alone.
OtherPlayerCondition Carry_NegateOnly;

}  // namespace zyn
