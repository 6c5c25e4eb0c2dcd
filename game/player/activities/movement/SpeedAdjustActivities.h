#pragma once
// The speed-adjust family of controller 0: each handler turns the stick (or the target) into
// the body's velocity through the movement routines of PlayerMove, or runs the slope, swim
// and lift-clear routines its entry names.
//
//   records: {70, nullptr, &Move_AdjustGroundSpeed_Update, &Move_AdjustGroundSpeed_Exit, ...}

namespace zyn {

class StateControl;

/// Entry 70 (Continue, Update) and 70, 80 (Exit).
void Move_AdjustGroundSpeed_Update(StateControl* ctx);
void Move_AdjustGroundSpeed_Exit(StateControl* ctx);
/// Entry 71 (Update): the swim process.
void Move_AdjustSwimSpeed_Update(StateControl* ctx);
/// Entry 72 (Update): stick movement with the wading height control.
void Move_AdjustWadeSpeed_Update(StateControl* ctx);
/// Entry 76 (Update): a step along the stick while the animation graph drives her.
void Move_AnimDrivenStep_Update(StateControl* ctx);
/// Entry 77: the slope movement's start, step and end.
void Move_AdjustSlopeSpeed_Enter(StateControl* ctx);
void Move_AdjustSlopeSpeed_Update(StateControl* ctx);
void Move_AdjustSlopeSpeed_Exit(StateControl* ctx);
/// Entry 79 (Exit): removes the wall crawl's forces.
void MoveAdjust_AdjustWallCrawlSpeed_Exit(StateControl* ctx);
/// Entry 80 (Update): toward the target at the highest speed.
void Move_AdjustAssistedSpeed_Update(StateControl* ctx);
/// Entry 82 (Continue, Update; Exit).
void Move_AdjustCombatSpeed_Update(StateControl* ctx);
void Adjust_EvadeSpeed_Exit(StateControl* ctx);
/// Entry 92 (Enter): stores her forward. Entries 94 and 95 (Enter, Update): the lift-clear probes.
void Move_Entry92_Enter(StateControl* ctx);
void Move_Entry94_Update(StateControl* ctx);
void Move_Entry95_Update(StateControl* ctx);

}  // namespace zyn
