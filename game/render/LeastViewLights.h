#pragma once
// The lights the least game render hands a view: every active light of the world's scene,
// until the scene's per-view visibility chooses the lights each view's drawables see. The
// device lists them for the frame, so their draw records, falloff rows and shadow maps are made.
//
//   if (device->BeginScene(&view, ...) != nullptr) { zyn::SubmitActiveSceneLights(*device); device->EndScene(); }

#include <cstdint>

namespace zyn {

class CommonRenderDevice;

/// Hands the device the render lights of the world scene's active lights as the current
/// view's lights; the count handed.
uint32_t SubmitActiveSceneLights(CommonRenderDevice& device);

}  // namespace zyn
