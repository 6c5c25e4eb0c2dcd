#pragma once
// The scene's answers to what the world asks of it: instance drawables as scene entities
// (DrawableScene), the entities of placed level geometry (ImfSceneEntities) and the world's
// lights as scene lights (LightScene). The world's scene installs them at start-up.
//
//   zyn::SceneDrawables drawables(scene);
//   zyn::DrawableSceneSlot().Install(drawables);

#include "engine/instance/drawing/DrawableRender.h"
#include "engine/world/imf/ImfSceneEntities.h"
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

/// The entities of IMF drawables: the record's name word is the entity's user value, the mode
/// word its flags and the update mode's first word its light mode.
class SceneImfEntities final : public ImfSceneEntities {
 public:
  explicit SceneImfEntities(Scene& scene) : scene_(scene) {}
  SceneEntity* CreateEntity() override;
  void ReleaseEntity(SceneEntity* entity) override;
  void SetName(SceneEntity* entity, uint32_t nameWord) override;
  void SetEnabled(SceneEntity* entity, bool enabled) override;
  void SetDrawable(SceneEntity* entity, IDrawable* drawable) override;
  void SetModeWord(SceneEntity* entity, uint32_t word) override;
  void SetMatrix(SceneEntity* entity, const Matrix& matrix) override;
  void SetCellGroup(SceneEntity* entity, void* cellGroup) override;
  void SetUpdateMode(SceneEntity* entity, uint32_t first, uint32_t second) override;
  void* GlobalCellGroup() override;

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
