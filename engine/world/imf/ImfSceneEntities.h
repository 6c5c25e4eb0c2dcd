#pragma once
// The scene entities of IMF drawables: made, set up and given up through the scene, which
// installs the real answer at start-up. Entities are the scene's objects, handles here.
// Without a scene the least answer makes none, and every operation on a null entity does
// nothing.
//
//   zyn::ImfSceneEntities& scene = zyn::ImfSceneEntitiesSlot().Get();
//   zyn::SceneEntity* entity = scene.CreateEntity();
//   scene.SetDrawable(entity, drawable);
//   scene.ReleaseEntity(entity);   // the drawable stays its owner's

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class IDrawable;
class SceneEntity;

class ImfSceneEntities {
 public:
  virtual ~ImfSceneEntities() = default;
  /// A new entity of the scene, or null without one.
  virtual SceneEntity* CreateEntity() = 0;
  /// The entity leaves the scene; its drawable is not released with it.
  virtual void ReleaseEntity(SceneEntity* entity) = 0;
  /// The record's name word, kept with the entity.
  virtual void SetName(SceneEntity* entity, uint32_t nameWord) = 0;
  virtual void SetEnabled(SceneEntity* entity, bool enabled) = 0;
  virtual void SetDrawable(SceneEntity* entity, IDrawable* drawable) = 0;
  /// The entity's flag word.
  virtual void SetModeWord(SceneEntity* entity, uint32_t word) = 0;
  virtual void SetMatrix(SceneEntity* entity, const Matrix& matrix) = 0;
  /// The cell group the entity lives in when no cell holds it.
  virtual void SetCellGroup(SceneEntity* entity, void* cellGroup) = 0;
  /// The first word is the entity's light mode (2: no scene lights); the second is unused.
  virtual void SetUpdateMode(SceneEntity* entity, uint32_t first, uint32_t second) = 0;
  /// The scene's global cell group, or null.
  virtual void* GlobalCellGroup() = 0;
};
ServiceSlot<ImfSceneEntities>& ImfSceneEntitiesSlot();

}  // namespace zyn
