#pragma once
// The scene's per-view culler: runs a view's request and the requests queued behind it. Each
// view is set up (frustum, root view volume, start cells), then culled in stages: the cells
// and portals it sees with their contents, its lights and shadow casters, then the filtered
// visible set goes to the render device; the stages' jobs report through completion queue A.
//
//   scene.ComputeVisibility(view, nullptr, 0, &callbacks);   // reaches Cull through the slot
//
// Runs on the scene's thread; a request made during a view (from a callback or a drawable
// of the view) is queued, never run inside the running one.

#include <cstdint>

#include "engine/scene/SceneVisibility.h"

namespace zyn {

struct VisibilityRequest;

class SceneCuller final : public SceneVisibility {
 public:
  void ComputeVisibility(Scene& scene, const RenderParams& view, SceneCell* const* cells, uint32_t count,
                         VisibilityCallbacks* callbacks) override;
  void WaitForCulling(Scene& scene) override;

 private:
  /// One view: the context, the set-up, the stages, then the view's clean-up.
  static void Traverse(Scene& scene, VisibilityRequest& request);
};

}  // namespace zyn
