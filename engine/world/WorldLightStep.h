#pragma once
// The world's per-frame light step: the light listeners' updates, then the light groups and
// the unit light blends advance by the step (seconds; 0 while paused).
//
//   zyn::RunWorldLightStep(paused ? 0.0f : frameSeconds);
//   zyn::UpdateDynamicLights();
//   zyn::UpdateLightsForView({cameraPosition, view});

namespace zyn {

struct LightView;

/// Nothing without a light manager.
void RunWorldLightStep(float step);
/// The light step, the dynamic lights and one view's evaluation, as the world's views run
/// them once a frame.
void UpdateWorldLights(float step, const LightView& view);

}  // namespace zyn
