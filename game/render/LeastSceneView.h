#pragma once
// What the least game render hands its one view of the world's scene, until the scene's
// per-view visibility chooses what each view sees: every active light of the scene (the
// device lists them for the frame, so their draw records, falloff rows and shadow maps are
// made), and every enabled entity whose bounds meet the view's frustum, drawn into the scene
// being built.
//
//   if (device->BeginScene(&view, ...) != nullptr) {
//     zyn::SubmitActiveSceneLights(*device);
//     zyn::DrawSceneEntitiesInView(view);
//     device->EndScene();
//   }

#include <cstdint>

namespace zyn {

class CommonRenderDevice;
struct SceneViewDesc;

/// Hands the device the render lights of the world scene's active lights as the current
/// view's lights; the count handed.
uint32_t SubmitActiveSceneLights(CommonRenderDevice& device);
/// Draws the world scene's enabled entities that the view's frustum meets.
void DrawSceneEntitiesInView(const SceneViewDesc& view);

}  // namespace zyn
