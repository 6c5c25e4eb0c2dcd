#pragma once
// The environment of the current view: near a portal the camera sees two units, so the
// view's fog, colours, light vectors and shadow splits are a blend of the current unit's
// environment and its linked neighbours', weighted by how near the camera is to each
// portal. The sun interpolation reads the same weights.
//
//   zyn::UpdateViewEnvironment(followedInstance);   // once per in-game frame

namespace zyn {

class Instance;
struct StreamUnit;

/// Sets every slot's blend weight for the camera at the instance; answers the current unit
/// (null when the instance's unit is not loaded: every weight is then 0).
StreamUnit* ComputeUnitBlendWeights(const Instance& instance);
/// Blends the environments at the instance and hands the result to the view.
void UpdateViewEnvironment(const Instance& instance);

}  // namespace zyn
