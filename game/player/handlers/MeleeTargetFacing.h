#pragma once
// The melee-target facing of entry 163's Update (controller 0): while the state's animation
// plays, layer 0's motion target turns her toward her melee target by the animation's end,
// and the animated component's "animtarget_*" inputs follow. A target more or less straight
// above her (within 10 degrees of vertical) is not faced.
//
//   zyn::Combat_FaceMeleeTarget(sc);

namespace zyn {

class StateControl;

/// Faces the live melee target (her melee sense's target); nothing without one.
void Combat_FaceMeleeTarget(StateControl* ctx);
/// Entry 163 Update.
void Combat_FaceMeleeTarget_Update(StateControl* ctx);

}  // namespace zyn
