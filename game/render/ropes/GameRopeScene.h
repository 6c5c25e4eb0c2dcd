#pragma once
// The rope scene of the game: each drawn rope is a scene entity named "RopeRenderable" that
// holds a RopeDrawable, placed in its instance's unit cell group or the global one. The
// segment and polyline calls set the drawable's points; the scene draws it with the other
// entities.
//
//   zyn::InstallGameRopeScene();   // game start-up, once the world scene exists

#include "game/physics/components/RopeScene.h"
#include "game/render/ropes/RopeDrawable.h"

namespace zyn {

class SceneEntity;

/// What every rope of the game scene is drawn with. The callers' parameter blocks (a joint
/// definition's, a markup's rope data, a rope arrow's) each have their own layout, none of
/// them a rope's draw parameters, so they are kept on the entity and not read as such.
RopeParams& GameRopeParams();

/// A rope entity of the game's scene: the records the callers see, the scene entity and the
/// drawable it draws.
class GameRopeEntity final : public RopeSceneEntity {
 public:
  SceneEntity* sceneEntity = nullptr;  ///< null when the scene had no entity to give
  RopeDrawable* rope = nullptr;
};

/// The drawable block handed to InitEntity: it owns its rope until an entity takes it.
class GameRopeDrawableRecord final : public RopeDrawableRecord {
 public:
  RopeDrawable* rope = new RopeDrawable();
};

class GameRopeScene final : public RopeScene {
 public:
  RopeSceneEntity* NewEntity() override;
  void NameEntity(RopeSceneEntity* entity, const char* name) override;
  RopeDrawableRecord* NewRopeDrawable() override;
  void InitEntity(RopeSceneEntity* entity, uint32_t flags, const Matrix& matrix, RopeDrawableRecord* drawable) override;
  bool UnitLoaded(Instance& instance) override;
  void PlaceInCell(RopeSceneEntity* entity, Instance* instance, int32_t cellKind) override;
  void ReleaseEntity(RopeSceneEntity* entity) override;
  void ReleaseDrawable(RopeDrawableRecord* drawable) override;
  void SetSegment(RopeSceneEntity* entity, const Vector3& a, const Vector3& b, const void* params) override;
  void SetPolyline(RopeSceneEntity* entity, uint32_t count, const Vector3* points, const void* params) override;
  void SetVisible(RopeSceneEntity* entity, bool visible) override;
  void Refresh(RopeSceneEntity* entity) override;
};

/// Installs the game's rope scene (once made, it stays for the process).
void InstallGameRopeScene();

}  // namespace zyn
