#pragma once
// The stages of one view after its set-up, in the order a view runs them. Each takes the
// running request; the results stay in the scene's view state until the view's clean-up.
//
//   if (SetUpView(scene, request)) { GatherVisibleCells(scene, request); ... }

#include "engine/scene/visibility/VisibilityRequest.h"

namespace zyn {

class Scene;
class SceneCell;
struct ViewVolume;

/// The culling context of the current view, from the view and the scene.
void FillCullingContext(Scene& scene, uint32_t frameNumber);
/// The frustum, the root view volume and the start cells; false when nothing can be seen
/// (the user clip plane leaves the whole frustum behind it).
bool SetUpView(Scene& scene, VisibilityRequest& request);
/// The stages after a set-up that found something to see, in their order.
void RunViewStages(Scene& scene, VisibilityRequest& request);
/// Stage 2: the cells the view reaches through portals, each with its volume, and what each
/// holds that its volume lets through.
void GatherVisibleCells(Scene& scene, VisibilityRequest& request);
/// Visits the start cells with the root volume, then walks on from each of them.
void StartCellTraversal(Scene& scene, SceneCell* const* cells, uint32_t count, const Vector4& eye, ViewVolume* root);
/// Stage 6: the kept entities go to the device; every handled entity's view state is reset.
void SubmitEntities(Scene& scene, VisibilityRequest& request);

}  // namespace zyn
