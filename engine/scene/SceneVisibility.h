#pragma once
// What the scene asks of its per-view culler: culling one view from the cells it is seen
// from, and waiting for the culling jobs of the view. The slot holds the scene's own culler;
// tests put a fake in its place.
//
//   zyn::ScopedService<zyn::SceneVisibility> use(zyn::SceneVisibilitySlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Scene;
class SceneCell;
struct RenderParams;
class VisibilityCallbacks;

class SceneVisibility {
 public:
  virtual ~SceneVisibility() = default;
  /// Culls the view seen from the cells, telling the callbacks (optional) before and after.
  virtual void ComputeVisibility(Scene& scene, const RenderParams& view, SceneCell* const* cells, uint32_t count,
                                 VisibilityCallbacks* callbacks) = 0;
  /// Returns once every culling job of the scene's view has finished.
  virtual void WaitForCulling(Scene& scene) = 0;
};

ServiceSlot<SceneVisibility>& SceneVisibilitySlot();

}  // namespace zyn
