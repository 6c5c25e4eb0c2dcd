#pragma once
// The world's per-frame light step: the light listeners' updates, the light groups and the
// unit light blends advance by the step (seconds; 0 while paused), and every loaded unit's
// sun slots are kept up.
//
//   zyn::RunWorldLightStep(paused ? 0.0f : frameSeconds);
//   zyn::UpdateDynamicLights();
//   zyn::UpdateLightsForView({cameraPosition, view});

namespace zyn {

struct LightView;

/// Nothing without a light manager.
void RunWorldLightStep(float step);
/// The light step, the dynamic lights, one view's evaluation and the sun of the view's unit,
/// as the world's views run them once a frame.
void UpdateWorldLights(float step, const LightView& view);

}  // namespace zyn
