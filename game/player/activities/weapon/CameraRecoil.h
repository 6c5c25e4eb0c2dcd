#pragma once
// The camera recoil of her shots, on her camera controller (controller 2): while the firing
// state runs, every shot of the burst kicks the camera up by the weapon's pitch curve and,
// for weapons that kick sideways, by its yaw curve, the vertical kicks stopping at the
// weapon's largest pitch deviation and the sideways ones bouncing back or stopping exactly at
// its largest horizontal angle; entry 435 false instead takes the burst's rise back (recoil
// mode 2) once the burst is short enough. Entry 437 scales the kicks' blend time.
//
//   CameraRecoil_Kick(ctx);      // Enter and Continue of entry 177: one kick
//   CameraRecoil_Update(ctx);    // Update of entry 177: one kick per new shot
//
// An owner that carries no player or has no combat object does nothing. Main thread only.

namespace zyn {

class StateControl;

/// Entry 177, Enter and Continue: one kick (or, with entry 435 false, the recovery).
void CameraRecoil_Kick(StateControl* ctx);
/// Entry 177, Update: one kick for each shot of the burst not kicked yet.
void CameraRecoil_Update(StateControl* ctx);
/// Entry 177, Exit: the recoil record starts again.
void CameraRecoil_Reset(StateControl* ctx);
/// Entry 178, Update: while recoil recovery is active, the rise left follows her aim.
void CameraRecoil_Recover(StateControl* ctx);

}  // namespace zyn
