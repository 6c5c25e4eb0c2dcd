#pragma once
// What the scene asks of its per-view culler: culling one view from the cells it is seen
// from, and waiting for the culling jobs of the view. The culler answers it where it is
// built; until then the least one culls nothing and has no job to wait for.
//
//   zyn::ScopedService<zyn::SceneVisibility> use(zyn::SceneVisibilitySlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Scene;
class SceneCell;
struct RenderParams;

class SceneVisibility {
 public:
  virtual ~SceneVisibility() = default;
  /// Culls the view seen from the cells, handing results to the callbacks object.
  virtual void ComputeVisibility(Scene& scene, const RenderParams& view, SceneCell* const* cells, uint32_t count,
                                 void* callbacks) = 0;
  /// Returns once every culling job of the scene's view has finished.
  virtual void WaitForCulling(Scene& scene) = 0;
};

ServiceSlot<SceneVisibility>& SceneVisibilitySlot();

}  // namespace zyn
