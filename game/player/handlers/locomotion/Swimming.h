#pragma once
// The water activities of player controller 0: the swim speed from the stick and the swim
// mode with the water's friction, current and waves (entry 71), the lean tilt that follows the
// water surface (entry 13), the air meter and drowning (entry 152), the end pose of climbing
// out onto a markup (entry 35) and the push away from nearby walls (entry 95).
//
//   zyn::SwimSpeedAdjustProcess(ctx);   // each frame of a swim state

namespace zyn {

class StateControl;

/// Entry 71 Update: speed band, animation rate, extra speed, desired velocity with current and
/// waves, and the movement force that brings her body to it.
void SwimSpeedAdjustProcess(StateControl* ctx);
/// Entry 13 Update: layer 0's first blend parameter from the stick, and her tilt toward the
/// slope of the water surface (rising at most at the tuning rate).
void Lean_SurfaceTilt(StateControl* ctx);
/// Entry 152 Enter: her air filled to capacity and the air meter published (100 percent).
void Swim_BreathEnter(StateControl* ctx);
/// Entry 152 Update: air used under water (a drowning step each time it passes the drowning
/// interval), refilled above it; the air meter published.
void Swim_Breath(StateControl* ctx);
/// Entry 152 Continue (surfacing): with her head under water the air is only kept within
/// 0..capacity; above it, air short of capacity plays the surfacing sound (the after-drowning
/// one, air back at 0, when it ran out) and air past capacity is cut to it; the air meter.
void Swim_BreathContinue(StateControl* ctx);
/// Entry 152 Exit: the surfacing sound (unless she is dead) and the air meter.
void Swim_BreathExit(StateControl* ctx);
/// Entry 35 Enter: her end pose out along the candidate markup's normal, no higher than the water.
void Swim_ExitToMarkupPose(StateControl* ctx);
/// Entry 95 Enter and Update: four rays about her probe bone push her away from walls.
void Swim_WallClearance(StateControl* ctx);

}  // namespace zyn
