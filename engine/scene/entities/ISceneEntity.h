#pragma once
// What game code drives of a scene entity: its placement (matrix, drawable, home group),
// whether it is lit, enabled or flagged, the cells it is in and its name. Entities are made
// by the scene (IScene::CreateEntity) and given up with Release.
//
//   zyn::SceneEntity* entity = zyn::GetScene().CreateEntity();
//   entity->SetDrawable(drawable);          // placed in the bins its bounds reach
//   entity->SetMatrix(world);               // re-placed, or only relit for a small move
//   entity->Release();

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class IDrawable;
class IScene;
class SceneCell;
class SceneCellGroup;
struct BasicCullingVolume;
struct SceneEntityPublicData;
struct SceneEntityUpdate;

class ISceneEntity {
 public:
  /// Applies the given parts of the description; true when the entity is enabled and its
  /// placement changed.
  virtual bool Update(const SceneEntityUpdate& update) = 0;
  /// Nothing for an identical matrix; otherwise re-places the entity.
  virtual void SetMatrix(const Matrix& matrix) = 0;
  virtual const SceneEntityPublicData& GetPublicData() const = 0;
  /// The entity owns the drawable from now on (and releases it when it goes).
  virtual void SetDrawable(IDrawable* drawable) = 0;
  virtual IDrawable* GetDrawable() const = 0;
  /// Asks the drawable for its bounds again and re-places the entity.
  virtual void RefreshBoundsAndPlace() = 0;
  /// Asks the drawable for its flags and masks again and relinks the lights.
  virtual void RefreshDrawableFlags() = 0;
  /// Bounds, flags and placement again.
  virtual void RefreshAll() = 0;
  /// 2: the entity takes no scene lights; any other value: it does.
  virtual void SetLightMode(int32_t mode) = 0;
  virtual int32_t GetLightMode() const = 0;
  /// flags = set | (flags & ~clear).
  virtual void SetFlags(uint32_t set, uint32_t clear) = 0;
  virtual uint32_t GetFlags() const = 0;
  /// A disabled entity keeps its data but holds no bins and no lights.
  virtual void SetEnabled(bool on) = 0;
  virtual bool IsEnabled() const = 0;
  /// A built-in group pins the entity in its cell; a loaded one is used when no bin is found.
  virtual void SetHomeGroup(SceneCellGroup* group) = 0;
  virtual SceneCellGroup* GetHomeGroup() const = 0;
  virtual IScene* GetScene() const = 0;
  /// Appends each distinct cell of the entity's bins (at most `max`); their count.
  virtual uint32_t GetCells(SceneCell** out, uint32_t max) = 0;
  virtual void GetBounds(BasicCullingVolume* out) const = 0;
  virtual const char* GetName() const = 0;
  /// The text is kept, not copied.
  virtual void SetName(const char* name) = 0;
  virtual void SetUserValue(uint32_t value) = 0;
  virtual uint32_t GetUserValue() const = 0;
  /// Deletes the entity.
  virtual void Release() = 0;
  virtual ~ISceneEntity() = default;
};

}  // namespace zyn
