#pragma once
// The Update handlers that drive an animation layer from the grapple rope while she swings or
// climbs on it: the swing's blend from the rope against the swing velocity (entry 143,
// controller 0), the climb's blend from the rope against her facing (entry 150, controller 1)
// and the swing's two-input blend from the horizontal grapple velocity (entry 144, controller
// 0, also its PreEnter). Each blend input moves toward its goal by at most the tuning's step
// per frame. Nothing happens without the grapple, what it is attached to and the rope bodies
// each one names.
//
//   Running(143, nullptr, nullptr, &zyn::Grapple_FirstLayerSpeed_Exit, &zyn::GrappleSwing_RopeBlend_Update)

namespace zyn {

class StateControl;

/// Entry 143 Update: layer 0's first blend input from the rope's side of the swing velocity,
/// its playback speed from the swing speed.
void GrappleSwing_RopeBlend_Update(StateControl* ctx);
/// Entry 150 Update (controller 1): layer 1's first blend input from the rope's side of her
/// facing, its playback speed from the grapple speed.
void GrappleClimb_RopeBlend_Update(StateControl* ctx);
/// Entry 144 Update and PreEnter: layer 0's first two blend inputs from the horizontal grapple
/// velocity against her facing, full length from a speed of 25.
void GrappleSwing_VelocityBlend_Update(StateControl* ctx);

namespace RopeBlend {
/// The rate-limited move of a blend input: the goal, but no further than `step` from `current`.
float StepToward(float current, float goal, float step);
}  // namespace RopeBlend

}  // namespace zyn
