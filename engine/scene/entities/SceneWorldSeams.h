#pragma once
// The scene's answers to what the world asks of it: instance drawables as scene entities
// (DrawableScene) and the world's lights as scene lights (LightScene). The world's scene
// installs both at start-up.
//
//   zyn::SceneDrawables drawables(scene);
//   zyn::DrawableSceneSlot().Install(drawables);

#include "engine/instance/drawing/DrawableRender.h"
#include "engine/world/lights/LightScene.h"

namespace zyn {

class Scene;

/// Instance drawables as lit scene entities, kept in step by the world's pending drawables,
/// homed in their unit's cell group or the global one.
class SceneDrawables final : public DrawableScene {
 public:
  explicit SceneDrawables(Scene& scene) : scene_(scene) {}
  SceneEntity* CreateEntity(Instance& instance, InstanceDrawable& drawable) override;
  void ReleaseEntity(SceneEntity* entity) override;
  void UpdateEntity(SceneEntity* entity, const DrawableSceneUpdate& update) override;
  void SetEntityFlags(SceneEntity* entity, uint32_t set, uint32_t clear) override;
  void MoveEntityToCellGroup(SceneEntity* entity, void* cellGroup) override;
  void MoveEntityToGlobalCellGroup(SceneEntity* entity) override;

 private:
  Scene& scene_;
};

/// The world's lights as static scene lights over resources made from their descriptions.
class SceneLights final : public LightScene {
 public:
  explicit SceneLights(Scene& scene) : scene_(scene) {}
  ISceneLight* CreateSceneLight(const LightDescription& description, LightRecord& record) override;
  void ReleaseSceneLight(ISceneLight& light) override;
  void* UnitCellGroup(StreamUnit& unit) override;
  void* GlobalCellGroup() override;
  /// The scene knows no network layer: always offline.
  bool IsOffline() override { return true; }

 private:
  Scene& scene_;
};

}  // namespace zyn
