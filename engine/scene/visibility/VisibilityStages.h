#pragma once
// The stages of one view after its set-up, in the order a view runs them. Each takes the
// running request; the results stay in the scene's view state until the view's clean-up.
//
//   if (SetUpView(scene, request)) { GatherVisibleCells(scene, request); ... }

#include "engine/scene/visibility/VisibilityRequest.h"

namespace zyn {

class Scene;

/// The culling context of the current view, from the view and the scene.
void FillCullingContext(Scene& scene, uint32_t frameNumber);
/// The frustum, the root view volume and the start cells; false when nothing can be seen
/// (the user clip plane leaves the whole frustum behind it).
bool SetUpView(Scene& scene, VisibilityRequest& request);
/// The stages after a set-up that found something to see, in their order.
void RunViewStages(Scene& scene, VisibilityRequest& request);

}  // namespace zyn
