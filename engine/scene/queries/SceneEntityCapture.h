#pragma once
// What geometry capture asks of the scene's entities: each enabled entity with a drawable
// whose world bounds meet the frustum captures itself into the model. The entity classes
// answer it (SceneEntityCapture.cpp); tests put their own stand-in in the slot.
//
//   zyn::ScopedService<zyn::SceneEntityCapture> use(zyn::SceneEntityCaptureSlot(), fake);
//
// Called on the scene's thread only.

#include "engine/core/statics/Service.h"

namespace zyn {

class CapturedModel;
class Scene;
struct Frustum;

class SceneEntityCapture {
 public:
  virtual ~SceneEntityCapture() = default;
  /// Captures the scene's entities that the frustum meets into the model.
  virtual void CaptureEntities(Scene& scene, const Frustum& frustum, CapturedModel* model) = 0;
};

ServiceSlot<SceneEntityCapture>& SceneEntityCaptureSlot();
inline SceneEntityCapture& GetSceneEntityCapture() { return SceneEntityCaptureSlot().Get(); }

}  // namespace zyn
