#pragma once
// The handlers of player controller 0 around the grapple's wall moves: the wall probe ahead
// into the second slot (entry 132's PreEnter, entry 137's Exit), the move's motion target in
// front of that wall with her turn to face it (entry 132's Enter), the end pose facing the
// selected wall (131), the push-off (133), and the animation-layer blends and speeds that
// follow the rope: the aim (139, and controller 1's 149), the wall run's rate (140, 141) and
// rope angle (142) and the swing wall (145). Each does nothing without
// her grapple; a blend without its rope bodies moves toward its neutral 0.
//
//   Running(142, nullptr, nullptr, &zyn::Grapple_FirstLayerSpeed_Exit, &zyn::Grapple_WallRunRopeBlend)

namespace zyn {

class StateControl;

/// Entry 132 PreEnter: a wall hit 200 ahead of her bone-1 point, unless surface-flagged,
/// becomes the second slot (its miss counter kept).
void Grapple_WallApproachProbe(StateControl* ctx);
/// Entry 137 Exit: any wall hit 200 ahead becomes the second slot; the fourth slot is cleared.
void Grapple_WallProbeOnExit(StateControl* ctx);
/// Entry 132 Enter: the layer's motion target (and "player_animtarget_pos") at the reach
/// bone's start-frame distance plus 5 in front of the second slot's wall at her height; she
/// turns level to face the wall; the stored blend goes onto the layer and is zeroed. Without
/// a frame range on the layer's channel no target is set.
void Grapple_WallApproachTarget(StateControl* ctx);
/// Entry 133 Enter: an impulse on the user body against her facing; the spare float is 0.
void Grapple_PushOffWall(StateControl* ctx);
/// Entry 131 Enter: her last end pose in front of the selected slot's wall: her position
/// moved onto the wall's plane, plus the move's root travel turned along the wall and the
/// reach bone's end offset turned into it; facing the wall.
void Grapple_WallFacePose(StateControl* ctx);
/// Entry 149 (controller 1) PreEnter and Update: the layer's first blend from the grapple
/// item's direction-blend map for the aim in her frame, its second from the aim's pitch; the
/// Update steps them by at most the tuning's step, and writes 0 and 0 at once without an aim.
void Grapple_AimYawPitchBlend_PreEnter(StateControl* ctx);
void Grapple_AimYawPitchBlend_Update(StateControl* ctx);
/// Entry 139 Update: the layer's blends step toward the aim's pitch and the anchor's
/// stillness; its speed follows the anchor's speed.
void Grapple_AimBlend(StateControl* ctx);
/// Entries 140 and 141 Update: the layer's speed from the wall-plane speed in its band.
void Grapple_WallRunRateMid(StateControl* ctx);
void Grapple_WallRunRateFast(StateControl* ctx);
/// Entry 142 Update: layer 0's first blend from the rope-to-velocity angle in the wall's plane,
/// its speed from the wall-plane speed. Without a valid first or second slot nothing changes.
void Grapple_WallRunRopeBlend(StateControl* ctx);
/// Entry 145 Enter (while entry 53 holds) and Update: the layer's first blend from the signed
/// speed along the swing wall (the third slot).
void Grapple_SwingWallBlend_Enter(StateControl* ctx);
void Grapple_SwingWallBlend_Update(StateControl* ctx);

}  // namespace zyn
