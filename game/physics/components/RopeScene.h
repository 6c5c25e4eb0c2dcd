#pragma once
// What a drawn rope needs of the scene and the renderer, which sit above the physics layer:
// an entity named for the rope, a rope drawable on it, its place in a world unit's scene cell,
// its segment, visibility and refresh. The least scene keeps what it is given in plain records
// (a recorder: nothing is drawn); the render layer installs the real one.
//
//   zyn::RopeScene& scene = zyn::RopeSceneSlot().Get();
//   zyn::RopeSceneEntity* entity = scene.NewEntity();

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
/// A rope drawable as the least scene records it: the block it takes.
class RopeDrawableRecord {
 public:
  uint8_t bytes[128] = {};
};

/// A scene entity as the least scene records it.
class RopeSceneEntity {
 public:
  char name[32] = {};
  uint32_t flags = 0;
  Matrix matrix{};
  RopeDrawableRecord* drawable = nullptr;
  bool initialised = false;
  int32_t cellKind = -1;  ///< -1 until placed
  Instance* cellOwner = nullptr;
  Vector3 ends[2] = {};
  const void* segmentParams = nullptr;
  std::vector<Vector3> polyline;  ///< the points it was last bent through
  bool visible = false;
  uint32_t refreshes = 0;
};

class RopeScene {
 public:
  virtual ~RopeScene() = default;
  /// A new entity, or null when the scene has none left.
  virtual RopeSceneEntity* NewEntity() = 0;
  virtual void NameEntity(RopeSceneEntity* entity, const char* name) = 0;
  /// A new rope drawable, or null when it cannot be made.
  virtual RopeDrawableRecord* NewRopeDrawable() = 0;
  virtual void InitEntity(RopeSceneEntity* entity, uint32_t flags, const Matrix& matrix, RopeDrawableRecord* drawable) = 0;
  /// Whether the instance's world unit is loaded.
  virtual bool UnitLoaded(Instance& instance) = 0;
  /// Puts the entity in the instance's unit cell (cell kind 2) or the global one (kind 0).
  virtual void PlaceInCell(RopeSceneEntity* entity, Instance* instance, int32_t cellKind) = 0;
  /// Frees the entity and its drawable.
  virtual void ReleaseEntity(RopeSceneEntity* entity) = 0;
  /// Frees a drawable that never reached an entity.
  virtual void ReleaseDrawable(RopeDrawableRecord* drawable) = 0;
  /// The rope's segment between two points drawn with the parameter block.
  virtual void SetSegment(RopeSceneEntity* entity, const Vector3& a, const Vector3& b, const void* params) = 0;
  /// The rope drawn through `count` points in order, with the parameter block.
  virtual void SetPolyline(RopeSceneEntity* entity, uint32_t count, const Vector3* points, const void* params) = 0;
  virtual void SetVisible(RopeSceneEntity* entity, bool visible) = 0;
  virtual void Refresh(RopeSceneEntity* entity) = 0;
};

/// Keeps everything in its records; drawables are plain blocks; units are never loaded.
class LeastRopeScene final : public RopeScene {
 public:
  RopeSceneEntity* NewEntity() override;
  void NameEntity(RopeSceneEntity* entity, const char* name) override;
  RopeDrawableRecord* NewRopeDrawable() override;
  void InitEntity(RopeSceneEntity* entity, uint32_t flags, const Matrix& matrix, RopeDrawableRecord* drawable) override;
  bool UnitLoaded(Instance&) override { return false; }
  void PlaceInCell(RopeSceneEntity* entity, Instance* instance, int32_t cellKind) override;
  void ReleaseEntity(RopeSceneEntity* entity) override;
  void ReleaseDrawable(RopeDrawableRecord* drawable) override;
  void SetSegment(RopeSceneEntity* entity, const Vector3& a, const Vector3& b, const void* params) override;
  void SetPolyline(RopeSceneEntity* entity, uint32_t count, const Vector3* points, const void* params) override;
  void SetVisible(RopeSceneEntity* entity, bool visible) override { entity->visible = visible; }
  void Refresh(RopeSceneEntity* entity) override { ++entity->refreshes; }
};

ServiceSlot<RopeScene>& RopeSceneSlot();

}  // namespace zyn
