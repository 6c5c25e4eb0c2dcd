#pragma once
// The conditions of the player's controllers on the direction her stick points (entry 80),
// the direction she moves in (entry 85) and the direction down the slope she is on (entry
// 86), through the state control's heading and direction sector tests: tests 410-413, 433
// and 434 in her own frame, 414-417 against the heading to her target point, 418-421 against
// the direction down her segment or her support; any other test reads heading 0. Entry 80
// also takes 422 and 423 in her own frame (these and 410-413, 433, 434 record their sector),
// 424 on the stick's world heading, 425-428 against her markup's segment, and 429-432 on the
// stick's heading relative to her stick frame.
//
//   {80, 0, &Condition_StickSector}, {85, 0, &Condition_BodyVelocitySector},
//   {86, 0, &Condition_DownhillSector}

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// The form of a heading condition handler (declared through it below).
using HeadingCondition = bool(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

/// Entry 80: the sector of her stick (input action 214 unless entry 182 names another).
HeadingCondition Condition_StickSector;
/// Entry 85: the sector of her body velocity.
HeadingCondition Condition_BodyVelocitySector;
/// Entry 86: the sector of the direction down her slope.
HeadingCondition Condition_DownhillSector;

}  // namespace zyn
