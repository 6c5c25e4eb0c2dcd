#pragma once
// What the render front hands the device for each view of the world's scene while the
// level's drawables are not of the lit draw kind (the view's own lights reach only drawables
// of that kind): every active light of the scene (the device lists them for the frame, so
// their draw records, falloff rows and shadow maps are made).
//
//   if (device->BeginScene(&view, ...) != nullptr) {
//     zyn::SubmitActiveSceneLights(*device);
//     zyn::GetScene().ComputeVisibility(zyn::RenderParamsOfSceneView(view), nullptr, 0, nullptr);
//     device->EndScene();
//   }

#include <cstdint>

namespace zyn {

class CommonRenderDevice;

/// Hands the device the render lights of the world scene's active lights as the current
/// view's lights; the count handed.
uint32_t SubmitActiveSceneLights(CommonRenderDevice& device);

}  // namespace zyn
